// End-to-end harness: process control, stdout collection, X input through XTest, window
// lookup and screenshots through Xlib.
#include "e2e/e2e_harness.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// After gtest: Xlib defines macros (None, Bool, Status) that collide with gtest's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "wm_close.h"

namespace {
// Seconds passed on the monotonic clock since t; the wait loops compare it with their limits, so
// changes to the wall clock do not shorten or stretch a wait.
double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
// Sequence number for the stderr file names. Together with the harness's pid it keeps each start's
// file distinct: for example, the third start from pid 4242 writes
// /tmp/weissenberg_e2e_4242_2.err.
int counter = 0;
}  // namespace

const char* programPath() { return WEISSENBERG_EXE; }

// Reads the command's whole stdout to end of file before pclose, so the command has finished when
// its status is taken. A command ended by a signal reports -1, and a failing popen returns "" and
// leaves *status untouched.
std::string shell(const std::string& command, int* status) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const int st = pclose(f);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

RunningProgram startProgram(const std::vector<std::string>& args, const std::string& argv0) {
    RunningProgram p;
    int fds[2];
    // Without a pipe there is nothing to collect. The result keeps pid -1 and stdoutFd -1, which
    // poll and stopProgram skip.
    if (pipe(fds) != 0) return p;
    p.errPath = "/tmp/weissenberg_e2e_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".err";
    const pid_t pid = fork();
    // In the child, stdout goes to the pipe and stderr to the per-start file. Both pipe ends are
    // then closed, so the new program's fd 1 is the only writer left.
    if (pid == 0) {
        dup2(fds[1], 1);
        const int err = open(p.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<std::string> all;
        // Only the name the program sees as argv[0] changes; execv runs programPath() in every
        // case.
        all.push_back(argv0.empty() ? std::string(programPath()) : argv0);
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The strings in all stay alive until execv, so their c_str pointers remain valid; execv
        // takes non-const char*.
        for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(programPath(), argv.data());
        // Reached only when execv fails. _exit skips the atexit handlers and stdio buffers copied
        // from the test process, and poll then reports 127.
        _exit(127);
    }
    // The parent must close its write end, or the pipe would never reach end of file after the
    // child ends. The non-blocking flag lets poll drain what is there and return.
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    p.pid = pid;
    p.stdoutFd = fds[0];
    return p;
}

// Drains the pipe until read gives 0 (end) or -1 (nothing more yet), then reaps the child without
// blocking. wait4 also fills in the child's resource use.
void poll(RunningProgram& p) {
    if (p.stdoutFd >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(p.stdoutFd, buf, sizeof buf)) > 0) p.out.append(buf, static_cast<size_t>(n));
    }
    if (!p.exited && p.pid > 0) {
        int st = 0;
        struct rusage usage {};
        if (wait4(p.pid, &st, WNOHANG, &usage) == p.pid) {
            p.exited = true;
            p.peakKiB = usage.ru_maxrss;
            // A normal exit gives its code; death by a signal gives 128 plus the signal number, so
            // SIGKILL (9) gives 137.
            p.exitStatus = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            // collect the rest of stdout
            char buf[4096];
            // Output written just before the exit can still sit in the pipe after the first drain.
            // Reading again after reaping makes out complete once exited is set.
            ssize_t n;
            while ((n = read(p.stdoutFd, buf, sizeof buf)) > 0) p.out.append(buf, static_cast<size_t>(n));
        }
    }
}

// The text is checked before the exit flag, so output that arrives together with the exit still
// counts as found. Polls every 20 ms.
bool waitForOutput(RunningProgram& p, const std::string& text, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (secondsSince(start) < seconds) {
        poll(p);
        if (p.out.find(text) != std::string::npos) return true;
        if (p.exited) return false;
        sleepMs(20);
    }
    return false;
}

bool waitForExit(RunningProgram& p, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (secondsSince(start) < seconds) {
        poll(p);
        if (p.exited) return true;
        sleepMs(20);
    }
    return false;
}

// Polls first, so a program that already ended keeps its real status. A running one is killed and
// reaped with a blocking wait4; SIGKILL cannot be caught, so the wait ends. The fd is set to -1 so
// later polls skip it.
void stopProgram(RunningProgram& p) {
    poll(p);
    if (!p.exited && p.pid > 0) {
        kill(p.pid, SIGKILL);
        int st = 0;
        struct rusage usage {};
        wait4(p.pid, &st, 0, &usage);
        p.exited = true;
        p.peakKiB = usage.ru_maxrss;
        p.exitStatus = 128 + SIGKILL;
    }
    if (p.stdoutFd >= 0) {
        close(p.stdoutFd);
        p.stdoutFd = -1;
    }
}

