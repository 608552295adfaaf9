// The program in a web page: three canvases (the main view, the rotation photograph, the
// Weissenberg photograph), each with its WebGL context; the page's events handed to the
// session's commands; the commands' effects carried out on the page; drawing at the
// browser's animation frames. The page's script calls the functions marked for export.
//
// Film windows on the page: the desktop opens and destroys film windows; here each film has
// one panel that is shown when its window would open (with a blank film) and hidden when it
// would be destroyed. A second rotation window (the wavelength keys open one while the first
// is frozen) replaces the first in its panel.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/png_image.h"
#include "model/safe_file.h"
#include "platform/web/web_app.h"
#include "platform/web/web_page.h"
#include "render/log_table.h"
#include "session/command_line.h"
#include "session/commands.h"
#include "session/start.h"
#include "session/user_texts.h"

namespace weissenberg {

WebApp web;

namespace {

const char* const kCanvasSelectors[] = {"#main-view", "#rotation-view", "#weissenberg-view"};

CanvasView& view(ViewKind kind) { return web.views[static_cast<int>(kind)]; }
int canvasOf(const ViewState& v) { return static_cast<int>(v.kind); }

// The film a film mouse command came from, for the redraw it may ask.
ViewKind filmInHand = ViewKind::rotation;

// Each canvas keeps its picture between frames, so that a film not redrawn still shows its
// picture and saving can read any canvas at any time. No alpha: the main view's blending
// leaves alpha below 1 in the picture, which the page must not see through.
int createContext(const char* selector, bool depth, bool antialias) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = EM_FALSE;
    a.depth = depth ? EM_TRUE : EM_FALSE;
    a.stencil = depth ? EM_TRUE : EM_FALSE;  // the main view's kept sphere picture uses it
    a.antialias = antialias ? EM_TRUE : EM_FALSE;
    a.preserveDrawingBuffer = EM_TRUE;
    a.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &a);
    if (context <= 0) {
        a.majorVersion = 1;
        context = emscripten_webgl_create_context(selector, &a);
    }
    return static_cast<int>(context);
}

void makeCurrent(const CanvasView& v) { emscripten_webgl_make_context_current(v.context); }

void showFilm(ViewKind film, const std::string& title) {
    CanvasView& v = view(film);
    v.shown = true;
    v.pending = PendingRedraw::full;
    v.hasFrame = false;
    v.hoverLabel.clear();
    v.title = title;
    makeCurrent(v);
    v.renderer.forgetKeptPicture();  // a new window starts with a blank film
    pageFilm(canvasOf(v), true, title);
}

void hideFilm(ViewKind film) {
    CanvasView& v = view(film);
    v.shown = false;
    v.pending = PendingRedraw::none;
    v.hasFrame = false;
    v.hoverLabel.clear();
    pageFilm(canvasOf(v), false, "");
    pageTexts(canvasOf(v), Frame{});
}

void quitProgram() {
    web.quit = true;
    web.session.spinning = false;
    hideFilm(ViewKind::weissenberg);
    hideFilm(ViewKind::rotation);
    web.session.rotationOpen = false;
    web.session.weissenbergOpen = false;
    pageQuit();
}

