// The German texts every front end shows the same way: the windows' titles, the names of the
// files saved, the help box and the pop-up menu's entries (also the web page's button row),
// each entry with the command value it hands on, the films' legend and labels, the console
// lines of the commands; and the table (UserTexts) through which the program reads them in
// the language chosen. The English texts are in user_texts_en.h.
#pragma once

#include <cstddef>
#include <string>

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
    "c: Farben fuer Farbfehlsichtige ein/aus\n"
    "u: Uebung (Flecken indizieren), f: einen Reflex suchen\n"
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
    "--uebung: die Filme als Arbeitsblatt (eine Farbe, ohne Farbcode), dazu reflexe.csv.\n";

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
    const char* rangeCutFormat;
    const char* hiddenPointsFormat;
    const char* drawnCutFormat;
    const char* usageText;
};

// The texts of a language.
const UserTexts& userTexts(Language language);

// "Weissenberg <layer>. Schicht" in the language.
std::string weissenbergWindowTitle(int layer, Language language);

// The language of a --lang value ("de", "en"), false for any other.
bool languageFromCode(const std::string& code, Language* language);

}  // namespace weissenberg
