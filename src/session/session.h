// The program's state as plain values: the crystal, the wavelength, the crystal's orientation
// and the camera as matrices, the switches, the current layer, the films' modes and the
// reflection log. One value of it lives as long as the program; every command is a function
// of it (session/commands.h).
#pragma once

#include "model/crystal.h"
#include "model/ewald_scan.h"
#include "model/matrix.h"
#include "model/reflection_log.h"
#include "session/user_texts.h"
#include "session/exercise.h"

namespace weissenberg {

// The values the lattice points and the Ewald sphere were last built with: they are built at
// start-up and by F5, and a wavelength step rebuilds them for the new sphere at once; a
// layer change shows in them after F5.
struct BuiltScene {
    double ewaldDiameter = 0.0;  // sphere diameter and limiting-sphere radius, reciprocal length unit
    int currentLayer = 0;         // centre layer of the lattice points
    bool allLayers = true;        // 41 layers about it; false: that layer only
    int generation = 0;           // counts the builds; a new value means new geometry
};

// What the latest step was taken at: the values the scan and the log depend on. A step is
// taken again only when one of them changed (a spin step, a crystal key, a wavelength key, a
// layer key or F5, an emptied log); a redraw with all of them as they were logs nothing.
struct ScanKey {
    bool taken = false;           // a step was taken for this crystal
    Mat4 orientation = identityMatrix();
    double ewaldDiameter = 0.0;
    int currentLayer = 0;
    bool allLayers = true;
    int logCount = 0;             // entries in the log right after the step (an emptied or
                                 //   otherwise changed log differs)
};

struct Session {
    // ---- crystal and wavelength ---------------------------------------------------
    Crystal crystal;              // cell, reciprocal basis, space group; fixed after start-up
    double ewaldDiameter = 0.0;   // 2/lambda, reciprocal length unit; stepped by L and l

    // ---- orientation and camera -----------------------------------------------------
    Mat4 orientation = identityMatrix();  // crystal frame -> laboratory frame; identity at start
    Mat4 camera = identityMatrix();       // laboratory frame -> picture: the box, turned and zoomed
    double boxX = 1.0, boxY = 1.0;        // half-extents of the last box that could be loaded (x; y = z)

    // ---- switches --------------------------------------------------------------
    bool showLatticePoints = true;  // F1
    bool showEwaldSphere = true;  // F4
    bool showAxes = true;         // x
    bool lighting = true;         // F3
    bool blending = true;         // F6: transparency
    bool allLayers = true;        // F5: scans every layer that meets the limiting sphere; false: only currentLayer
    bool intensityLook = false;   // i: spots and lattice points sized by |F|² (needs the atoms of a CIF)
    bool spinning = false;        // F12 on, F11 off: the crystal turns at every idle moment
    int currentLayer = 0;         // layer l of the Weissenberg film and of the one-layer scan
    bool showLegend = false;      // b: both films show the colour code and their scales
    BuiltScene built;            // what the lattice points and sphere show
    Language language = Language::german;  // of every text the user sees; fixed after start-up
    bool safeColours = false;    // c: every picture in colours that stay apart for colour-blind
                                 //   eyes (render/colours.h); false: the program's own colours

    // ---- films ---------------------------------------------------------------------------
    bool rotationOpen = false;    // the rotation film follows the main window (redraws after it);
                                 //   set by its redraw, cleared by a left click in a film
    bool weissenbergOpen = false;  // the Weissenberg film follows the main window; likewise
    bool lambdaEdited = false;    // set by the first wavelength key (never cleared): the rotation
                                 //   film keeps its traces and draws ordinates from uy
    double cameraDiameterMm = kCameraDiameterMm;  // the film cylinder the films are measured on (mm)
    double rotationFilmRadius = 0.0;  // film radius of the rotation film, reciprocal length unit:
    bool rotationFilmRadiusSet = false;  //   ewaldDiameter/2 at its first redraw, kept for the run

    // ---- the latest step and the log -------------------------------------------------------
    ScanResult lastScan;         // what the latest step found: angle, turned basis, hits
    ScanKey scanKey;             // what the latest step was taken at
    ReflectionLog log;           // every reflection found, in order, and the crossing table
    ScanResult crossingScan;     // the points near enough to cross the sphere in the latest turn
    bool drawnReflectionsCutSaid = false;  // set once the console said that a step found more
                                      //   reflections than the main picture draws

    // ---- the lesson's exercises ------------------------------------------------------------
    Exercise exercise;           // exercise mode, the answer being typed, the score, the reflection marked

    // ---- mouse drag in the main window ---------------------------------------------------
    int dragButton = 0;           // button of the latest mouse event (0 left, 1 middle, 2 right)
    int lastMouseX = 0;           // pixel where the last press happened or the last drag step ended
    int lastMouseY = 0;           //   (y grows downwards)
};

}  // namespace weissenberg