// The whole file named by errPath; "" when the file cannot be opened.
std::string stderrText(const RunningProgram& p) {
    std::ifstream f(p.errPath);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// ---- the X server: one connection, opened at first use ------------------------------------

namespace {

// A window may go away between two requests about it: the request fails (the caller sees
// its status), the test goes on.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The lambda runs once, on first use. Every later call returns the same pointer, null too when
// opening failed, so each caller checks for null.
Display* xDisplay() {
    static Display* const display = [] {
        Display* d = XOpenDisplay(nullptr);
        if (d == nullptr) {
            ADD_FAILURE() << "cannot open the X display \"" << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
                          << "\"";
            return d;
        }
        // The programs the tests start must not inherit the connection.
        fcntl(ConnectionNumber(d), F_SETFD, FD_CLOEXEC);
        // Replaces Xlib's default handler, which ends the process, so a request about a vanished
        // window just fails.
        XSetErrorHandler(ignoreXError);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(d, &event, &error, &major, &minor))
            ADD_FAILURE() << "the X server has no XTest extension";
        return d;
    }();
    return display;
}

// Polls `done` every `ms` milliseconds until it holds or `seconds` pass.
bool waitUntil(const std::function<bool()>& done, double seconds, int ms = 10) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (done()) return true;
        if (secondsSince(start) >= seconds) return false;
        sleepMs(ms);
    }
}

// A text property of 8-bit characters, "" when the window has none (or is gone).
std::string textProperty(Display* d, Window w, Atom property) {
    // The length is given in 32-bit units, so at most 16384 bytes are read. Properties of 16- or
    // 32-bit format give "".
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), items);
    // Freed whenever Xlib returned data, including when the format did not match.
    if (data != nullptr) XFree(data);
    return text;
}

// The title a window manager shows: _NET_WM_NAME, else WM_NAME.
std::string windowTitle(Display* d, Window w) {
    // Interned once, on the display of the first call; the harness has one display.
    static const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
    std::string title = textProperty(d, w, netWmName);
    return title.empty() ? textProperty(d, w, XA_WM_NAME) : title;
}

bool viewable(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable;
}

// The children of `parent` that match, then their children's, and so on down.
void collectWindows(Display* d, Window parent, const std::function<bool(const std::string&)>& matches,
                    bool onlyViewable, std::vector<unsigned long>& found) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, parent, &root, &up, &children, &count) == 0) return;
    // The ids are copied before XFree, because the recursion below makes further requests.
    const std::vector<Window> kids(children, children + count);
    if (children != nullptr) XFree(children);
    // All matching children of this parent are added first, then each child's subtree is searched
    // in turn, depth first.
    for (Window w : kids)
        if (matches(windowTitle(d, w)) && (!onlyViewable || viewable(d, w))) found.push_back(w);
    for (Window w : kids) collectWindows(d, w, matches, onlyViewable, found);
}

// Where a window's top left corner is on the screen, as a window manager would place it:
// its own position when it is a child of the root, else translated.
bool windowOrigin(Display* d, Window w, XWindowAttributes& a, int& x, int& y) {
    // Fails when the window is gone. A direct child of the root reports its own x and y; deeper
    // windows, such as one inside a frame, are translated to root coordinates.
    if (XGetWindowAttributes(d, w, &a) == 0) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    if (parent == a.root) {
        x = a.x;
        y = a.y;
        return true;
    }
    Window child = 0;
    return XTranslateCoordinates(d, w, a.root, 0, 0, &x, &y, &child) != 0;
}

// One key of pressKeys: its key code, and whether this keymap types it with Shift.
struct KeyStroke {
    KeyCode code = 0;
    bool shift = false;
};

