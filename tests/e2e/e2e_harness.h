// Harness of the end-to-end tests: the built program started as a user starts it, on the
// virtual X server named by DISPLAY, driven by real X input events that the test sends
// through the server's XTest extension over one connection of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Path of the built program.
const char* programPath();

// Output of a shell command (stdout), and its exit status through *status when given.
std::string shell(const std::string& command, int* status = nullptr);

struct RunningProgram {
    int pid = -1;
    int stdoutFd = -1;
    std::string out;        // stdout collected so far
    std::string errPath;    // file that receives stderr
    bool exited = false;
    int exitStatus = -1;    // exit code once exited; 128+signal when killed by a signal
    long peakKiB = -1;      // once collected: its peak resident memory, KiB (ru_maxrss)
};

// Starts the program with the given arguments (argv[0] is programPath() unless argv0 is given).
RunningProgram startProgram(const std::vector<std::string>& args, const std::string& argv0 = "");

// Reads what the program wrote so far (non-blocking) and notes whether it ended.
void poll(RunningProgram& p);

// Waits until stdout contains `text`; false on timeout or when the program ended first.
bool waitForOutput(RunningProgram& p, const std::string& text, double seconds = 10);

// Waits for the program to end; false on timeout.
bool waitForExit(RunningProgram& p, double seconds = 10);

// Kills the program if it still runs and collects it.
void stopProgram(RunningProgram& p);

// Everything the program wrote to stderr.
std::string stderrText(const RunningProgram& p);

// X window id of the visible window whose title is exactly `title`, 0 on timeout.
unsigned long waitForWindow(const std::string& title, double seconds = 10);
// Waits until no visible window has this exact title; false on timeout.
bool waitForNoWindow(const std::string& title, double seconds = 10);
// Window id now (0 if none), no waiting.
unsigned long findWindow(const std::string& title);
// Every window whose title (_NET_WM_NAME, else WM_NAME) `matches` accepts, viewable ones
// only unless `onlyViewable` is false; the window tree from the root, level by level.
std::vector<unsigned long> findWindows(const std::function<bool(const std::string&)>& matches,
                                       bool onlyViewable = true);

// Focuses the window (waits until it has the keyboard) and presses the keys, separated by
// blanks: X key names ("Return", "F2", "Prior", "space", "L") joined by "+" to modifiers
// ("shift+a", "ctrl+s"); a key typed with Shift on this keymap (upper-case letters) gets
// Shift. Each key takes `delayMs`: half after pressing, half after releasing.
void pressKeys(unsigned long window, const std::string& keys, int delayMs = 30);

// Window geometry in root coordinates.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
Geometry windowGeometry(unsigned long window);
// The screen's size (x and y 0); width and height 0 when it cannot be read.
Geometry displayGeometry();

// Rows of the main window's pop-up menu, dividers included; the last is "Beenden (q,ESC)".
constexpr int kMenuRows = 23;
// Height, in the menu window `menu`, of the middle of row `row` (0 = top): kMenuRows equal
// rows inside a 2-pixel border.
int menuRowY(const Geometry& menu, int row);

// Real mouse actions at window-relative positions. A move waits until the pointer is
// there unless `wait` is false (the server still handles the move before any later button).
void mouseMove(unsigned long window, int x, int y, bool wait = true);
void mouseDown(int button);
void mouseUp(int button);
void click(unsigned long window, int x, int y, int button);

// Moves the window's top left corner to (x, y) on the screen, resizes it, or maps it; each
// waits (bounded) until the server shows the change.
void moveWindow(unsigned long window, int x, int y);
void resizeWindow(unsigned long window, int width, int height);
void mapWindow(unsigned long window);

// Sends the window manager's close request (WM_DELETE_WINDOW) to the window, as a window
// manager does when the user closes it; the test's X server has none. False when it could
// not be sent.
bool closeAsWindowManager(unsigned long window);

// Screenshot of one window as RGB rows, top row first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool valid() const { return width > 0 && height > 0; }
    void pixel(int x, int y, int& r, int& g, int& b) const;
    // Pixels that are neither white, black nor grey (any channel differs from another by > 40).
    int colouredPixels() const;
};
// The part of the window on the screen; invalid when the window cannot be read.
Screenshot screenshot(unsigned long window);
// Screenshots every 50 ms until `ready` accepts one or `seconds` pass; the last one taken.
Screenshot screenshotWhen(unsigned long window, const std::function<bool(const Screenshot&)>& ready,
                          double seconds = 10);

// Starts the program with arguments it refuses and checks the refusal as a user meets it:
// the box "Eingabefehler" and neither the help box nor the main window; Return on the box
// ends the program with status 1; stdout begins with the greeting and `line` (the console
// line, which the box shows too) and holds `named` (a file name, say) when it is given;
// nothing on stderr. The program is gone afterwards. Failures name the command line.
void expectRefused(const std::vector<std::string>& args, const std::string& line, const std::string& named = "");

// Starts the program with the arguments, waits for the help box "Hinweis", closes it with a
// real Return key press and waits for the main window "Reziprokes Gitter"; returns its id (0 on failure).
unsigned long startToMainWindow(RunningProgram& p, const std::vector<std::string>& args);
