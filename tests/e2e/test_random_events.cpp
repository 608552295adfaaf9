// The real program under a few hundred random real X events: keys (function keys, arrows
// and page keys too, with and without Shift), clicks and drags in the main window and in
// the film windows once they are open, resizes, and pop-up menus opened and then dismissed
// or used (never "Beenden"). Then "q" (after Escape where an answer was left open): the
// program ends with status 0, and nothing came from the toolkit or the sanitizers on stderr.
//
// The seed is printed; WEISSENBERG_SEED=<number> replays a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_harness.h"

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The visible windows whose whole title matches `pattern`.
std::vector<unsigned long> windowsTitled(const std::string& pattern) {
    const std::regex title(pattern);
    return findWindows([&](const std::string& t) { return std::regex_match(t, title); });
}

// X key names. No "q" and no Escape: they end the program.
const char* const kKeys[] = {"0", "1",  "2",  "3",  "4",  "5",  "6",    "9",     "a",    "d",     "s",
                             "w", "L",  "l",  "z",  "x",  "Q",  "X",    "b",     "space", "Return", "F1",
                             "F2", "F3", "F4", "F5", "F6", "F7", "F8",  "F9",    "F10",  "F11",   "F12",
                             "Left", "Right", "Up", "Down", "Prior", "Next", "Home", "End", "Insert"};
// The menu rows never chosen here: saving, which would leave files in the working
// directory, and the last, "Beenden (q,ESC)".
constexpr int kSaveRow = 15;

// The visible part of a window, in its own coordinates: a film placed low on the screen
// reaches past its bottom edge.
struct Area {
    int width = 0, height = 0;
};

struct RandomEvents {
    std::mt19937 random;
    unsigned long mainWindow = 0;
    Area main;                                // the main window's size, kept up to date
    std::vector<unsigned long> films;         // the film windows on the screen
    std::map<unsigned long, Area> placed;     // film windows put beside the main window
    std::vector<std::string> done;            // what was sent, for the failure message
    int screenHeight = 1200;                  // pixels

