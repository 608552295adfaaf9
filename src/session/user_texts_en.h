// The English texts, one for each German text of user_texts.h, in the same order.
#pragma once

#include "session/user_texts.h"

namespace weissenberg {

namespace english {

inline constexpr const char* kMainWindowTitle = "Reciprocal lattice";
inline constexpr const char* kRotationWindowTitle = "Rotation photograph";
inline constexpr const char* kWeissenbergTitleFormat = "Weissenberg layer %d";
inline constexpr const char* kFrozenFilmNote = " (stopped)";

inline constexpr const char* kHelpTitle = "Note";
inline constexpr const char* kHelpText =
    "Demonstration program for the Weissenberg geometry\n"
    "w-a-s-d keys (or left mouse button): turn the camera\n"
    "Arrow keys: turn the crystal\n"
    "Pointer over a point: its indices\n"
    "b: legend and scales of the films on/off\n"
    "p: save pictures and log\n"
    "i: intensities (atoms from a CIF file) on/off\n"
    "c: colours for colour-blind eyes on/off\n"
    "u: exercise (index the spots), f: find a reflection\n"
    "Menu: right mouse button";

inline constexpr const char* kSafeColoursOnLine = "Colours for colour-blind eyes (Okabe-Ito)";
inline constexpr const char* kSafeColoursOffLine = "Usual colours";

inline constexpr MenuEntry kMenuEntries[] = {
    {"Reciprocal lattice points on/off (F1)", 1},
    {"Load start position [+shift for camera] (F2)", 2},
    {"Lighting off for a moment (F3)", 3},
    {"Ewald sphere on/off (F4)", 4},
    {"Only reflections of the current layer (F5)", 5},
    {"Transparency on/off (F6)", 6},
    {weissenberg::kMenuDivider, 0},
    {"Rotation photograph (F7)", 7},
    {"Weissenberg layer 0 (F8,0)", 8},
    {"Weissenberg layer 1 (F9,1)", 9},
    {"Spin off (F11)", 11},
    {"Spin on (F12)", 12},
    {weissenberg::kMenuDivider, 0},
    {"Axes on/off (x)", 120},
    {"Legend and scales on/off (b)", 'b'},
    {"Save pictures and log (p)", 'p'},
    {"Colours for colour-blind eyes on/off (c)", 'c'},
    {weissenberg::kMenuDivider, 0},
    {"Exercise on/off (u)", 'u'},
    {"Find a reflection, remove the mark (f)", 'f'},
    {"Exercise: axis along the rotation axis (g)", 'g'},
    {weissenberg::kMenuDivider, 0},
    {"Quit (q,ESC)", 27},
};

inline constexpr const char* kLegendOthers = "all others";
inline constexpr const char* kLegendSameAsBefore = "h = k = 0: as the spot before";
inline constexpr const char* kSpotLabelFormat = "(%d %d %d)  angle %.1f\u00b0";
inline constexpr const char* kSpotLayerFormat = "  layer %d";

inline constexpr const char* kNoAtomsLine =
    "No atom sites known: the intensities need a CIF file with atoms (weissenberg --cif FILE lambda).";
inline constexpr const char* kIntensityOnLine = "Intensities: spot size by |F|^2, absent reflections left out";
inline constexpr const char* kIntensityOffLine = "Intensities off";
inline constexpr const char* kSavedPrefix = "Saved: ";
inline constexpr const char* kNotSavedPrefix = "Not saved: ";
inline constexpr const char* kGreeting = "Hello!";
inline constexpr const char* kUsageBoxFormat = "Please start from the command prompt with '%s a b c alpha beta gamma lambda'.";
inline constexpr const char* kUsageLineFormat = "Please start with '%s a b c alpha beta gamma lambda'";
inline constexpr const char* kInputErrorTitle = "Input error";
inline constexpr const char* kMissingValuesLine = "Please give the values a b c alpha beta gamma lambda.";
inline constexpr const char* kCifFileLineFormat = "CIF file %s, data block %s";
inline constexpr const char* kUsageText =
    "Usage:\n"
    "  %s a b c alpha beta gamma lambda [space group]\n"
    "  %s --cif FILE lambda\n"
    "  %s --export DIRECTORY [--turn DEGREES] [--layer N] [--uebung] (values as above)\n"
    "a, b, c and lambda in angstrom (lambda from 0.001 to 100), angles in degrees;\n"
    "decimal point or decimal comma. Space group as a number (1 to 230) or a symbol\n"
    "(e.g. P21/c, Fm-3m, F d -3 m, P 21/b 21/c 21/a). --block NAME chooses the data block\n"
    "of a CIF file. --kamera-mm D: diameter of the film cylinder in mm (57.3: 1 mm of film\n"
    "= 2 degrees 2 theta; the Weissenberg film moves 1 mm per 2 degrees of turn).\n"
    "--uebung: the films as a worksheet (one colour, no colour code), with reflexe.csv.\n"
    "--lang en: English texts, --lang de: German (the default).\n";

inline constexpr const char* kRangeCutFormat =
    "The cell is very large for this wavelength: only the indices |h| <= %d, |k| <= %d, |l| <= %d "
    "are shown and searched (at most about %.0f lattice points).";
inline constexpr const char* kHiddenPointsFormat =
    "About %.0f lattice points in the limiting sphere: so dense, they hide the Ewald sphere and the "
    "reflections, so they are hidden at the start. F1 shows them.";
inline constexpr const char* kDrawnCutFormat =
    "The cell is very large for this wavelength: %zu reflections lie on the Ewald sphere; only %zu "
    "of them are drawn (balls and rays), chosen evenly, as more would cost too much memory and "
    "drawing time.";

}  // namespace english

}  // namespace weissenberg
