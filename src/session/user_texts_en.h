// The English texts, one for each German text of user_texts.h, in the same order.
#pragma once

#include "session/user_texts.h"

namespace weissenberg {

namespace english {

// Window titles; kWeissenbergTitleFormat takes one int for the layer number in its %d, and
// kFrozenFilmNote begins with a space and a parenthesis, so it reads right only when joined
// straight onto the end of another text.
inline constexpr const char* kMainWindowTitle = "Reciprocal lattice";
inline constexpr const char* kRotationWindowTitle = "Rotation photograph";
inline constexpr const char* kWeissenbergTitleFormat = "Weissenberg layer %d";
inline constexpr const char* kFrozenFilmNote = " (stopped)";

inline constexpr const char* kHelpTitle = "Note";
// The adjacent literals join into one string of ten lines. Each line but the last ends in \n, so
// the text has no trailing newline. The keys named here (w-a-s-d, arrows, b, p, i, u, f, c) are
// the ones the menu below also lists, apart from the camera and crystal turns.
inline constexpr const char* kHelpText =
    "Demonstration program for the Weissenberg geometry\n"
    "w-a-s-d keys (or left mouse button): turn the camera\n"
    "Arrow keys: turn the crystal\n"
    "Pointer over a point: its indices\n"
    "b: legend and scales of the films on/off\n"
    "p: save pictures and log\n"
    "i: intensities (atoms from a CIF file) on/off\n"
    "u: exercise (index spots), f: find a reflection\n"
    "c: colours for colour-blind eyes on/off\n"
    "Menu: right mouse button";

// The two lines form an on/off pair for the same switch that the help text and the menu tie to the
// c key.
inline constexpr const char* kSafeColoursOnLine = "Colours for colour-blind eyes (Okabe-Ito)";
inline constexpr const char* kSafeColoursOffLine = "Usual colours";

// Each entry pairs a label with an int. For 1 to 12 the number matches the F key named in the
// label, and 10 does not occur. 120 and 27 are the ASCII codes of x and ESC, matching the labels.
// The letter entries give the key as a char literal. The four divider entries carry 0, so 0 marks
// no key.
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
    {"Find a reflection, rings away (f)", 'f'},
    {"Exercise: axis along the rotation axis (g)", 'g'},
    {weissenberg::kMenuDivider, 0},
    {"Quit (q,ESC)", 27},
};

// Legend words for the spot colours. kLegendSameAsBefore tells the reader that spots with h = k =
// 0 share the colour of the previous legend entry rather than having their own.
inline constexpr const char* kLegendOthers = "all others";
inline constexpr const char* kLegendSameAsBefore = "h = k = 0: as the spot before";
inline constexpr const char* kSpotLabelFormat = "(%d %d %d)  angle %.1f\u00b0";
inline constexpr const char* kSpotLayerFormat = "  layer %d";

// The command form quoted here matches the second usage line of kUsageText, with --cif followed by
// the file and lambda only.
inline constexpr const char* kNoAtomsLine =
    "No atom sites known: the intensities need a CIF file with atoms (weissenberg --cif FILE lambda).";
inline constexpr const char* kIntensityOnLine = "Intensities: spot size by |F|^2, absent reflections left out";
inline constexpr const char* kIntensityOffLine = "Intensities off";
inline constexpr const char* kSavedPrefix = "Saved: ";
inline constexpr const char* kNotSavedPrefix = "Not saved: ";
inline constexpr const char* kGreeting = "Hello!";
// Both usage formats take one string in %s for the program name. The first is worded for a message
// box and the second for a single line.
inline constexpr const char* kUsageBoxFormat = "Please start from the command prompt with '%s a b c alpha beta gamma lambda'.";
inline constexpr const char* kUsageLineFormat = "Please start with '%s a b c alpha beta gamma lambda'";
inline constexpr const char* kInputErrorTitle = "Input error";
inline constexpr const char* kMissingValuesLine = "Please give the values a b c alpha beta gamma lambda.";
inline constexpr const char* kCifFileLineFormat = "CIF file %s, data block %s";
inline constexpr const char* kGroupLinePrefix = "Space group ";
// Holds three %s conversions, one per usage line, so a printf-style caller must pass three string
// arguments. The 57.3 mm figure follows from the geometry: radius 28.65 mm, so one radian of 2
// theta covers 28.65 mm of film and one degree about 0.5 mm, that is 1 mm per 2 degrees.
inline constexpr const char* kUsageText =
    "Usage:\n"
    "  %s a b c alpha beta gamma lambda [space group]\n"
    "  %s --cif FILE lambda\n"
    "  %s --export DIRECTORY [--turn DEGREES] [--layer N] [--uebung] (values as above)\n"
    "a, b, c and lambda in angstrom (lambda from 0.001 to 100), angles in degrees;\n"
    "decimal point or decimal comma. Space group as a number (1 to 230) or a symbol\n"
    "(e.g. P21/c, Fm-3m, F d -3 m, P 21/b 21/c 21/a). --block NAME chooses the data block\n"
    "of a CIF file. --kamera-mm D: diameter of the film cylinder in mm (57.3: 1 mm of film\n"
    "= 2 degrees of 2 theta; the Weissenberg film moves 1 mm per 2 degrees of turn).\n"
    "--uebung: the films as a worksheet (one colour, no colour code), with reflexe.csv.\n"
    "--lang en: English texts, --lang de: German (the default).\n";

// Takes three ints for the index limits and one double, printed with no decimals, for the
// approximate count of lattice points, e.g. 40, 40, 40 and 531441.0.
inline constexpr const char* kRangeCutFormat =
    "The cell is very large for this wavelength: only the indices |h| <= %d, |k| <= %d, |l| <= %d "
    "are shown and searched (at most about %.0f lattice points).";
// The %.0f takes a double and rounds it to a whole number in the text. The message names F1
// because the F1 menu entry switches the lattice points on and off.
inline constexpr const char* kHiddenPointsFormat =
    "About %.0f lattice points in the limiting sphere: so dense, they hide the Ewald sphere and the "
    "reflections, so they are hidden at the start. F1 shows them.";
// Both conversions are %zu, so the two counts must be passed as size_t: first the number of
// reflections on the sphere, then the smaller number drawn.
inline constexpr const char* kDrawnCutFormat =
    "The cell is very large for this wavelength: %zu reflections lie on the Ewald sphere; only %zu "
    "of them are drawn (balls and rays), chosen evenly, as more would cost too much memory and "
    "drawing time.";

// Text for switching the exercise on. It names Return, Esc and g, the keys that the prompts and
// replies further down belong to.
inline constexpr const char* kExerciseOnLine =
    "Exercise on: click a spot on a film and type h k l "
    "(Return checks, Esc cancels); g: give the axis along the rotation axis.";
inline constexpr const char* kExerciseOffLine = "Exercise off";
inline constexpr const char* kNoFindInExerciseLine = "No reflection is searched in the exercise (u ends it).";
inline constexpr const char* kMarkRemovedLine = "Mark removed";
inline constexpr const char* kAxisOnlyInExerciseLine = "The axis is found in the exercise (u).";
// Two wordings of the same condition: the first points to F2, the start position, and the second
// says the layer lines have gone, for the case where they existed before.
inline constexpr const char* kNoLayerLinesLine =
    "No layer lines: no lattice axis lies along the rotation axis (F2: start position).";
inline constexpr const char* kNoLayerLinesAnyMoreLine =
    "No layer lines any more: no lattice axis lies along the rotation axis.";
inline constexpr const char* kAnswerCancelledLine = "Answer cancelled";
inline constexpr const char* kSpotPrompt = "Indices h k l of the spot: ";
inline constexpr const char* kFindPrompt = "Find a reflection, h k l: ";
inline constexpr const char* kAxisPrompt = "Axis along the rotation axis in \u00c5: ";
inline constexpr const char* kIndicesHint = "Please type three integers h k l, e.g. 1 -1 0.";
inline constexpr const char* kAxisHint = "Please type a positive number: the axis length in angstrom, e.g. 5.4.";
// Short replies to an answer; kTooLongReply and kTooShortReply refine "wrong" for an axis length
// that is off in one direction.
inline constexpr const char* kRightReply = "right";
inline constexpr const char* kWrongReply = "wrong";
inline constexpr const char* kTooLongReply = "wrong, too long";
inline constexpr const char* kTooShortReply = "wrong, too short";
// %g takes the axis length as a double and %s one of the replies above, e.g. 5.4 and "right" give
// "Axis 5.4 Å: right".
inline constexpr const char* kAxisReplyFormat = "Axis %g \u00c5: %s";
inline constexpr const char* kMarkedReplyFormat = "Reflection %s marked (f: mark away)";
// Takes two ints, the number right first and the number tried second.
inline constexpr const char* kScoreFormat = "Exercise: %d of %d right";
// The %d takes the size of the full table as an int. The text names z as the key that clears log
// and table.
inline constexpr const char* kCrossingTableFullFormat =
    "The table of reflections is full (%d passes through the Ewald sphere): further passes are "
    "not taken; z clears log and table.";

// The joiner placed before the last item of a list, e.g. "alpha, beta and gamma".
inline constexpr const char* kListLastJoin = " and ";
// Singular ("looks") and plural ("look") forms of one warning, each taking two strings: the
// suspect angles and their value in degrees. The band from 1 to 3.2 takes in every radian value
// from 1 up to pi (3.14159), e.g. 1.5708 would be 90 degrees.
inline constexpr const char* kRadiansOneFormat =
    "Angles are given in degrees: %s looks like radians (that would be %s degrees). The program takes no "
    "angles from 1 to 3.2 degrees.";
inline constexpr const char* kRadiansSeveralFormat =
    "Angles are given in degrees: %s look like radians (that would be %s degrees). The program takes no "
    "angles from 1 to 3.2 degrees.";
// Each of these two takes the name of the value and the value as read, both as strings, so the
// text shows the input as typed.
inline constexpr const char* kEdgeProblemFormat = "Invalid value for %s: %s. Cell edges greater than 0 are allowed.";
inline constexpr const char* kAngleProblemFormat =
    "Invalid value for %s: %s. Angles between 0 and 180 degrees (both excluded) are allowed.";
inline constexpr const char* kLambdaProblemFormat =
    "Invalid value for lambda: %s. Wavelengths greater than 0 are allowed.";
// States the condition for three angles to form a cell. For example 100, 30 and 60 fail it,
// because 100 is not less than 30 + 60 = 90.
inline constexpr const char* kNoCellFormat =
    "The angles alpha = %s, beta = %s, gamma = %s make no cell: each angle must be less than the sum of the "
    "other two, and all three together less than 360 degrees.";
inline constexpr const char* kFlatCellFormat =
    "The cell with alpha = %s, beta = %s, gamma = %s has (almost) no volume: V = %s a b c. Cells with a volume "
    "of at least 0.001 a b c are allowed.";
inline constexpr const char* kInfiniteCellFormat =
    "The cell with a = %s, b = %s, c = %s has no finite volume; cells whose volume and reciprocal axes are "
    "finite numbers greater than 0 are allowed.";
// Takes three strings in a row: the value and two more pieces. kLambdaNoDiameterFormat,
// kLambdaTooSmall and kLambdaTooLargeFormat each begin with "is", so they read on directly after
// the value.
inline constexpr const char* kLambdaOutOfRangeFormat = "Invalid value for lambda: %s %s %s";
inline constexpr const char* kLambdaNoDiameterFormat = "is too small: 2/lambda = %s is no finite number.";
inline constexpr const char* kLambdaTooSmall =
    "is too small: no diffraction uses so short a wavelength (another unit of length?).";
// Worked number: at the upper limit of 100 angstrom the diameter 2/lambda is 0.02, only five times
// the band of 0.004.
inline constexpr const char* kLambdaTooLargeFormat =
    "is too large: the Ewald sphere (diameter 2/lambda = %s) would hardly be larger than the band of 0.004 in "
    "which a point counts as on it.";
inline constexpr const char* kLambdaRange =
    "Wavelengths from 0.001 to 100 angstrom are allowed; lambda and the cell edges are read in angstrom.";
// Option errors. Each puts the value as typed in quotes in %s and gives the allowed range:
// --kamera-mm 1 to 1000, --turn 0 to 36000, --layer -1000 to 1000.
inline constexpr const char* kMissingOptionValueFormat = "A value is missing after %s.";
inline constexpr const char* kBadLanguageFormat = "Invalid value for --lang: \"%s\". Allowed are de and en.";
inline constexpr const char* kBadCameraFormat =
    "Invalid value for --kamera-mm: \"%s\". Camera diameters from 1 to 1000 mm are allowed.";
inline constexpr const char* kBadTurnFormat =
    "Invalid value for --turn: \"%s\". Turns from 0 to 36000 degrees are allowed.";
inline constexpr const char* kBadLayerFormat =
    "Invalid value for --layer: \"%s\". Whole numbers from -1000 to 1000 are allowed.";
inline constexpr const char* kWorksheetWithoutExport =
    "--uebung works only with --export DIRECTORY (a worksheet without a window).";
inline constexpr const char* kCifWithoutLambdaFormat = "The wavelength lambda is missing after the CIF file %s.";
// Takes the file name and then the first extra argument found after lambda.
inline constexpr const char* kCifTooManyFormat =
    "After the CIF file %s and lambda comes \"%s\": with a CIF file nothing follows lambda, the space group "
    "comes from the file.";
inline constexpr const char* kNotANumberFormat = "Invalid value for %s: \"%s\" is no number.";
inline constexpr const char* kExportMissingValues = "Values are missing for --export: a b c alpha beta gamma lambda.";
// The second %s comes straight after the closing quote, where kGroupInSeveralValuesNote fits,
// since it begins with a space and a parenthesis.
inline constexpr const char* kUnknownGroupFormat =
    "Unknown space group: \"%s\"%s. Allowed are the numbers 1 to 230 and Hermann-Mauguin or Hall symbols, "
    "e.g. P21/c, \"P 1 21/c 1\", Fm-3m, \"-P 2ybc\".";
inline constexpr const char* kGroupInSeveralValuesNote = " (all values after lambda read as one space group)";

// Takes two strings, the group name and one of the demands from kLatticeDemandNames.
inline constexpr const char* kLatticeMismatchFormat =
    "Warning: the cell does not fit the lattice of the space group %s (%s); the cell is used as given.";
// Nine demands, ordered from the monoclinic cases (one per unique axis) to cubic. An index from 0
// to 8 selects one, and the trigonal and hexagonal demands for the cell are worded the same.
inline constexpr const char* kLatticeDemandNames[] = {
    "monoclinic, axis a: beta = gamma = 90 degrees",
    "monoclinic, axis b: alpha = gamma = 90 degrees",
    "monoclinic, axis c: alpha = beta = 90 degrees",
    "orthorhombic: alpha = beta = gamma = 90 degrees",
    "tetragonal: a = b, alpha = beta = gamma = 90 degrees",
    "trigonal, rhombohedral axes: a = b = c, alpha = beta = gamma",
    "trigonal: a = b, alpha = beta = 90 degrees, gamma = 120 degrees",
    "hexagonal: a = b, alpha = beta = 90 degrees, gamma = 120 degrees",
    "cubic: a = b = c, alpha = beta = gamma = 90 degrees",
};
inline constexpr const char* kGroupNumberPrefix = "No. ";
inline constexpr const char* kUnnamedGroupName = "(no name)";

inline constexpr const char* kExportFailedPrefix = "Export failed: ";
inline constexpr const char* kExportBadTurn = "the turn must be a number from 0 up.";
inline constexpr const char* kExportNoDirectoryFormat = "the directory \u201c%s\u201d cannot be made: %s";
inline constexpr const char* kExportEmptyPictureFormat = "the picture \u201c%s\u201d is empty.";
// The conversions are %f for the turn in degrees as a double, %ld for the step count as a long, %d
// for the layer as an int, and %s for a note such as kExportWorksheetNote, which starts with a
// comma. Unlike most texts here, this one ends in \n.
inline constexpr const char* kExportStartFormat = "Export to %s: turn of %f degrees in %ld steps, Weissenberg layer %d%s\n";
inline constexpr const char* kExportWorksheetNote = ", as a worksheet";
inline constexpr const char* kExportWrittenPrefix = "Written: ";
// The number of conversions differs by index: entries 1 and 8 take two and three strings, entries
// 3 to 7 and 9 take one, and entries 2 and 10 take none. The parentheses around entry 2 only group
// its two joined literals into one element.
inline constexpr const char* kOffscreenFailureFormats[] = {
    "",
    "Off-screen OpenGL: invalid picture size %s x %s",
    ("Off-screen OpenGL: EGL does not know the platform without a screen (EGL_MESA_platform_surfaceless; "
     "package libegl-mesa0)"),
    "Off-screen OpenGL: eglGetPlatformDisplayEXT is missing (EGL error %s)",
    "Off-screen OpenGL: EGL cannot be started (EGL error %s)",
    "Off-screen OpenGL: no pbuffer configuration with RGBA8, depth buffer and OpenGL (EGL error %s)",
    "Off-screen OpenGL: EGL offers no desktop OpenGL (EGL error %s)",
    "Off-screen OpenGL: no OpenGL context (compatibility profile) (EGL error %s)",
    "Off-screen OpenGL: no pbuffer of %s x %s pixels (EGL error %s)",
    "Off-screen OpenGL: the context cannot be made current (EGL error %s)",
    "Off-screen OpenGL: no context open",
};

inline constexpr const char* kCannotWriteFormat = "The file \u201c%s\u201d cannot be written: %s";
inline constexpr const char* kFileExistsFormat = "The file \u201c%s\u201d exists already; it is not overwritten.";
inline constexpr const char* kNoFreeNumberFormat = "No free number found for \u201c%s\u2026\u201d.";

// An entry split over two lines, such as the missing space group text, is still one element,
// because adjacent literals join, so each index counts entries and not lines. Besides %s, many
// entries hold %l. The short phrases at the end read as fillers for those places, e.g. "the file's
// %l" followed by "Wyckoff symbols (...)", or "cannot be used: %l" followed by "more than 8 terms
// in one coordinate".
inline constexpr const char* kCifMessageFormats[] = {
    "",
    "The CIF file \"%s\" does not exist.",
    "The CIF file \"%s\" is a directory.",
    "The CIF file \"%s\" cannot be read.",
    "The CIF file \"%s\" is larger than 64 MB.",
    "The file \"%s\" is no readable CIF file (%l).",
    "The file \"%s\" is no readable CIF file (line %s, column %s:%l).",
    "The file \"%s\" is no readable CIF file (line %s, data block %s:%l).",
    "The CIF file \"%s\" holds no data block (data_...).",
    "The CIF file \"%s\" has no data block \"%s\" (there are: %s).",
    "The CIF file \"%s\" holds %s data blocks, but none with a cell (_cell_length_a).",
    "The CIF file \"%s\" holds several data blocks with a cell (%s); please name one of them.",
    "In data block \"%s\" of the CIF file \"%s\", the cell is missing (_cell_length_a to _cell_angle_gamma).",
    "In data block \"%s\" of the CIF file \"%s\", %s is missing.",
    "In data block \"%s\" of the CIF file \"%s\", %s is no number: \"%s\".",
    "In data block \"%s\" of the CIF file \"%s\", %s must be greater than 0, read: %s.",
    "In data block \"%s\" of the CIF file \"%s\", %s must lie between 0 and 180 degrees, read: %s.",
    "In data block \"%s\" of the CIF file \"%s\", the cell angles %s, %s, %s degrees give no cell with a volume.",
    "In data block \"%s\" of the CIF file \"%s\", the symmetry operation \"%s\" (%s) cannot be used: %l.",
    "In data block \"%s\" of the CIF file \"%s\", the space group is missing (_space_group_name_H-M_alt, "
    "_symmetry_space_group_name_H-M, _space_group_IT_number, _space_group_name_Hall or the symmetry operations).",
    "In data block \"%s\" of the CIF file \"%s\", no known space group is given: %l.",
    "In data block \"%s\" of the CIF file \"%s\", the atom \"%s\" has no position (_atom_site_fract_x, _y, _z).",
    "In data block \"%s\" of the CIF file \"%s\", the atom sites cannot be read: %l",
    "Space group from the file's symmetry operations (%s): %s with its origin moved, not the table's setting; the "
    "file's origin lies at %s of the table's setting.",
    "The file names \"%s\" (%s), but its operations are those of %s.",
    "Space group from the file's symmetry operations (%s): %s operations in a setting the table does not know; "
    "the file gives no name.",
    "Space group from the file's symmetry operations (%s): %s operations in a setting the table does not know; "
    "the name comes from %s.",
    "The file's symmetry operations (%s) form no space group; the space group comes from %s.",
    "The file names %s without an origin choice (%s): origin choice %s (%s) is taken, as only it fits the file's %l.",
    "The file names %s without an origin choice (%s): origin choice 1 (%s) is taken, the table's first; the file "
    "gives no site multiplicities or Wyckoff symbols. Origin choice 2 is named by \"%s:2\" or a Hall symbol.",
    "The file names %s without an origin choice (%s): origin choice 1 (%s) is taken, the table's first; the "
    "file's %l do not decide it. Origin choice 2 is named by \"%s:2\" or a Hall symbol.",
    "%s (%s operations)",
    "%s \"%s\"",
    "site multiplicities (_atom_site_symmetry_multiplicity)",
    "Wyckoff symbols (_atom_site_Wyckoff_symbol)",
    "%s",
    "longer than %s characters",
    "a number with more than 2 digits",
    "more than 8 terms in one coordinate",
    "the character '%s' (allowed are x, y, z, digits, + - / *)",
    "not three coordinates separated by commas",
    "no form such as x, -y, z+1/2",
    "rotation parts must be whole numbers from -2 to 2",
    "no rotation or rotoinversion of a lattice",
};

// Caption pieces. The prefixes end in a space so a value can follow; kCaptionNumberPrefix opens a
// parenthesis that nothing here closes. kCaptionTurnedFormat takes two strings, the turn and the
// crystal angle.
inline constexpr const char* kCaptionCellPrefix = "Cell ";
inline constexpr const char* kCaptionGroupPrefix = "Space group ";
inline constexpr const char* kCaptionNumberPrefix = "(No. ";
inline constexpr const char* kCaptionTurnedFormat = "turned by %s from crystal angle %s";
inline constexpr const char* kCaptionNotTurned = "not turned";
// Starts with a comma and two spaces so it joins onto the text before it. kCaptionOneLayerNote,
// starting with a space, may follow the layer number.
inline constexpr const char* kCaptionLayerPrefix = ",  layer l = ";
inline constexpr const char* kCaptionOneLayerNote = " (only this layer searched)";
inline constexpr const char* kCaptionFontMissingFormat = "The caption's font is missing or cannot be read: %s";

}  // namespace english

}  // namespace weissenberg
