// Reading the command line into a start request, with the checks that keep a value the
// program cannot use from reaching the crystal.
#include "session/command_line.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/crystal.h"
#include "session/model_texts.h"

namespace weissenberg {

namespace {

constexpr size_t kCellValues = 7;  // a b c alpha beta gamma lambda; the values after them are the group
const char* const kValueNames[] = {"a", "b", "c", "alpha", "beta", "gamma", "lambda"};

// Angles from 1 up to this many degrees make no cell anyone types, but are what a calculator
// gives for the usual angles in radians (60 to 150 degrees are 1.047 to 2.618).
constexpr double kRadiansBelow = 3.2;
// A cell whose volume is below this fraction of a b c is taken for a typing error (an angle
// of 0.06 degrees beside two right ones).
constexpr double kLeastVolumeFraction = 1e-3;
// Wavelengths in Angstroem that a diffraction experiment uses: from high-energy electrons and
// gamma rays (some 0.001) to cold neutrons (some 20). Outside them a value is surely a typing
// error or another length unit: below, the sphere is so large that every lattice point near
// the origin counts as on it (double precision loses the 0.004 band at a radius of some 1e13);
// above, the sphere is hardly larger than the band itself (2/lambda = 0.02 at 100).
constexpr double kLeastLambda = 1e-3;
constexpr double kGreatestLambda = 100;

constexpr double kDegreesPerRadian = 57.29577951308232;  // 180 / pi

std::string shown(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

StartRequest failed(std::string message) {
    StartRequest r;
    r.kind = StartRequest::Kind::error;
    r.error = std::move(message);
    return r;
}

std::string shownPrecise(double v, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// "alpha = 1.5708", "alpha = 1.5708 und beta = 2", "alpha = 1, beta = 2 und gamma = 3".
std::string listed(const std::vector<std::string>& items, const UserTexts& t) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? t.listLastJoin : ", ";
        out += items[i];
    }
    return out;
}

// The angles that look like radians, or empty: every angle from 1 up to kRadiansBelow degrees.
std::string radiansProblem(const double cell[6], const UserTexts& t) {
    std::vector<std::string> typed, inDegrees;
    for (int i = 3; i < 6; ++i) {
        if (cell[i] >= 1 && cell[i] < kRadiansBelow) {
            typed.push_back(std::string(kValueNames[i]) + " = " + shown(cell[i]));
            inDegrees.push_back(shownPrecise(cell[i] * kDegreesPerRadian, "%.4g"));
        }
    }
    if (typed.empty()) return "";
    const bool one = typed.size() == 1;
    return fillIn(one ? t.radiansOneFormat : t.radiansSeveralFormat, {listed(typed, t), listed(inDegrees, t)});
}

// The space group of the values after lambda: one number (truncated toward zero, as always),
// or one Hermann-Mauguin or Hall symbol, which may stand in several values when it was typed
// with blanks and without quotes ("F d -3 m" as four values).
bool readSpaceGroup(const std::vector<std::string>& parts, StartRequest& r) {
    std::string text = parts.front();
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty()) return false;
        text += " " + parts[i];
    }
    // A number stands alone; several values can only be one symbol.
    const std::optional<double> number = parts.size() == 1 ? parseNumber(text) : std::nullopt;
    if (number) {
        r.spaceGroup = spaceGroupFromNumber(spaceGroupFromValue(*number));
        return true;
    }
    const std::optional<SpaceGroupChoice> symbol = spaceGroupFromSymbol(text, r.cell[3], r.cell[5]);
    if (!symbol) return false;
    r.spaceGroup = *symbol;
    r.nameGroup = true;
    return true;
}

}  // namespace

std::optional<double> parseNumber(const std::string& text) {
    std::string t = text;
    // A decimal comma (1,5418) is a decimal point, as a German keyboard types it.
    if (t.find(',') != std::string::npos && t.find('.') == std::string::npos) {
        const size_t comma = t.find(',');
        if (t.find(',', comma + 1) == std::string::npos) t[comma] = '.';
    }
    const char* begin = t.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return std::nullopt;
    // Hexadecimal numbers are no way a user writes a cell.
    if (t.find_first_of("xX") != std::string::npos) return std::nullopt;
    return v;
}

int spaceGroupFromValue(double value) {
    // Truncation toward zero is defined only for values whose truncation fits an int;
    // everything else (huge values, infinities, NaN) selects no conditions.
    const double below = static_cast<double>(INT_MIN) - 1.0;  // exact in double
    const double above = static_cast<double>(INT_MAX) + 1.0;  // exact in double
    if (!(value > below && value < above)) return 0;
    return static_cast<int>(value);
}

