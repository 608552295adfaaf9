// Commands that open and destroy the film windows, called through the real callbacks: which
// windows exist afterwards (by title, on the X server) and where, the flags and the log, keys
// typed in a film window, and that no sequence of them addresses a window that is already gone.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would collide with gtest's names.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gl/gl_harness.h"
#include "platform/app.h"
#include "platform/windows.h"
#include "render/window_layout.h"

using namespace weissenberg;

namespace {
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Windows on the X server whose title is exactly `title`.
int windowsTitled(const std::string& title) {
    pumpEvents(40);
    glutSetWindow(app.mainWindow);
    Display* dpy = glXGetCurrentDisplay();
    XSync(dpy, False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    int count = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n) == 0) return 0;
    for (unsigned int i = 0; i < n; ++i) {
        char* name = nullptr;
        if (XFetchName(dpy, children[i], &name) != 0 && name != nullptr) {
            if (title == name) ++count;
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return count;
}

// After every command the main window is usable: in modelview mode, and it still redraws.
void expectMainWindowAlive() {
    pumpEvents(40);
    glutSetWindow(app.mainWindow);
    EXPECT_EQ(currentMatrixMode(), GL_MODELVIEW);
    const int before = mainRedrawCount();
    glutPostRedisplay();
    pumpEvents(40);
    EXPECT_GT(mainRedrawCount(), before);
}

void fillLog(int n) {
    clearReflectionLog(app.session.log);
    for (int i = 0; i < n; ++i) appendReflection(app.session.log, 1, 1, 0, 0.0, 0.0);
}

// Where a window stands on the screen, from the toolkit.
struct Place {
    int x, y;
};
Place placeOf(int window) {
    glutSetWindow(window);
    const Place p{glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y)};
    glutSetWindow(app.mainWindow);
    return p;
}

class InputWindows : public testing::Test {
protected:
    void SetUp() override {
        resetScene();
        pumpEvents(40);
    }
    void TearDown() override {
        stubShift = false;
        glutIdleFunc(nullptr);
        app.session.spinning = false;
    }
};
}  // namespace

TEST_F(InputWindows, RotationFilmKeysOpenOneFreshRotationWindow) {
    for (bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "menu 7" : "F7");
        resetScene();
        onSpecialKey(GLUT_KEY_F8, 0, 0);
        pumpEvents(60);
        glutSetWindow(app.mainWindow);
        fillLog(77);
        if (viaMenu) onMenu(7);
        else onSpecialKey(GLUT_KEY_F7, 0, 0);
        EXPECT_EQ(app.session.log.count(), 0);
        EXPECT_EQ(app.weissenbergWindow, 0);
        EXPECT_EQ(app.session.weissenbergOpen, 0);
        EXPECT_NE(app.rotationWindow, 0);
        EXPECT_EQ(app.session.currentLayer, 0);
        EXPECT_EQ(windowsTitled("Drehkristallaufnahme"), 1);
        EXPECT_EQ(windowsTitled("Weissenberg 0. Schicht"), 0);
        EXPECT_EQ(app.session.rotationOpen, 1) << "its first redraw sets the flag";
        expectMainWindowAlive();
    }
}

