// In real windows: the label of the spot under the mouse (and that a label logs nothing), the
// exercise of indexing spots (a click selects, the keys type, the title keeps the score),
// saving every window and the log, and the headless export drawing the same rotation
// photograph as the window after the same turn.
#include <gtest/gtest.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gl/gl_harness.h"
#include "model/png_image.h"
#include "platform/app.h"
#include "platform/export.h"
#include "platform/windows.h"
#include "session/commands.h"

using namespace weissenberg;

namespace fs = std::filesystem;

namespace {

// What the window shows now, as the X server holds it: RGBA, bottom row first, opaque.
RgbaImage shownPicture(int window) {
    const Picture p = readPicture(window);
    RgbaImage image;
    image.width = p.width;
    image.height = p.height;
    image.pixels.reserve(p.rgb.size() / 3 * 4);
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        image.pixels.insert(image.pixels.end(), {p.rgb[i], p.rgb[i + 1], p.rgb[i + 2], 255});
    }
    return image;
}

std::vector<unsigned char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// F7 then key 0, as a user opens both films; each film's first redraw makes it follow.
void openBothFilms() {
    applyEffects(specialKeyCommand(app.session, kKeyF7, false));
    pumpEvents(150);
    applyEffects(keyCommand(app.session, '0', false));
    pumpEvents(150);
    ASSERT_EQ(app.session.rotationOpen, 1);
    ASSERT_EQ(app.session.weissenbergOpen, 1);
}

// Spin steps, each followed by one redraw of the main window (its scan and log), as the
// spinning program does; then the films follow.
void spinAndDraw(int steps) {
    for (int i = 0; i < steps; ++i) {
        spinStep(app.session);
        glutSetWindow(app.mainWindow);
        drawReciprocalLattice();
    }
    pumpEvents(150);
}

// The window pixel (from the top left) of a film point drawn in a size x size film window.
void filmPixel(const FilmPoints& points, int i, int size, int* px, int* py) {
    const float x = points.geometry->positions[2 * static_cast<size_t>(i)];
    const float y = points.geometry->positions[2 * static_cast<size_t>(i) + 1];
    *px = static_cast<int>(std::floor((x + 1.0) * size / 2));
    *py = static_cast<int>(std::floor((1.0 - y) * size / 2));
}

// A drawn point with no other within 10 pixels, or -1.
int loneSpot(const FilmPoints& points, int size) {
    for (int i = 0; i < points.count(); ++i) {
        int x = 0, y = 0;
        filmPixel(points, i, size, &x, &y);
        bool alone = x > 10 && y > 10 && x < size - 10 && y < size - 10;
        for (int j = 0; j < points.count() && alone; ++j) {
            int u = 0, v = 0;
            filmPixel(points, j, size, &u, &v);
            alone = j == i || std::hypot(u - x, v - y) > 10;
        }
        if (alone) return i;
    }
    return -1;
}

void leaveEveryWindow() {
    for (int window : {app.mainWindow, app.rotationWindow, app.weissenbergWindow}) {
        if (window == 0) continue;
        glutSetWindow(window);
        onEntry(GLUT_LEFT);
    }
    pumpEvents(100);
}