// What the shared view state asks of the page. Redraws wait for the next animation frame,
// which draws every canvas that asks for one.
class PageHost : public ViewHost {
public:
    ViewState* mainView() override { return &view(ViewKind::main); }
    ViewState* filmView(ViewKind kind) override { return view(kind).shown ? &view(kind) : nullptr; }
    std::vector<ViewState*> views() override {
        std::vector<ViewState*> all{mainView()};
        for (ViewKind film : {ViewKind::rotation, ViewKind::weissenberg})
            if (ViewState* v = filmView(film)) all.push_back(v);
        return all;
    }
    void console(const std::string& line) override { pageConsole(line); }
    void postRedraw(ViewState&) override {}
    void present(ViewState& v, const Frame& frame) override {
        CanvasView& c = static_cast<CanvasView&>(v);
        makeCurrent(c);
        c.renderer.draw(frame);
        pageTexts(canvasOf(c), frame);
    }
    void setTitle(ViewState& v, const std::string& title) override { pageTitle(canvasOf(v), title); }
    void openFilm(ViewKind kind, const std::string& title) override { showFilm(kind, title); }
    void closeFilm(ViewKind kind) override {
        hideFilm(kind);
        (kind == ViewKind::rotation ? web.session.rotationOpen : web.session.weissenbergOpen) = 0;
    }
    void quit() override { quitProgram(); }
    void followSpin(bool) override {}  // the animation frames ask the session
    // Drawn again and read back (without the page's text); the canvas then shows its
    // picture with the label again.
    RgbaImage readPicture(ViewState& v, const Frame& frame) override {
        CanvasView& c = static_cast<CanvasView&>(v);
        makeCurrent(c);
        c.renderer.draw(frame);
        RgbaImage image;
        image.width = frame.width;
        image.height = frame.height;
        image.pixels = c.renderer.readPixels(frame.width, frame.height);
        if (c.pending == PendingRedraw::none) c.pending = PendingRedraw::repeat;
        return image;
    }
    // As downloads, one numbered set a page.
    void saveFiles(const std::vector<FileToSave>& files) override {
        const int number = ++web.saveNumber;
        std::vector<std::string> names;
        for (const FileToSave& file : files) {
            names.push_back(numberedName("", kSavedSetPrefix, number, file.suffix));
            const bool png = file.suffix.size() > 4 && file.suffix.compare(file.suffix.size() - 4, 4, ".png") == 0;
            std::vector<unsigned char> bytes = file.bytes;
            if (file.produce)
                file.produce([&bytes](const void* data, size_t size) {
                    const auto* first = static_cast<const unsigned char*>(data);
                    bytes.insert(bytes.end(), first, first + size);
                    return true;
                });
            pageDownload(names.back(), png ? "image/png" : "text/csv", bytes);
        }
        for (const std::string& name : names)
            pageConsole(std::string(userTexts(web.language).savedPrefix) + name + " (Download)");
    }
};

PageHost host;

void applyEffects(const Effects& e) { applyEffects(host, web.session, e, host.filmView(filmInHand)); }

bool accepting() { return web.started && !web.quit; }

void draw(ViewKind kind) {
    if (view(kind).pending != PendingRedraw::none) drawView(host, web.session, view(kind));
}

std::vector<std::string> splitLines(const char* text) {
    std::vector<std::string> parts;
    std::istringstream in(text ? text : "");
    for (std::string line; std::getline(in, line);) parts.push_back(line);
    return parts;
}

std::string returned;  // the text a function below hands to the page, valid until the next call

}  // namespace

