// Command lines a user can get wrong, each run as the user runs the program. Words for
// numbers, empty values, lengths, angles and wavelengths of 0, negative, infinite or not a
// number are refused: the box "Eingabefehler" names the value, the console repeats it, the
// program ends with status 1 and no main window. Values that are odd but usable (the longest
// wavelength taken, 100, space groups outside an int, the toolkit's own options among them)
// start as always: the console lines up to the reciprocal
// cell, the help box, the main window, and an orderly end with status 0 on "q". Nothing from
// the toolkit or the sanitizers reaches stderr in either case.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_harness.h"

namespace {

const std::vector<std::string> kCell = {"5", "5", "5", "90", "90", "90"};
const char* const kCubicReciprocal = "0.200000 0.200000 0.200000   1.570796 1.570796 1.570796";

std::vector<std::string> cellWith(const std::vector<std::string>& cell, const std::string& lambda,
                                  const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = cell;
    args.push_back(lambda);
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string format(const char* f, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The values the program reads: the arguments without the toolkit's own options.
std::vector<std::string> valuesOf(const std::vector<std::string>& args) {
    std::vector<std::string> values;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-geometry") {
            ++i;  // and its value
            continue;
        }
        if (args[i] == "-iconic") continue;
        values.push_back(args[i]);
    }
    return values;
}

// The space-group number the program takes from a value: truncated toward zero; a value
// whose truncation is no int (or not a number) selects no conditions and reads as 0.
int spaceGroupOf(double v) {
    if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0)) return 0;
    return static_cast<int>(v);
}

// The console lines before the reciprocal cell, from the formats the program prints with:
// the greeting, "%f " for each value (the first eight), " Lambda: %f", "SPGN %d".
std::string expectedLeadingLines(const std::vector<std::string>& values) {
    std::string out = "Hallo!\n";
    const size_t given = values.size() < 8 ? values.size() : 8;
    for (size_t i = 0; i < given; ++i) out += format("%f ", std::atof(values[i].c_str()));
    out += format("\n Lambda: %f\n", std::atof(values[6].c_str()));
    const int spaceGroup = given >= 8 ? spaceGroupOf(std::atof(values[7].c_str())) : 1;
    out += "SPGN " + std::to_string(spaceGroup) + "\n";
    return out;
}

// One number as "%f" prints a double: digits, a point and six decimals, or inf or nan; a
// minus sign in front or not.
bool isPrintedDouble(const std::string& t) {
    const std::string s = !t.empty() && t[0] == '-' ? t.substr(1) : t;
    if (s == "inf" || s == "nan") return true;
    const size_t point = s.find('.');
    if (point == 0 || point == std::string::npos || s.size() - point - 1 != 6) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != point && (s[i] < '0' || s[i] > '9')) return false;
    return true;
}

// Three numbers, each followed by one blank but the last.
bool isThreeNumbers(const std::string& s) {
    const size_t first = s.find(' '), second = first == std::string::npos ? first : s.find(' ', first + 1);
    if (second == std::string::npos || s.find(' ', second + 1) != std::string::npos) return false;
    return isPrintedDouble(s.substr(0, first)) && isPrintedDouble(s.substr(first + 1, second - first - 1)) &&
           isPrintedDouble(s.substr(second + 1));
}

// The reciprocal cell's line: three lengths, three blanks, three angles.
bool hasReciprocalShape(const std::string& line) {
    const size_t gap = line.find("   ");
    return gap != std::string::npos && isThreeNumbers(line.substr(0, gap)) && isThreeNumbers(line.substr(gap + 3));
}

// A window with this exact title, viewable or not; 0 when none comes within `seconds`.
unsigned long anyWindowTitled(const std::string& title, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    do {
        const std::vector<unsigned long> ids =
            findWindows([&](const std::string& t) { return t == title; }, /*onlyViewable=*/false);
        if (!ids.empty()) return ids.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);
    return 0;
}

// A window that exists but is not viewable (started iconic under a window manager) is
// mapped first, so that it can take the keyboard.
unsigned long shownWindow(const std::string& title) {
    if (const unsigned long id = waitForWindow(title, 5)) return id;
    const unsigned long id = anyWindowTitled(title, 10);
    if (id == 0) return 0;
    mapWindow(id);
    return waitForWindow(title, 10);
}

struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* reciprocal;  // the exact line, or nullptr where only its shape is known
};