// The three windows side by side from the screen's top left corner: the main window, the
// rotation photograph, the Weissenberg photograph, square, as large as the screen lets them
// be, none over another. Run on the usual test screen and on a projector's 1024 x 768.
TEST_F(InputWindows, FilmWindowsOpenBesideTheMainWindow) {
    const int screenWidth = glutGet(GLUT_SCREEN_WIDTH), screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
    const int size = desktopLayout(screenWidth, screenHeight).filmSize;
    SCOPED_TRACE("screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight));
    // The main window at the size it was created with (the harness gives it 520 pixels).
    glutSetWindow(app.mainWindow);
    glutReshapeWindow(size, size);
    pumpEvents(40);
    onSpecialKey(GLUT_KEY_F7, 0, 0);
    glutSetWindow(app.mainWindow);
    onKeyboard('0', 0, 0);
    pumpEvents(80);
    ASSERT_NE(app.rotationWindow, 0);
    ASSERT_NE(app.weissenbergWindow, 0);
    const Place main = placeOf(app.mainWindow), rotation = placeOf(app.rotationWindow),
                weissenberg = placeOf(app.weissenbergWindow);
    EXPECT_EQ(main.x, 0);
    EXPECT_EQ(main.y, 0);
    EXPECT_EQ(rotation.x, size + kWindowGap);
    EXPECT_EQ(rotation.y, 0);
    EXPECT_EQ(weissenberg.x, 2 * (size + kWindowGap));
    EXPECT_EQ(weissenberg.y, 0);
    for (int window : {app.mainWindow, app.rotationWindow, app.weissenbergWindow}) {
        glutSetWindow(window);
        EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), size);
        EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), size);
    }
    glutSetWindow(app.mainWindow);
    // Wholly on the screen, and filling its width but for the gaps and rounding.
    EXPECT_LE(weissenberg.x + size, screenWidth);
    EXPECT_GT(weissenberg.x + size, screenWidth - 3);
    EXPECT_LE(size, screenHeight - kTitleBarReserve);
    // Both films follow the main window: wholly visible, each has redrawn.
    EXPECT_EQ(app.session.rotationOpen, 1);
    EXPECT_EQ(app.session.weissenbergOpen, 1);

    // A film the user moved is replaced where it stood.
    glutSetWindow(app.weissenbergWindow);
    glutPositionWindow(600, 580);
    pumpEvents(60);
    glutSetWindow(app.mainWindow);
    onKeyboard('2', 0, 0);
    pumpEvents(60);
    const Place moved = placeOf(app.weissenbergWindow);
    EXPECT_EQ(moved.x, 600);
    EXPECT_EQ(moved.y, 580);
    expectMainWindowAlive();
}

// Keys typed in a film window act as in the main window: the main window redraws.
TEST_F(InputWindows, KeysInAFilmWindowActOnTheMainWindow) {
    onSpecialKey(GLUT_KEY_F8, 0, 0);
    pumpEvents(60);
    const int film = app.weissenbergWindow;
    ASSERT_NE(film, 0);
    const int axes = app.session.showAxes;
    int before = mainRedrawCount();
    glutSetWindow(film);
    onKeyboard('x', 0, 0);
    pumpEvents(60);
    EXPECT_EQ(app.session.showAxes, axes == 0 ? 1 : 0);
    EXPECT_GT(mainRedrawCount(), before);

    glutSetWindow(film);
    onSpecialKey(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(app.session.spinning, 1);
    before = mainRedrawCount();
    glutSetWindow(film);
    stubShift = true;
    onSpecialKey(GLUT_KEY_UP, 0, 0);  // a crystal turn, Shift or not
    stubShift = false;
    pumpEvents(60);
    EXPECT_GT(mainRedrawCount(), before);
    glutSetWindow(film);
    onSpecialKey(GLUT_KEY_F11, 0, 0);
    EXPECT_EQ(app.session.spinning, 0);

    // A layer key typed in the Weissenberg window replaces that very window.
    glutSetWindow(film);
    onKeyboard('3', 0, 0);
    EXPECT_EQ(windowsTitled("Weissenberg 3. Schicht"), 1);
    EXPECT_EQ(windowsTitled("Weissenberg 0. Schicht"), 0);
    expectMainWindowAlive();
}

TEST_F(InputWindows, LayerKeysReplaceTheWeissenbergWindow) {
    struct Step {
        bool special;
        int code;
        bool shift;
        const char* title;
        int layer;
    };
    const Step steps[] = {
        {true, GLUT_KEY_F8, false, "Weissenberg 0. Schicht", 0},
        {false, '3', false, "Weissenberg 3. Schicht", 3},
        {true, GLUT_KEY_F9, false, "Weissenberg 1. Schicht", 1},
        {false, '5', true, "Weissenberg -1. Schicht", -1},
        {false, '0', false, "Weissenberg 0. Schicht", 0},
    };
    const char* previous = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        glutSetWindow(app.mainWindow);
        fillLog(55);
        stubShift = s.shift;
        if (s.special) onSpecialKey(s.code, 0, 0);
        else onKeyboard(static_cast<unsigned char>(s.code), 0, 0);
        stubShift = false;
        EXPECT_EQ(app.session.currentLayer, s.layer);
        EXPECT_EQ(windowsTitled(s.title), 1);
        if (previous != nullptr && std::string(previous) != s.title) {
            EXPECT_EQ(windowsTitled(previous), 0);
        }
        EXPECT_EQ(app.session.weissenbergOpen, 1);
        previous = s.title;
    }
    expectMainWindowAlive();
}

