// The start's console lines, which the desktop prints and the web page shows: the values as
// read, lambda, the space group, a cell that does not fit it, the reciprocal cell (a* = 1/a
// for a cubic cell), the file, a cut index range, and lattice points that start hidden
// because there are too many to see.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/picture_caption.h"
#include "session/commands.h"
#include "session/start.h"

using namespace weissenberg;

TEST(Start, ConsoleLinesReportWhatWasRead) {
    const std::string nacl = std::string(WEISSENBERG_DATA_DIR) + "/cif/nacl.cif";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
        bool cut = false;    // then the line that says so follows
        std::string hidden;  // the line that says the lattice points start hidden, last
    };
    const auto hiddenLine = [](const char* points) {
        return std::string("Etwa ") + points +
               " Gitterpunkte in der Grenzkugel: so dicht verdecken sie Ewaldkugel und Reflexe, darum sind sie zu "
               "Beginn ausgeblendet. F1 zeigt sie.";
    };
    const Case cases[] = {
        {{"5", "5", "5", "90", "90", "90", "1.5418"},
         {"5.000000 5.000000 5.000000 90.000000 90.000000 90.000000 1.541800 ", " Lambda: 1.541800", "SPGN 1",
          "0.200000 0.200000 0.200000   1.570796 1.570796 1.570796"},
         false,
         ""},
        // A symbol is named; a huge edge is echoed in full (1e30 has no exact double), and the
        // index range along a is cut.
        {{"1e30", "4", "4", "90", "90", "90", "1,5", "P21/c"},
         {"1000000000000000019884624838656.000000 4.000000 4.000000 90.000000 90.000000 90.000000 "
          "1.500000 14.000000 ",
          " Lambda: 1.500000", "SPGN 14", "Raumgruppe P 1 21/c 1",
          "0.000000 0.250000 0.250000   1.570796 1.570796 1.570796"},
         true,
         hiddenLine("2000000")},
        // The 25 A cell at 0.71 A: some 1.46 million lattice points start hidden; 15 A keeps them.
        {{"25", "25", "25", "90", "90", "90", "0.71"},
         {"25.000000 25.000000 25.000000 90.000000 90.000000 90.000000 0.710000 ", " Lambda: 0.710000", "SPGN 1",
          "0.040000 0.040000 0.040000   1.570796 1.570796 1.570796"},
         false,
         hiddenLine("1462930")},
        {{"15", "15", "15", "90", "90", "90", "0.71"},
         {"15.000000 15.000000 15.000000 90.000000 90.000000 90.000000 0.710000 ", " Lambda: 0.710000", "SPGN 1",
          "0.066667 0.066667 0.066667   1.570796 1.570796 1.570796"},
         false,
         ""},
        // A symbol typed with blanks is one symbol; a cell that does not fit its lattice is
        // warned about right after the group's name, and used as given.
        {{"5", "6", "7", "90", "90", "90", "1.5418", "F", "m", "-3", "m"},
         {"5.000000 6.000000 7.000000 90.000000 90.000000 90.000000 1.541800 225.000000 ", " Lambda: 1.541800",
          "SPGN 225", "Raumgruppe F m -3 m",
          "Warnung: Die Zelle passt nicht zum Gitter der Raumgruppe F m -3 m (kubisch: a = b = c, alpha = beta = "
          "gamma = 90 Grad); gerechnet wird mit der Zelle wie angegeben.",
          "0.200000 0.166667 0.142857   1.570796 1.570796 1.570796"},
         false,
         ""},
        // NaCl's cell edge 5.6402: a* = 0.177299.
        {{"--cif", nacl, "1.5418"},
         {"5.640200 5.640200 5.640200 90.000000 90.000000 90.000000 1.541800 225.000000 ", " Lambda: 1.541800",
          "SPGN 225", "Raumgruppe F m -3 m", "0.177299 0.177299 0.177299   1.570796 1.570796 1.570796",
          "CIF-Datei " + nacl + ", Datenblock nacl"},
         false,
         ""},
    };
    for (const Case& c : cases) {
        const StartRequest request = readStartRequest(c.args);
        ASSERT_EQ(request.kind, StartRequest::Kind::run) << request.error;
        const StartedSession started = startSession(request);
        std::vector<std::string> lines = c.lines;
        if (c.cut) lines.push_back(rangeCutLine(started.session));
        if (!c.hidden.empty()) lines.push_back(c.hidden);
        EXPECT_EQ(started.console, lines) << c.args[0];
        EXPECT_EQ(started.session.showLatticePoints, c.hidden.empty() ? 1 : 0) << c.args[0];
        EXPECT_DOUBLE_EQ(started.session.ewaldDiameter, 2 / request.lambda);
    }
}