// A toolkit window's title as the X server holds it.
std::string xTitle(int window) {
    pumpEvents(40);
    glutSetWindow(window);
    Display* dpy = glXGetCurrentDisplay();
    XSync(dpy, False);
    char* name = nullptr;
    std::string title;
    if (XFetchName(dpy, glXGetCurrentDrawable(), &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// Types the text into the current window's keyboard callback, as key presses.
void typeKeys(int window, const std::string& text) {
    for (const char c : text) {
        glutSetWindow(window);
        onKeyboard(static_cast<unsigned char>(c), 0, 0);
    }
    pumpEvents(80);
}

// Distinct colours of the pixels that are not white.
std::vector<std::vector<unsigned char>> inkColours(const RgbaImage& image) {
    std::vector<std::vector<unsigned char>> colours;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        std::vector<unsigned char> c{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
        if (c != std::vector<unsigned char>{255, 255, 255} && std::find(colours.begin(), colours.end(), c) == colours.end())
            colours.push_back(c);
    }
    return colours;
}

class SpotsInWindow : public testing::Test {
protected:
    void SetUp() override { resetScene(); }
    void TearDown() override { glutIdleFunc(nullptr); }
};

}  // namespace

TEST_F(SpotsInWindow, HoverNamesTheDrawnSpotAndLogsNothing) {
    openBothFilms();
    spinAndDraw(60);
    const int window = app.weissenbergWindow;
    WindowView& film = app.views[window];
    const int spot = loneSpot(film.points, 520);
    ASSERT_GE(spot, 0);
    int px = 0, py = 0;
    filmPixel(film.points, spot, 520, &px, &py);
    const int entry = film.points.entries[static_cast<size_t>(spot)];

    const int logged = app.session.log.count();
    const RgbaImage before = shownPicture(window);
    glutSetWindow(window);
    onPassiveMotion(px + 2, py - 1);
    pumpEvents(60);
    const ReflectionLog& log = app.session.log;
    const std::string indices = "(" + std::to_string(log.logH[entry]) + " " + std::to_string(log.logK[entry]) + " " +
                                std::to_string(log.logL[entry]) + ")";
    EXPECT_EQ(film.hoverLabel.rfind(indices, 0), 0u) << film.hoverLabel;
    EXPECT_NE(shownPicture(window).pixels, before.pixels) << "the label is drawn";
    EXPECT_EQ(app.session.log.count(), logged) << "a film's label logs nothing";

    // Over empty film: no label; leaving the window clears it too.
    glutSetWindow(window);
    onPassiveMotion(px + 30, py);
    pumpEvents(60);
    int nearest = 1000;
    for (int i = 0; i < film.points.count(); ++i) {
        int u = 0, v = 0;
        filmPixel(film.points, i, 520, &u, &v);
        nearest = std::min(nearest, static_cast<int>(std::hypot(u - (px + 30), v - py)));
    }
    if (nearest > 8) {
        EXPECT_EQ(film.hoverLabel, "");
    }
    glutSetWindow(window);
    onPassiveMotion(2, 260 - 40);  // the film's left edge, off the cross, no spot there
    pumpEvents(60);
    EXPECT_EQ(film.hoverLabel, "");

    // Main window: the crystal back at its start, then a lattice point under the pointer.
    // (0 1 l) lie above the centre at y = 0.2 / (1.05 * 2 / 1.5418) of the half height.
    applyEffects(specialKeyCommand(app.session, kKeyF2, false));
    pumpEvents(150);
    const int mainLogged = app.session.log.count();
    const int y = static_cast<int>(std::floor((1.0 - 0.2 / (1.05 * 2 / 1.5418)) * 260));
    glutSetWindow(app.mainWindow);
    onPassiveMotion(260, y);
    pumpEvents(150);
    EXPECT_EQ(app.views[app.mainWindow].hoverLabel.rfind("(0 1 ", 0), 0u) << app.views[app.mainWindow].hoverLabel;
    EXPECT_NE(app.views[app.mainWindow].hoverLabel.find("|d*| = "), std::string::npos);
    EXPECT_EQ(app.session.log.count(), mainLogged) << "the label's redraw takes no step";
    // Nor does a redraw at a standstill; an emptied log takes the step again.
    applyEffects(keyCommand(app.session, 'X', false));
    pumpEvents(150);
    EXPECT_EQ(app.session.log.count(), mainLogged);
    applyEffects(keyCommand(app.session, 'z', false));
    pumpEvents(150);
    EXPECT_GT(app.session.log.count(), 0);
    EXPECT_LE(app.session.log.count(), mainLogged);
    leaveEveryWindow();
    EXPECT_EQ(app.views[app.mainWindow].hoverLabel, "");
}

// Exercise mode as a student uses it: u, the films in one colour and the pointer naming
// nothing; a click on a spot selects it and freezes nothing; h k l typed and Return scores in
// the main window's title; a bad answer gets a hint and counts nothing; Escape cancels an
// answer and the program goes on.
TEST_F(SpotsInWindow, ExerciseModeSelectTypeScoreAndCancel) {
    openBothFilms();
    spinAndDraw(60);
    glutSetWindow(app.mainWindow);
    onKeyboard('u', 0, 0);
    pumpEvents(200);
    ASSERT_TRUE(app.session.exercise.on);
    EXPECT_EQ(xTitle(app.mainWindow), "Reziprokes Gitter - Uebung: 0 von 0 richtig");
    const int window = app.weissenbergWindow;
    WindowView& film = app.views[window];
    leaveEveryWindow();
    EXPECT_EQ(inkColours(shownPicture(window)).size(), 1u) << "one spot colour, that of the cross";

    const int spot = loneSpot(film.points, 520);
    ASSERT_GE(spot, 0);
    int px = 0, py = 0;
    filmPixel(film.points, spot, 520, &px, &py);
    const int entry = film.points.entries[static_cast<size_t>(spot)];
    const ReflectionLog& log = app.session.log;
    const std::string right = std::to_string(log.logH[entry]) + " " + std::to_string(log.logK[entry]) + " " +
                              std::to_string(log.logL[entry]);
    const std::string wrong = std::to_string(log.logH[entry] + 1) + " " + std::to_string(log.logK[entry]) + " " +
                              std::to_string(log.logL[entry]);
    glutSetWindow(window);
    onPassiveMotion(px + 1, py);
    pumpEvents(60);
    EXPECT_EQ(film.hoverLabel, "") << "the pointer names nothing";

    const struct {
        std::string typed;  // then Return; "\x1b" at the end: Escape instead
        const char* title;
    } answers[] = {
        {right, "Reziprokes Gitter - Uebung: 1 von 1 richtig"},
        {"1 2", "Reziprokes Gitter - Uebung: 1 von 1 richtig"},     // a hint; the answer stays open
        {"\x1b", "Reziprokes Gitter - Uebung: 1 von 1 richtig"},    // cancelled
        {wrong, "Reziprokes Gitter - Uebung: 1 von 2 richtig"},
        {"3\x1b", "Reziprokes Gitter - Uebung: 1 von 2 richtig"},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.typed);
        if (app.session.exercise.typing == AnswerKind::none) {
            glutSetWindow(window);
            onFilmMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, px, py);
            onFilmMouse(GLUT_LEFT_BUTTON, GLUT_UP, px, py);
            pumpEvents(100);
            ASSERT_EQ(app.session.exercise.typing, AnswerKind::spotIndices);
            EXPECT_EQ(app.session.weissenbergOpen, 1) << "the click freezes nothing";
            EXPECT_EQ(app.session.rotationOpen, 1);
        }
        const int logged = app.session.log.count();
        const bool escape = a.typed.back() == '\x1b';
        typeKeys(window, escape ? a.typed : a.typed + "\r");
        EXPECT_EQ(xTitle(app.mainWindow), a.title);
        EXPECT_EQ(app.session.log.count(), logged) << "no key reached a command";
        EXPECT_EQ(app.session.currentLayer, 0);
        if (escape) {
            EXPECT_EQ(app.session.exercise.typing, AnswerKind::none);
        }
    }
    EXPECT_NE(app.mainWindow, 0);
    EXPECT_EQ(app.session.spinning, 0);
}