// Runs one command line through to "q"; answers what went wrong ("" when nothing did).
std::string runBadLine(const BadLine& c) {
    RunningProgram p = startProgram(c.args);
    std::string failure;
    const std::vector<std::string> values = valuesOf(c.args);
    const std::string leading = expectedLeadingLines(values);
    const unsigned long box = shownWindow("Hinweis");
    if (box == 0) {
        poll(p);
        stopProgram(p);
        return "no help box; stdout:\n" + p.out + "stderr:\n" + stderrText(p);
    }
    poll(p);
    if (p.out.rfind(leading, 0) != 0) {
        failure += "console lines:\n" + p.out + "want them to begin with:\n" + leading;
    } else {
        const std::string rest = p.out.substr(leading.size());
        const std::string line = rest.substr(0, rest.find('\n'));
        if (rest.find('\n') == std::string::npos) failure += "no reciprocal cell line; ";
        else if (c.reciprocal != nullptr && line != c.reciprocal) failure += "reciprocal cell " + line + "; ";
        else if (!hasReciprocalShape(line)) failure += "reciprocal cell has no shape: " + line + "; ";
        // A cell that is huge for the wavelength says that its index range is cut and that its
        // lattice points start hidden; nothing else comes before the box is closed.
        std::string after = rest.substr(rest.find('\n') + 1);
        for (const char* said : {"Die Zelle ist fuer diese Wellenlaenge sehr gross:", "Etwa "})
            if (after.rfind(said, 0) == 0) after = after.substr(after.find('\n') + 1);
        if (!after.empty()) failure += "more lines before the box is closed: " + rest + "; ";
    }
    pressKeys(box, "Return");
    const unsigned long mainWindow = shownWindow("Reziprokes Gitter");
    if (mainWindow == 0) {
        failure += "no main window; ";
    } else {
        pressKeys(mainWindow, "q");
    }
    if (!waitForExit(p, 20)) failure += "still running after q; ";
    else if (p.exitStatus != 0) failure += "exit status " + std::to_string(p.exitStatus) + "; ";
    stopProgram(p);
    const std::string err = stderrText(p);
    for (const char* report : {"freeglut", "AddressSanitizer", "runtime error", "LeakSanitizer"})
        if (err.find(report) != std::string::npos) failure += "stderr: " + err;
    waitForNoWindow("Reziprokes Gitter", 10);
    return failure;
}

}  // namespace

TEST(BadCommandLines, UsableOddValuesStartAndEndWithStatusZeroOnQ) {
    const BadLine lines[] = {
        {"wavelength 100", cellWith(kCell, "100"), kCubicReciprocal},
        {"space group 1e30", cellWith(kCell, "1.5418", {"1e30"}), kCubicReciprocal},
        {"space group -2147483649", cellWith(kCell, "1.5418", {"-2147483649"}), kCubicReciprocal},
        {"-geometry 800x600 among the values",
         {"5", "-geometry", "800x600", "5", "5", "90", "90", "90", "1.5418"}, kCubicReciprocal},
        {"-iconic", {"-iconic", "5", "5", "5", "90", "90", "90", "1.5418", "14"}, kCubicReciprocal},
    };
    for (const BadLine& c : lines) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runBadLine(c), "");
        std::printf("%-40s %.1f s\n", c.name,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

TEST(BadCommandLines, UnusableValuesAreRefusedWithStatusOne) {
    struct Refused {
        const char* name;
        std::vector<std::string> args;
        const char* line;  // the console line after the greeting, as the box shows it
    };
    const Refused lines[] = {
        {"a word for an edge", cellWith({"fuenf", "5", "5", "90", "90", "90"}, "1.5418"),
         "Ungueltiger Wert fuer a: \"fuenf\" ist keine Zahl."},
        {"every value a word", {"a", "b", "c", "alpha", "beta", "gamma", "lambda"},
         "Ungueltiger Wert fuer a: \"a\" ist keine Zahl."},
        {"every value empty", {"", "", "", "", "", "", ""}, "Ungueltiger Wert fuer a: \"\" ist keine Zahl."},
        {"an empty wavelength", cellWith(kCell, ""), "Ungueltiger Wert fuer lambda: \"\" ist keine Zahl."},
        {"edges 0", cellWith({"0", "0", "0", "90", "90", "90"}, "1.5418"),
         "Ungueltiger Wert fuer a: 0. Erlaubt sind Zellkanten groesser als 0."},
        {"negative edges", cellWith({"-5", "-5", "-5", "90", "90", "90"}, "1.5418"), "Ungueltiger Wert fuer a: -5."},
        {"angles 0", cellWith({"5", "5", "5", "0", "0", "0"}, "1.5418"),
         "Ungueltiger Wert fuer alpha: 0. Erlaubt sind Winkel zwischen 0 und 180 Grad (beide ausgeschlossen)."},
        {"negative angles", cellWith({"5", "5", "5", "-90", "-90", "-90"}, "1.5418"), "Ungueltiger Wert fuer alpha: -90."},
        {"an angle of 180", cellWith({"5", "5", "5", "90", "180", "90"}, "1.5418"), "Ungueltiger Wert fuer beta: 180."},
        {"wavelength 0", cellWith(kCell, "0"), "Ungueltiger Wert fuer lambda: 0."},
        {"negative wavelength", cellWith(kCell, "-1.5418"), "Ungueltiger Wert fuer lambda: -1.5418."},
        {"wavelength inf", cellWith(kCell, "inf"), "Ungueltiger Wert fuer lambda: inf."},
        {"wavelength nan", cellWith(kCell, "nan"), "Ungueltiger Wert fuer lambda: nan."},
        {"an edge of 1e308 and an angle nan", cellWith({"1e308", "5", "5", "nan", "90", "90"}, "1.5418"),
         "Ungueltiger Wert fuer alpha: nan."},
        {"an edge of 1e308: no finite volume", cellWith({"1e308", "1e308", "5", "90", "90", "90"}, "1.5418"),
         "Die Zelle mit a = 1e+308, b = 1e+308, c = 5 hat kein endliches Volumen"},
    };
    for (const Refused& c : lines) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expectRefused(c.args, c.line));
    }
}

