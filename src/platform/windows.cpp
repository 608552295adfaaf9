// The windows on freeglut: creating, placing, drawing and destroying them, and the input
// callbacks that hand each event to the session's commands.
#include "platform/windows.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/png_image.h"
#include "model/safe_file.h"
#include "platform/app.h"
#include "platform/modifiers.h"
#include "render/pointer_label.h"
#include "session/model_texts.h"
#include "session/user_texts.h"

namespace weissenberg {

App app;

static_assert(kKeyF1 == GLUT_KEY_F1 && kKeyF12 == GLUT_KEY_F12 && kKeyLeft == GLUT_KEY_LEFT &&
                  kKeyPageDown == GLUT_KEY_PAGE_DOWN && kKeyInsert == GLUT_KEY_INSERT,
              "the session's special-key codes are the toolkit's");

namespace {

RequestedGeometry requestedMainGeometry;  // the user's -geometry, if any

// The windows' sizes and places on this screen.
DesktopLayout screenLayout() {
    return desktopLayout(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), requestedMainGeometry);
}

// The toolkit's bitmap font nearest below a text height in pixels.
void* bitmapFontFor(int pixels) {
    if (pixels >= 24) return GLUT_BITMAP_TIMES_ROMAN_24;
    if (pixels >= 18) return GLUT_BITMAP_HELVETICA_18;
    if (pixels >= 12) return GLUT_BITMAP_HELVETICA_12;
    return GLUT_BITMAP_HELVETICA_10;
}
void drawBitmapText(int pixels, const char* latin1) {
    glutBitmapString(bitmapFontFor(pixels), reinterpret_cast<const unsigned char*>(latin1));
}
int bitmapTextWidth(int pixels, const char* latin1) {
    return glutBitmapLength(bitmapFontFor(pixels), reinterpret_cast<const unsigned char*>(latin1));
}
const BitmapFont kBitmapFont{drawBitmapText, bitmapTextWidth};

// The view of a window just created, with the toolkit's font for its texts.
WindowView& newView(int window, ViewKind kind, const std::string& title) {
    WindowView& view = app.views[window];
    view.window = window;
    view.kind = kind;
    view.title = title;
    view.shownTitle = title;
    view.width = glutGet(GLUT_WINDOW_WIDTH);
    view.height = glutGet(GLUT_WINDOW_HEIGHT);
    view.renderer.setFont(&kBitmapFont);
    return view;
}

void makeMainWindowCurrent() {
    if (app.mainWindow != 0) glutSetWindow(app.mainWindow);
}

// The view of the current window with its present size, or none.
WindowView* currentView() {
    const auto it = app.views.find(glutGetWindow());
    if (it == app.views.end()) return nullptr;
    it->second.width = glutGet(GLUT_WINDOW_WIDTH);
    it->second.height = glutGet(GLUT_WINDOW_HEIGHT);
    return &it->second;
}

WindowView* viewOf(int window) {
    const auto it = app.views.find(window);
    return window == 0 || it == app.views.end() ? nullptr : &it->second;
}

// Film windows handed over for destruction and not yet destroyed.
std::vector<int> windowsToDestroy;

bool forgetWindowToDestroy(int window) {
    const auto it = std::find(windowsToDestroy.begin(), windowsToDestroy.end(), window);
    if (it == windowsToDestroy.end()) return false;
    windowsToDestroy.erase(it);
    return true;
}

void destroyHandedOverWindow(int window) {
    // A window the window manager closed in the meantime is gone already.
    if (forgetWindowToDestroy(window)) glutDestroyWindow(window);
}

// The toolkit destroys a window at the end of its current turn, after the turn's input. A
// window manager's close request for the same window in that input destroys it at once,
// and the end of the turn would then destroy it a second time (freed memory). A timer of
// 0 ms runs after the input and before the end of the turn, so the window is destroyed
// there, or not at all if the window manager closed it first.
void destroyFilmWindow(int window) {
    windowsToDestroy.push_back(window);
    glutTimerFunc(0, destroyHandedOverWindow, window);
}

constexpr int kRotationSlot = 1;
constexpr int kWeissenbergSlot = 2;

// Where the film window of each slot stood when a command destroyed it, so that the window
// that replaces it opens there (the user may have moved it).
struct ReplacedPlace {
    bool set = false;
    WindowPlace place;
};
ReplacedPlace replacedPlaces[3];

// Notes where `window` stands before it is destroyed; the current window stays current.
void rememberPlace(int window, int slot) {
    replacedPlaces[slot].set = false;
    if (window == 0) return;
    const int current = glutGetWindow();
    glutSetWindow(window);
    replacedPlaces[slot] = {true, {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y)}};
    if (current != 0) glutSetWindow(current);
}