// A lower-case modifier name maps to its left-hand key; any other name is taken as a keysym name
// such as "Return" or "a". Fails when the name is unknown or no key on this keyboard carries it.
bool strokeFor(Display* d, const std::string& name, KeyStroke& stroke) {
    // The modifiers' short names, as X key names.
    static const std::pair<const char*, const char*> kAliases[] = {
        {"shift", "Shift_L"}, {"ctrl", "Control_L"}, {"control", "Control_L"}, {"alt", "Alt_L"},
        {"meta", "Meta_L"},   {"super", "Super_L"}};
    std::string keysymName = name;
    for (const auto& alias : kAliases)
        if (name == alias.first) keysymName = alias.second;
    const KeySym sym = XStringToKeysym(keysymName.c_str());
    if (sym == NoSymbol) return false;
    stroke.code = XKeysymToKeycode(d, sym);
    if (stroke.code == 0) return false;
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(d, stroke.code, 1, &perCode);
    // Shift is needed when the key's unshifted keysym is another symbol and the second one is the
    // wanted symbol. For a key mapped to a, A: "A" gets shift, "a" does not.
    stroke.shift = syms != nullptr && syms[0] != sym && perCode > 1 && syms[1] == sym;
    if (syms != nullptr) XFree(syms);
    return true;
}