// A space group typed with blanks and without quotes is one symbol (full International
// Tables symbols too), and anything after lambda that is no symbol is refused; angles in
// radians, a cell of (almost) no volume and a wavelength whose 2/lambda the picture cannot
// hold are refused with their real cause, from the command line and from a CIF file alike;
// a cell that does not fit its group's lattice starts with one warning line. Each case: the
// console lines it must show, and its exit status (0 after "q", 1 after Return on the box).
TEST(BadCommandLines, SymbolsInSeveralValuesAndValuesThatAreSurelyAMistake) {
    const std::string dir = testing::TempDir();
    const auto cif = [&dir](const std::string& name, const std::string& cell) {
        const std::string path = dir + name;
        std::ofstream(path) << "data_" << name.substr(0, name.find('.')) << "\n" << cell
                            << "_space_group_name_H-M_alt 'F m -3 m'\n"
                               "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                               "_atom_site_fract_y\n_atom_site_fract_z\nNa1 Na 0 0 0\nCl1 Cl 0.5 0.5 0.5\n";
        return path;
    };
    const std::string stretched = cif("stretched.cif",
                                      "_cell_length_a 5.64\n_cell_length_b 5.64\n_cell_length_c 6.2\n"
                                      "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n");
    const std::string radians = cif("radians.cif",
                                    "_cell_length_a 5.64\n_cell_length_b 5.64\n_cell_length_c 5.64\n"
                                    "_cell_angle_alpha 1.5708\n_cell_angle_beta 1.5708\n_cell_angle_gamma 1.5708\n");
    const std::string cubicWarning = "Warnung: Die Zelle passt nicht zum Gitter der Raumgruppe F m -3 m (kubisch: "
                                     "a = b = c, alpha = beta = gamma = 90 Grad); gerechnet wird mit der Zelle wie "
                                     "angegeben.\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string lines;  // started: lines the console shows in this order; refused: its line after the greeting
        int status;
    };
    const Case cases[] = {
        {"F d -3 m unquoted", cellWith(kCell, "1.5418", {"F", "d", "-3", "m"}),
         "SPGN 227\nRaumgruppe F d -3 m:1\n" + std::string(kCubicReciprocal) + "\n", 0},
        {"P 21/c unquoted", cellWith({"5", "6", "7", "90", "100", "90"}, "1.5418", {"P", "21/c"}),
         "SPGN 14\nRaumgruppe P 1 21/c 1\n", 0},
        {"full symbol of Pbca", cellWith({"5", "6", "7", "90", "90", "90"}, "1.5418", {"P", "21/b", "21/c", "21/a"}),
         "SPGN 61\nRaumgruppe P b c a\n0.200000", 0},
        {"full symbol of Fm-3m", cellWith(kCell, "1.5418", {"F", "4/m", "-3", "2/m"}),
         "SPGN 225\nRaumgruppe F m -3 m\n" + std::string(kCubicReciprocal) + "\n", 0},
        {"full symbol of P63/mmc", cellWith({"3.2", "3.2", "5.2", "90", "90", "120"}, "1.5418", {"P 63/m 2/m 2/c"}),
         "SPGN 194\nRaumgruppe P 63/m m c\n0.360844", 0},
        {"hexagonal group, cubic cell", cellWith(kCell, "1.5418", {"P", "63/m", "2/m", "2/c"}),
         "SPGN 194\nRaumgruppe P 63/m m c\nWarnung: Die Zelle passt nicht zum Gitter der Raumgruppe P 63/m m c "
         "(hexagonal: a = b, alpha = beta = 90 Grad, gamma = 120 Grad); gerechnet wird mit der Zelle wie "
         "angegeben.\n" + std::string(kCubicReciprocal) + "\n",
         0},
        {"cubic group, unequal edges", cellWith({"5", "6", "7", "90", "90", "90"}, "1.5418", {"225"}),
         "SPGN 225\n" + cubicWarning, 0},
        {"a CIF whose cubic cell is stretched", {"--cif", stretched, "1.5418"},
         "SPGN 225\nRaumgruppe F m -3 m\n" + cubicWarning, 0},
        {"a number and more", cellWith(kCell, "1.5418", {"14", "foo"}),
         "Unbekannte Raumgruppe: \"14 foo\" (alle Werte nach lambda als eine Raumgruppe gelesen).", 1},
        {"more than eight values", cellWith(kCell, "1.5418", {"14", "99", "x", "-1"}),
         "Unbekannte Raumgruppe: \"14 99 x -1\" (alle Werte", 1},
        {"a symbol and more", cellWith(kCell, "1.5418", {"P21/c", "x"}), "Unbekannte Raumgruppe: \"P21/c x\"", 1},
        {"angles in radians", cellWith({"5", "5", "5", "1.5708", "1.5708", "1.5708"}, "1.5418"),
         "Winkel werden in Grad angegeben: alpha = 1.5708, beta = 1.5708 und gamma = 1.5708 sehen aus wie "
         "Bogenmass (das waeren 90, 90 und 90 Grad).",
         1},
        {"a CIF with angles in radians", {"--cif", radians, "1.5418"},
         radians + ": Winkel werden in Grad angegeben: alpha = 1.5708", 1},
        {"an angle of 1e-5", cellWith({"5", "5", "5", "1e-5", "90", "90"}, "1.5418"),
         "Die Zelle mit alpha = 1e-05, beta = 90, gamma = 90 hat (fast) kein Volumen: V = 1.7e-07 a b c.", 1},
        {"wavelength 4.9e-324", cellWith(kCell, "4.9e-324"),
         "Ungueltiger Wert fuer lambda: 4.94066e-324 ist zu klein: 2/lambda = inf ist keine endliche Zahl.", 1},
        {"wavelength 1e-30", cellWith(kCell, "1e-30"),
         "Ungueltiger Wert fuer lambda: 1e-30 ist zu klein: keine Beugung nutzt eine so kurze Wellenlaenge (eine "
         "andere Laengeneinheit?).",
         1},
        {"wavelength 1e308", cellWith(kCell, "1e308"),
         "Ungueltiger Wert fuer lambda: 1e+308 ist zu gross: die Ewaldkugel (Durchmesser 2/lambda = 2e-308) waere "
         "kaum groesser als das Band von 0.004, in dem ein Punkt als auf ihr gilt.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status == 1) {
            ASSERT_NO_FATAL_FAILURE(expectRefused(c.args, c.lines));
            continue;
        }
        RunningProgram p;
        const unsigned long mainWindow = startToMainWindow(p, c.args);
        poll(p);
        EXPECT_NE(mainWindow, 0u) << p.out;
        EXPECT_NE(p.out.find(c.lines), std::string::npos) << p.out;
        if (mainWindow != 0) pressKeys(mainWindow, "q");
        EXPECT_TRUE(waitForExit(p, 20));
        EXPECT_EQ(p.exitStatus, c.status);
        stopProgram(p);
        EXPECT_EQ(stderrText(p), "");
        waitForNoWindow("Reziprokes Gitter", 10);
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