// In English: the numbers as in German, the words English.
TEST(Start, ConsoleLinesInEnglish) {
    const std::string nacl = std::string(WEISSENBERG_DATA_DIR) + "/cif/nacl.cif";
    const StartedSession file = startSession(readStartRequest({"--lang", "en", "--cif", nacl, "1.5418"}));
    ASSERT_EQ(file.console.size(), 6u);
    EXPECT_EQ(file.console[3], "Space group F m -3 m");
    EXPECT_EQ(file.console[5], "CIF file " + nacl + ", data block nacl");
    EXPECT_EQ(file.session.language, Language::english);
    const StartedSession dense = startSession(readStartRequest({"25", "25", "25", "90", "90", "90", "0.71", "--lang", "en"}));
    EXPECT_EQ(dense.console.back(),
              "About 1462930 lattice points in the limiting sphere: so dense, they hide the Ewald sphere and the "
              "reflections, so they are hidden at the start. F1 shows them.");
    const StartedSession cut = startSession(readStartRequest({"1e30", "4", "4", "90", "90", "90", "1.5", "--lang", "en"}));
    EXPECT_EQ(rangeCutLine(cut.session).rfind("The cell is very large for this wavelength: only the indices |h| <= ", 0), 0u);
    const StartedSession misfit =
        startSession(readStartRequest({"--lang", "en", "5", "5", "6", "90", "90", "90", "1.5", "R 3:R"}));
    ASSERT_GE(misfit.console.size(), 5u);
    EXPECT_EQ(misfit.console[4],
              "Warning: the cell does not fit the lattice of the space group R 3:R (trigonal, rhombohedral axes: "
              "a = b = c, alpha = beta = gamma); the cell is used as given.");
}

// A file whose setting needed a word: the note follows the group's name. P m n m without
// an origin choice and nothing in the file to decide it: origin choice 1, said so.
TEST(Start, ConsoleNamesHowTheFilesSettingWasRead) {
    const std::string path = (std::filesystem::temp_directory_path() / "weissenberg_start_pmnm.cif").string();
    std::ofstream(path) << "data_pmnm\n_cell_length_a 4\n_cell_length_b 5\n_cell_length_c 6\n_cell_angle_alpha 90\n"
                           "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P m n m'\n";
    const StartRequest request = readStartRequest({"--cif", path, "1.5418"});
    ASSERT_EQ(request.kind, StartRequest::Kind::run) << request.error;
    const std::vector<std::string> lines = startSession(request).console;
    const std::vector<std::string> expected = {
        "4.000000 5.000000 6.000000 90.000000 90.000000 90.000000 1.541800 59.000000 ",
        " Lambda: 1.541800",
        "SPGN 59",
        "Raumgruppe P m n m:1",
        "Die Datei nennt P m n m ohne Ursprungswahl (_symmetry_space_group_name_H-M): genommen ist Ursprungswahl 1 "
        "(P m n m:1), die erste der Tabelle; die Datei gibt keine Lagemultiplizitäten oder Wyckoff-Symbole an. "
        "Ursprungswahl 2 nennt \"P m n m:2\" oder ein Hall-Symbol.",
        "0.250000 0.200000 0.166667   1.570796 1.570796 1.570796",
        "CIF-Datei " + path + ", Datenblock pmnm",
    };
    EXPECT_EQ(lines, expected);
}