// Pixels of the exercises' ring colour (0 115 178), give or take the line's smoothing.
int ringPixels(const RgbaImage& image) {
    int n = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        n += std::abs(image.pixels[i] - 0) < 40 && std::abs(image.pixels[i + 1] - 115) < 40 &&
             std::abs(image.pixels[i + 2] - 178) < 40;
    return n;
}

// f and h k l typed: a ring around the reflection's lattice point in the main window and
// around its spot on each film, until f takes them away.
TEST_F(SpotsInWindow, FoundReflectionIsRingedEverywhere) {
    openBothFilms();
    spinAndDraw(30);
    const ReflectionLog& log = app.session.log;
    int e = 0;
    while (e < log.count() && log.logL[e] != 0) ++e;
    ASSERT_LT(e, log.count());
    const int windows[] = {app.mainWindow, app.rotationWindow, app.weissenbergWindow};
    leaveEveryWindow();
    int before[3];
    for (int i = 0; i < 3; ++i) before[i] = ringPixels(shownPicture(windows[i]));
    typeKeys(app.mainWindow, "f" + std::to_string(log.logH[e]) + " " + std::to_string(log.logK[e]) + " " +
                                 std::to_string(log.logL[e]) + "\r");
    ASSERT_TRUE(app.session.exercise.marked);
    for (int i = 0; i < 3; ++i) EXPECT_GT(ringPixels(shownPicture(windows[i])), before[i] + 30) << i;
    typeKeys(app.mainWindow, "f");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ringPixels(shownPicture(windows[i])), before[i]) << i;
}