// Creates a film window where the one it replaces stood, else at its slot beside the main window.
int createFilmWindow(const std::string& title, unsigned displayMode, int slot) {
    const DesktopLayout layout = screenLayout();
    WindowPlace place = filmWindowPlace(layout, slot);
    if (replacedPlaces[slot].set) place = replacedPlaces[slot].place;
    replacedPlaces[slot].set = false;
    glutInitDisplayMode(displayMode);
    glutInitWindowSize(layout.filmSize, layout.filmSize);
    glutInitWindowPosition(place.x, place.y);
    const int window = glutCreateWindow(latin1FromUtf8(title).c_str());
    newView(window, slot == kRotationSlot ? ViewKind::rotation : ViewKind::weissenberg, title);
    glutMouseFunc(onFilmMouse);
    glutPassiveMotionFunc(onPassiveMotion);
    glutEntryFunc(onEntry);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecialKey);
    return window;
}

// The user closed the main window through the window manager: end as the quit command does.
void onMainWindowClose() { quitProgram(); }

// The spin runs from the toolkit's idle moments while the session says so.
void followSpinSwitch() { glutIdleFunc(app.session.spinning ? onIdleSpin : nullptr); }

// What the shared view state asks of the toolkit.
class GlutHost : public ViewHost {
public:
    ViewState* mainView() override { return viewOf(app.mainWindow); }
    ViewState* filmView(ViewKind kind) override {
        return viewOf(kind == ViewKind::rotation ? app.rotationWindow : app.weissenbergWindow);
    }
    std::vector<ViewState*> views() override {
        std::vector<ViewState*> all;
        for (auto& [window, view] : app.views) all.push_back(&view);
        return all;
    }
    void console(const std::string& line) override {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    // A film window is addressed only while it has an id: posting to id 0 (never created, or
    // already destroyed) would be fatal in the toolkit.
    void postRedraw(ViewState& view) override {
        const int window = static_cast<WindowView&>(view).window;
        if (window != 0) glutPostWindowRedisplay(window);
    }
    // Called from the window's display callback: its context is current.
    void present(ViewState& view, const Frame& frame) override {
        static_cast<WindowView&>(view).renderer.draw(frame);
        glutSwapBuffers();
    }
    // The toolkit is told only when the title changed.
    void setTitle(ViewState& view, const std::string& title) override {
        WindowView& w = static_cast<WindowView&>(view);
        if (title == w.shownTitle || w.window == 0) return;
        w.shownTitle = title;
        const int current = glutGetWindow();
        if (current != w.window) glutSetWindow(w.window);
        glutSetWindowTitle(latin1FromUtf8(title).c_str());
        if (current != w.window && current != 0) glutSetWindow(current);
    }
    void openFilm(ViewKind kind, const std::string&) override {
        if (kind == ViewKind::rotation)
            openRotationWindow();
        else
            openWeissenbergWindow();
    }
    void closeFilm(ViewKind kind) override {
        if (kind == ViewKind::rotation)
            destroyRotationWindow();
        else
            destroyWeissenbergWindow();
    }
    void quit() override { quitProgram(); }
    void followSpin(bool) override { followSpinSwitch(); }
    // Drawn again into the window's back buffer (which the next redraw draws over wholly) and
    // read back; the current window stays current.
    RgbaImage readPicture(ViewState& view, const Frame& frame) override {
        WindowView& w = static_cast<WindowView&>(view);
        const int current = glutGetWindow();
        glutSetWindow(w.window);
        w.renderer.draw(frame);
        RgbaImage image;
        image.width = frame.width;
        image.height = frame.height;
        image.pixels = Gl11Renderer::readPixels(image.width, image.height);
        if (current != 0) glutSetWindow(current);
        return image;
    }
    // One numbered set in the working directory; a console line per file written, or one
    // saying why not.
    void saveFiles(const std::vector<FileToSave>& files) override {
        const SavedSet saved = saveNumberedSet("", kSavedSetPrefix, files);
        const UserTexts& texts = userTexts(app.session.language);
        for (const std::string& path : saved.paths) std::printf("%s%s\n", texts.savedPrefix, path.c_str());
        if (saved.failure.happened())
            std::printf("%s%s\n", texts.notSavedPrefix, fileFailureText(saved.failure, app.session.language).c_str());
        std::fflush(stdout);
    }
};

GlutHost host;

// Draws the current window's view.
void drawCurrentWindow() {
    WindowView* view = currentView();
    if (!view) return;
    // Only the window that its kind's id names takes part in following the main window.
    if (view->kind == ViewKind::rotation) view->named = view->window == app.rotationWindow;
    if (view->kind == ViewKind::weissenberg) view->named = view->window == app.weissenbergWindow;
    drawView(host, app.session, *view);
}

}  // namespace

void setRequestedMainGeometry(const RequestedGeometry& requested) { requestedMainGeometry = requested; }