std::string cellProblem(const double cell[6], double lambda, Language language) {
    const UserTexts& t = userTexts(language);
    for (int i = 0; i < 3; ++i) {
        if (!(std::isfinite(cell[i]) && cell[i] > 0))
            return fillIn(t.edgeProblemFormat, {kValueNames[i], shown(cell[i])});
    }
    for (int i = 3; i < 6; ++i) {
        if (!(std::isfinite(cell[i]) && cell[i] > 0 && cell[i] < 180))
            return fillIn(t.angleProblemFormat, {kValueNames[i], shown(cell[i])});
    }
    if (!(std::isfinite(lambda) && lambda > 0)) return fillIn(t.lambdaProblemFormat, {shown(lambda)});
    const std::string radians = radiansProblem(cell, t);
    if (!radians.empty()) return radians;
    // Three angles make a cell exactly when each is below the sum of the other two and all
    // three are below 360 degrees (then the volume factor is positive).
    const double al = cell[3], be = cell[4], ga = cell[5];
    if (!(al < be + ga && be < al + ga && ga < al + be && al + be + ga < 360))
        return fillIn(t.noCellFormat, {shown(al), shown(be), shown(ga)});
    const double v = cellVolumeFactor(al, be, ga);  // (V / abc)^2
    const double fraction = v > 0 ? std::sqrt(v) : 0.0;
    if (!(fraction >= kLeastVolumeFraction))
        return fillIn(t.flatCellFormat, {shown(al), shown(be), shown(ga), shownPrecise(fraction, "%.2g")});
    // The volume abc sqrt(v) and the reciprocal lengths must be finite and non-zero numbers.
    const double volume = cell[0] * cell[1] * cell[2] * std::sqrt(v);
    const double smallest = std::fmin(cell[0], std::fmin(cell[1], cell[2]));
    const double largest = std::fmax(cell[0], std::fmax(cell[1], cell[2]));
    if (!(std::isfinite(volume) && volume > 0 && std::isfinite(largest * largest / volume) &&
          std::isfinite(volume / (smallest * smallest)) && volume / (smallest * smallest) > 0))
        return fillIn(t.infiniteCellFormat, {shown(cell[0]), shown(cell[1]), shown(cell[2])});
    if (!(lambda >= kLeastLambda && lambda <= kGreatestLambda)) {
        const double diameter = 2 / lambda;
        std::string cause;
        if (!std::isfinite(diameter))
            cause = fillIn(t.lambdaNoDiameterFormat, {shown(diameter)});
        else if (lambda < kLeastLambda)
            cause = t.lambdaTooSmall;
        else
            cause = fillIn(t.lambdaTooLargeFormat, {shown(diameter)});
        return fillIn(t.lambdaOutOfRangeFormat, {shown(lambda), cause, t.lambdaRange});
    }
    return "";
}

std::string usageText(const std::string& programName, Language language) {
    // Every "%s" of the text is the program's name.
    const std::string text = userTexts(language).usageText;
    std::string usage;
    size_t from = 0;
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", from)) {
        usage += text.substr(from, at - from) + programName;
        from = at + 2;
    }
    return usage + text.substr(from);
}

bool runsWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--export") == 0) return true;
    }
    return false;
}

namespace {
StartRequest readValues(const std::vector<std::string>& args, Language language);
}  // namespace

Language requestedLanguage(const std::vector<std::string>& args) {
    Language language = Language::german;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--lang") languageFromCode(args[i + 1], &language);
    return language;
}

StartRequest readStartRequest(const std::vector<std::string>& args) {
    // The language first, wherever it stands: it is the language of everything else.
    Language language = Language::german;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--lang") continue;
        if (i + 1 >= args.size()) return failed(fillIn(userTexts(language).missingOptionValueFormat, {"--lang"}));
        if (!languageFromCode(args[i + 1], &language))
            return failed(fillIn(userTexts(language).badLanguageFormat, {args[i + 1]}));
    }
    StartRequest r = readValues(args, language);
    r.language = language;
    return r;
}

