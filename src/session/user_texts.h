// The German texts every front end shows the same way: the windows' titles, the names of the
// files saved, the help box and the pop-up menu's entries (also the web page's button row),
// each entry with the command value it hands on, the films' legend and labels, the console
// lines of the commands and of the exercises, the command line's messages about values, the
// start's lattice warning and the headless export's lines; and the table (UserTexts) through
// which the program reads them in the language chosen. The English texts are in user_texts_en.h.
#pragma once

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace weissenberg {

// The language of the user's texts: German unless the command line (--lang en) or the page
// asks for English.
enum class Language { german, english };

// The windows' own titles (the web page's panel captions).
inline constexpr const char* kMainWindowTitle = "Reziprokes Gitter";
inline constexpr const char* kRotationWindowTitle = "Drehkristallaufnahme";
inline std::string weissenbergWindowTitle(int layer) {
    return "Weissenberg " + std::to_string(layer) + ". Schicht";
}
// Said in a film's title while it no longer follows the main window.
inline constexpr const char* kFrozenFilmNote = " (angehalten)";

// The files of a saved set: "weissenberg-<number>-haupt.png" and so on (p on the desktop and
// the page), and the same names without prefix and number (the headless export's directory).
inline constexpr const char* kSavedSetPrefix = "weissenberg-";
inline constexpr const char* kMainPictureFile = "haupt.png";
inline constexpr const char* kRotationPictureFile = "drehkristall.png";
inline constexpr const char* kWeissenbergPictureFile = "weissenberg.png";
inline constexpr const char* kLogFile = "protokoll.csv";
inline constexpr const char* kCrossingTableFile = "reflexe.csv";  // one row per crossing of the sphere

// The help box "Hinweis" at start-up.
inline constexpr const char* kHelpTitle = "Hinweis";
inline constexpr const char* kHelpText =
    "Demonstrationsprogramm zur Weissenberg-Geometrie\n"
    "-w-a-s-d-Tasten (oder linke Maustaste): Kammerarotation\n"
    "Pfeiltasten: Kristallrotation\n"
    "Maus ueber einem Punkt: seine Indizes\n"
    "b: Legende und Skalen der Filme ein/aus\n"
    "p: Bilder und Protokoll speichern\n"
    "i: Intensitaeten (Atome aus einer CIF-Datei) ein/aus\n"
    "u: Uebung (Flecken indizieren), f: einen Reflex suchen\n"
    "c: Farben fuer Farbfehlsichtige ein/aus\n"
    "Menue: rechte Maustaste";

// The console lines of the palette switch (c).
inline constexpr const char* kSafeColoursOnLine = "Farben fuer Farbfehlsichtige (Okabe-Ito)";
inline constexpr const char* kSafeColoursOffLine = "Farben wie gewohnt";

inline constexpr const char* kMenuDivider = "________________________________";

struct MenuEntry {
    const char* caption;
    int value;  // for menuCommand: function-key code, a letter ('x', 'b', 'p', 'u'), Escape (27) or 0 for a divider
};

inline constexpr MenuEntry kMenuEntries[] = {
    {"Reziproke Gitterpunkte ein/aus(F1)", 1},
    {"Lade Ausgangsposition [+shift fuer Kammera] (F2)", 2},
    {"Lichteffekte kurzzeitig aus(F3)", 3},
    {"Ewaldkugel ein/aus(F4)", 4},
    {"Nur Reflexe aus aktueller Schicht(F5)", 5},
    {"Transparenz ein/aus(F6)", 6},
    {kMenuDivider, 0},
    {"Rotationsaufnahme (Drehkristall)(F7)", 7},
    {"Weissenberg 0. Schicht(F8,0)", 8},
    {"Weissenberg 1. Schicht(F9,1)", 9},
    {"Rotation aus(F11)", 11},
    {"Rotation an(F12)", 12},
    {kMenuDivider, 0},
    {"Achsen ein/aus(x)", 120},
    {"Legende und Skalen ein/aus(b)", 'b'},
    {"Bilder und Protokoll speichern(p)", 'p'},
    {"Farben fuer Farbfehlsichtige ein/aus(c)", 'c'},
    {kMenuDivider, 0},
    {"Uebung ein/aus(u)", 'u'},
    {"Reflex suchen, Markierung weg(f)", 'f'},
    {"Uebung: Achse entlang der Drehachse(g)", 'g'},
    {kMenuDivider, 0},
    {"Beenden (q,ESC)", 27},
};

// The films' legend: the row of every other reflection, and the Weissenberg film's rule for
// h = k = 0.
inline constexpr const char* kLegendOthers = "alle anderen";
inline constexpr const char* kLegendSameAsBefore = "h = k = 0: wie der Punkt davor";
// A film spot's label: indices and crystal angle, and the layer on the rotation film.
inline constexpr const char* kSpotLabelFormat = "(%d %d %d)  Winkel %.1f\u00b0";
inline constexpr const char* kSpotLayerFormat = "  Schicht %d";

// Console lines of the intensity look (i), of saving (p) and of start-up.
inline constexpr const char* kNoAtomsLine =
    "Keine Atomlagen bekannt: die Intensitaeten brauchen eine CIF-Datei mit Atomen "
    "(weissenberg --cif DATEI lambda).";
inline constexpr const char* kIntensityOnLine = "Intensitaeten: Punktgroesse nach |F|^2, ausgeloeschte Reflexe ausgelassen";
inline constexpr const char* kIntensityOffLine = "Intensitaeten aus";
inline constexpr const char* kSavedPrefix = "Gespeichert: ";
inline constexpr const char* kNotSavedPrefix = "Nicht gespeichert: ";
inline constexpr const char* kGreeting = "Hallo!";
inline constexpr const char* kUsageBoxFormat = "Bitte von der Eingabe-Aufforderung mit '%s a b c alpha beta gamma lambda' starten.";
inline constexpr const char* kUsageLineFormat = "Bitte mit '%s a b c alpha beta gamma lambda' starten";
inline constexpr const char* kInputErrorTitle = "Eingabefehler";
inline constexpr const char* kMissingValuesLine = "Bitte die Werte a b c alpha beta gamma lambda angeben.";
inline constexpr const char* kCifFileLineFormat = "CIF-Datei %s, Datenblock %s";
inline constexpr const char* kGroupLinePrefix = "Raumgruppe ";  // then the group's name
// The usage text of --help; every %s is the program's name as typed.
inline constexpr const char* kUsageText =
    "Aufruf:\n"
    "  %s a b c alpha beta gamma lambda [Raumgruppe]\n"
    "  %s --cif DATEI lambda\n"
    "  %s --export VERZEICHNIS [--turn GRAD] [--layer N] [--uebung] (Werte wie oben)\n"
    "a, b, c und lambda in Angstroem (lambda von 0.001 bis 100), Winkel in Grad;\n"
    "Dezimalpunkt oder Dezimalkomma. Raumgruppe als Nummer (1 bis 230) oder Symbol\n"
    "(z. B. P21/c, Fm-3m, F d -3 m, P 21/b 21/c 21/a). --block NAME waehlt den Datenblock\n"
    "einer CIF-Datei. --kamera-mm D: Durchmesser des Filmzylinders in mm (57.3: 1 mm Film\n"
    "= 2 Grad 2 theta; der Weissenberg-Film laeuft 1 mm je 2 Grad Drehung).\n"
    "--uebung: die Filme als Arbeitsblatt (eine Farbe, ohne Farbcode), dazu reflexe.csv.\n"
    "--lang en: englische Texte, --lang de: deutsche (so ohne Angabe).\n";

// Console lines of a huge cell: the index range cut (|h|, |k|, |l| and the points), the
// lattice points hidden at the start (their number), the balls drawn (found, drawn).
inline constexpr const char* kRangeCutFormat =
    "Die Zelle ist fuer diese Wellenlaenge sehr gross: gezeigt und abgesucht werden nur die "
    "Indizes |h| <= %d, |k| <= %d, |l| <= %d (hoechstens etwa %.0f Gitterpunkte).";
inline constexpr const char* kHiddenPointsFormat =
    "Etwa %.0f Gitterpunkte in der Grenzkugel: so dicht verdecken sie Ewaldkugel und Reflexe, "
    "darum sind sie zu Beginn ausgeblendet. F1 zeigt sie.";
inline constexpr const char* kDrawnCutFormat =
    "Die Zelle ist fuer diese Wellenlaenge sehr gross: %zu Reflexe liegen auf der Ewaldkugel; "
    "gezeichnet werden nur %zu davon (Kugeln und Strahlen), gleichmaessig ausgewaehlt, "
    "da mehr zu viel Speicher und Zeichenzeit kostet.";

// The exercises (keys u, f, g and the answers typed): the console lines, the prompts of the
// answer line, the hints for an answer that cannot be read, the replies and the score.
inline constexpr const char* kExerciseOnLine =
    "Uebung ein: einen Fleck auf einem Film anklicken und h k l eingeben "
    "(Return prueft, Esc bricht ab); g: die Achse entlang der Drehachse angeben.";
inline constexpr const char* kExerciseOffLine = "Uebung aus";
inline constexpr const char* kNoFindInExerciseLine = "In der Uebung wird kein Reflex gesucht (u beendet sie).";
inline constexpr const char* kMarkRemovedLine = "Markierung entfernt";
inline constexpr const char* kAxisOnlyInExerciseLine = "Die Achse wird in der Uebung bestimmt (u).";
inline constexpr const char* kNoLayerLinesLine =
    "Keine Schichtlinien: keine Gitterachse liegt entlang der Drehachse (F2: Ausgangslage).";
inline constexpr const char* kNoLayerLinesAnyMoreLine =
    "Keine Schichtlinien mehr: keine Gitterachse liegt entlang der Drehachse.";
inline constexpr const char* kAnswerCancelledLine = "Eingabe abgebrochen";
inline constexpr const char* kSpotPrompt = "Indizes h k l des Flecks: ";
inline constexpr const char* kFindPrompt = "Reflex suchen, h k l: ";
inline constexpr const char* kAxisPrompt = "Achse entlang der Drehachse in \u00c5: ";
inline constexpr const char* kIndicesHint = "Bitte drei ganze Zahlen h k l eingeben, z. B. 1 -1 0.";
inline constexpr const char* kAxisHint = "Bitte eine positive Zahl eingeben: die Achsenlaenge in Angstroem, z. B. 5,4.";
inline constexpr const char* kRightReply = "richtig";
inline constexpr const char* kWrongReply = "falsch";
inline constexpr const char* kTooLongReply = "falsch, zu lang";
inline constexpr const char* kTooShortReply = "falsch, zu kurz";
// The reply to an axis length: the number and one of the three replies above.
inline constexpr const char* kAxisReplyFormat = "Achse %g \u00c5: %s";
// The reply to a reflection to find: its indices "(1 -1 0)".
inline constexpr const char* kMarkedReplyFormat = "Reflex %s markiert (f: Markierung weg)";
// The score: right answers, answers.
inline constexpr const char* kScoreFormat = "Uebung: %d von %d richtig";

// The console line once the crossing table is full; %d is the number of rows it takes.
inline constexpr const char* kCrossingTableFullFormat =
    "Die Reflextabelle ist voll (%d Durchgaenge durch die Ewaldkugel): weitere Durchgaenge werden "
    "nicht aufgenommen; z leert Protokoll und Tabelle.";

// The command line's messages about values that cannot be used; every %s is filled in by
// fillIn in the order named.
// Joins the last two of a list: "alpha = 1, beta = 2 und gamma = 3".
inline constexpr const char* kListLastJoin = " und ";
// Angles that look like radians: the values as typed, then in degrees; one angle, several.
inline constexpr const char* kRadiansOneFormat =
    "Winkel werden in Grad angegeben: %s sieht aus wie Bogenmass (das waeren %s Grad). Winkel von 1 bis 3,2 Grad "
    "nimmt das Programm nicht an.";
inline constexpr const char* kRadiansSeveralFormat =
    "Winkel werden in Grad angegeben: %s sehen aus wie Bogenmass (das waeren %s Grad). Winkel von 1 bis 3,2 Grad "
    "nimmt das Programm nicht an.";
// A cell edge, an angle, lambda that cannot be: the value's name and the value.
inline constexpr const char* kEdgeProblemFormat =
    "Ungueltiger Wert fuer %s: %s. Erlaubt sind Zellkanten groesser als 0.";
inline constexpr const char* kAngleProblemFormat =
    "Ungueltiger Wert fuer %s: %s. Erlaubt sind Winkel zwischen 0 und 180 Grad (beide ausgeschlossen).";
inline constexpr const char* kLambdaProblemFormat =
    "Ungueltiger Wert fuer lambda: %s. Erlaubt sind Wellenlaengen groesser als 0.";
// Angles that make no cell; a cell (almost) without volume, V as a fraction of a b c; a cell
// whose volume or reciprocal axes are no finite numbers.
inline constexpr const char* kNoCellFormat =
    "Die Winkel alpha = %s, beta = %s, gamma = %s ergeben keine Zelle: jeder Winkel muss kleiner sein als die "
    "Summe der beiden anderen, und alle drei zusammen kleiner als 360 Grad.";
inline constexpr const char* kFlatCellFormat =
    "Die Zelle mit alpha = %s, beta = %s, gamma = %s hat (fast) kein Volumen: V = %s a b c. Erlaubt sind Zellen "
    "mit einem Volumen von mindestens 0,001 a b c.";
inline constexpr const char* kInfiniteCellFormat =
    "Die Zelle mit a = %s, b = %s, c = %s hat kein endliches Volumen; erlaubt sind Zellen, deren Volumen und "
    "reziproke Achsen endliche Zahlen groesser als 0 sind.";
// A wavelength outside the range experiments use: the value, the cause (one of the three
// below) and the range.
inline constexpr const char* kLambdaOutOfRangeFormat = "Ungueltiger Wert fuer lambda: %s %s %s";
inline constexpr const char* kLambdaNoDiameterFormat = "ist zu klein: 2/lambda = %s ist keine endliche Zahl.";
inline constexpr const char* kLambdaTooSmall =
    "ist zu klein: keine Beugung nutzt eine so kurze Wellenlaenge (eine andere Laengeneinheit?).";
inline constexpr const char* kLambdaTooLargeFormat =
    "ist zu gross: die Ewaldkugel (Durchmesser 2/lambda = %s) waere kaum groesser als das Band von 0.004, in dem "
    "ein Punkt als auf ihr gilt.";
inline constexpr const char* kLambdaRange =
    "Erlaubt sind Wellenlaengen von 0.001 bis 100 Angstroem; lambda und die Zellkanten werden in Angstroem gelesen.";
// The options' messages: an option without its value, a value that cannot be (the value as typed).
inline constexpr const char* kMissingOptionValueFormat = "Nach %s fehlt ein Wert.";
inline constexpr const char* kBadLanguageFormat = "Ungueltiger Wert fuer --lang: \"%s\". Erlaubt sind de und en.";
inline constexpr const char* kBadCameraFormat =
    "Ungueltiger Wert fuer --kamera-mm: \"%s\". Erlaubt sind Kameradurchmesser von 1 bis 1000 mm.";
inline constexpr const char* kBadTurnFormat =
    "Ungueltiger Wert fuer --turn: \"%s\". Erlaubt sind Drehwinkel von 0 bis 36000 Grad.";
inline constexpr const char* kBadLayerFormat =
    "Ungueltiger Wert fuer --layer: \"%s\". Erlaubt sind ganze Zahlen von -1000 bis 1000.";
inline constexpr const char* kWorksheetWithoutExport =
    "--uebung gilt nur mit --export VERZEICHNIS (ein Arbeitsblatt ohne Fenster).";
// A CIF file's command line: lambda missing, more after lambda (the file, the first value too many).
inline constexpr const char* kCifWithoutLambdaFormat = "Nach der CIF-Datei %s fehlt die Wellenlaenge lambda.";
inline constexpr const char* kCifTooManyFormat =
    "Nach der CIF-Datei %s und lambda steht \"%s\": mit einer CIF-Datei folgt auf lambda nichts mehr, die "
    "Raumgruppe kommt aus der Datei.";
// A value that is no number: its name, as typed.
inline constexpr const char* kNotANumberFormat = "Ungueltiger Wert fuer %s: \"%s\" ist keine Zahl.";
inline constexpr const char* kExportMissingValues = "Fuer --export fehlen Werte: a b c alpha beta gamma lambda.";
// A space group not known (as typed, and the note when it stood in several values).
inline constexpr const char* kUnknownGroupFormat =
    "Unbekannte Raumgruppe: \"%s\"%s. Erlaubt sind die Nummern 1 bis 230 und Hermann-Mauguin- oder "
    "Hall-Symbole, z. B. P21/c, \"P 1 21/c 1\", Fm-3m, \"-P 2ybc\".";
inline constexpr const char* kGroupInSeveralValuesNote = " (alle Werte nach lambda als eine Raumgruppe gelesen)";

// The start's warning about a cell that does not fit its group's lattice: the group, and what
// its lattice asks (one of the names below, in the order of LatticeDemand after none). A group
// known by its number only is named "Nr. <number>".
inline constexpr const char* kLatticeMismatchFormat =
    "Warnung: Die Zelle passt nicht zum Gitter der Raumgruppe %s (%s); gerechnet wird mit der Zelle wie angegeben.";
inline constexpr const char* kLatticeDemandNames[] = {
    "monoklin, Achse a: beta = gamma = 90 Grad",
    "monoklin, Achse b: alpha = gamma = 90 Grad",
    "monoklin, Achse c: alpha = beta = 90 Grad",
    "orthorhombisch: alpha = beta = gamma = 90 Grad",
    "tetragonal: a = b, alpha = beta = gamma = 90 Grad",
    "trigonal, rhomboedrische Achsen: a = b = c, alpha = beta = gamma",
    "trigonal: a = b, alpha = beta = 90 Grad, gamma = 120 Grad",
    "hexagonal: a = b, alpha = beta = 90 Grad, gamma = 120 Grad",
    "kubisch: a = b = c, alpha = beta = gamma = 90 Grad",
};
inline constexpr const char* kGroupNumberPrefix = "Nr. ";
// The name shown for a file's setting that is known by its operations alone, the file naming it
// nowhere.
inline constexpr const char* kUnnamedGroupName = "(ohne Namen)";

// The headless export's console lines: a failure (the prefix, then why), what is done (printf's
// format with the directory, the degrees turned, the steps, the layer and the worksheet note),
// each file written.
inline constexpr const char* kExportFailedPrefix = "Export fehlgeschlagen: ";
inline constexpr const char* kExportBadTurn = "der Drehwinkel muss eine Zahl ab 0 sein.";
inline constexpr const char* kExportNoDirectoryFormat = "das Verzeichnis \u201e%s\u201c kann nicht angelegt werden: %s";
inline constexpr const char* kExportEmptyPictureFormat = "das Bild \u201e%s\u201c ist leer.";
inline constexpr const char* kExportStartFormat =
    "Export nach %s: Drehung um %f Grad in %ld Schritten, Weissenberg %d. Schicht%s\n";
inline constexpr const char* kExportWorksheetNote = ", als Arbeitsblatt";
inline constexpr const char* kExportWrittenPrefix = "Geschrieben: ";
// Why the off-screen OpenGL could not start, one for each kind of OffscreenFailure in its
// order: "%s" takes width and height where it has a size, then the EGL error code (0x3001).
inline constexpr const char* kOffscreenFailureFormats[] = {
    "",
    "Off-screen-OpenGL: ung\u00fcltige Bildgr\u00f6\u00dfe %s x %s",
    ("Off-screen-OpenGL: EGL kennt die Plattform ohne Bildschirm nicht (EGL_MESA_platform_surfaceless; Paket "
     "libegl-mesa0)"),
    "Off-screen-OpenGL: eglGetPlatformDisplayEXT fehlt (EGL-Fehler %s)",
    "Off-screen-OpenGL: EGL l\u00e4sst sich nicht starten (EGL-Fehler %s)",
    "Off-screen-OpenGL: keine Pbuffer-Konfiguration mit RGBA8, Tiefenpuffer und OpenGL (EGL-Fehler %s)",
    "Off-screen-OpenGL: EGL bietet kein Desktop-OpenGL (EGL-Fehler %s)",
    "Off-screen-OpenGL: kein OpenGL-Kontext (Kompatibilit\u00e4tsprofil) (EGL-Fehler %s)",
    "Off-screen-OpenGL: kein Pbuffer von %s x %s Pixeln (EGL-Fehler %s)",
    "Off-screen-OpenGL: der Kontext l\u00e4sst sich nicht aktivieren (EGL-Fehler %s)",
    "Off-screen-OpenGL: kein Kontext offen",
};

// Why a file could not be saved (after "Nicht gespeichert: " or "Export fehlgeschlagen: "):
// the file and the reason; a file that is kept; the set's name up to its number when no
// number was free.
inline constexpr const char* kCannotWriteFormat = "Die Datei \u201e%s\u201c kann nicht geschrieben werden: %s";
inline constexpr const char* kFileExistsFormat = "Die Datei \u201e%s\u201c gibt es schon; sie wird nicht \u00fcberschrieben.";
inline constexpr const char* kNoFreeNumberFormat = "Keine freie Nummer f\u00fcr \u201e%s\u2026\u201c gefunden.";

// The reasons of failed file calls in German words, the system's own text after them in
// parentheses ("kein Platz mehr auf dem Datentraeger (No space left on device)"); an errno
// not in the table is said in the system's text alone, as English always is.
struct FileErrorWording {
    int errorNumber;
    const char* words;
};
inline constexpr FileErrorWording kFileErrorWordings[] = {
    {ENOSPC, "kein Platz mehr auf dem Datentraeger"},
    {EDQUOT, "das Speicherkontingent ist erschoepft"},
    {EFBIG, "die Datei waere zu gross"},
    {EACCES, "keine Berechtigung"},
    {EPERM, "nicht erlaubt"},
    {EROFS, "das Dateisystem ist nur lesbar"},
    {ENOENT, "die Datei oder das Verzeichnis gibt es nicht"},
    {ENOTDIR, "ein Teil des Pfades ist kein Verzeichnis"},
    {EISDIR, "das ist ein Verzeichnis"},
    {EEXIST, "die Datei gibt es schon"},
    {ENAMETOOLONG, "der Dateiname ist zu lang"},
    {ELOOP, "zu viele symbolische Verknuepfungen im Pfad"},
    {EIO, "Ein-/Ausgabefehler des Datentraegers"},
    {EMFILE, "zu viele offene Dateien in diesem Programm"},
    {ENFILE, "zu viele offene Dateien im System"},
    {EBUSY, "die Datei ist belegt"},
    {ETXTBSY, "die Datei ist belegt"},
    {EXDEV, "Umbenennen ueber Dateisystemgrenzen geht nicht"},
    {ENOTEMPTY, "das Verzeichnis ist nicht leer"},
    {EINVAL, "ungueltiges Argument"},
    {ENOMEM, "nicht genug Speicher"},
    {EAGAIN, "voruebergehend nicht moeglich"},
    {ESTALE, "die Netzwerkdatei ist nicht mehr gueltig"},
};

// The messages about a CIF file, one for each kind of message the reader gives (in the order
// of CifMessageKind; its comments name the values): "%s" takes the next value, "%l" the
// message's list of pieces, joined by ", ".
inline constexpr const char* kCifMessageFormats[] = {
    "",
    "Die CIF-Datei \"%s\" gibt es nicht.",
    "Die CIF-Datei \"%s\" ist ein Verzeichnis.",
    "Die CIF-Datei \"%s\" l\u00e4sst sich nicht lesen.",
    "Die CIF-Datei \"%s\" ist gr\u00f6\u00dfer als 64 MB.",
    "Die Datei \"%s\" ist keine lesbare CIF-Datei (%l).",
    "Die Datei \"%s\" ist keine lesbare CIF-Datei (Zeile %s, Spalte %s:%l).",
    "Die Datei \"%s\" ist keine lesbare CIF-Datei (Zeile %s, Datenblock %s:%l).",
    "Die CIF-Datei \"%s\" enth\u00e4lt keinen Datenblock (data_...).",
    "Die CIF-Datei \"%s\" hat keinen Datenblock \"%s\" (vorhanden: %s).",
    "Die CIF-Datei \"%s\" enth\u00e4lt %s Datenbl\u00f6cke, aber keinen mit einer Zelle (_cell_length_a).",
    "Die CIF-Datei \"%s\" enth\u00e4lt mehrere Datenbl\u00f6cke mit Zelle (%s); bitte einen davon angeben.",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" fehlt die Zelle (_cell_length_a bis _cell_angle_gamma).",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" fehlt %s.",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" ist %s keine Zahl: \"%s\".",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" muss %s gr\u00f6\u00dfer als 0 sein, gelesen: %s.",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" muss %s zwischen 0 und 180 Grad liegen, gelesen: %s.",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" ergeben die Zellwinkel %s, %s, %s Grad keine Zelle mit Volumen.",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" ist die Symmetrieoperation \"%s\" (%s) unbrauchbar: %l.",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" fehlt die Raumgruppe (_space_group_name_H-M_alt, "
    "_symmetry_space_group_name_H-M, _space_group_IT_number, _space_group_name_Hall oder die Symmetrieoperationen).",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" ist keine bekannte Raumgruppe angegeben: %l.",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" hat das Atom \"%s\" keine Lage (_atom_site_fract_x, _y, _z).",
    "Im Datenblock \"%s\" der CIF-Datei \"%s\" lassen sich die Atomlagen nicht lesen: %l",
    "Raumgruppe aus den Symmetrieoperationen der Datei (%s): %s mit verschobenem Ursprung, nicht die Aufstellung "
    "der Tabelle; der Ursprung der Datei liegt bei %s der Tabellenaufstellung.",
    "Die Datei nennt \"%s\" (%s), ihre Operationen sind aber die von %s.",
    "Raumgruppe aus den Symmetrieoperationen der Datei (%s): %s Operationen in einer Aufstellung, die die Tabelle "
    "nicht kennt; die Datei nennt keinen Namen.",
    "Raumgruppe aus den Symmetrieoperationen der Datei (%s): %s Operationen in einer Aufstellung, die die Tabelle "
    "nicht kennt; der Name kommt aus %s.",
    "Die Symmetrieoperationen der Datei (%s) bilden keine Raumgruppe; die Raumgruppe kommt aus %s.",
    "Die Datei nennt %s ohne Ursprungswahl (%s): genommen ist Ursprungswahl %s (%s), denn nur zu ihr passen die %l "
    "der Datei.",
    "Die Datei nennt %s ohne Ursprungswahl (%s): genommen ist Ursprungswahl 1 (%s), die erste der Tabelle; die "
    "Datei gibt keine Lagemultiplizit\u00e4ten oder Wyckoff-Symbole an. Ursprungswahl 2 nennt \"%s:2\" oder ein "
    "Hall-Symbol.",
    "Die Datei nennt %s ohne Ursprungswahl (%s): genommen ist Ursprungswahl 1 (%s), die erste der Tabelle; die %l "
    "der Datei entscheiden es nicht. Ursprungswahl 2 nennt \"%s:2\" oder ein Hall-Symbol.",
    "%s (%s Operationen)",
    "%s \"%s\"",
    "Lagemultiplizit\u00e4ten (_atom_site_symmetry_multiplicity)",
    "Wyckoff-Symbole (_atom_site_Wyckoff_symbol)",
    "%s",
    "laenger als %s Zeichen",
    "eine Zahl mit mehr als 2 Ziffern",
    "mehr als 8 Glieder in einer Koordinate",
    "das Zeichen '%s' (erlaubt sind x, y, z, Ziffern, + - / *)",
    "nicht drei durch Kommas getrennte Koordinaten",
    "keine Form wie x, -y, z+1/2",
    "Drehanteile muessen ganze Zahlen von -2 bis 2 sein",
    "keine Drehung oder Drehinversion eines Gitters",
};

// The CIF parser's (gemmi's) English messages in German, the original kept in parentheses:
// each entry is the start of an English message and its German wording.
struct CifParserWording {
    const char* original;
    const char* words;
};
inline constexpr CifParserWording kCifParserWordings[] = {
    {"Wrong number of values in the loop", "Die Zahl der Werte in der Schleife (loop_) passt nicht zu ihren Namen"},
    {"duplicate tag", "Ein Name (Tag) kommt doppelt vor"},
    {"duplicate block name", "Ein Datenblock kommt doppelt vor"},
    {"duplicate save_", "Ein save_-Rahmen kommt doppelt vor"},
    {"unterminated 'string'", "Eine Zeichenkette in '...' ist nicht geschlossen"},
    {"unterminated \"string\"", "Eine Zeichenkette in \"...\" ist nicht geschlossen"},
    {"unterminated text field", "Ein Textfeld (;...;) ist nicht geschlossen"},
    {"unnamed save_ frame", "Ein save_-Rahmen hat keinen Namen"},
    {"expected block header (data_)", "Erwartet wird ein Datenblock (data_...)"},
    {"has no value", "hat keinen Wert"},
    {"parse error", "Syntaxfehler"},
    {"Not found in", "Ein Wert fehlt in der Liste"},
    {"Cannot access", "Ein Wert fehlt"},
    {"Expected one value", "Erwartet wird ein einzelner Wert"},
};

// The caption of a saved or exported picture (its strip and its Description): the cell, the
// space group with its number, the turn (from which crystal angle) and the layer.
inline constexpr const char* kCaptionCellPrefix = "Zelle ";
inline constexpr const char* kCaptionGroupPrefix = "Raumgruppe ";
inline constexpr const char* kCaptionNumberPrefix = "(Nr. ";
inline constexpr const char* kCaptionTurnedFormat = "gedreht um %s ab Kristallwinkel %s";
inline constexpr const char* kCaptionNotTurned = "nicht gedreht";
inline constexpr const char* kCaptionLayerPrefix = ",  Schicht l = ";
inline constexpr const char* kCaptionOneLayerNote = " (nur diese Schicht abgesucht)";
// Said once when the caption's font (its path) cannot be read: the strip stays blank.
inline constexpr const char* kCaptionFontMissingFormat = "Die Schrift der Bildunterschrift fehlt oder ist unlesbar: %s";

// Every text above in one language.
struct UserTexts {
    const char* mainWindowTitle;
    const char* rotationWindowTitle;
    const char* weissenbergTitleFormat;  // printf's format with the layer
    const char* frozenFilmNote;
    const char* helpTitle;
    const char* helpText;
    const MenuEntry* menuEntries;
    size_t menuEntryCount;
    const char* legendOthers;
    const char* legendSameAsBefore;
    const char* spotLabelFormat;
    const char* spotLayerFormat;
    const char* safeColoursOnLine;
    const char* safeColoursOffLine;
    const char* noAtomsLine;
    const char* intensityOnLine;
    const char* intensityOffLine;
    const char* savedPrefix;
    const char* notSavedPrefix;
    const char* greeting;
    const char* usageBoxFormat;
    const char* usageLineFormat;
    const char* inputErrorTitle;
    const char* missingValuesLine;  // the page's start without all seven values
    const char* cifFileLineFormat;  // printf's format with the file and the block
    const char* groupLinePrefix;
    const char* rangeCutFormat;
    const char* hiddenPointsFormat;
    const char* drawnCutFormat;
    const char* usageText;
    const char* exerciseOnLine;
    const char* exerciseOffLine;
    const char* noFindInExerciseLine;
    const char* markRemovedLine;
    const char* axisOnlyInExerciseLine;
    const char* noLayerLinesLine;
    const char* noLayerLinesAnyMoreLine;
    const char* answerCancelledLine;
    const char* spotPrompt;
    const char* findPrompt;
    const char* axisPrompt;
    const char* indicesHint;
    const char* axisHint;
    const char* rightReply;
    const char* wrongReply;
    const char* tooLongReply;
    const char* tooShortReply;
    const char* axisReplyFormat;
    const char* markedReplyFormat;
    const char* scoreFormat;
    const char* crossingTableFullFormat;
    const char* listLastJoin;
    const char* radiansOneFormat;
    const char* radiansSeveralFormat;
    const char* edgeProblemFormat;
    const char* angleProblemFormat;
    const char* lambdaProblemFormat;
    const char* noCellFormat;
    const char* flatCellFormat;
    const char* infiniteCellFormat;
    const char* lambdaOutOfRangeFormat;
    const char* lambdaNoDiameterFormat;
    const char* lambdaTooSmall;
    const char* lambdaTooLargeFormat;
    const char* lambdaRange;
    const char* missingOptionValueFormat;
    const char* badLanguageFormat;
    const char* badCameraFormat;
    const char* badTurnFormat;
    const char* badLayerFormat;
    const char* worksheetWithoutExport;
    const char* cifWithoutLambdaFormat;
    const char* cifTooManyFormat;
    const char* notANumberFormat;
    const char* exportMissingValues;
    const char* unknownGroupFormat;
    const char* groupInSeveralValuesNote;
    const char* latticeMismatchFormat;
    const char* const* latticeDemandNames;  // nine, as kLatticeDemandNames
    const char* groupNumberPrefix;
    const char* unnamedGroupName;
    const char* exportFailedPrefix;
    const char* exportBadTurn;
    const char* exportNoDirectoryFormat;
    const char* exportEmptyPictureFormat;
    const char* exportStartFormat;  // printf's format, as above
    const char* exportWorksheetNote;
    const char* exportWrittenPrefix;
    const char* const* offscreenFailureFormats;  // one per kind, as kOffscreenFailureFormats
    const char* cannotWriteFormat;  // the file, the reason
    const char* fileExistsFormat;
    const char* noFreeNumberFormat;
    const FileErrorWording* fileErrorWordings;  // none: the system's text alone
    size_t fileErrorWordingCount;
    const char* const* cifMessageFormats;  // one per kind of CIF message, as kCifMessageFormats
    const CifParserWording* cifParserWordings;  // none: the parser's own words
    size_t cifParserWordingCount;
    const char* captionCellPrefix;
    const char* captionGroupPrefix;
    const char* captionNumberPrefix;
    const char* captionTurnedFormat;  // the turn, the crystal angle it started from
    const char* captionNotTurned;
    const char* captionLayerPrefix;
    const char* captionOneLayerNote;
    const char* captionFontMissingFormat;
};

// The texts of a language.
const UserTexts& userTexts(Language language);

// The text with each "%s" replaced by the next of the values, in order; "%s" beyond the values
// stay as they are, values beyond the "%s" are left out.
std::string fillIn(const char* text, std::initializer_list<std::string> values);
// The same with the values of a vector, and "%l" replaced by `list`; in one pass, so that a
// value's own "%s" or "%l" stays as it is.
std::string fillIn(const char* text, const std::vector<std::string>& values, const std::string& list);

// "Weissenberg <layer>. Schicht" in the language.
std::string weissenbergWindowTitle(int layer, Language language);

// The language of a --lang value ("de", "en"), false for any other.
bool languageFromCode(const std::string& code, Language* language);

}  // namespace weissenberg