// The 8-bit value of one channel of a TrueColor pixel.
int channel(unsigned long pixel, unsigned long mask) {
    // A zero mask would make the shift loop run forever.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

// Screens are searched in order, so results follow screen order and then the tree walk.
std::vector<unsigned long> findWindows(const std::function<bool(const std::string&)>& matches, bool onlyViewable) {
    std::vector<unsigned long> found;
    Display* d = xDisplay();
    if (d == nullptr) return found;
    for (int screen = 0; screen < ScreenCount(d); ++screen)
        collectWindows(d, RootWindow(d, screen), matches, onlyViewable, found);
    return found;
}

unsigned long findWindow(const std::string& title) {
    const std::vector<unsigned long> found =
        findWindows([&](const std::string& t) { return t == title; }, /*onlyViewable=*/true);
    // With several windows of this title, the first one found is taken.
    return found.empty() ? 0 : found.front();
}

unsigned long waitForWindow(const std::string& title, double seconds) {
    unsigned long id = 0;
    // The lambda stores each lookup in id, so the last result is returned, which is 0 on timeout.
    waitUntil([&] { return (id = findWindow(title)) != 0; }, seconds, 20);
    return id;
}

bool waitForNoWindow(const std::string& title, double seconds) {
    return waitUntil([&] { return findWindow(title) == 0; }, seconds, 20);
}

void pressKeys(unsigned long window, const std::string& keys, int delayMs) {
    Display* d = xDisplay();
    if (d == nullptr) return;
    // Focus is set directly, since no window manager runs. After 5 seconds without focus the wait
    // only logs to stderr and the keys are sent anyway.
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    const bool focused = waitUntil(
        [&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(d, &focus, &revert);
            return focus == window;
        },
        5);
    if (!focused) std::fprintf(stderr, "pressKeys: window %lu did not take the keyboard\n", window);
    // Used for the Shift that strokes get added, and to notice a stroke that is itself Shift.
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    std::istringstream in(keys);
    // Tokens are split on whitespace; each token is one chord, fully released before the next.
    for (std::string key; in >> key;) {
        // "shift+a": the modifiers, then the key.
        std::vector<KeyStroke> strokes;
        size_t from = 0;
        for (;;) {
            const size_t plus = key.find('+', from);
            const std::string part = key.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            KeyStroke stroke;
            // An unknown part stops the whole call. Earlier tokens are already sent; nothing of
            // this token is.
            if (!strokeFor(d, part, stroke)) {
                ADD_FAILURE() << "no key \"" << part << "\" on this keyboard";
                return;
            }
            strokes.push_back(stroke);
            if (plus == std::string::npos) break;
            from = plus + 1;
        }
        // Shift once, where a key needs it and no stroke before holds it already ("shift+L").
        bool shiftHeld = false;
        for (KeyStroke& s : strokes) {
            s.shift = s.shift && !shiftHeld;
            if (s.shift) XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
            XTestFakeKeyEvent(d, s.code, True, CurrentTime);
            shiftHeld = shiftHeld || s.shift || s.code == shiftCode;
        }
        // XSync flushes the fake events and waits until the server has handled them, before the
        // pause.
        XSync(d, False);
        sleepMs(delayMs / 2);
        // Keys are released in reverse order, so modifiers stay down until the keys they qualify
        // are up.
        for (auto s = strokes.rbegin(); s != strokes.rend(); ++s) {
            XTestFakeKeyEvent(d, s->code, False, CurrentTime);
            if (s->shift) XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
        }
        XSync(d, False);
        // The second half takes the remainder, so 31 ms splits into 15 and 16.
        sleepMs(delayMs - delayMs / 2);
    }
}

Geometry windowGeometry(unsigned long window) {
    Geometry g;
    Display* d = xDisplay();
    XWindowAttributes a;
    // Returns all zeros when the window cannot be read; width 0 then marks a window that is gone.
    if (d == nullptr || !windowOrigin(d, window, a, g.x, g.y)) return {};
    g.width = a.width;
    g.height = a.height;
    return g;
}

Geometry displayGeometry() {
    Geometry g;
    if (Display* d = xDisplay()) {
        g.width = DisplayWidth(d, DefaultScreen(d));
        g.height = DisplayHeight(d, DefaultScreen(d));
    }
    return g;
}

int menuRowY(const Geometry& menu, int row) {
    // For a menu 464 high, rows are (464 - 4) / 23 = 20 pixels, so row 0's middle is at 12 and row
    // 22's at 452.
    return static_cast<int>(2 + (menu.height - 4) / static_cast<double>(kMenuRows) * (row + 0.5));
}

void mouseMove(unsigned long window, int x, int y, bool wait) {
    Display* d = xDisplay();
    XWindowAttributes a;
    if (d == nullptr || XGetWindowAttributes(d, window, &a) == 0) return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest motion takes root coordinates, so the window-relative point is translated first.
    XTranslateCoordinates(d, window, a.root, x, y, &rootX, &rootY, &child);
    const int screen = XScreenNumberOfScreen(a.screen);
    XTestFakeMotionEvent(d, screen, rootX, rootY, CurrentTime);
    XSync(d, False);
    if (!wait) return;
    // The server keeps the pointer on the screen.
    const int wantX = std::clamp(rootX, 0, WidthOfScreen(a.screen) - 1);
    const int wantY = std::clamp(rootY, 0, HeightOfScreen(a.screen) - 1);
    waitUntil(
        [&] {
            Window root = 0, under = 0;
            int px = 0, py = 0, wx = 0, wy = 0;
            unsigned int buttons = 0;
            XQueryPointer(d, a.root, &root, &under, &px, &py, &wx, &wy, &buttons);
            // Polls every 5 ms for at most 2 s; a timeout is not reported.
            return px == wantX && py == wantY;
        },
        2, 5);
}

void mouseDown(int button) {
    if (Display* d = xDisplay()) {
        XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
        XSync(d, False);
    }
}
void mouseUp(int button) {
    if (Display* d = xDisplay()) {
        XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
        XSync(d, False);
    }
}
void click(unsigned long window, int x, int y, int button) {
    mouseMove(window, x, y);
    mouseDown(button);
    sleepMs(12);
    mouseUp(button);
}

void moveWindow(unsigned long window, int x, int y) {
    Display* d = xDisplay();
    if (d == nullptr) return;
    XMoveWindow(d, window, x, y);
    XSync(d, False);
    waitUntil(
        [&] {
            const Geometry g = windowGeometry(window);
            // Width 0 means the window could not be read, which ends the wait at once.
            return g.width == 0 || (g.x == x && g.y == y);
        },
        2);
}

void resizeWindow(unsigned long window, int width, int height) {
    Display* d = xDisplay();
    if (d == nullptr) return;
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
    waitUntil(
        [&] {
            const Geometry g = windowGeometry(window);
            return g.width == 0 || (g.width == width && g.height == height);
        },
        2);
}

void mapWindow(unsigned long window) {
    Display* d = xDisplay();
    if (d == nullptr) return;
    XMapWindow(d, window);
    XSync(d, False);
    // Polls up to 5 s for IsViewable, a state that also needs every ancestor mapped.
    waitUntil([&] { return viewable(d, window); }, 5);
}

bool closeAsWindowManager(unsigned long window) {
    Display* d = xDisplay();
    if (d == nullptr) return false;
    return sendWindowManagerClose(d, window);
}

void Screenshot::pixel(int x, int y, int& r, int& g, int& b) const {
    // Three bytes per pixel, top row first: pixel (x, y) starts at (y * width + x) * 3. x and y
    // must lie inside width and height, as no check is made.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    r = rgb[i];
    g = rgb[i + 1];
    b = rgb[i + 2];
}

int Screenshot::colouredPixels() const {
    int n = 0;
    // A pixel counts when its channels span more than 40. (200, 180, 170) spans 30 and is grey;
    // (200, 150, 150) spans 50 and counts.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
        if (hi - lo > 40) ++n;
    }
    return n;
}