TEST_F(SpotsInWindow, SavingWritesEachWindowsPictureAndTheLog) {
    const fs::path dir = fs::temp_directory_path() / ("weissenberg-save-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    openBothFilms();
    // Side by side on the virtual screen, no window over another: what X shows is the picture.
    glutSetWindow(app.weissenbergWindow);
    glutPositionWindow(0, 530);
    glutReshapeWindow(480, 480);
    pumpEvents(200);
    spinAndDraw(20);
    applyEffects(keyCommand(app.session, 'b', false));  // the legend is part of the picture saved
    ASSERT_EQ(app.session.showLegend, 1);
    leaveEveryWindow();

    testing::internal::CaptureStdout();
    applyEffects(keyCommand(app.session, 'p', false));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console,
              "Gespeichert: weissenberg-001-haupt.png\nGespeichert: weissenberg-001-drehkristall.png\n"
              "Gespeichert: weissenberg-001-weissenberg.png\nGespeichert: weissenberg-001-protokoll.csv\n"
              "Gespeichert: weissenberg-001-reflexe.csv\n");
    const struct {
        int window;
        const char* file;
        const char* title;
    } pictures[] = {{app.mainWindow, "weissenberg-001-haupt.png", "Reziprokes Gitter"},
                    {app.rotationWindow, "weissenberg-001-drehkristall.png", "Drehkristallaufnahme"},
                    {app.weissenbergWindow, "weissenberg-001-weissenberg.png", "Weissenberg 0. Schicht"}};
    for (const auto& p : pictures) {
        RgbaImage saved;
        ASSERT_TRUE(decodePng(fileBytes(p.file), &saved)) << p.file;
        // The picture says what it shows in its text chunks (Latin-1).
        const std::vector<PngText> texts = pngTexts(fileBytes(p.file));
        ASSERT_EQ(texts.size(), 2u) << p.file;
        EXPECT_EQ(texts[0].text, p.title);
        EXPECT_EQ(texts[1].text.rfind("Zelle a = 5 \xc5, b = 5 \xc5, c = 5 \xc5, alpha = 90\xb0", 0), 0u) << texts[1].text;
        const RgbaImage shown = shownPicture(p.window);
        EXPECT_EQ(saved.width, shown.width);
        EXPECT_EQ(saved.height, shown.height);
        int differing = 0, first = -1;
        for (size_t i = 0; i < saved.pixels.size() && i < shown.pixels.size(); ++i)
            if (saved.pixels[i] != shown.pixels[i]) {
                if (first < 0) first = static_cast<int>(i / 4);
                ++differing;
            }
        EXPECT_EQ(differing, 0) << p.file << " differs from the window's pixels, first at pixel " << first;
    }
    std::ifstream csv("weissenberg-001-protokoll.csv");
    int lines = 0;
    for (std::string line; std::getline(csv, line);) ++lines;
    EXPECT_EQ(lines, 1 + app.session.log.count());
    std::ifstream table("weissenberg-001-reflexe.csv");
    lines = 0;
    for (std::string line; std::getline(table, line);) ++lines;
    EXPECT_EQ(lines, 1 + app.session.log.crossings.count());
    EXPECT_GT(app.session.log.crossings.count(), 0) << "the spin crossed the sphere";

    // A second save takes the next number and leaves the first set as it was.
    testing::internal::CaptureStdout();
    applyEffects(keyCommand(app.session, 'p', false));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("weissenberg-002-haupt.png"), std::string::npos);

    // A working directory that is gone cannot be written: one line, no file, the program goes on.
    fs::create_directories(dir / "weg");
    fs::current_path(dir / "weg");
    fs::remove(dir / "weg");
    testing::internal::CaptureStdout();
    applyEffects(keyCommand(app.session, 'p', false));
    const std::string failed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failed.rfind("Nicht gespeichert: ", 0), 0u) << failed;
    EXPECT_EQ(failed.find("Gespeichert:"), std::string::npos) << failed;
    // In English the same line in English words, the system's own reason alone.
    app.session.language = Language::english;
    testing::internal::CaptureStdout();
    applyEffects(keyCommand(app.session, 'p', false));
    const std::string notSaved = testing::internal::GetCapturedStdout();
    app.session.language = Language::german;
    EXPECT_EQ(notSaved.rfind("Not saved: The file \u201cweissenberg-", 0), 0u) << notSaved;
    EXPECT_NE(notSaved.find("\u201d cannot be written: " + std::string(std::strerror(ENOENT)) + "\n"), std::string::npos)
        << notSaved;
    fs::current_path(home);
    EXPECT_FALSE(fs::exists(dir / "weg"));
    applyEffects(keyCommand(app.session, 'b', false));
    EXPECT_EQ(app.session.showLegend, 0);
    pumpEvents(60);
    fs::remove_all(dir);
}