void createMainWindow() {
    const DesktopLayout layout = screenLayout();
    // The stencil buffer lets a software renderer lay the kept sphere picture in one plain pass.
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(layout.mainWidth, layout.mainHeight);
    glutInitWindowPosition(layout.main.x, layout.main.y);
    const char* title = userTexts(app.session.language).mainWindowTitle;
    app.mainWindow = glutCreateWindow(latin1FromUtf8(title).c_str());
    newView(app.mainWindow, ViewKind::main, title);

    glutDisplayFunc(drawReciprocalLattice);
    glutIdleFunc(nullptr);
    glutSpecialFunc(onSpecialKey);
    glutKeyboardFunc(onKeyboard);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);
    glutEntryFunc(onEntry);
    glutReshapeFunc(onReshape);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutCloseFunc(onMainWindowClose);
}

void openRotationWindow() {
    app.rotationWindow = createFilmWindow(userTexts(app.session.language).rotationWindowTitle, GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH, kRotationSlot);
    glutDisplayFunc(drawRotationPhoto);
    glutCloseFunc(onRotationWindowClose);
}

void openWeissenbergWindow() {
    app.weissenbergWindow =
        createFilmWindow(weissenbergWindowTitle(app.session.currentLayer, app.session.language), GLUT_RGB | GLUT_DOUBLE, kWeissenbergSlot);
    glutDisplayFunc(drawWeissenbergPhoto);
    glutCloseFunc(onWeissenbergWindowClose);
}

void destroyRotationWindow() {
    const int window = app.rotationWindow;
    rememberPlace(window, kRotationSlot);
    if (window != 0) destroyFilmWindow(window);  // runs onRotationWindowClose as well
    app.views.erase(window);
    app.rotationWindow = 0;
    app.session.rotationOpen = false;
    makeMainWindowCurrent();
}

void destroyWeissenbergWindow() {
    const int window = app.weissenbergWindow;
    rememberPlace(window, kWeissenbergSlot);
    if (window != 0) destroyFilmWindow(window);
    app.views.erase(window);
    app.weissenbergWindow = 0;
    app.session.weissenbergOpen = false;
    makeMainWindowCurrent();
}

// The toolkit calls these with the closing window current, whether the window manager
// closed it or glutDestroyWindow did. An older rotation window that the id no longer names
// closes without touching the newer window's id and flag.
namespace {
void forgetClosingFilmWindow(int& namedWindow, bool& openFlag) {
    const int window = glutGetWindow();
    forgetWindowToDestroy(window);
    app.views.erase(window);
    if (window != 0 && window == namedWindow) {
        namedWindow = 0;
        openFlag = false;
    }
}
}  // namespace

void onRotationWindowClose() { forgetClosingFilmWindow(app.rotationWindow, app.session.rotationOpen); }

void onWeissenbergWindowClose() { forgetClosingFilmWindow(app.weissenbergWindow, app.session.weissenbergOpen); }

bool applyEffects(const Effects& e) { return applyEffects(host, app.session, e, currentView()); }

void drawReciprocalLattice() {
    if (glutGetWindow() != app.mainWindow) makeMainWindowCurrent();
    drawCurrentWindow();
}

void drawRotationPhoto() { drawCurrentWindow(); }

void drawWeissenbergPhoto() { drawCurrentWindow(); }

void onKeyboard(unsigned char key, int, int) { applyEffects(keyCommand(app.session, key, shiftOnlyHeld())); }

void onSpecialKey(int key, int, int) { applyEffects(specialKeyCommand(app.session, key, shiftOnlyHeld())); }

void onMenu(int value) {
    beginMenuPath();
    applyEffects(menuCommand(app.session, value));
    endMenuPath();
}

void onMouse(int button, int state, int x, int y) { applyEffects(mouseCommand(app.session, button, state, x, y)); }

void onMotion(int x, int y) {
    if (WindowView* view = currentView()) {
        view->pointerX = x;
        view->pointerY = y;
    }
    applyEffects(motionCommand(app.session, x, y));
}

void onPassiveMotion(int x, int y) {
    if (WindowView* view = currentView()) pointerMoved(host, app.session, *view, true, x, y);
}

void onEntry(int state) {
    if (WindowView* view = currentView())
        pointerMoved(host, app.session, *view, state == GLUT_ENTERED, view->pointerX, view->pointerY);
}

void onFilmMouse(int button, int state, int x, int y) {
    if (WindowView* view = currentView()) filmMouse(host, app.session, *view, button, state, x, y);
}

void onReshape(int width, int height) { applyEffects(reshapeCommand(app.session, width, height)); }

void onIdleSpin() { applyEffects(spinStep(app.session)); }

void quitProgram() {
    // exit() lets the toolkit destroy what is left, which calls the main window's close
    // callback, and so this function, once more: that call must not quit a second time.
    static bool quitting = false;
    if (quitting) return;
    quitting = true;
    glutSetWindow(app.mainWindow);
    // The destroy functions skip a film window that is already gone.
    destroyWeissenbergWindow();
    destroyRotationWindow();
    glutDestroyWindow(app.mainWindow);
    std::exit(0);
}

}  // namespace weissenberg
