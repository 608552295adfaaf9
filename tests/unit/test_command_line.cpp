// The command line: numbers with a decimal point or comma, the space group by number or
// symbol, the checks on every value with their messages, CIF and export options.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "session/command_line.h"

using namespace weissenberg;

namespace {
// Takes the vector by value so a test can pass a braced list of words, such as read({"--cif",
// path, "1.5"}), straight to readStartRequest.
StartRequest read(std::vector<std::string> args) { return readStartRequest(args); }

// Builds the words of a cubic 5 Å cell with right angles, then lambda as typed, then any further
// words; cellWith("1.5418", {"14"}) gives eight words, the last one standing where the space group
// goes.
std::vector<std::string> cellWith(const std::string& lambda, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"5", "5", "5", "90", "90", "90", lambda};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}
}  // namespace

// parseNumber accepts leading or trailing blanks, a sign, an exponent, "inf" and one decimal comma
// in place of the point. It refuses empty text, trailing letters, a second separator of either
// kind, and hexadecimal: "1,5418" is read as 1.5418, while "1,5,4" and "0x10" are refused.
TEST(CommandLine, NumbersTakeAPointOrACommaAndNothingElse) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"5", true, 5},         {" 6.5", true, 6.5},  {"7e1", true, 70},      {"-90", true, -90},
        {"1,5418", true, 1.5418}, {"1.5418 ", true, 1.5418}, {"inf", true, HUGE_VAL},
        {"abc", false, 0},      {"", false, 0},       {"1.5418xyz", false, 0}, {"1,5,4", false, 0},
        {"1.5,4", false, 0},    {"0x10", false, 0},   {"14.7", true, 14.7},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = parseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.number) << '"' << c.text << '"';
        // The value is compared only where both sides expect one. A text wrongly accepted or
        // refused then fails once, on has_value, and no empty optional is dereferenced.
        if (v && c.number) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
    // NaN is checked on its own line because it compares unequal to itself, so EXPECT_DOUBLE_EQ
    // could never pass for it.
    EXPECT_TRUE(std::isnan(*parseNumber("nan")));
}