    // A window that went away while it was being measured has the size 0: its range is empty,
    // and the distribution must not be asked for it.
    int between(int lo, int hi) { return hi < lo ? lo : std::uniform_int_distribution<int>(lo, hi)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    // The pointer to a random place in the visible part of the window (not waiting for it:
    // the server moves it before it handles a button sent after).
    void point(unsigned long window, const Area& a) {
        const int x = between(0, a.width - 1);
        const int y = between(0, a.height - 1);
        mouseMove(window, x, y, /*wait=*/false);
    }

    // A film opens at its slot beside the main window, over any older rotation window left
    // there: put each apart from the others, as a user would. Keys and menu entries open
    // and close the films, so the list is brought up to date after them.
    void placeFilms() {
        films = windowsTitled("Drehkristallaufnahme");
        for (unsigned long id : windowsTitled("Weissenberg -?[0-9]+\\. Schicht")) films.push_back(id);
        for (unsigned long id : films) {
            if (placed.count(id) != 0) continue;
            const int slot = static_cast<int>(placed.size() % 4);
            const int x = 560 + 40 * (slot % 2), y = 20 + 480 * (slot / 2);
            moveWindow(id, x, y);
            const Geometry g = windowGeometry(id);
            placed[id] = {g.width, std::min(g.height, screenHeight - y)};
        }
    }

    void key() {
        std::string name = kKeys[between(0, static_cast<int>(std::size(kKeys)) - 1)];
        if (chance(0.3)) name = "shift+" + name;
        pressKeys(mainWindow, name, /*delayMs=*/0);
        done.push_back("key " + name);
        placeFilms();
    }

    void click(unsigned long window, const Area& a, int button, const char* where) {
        point(window, a);
        mouseDown(button);
        mouseUp(button);
        done.push_back("click " + std::to_string(button) + " in " + where);
    }

    void drag(unsigned long window, const Area& a, int button, const char* where) {
        point(window, a);
        mouseDown(button);
        for (int i = between(2, 8); i > 0; --i) point(window, a);
        mouseUp(button);
        done.push_back("drag " + std::to_string(button) + " in " + where);
    }

    // A click or a drag with any button in one of the films (the right button empties the log).
    void filmEvent() {
        if (films.empty()) return key();
        const unsigned long film = films[static_cast<size_t>(between(0, static_cast<int>(films.size()) - 1))];
        const int button = between(1, 3);
        if (chance(0.3)) drag(film, placed[film], button, "a film");
        else click(film, placed[film], button, "a film");
    }

    // Right button on the main window: the menu opens; then an entry is chosen (release on
    // it), or the menu is dismissed (release beside it, which leaves it open, then a click
    // beside it).
    void menu() {
        unsigned long menuWindow = 0;
        // A film that the last key opened may come up over the main window only now and
        // take the press: it is put aside, and the menu tried again. On a loaded machine
        // the menu can take seconds to come up.
        for (int attempt = 0; attempt < 3 && menuWindow == 0; ++attempt) {
            placeFilms();
            const int x = between(10, main.width - 10);
            const int y = between(10, main.height - 10);
            mouseMove(mainWindow, x, y);
            mouseDown(3);
            menuWindow = waitForWindow("freeglut menu", 6);
            if (menuWindow == 0) mouseUp(3);
        }
        if (menuWindow == 0) {
            done.push_back("menu did not open");
            return;
        }
        const Geometry g = windowGeometry(menuWindow);
        if (chance(0.7)) {
            int row = between(0, kMenuRows - 3);
            if (row == kSaveRow) row = kMenuRows - 2;  // the divider above "Beenden" instead
            mouseMove(menuWindow, g.width / 2, menuRowY(g, row));
            sleepMs(50);
            mouseUp(3);
            done.push_back("menu row " + std::to_string(row));
        } else {
            // The corner of the main window farthest from where the menu opened, of those
            // the menu does not cover: the menu reaches past a small main window, and a
            // click on it would choose an entry (saving, say, or "Beenden"). The top left
            // corner is always free, the menu opening below and right of the press.
            const Geometry m = windowGeometry(mainWindow);
            int x = 5, y = 5;
            long farthest = -1;
            for (const int cx : {5, m.width - 5})
                for (const int cy : {5, m.height - 5}) {
                    const int rootX = m.x + cx, rootY = m.y + cy;
                    const bool onMenu = rootX >= g.x && rootX < g.x + g.width && rootY >= g.y && rootY < g.y + g.height;
                    const long distance = static_cast<long>(rootX - g.x) * (rootX - g.x) +
                                          static_cast<long>(rootY - g.y) * (rootY - g.y);
                    if (!onMenu && distance > farthest) {
                        farthest = distance;
                        x = cx;
                        y = cy;
                    }
                }
            mouseMove(mainWindow, x, y);
            sleepMs(50);
            mouseUp(3);
            ::click(mainWindow, x, y, 1);
            done.push_back("menu dismissed");
        }
        // The program may still be working through the events before: on a loaded machine
        // the menu can take seconds to close, as to come up.
        if (!waitForNoWindow("freeglut menu", 15)) {
            std::string before;
            for (size_t j = done.size() > 4 ? done.size() - 4 : 0; j < done.size(); ++j) before += " | " + done[j];
            done.push_back("menu stayed open, after" + before);
        }
        placeFilms();
    }

    void resize() {
        main = {between(100, 540), between(100, 540)};
        resizeWindow(mainWindow, main.width, main.height);
        done.push_back("main window " + std::to_string(main.width) + "x" + std::to_string(main.height));
    }

    void step() {
        const int kind = between(0, 99);
        if (kind < 45) key();
        else if (kind < 55) click(mainWindow, main, between(1, 2), "the main window");
        else if (kind < 65) drag(mainWindow, main, between(1, 2), "the main window");
        else if (kind < 80) filmEvent();
        else if (kind < 92) menu();
        else resize();
    }
};

unsigned seedFromEnvironment(unsigned fallback) {
    const char* text = std::getenv("WEISSENBERG_SEED");
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

}  // namespace

TEST(RandomEvents, HundredsOfRealEventsThenQEndsCleanly) {
    const unsigned seed = seedFromEnvironment(20261211);
    std::printf("random events seed %u (WEISSENBERG_SEED=%u replays it)\n", seed, seed);
    RunningProgram program;
    const unsigned long mainWindow = startToMainWindow(program, {"5", "5", "5", "90", "90", "90", "1.5418"});
    ASSERT_NE(mainWindow, 0u) << stderrText(program);

    RandomEvents events;
    events.random.seed(seed);
    events.mainWindow = mainWindow;
    const Geometry g = windowGeometry(mainWindow);
    events.main = {g.width, g.height};
    const Geometry screen = displayGeometry();
    if (screen.height > 0) events.screenHeight = screen.height;
    constexpr int kEvents = 300;
    for (int i = 0; i < kEvents; ++i) {
        events.step();
        poll(program);
        if (program.exited) {
            std::string last;
            for (size_t j = events.done.size() > 8 ? events.done.size() - 8 : 0; j < events.done.size(); ++j)
                last += "\n    " + events.done[j];
            FAIL() << "the program ended at event " << i << " with status " << program.exitStatus
                   << ", seed " << seed << "; last events:" << last << "\nstderr:\n"
                   << stderrText(program);
        }
    }

    // The run did what it says: menus opened, and films were there to click.
    const auto count = [&](const std::string& start) {
        return std::count_if(events.done.begin(), events.done.end(),
                             [&](const std::string& d) { return d.rfind(start, 0) == 0; });
    };
    std::printf("random events: %ld menus used, %ld dismissed, %ld did not open; %ld film clicks and drags\n",
                static_cast<long>(count("menu row")), static_cast<long>(count("menu dismissed")),
                static_cast<long>(count("menu did not open")),
                static_cast<long>(count("click 1 in a film") + count("click 2 in a film") + count("click 3 in a film") +
                                  count("drag 1 in a film") + count("drag 2 in a film") + count("drag 3 in a film")));
    EXPECT_GT(count("menu row"), 10);
    EXPECT_EQ(count("menu did not open"), 0);
    std::string stayedOpen;
    for (const std::string& d : events.done)
        if (d.rfind("menu stayed open", 0) == 0) stayedOpen += "\n    " + d;
    EXPECT_EQ(count("menu stayed open"), 0) << stayedOpen;
    EXPECT_GT(count("click 1 in a film") + count("drag 1 in a film"), 3);

    pressKeys(mainWindow, "q");
    // A spot clicked on a film in exercise mode leaves an answer open, and q goes into it:
    // Escape cancels the answer, then q ends the program.
    if (!waitForExit(program, 3)) pressKeys(mainWindow, "Escape q");
    ASSERT_TRUE(waitForExit(program, 30)) << "still running after q";
    EXPECT_EQ(program.exitStatus, 0);
    const std::string err = stderrText(program);
    for (const char* report : {"freeglut", "AddressSanitizer", "runtime error", "LeakSanitizer"})
        EXPECT_EQ(err.find(report), std::string::npos) << err;
    stopProgram(program);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
