// The views' logic, shared by the desktop and the web page: redraw requests, drawing a view,
// the pointer's label, the commands' effects, the saved set.
#include "render/view_state.h"

#include <algorithm>

#include "render/exercise_view.h"
#include "render/film_legend.h"
#include "render/log_table.h"
#include "render/picture_caption.h"
#include "render/pointer_label.h"
#include "session/user_texts.h"

namespace weissenberg {

namespace {

Film filmOf(ViewKind kind) { return kind == ViewKind::rotation ? Film::rotation : Film::weissenberg; }

// Whether the redraw only shows the last picture again; the request is taken either way. A
// view whose size changed since builds its picture anew.
bool repeatsLastFrame(ViewState& view) {
    const bool again = view.pending == PendingRedraw::repeat && view.hasFrame &&
                       view.lastFrame.width == view.width && view.lastFrame.height == view.height;
    view.pending = PendingRedraw::none;
    return again;
}

// A new picture: kept for later showings, shown with the legend and the label of what lies
// under the pointer in it.
void showNewFrame(ViewHost& host, const Session& s, ViewState& view, Frame frame) {
    view.lastFrame = std::move(frame);
    view.hasFrame = true;
    updateHover(host, s, view);
    host.present(view, shownFrame(s, view, view.lastFrame, true));
}

// A step's console text, one line at a time (it holds two when both were due at once).
void sayLines(ViewHost& host, const std::string& text) {
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        host.console(text.substr(from, end - from));
        from = end + 1;
    }
}

// The main view's title carries the exercise's score while exercise mode is on.
void showTitle(ViewHost& host, const Session& s, ViewState& view) {
    std::string own = view.title;
    const std::string score = view.kind == ViewKind::main ? exerciseScore(s.exercise, s.language) : std::string();
    if (!score.empty()) own += " - " + score;
    host.setTitle(view, windowTitle(own, filmFrozen(s, view), view.hoverLabel, s.language));
}

}  // namespace

void requestRedraw(ViewHost& host, ViewState* view, PendingRedraw kind) {
    if (!view || kind == PendingRedraw::none) return;
    if (kind == PendingRedraw::full || view->pending == PendingRedraw::none) view->pending = kind;
    host.postRedraw(*view);
}

bool applyEffects(ViewHost& host, Session& s, const Effects& e, ViewState* from) {
    for (const std::string& line : e.console) host.console(line);
    if (e.quit) {
        host.quit();
        return false;
    }
    if (e.destroyWeissenberg) host.closeFilm(ViewKind::weissenberg);
    if (e.destroyRotation) host.closeFilm(ViewKind::rotation);
    host.followSpin(s.spinning);
    if (e.openRotation) {
        host.openFilm(ViewKind::rotation, userTexts(s.language).rotationWindowTitle);
        return false;
    }
    if (e.openWeissenberg) {
        host.openFilm(ViewKind::weissenberg, weissenbergWindowTitle(s.currentLayer, s.language));
        return false;
    }
    if (e.redraw) {
        sayLines(host, stepIfDue(s));
    }
    if (e.redrawFilm) requestRedraw(host, from, PendingRedraw::full);
    if (e.redrawAll)
        for (ViewState* view : host.views()) requestRedraw(host, view, PendingRedraw::full);
    if (e.redraw) requestRedraw(host, host.mainView(), PendingRedraw::full);
    if (e.repaint)
        for (ViewState* view : host.views()) requestRedraw(host, view, PendingRedraw::repeat);
    if (e.titles) showTitles(host, s);
    if (e.save) host.saveFiles(filesToSave(host, s));
    return true;
}

void drawView(ViewHost& host, Session& s, ViewState& view) {
    if (repeatsLastFrame(view)) {
        Frame frame = view.lastFrame;
        frame.keepPicture = false;  // the kept picture is this frame's already
        host.present(view, shownFrame(s, view, std::move(frame), true));
        return;
    }
    switch (view.kind) {
        case ViewKind::main: {
            // A command took the step already; a step is due here only for the first picture
            // of a crystal (or a session changed by other means), never for a mere redraw.
            sayLines(host, stepIfDue(s));
            updateMainSceneGeometry(s, view.scene);
            showNewFrame(host, s, view, mainFrame(s, view.scene, view.width, view.height));
            // The films follow the main view while their flags say so.
            if (s.rotationOpen) requestRedraw(host, host.filmView(ViewKind::rotation), PendingRedraw::full);
            if (s.weissenbergOpen) requestRedraw(host, host.filmView(ViewKind::weissenberg), PendingRedraw::full);
            return;
        }
        case ViewKind::rotation: {
            // An older window left on screen by the wavelength keys draws as a frozen film: it
            // clears, and never sets rotationOpen, which would make the main view follow a
            // window that is not its own.
            const bool keepTraces = beginRotationFilmRedraw(s, view.named);
            showNewFrame(host, s, view,
                         rotationFilmFrame(s, view.width, view.height, keepTraces, view.named, view.points));
            return;
        }
        case ViewKind::weissenberg:
            beginWeissenbergFilmRedraw(s, view.named);
            showNewFrame(host, s, view, weissenbergFilmFrame(s, view.width, view.height, view.points));
            return;
    }
}