// spaceGroupFromValue cuts the fraction toward zero (14.7 to 14, -3.9 to -3, -0.5 to 0). It gives
// 0 for any value whose cut part lies outside int: 2147483647.9 still becomes INT_MAX, but
// 2147483648.0, one past it, becomes 0, as do both infinities and NaN.
TEST(CommandLine, SpaceGroupTruncatesTowardZeroAndRefusesWhatNoIntHolds) {
    struct Case {
        double value;
        int spaceGroup;
    };
    const Case cases[] = {
        {14.0, 14},          {14.7, 14},        {14.2, 14},          {-3.9, -3},
        {0.0, 0},            {-0.5, 0},         {2147483647.9, INT_MAX}, {-2147483648.9, INT_MIN},
        {2147483648.0, 0},   {-2147483649.0, 0}, {1e30, 0},           {-1e30, 0},
        {HUGE_VAL, 0},       {-HUGE_VAL, 0},    {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(spaceGroupFromValue(c.value), c.spaceGroup) << c.value;
}

TEST(CommandLine, ValuesAndSpaceGroups) {
    struct Case {
        std::vector<std::string> args;
        StartRequest::Kind kind;
        int group;          // SPGN
        bool named;         // the console names the group
        size_t echoed;      // values shown
    };
    using K = StartRequest::Kind;
    // Fewer than seven words give the usage text, and seven give group 1 with seven values echoed.
    // Any words after lambda add an eighth echoed value. Several words after lambda are joined
    // with blanks and read as one symbol, so "P", "1", "21/c", "1" become "P 1 21/c 1", group 14,
    // and the console names the group. A plain number such as 225, 0 or 1e30 is not named; 1e30
    // becomes group 0 through spaceGroupFromValue.
    const Case cases[] = {
        {{}, K::usage, 0, false, 0},
        {{"5", "5", "5", "90", "90", "90"}, K::usage, 0, false, 0},
        {cellWith("1.5418"), K::run, 1, false, 7},
        {cellWith("1,5418", {"14"}), K::run, 14, false, 8},
        // A symbol typed with blanks and without quotes: the values after lambda are one symbol.
        {cellWith("1.5418", {"F", "d", "-3", "m"}), K::run, 227, true, 8},
        {cellWith("1.5418", {"P", "21/c"}), K::run, 14, true, 8},
        {cellWith("1.5418", {"P", "1", "21/c", "1"}), K::run, 14, true, 8},
        {cellWith("1.5418", {"-P", "2ybc"}), K::run, 14, true, 8},
        {cellWith("1.5418", {"P", "21/b", "21/c", "21/a"}), K::run, 61, true, 8},
        {cellWith("1.5418", {"F", "4/m", "-3", "2/m"}), K::run, 225, true, 8},
        {cellWith("1.5418", {"P", "63/m", "2/m", "2/c"}), K::run, 194, true, 8},
        {cellWith("1.5418", {"P 4/m 2/m 2/m"}), K::run, 123, true, 8},
        {cellWith("1.5418", {"225"}), K::run, 225, false, 8},
        {cellWith("1.5418", {"0"}), K::run, 0, false, 8},
        {cellWith("1.5418", {"1e30"}), K::run, 0, false, 8},
        {cellWith("1.5418", {"P21/c"}), K::run, 14, true, 8},
        {cellWith("1.5418", {"Fm-3m"}), K::run, 225, true, 8},
        {cellWith("1.5418", {"F d -3 m"}), K::run, 227, true, 8},
        {cellWith("1.5418", {"-P 2ybc"}), K::run, 14, true, 8},
        {{"--help"}, K::help, 0, false, 0},
    };
    for (const Case& c : cases) {
        const StartRequest r = read(c.args);
        std::string line;
        // The words are joined into one line only so that failure messages show the whole command.
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(r.kind, c.kind) << line << r.error;
        // Usage and help requests carry no cell, so only run requests have their group, naming and
        // echo checked.
        if (c.kind != K::run) continue;
        EXPECT_EQ(r.spaceGroup.number, c.group) << line;
        EXPECT_EQ(r.nameGroup, c.named) << line;
        EXPECT_EQ(r.echo.size(), c.echoed) << line;
    }
    // One request checked in full: the comma in lambda is read as a point, the symbol is kept as
    // typed in hm, and the echo ends with the group's number 14 as a value, not the symbol.
    const StartRequest r = read(cellWith("1,5418", {"P 1 21/c 1"}));
    EXPECT_EQ(r.lambda, 1.5418);
    EXPECT_EQ(r.spaceGroup.hm, "P 1 21/c 1");
    EXPECT_EQ(r.echo.back(), 14.0);
}

// Every value that cannot be used gives its own message, naming the value and what is allowed.
TEST(CommandLine, BadValuesAreRefusedWithTheirMessage) {
    // Lambda is refused below 0.001 and above 100 Å. 4.9e-324 is a denormal, so 2/lambda overflows
    // to inf, and the message prints it as 4.94066e-324; 1e308 gives a sphere diameter of 2e-308.
    // Options are checked too: --layer needs a whole number, --turn refuses negatives, --kamera-mm
    // needs a positive number, and after a CIF file nothing may follow lambda.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Cell edges and lambda must be finite and above 0, and angles must lie strictly between 0 and
    // 180. Angles that look like radians (1.5708, or 1.9 as 108.9 degrees) are refused, with the
    // message giving their degree value. The volume factor 1 - cos²α - cos²β - cos²γ + 2 cosα cosβ
    // cosγ is exactly 0 for 60, 60, 120 and for 120, 120, 120, and negative for 10, 10, 120; these
    // give "ergeben keine Zelle". With 119.99999 a tiny positive volume remains, giving the
    // (almost) no volume message, with gamma printed rounded to 120.
    const Case cases[] = {
        {{"abc", "5", "5", "90", "90", "90", "1.5"}, "Ungueltiger Wert fuer a: \"abc\" ist keine Zahl."},
        {{"5", "", "5", "90", "90", "90", "1.5"}, "Ungueltiger Wert fuer b: \"\" ist keine Zahl."},
        {{"5", "5", "0", "90", "90", "90", "1.5"}, "Ungueltiger Wert fuer c: 0. Erlaubt sind Zellkanten groesser als 0."},
        {{"-5", "5", "5", "90", "90", "90", "1.5"}, "Ungueltiger Wert fuer a: -5."},
        {{"inf", "5", "5", "90", "90", "90", "1.5"}, "Ungueltiger Wert fuer a: inf."},
        {{"5", "5", "5", "180", "90", "90", "1.5"}, "Ungueltiger Wert fuer alpha: 180. Erlaubt sind Winkel zwischen 0 und 180 Grad"},
        {{"5", "5", "5", "90", "0", "90", "1.5"}, "Ungueltiger Wert fuer beta: 0."},
        {{"5", "5", "5", "90", "90", "nan", "1.5"}, "Ungueltiger Wert fuer gamma: nan."},
        {cellWith("0"), "Ungueltiger Wert fuer lambda: 0. Erlaubt sind Wellenlaengen groesser als 0."},
        {cellWith("-1.5"), "Ungueltiger Wert fuer lambda: -1.5."},
        {cellWith("1.5", {"P99"}), "Unbekannte Raumgruppe: \"P99\"."},
        // Several values after lambda are one symbol or nothing: never a number with more after
        // it, never a symbol's first part.
        {cellWith("1.5", {"14", "foo"}),
         "Unbekannte Raumgruppe: \"14 foo\" (alle Werte nach lambda als eine Raumgruppe gelesen)."},
        {cellWith("1.5", {"14.7", "99", "x"}), "Unbekannte Raumgruppe: \"14.7 99 x\" (alle Werte"},
        {cellWith("1.5", {"P21/c", "x"}), "Unbekannte Raumgruppe: \"P21/c x\" (alle Werte"},
        {cellWith("1.5", {"F", "d", "-3", "m", "1"}), "Unbekannte Raumgruppe: \"F d -3 m 1\" (alle Werte"},
        {cellWith("1.5", {"14", ""}), "Unbekannte Raumgruppe: \"14 \" (alle Werte"},
        // Angles in radians, a cell of (almost) no volume, a wavelength the picture cannot hold.
        {{"5", "5", "5", "1.5708", "1.5708", "1.5708", "1.5418"},
         "Winkel werden in Grad angegeben: alpha = 1.5708, beta = 1.5708 und gamma = 1.5708 sehen aus wie "
         "Bogenmass (das waeren 90, 90 und 90 Grad). Winkel von 1 bis 3,2 Grad nimmt das Programm nicht an."},
        {{"5", "6", "7", "90", "1.9", "90", "1.5418"},
         "Winkel werden in Grad angegeben: beta = 1.9 sieht aus wie Bogenmass (das waeren 108.9 Grad)."},
        {{"5", "5", "5", "1e-5", "90", "90", "1.5418"},
         "Die Zelle mit alpha = 1e-05, beta = 90, gamma = 90 hat (fast) kein Volumen: V = 1.7e-07 a b c. "
         "Erlaubt sind Zellen mit einem Volumen von mindestens 0,001 a b c."},
        {{"5", "5", "5", "60", "60", "119.99999", "1.5418"}, "Die Zelle mit alpha = 60, beta = 60, gamma = 120 hat"},
        {{"5", "5", "5", "90", "90", "0.05", "1.5418"}, "Die Zelle mit alpha = 90, beta = 90, gamma = 0.05 hat"},
        {{"5", "5", "5", "60", "60", "120", "1.5418"}, "Die Winkel alpha = 60, beta = 60, gamma = 120 ergeben keine"},
        {cellWith("4.9e-324"),
         "Ungueltiger Wert fuer lambda: 4.94066e-324 ist zu klein: 2/lambda = inf ist keine endliche Zahl. "
         "Erlaubt sind Wellenlaengen von 0.001 bis 100 Angstroem; lambda und die Zellkanten werden in Angstroem "
         "gelesen."},
        {cellWith("1e-30"), "Ungueltiger Wert fuer lambda: 1e-30 ist zu klein: keine Beugung nutzt eine so kurze "
                            "Wellenlaenge (eine andere Laengeneinheit?)."},
        {cellWith("1.5e-10"), "Ungueltiger Wert fuer lambda: 1.5e-10 ist zu klein"},
        {cellWith("1e308"), "Ungueltiger Wert fuer lambda: 1e+308 ist zu gross: die Ewaldkugel (Durchmesser "
                            "2/lambda = 2e-308) waere kaum groesser als das Band"},
        {cellWith("150"), "Ungueltiger Wert fuer lambda: 150 ist zu gross"},
        {{"--cif", "x.cif", "1.5418", "P21/c"}, "Nach der CIF-Datei x.cif und lambda steht \"P21/c\""},
        {{"5", "5", "5", "10", "10", "120", "1.5"}, "Die Winkel alpha = 10, beta = 10, gamma = 120 ergeben keine Zelle"},
        {{"5", "5", "5", "120", "120", "120", "1.5"}, "Die Winkel alpha = 120, beta = 120, gamma = 120 ergeben keine Zelle"},
        {{"--cif"}, "Nach --cif fehlt ein Wert."},
        {{"--cif", "x.cif"}, "Nach der CIF-Datei x.cif fehlt die Wellenlaenge lambda."},
        {{"--export", "out", "5", "5"}, "Fuer --export fehlen Werte"},
        {{"--export", "out", "--turn", "-5"}, "Ungueltiger Wert fuer --turn: \"-5\"."},
        {{"--export", "out", "--layer", "1.5"}, "Ungueltiger Wert fuer --layer: \"1.5\"."},
        {{"--uebung", "5", "5", "5", "90", "90", "90", "1.5"}, "--uebung gilt nur mit --export"},
        {{"--kamera-mm", "0", "5", "5", "5", "90", "90", "90", "1.5"}, "Ungueltiger Wert fuer --kamera-mm: \"0\"."},
        {{"--kamera-mm", "mm", "5", "5", "5", "90", "90", "90", "1.5"}, "Ungueltiger Wert fuer --kamera-mm: \"mm\"."},
    };
    for (const Case& c : cases) {
        const StartRequest r = read(c.args);
        EXPECT_EQ(r.kind, StartRequest::Kind::error) << c.message;
        // find returning 0 means the expected text opens the error, so most cases need give only
        // the first part of their message; the kind must also be error.
        EXPECT_EQ(r.error.find(c.message), 0u) << "got: " << r.error;
    }
}

// Just inside each bound the values are used: angles just below 1 and from 3.2 degrees, a
// volume of 0.001 a b c, wavelengths of 0.001 and 100, a rhombohedral cell of 5 degrees.
TEST(CommandLine, ValuesJustInsideTheBoundsAreUsed) {
    // With two right angles the volume factor is sin gamma, so 0.0573 degrees gives about 0.00100
    // a b c, just at the bound. 0.9 degrees lies below the range that is taken for radians. The
    // rhombohedral 5, 5, 5 cell has a volume factor of about 0.0066, above the bound.
    const std::vector<std::vector<std::string>> lines = {
        {"5", "5", "5", "90", "90", "3.2", "1.5418"},   {"5", "5", "5", "90", "90", "0.9", "1.5418"},
        {"5", "5", "5", "90", "90", "0.0573", "1.5418"}, {"5", "5", "5", "5", "5", "5", "1.5418"},
        cellWith("0.001"),                               cellWith("100"),
    };
    for (const std::vector<std::string>& args : lines) {
        const StartRequest r = read(args);
        // The message shows args[5] and args[6], gamma and lambda, the two words these lines vary.
        EXPECT_EQ(r.kind, StartRequest::Kind::run) << args[5] << " " << args[6] << ": " << r.error;
    }
}

TEST(CommandLine, CifFilesAndExportOptions) {
    // WEISSENBERG_DATA_DIR is a preprocessor macro naming the data folder. The NaCl file must give
    // a cubic cell of about 5.64 Å, with group 225 named and atoms present.
    const std::string nacl = std::string(WEISSENBERG_DATA_DIR) + "/cif/nacl.cif";
    // A CIF file is taken after --cif or alone as the first word; in both forms lambda follows it,
    // and the echo holds eight values, as it does with a typed group.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--cif", nacl, "1,5418"}, std::vector<std::string>{nacl, "1.5418"}}) {
        const StartRequest r = read(args);
        ASSERT_EQ(r.kind, StartRequest::Kind::run) << r.error;
        EXPECT_NEAR(r.cell[0], 5.64, 0.01);
        EXPECT_EQ(r.cell[3], 90);
        EXPECT_EQ(r.lambda, 1.5418);
        EXPECT_EQ(r.spaceGroup.number, 225);
        EXPECT_TRUE(r.nameGroup);
        ASSERT_TRUE(r.cif);
        EXPECT_FALSE(r.cif->atoms.empty());
        EXPECT_EQ(r.echo.size(), 8u);
    }
    // A file that cannot be read gives an error naming its path.
    const StartRequest missing = read({"--cif", "/nonexistent/x.cif", "1.5"});
    EXPECT_EQ(missing.kind, StartRequest::Kind::error);
    EXPECT_NE(missing.error.find("/nonexistent/x.cif"), std::string::npos) << missing.error;

    // Options stand both before and after the cell values. A directory with a blank stays one
    // word, and --kamera-mm takes a decimal comma: "114,6" becomes 114.6.
    const StartRequest e = read({"--export", "out dir", "--turn", "90", "--layer", "-1", "5", "5", "5", "90", "90",
                                 "90", "1.5418", "14", "--kamera-mm", "114,6"});
    ASSERT_EQ(e.kind, StartRequest::Kind::run) << e.error;
    EXPECT_TRUE(e.exportRun);
    EXPECT_EQ(e.exportOptions.dir, "out dir");
    EXPECT_EQ(e.exportOptions.turnDegrees, 90);
    EXPECT_EQ(e.exportOptions.layer, -1);
    EXPECT_FALSE(e.exportOptions.exercise);
    EXPECT_EQ(e.spaceGroup.number, 14);
    // --uebung placed after the values turns the worksheet on; e, read without it, left it off.
    const StartRequest worksheet = read({"--export", "out", "5", "5", "5", "90", "90", "90", "1.5418", "--uebung"});
    ASSERT_EQ(worksheet.kind, StartRequest::Kind::run) << worksheet.error;
    EXPECT_TRUE(worksheet.exportOptions.exercise);
    // The camera diameter is checked on e, read above; without --kamera-mm it is 57.3.
    EXPECT_EQ(e.cameraDiameterMm, 114.6);
    EXPECT_EQ(read({"5", "5", "5", "90", "90", "90", "1.5418"}).cameraDiameterMm, 57.3);
}

// --lang de|en wherever it stands; German without it; any other value is refused.
TEST(CommandLine, LanguageOption) {
    struct Case {
        std::vector<std::string> args;
        StartRequest::Kind kind;
        Language language;
        const char* error;
    };
    const std::vector<std::string> cell = cellWith("1.5418");
    // Wraps the cell in the given words before and after, so --lang is tried at either end of the
    // command.
    auto with = [&](std::vector<std::string> before, std::vector<std::string> after) {
        before.insert(before.end(), cell.begin(), cell.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    // --lang is read even when too few values lead to the usage text, as the fifth case shows. A
    // refused or valueless --lang leaves German and gives an error.
    const Case cases[] = {
        {cell, StartRequest::Kind::run, Language::german, ""},
        {with({"--lang", "en"}, {}), StartRequest::Kind::run, Language::english, ""},
        {with({}, {"--lang", "en"}), StartRequest::Kind::run, Language::english, ""},
        {with({"--lang", "de"}, {"14"}), StartRequest::Kind::run, Language::german, ""},
        {{"--lang", "en", "5"}, StartRequest::Kind::usage, Language::english, ""},
        {with({"--lang", "fr"}, {}), StartRequest::Kind::error, Language::german,
         "Ungueltiger Wert fuer --lang: \"fr\". Erlaubt sind de und en."},
        {with({}, {"--lang"}), StartRequest::Kind::error, Language::german, "Nach --lang fehlt ein Wert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const StartRequest r = read(c.args);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.language, c.language);
        // The error is compared whole, so run and usage requests must carry an empty one.
        EXPECT_EQ(r.error, c.error);
    }
}

// With --lang en (wherever it stands) every message about a value is English, the values in
// it as typed; a few messages of each kind, whole.
TEST(CommandLine, EnglishMessagesAboutValues) {
    // Each message is compared whole. 2 read as radians is 114.6 degrees (2 × 57.296), and lambda
    // 200 gives a sphere diameter of 2/200 = 0.01. An option's bad value is reported even when no
    // cell values follow, and a lone word is taken as a CIF file that then lacks lambda.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--lang", "en", "5", "5", "5", "1.5708", "2", "90", "1.5"},
         "Angles are given in degrees: alpha = 1.5708 and beta = 2 look like radians (that would be 90 and "
         "114.6 degrees). The program takes no angles from 1 to 3.2 degrees."},
        {{"5", "5", "5", "90", "90", "90", "200", "--lang", "en"},
         "Invalid value for lambda: 200 is too large: the Ewald sphere (diameter 2/lambda = 0.01) would hardly "
         "be larger than the band of 0.004 in which a point counts as on it. Wavelengths from 0.001 to 100 "
         "angstrom are allowed; lambda and the cell edges are read in angstrom."},
        {{"5", "5", "5", "90", "90", "90", "1,5", "Q", "2", "--lang", "en"},
         "Unknown space group: \"Q 2\" (all values after lambda read as one space group). Allowed are the "
         "numbers 1 to 230 and Hermann-Mauguin or Hall symbols, e.g. P21/c, \"P 1 21/c 1\", Fm-3m, \"-P 2ybc\"."},
        {{"--lang", "en", "5", "5", "5", "90", "90", "x", "1.5"}, "Invalid value for gamma: \"x\" is no number."},
        {{"--lang", "en", "--turn", "-1"},
         "Invalid value for --turn: \"-1\". Turns from 0 to 36000 degrees are allowed."},
        {{"--lang", "en", "a.cif"}, "The wavelength lambda is missing after the CIF file a.cif."},
        {{"--lang", "en", "/nonexistent/x.cif", "1.5"}, "The CIF file \"/nonexistent/x.cif\" does not exist."},
        {{"--lang", "en", "--export"}, "A value is missing after --export."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const StartRequest r = read(c.args);
        EXPECT_EQ(r.kind, StartRequest::Kind::error);
        EXPECT_EQ(r.error, c.error);
    }
    // cellProblem checks six cell values directly. With 60, 60 and gamma 1e-5 degrees short of
    // 120, the squared volume factor is about 1.3 times that shortfall in radians: 1.3 × 1.75e-7 ≈
    // 2.3e-7, so V ≈ 0.00048 a b c, below the 0.001 bound.
    const double flat[6] = {5, 5, 5, 60, 60, 119.99999};
    EXPECT_EQ(cellProblem(flat, 1.5, Language::english),
              "The cell with alpha = 60, beta = 60, gamma = 120 has (almost) no volume: V = 0.00048 a b c. Cells "
              "with a volume of at least 0.001 a b c are allowed.");
}

// Both languages' menus hand on the same command values in the same order.
TEST(UserTexts, MenusOfBothLanguagesMatch) {
    // Both menus must have the same count and the same value at each place, so a menu choice means
    // the same command whichever language shows it.
    const UserTexts &de = userTexts(Language::german), &en = userTexts(Language::english);
    ASSERT_EQ(de.menuEntryCount, en.menuEntryCount);
    for (size_t i = 0; i < de.menuEntryCount; ++i) EXPECT_EQ(de.menuEntries[i].value, en.menuEntries[i].value) << i;
    // The title without a language equals the German one, so German is the default here too; a
    // negative layer keeps its sign.
    EXPECT_EQ(weissenbergWindowTitle(2, Language::german), weissenbergWindowTitle(2));
    EXPECT_EQ(weissenbergWindowTitle(-1, Language::english), "Weissenberg layer -1");
}

// --help's text: the German one, the program's name wherever it is named.
TEST(UserTexts, UsageTextNamesTheProgram) {
    // The given program name is put into each line of the usage; the German text is compared
    // whole.
    EXPECT_EQ(usageText("./w"),
              "Aufruf:\n"
              "  ./w a b c alpha beta gamma lambda [Raumgruppe]\n"
              "  ./w --cif DATEI lambda\n"
              "  ./w --export VERZEICHNIS [--turn GRAD] [--layer N] [--uebung] (Werte wie oben)\n"
              "a, b, c und lambda in Angstroem (lambda von 0.001 bis 100), Winkel in Grad;\n"
              "Dezimalpunkt oder Dezimalkomma. Raumgruppe als Nummer (1 bis 230) oder Symbol\n"
              "(z. B. P21/c, Fm-3m, F d -3 m, P 21/b 21/c 21/a). --block NAME waehlt den Datenblock\n"
              "einer CIF-Datei. --kamera-mm D: Durchmesser des Filmzylinders in mm (57.3: 1 mm Film\n"
              "= 2 Grad 2 theta; der Weissenberg-Film laeuft 1 mm je 2 Grad Drehung).\n"
              "--uebung: die Filme als Arbeitsblatt (eine Farbe, ohne Farbcode), dazu reflexe.csv.\n"
              "--lang en: englische Texte, --lang de: deutsche (so ohne Angabe).\n");
    const std::string english = usageText("weissenberg", Language::english);
    // rfind(text, 0) looks only at position 0, so it returns 0 only when the English text starts
    // with exactly these lines.
    EXPECT_EQ(english.rfind("Usage:\n  weissenberg a b c alpha beta gamma lambda [space group]\n  weissenberg --cif", 0), 0u);
    // No "%s" placeholder may be left in the English text once the name is put in.
    EXPECT_EQ(english.find("%s"), std::string::npos);
    EXPECT_NE(english.find("--lang en"), std::string::npos);
}