Screenshot screenshot(unsigned long window) {
    Screenshot s;
    Display* d = xDisplay();
    XWindowAttributes a;
    int x = 0, y = 0;
    // Only viewable TrueColor windows are read, because channel decodes pixels through the
    // visual's masks.
    if (d == nullptr || XGetWindowAttributes(d, window, &a) == 0 || a.map_state != IsViewable ||
        a.visual->c_class != TrueColor)
        return s;
    Window child = 0;
    XTranslateCoordinates(d, window, a.root, 0, 0, &x, &y, &child);
    // The server reads only what is on the screen: the window's part there.
    const int left = std::max(0, -x), top = std::max(0, -y);
    const int right = std::min(a.width, WidthOfScreen(a.screen) - x);
    const int bottom = std::min(a.height, HeightOfScreen(a.screen) - y);
    if (right <= left || bottom <= top) return s;
    XImage* image = XGetImage(d, window, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) return s;
    s.width = right - left;
    s.height = bottom - top;
    s.rgb.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3);
    size_t i = 0;
    for (int row = 0; row < s.height; ++row)
        for (int col = 0; col < s.width; ++col) {
            // XGetPixel deals with the image's byte order and pixel size; the pixel is then split
            // by the visual's masks.
            const unsigned long pixel = XGetPixel(image, col, row);
            s.rgb[i++] = static_cast<unsigned char>(channel(pixel, a.visual->red_mask));
            s.rgb[i++] = static_cast<unsigned char>(channel(pixel, a.visual->green_mask));
            s.rgb[i++] = static_cast<unsigned char>(channel(pixel, a.visual->blue_mask));
        }
    XDestroyImage(image);
    return s;
}

Screenshot screenshotWhen(unsigned long window, const std::function<bool(const Screenshot&)>& ready, double seconds) {
    Screenshot shot;
    waitUntil(
        [&] {
            // A new shot each round is kept, so on timeout the caller still gets the last one,
            // which may be invalid.
            shot = screenshot(window);
            return ready(shot);
        },
        seconds, 50);
    return shot;
}

void expectRefused(const std::vector<std::string>& args, const std::string& line, const std::string& named) {
    std::string commandLine;
    // The quotes are for the trace message only; nothing is passed through a shell.
    for (const std::string& a : args) commandLine += " '" + a + "'";
    SCOPED_TRACE("command line" + commandLine + ", console line " + line);
    RunningProgram p = startProgram(args);
    const unsigned long box = waitForWindow("Eingabefehler", 15);
    if (box == 0) {
        poll(p);
        stopProgram(p);
        // FAIL returns from this function, so the steps below run only when the box appeared. The
        // program is stopped first so it does not outlive the failure.
        FAIL() << "no box \"Eingabefehler\"; stdout:\n" << p.out << "stderr:\n" << stderrText(p);
    }
    EXPECT_EQ(findWindow("Hinweis"), 0u);
    EXPECT_EQ(findWindow("Reziprokes Gitter"), 0u);
    pressKeys(box, "Return");
    const bool ended = waitForExit(p, 15);
    stopProgram(p);
    ASSERT_TRUE(ended) << "still running after Return on the box";
    EXPECT_EQ(p.exitStatus, 1);
    // rfind at position 0 is a starts-with test: out must begin with the greeting followed by
    // line.
    EXPECT_EQ(p.out.rfind("Hallo!\n" + line, 0), 0u) << p.out;
    if (!named.empty()) {
        EXPECT_NE(p.out.find(named), std::string::npos) << p.out;
    }
    EXPECT_EQ(stderrText(p), "");
}

// p is replaced even on failure, so the caller can still stop it. Returns 0 when either window
// fails to appear within 15 seconds.
unsigned long startToMainWindow(RunningProgram& p, const std::vector<std::string>& args) {
    p = startProgram(args);
    const unsigned long box = waitForWindow("Hinweis", 15);
    if (box == 0) return 0;
    pressKeys(box, "Return");
    return waitForWindow("Reziprokes Gitter", 15);
}
