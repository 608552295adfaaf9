// Reading the command line: the crystal by its values (a b c alpha beta gamma lambda [space
// group as number or symbol, a symbol also in several values]) or from a CIF file (--cif FILE lambda), and the headless export
// (--export DIR [--turn DEGREES] [--layer N] [--uebung]) and the camera (--kamera-mm D); with
// a clear message (German or English) for every value that cannot be used.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/cif_input.h"
#include "model/film_geometry.h"
#include "model/space_group.h"
#include "session/user_texts.h"

namespace weissenberg {

struct ExportOptions {
    std::string dir;            // where the pictures and the log are written
    double turnDegrees = 360.0; // how far the crystal turns from its start orientation
    int layer = 0;              // layer of the Weissenberg photograph
    bool exercise = false;      // --uebung: the pictures in the exercise look (a worksheet)
};

struct StartRequest {
    enum class Kind {
        run,    // values read: start the program (or the export)
        usage,  // too few values for the plain form: the usage box
        help,   // --help: the usage text on standard output
        error,  // a value or file that cannot be used: `error` says which and what is allowed
    };
    Kind kind = Kind::usage;
    std::string error;                 // in the language asked for, one sentence or two; for Kind::error
    double cell[6] = {};               // a, b, c (the user's length unit); alpha, beta, gamma (degrees)
    double lambda = 0.0;               // wavelength, same unit as a, b, c
    std::vector<double> echo;          // values shown on the console, in order (at most eight)
    SpaceGroupChoice spaceGroup;       // the setting whose absences apply (number 1, P 1, when none is given)
    bool nameGroup = false;            // the group came from a symbol or a file: name it on the console
    std::optional<CifCrystal> cif;     // the file's crystal, with its atoms, when read from a CIF
    std::string cifPath;               // as given
    Language language = Language::german;  // --lang de|en: of the windows, the help and the console
    bool exportRun = false;            // --export: no window, pictures and log into options.dir
    ExportOptions exportOptions;
    double cameraDiameterMm = kCameraDiameterMm;  // --kamera-mm: the film cylinder the films are measured on
};

// Reads the arguments after the program's name (the toolkit's own options already removed).
StartRequest readStartRequest(const std::vector<std::string>& args);

// The language that --lang asks for (German when none is given or its value is no language),
// for what is said before the arguments are read.
Language requestedLanguage(const std::vector<std::string>& args);

// True when the arguments ask for something that runs without any window (--help, --export):
// then the toolkit must not be started, as there may be no display at all.
bool runsWithoutWindow(int argc, char** argv);

// The usage text that --help prints.
std::string usageText(const std::string& programName, Language language = Language::german);

// A number as the user may type it: decimal point or decimal comma, surrounding blanks
// allowed; nothing else in the text. nullopt when the text is no number.
std::optional<double> parseNumber(const std::string& text);

// The space-group value truncated toward zero; values outside the range of an int
// (and NaN) become 0, a number that selects no reflection conditions.
int spaceGroupFromValue(double value);

// Why the cell a b c alpha beta gamma and the wavelength cannot be used (in the language), or empty
// when they can: lengths and wavelength positive and finite, angles strictly between 0 and
// 180 degrees and none from 1 up to 3.2 degrees (radians typed for degrees), angles that make
// a cell (each below the sum of the other two, all three below 360 degrees) whose volume is
// at least 0.001 a b c, volume and reciprocal axes finite, and lambda from 1e-30 to 1e30.
std::string cellProblem(const double cell[6], double lambda, Language language = Language::german);

}  // namespace weissenberg
