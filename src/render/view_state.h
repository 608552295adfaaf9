// One window's (or canvas's) view of the session, the same for both front ends: the redraw it
// waits for, the picture it last built, the pointer and what it names, and the logic that
// carries out a command's effects, draws a view and follows the pointer. A front end derives
// its windows from ViewState and does only what its toolkit must (ViewHost): make a context
// current, draw a frame with its renderer and show it, set a title, open and close film
// windows, read a picture back.
#pragma once

#include <string>
#include <vector>

#include "model/png_image.h"
#include "model/safe_file.h"
#include "render/film_frame.h"
#include "render/film_spots.h"
#include "render/main_frame.h"
#include "render/main_pick.h"
#include "session/commands.h"

namespace weissenberg {

enum class ViewKind { main, rotation, weissenberg };

// What a view's next redraw is to do: build a new picture, or only show the last one again
// with the present legend and label.
enum class PendingRedraw { none, repeat, full };

struct ViewState {
    ViewKind kind = ViewKind::main;
    std::string title;           // the view's own title, shown while the pointer names nothing
    bool named = true;           // films: the newest window of its kind (an older one left on
                                 //   screen draws as a frozen film and never follows the main view)
    int width = 0, height = 0;   // the window's size now, pixels (kept up to date by the front end)
    PendingRedraw pending = PendingRedraw::none;
    MainSceneGeometry scene;     // main view: the built scene's geometry
    FilmPoints points;           // films: the point arrays, reused
    Frame lastFrame;             // the picture last built (without legend and label)
    bool hasFrame = false;       //   once one was built

    // ---- the pointer and what it names ----------------------------------------------
    bool pointerInside = false;  // since the last motion or entry
    int pointerX = 0;            // pixel, from the top left
    int pointerY = 0;
    std::string hoverLabel;      // UTF-8; empty when nothing is near the pointer
    FilmSpotFinder finder;       // films: nearest logged spot
    MainPicker picker;           // main view: nearest lattice point or ball
};

// What the view state asks of a front end.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    virtual ViewState* mainView() = 0;
    // The newest window of a film kind while it is open, else none.
    virtual ViewState* filmView(ViewKind kind) = 0;
    // Every view that exists now.
    virtual std::vector<ViewState*> views() = 0;
    virtual void console(const std::string& line) = 0;
    // The toolkit is to call drawView for the view soon.
    virtual void postRedraw(ViewState& view) = 0;
    // Draws the frame into the view's window with its renderer and shows it.
    virtual void present(ViewState& view, const Frame& frame) = 0;
    // The view's title as it stands now (called whenever it may have changed).
    virtual void setTitle(ViewState& view, const std::string& title) = 0;
    // Opens a new film window (a blank film titled `title`); closes the newest window of a
    // kind, if any, and clears the session's flag that it follows the main view.
    virtual void openFilm(ViewKind kind, const std::string& title) = 0;
    virtual void closeFilm(ViewKind kind) = 0;
    virtual void quit() = 0;
    // The spin is switched on or off (the desktop runs it from the toolkit's idle moments).
    virtual void followSpin(bool spinning) = 0;
    // The view's picture as the frame shows it, drawn and read back (the frame is the view's
    // last picture without the pointer's label).
    virtual RgbaImage readPicture(ViewState& view, const Frame& frame) = 0;
    // Writes a saved set (its pictures and the log) and says so on the console.
    virtual void saveFiles(const std::vector<FileToSave>& files) = 0;
};

// Asks for a redraw. A request to show the picture again never weakens a pending request for
// a new one, so a hover in the same turn as a key cannot swallow its step.
void requestRedraw(ViewHost& host, ViewState* view, PendingRedraw kind);

// Carries out a command's effects in the order destroy, open, redraw, save: console lines,
// quit, film windows closed and opened, redraws; a command that asks the main view to redraw
// takes the step (stepIfDue), so what is logged never depends on how often a window is drawn.
// `from` is the film view the command came from (its redraw), or none. False when the command
// opened a window or quit.
bool applyEffects(ViewHost& host, Session& s, const Effects& effects, ViewState* from = nullptr);

// The view's redraw: the last picture again when that is all it waits for and its size is
// the same, else a new picture (the main view first takes a due step; the films follow the
// main view while their flags say so).
void drawView(ViewHost& host, Session& s, ViewState& view);

// The pointer moved over the view (inside) or left it, without a button: the label of what
// lies under it, beside the pointer and in the title. A view that waits for a new picture
// names the point with it; a label moves with the pointer, so the view shows its picture
// again at every motion while there is one.
void pointerMoved(ViewHost& host, const Session& s, ViewState& view, bool inside, int x, int y);

// Names what lies under the pointer in the view's present picture (nothing before the first
// one): the label and the title. True when the label changed. Never takes a step.
bool updateHover(ViewHost& host, const Session& s, ViewState& view);

// A mouse button in a film view at pixel (x, y) from the top left, pressed (state 0) or
// released (1). In exercise mode a left press selects the spot drawn nearest (within the
// hover reach) for the student to index and freezes nothing; otherwise the film mouse
// command (left freezes both films, right empties the log) and the titles that follow.
void filmMouse(ViewHost& host, Session& s, ViewState& view, int button, int state, int x, int y);

// Whether the keys type into an answer now (session/exercise.h): then Return and the space
// bar are the program's even where a front end would give them to a focused control.
inline bool keysTypeAnswer(const Session& s) { return s.exercise.typing != AnswerKind::none; }

// A film that drew a picture and no longer follows the main view: a left click froze it, or a
// newer window of its kind took its place.
bool filmFrozen(const Session& s, const ViewState& view);

// Every view's title as it stands now (own title, frozen note, label).
void showTitles(ViewHost& host, const Session& s);

// The view's last picture as the window shows it: the films' legend while it is on and,
// withLabel, the pointer's label.
Frame shownFrame(const Session& s, const ViewState& view, Frame frame, bool withLabel);

// The files of a saved set: each open view's picture that was drawn (PNG, without the label),
// then the log (CSV).
std::vector<FileToSave> filesToSave(ViewHost& host, const Session& s);

// A view of a new crystal: everything made from the old one goes (picture, label, scene,
// the picker's points, the films' points and spot sizes); it redraws in full.
void forgetCrystal(ViewState& view);

}  // namespace weissenberg
