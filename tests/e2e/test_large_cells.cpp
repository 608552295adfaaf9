// Huge cells as a user starts them: the headless export and the desktop run without a crash
// and within 1 GB of resident memory, and say once what the picture leaves out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_harness.h"

namespace {

// The sanitizer's shadow memory and quarantine of freed blocks make the resident size several
// times the program's own: there the figure is not checked, the rest is.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryChecked = false;
#else
constexpr bool kMemoryChecked = true;
#endif
constexpr long kMemoryLimitKiB = 1024L * 1024L;  // 1 GB

const char* const kCutLine = "Reflexe liegen auf der Ewaldkugel; gezeichnet werden nur 100000 davon";

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void expectWithinMemory(const RunningProgram& p, const std::string& name) {
    ASSERT_GT(p.peakKiB, 0) << name;
    std::printf("%s: peak resident memory %ld MB\n", name.c_str(), p.peakKiB / 1024);
    if (kMemoryChecked) {
        EXPECT_LE(p.peakKiB, kMemoryLimitKiB) << name << ": peak " << p.peakKiB / 1024 << " MB";
    }
}

}  // namespace

// The export of one picture of cubic cells at 1.5418 A: a 100 A cell has some 15000
// reflections on the sphere, a 500 A cell some 77000 (all drawn), a 10000 A cell some 1.4
// million (100000 drawn, said once).
TEST(LargeCells, ExportStaysWithinMemory) {
    struct Case {
        const char* a;
        bool cut;         // more reflections on the sphere than the picture draws
        bool memoryOnly;  // nothing to see but its memory: left out where that is not checked
    };
    const Case cases[] = {{"100", false, true}, {"500", false, false}, {"10000", true, false}};
    const std::string root = testing::TempDir() + "weissenberg-large-" + std::to_string(getpid());
    for (const Case& c : cases) {
        if (c.memoryOnly && !kMemoryChecked) continue;
        const std::string dir = root + "/" + c.a;
        RunningProgram p = startProgram({"--export", dir, "--turn", "0", c.a, c.a, c.a, "90", "90", "90", "1.5418"});
        ASSERT_TRUE(waitForExit(p, 240)) << c.a;
        EXPECT_EQ(p.exitStatus, 0) << c.a << "\n" << p.out << stderrText(p);
        expectWithinMemory(p, std::string(c.a) + " A export");
        EXPECT_EQ(occurrences(p.out, kCutLine), c.cut ? 1u : 0u) << c.a << "\n" << p.out;
        for (const char* file : {"haupt.png", "drehkristall.png", "weissenberg.png", "protokoll.csv"})
            EXPECT_TRUE(std::filesystem::exists(dir + "/" + file)) << c.a << " " << file;
        stopProgram(p);
    }
    std::filesystem::remove_all(root);
}

// The desktop start of a 500 A cell: the help box closed with Return, the main window drawn
// with its balls (every one of them), the program still running after another redraw.
TEST(LargeCells, DesktopStartOfA500ACellStaysWithinMemory) {
    RunningProgram p;
    const unsigned long main = startToMainWindow(p, {"500", "500", "500", "90", "90", "90", "1.5418"});
    ASSERT_NE(main, 0u) << p.out << stderrText(p);
    ASSERT_TRUE(waitForOutput(p, "New aspect ratio", 60)) << p.out << stderrText(p);
    // Drawn: the balls' colours are on the screen.
    bool drawn = false;
    for (int tries = 0; tries < 600 && !drawn; ++tries) {
        drawn = screenshot(main).colouredPixels() > 100;
        if (!drawn) usleep(100000);
    }
    EXPECT_TRUE(drawn);
    pressKeys(main, "F2");  // the crystal to its start orientation: a new step and redraw
    usleep(500000);
    poll(p);
    EXPECT_FALSE(p.exited) << "ended with status " << p.exitStatus << "\n" << stderrText(p);
    EXPECT_EQ(occurrences(p.out, kCutLine), 0u) << p.out;
    stopProgram(p);
    expectWithinMemory(p, "500 A desktop");
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