TEST_F(InputWindows, MenuValuesForLayersOpenOneWindowEach) {
    onMenu(8);
    EXPECT_EQ(windowsTitled("Weissenberg 0. Schicht"), 1);
    glutSetWindow(app.mainWindow);
    onMenu(9);
    EXPECT_EQ(windowsTitled("Weissenberg 0. Schicht"), 0);
    EXPECT_EQ(windowsTitled("Weissenberg 1. Schicht"), 1);
    EXPECT_EQ(app.session.currentLayer, 1);
    expectMainWindowAlive();
}

TEST_F(InputWindows, WavelengthKeyOpensTheRotationFilmAndChangesNothingElse) {
    const double diameter = app.session.ewaldDiameter;
    const Mat4 camera = app.session.camera, crystal = app.session.orientation;
    testing::internal::CaptureStdout();
    onKeyboard('L', 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Labda"), std::string::npos) << out;
    EXPECT_EQ(app.session.ewaldDiameter, diameter);
    EXPECT_EQ(app.session.lambdaEdited, 1);
    EXPECT_EQ(windowsTitled("Drehkristallaufnahme"), 1);
    EXPECT_EQ(app.session.camera, camera);
    EXPECT_EQ(app.session.orientation, crystal);
    // Now the film takes part, and the next press steps the wavelength.
    EXPECT_EQ(app.session.rotationOpen, 1);
    glutSetWindow(app.mainWindow);
    testing::internal::CaptureStdout();
    onKeyboard('L', 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Labda 1.530005"), std::string::npos);
    EXPECT_EQ(windowsTitled("Drehkristallaufnahme"), 1);
}

TEST_F(InputWindows, DestroySequencesNeverTouchAWindowThatIsGone) {
    // Each sequence ends with the main window alive and exactly the windows it should have.
    struct Step {
        bool special;
        int code;
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
        int rotationWindows;
        const char* weissenbergTitle;
    };
    const Sequence sequences[] = {
        {"F8 F7 F8", {{true, GLUT_KEY_F8}, {true, GLUT_KEY_F7}, {true, GLUT_KEY_F8}}, 1, "Weissenberg 0. Schicht"},
        {"F7 2", {{true, GLUT_KEY_F7}, {false, '2'}}, 1, "Weissenberg 2. Schicht"},
        {"F8 F7 F7 4 F9", {{true, GLUT_KEY_F8}, {true, GLUT_KEY_F7}, {true, GLUT_KEY_F7}, {false, '4'}, {true, GLUT_KEY_F9}},
         1, "Weissenberg 1. Schicht"},
        {"menu 8 7 8", {{true, -8}, {true, -7}, {true, -8}}, 1, "Weissenberg 0. Schicht"},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        resetScene();
        for (const Step& step : s.steps) {
            glutSetWindow(app.mainWindow);
            if (step.special && step.code < 0) onMenu(-step.code);
            else if (step.special) onSpecialKey(step.code, 0, 0);
            else onKeyboard(static_cast<unsigned char>(step.code), 0, 0);
            pumpEvents(60);
        }
        EXPECT_EQ(windowsTitled("Drehkristallaufnahme"), s.rotationWindows);
        EXPECT_EQ(windowsTitled(s.weissenbergTitle), 1);
        expectMainWindowAlive();
        // And a few crystal turns and redraws with the films following.
        for (int i = 0; i < 5; ++i) onSpecialKey(GLUT_KEY_UP, 0, 0);
        expectMainWindowAlive();
    }
}

TEST_F(InputWindows, FilmClosedByTheWindowManagerIsNotDestroyedAgain) {
    onSpecialKey(GLUT_KEY_F8, 0, 0);
    pumpEvents(60);
    requestWindowClose(app.weissenbergWindow);
    pumpEvents(60);
    EXPECT_EQ(windowsTitled("Weissenberg 0. Schicht"), 0);
    EXPECT_EQ(app.weissenbergWindow, 0);
    glutSetWindow(app.mainWindow);
    onSpecialKey(GLUT_KEY_F9, 0, 0);
    EXPECT_EQ(windowsTitled("Weissenberg 1. Schicht"), 1);
    glutSetWindow(app.mainWindow);
    onSpecialKey(GLUT_KEY_F7, 0, 0);
    pumpEvents(60);
    requestWindowClose(app.rotationWindow);
    pumpEvents(60);
    glutSetWindow(app.mainWindow);
    onKeyboard('3', 0, 0);
    EXPECT_EQ(windowsTitled("Weissenberg 3. Schicht"), 1);
    EXPECT_EQ(windowsTitled("Drehkristallaufnahme"), 0);
    expectMainWindowAlive();
}

// A label on a light box hides the lines beneath it: a black line across the window, a label
// on it; around the text the box's colour, and the line only left and right of the box.
TEST_F(InputWindows, ALabelStandsOnALightBox) {
    glutSetWindow(app.mainWindow);
    const int size = glutGet(GLUT_WINDOW_WIDTH);
    Frame frame;
    frame.width = frame.height = size;
    auto line = std::make_shared<Geometry>();
    line->primitive = Primitive::lines;
    line->positionSize = 2;
    line->positions = {-1.0f, 0.0f, 1.0f, 0.0f};
    line->count = 2;
    DrawItem item;
    item.geometry = line;
    item.colour = kBlack;
    item.lineWidth = 3.0f;
    frame.overlay.push_back(item);
    TextItem label;
    label.text = "(1 0 0)";
    label.x = 0.0;
    label.y = 0.0;
    label.align = TextAlign::centre;
    label.onLightBox = true;
    frame.texts.push_back(label);
    WindowView& view = app.views[app.mainWindow];
    view.renderer.draw(frame);
    glutSwapBuffers();
    glFinish();
    const Picture p = readPicture(app.mainWindow);
    ASSERT_EQ(p.width, size);
    const Rgb box{255, 255, 224};
    const int row = size / 2;  // the line's pixel row
    int boxOnLine = 0, boxLeft = size, boxRight = -1;
    for (int x = 0; x < size; ++x) {
        if (p.pixel(x, row) == box || p.pixel(x, row - 1) == box) {
            ++boxOnLine;
            boxLeft = std::min(boxLeft, x);
            boxRight = std::max(boxRight, x);
        }
    }
    // The box is wider than the margin on both sides and the text's few pixels.
    EXPECT_GT(boxOnLine, 30) << "no light box where the line runs under the label";
    ASSERT_LT(boxLeft, boxRight);
    EXPECT_TRUE(p.pixel(boxLeft - 5, row) == (Rgb{0, 0, 0})) << "the line left of the box";
    EXPECT_TRUE(p.pixel(boxRight + 5, row) == (Rgb{0, 0, 0})) << "the line right of the box";
    // Text is drawn on it: black pixels inside the box's span above the line.
    int ink = 0;
    for (int y = row - 14; y < row; ++y)
        for (int x = boxLeft; x <= boxRight; ++x) ink += p.pixel(x, y) == (Rgb{0, 0, 0}) ? 1 : 0;
    EXPECT_GT(ink, 10);
    glutPostRedisplay();
    pumpEvents(40);
}
