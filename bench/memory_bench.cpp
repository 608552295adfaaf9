// The program's peak resident memory for huge cells: the built program run as a user runs
// it (one headless export picture), measured by the operating system when it has ended.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "session/commands.h"

using namespace weissenberg;

namespace {

struct MemoryCase {
    const char* cell;  // a = b = c, Angstrom; cubic, lambda 1.5418
};
const MemoryCase kCases[] = {{"100"}, {"500"}};

constexpr long kLimitKiB = 1024L * 1024L;  // 1 GB

struct Ended {
    long peakKiB = -1;  // ru_maxrss of the ended program
    int status = -1;    // exit code; 128 + signal when a signal ended it
};

// Runs the program with the arguments, its output thrown away, and waits for it. The child's
// peak counts this process's resident pages until it runs the program (Linux carries the
// high-water mark across exec), so it runs before the bench fills its logs (measureMemory).
Ended runProgram(const std::vector<std::string>& args) {
    Ended ended;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(WEISSENBERG_EXE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, WEISSENBERG_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return ended;
    int st = 0;
    struct rusage usage {};
    if (wait4(pid, &st, 0, &usage) != pid) return ended;
    ended.peakKiB = usage.ru_maxrss;
    ended.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return ended;
}

struct MemoryFigure {
    const char* cell;
    size_t hits = 0;  // reflections on the sphere at the start orientation
    Ended ended;
};
std::vector<MemoryFigure> memoryFigures;

}  // namespace

void measureMemory() {
    const std::string dir = (std::filesystem::temp_directory_path() / ("weissenberg-bench-" + std::to_string(getpid())))
                                .string();
    for (const MemoryCase& c : kCases) {
        MemoryFigure f;
        f.cell = c.cell;
        f.ended = runProgram({"--export", dir, "--turn", "0", c.cell, c.cell, c.cell, "90", "90", "90", "1.5418"});
        const double a = std::stod(c.cell);
        Session s = newSession(makeCrystal(a, a, a, 90, 90, 90, 1), 1.5418);
        scanAndLog(s);
        f.hits = s.lastScan.hits.size();
        memoryFigures.push_back(f);
    }
    std::filesystem::remove_all(dir);
}

void printMemorySummary() {
    std::printf("\nPeak resident memory of the program, headless export of one picture "
                "(weissenberg --export DIR --turn 0 a a a 90 90 90 1.5418)\n");
    std::printf("  %-14s %12s %12s %8s\n", "cubic cell", "on sphere", "peak", "status");
    long largest = -1;
    bool known = !memoryFigures.empty();
    for (const MemoryFigure& f : memoryFigures) {
        char peak[32] = "-";
        if (f.ended.peakKiB > 0) std::snprintf(peak, sizeof peak, "%ld MB", f.ended.peakKiB / 1024);
        std::printf("  %-14s %12zu %12s %8d\n", (std::string(f.cell) + " A").c_str(), f.hits, peak, f.ended.status);
        if (f.ended.peakKiB <= 0 || f.ended.status != 0) known = false;
        else if (f.ended.peakKiB > largest) largest = f.ended.peakKiB;
    }
    char measured[64];
    std::snprintf(measured, sizeof measured, "largest %ld MB", largest / 1024);
    noteTarget("peak resident memory of the 100 A and 500 A cells' export <= 1 GB, exit status 0", measured, known,
               largest <= kLimitKiB);
}