// The start values of a running crystal read back as the same crystal: the same cell and
// ewaldDiameter to the last bit, the same group number and the same absences; the numbers in
// their shortest form with a point, the group by a symbol that names its setting.
TEST(Start, CrystalValuesReadBackAsTheSameCrystal) {
    const std::string cifDir = WEISSENBERG_TEST_CIF_DIR;
    struct Case {
        std::vector<std::string> args;
        int wavelengthKeys;                // 'l' presses after the start (lambda stepped)
        std::vector<std::string> written;  // empty: not compared, only read back
    };
    const Case cases[] = {
        {{"5", "5", "5", "90", "90", "90", "1.5418"}, 0, {"5", "5", "5", "90", "90", "90", "1.5418"}},
        {{"5,6402", "5.6402", " 5.6402 ", "90", "90", "90", "1,5418", "Fm-3m"},
         0,
         {"5.6402", "5.6402", "5.6402", "90", "90", "90", "1.5418", "F m -3 m"}},
        {{"8.658", "6.003", "8.235", "90", "122.92", "90", "1.5418", "14"},
         0,
         {"8.658", "6.003", "8.235", "90", "122.92", "90", "1.5418", "P 1 21/c 1"}},
        // The settings the old numbers keep, another cell choice, axes and origin choices.
        {{"5", "6", "7", "90", "100", "90", "1.5418", "7"}, 0, {}},
        {{"5", "6", "7", "90", "100", "90", "1.5418", "P 1 21/n 1"}, 0, {}},
        {{"6", "6", "6", "80", "80", "80", "1.5418", "R 3"}, 0, {"6", "6", "6", "80", "80", "80", "1.5418", "R 3:R"}},
        {{"6", "6", "9", "90", "90", "120", "1.5418", "146"}, 0, {}},
        {{"4", "5", "6", "90", "90", "90", "1.5418", "P m n m:2"}, 0, {}},
        {{"5", "5", "5", "90", "90", "90", "1.5418", "Fd-3m"}, 0, {}},
        {{"5", "5", "5", "90", "90", "90", "1.5418", "-P 2ybc"}, 0, {}},
        // Numbers that select no symmetry are kept; values no short form holds keep all digits.
        {{"5", "5", "5", "90", "90", "90", "1.5418", "250"}, 0, {"5", "5", "5", "90", "90", "90", "1.5418", "250"}},
        {{"5", "5", "5", "90", "90", "90", "1.5418", "-3"}, 0, {}},
        {{"1e30", "0.1", "3.3333333333333335", "90", "90", "90", "1.5418"},
         0,
         {"1e+30", "0.1", "3.3333333333333335", "90", "90", "90", "1.5418"}},
        // A wavelength stepped by keys: 2/lambda comes back exactly.
        {{"5", "5", "5", "90", "90", "90", "1.5418"}, 3, {}},
        // From files: a table group, and a table group with its origin moved (same absences).
        {{"--cif", std::string(WEISSENBERG_DATA_DIR) + "/cif/nacl.cif", "1.5418"},
         0,
         {"5.6402", "5.6402", "5.6402", "90", "90", "90", "1.5418", "F m -3 m"}},
        {{"--cif", cifDir + "/geo2_moved_origin.cif", "0.71"}, 0, {}},
        {{"--cif", cifDir + "/h_special_moved_origin.cif", "0.71"}, 0, {}},
    };
    for (const Case& c : cases) {
        const std::string name = c.args[0] + " " + c.args.back();
        const StartRequest request = readStartRequest(c.args);
        ASSERT_EQ(request.kind, StartRequest::Kind::run) << name << ": " << request.error;
        Session first = startSession(request).session;
        for (int i = 0; i < c.wavelengthKeys; ++i) keyCommand(first, 'l', false);
        const CrystalValues values = crystalValues(first);
        EXPECT_TRUE(values.groupCarried) << name;
        if (!c.written.empty()) {
            EXPECT_EQ(values.values, c.written) << name;
        }
        const StartRequest again = readStartRequest(values.values);
        ASSERT_EQ(again.kind, StartRequest::Kind::run) << name << ": " << again.error;
        const Session second = startSession(again).session;
        const Crystal &x = first.crystal, &y = second.crystal;
        EXPECT_TRUE(x.a == y.a && x.b == y.b && x.c == y.c && x.alpha == y.alpha && x.beta == y.beta &&
                    x.gamma == y.gamma)
            << name;
        EXPECT_EQ(first.ewaldDiameter, second.ewaldDiameter) << name;
        EXPECT_EQ(x.spaceGroup, y.spaceGroup) << name;
        int differ = 0;
        for (int h = -6; h <= 6; ++h)
            for (int k = -6; k <= 6; ++k)
                for (int l = -6; l <= 6; ++l) differ += x.isAbsent(h, k, l) != y.isAbsent(h, k, l);
        EXPECT_EQ(differ, 0) << name;
    }
}