TEST_F(SpotsInWindow, ExportDrawsTheRotationPhotographOfTheWindow) {
    // The desktop: a fresh start, both films open, the main window's start picture, then
    // 300 spin steps of 0.3 degrees, each with its main redraw.
    applyEffects(specialKeyCommand(app.session, kKeyF2, true));
    // The main window's picture plays no part here: without lattice points and sphere its
    // redraws are quick.
    app.session.showLatticePoints = false;
    app.session.showEwaldSphere = false;
    openBothFilms();
    glutSetWindow(app.weissenbergWindow);
    glutPositionWindow(0, 530);  // clear of the rotation photograph
    pumpEvents(150);
    glutSetWindow(app.mainWindow);
    drawReciprocalLattice();
    spinAndDraw(300);
    leaveEveryWindow();
    const RgbaImage shown = shownPicture(app.rotationWindow);

    const fs::path dir = fs::temp_directory_path() / ("weissenberg-export-window-" + std::to_string(getpid()));
    ExportOptions options;
    options.dir = dir.string();
    options.turnDegrees = 90;
    // On a thread of its own: this one has the windows' GL context current, and a thread
    // holds one context at a time (the export runs in a process of its own otherwise).
    testing::internal::CaptureStdout();
    int status = -1;
    std::thread([&] { status = runExport(startSession(), options); }).join();
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << console;
    RgbaImage exported;
    ASSERT_TRUE(decodePng(fileBytes(dir / kExportRotationFile), &exported));
    ASSERT_EQ(exported.width, shown.width);
    // The exported picture has its caption strip under it (its bottom rows come first).
    ASSERT_GT(exported.height, shown.height);
    const size_t strip = static_cast<size_t>(exported.height - shown.height) * static_cast<size_t>(shown.width) * 4;
    // Both are drawn by the same driver (Mesa's llvmpipe): no pixel may differ.
    int differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); i += 4)
        if (shown.pixels[i] != exported.pixels[strip + i] || shown.pixels[i + 1] != exported.pixels[strip + i + 1] ||
            shown.pixels[i + 2] != exported.pixels[strip + i + 2])
            ++differing;
    EXPECT_EQ(differing, 0);
    if (differing != 0) {
        const std::vector<unsigned char> png = encodePng(shown);
        std::ofstream((dir / "fenster.png").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::printf("Pictures kept in %s\n", dir.c_str());
    } else {
        fs::remove_all(dir);
    }
}
