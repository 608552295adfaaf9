// The desktop front end on freeglut: the main window "Reziprokes Gitter", the rotation
// photograph "Drehkristallaufnahme" and the Weissenberg photograph "Weissenberg %d. Schicht".
//
// What it implements: real windows (created, placed beside the main window, destroyed, closed
// by the window manager), their GL 1.1 contexts and buffer swaps, titles, the pop-up menu,
// keys and mouse turned into session commands, the spin from the toolkit's idle moments,
// saving as files in the working directory. Everything a view decides (redraws, labels,
// effects, the step) is the shared view state's (render/view_state.h); this glue only does
// what the toolkit must for it.
// What it cannot: nothing the program offers is missing here; it is the reference front end.
#pragma once

#include "render/window_layout.h"
#include "session/commands.h"

namespace weissenberg {

// What the user asked of the main window with the toolkit's -geometry option; read before
// createMainWindow.
void setRequestedMainGeometry(const RequestedGeometry& requested);

// Creates "Reziprokes Gitter" at the screen's top left corner, square and sized to fit the
// screen beside its two films (or as -geometry asked), and registers its callbacks.
void createMainWindow();

// Create a film window beside the main window (where the previous one of its kind was, if
// there was one), register its callbacks; the new window is current afterwards.
void openRotationWindow();
void openWeissenbergWindow();

// Destroy the film window if it exists (the toolkit removes it in its next turn, unless the
// window manager closed it first), forget its id and clear its open flag.
void destroyRotationWindow();
void destroyWeissenbergWindow();

// Display callbacks.
void drawReciprocalLattice();
void drawRotationPhoto();
void drawWeissenbergPhoto();

// Input callbacks. Keys act the same in every window; the mouse differs between the main
// window (drags, menu) and the films.
void onKeyboard(unsigned char key, int x, int y);
void onSpecialKey(int key, int x, int y);
void onMenu(int value);
void onMouse(int button, int state, int x, int y);
void onMotion(int x, int y);
// The pointer moved without a button (any window), or entered or left a window: the label
// of what lies under it, beside the pointer and in the window's title. Such a redraw shows
// the window's last picture again; the main window does not scan or log for it.
void onPassiveMotion(int x, int y);
void onEntry(int state);
void onFilmMouse(int button, int state, int x, int y);
void onReshape(int width, int height);
void onIdleSpin();

// Carries out what a command asks of the windows, prints its console lines; false when the
// command opened a window or quit (the calling callback then ends at once).
bool applyEffects(const Effects& effects);

// The quit path: destroy the windows that exist and end the process with status 0. The
// toolkit runs the main window's close callback (which calls this) again while the process
// ends; that call returns at once.
void quitProgram();

// Close callbacks: a film window closed (by the window manager or destroyed) forgets its id
// and open flag if it is the window that the id names.
void onRotationWindowClose();
void onWeissenbergWindowClose();

}  // namespace weissenberg
