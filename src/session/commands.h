// The commands: every key, menu entry, mouse action, resize and spin step as a function of
// the session, and the step "the crystal is now here: find and log what is on the sphere".
// A command changes the session and says in its Effects what the windows must do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/session.h"

namespace weissenberg {

// Special keys, by the codes the desktop toolkit uses for them.
enum SpecialKey {
    kKeyF1 = 1, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10, kKeyF11, kKeyF12,
    kKeyLeft = 100, kKeyUp, kKeyRight, kKeyDown, kKeyPageUp, kKeyPageDown, kKeyHome, kKeyEnd, kKeyInsert,
};

// What the windows must do after a command, in this order: destroy, open, redraw, quit.
struct Effects {
    bool destroyWeissenberg = false;  // the Weissenberg window goes (if there is one)
    bool destroyRotation = false;     // the rotation window goes (if there is one)
    bool openRotation = false;        // a new "Drehkristallaufnahme"
    bool openWeissenberg = false;     // a new "Weissenberg <currentLayer>. Schicht"
    bool redraw = false;              // the main window redraws
    bool redrawFilm = false;          // the film window the command came from redraws
    bool repaint = false;             // every window shows its last picture again with the present
                                      //   legend; nothing is scanned or logged
    bool redrawAll = false;           // every view builds its picture anew (the films' look changed);
                                      //   a film that was frozen follows the main window again
    bool titles = false;              // every view's title may have changed (the exercise's score)
    bool save = false;                // every open window's picture and the log go to files
    bool quit = false;                // every window goes and the program ends with status 0
    std::vector<std::string> console; // lines for standard output, without the newline
};

// A console text of one number: printf's `format` with v, however long ("%f" of a huge value
// runs to hundreds of digits).
std::string formatted(const char* format, double v);

// The console line that says the index range is cut (see kMaxSpherePoints), or empty when
// the whole limiting sphere of the present wavelength is taken.
std::string rangeCutLine(const Session& s);

// A limiting sphere with more lattice points than this shows them as a solid red disc (closer
// than about five pixels in a 520-pixel window) that hides the Ewald sphere and the
// reflections, and drawing them costs several times the rest of the picture on a software
// renderer: such a crystal starts with the lattice points hidden, and F1 shows them.
constexpr double kDenseLatticePoints = 500000;

// The console line that says the lattice points start hidden, or empty when they start shown.
std::string hiddenLatticePointsLine(const Session& s);

// Start values: the crystal, lambda (the unit of the cell's lengths), everything else as at
// start; the lattice points hidden when the limiting sphere holds more than kDenseLatticePoints.
Session newSession(const Crystal& crystal, double lambda);

// A character key; `shift` is true when Shift alone is held. While an answer is open
// (session/exercise.h) every character key belongs to it and none is a command.

Effects keyCommand(Session& s, unsigned char key, bool shift);
// A special key (SpecialKey codes; any other code only redraws); none while an answer is open.
Effects specialKeyCommand(Session& s, int key, bool shift);
// A pop-up menu entry's value: its low 8 bits as a character key, then (unless that ended
// the command) the whole value as a special key; Shift never counts. An open answer is
// closed first: a menu entry is a command, never typing.
Effects menuCommand(Session& s, int value);

// Main window mouse: a button press (state 0) or release (state 1) at pixel (x, y).
Effects mouseCommand(Session& s, int button, int state, int x, int y);
// Main window mouse moved with a button held.
Effects motionCommand(Session& s, int x, int y);
// Two fingers spread or pinched on a touch screen: the camera zooms by the factor (> 1 in), as
// Page Up and Page Down do by 1.05 and 0.95. A factor that is not positive and finite does nothing.
Effects zoomCommand(Session& s, double factor);
// Film window mouse: left (0) freezes both films (not in exercise mode, where it selects a
// spot: render/view_state.h), right (2) empties the log.
Effects filmMouseCommand(Session& s, int button);

// The main window got a new size: the camera starts afresh with the window's aspect ratio.
Effects reshapeCommand(Session& s, int width, int height);

// The crystal's turn per spin step, degrees.
constexpr double kSpinDegrees = 0.3;

// One step of the spin (kSpinDegrees).
Effects spinStep(Session& s);

// The most reflections of one step whose balls and rays the main picture draws. A huge cell
// has millions on the sphere at once (a 10000 A cell at 1.5418 A some two million): far more
// than a 520-pixel picture can tell apart, and drawing them would take seconds a frame. The
// start crystal has 13, a 25 A cell at 0.71 A some 3100.
constexpr size_t kMaxDrawnReflections = 100000;

// The step: scans the sphere at the present orientation into
// s.lastScan and logs every point found but the origin, with its film ordinate. Returns the
// console line that says the picture draws only some of the step's reflections, the first
// time a step finds more than kMaxDrawnReflections (once a run); else an empty text.
// Also adds the crossings of the turn since the previous step to the log's crossing table;
// when that table became full, its console line follows (after a newline when there are two).
std::string scanAndLog(Session& s);

// The crossings of the sphere during the turn from the latest step's orientation (scanKey)
// to the present one, into the log's crossing table (the part of scanAndLog that keeps it):
// only for a turn at the same sphere and layers, of at most kMaxCrossingTurnDegrees; the
// candidates are the points a scan finds within the reach of the turn. True when the table
// became full now.
bool addTurnCrossings(Session& s);

// The console line that says the crossing table is full.
std::string crossingTableFullLine(const Session& s);

// Whether the crystal's orientation, the wavelength, the layer mode or the log changed since
// the latest step (or no step was taken yet): only then does a new step find anything new.
bool stepDue(const Session& s);

// The step when it is due (scanAndLog), else nothing: its console line or an empty text. The
// front ends take it after every command that asks the main window to redraw, and at a main
// redraw that finds it due (the first picture of a crystal), never for a repaint.
std::string stepIfDue(Session& s);

// A rotation film is about to redraw; `named` says whether it is the newest rotation window
// (an older one left on screen draws as a frozen film). Returns whether it draws on top of
// the traces it kept; sets rotationOpen for the named window and latches the film radius.
bool beginRotationFilmRedraw(Session& s, bool named);

// The rotation film's radius: latched at its first redraw, ewaldDiameter/2 until then.
double rotationFilmRadius(const Session& s);
// A Weissenberg film is about to redraw; the named window follows the main window from now on.
void beginWeissenbergFilmRedraw(Session& s, bool named);

// The length (Å) of the shortest lattice translation along the rotation axis (laboratory z)
// as the crystal lies now: the axis the layer lines of a rotation photograph give. None when
// no translation u a + v b + w c with |u|, |v|, |w| <= 3 lies along it (then the films show
// no layer lines).
std::optional<double> axisAlongRotationAxis(const Session& s);

// The camera the films are measured on: the session's diameter, the Weissenberg film's
// 1 mm per 2 degrees, its screen at the current layer.
FilmCamera filmCamera(const Session& s);

// The camera's box for the present wavelength (the box ±1.05·ewaldDiameter), as at start.
void resetCamera(Session& s);

}  // namespace weissenberg