extern "C" {

// Reads the start values (one argument a line, as the desktop's command line takes them)
// and starts the program with them. 0: started; 1: a value the program cannot use (its
// message, in the page's language, on the console and in a dialog); the running crystal, if
// any, stays.
EMSCRIPTEN_KEEPALIVE int wbStart(const char* argumentLines) {
    std::vector<std::string> args = splitLines(argumentLines);
    if (web.language == Language::english) {  // the messages about values in the page's language
        args.push_back("--lang");
        args.push_back("en");
    }
    StartRequest request = readStartRequest(args);
    const UserTexts& texts = userTexts(web.language);
    if (request.kind != StartRequest::Kind::run) {
        const std::string message = request.kind == StartRequest::Kind::error ? request.error : texts.missingValuesLine;
        pageConsole(message);
        pageMessage(texts.inputErrorTitle, message);
        return 1;
    }
    request.language = web.language;
    StartedSession started = startSession(request);
    for (const std::string& line : started.console) pageConsole(line);
    // The new session takes the old one's place: everything made from the old crystal goes.
    web.session = std::move(started.session);
    for (CanvasView& v : web.views) forgetCrystal(v);
    view(ViewKind::main).title = texts.mainWindowTitle;
    web.started = true;
    web.quit = false;
    hideFilm(ViewKind::rotation);
    hideFilm(ViewKind::weissenberg);
    CanvasView& main = view(ViewKind::main);
    // The new main window's first size, as the toolkit reports it.
    applyEffects(reshapeCommand(web.session, main.width, main.height));
    requestRedraw(host, &main, PendingRedraw::full);
    return 0;
}

// A character key (Shift alone held: shift = 1).
EMSCRIPTEN_KEEPALIVE void wbKey(int key, int shift) {
    if (accepting()) applyEffects(keyCommand(web.session, static_cast<unsigned char>(key), shift != 0));
}

// A special key by the toolkit's code (F1..F12 = 1..12, arrows 100..103, pages 104, 105).
EMSCRIPTEN_KEEPALIVE void wbSpecialKey(int key, int shift) {
    if (accepting()) applyEffects(specialKeyCommand(web.session, key, shift != 0));
}

// A menu entry's value, from the pop-up menu or the button row.
EMSCRIPTEN_KEEPALIVE void wbMenu(int value) {
    if (accepting()) applyEffects(menuCommand(web.session, value));
}

// Main view mouse: button 0 left, 1 middle; state 0 pressed, 1 released; canvas pixels.
EMSCRIPTEN_KEEPALIVE void wbMouse(int button, int state, int x, int y) {
    if (accepting()) applyEffects(mouseCommand(web.session, button, state, x, y));
}

EMSCRIPTEN_KEEPALIVE void wbMotion(int x, int y) {
    if (!accepting()) return;
    view(ViewKind::main).pointerX = x;
    view(ViewKind::main).pointerY = y;
    applyEffects(motionCommand(web.session, x, y));
}

// Two fingers on the main view spread or pinched: the camera zooms by the factor.
EMSCRIPTEN_KEEPALIVE void wbZoom(double factor) {
    if (accepting()) applyEffects(zoomCommand(web.session, factor));
}

// Film mouse: film 1 rotation, 2 Weissenberg; button 0 left, 2 right; state 0 pressed, 1
// released; canvas pixels.
EMSCRIPTEN_KEEPALIVE void wbFilmMouse(int film, int button, int state, int x, int y) {
    if (!accepting() || (film != 1 && film != 2)) return;
    filmInHand = static_cast<ViewKind>(film);
    if (ViewState* v = host.filmView(filmInHand)) filmMouse(host, web.session, *v, button, state, x, y);
}

// The pointer over a canvas (0 main, 1 rotation, 2 Weissenberg) without a button held, at
// pixel (x, y); inside = 0 when it left the canvas. A label moves with the pointer, so the
// canvas shows its picture again at every motion while there is one.
EMSCRIPTEN_KEEPALIVE void wbHover(int canvas, int inside, int x, int y) {
    if (!accepting() || canvas < 0 || canvas > 2) return;
    CanvasView& v = view(static_cast<ViewKind>(canvas));
    if (v.kind != ViewKind::main && !v.shown) return;
    pointerMoved(host, web.session, v, inside != 0, x, y);
}

// The canvases' sizes in pixels: the main view reshapes (a new camera box), every canvas
// of a new size redraws.
EMSCRIPTEN_KEEPALIVE void wbResize(int mainWidth, int mainHeight, int filmWidth, int filmHeight) {
    CanvasView& main = view(ViewKind::main);
    const bool mainChanged = main.width != mainWidth || main.height != mainHeight;
    main.width = mainWidth;
    main.height = mainHeight;
    for (ViewKind film : {ViewKind::rotation, ViewKind::weissenberg}) {
        CanvasView& v = view(film);
        if (v.width == filmWidth && v.height == filmHeight) continue;
        v.width = filmWidth;
        v.height = filmHeight;
        requestRedraw(host, host.filmView(film), PendingRedraw::full);
    }
    if (mainChanged && accepting()) {
        applyEffects(reshapeCommand(web.session, mainWidth, mainHeight));
        requestRedraw(host, &main, PendingRedraw::full);
    }
}

// One animation frame: a spin step while the spin is on, then every canvas that asks for it.
// 0 once the program has quit (or before it started).
EMSCRIPTEN_KEEPALIVE int wbFrame() {
    if (!accepting()) return 0;
    if (web.session.spinning) applyEffects(spinStep(web.session));
    if (web.quit) return 0;
    for (ViewKind kind : {ViewKind::main, ViewKind::rotation, ViewKind::weissenberg}) draw(kind);
    return 1;
}

// The menu entries as JSON: [{"caption": ..., "value": ...}, ...], dividers with value 0.
EMSCRIPTEN_KEEPALIVE const char* wbMenuEntries() {
    returned = "[";
    const UserTexts& texts = userTexts(web.language);
    for (const MenuEntry& entry : std::vector<MenuEntry>(texts.menuEntries, texts.menuEntries + texts.menuEntryCount)) {
        if (returned.size() > 1) returned += ",";
        returned += "{\"caption\":" + jsonString(entry.caption) + ",\"value\":" + std::to_string(entry.value) + "}";
    }
    returned += "]";
    return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* wbHelpText() { return userTexts(web.language).helpText; }
EMSCRIPTEN_KEEPALIVE const char* wbHelpTitle() { return userTexts(web.language).helpTitle; }

// The language of the program's texts ("de" or "en"; 1 when taken): the titles, the menu, the
// help, the legend, the labels and the console lines from now on.
EMSCRIPTEN_KEEPALIVE int wbSetLanguage(const char* code) {
    Language language = Language::german;
    if (!languageFromCode(code ? code : "", &language)) return 0;
    web.language = language;
    web.session.language = language;
    const UserTexts& texts = userTexts(language);
    view(ViewKind::main).title = texts.mainWindowTitle;
    view(ViewKind::rotation).title = texts.rotationWindowTitle;
    view(ViewKind::weissenberg).title = weissenbergWindowTitle(web.session.currentLayer, language);
    if (!web.started) return 1;  // the start names the main view and draws it
    showTitles(host, web.session);
    for (ViewState* v : host.views()) requestRedraw(host, v, PendingRedraw::repeat);
    return 1;
}

// 1 while an answer is being typed: then Return and the space bar are the answer's, even
// with a button of the page in focus.
EMSCRIPTEN_KEEPALIVE int wbAnswerOpen() { return accepting() && keysTypeAnswer(web.session); }

// The running crystal's start values as JSON, for the page's address and form:
// {"values": ["5", "5", "5", "90", "90", "90", "1.5418", "F m -3 m"], "groupCarried": true}.
EMSCRIPTEN_KEEPALIVE const char* wbCrystalValues() {
    const CrystalValues crystal = crystalValues(web.session);
    returned = "{\"values\":[";
    for (size_t i = 0; i < crystal.values.size(); ++i) returned += (i ? "," : "") + jsonString(crystal.values[i]);
    returned += std::string("],\"groupCarried\":") + (crystal.groupCarried ? "true" : "false") + "}";
    return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* wbLogCsv() {
    returned = reflectionLogCsv(web.session);
    return returned.c_str();
}

// A few session values as JSON, for the page's status line and its tests; the camera matrix
// column by column.
EMSCRIPTEN_KEEPALIVE const char* wbState() {
    const Session& s = web.session;
    std::ostringstream out;
    out << "{\"started\":" << web.started << ",\"quit\":" << web.quit << ",\"spinning\":" << s.spinning
        << ",\"rotationOpen\":" << s.rotationOpen << ",\"weissenbergOpen\":" << s.weissenbergOpen
        << ",\"rotationShown\":" << view(ViewKind::rotation).shown
        << ",\"weissenbergShown\":" << view(ViewKind::weissenberg).shown << ",\"layer\":" << s.currentLayer
        << ",\"logCount\":" << s.log.count() << ",\"showEwaldSphere\":" << s.showEwaldSphere
        << ",\"showLatticePoints\":" << s.showLatticePoints << ",\"showAxes\":" << s.showAxes
        << ",\"lighting\":" << s.lighting << ",\"ewaldDiameter\":" << s.ewaldDiameter
        << ",\"keptBuffers\":" << view(ViewKind::main).renderer.keptCount()
        << ",\"exercise\":" << s.exercise.on << ",\"answered\":" << s.exercise.answered
        << ",\"right\":" << s.exercise.right << ",\"typing\":" << keysTypeAnswer(s) << ",\"camera\":[";
    for (int i = 0; i < 16; ++i) out << (i ? "," : "") << s.camera[i];
    out << "]}";
    returned = out.str();
    return returned.c_str();
}

// How the main view draws its smooth lines from now on (0: the renderer's choice, 1: one
// instance per segment where the context can, 2: quads built per segment), redrawn in full;
// the page test compares the two pictures.
EMSCRIPTEN_KEEPALIVE void wbLineInstances(int mode) {
    using Mode = WebGlRenderer::LineInstances;
    CanvasView& main = view(ViewKind::main);
    main.renderer.setLineInstances(mode == 1 ? Mode::always : mode == 2 ? Mode::never : Mode::automatic);
    requestRedraw(host, &main, PendingRedraw::full);
}

// Where the main view's kept sphere picture takes the sphere's depth from from now on (0: the
// sphere itself where the context can, 1: the surface's facets), redrawn in full; the page
// test compares the two.
EMSCRIPTEN_KEEPALIVE void wbStillDepth(int mode) {
    using Mode = WebGlRenderer::StillDepth;
    CanvasView& main = view(ViewKind::main);
    main.renderer.setStillDepth(mode == 1 ? Mode::facets : Mode::automatic);
    requestRedraw(host, &main, PendingRedraw::full);
}

// Time per spin step in milliseconds: `steps` steps of the spin, each with its main picture
// (scan, log, draw) and the films that follow, finished on the GPU. The sphere is
// shown or hidden for the run; every other value of the session stays as it was.
EMSCRIPTEN_KEEPALIVE double wbBenchmark(int steps, int sphere) {
    if (!accepting() || steps <= 0) return 0.0;
    Session& s = web.session;
    const int sphereBefore = s.showEwaldSphere;
    s.showEwaldSphere = sphere;
    CanvasView& main = view(ViewKind::main);
    requestRedraw(host, &main, PendingRedraw::full);
    draw(ViewKind::main);  // the kept geometry goes to the GPU before the clock starts
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        // The spin's own step, as the animation frames take it.
        applyEffects(spinStep(s));
        for (ViewKind kind : {ViewKind::main, ViewKind::rotation, ViewKind::weissenberg}) draw(kind);
        // Reading a pixel back waits until the GPU has drawn the step.
        for (const CanvasView& v : web.views) {
            if (&v != &main && !v.shown) continue;
            makeCurrent(v);
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    s.showEwaldSphere = sphereBefore;
    requestRedraw(host, &main, PendingRedraw::full);
    return ms / steps;
}

}  // extern "C"

}  // namespace weissenberg

using namespace weissenberg;

// The page hands on --lang en when its address asks for English, so that the greeting and a
// browser without WebGL are already in the page's language.
int main(int argc, char** argv) {
    web.language = requestedLanguage(std::vector<std::string>(argv + 1, argv + argc));
    web.session.language = web.language;
    const struct {
        ViewKind which;
        bool depth, antialias;
    } canvases[] = {{ViewKind::main, true, false}, {ViewKind::rotation, false, false}, {ViewKind::weissenberg, false, false}};
    for (const auto& c : canvases) {
        CanvasView& v = view(c.which);
        v.kind = c.which;
        v.context = createContext(kCanvasSelectors[static_cast<int>(c.which)], c.depth, c.antialias);
        if (v.context <= 0) {
            const bool english = web.language == Language::english;
            pageMessage(english ? "Error" : "Fehler",
                        english ? "This browser has no WebGL: the pictures cannot be shown."
                                : "Dieser Browser kann kein WebGL: die Bilder koennen nicht gezeigt werden.");
            return 1;
        }
    }
    pageConsole(userTexts(web.language).greeting);
    // The page's script takes over: it reads the start values and runs the animation frames.
    pageReady();
    return 0;
}