namespace {

// The arguments but --lang.
StartRequest readValues(const std::vector<std::string>& args, Language language) {
    const UserTexts& t = userTexts(language);
    StartRequest r;
    std::vector<std::string> values;
    std::string cifBlock;
    bool cifGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        if (a == "--help") {
            r.kind = StartRequest::Kind::help;
            return r;
        }
        if (a == "--uebung") {
            r.exportOptions.exercise = true;
            continue;
        }
        if (a == "--lang") {
            ++i;
            continue;
        }
        if (a == "--cif" || a == "--export" || a == "--turn" || a == "--layer" || a == "--block" ||
            a == "--kamera-mm") {
            if (!hasNext) return failed(fillIn(t.missingOptionValueFormat, {a}));
            const std::string& v = args[++i];
            if (a == "--cif") {
                cifGiven = true;
                r.cifPath = v;
            } else if (a == "--block") {
                cifBlock = v;
            } else if (a == "--export") {
                r.exportRun = true;
                r.exportOptions.dir = v;
            } else if (a == "--kamera-mm") {
                const std::optional<double> diameter = parseNumber(v);
                if (!diameter || !(*diameter >= 1 && *diameter <= 1000))
                    return failed(fillIn(t.badCameraFormat, {v}));
                r.cameraDiameterMm = *diameter;
            } else if (a == "--turn") {
                const std::optional<double> turn = parseNumber(v);
                if (!turn || !std::isfinite(*turn) || *turn < 0 || *turn > 36000)
                    return failed(fillIn(t.badTurnFormat, {v}));
                r.exportOptions.turnDegrees = *turn;
            } else {
                const std::optional<double> layer = parseNumber(v);
                if (!layer || *layer != std::floor(*layer) || std::fabs(*layer) > 1000)
                    return failed(fillIn(t.badLayerFormat, {v}));
                r.exportOptions.layer = static_cast<int>(*layer);
            }
            continue;
        }
        values.push_back(a);
    }
    if (r.exportOptions.exercise && !r.exportRun)
        return failed(t.worksheetWithoutExport);
    // A file named *.cif in the first place reads as --cif FILE.
    if (!cifGiven && !values.empty() && values[0].size() > 4 &&
        (values[0].compare(values[0].size() - 4, 4, ".cif") == 0 ||
         values[0].compare(values[0].size() - 4, 4, ".CIF") == 0)) {
        cifGiven = true;
        r.cifPath = values[0];
        values.erase(values.begin());
    }

    if (cifGiven) {
        if (values.empty()) return failed(fillIn(t.cifWithoutLambdaFormat, {r.cifPath}));
        if (values.size() > 1) return failed(fillIn(t.cifTooManyFormat, {r.cifPath, values[1]}));
        const std::optional<double> lambda = parseNumber(values[0]);
        if (!lambda) return failed(fillIn(t.notANumberFormat, {"lambda", values[0]}));
        CifReading reading = readCifFile(r.cifPath, cifBlock);
        if (!reading.crystal) return failed(cifMessageText(reading.error, language));
        const CifCrystal& c = *reading.crystal;
        const double cell[6] = {c.a, c.b, c.c, c.alpha, c.beta, c.gamma};
        std::copy(cell, cell + 6, r.cell);
        r.lambda = *lambda;
        const std::string problem = cellProblem(r.cell, r.lambda, language);
        if (!problem.empty()) return failed(r.cifPath + ": " + problem);
        r.spaceGroup = c.spaceGroup;
        r.nameGroup = true;
        r.echo.assign(r.cell, r.cell + 6);
        r.echo.push_back(r.lambda);
        r.echo.push_back(r.spaceGroup.number);
        r.cif = std::move(reading.crystal);
        r.kind = StartRequest::Kind::run;
        return r;
    }

    if (values.size() < 7) {
        if (r.exportRun) return failed(t.exportMissingValues);
        r.kind = StartRequest::Kind::usage;
        return r;
    }
    for (size_t i = 0; i < kCellValues; ++i) {
        const std::optional<double> v = parseNumber(values[i]);
        if (!v) return failed(fillIn(t.notANumberFormat, {kValueNames[i], values[i]}));
        (i < 6 ? r.cell[i] : r.lambda) = *v;
        r.echo.push_back(*v);
    }
    const std::string problem = cellProblem(r.cell, r.lambda, language);
    if (!problem.empty()) return failed(problem);
    r.spaceGroup = spaceGroupFromNumber(1);
    if (values.size() > kCellValues) {
        // Every value after lambda belongs to the one space group: a symbol typed with blanks.
        std::string group = values[kCellValues];
        for (size_t i = kCellValues + 1; i < values.size(); ++i) group += " " + values[i];
        const bool several = values.size() > kCellValues + 1;
        if (!readSpaceGroup({values.begin() + kCellValues, values.end()}, r))
            return failed(fillIn(t.unknownGroupFormat, {group, several ? t.groupInSeveralValuesNote : ""}));
        const std::optional<double> number = several ? std::nullopt : parseNumber(group);
        r.echo.push_back(number ? *number : r.spaceGroup.number);
    }
    r.kind = StartRequest::Kind::run;
    return r;
}

}  // namespace

}  // namespace weissenberg