// A file's operations that no table setting has cannot be named by a value, whatever name the
// file gave them or none: the values say so instead of naming another setting or nothing.
TEST(Start, OperationsOfNoTableSettingAreNotCarried) {
    for (const char* name : {"", "P 4 2 2"}) {
        SpaceGroupChoice group;
        group.hm = name;
        group.operations = {"x,y,z", "y,x,-z"};
        const Session s = newSession(makeCrystal(5, 5, 6, 90, 90, 90, group), 1.5418);
        const CrystalValues values = crystalValues(s);
        EXPECT_FALSE(values.groupCarried) << name;
        EXPECT_EQ(values.values.size(), 7u) << name;
    }
}

// A file's setting known by its operations alone, named nowhere in the file (only its number,
// a tetragonal one, is given): the console's group line, the warning about the cell that does
// not fit the lattice and the pictures' caption show it under the language's word for no name.
TEST(Start, UnnamedSettingOfAFileShownUnderTheLanguagesWord) {
    const std::string path = (std::filesystem::temp_directory_path() / "weissenberg_start_unnamed.cif").string();
    std::ofstream(path) << "data_unnamed\n_cell_length_a 4\n_cell_length_b 5\n_cell_length_c 6\n_cell_angle_alpha 90\n"
                           "_cell_angle_beta 90\n_cell_angle_gamma 90\n_space_group_IT_number 75\n"
                           "loop_\n_space_group_symop_operation_xyz\nx,y,z\ny,x,-z\n";
    struct Case {
        const char* language;
        const char* groupLine;
        const char* misfitStart;
        const char* captionStart;
    };
    const Case cases[] = {
        {"de", "Raumgruppe (ohne Namen)", "Warnung: Die Zelle passt nicht zum Gitter der Raumgruppe (ohne Namen) (tetragonal",
         "Raumgruppe (ohne Namen) (Nr. 75),"},
        {"en", "Space group (no name)", "Warning: the cell does not fit the lattice of the space group (no name) (tetragonal",
         "Space group (no name) (No. 75),"},
    };
    for (const Case& c : cases) {
        const StartRequest request = readStartRequest({"--lang", c.language, "--cif", path, "1.5418"});
        ASSERT_EQ(request.kind, StartRequest::Kind::run) << request.error;
        const StartedSession started = startSession(request);
        ASSERT_GE(started.console.size(), 6u) << c.language;
        EXPECT_EQ(started.console[3], c.groupLine);
        EXPECT_EQ(started.console[5].rfind(c.misfitStart, 0), 0u) << started.console[5];
        const std::vector<std::string> caption = pictureCaption(started.session, "").lines;
        ASSERT_EQ(caption.size(), 3u);
        EXPECT_EQ(caption[1].rfind(c.captionStart, 0), 0u) << caption[1];
    }
    std::filesystem::remove(path);
}