void pointerMoved(ViewHost& host, const Session& s, ViewState& view, bool inside, int x, int y) {
    view.pointerInside = inside;
    view.pointerX = x;
    view.pointerY = y;
    // A new picture on its way names what lies under the pointer then (during the spin, every
    // step): looking now would only be done again.
    if (view.pending == PendingRedraw::full) return;
    if (updateHover(host, s, view) || !view.hoverLabel.empty()) requestRedraw(host, &view, PendingRedraw::repeat);
}

bool updateHover(ViewHost& host, const Session& s, ViewState& view) {
    std::string label;
    // In exercise mode the pointer names nothing: the student finds the indices.
    if (view.pointerInside && view.hasFrame && !s.exercise.on) {
        if (view.kind == ViewKind::main) {
            label = mainPointLabel(view.picker.pick(s, view.scene, view.width, view.height, view.pointerX,
                                                    view.pointerY, kHoverReachPixels));
        } else {
            const int entry = view.finder.nearestEntry(view.points, view.width, view.height, view.pointerX,
                                                       view.pointerY, kHoverReachPixels);
            label = filmSpotLabel(s, filmOf(view.kind), entry);
        }
    }
    const bool changed = label != view.hoverLabel;
    view.hoverLabel = label;
    showTitle(host, s, view);
    return changed;
}

void filmMouse(ViewHost& host, Session& s, ViewState& view, int button, int state, int x, int y) {
    constexpr int kLeftButton = 0, kPressed = 0;
    if (!s.exercise.on || button != kLeftButton) {
        applyEffects(host, s, filmMouseCommand(s, button), &view);
        // A left click freezes both films: their titles say so until each draws itself again.
        showTitles(host, s);
        return;
    }
    if (state != kPressed || view.kind == ViewKind::main || !view.hasFrame) return;
    Effects e;
    e.repaint = true;
    e.titles = true;
    const int entry = view.finder.nearestEntry(view.points, view.width, view.height, x, y, kHoverReachPixels);
    float fx = 0, fy = 0;
    const Film film = filmOf(view.kind);
    const FilmRedraw redraw = filmRedrawForReading(s);
    const bool placed = entry >= 0 && (film == Film::rotation ? rotationSpotPosition(s.log, entry, redraw, &fx, &fy)
                                                              : weissenbergSpotPosition(s.log, entry, redraw, &fx, &fy));
    if (!placed) {
        e.console.push_back("Kein Fleck an dieser Stelle: bitte einen Fleck anklicken.");
    } else {
        selectSpot(s.exercise, film == Film::rotation ? 1 : 2, fx, fy,
                   reflectionsAtSpot(s, film, fx, fy, view.width, view.height));
    }
    applyEffects(host, s, e, &view);
}

bool filmFrozen(const Session& s, const ViewState& view) {
    if (view.kind == ViewKind::main || !view.hasFrame) return false;
    const int follows = view.kind == ViewKind::rotation ? s.rotationOpen : s.weissenbergOpen;
    return !view.named || follows == 0;
}

void showTitles(ViewHost& host, const Session& s) {
    for (ViewState* view : host.views()) showTitle(host, s, *view);
}

Frame shownFrame(const Session& s, const ViewState& view, Frame frame, bool withLabel) {
    const Film film = filmOf(view.kind);
    const Film* shown = view.kind == ViewKind::main ? nullptr : &film;
    addExerciseMarks(s, shown, frame);
    return decoratedFrame(s, shown, std::move(frame), withLabel ? view.hoverLabel : std::string(), view.pointerX,
                          view.pointerY);
}

std::vector<FileToSave> filesToSave(ViewHost& host, const Session& s) {
    const struct {
        ViewKind kind;
        const char* name;
    } pictures[] = {{ViewKind::main, kMainPictureFile},
                    {ViewKind::rotation, kRotationPictureFile},
                    {ViewKind::weissenberg, kWeissenbergPictureFile}};
    std::vector<FileToSave> files;
    for (const auto& p : pictures) {
        ViewState* view = p.kind == ViewKind::main ? host.mainView() : host.filmView(p.kind);
        if (!view || !view->hasFrame) continue;
        Frame frame = view->lastFrame;
        frame.keepPicture = false;  // a saved picture keeps nothing for the window's traces
        const std::vector<unsigned char> png = encodePng(host.readPicture(*view, shownFrame(s, *view, frame, false)));
        files.push_back({std::string("-") + p.name, withPngTexts(png, captionTexts(pictureCaption(s, view->title)))});
    }
    // The log goes into its file piece by piece: at a full log its text alone is some 200 MB.
    FileToSave log;
    log.suffix = std::string("-") + kLogFile;
    log.produce = [&s](const ByteSink& sink) { return writeReflectionLogCsv(s, sink); };
    files.push_back(std::move(log));
    FileToSave crossings;
    crossings.suffix = std::string("-") + kCrossingTableFile;
    crossings.produce = [&s](const ByteSink& sink) {
        return writeCrossingTableCsv(s.log.crossings, s.crystal, filmCamera(s), sink);
    };
    files.push_back(std::move(crossings));
    return files;
}

void forgetCrystal(ViewState& view) {
    view.pending = PendingRedraw::full;
    view.lastFrame = Frame{};
    view.hasFrame = false;
    view.hoverLabel.clear();
    view.scene = MainSceneGeometry{};
    view.points = FilmPoints{};
    view.finder = FilmSpotFinder{};
    view.picker = MainPicker{};
}

}  // namespace weissenberg
