// Reading CIF files: the shipped teaching crystals to their published values, the ways a
// space group can be given, the choice of data block, one German message per fault, and
// the messages and notes in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "model/cif_input.h"
#include "model/structure_factors.h"
#include "session/model_texts.h"

using namespace weissenberg;

namespace {

// Builds the path of a shipped CIF file by joining the build's data directory, "/cif/" and the
// name, so "nacl.cif" becomes WEISSENBERG_DATA_DIR/cif/nacl.cif. Nothing checks that the file is
// there; if it is absent, readCifFile's message appears in the failing ASSERT.
std::string shipped(const std::string& name) { return std::string(WEISSENBERG_DATA_DIR) + "/cif/" + name; }

// A CIF text in a file of its own under the test's temporary directory.
std::string writeCif(const std::string& name, const std::string& text) {
    // Every written test file goes into this one subdirectory of the system temporary directory.
    // Each case therefore needs a file name of its own, because two cases with the same name would
    // overwrite each other's text.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "weissenberg_cif_tests";
    // create_directories also succeeds when the directory already exists, so every call and every
    // later test run can reach this line.
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    // The temporary ofstream truncates any older file of that name. It is destroyed at the end of
    // this statement, which flushes and closes the file before the path is returned and the file
    // is read.
    std::ofstream(path) << text;
    return path;
}

// The German console sentence of a message, and of each note.
std::string said(const CifMessage& message) { return cifMessageText(message, Language::german); }
// Keeps the notes in their order, so that a whole vector can be compared with one EXPECT_EQ
// against the expected sentences. No notes give an empty vector, which is what a case without
// notes expects.
std::vector<std::string> saidEach(const std::vector<CifMessage>& notes) {
    std::vector<std::string> lines;
    for (const CifMessage& note : notes) lines.push_back(said(note));
    return lines;
}

// A cubic cell shared by the cases that test only the space group or the block choice. It has no
// "data_" header and no space group, so each case puts a header before it and its own items after
// it. The "(3)" is a standard uncertainty that the reader must drop; SpaceGroupItems checks that a
// reads as 5.6402.
const char* const kCubicCell =
    "_cell_length_a 5.6402(3)\n_cell_length_b 5.6402\n_cell_length_c 5.6402\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";

}  // namespace

// Each shipped teaching file is read with no block named and compared field by field with one row
// of the table below.
TEST(CifInput, ShippedCrystals) {
    // One row per file: the expected cell, the space group's number and symbol, the CIF item that
    // decided the group, the atom count, and the element and fractional position of the last atom
    // row.
    struct Case {
        const char* file;
        const char* block;
        double a, b, c, alpha, beta, gamma;  // Å, degrees, from each file's source
        int number;
        const char* hm;
        const char* item;  // the CIF item that named the space group
        size_t atoms;
        const char* lastAtom;
        double lastX, lastY, lastZ;
    };
    // The rows cover each way a file can name its group. The Hall item decides for diamond, even
    // though the symbol has ":1". An operation loop decides for rutile and naphthalene.
    // Naphthalene's beta of 122.92 and its negative coordinates show that monoclinic cells and
    // signed fractions pass through unchanged.
    const Case cases[] = {
        {"nacl.cif", "nacl", 5.6402, 5.6402, 5.6402, 90, 90, 90, 225, "F m -3 m", "_space_group_name_H-M_alt", 2,
         "Cl", 0.5, 0.5, 0.5},
        {"cscl.cif", "cscl", 4.123, 4.123, 4.123, 90, 90, 90, 221, "P m -3 m", "_space_group_name_H-M_alt", 2, "Cl",
         0.5, 0.5, 0.5},
        {"diamond.cif", "diamond", 3.5668, 3.5668, 3.5668, 90, 90, 90, 227, "F d -3 m:1", "_space_group_name_Hall",
         1, "C", 0, 0, 0},
        {"alpha_iron.cif", "alpha_iron", 2.8665, 2.8665, 2.8665, 90, 90, 90, 229, "I m -3 m",
         "_symmetry_space_group_name_H-M", 1, "Fe", 0, 0, 0},
        {"rutile.cif", "rutile", 4.594, 4.594, 2.959, 90, 90, 90, 136, "P 42/m n m", "_symmetry_equiv_pos_as_xyz", 2,
         "O", 0.3048, 0.3048, 0},
        {"naphthalene.cif", "naphthalene", 8.658, 6.003, 8.235, 90, 122.92, 90, 14, "P 1 21/c 1",
         "_space_group_symop_operation_xyz", 5, "C", -0.2541, -0.1869, 0.0116},
    };
    // Every file is read independently. The loop keeps going after an EXPECT failure, so a single
    // run reports every field that differs.
    for (const Case& c : cases) {
        const CifReading read = readCifFile(shipped(c.file));
        // ASSERT ends the test at the first file that gives no crystal and prints its German
        // message. Without it, the dereference on the next line would be undefined.
        ASSERT_TRUE(read.crystal.has_value()) << c.file << ": " << said(read.error);
        const CifCrystal& x = *read.crystal;
        EXPECT_EQ(x.blockName, c.block);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place. The parsed text "5.6402"
        // must therefore equal the literal 5.6402 exactly, with no rounding through another unit
        // or type.
        EXPECT_DOUBLE_EQ(x.a, c.a) << c.file;
        EXPECT_DOUBLE_EQ(x.b, c.b) << c.file;
        EXPECT_DOUBLE_EQ(x.c, c.c) << c.file;
        EXPECT_DOUBLE_EQ(x.alpha, c.alpha) << c.file;
        EXPECT_DOUBLE_EQ(x.beta, c.beta) << c.file;
        EXPECT_DOUBLE_EQ(x.gamma, c.gamma) << c.file;
        EXPECT_EQ(x.spaceGroup.number, c.number) << c.file;
        EXPECT_EQ(x.spaceGroup.hm, c.hm) << c.file;
        // spaceGroupItem names the item that won. This checks the reader's order of precedence,
        // not only the group that came out.
        EXPECT_EQ(x.spaceGroupItem, c.item) << c.file;
        // ASSERT_EQ on the count guards the back() calls below, since back() on an empty vector
        // would be undefined.
        ASSERT_EQ(x.atoms.size(), c.atoms) << c.file;
        EXPECT_EQ(x.atoms.back().element, c.lastAtom) << c.file;
        EXPECT_DOUBLE_EQ(x.atoms.back().x, c.lastX) << c.file;
        EXPECT_DOUBLE_EQ(x.atoms.back().y, c.lastY) << c.file;
        EXPECT_DOUBLE_EQ(x.atoms.back().z, c.lastZ) << c.file;
    }
}

// Each way of naming the space group on its own, and which one wins when they disagree.
TEST(CifInput, SpaceGroupItems) {
    // name becomes the file name and the failure label, items is appended after the cubic cell, hm
    // is the expected symbol, and item is the CIF item that must win.
    struct Case {
        const char* name;
        const char* items;
        const char* hm;
        const char* item;
    };
    // Old and new item names are both read. A short symbol such as "P 21/c" comes back in full as
    // "P 1 21/c 1", and number 13 gives the table's setting "P 1 2/a 1". In symops_win the symbol
    // says P 21/c, but the operations' translations sit on x, so P 1 21/a 1 is kept. In
    // symops_no_group, x+1/3 without x+2/3 is not closed under composition.
    const Case cases[] = {
        {"hm_old", "_symmetry_space_group_name_H-M 'P 21/c'\n", "P 1 21/c 1", "_symmetry_space_group_name_H-M"},
        {"hm_new", "_space_group_name_H-M_alt 'F m -3 m'\n", "F m -3 m", "_space_group_name_H-M_alt"},
        {"hall", "_space_group_name_Hall '-P 2ybc'\n", "P 1 21/c 1", "_space_group_name_Hall"},
        {"hall_old", "_symmetry_space_group_name_Hall '-F 4vw 2vw 3'\n", "F d -3 m:2",
         "_symmetry_space_group_name_Hall"},
        {"number", "_space_group_IT_number 229\n", "I m -3 m", "_space_group_IT_number"},
        {"number_kept", "_symmetry_Int_Tables_number 13\n", "P 1 2/a 1", "_symmetry_Int_Tables_number"},
        {"symops", "loop_\n_space_group_symop_operation_xyz\n'x, y, z'\n'-x, -y, -z'\n", "P -1",
         "_space_group_symop_operation_xyz"},
        {"symops_old", "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,y+1/2,-z+1/2\n-x,-y,-z\nx,-y+1/2,z+1/2\n",
         "P 1 21/c 1", "_symmetry_equiv_pos_as_xyz"},
        // The operations fix the setting; the symbol beside them is only a name.
        {"symops_win", "_symmetry_space_group_name_H-M 'P 21/c'\nloop_\n_symmetry_equiv_pos_as_xyz\n"
                       "x,y,z\n-x+1/2,y+1/2,-z\n-x,-y,-z\nx+1/2,-y+1/2,z\n",
         "P 1 21/a 1", "_symmetry_equiv_pos_as_xyz"},
        // Operations about another origin are no table setting: they are used all the same.
        {"symops_moved", "_symmetry_space_group_name_H-M 'P 1 21 1'\nloop_\n_symmetry_equiv_pos_as_xyz\n"
                         "x,y,z\n-x+1/2,y+1/2,-z\n",
         "P 1 21 1", "_symmetry_equiv_pos_as_xyz"},
        // Operations that form no group leave the choice to the symbol (with a note).
        {"symops_no_group", "_symmetry_space_group_name_H-M 'P 1 21 1'\nloop_\n_symmetry_equiv_pos_as_xyz\n"
                            "x,y,z\nx+1/3,y,z\n",
         "P 1 21 1", "_symmetry_space_group_name_H-M"},
        // Unknown values ('?') are as good as absent.
        {"null_hm", "_symmetry_space_group_name_H-M ?\n_space_group_IT_number 2\n", "P -1", "_space_group_IT_number"},
    };
    // Each case is a complete file: "data_x", the cubic cell, then its own items. The file is
    // named after the case, so no two cases share a file.
    for (const Case& c : cases) {
        const std::string path = writeCif(std::string(c.name) + ".cif", std::string("data_x\n") + kCubicCell + c.items);
        const CifReading read = readCifFile(path);
        ASSERT_TRUE(read.crystal.has_value()) << c.name << ": " << said(read.error);
        EXPECT_EQ(read.crystal->spaceGroup.hm, c.hm) << c.name;
        EXPECT_EQ(read.crystal->spaceGroupItem, c.item) << c.name;
        EXPECT_DOUBLE_EQ(read.crystal->a, 5.6402) << c.name;  // the uncertainty "(3)" is no part of the value
        // None of these texts has an atom loop. The reader must give an empty atom list for them
        // rather than an error.
        EXPECT_TRUE(read.crystal->atoms.empty()) << c.name;
    }
}

// The R groups: hexagonal axes unless the cell's angles say rhombohedral.
TEST(CifInput, RhombohedralAxes) {
    // alpha and gamma alone choose the setting, because the lengths are all 5 and beta is always
    // set equal to alpha.
    struct Case {
        const char* name;
        double alpha, gamma;  // degrees; beta = alpha
        const char* items;
        const char* hm;
    };
    // alpha 90 with gamma 120 is the hexagonal cell and gives ":H". Three equal angles other than
    // 90, such as 80 or 55, give ":R". Each setting is checked once from a number and once from a
    // symbol.
    const Case cases[] = {
        {"r_number_hex", 90, 120, "_space_group_IT_number 146\n", "R 3:H"},
        {"r_number_rho", 80, 80, "_space_group_IT_number 146\n", "R 3:R"},
        {"r_symbol_hex", 90, 120, "_symmetry_space_group_name_H-M 'R -3 c'\n", "R -3 c:H"},
        {"r_symbol_rho", 55, 55, "_symmetry_space_group_name_H-M 'R -3 c'\n", "R -3 c:R"},
    };
    for (const Case& c : cases) {
        // std::to_string writes doubles with six decimals, so 80 reaches the file as "80.000000",
        // and the reader must take that as a plain number.
        const std::string a = std::to_string(c.alpha), g = std::to_string(c.gamma);
        const std::string text = "data_r\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha " + a +
                                 "\n_cell_angle_beta " + a + "\n_cell_angle_gamma " + g + "\n" + c.items;
        const CifReading read = readCifFile(writeCif(std::string(c.name) + ".cif", text));
        ASSERT_TRUE(read.crystal.has_value()) << c.name << ": " << said(read.error);
        EXPECT_EQ(read.crystal->spaceGroup.hm, c.hm) << c.name;
    }
}

TEST(CifInput, DataBlockChoice) {
    // The two blocks are given different groups, 225 and 221, so the group number shows which
    // block was taken.
    const std::string cell = std::string(kCubicCell) + "_space_group_IT_number 225\n";
    const std::string other = std::string(kCubicCell) + "_space_group_IT_number 221\n";
    // A journal file: publication data in a block of its own beside the structure.
    const std::string journal = writeCif("journal.cif", "data_global\n_journal_year 1963\ndata_nacl\n" + cell);
    // No block is named here. The reader passes over data_global, which has no cell, and takes the
    // only block that has one.
    const CifReading read = readCifFile(journal);
    ASSERT_TRUE(read.crystal.has_value()) << said(read.error);
    EXPECT_EQ(read.crystal->blockName, "nacl");

    // Both blocks have a cell. Without a name this is the two_cells error in BrokenFiles, so here
    // the block's name is passed as the second argument, and each name must bring back that
    // block's own group.
    const std::string two = writeCif("two.cif", "data_first\n" + cell + "data_second\n" + other);
    const CifReading second = readCifFile(two, "second");
    ASSERT_TRUE(second.crystal.has_value()) << said(second.error);
    EXPECT_EQ(second.crystal->spaceGroup.number, 221);
    const CifReading first = readCifFile(two, "first");
    ASSERT_TRUE(first.crystal.has_value()) << said(first.error);
    EXPECT_EQ(first.crystal->spaceGroup.number, 225);
    // A named block is taken even if it is not the only one with a cell; the single block too.
    EXPECT_TRUE(readCifFile(shipped("nacl.cif"), "nacl").crystal.has_value());
}

// Every fault gives no crystal and one German sentence naming the file and what is wrong.
TEST(CifInput, BrokenFiles) {
    // The cell, the group, and both together are kept apart, so that each case can leave out
    // exactly the part it is about.
    const std::string cell = kCubicCell;
    const std::string sg = "_space_group_IT_number 225\n";
    const std::string cellAnd = cell + sg;
    // The strings are owned here because many texts are built by concatenating the pieces above at
    // run time.
    struct Owned {
        std::string name, text, block;  // block asked for, "" for none
        std::string says;               // part of the message
        bool write;                     // false: no file at that path
    };
    // Roughly in the order a reading meets them: file access, CIF syntax with line and column, the
    // block, each cell item (where "?" counts as missing), value ranges, the group, block choice,
    // atoms, the parser's own messages, and unusable operations. In flat_cell the three angles of
    // 150 add up to 450 degrees; a real cell needs less than 360, so its volume is zero or
    // undefined. Number 231 lies beyond the 230 space groups.
    const Owned cases[] = {
        {"missing", "", "", "gibt es nicht", false},
        {"not_cif", "This is a letter, not a crystal.\n", "", "keine lesbare CIF-Datei (Zeile 1, Spalte 1:", true},
        {"unclosed_quote", "data_x\n_cell_length_a '5.64\n", "", "keine lesbare CIF-Datei (Zeile 2, Spalte", true},
        {"no_block", "# only a comment\n", "", "keinen Datenblock (data_...)", true},
        {"no_cell", "data_x\n" + sg, "", "fehlt die Zelle (_cell_length_a bis _cell_angle_gamma)", true},
        {"no_beta", "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                    "_cell_angle_gamma 90\n" + sg,
         "", "fehlt _cell_angle_beta.", true},
        {"unknown_c", "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c ?\n_cell_angle_alpha 90\n"
                      "_cell_angle_beta 90\n_cell_angle_gamma 90\n" + sg,
         "", "fehlt _cell_length_c.", true},
        {"b_text", "data_x\n_cell_length_a 5\n_cell_length_b abc\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                   "_cell_angle_beta 90\n_cell_angle_gamma 90\n" + sg,
         "", "ist _cell_length_b keine Zahl: \"abc\"", true},
        {"a_negative", "data_x\n_cell_length_a -5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                       "_cell_angle_beta 90\n_cell_angle_gamma 90\n" + sg,
         "", "muss _cell_length_a größer als 0 sein, gelesen: -5", true},
        {"gamma_180", "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                      "_cell_angle_beta 90\n_cell_angle_gamma 180\n" + sg,
         "", "muss _cell_angle_gamma zwischen 0 und 180 Grad liegen, gelesen: 180", true},
        {"flat_cell", "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 150\n"
                      "_cell_angle_beta 150\n_cell_angle_gamma 150\n" + sg,
         "", "ergeben die Zellwinkel 150, 150, 150 Grad keine Zelle mit Volumen", true},
        {"no_group", "data_x\n" + cell, "", "fehlt die Raumgruppe", true},
        {"bad_symbol", "data_x\n" + cell + "_symmetry_space_group_name_H-M 'P 5 q'\n", "",
         "keine bekannte Raumgruppe angegeben: _symmetry_space_group_name_H-M \"P 5 q\"", true},
        {"bad_number", "data_x\n" + cell + "_space_group_IT_number 231\n", "",
         "keine bekannte Raumgruppe angegeben: _space_group_IT_number \"231\"", true},
        {"bad_ops", "data_x\n" + cell + "loop_\n_space_group_symop_operation_xyz\nx,y,z\nx+1/3,y,z\n", "",
         "keine bekannte Raumgruppe angegeben: _space_group_symop_operation_xyz (2 Operationen)", true},
        {"two_cells", "data_one\n" + cellAnd + "data_two\n" + cellAnd, "",
         "mehrere Datenblöcke mit Zelle (one, two); bitte einen davon angeben", true},
        {"no_cell_anywhere", "data_one\n" + sg + "data_two\n_journal_year 1999\n", "",
         "enthält 2 Datenblöcke, aber keinen mit einer Zelle", true},
        {"wrong_block", "data_one\n" + cellAnd, "three", "keinen Datenblock \"three\" (vorhanden: one)", true},
        {"atom_without_place", "data_x\n" + cellAnd + "loop_\n_atom_site_label\n_atom_site_fract_x\n"
                               "_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\nCl1 ? 0.5 0.5\n",
         "", "hat das Atom \"Cl1\" keine Lage", true},
        // The parser's and checker's English, in German with the original in parentheses.
        {"loop_values", "data_x\n" + cellAnd + "loop_\n_atom_site_label\n_atom_site_fract_x\nNa1 0 Cl1\n", "",
         "Die Zahl der Werte in der Schleife (loop_) passt nicht zu ihren Namen (Wrong number of values in the loop)",
         true},
        {"duplicate_tag", "data_x\n" + cellAnd + "_cell_length_a 6\n", "",
         "(Zeile 9, Datenblock x: Ein Name (Tag) kommt doppelt vor: _cell_length_a (duplicate tag _cell_length_a))",
         true},
        {"duplicate_block", "data_x\n" + cellAnd + "data_x\n" + cellAnd, "",
         "Ein Datenblock kommt doppelt vor: x (duplicate block name: x)", true},
        {"unclosed_quote_german", "data_x\n_cell_length_a '5.64\n", "",
         "Eine Zeichenkette in '...' ist nicht geschlossen (unterminated 'string')", true},
        // An operation gemmi's parser would overflow on is refused before it is parsed.
        {"huge_operation", "data_x\n" + cell + "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n'-99999999999999999999x,y,z'\n",
         "", "ist die Symmetrieoperation \"-99999999999999999999x,y,z\" (_symmetry_equiv_pos_as_xyz) unbrauchbar: "
             "eine Zahl mit mehr als 2 Ziffern.", true},
        {"decimal_operation", "data_x\n" + cellAnd + "loop_\n_space_group_symop_operation_xyz\nx,y,z\n-x,-y,z+0.5\n",
         "", "ist die Symmetrieoperation \"-x,-y,z+0.5\" (_space_group_symop_operation_xyz) unbrauchbar", true},
    };
    // The missing case uses a fixed name in the temporary directory that no case writes. A file of
    // that name left behind by something else would change this case.
    for (const Owned& c : cases) {
        const std::string path = c.write ? writeCif(c.name + ".cif", c.text)
                                         : (std::filesystem::temp_directory_path() / "weissenberg_no_such.cif").string();
        const CifReading read = readCifFile(path, c.block);
        EXPECT_FALSE(read.crystal.has_value()) << c.name;
        // find only checks that the fragment is in the message. The rest of the sentence can
        // change without failing the case, but the fragment must match byte for byte, umlauts
        // included.
        EXPECT_NE(said(read.error).find(c.says), std::string::npos) << c.name << ": " << said(read.error);
        // Every message, whatever the error, must quote the file's path in double quotes, exactly
        // as it was passed to readCifFile.
        EXPECT_NE(said(read.error).find("\"" + path + "\""), std::string::npos) << c.name << ": " << said(read.error);
    }
    // The temporary directory always exists but is not a file, so it must give its own message.
    // Only the fragment is checked here, not the absence of a crystal.
    const CifReading dir = readCifFile(std::filesystem::temp_directory_path().string());
    EXPECT_NE(said(dir.error).find("ist ein Verzeichnis"), std::string::npos) << said(dir.error);
}

// How the setting was read, as the console says it: a file's operations in a setting the
// table lacks; a name that leaves the origin choice open (P m n m: origin choice 1 at a
// site of symmetry mm2, origin choice 2 at an inversion centre), decided by the file's site
// multiplicities or Wyckoff letters where they fit only one choice; operations that form no
// group. Cu at 1/4, 0.1, 1/4 takes 8 places in origin choice 1 and 2 in origin choice 2,
// O at 0, 0, 0 takes 2 and 4.
TEST(CifInput, NotesOnTheSetting) {
    // An orthorhombic cell with three different lengths, so the tests of the origin choice are not
    // mixed up with cubic or tetragonal settings.
    const std::string pmnm = std::string("data_x\n_cell_length_a 4\n_cell_length_b 5\n_cell_length_c 6\n"
                                         "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n");
    // The sites with their multiplicities or their Wyckoff letters (for Cu and O).
    const auto sites = [](const std::string& item, const char* cu, const char* o) {
        // Builds an atom loop whose fifth column is the given item, with Cu at 0.25, 0.1, 0.25 and
        // O at 0, 0, 0. For example, sites(mult, "2", "4") fits only origin choice 2, by the
        // multiplicities in the test's heading comment.
        return "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n" + item +
               "\nCu1 0.25 0.1 0.25 " + cu + "\nO1 0 0 0 " + o + "\n";
    };
    const std::string mult = "_atom_site_symmetry_multiplicity", letter = "_atom_site_Wyckoff_symbol";
    // The shared start of the notes where choice 1 is taken by default. It ends in "; " so that
    // each case can append its own reason.
    const std::string choice1 = "Die Datei nennt P m n m ohne Ursprungswahl (_symmetry_space_group_name_H-M): genommen "
                                "ist Ursprungswahl 1 (P m n m:1), die erste der Tabelle; ";
    struct Case {
        std::string name, text;
        int number;
        std::string hm;
        std::vector<std::string> notes;
    };
    // A case with empty text reads the shipped geo2_moved_origin.cif instead of writing a file. In
    // pmnm_undecided the carbon sits on a general position with multiplicity 8, and that fits
    // either choice. pmnm_explicit expects no notes at all. In unnamed, the group comes from the
    // operations alone, so the number is 0 and the symbol empty.
    const Case cases[] = {
        {"moved_origin", "", 154, "P 32 2 1",
         {"Raumgruppe aus den Symmetrieoperationen der Datei (_symmetry_equiv_pos_as_xyz): P 32 2 1 mit verschobenem "
          "Ursprung, nicht die Aufstellung der Tabelle; der Ursprung der Datei liegt bei 0, 0, 1/6 der "
          "Tabellenaufstellung."}},
        {"pmnm_multiplicity_2", pmnm + "_symmetry_space_group_name_H-M 'P m n m'\n" + sites(mult, "2", "4"), 59,
         "P m n m:2",
         {"Die Datei nennt P m n m ohne Ursprungswahl (_symmetry_space_group_name_H-M): genommen ist Ursprungswahl 2 "
          "(P m n m:2), denn nur zu ihr passen die Lagemultiplizitäten (_atom_site_symmetry_multiplicity) der "
          "Datei."}},
        {"pmnm_multiplicity_1", pmnm + "_symmetry_space_group_name_H-M 'P m n m'\n" + sites(mult, "8", "2"), 59, "P m n m:1",
         {"Die Datei nennt P m n m ohne Ursprungswahl (_symmetry_space_group_name_H-M): genommen ist Ursprungswahl 1 "
          "(P m n m:1), denn nur zu ihr passen die Lagemultiplizitäten (_atom_site_symmetry_multiplicity) der "
          "Datei."}},
        // Letters alone: in origin choice 1 Cu would be "a" on a general position.
        {"pmnm_letters", pmnm + "_symmetry_space_group_name_H-M 'P m n m'\n" + sites(letter, "a", "c"), 59, "P m n m:2",
         {"Die Datei nennt P m n m ohne Ursprungswahl (_symmetry_space_group_name_H-M): genommen ist Ursprungswahl 2 "
          "(P m n m:2), denn nur zu ihr passen die Wyckoff-Symbole (_atom_site_Wyckoff_symbol) der Datei."}},
        {"pmnm_nothing", pmnm + "_symmetry_space_group_name_H-M 'P m n m'\n", 59, "P m n m:1",
         {choice1 + "die Datei gibt keine Lagemultiplizitäten oder Wyckoff-Symbole an. Ursprungswahl 2 nennt "
                    "\"P m n m:2\" oder ein Hall-Symbol."}},
        {"pmnm_undecided", pmnm + "_symmetry_space_group_name_H-M 'P m n m'\n" +
                               "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n" +
                               mult + "\nC1 0.1 0.2 0.3 8\n", 59, "P m n m:1",
         {choice1 + "die Lagemultiplizitäten (_atom_site_symmetry_multiplicity) der Datei entscheiden es nicht. "
                    "Ursprungswahl 2 nennt \"P m n m:2\" oder ein Hall-Symbol."}},
        {"pmnm_explicit", pmnm + "_symmetry_space_group_name_H-M 'P m n m:2'\n", 59, "P m n m:2", {}},
        {"number_only", pmnm + "_space_group_IT_number 48\n", 48, "P n n n:1",
         {"Die Datei nennt P n n n ohne Ursprungswahl (_space_group_IT_number): genommen ist Ursprungswahl 1 "
          "(P n n n:1), die erste der Tabelle; die Datei gibt keine Lagemultiplizitäten oder Wyckoff-Symbole an. "
          "Ursprungswahl 2 nennt \"P n n n:2\" oder ein Hall-Symbol."}},
        {"no_group", pmnm + "_symmetry_space_group_name_H-M 'P m m m'\nloop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,y,z\n"
                     "x+1/3,y,z\n", 47, "P m m m",
         {"Die Symmetrieoperationen der Datei (_symmetry_equiv_pos_as_xyz) bilden keine Raumgruppe; die Raumgruppe "
          "kommt aus _symmetry_space_group_name_H-M."}},
        // No name in the file: none in the model either (each language shows its own word).
        {"unnamed", pmnm + "loop_\n_space_group_symop_operation_xyz\nx,y,z\ny,x,-z\n", 0, "",
         {"Raumgruppe aus den Symmetrieoperationen der Datei (_space_group_symop_operation_xyz): 2 Operationen in "
          "einer Aufstellung, die die Tabelle nicht kennt; die Datei nennt keinen Namen."}},
    };
    for (const Case& c : cases) {
        // Empty text picks the shipped test file, because a moved origin needs operations taken
        // from a real structure.
        const std::string path = c.text.empty() ? std::string(WEISSENBERG_TEST_CIF_DIR) + "/geo2_moved_origin.cif"
                                                : writeCif(c.name + ".cif", c.text);
        const CifReading read = readCifFile(path);
        ASSERT_TRUE(read.crystal.has_value()) << c.name << ": " << said(read.error);
        EXPECT_EQ(read.crystal->spaceGroup.number, c.number) << c.name;
        EXPECT_EQ(read.crystal->spaceGroup.hm, c.hm) << c.name;
        // Comparing the whole vectors also fails when there are extra notes, or when the notes
        // come in a different order.
        EXPECT_EQ(saidEach(read.crystal->notes), c.notes) << c.name;
    }
}

// The same messages and notes in English: the file's fault, or the notes on its setting,
// each line as the console says it with --lang en ("PATH" stands for the file's path).
TEST(CifInput, MessagesAndNotesInEnglish) {
    // The English texts follow the same cases as the German tests, so that the wording in both
    // languages is checked on the same inputs.
    const std::string cell = kCubicCell;
    const std::string cellAnd = cell + "_space_group_IT_number 225\n";
    const std::string box = "data_x\n_cell_length_a 4\n_cell_length_b 5\n_cell_length_c 6\n"
                            "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";
    // The shared start of every sentence about the content of data block x. The reader fills in
    // "PATH" below.
    const std::string in = "In data block \"x\" of the CIF file \"PATH\", ";
    struct Case {
        std::string name, text, block;  // text "": no file at that path
        std::string says;               // the error line, or the notes one a line
    };
    const Case cases[] = {
        {"en_missing", "", "", "The CIF file \"PATH\" does not exist."},
        {"en_duplicate_tag", "data_x\n" + cellAnd + "_cell_length_a 6\n", "",
         "The file \"PATH\" is no readable CIF file (line 9, data block x: duplicate tag _cell_length_a)."},
        {"en_wrong_block", "data_one\n" + cellAnd, "three",
         "The CIF file \"PATH\" has no data block \"three\" (there are: one)."},
        {"en_two_cells", "data_one\n" + cellAnd + "data_two\n" + cellAnd, "",
         "The CIF file \"PATH\" holds several data blocks with a cell (one, two); please name one of them."},
        {"en_a_negative", "data_x\n_cell_length_a -5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                          "_cell_angle_beta 90\n_cell_angle_gamma 90\n_space_group_IT_number 225\n", "",
         in + "_cell_length_a must be greater than 0, read: -5."},
        {"en_flat_cell", "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 150\n"
                         "_cell_angle_beta 150\n_cell_angle_gamma 150\n_space_group_IT_number 225\n", "",
         in + "the cell angles 150, 150, 150 degrees give no cell with a volume."},
        {"en_bad_ops", "data_x\n" + cell + "_space_group_IT_number 231\nloop_\n_space_group_symop_operation_xyz\n"
                       "x,y,z\nx+1/3,y,z\n", "",
         in + "no known space group is given: _space_group_symop_operation_xyz (2 operations), "
              "_space_group_IT_number \"231\"."},
        {"en_huge_operation", "data_x\n" + cell + "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n'-99999999999999999999x,y,z'\n",
         "", in + "the symmetry operation \"-99999999999999999999x,y,z\" (_symmetry_equiv_pos_as_xyz) cannot be used: "
                  "a number with more than 2 digits."},
        {"en_atom_without_place", "data_x\n" + cellAnd + "loop_\n_atom_site_label\n_atom_site_fract_x\n"
                                  "_atom_site_fract_y\n_atom_site_fract_z\nCl1 ? 0.5 0.5\n", "",
         in + "the atom \"Cl1\" has no position (_atom_site_fract_x, _y, _z)."},
        {"en_pmnm_multiplicity", box + "_symmetry_space_group_name_H-M 'P m n m'\nloop_\n_atom_site_label\n"
                                       "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                                       "_atom_site_symmetry_multiplicity\nCu1 0.25 0.1 0.25 2\nO1 0 0 0 4\n", "",
         "The file names P m n m without an origin choice (_symmetry_space_group_name_H-M): origin choice 2 "
         "(P m n m:2) is taken, as only it fits the file's site multiplicities (_atom_site_symmetry_multiplicity)."},
        {"en_pmnm_nothing", box + "_symmetry_space_group_name_H-M 'P m n m'\n", "",
         "The file names P m n m without an origin choice (_symmetry_space_group_name_H-M): origin choice 1 "
         "(P m n m:1) is taken, the table's first; the file gives no site multiplicities or Wyckoff symbols. "
         "Origin choice 2 is named by \"P m n m:2\" or a Hall symbol."},
        {"en_no_group", box + "_symmetry_space_group_name_H-M 'P m m m'\nloop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n"
                              "-x,y,z\nx+1/3,y,z\n", "",
         "The file's symmetry operations (_symmetry_equiv_pos_as_xyz) form no space group; the space group comes "
         "from _symmetry_space_group_name_H-M."},
        {"en_unnamed", box + "loop_\n_space_group_symop_operation_xyz\nx,y,z\ny,x,-z\n", "",
         "Space group from the file's symmetry operations (_space_group_symop_operation_xyz): 2 operations in a "
         "setting the table does not know; the file gives no name."},
        {"en_moved_origin", "moved", "",
         "Space group from the file's symmetry operations (_symmetry_equiv_pos_as_xyz): P 32 2 1 with its origin "
         "moved, not the table's setting; the file's origin lies at 0, 0, 1/6 of the table's setting."},
    };
    for (const Case& c : cases) {
        // Empty text means a path that is never written, "moved" selects the shipped moved-origin
        // file, and any other text is written to a file of its own.
        const std::string path =
            c.text.empty()      ? (std::filesystem::temp_directory_path() / "weissenberg_no_such.cif").string()
            : c.text == "moved" ? std::string(WEISSENBERG_TEST_CIF_DIR) + "/geo2_moved_origin.cif"
                                : writeCif(c.name + ".cif", c.text);
        const CifReading read = readCifFile(path, c.block);
        std::string lines;
        // A failed reading is compared through its single error. A good one is compared through
        // all its notes, joined by newlines with none at the end, so a crystal with no notes gives
        // an empty string.
        if (!read.crystal) lines = cifMessageText(read.error, Language::english);
        else
            for (const CifMessage& note : read.crystal->notes)
                lines += (lines.empty() ? "" : "\n") + cifMessageText(note, Language::english);
        std::string expected = c.says;
        const size_t at = expected.find("PATH");
        // Only the first "PATH" is replaced. Every expected text holds at most one, so the real
        // path appears exactly where the console would print it.
        if (at != std::string::npos) expected.replace(at, 4, path);
        EXPECT_EQ(lines, expected) << c.name;
    }
}

#ifndef __EMSCRIPTEN__
// A pipe named as the CIF file (as --cif /dev/stdin gives it) is read to its end.
TEST(CifInput, ReadsFromAPipe) {
    // The process id in the name keeps test processes running at the same time from sharing one
    // pipe.
    const std::string fifo = (std::filesystem::temp_directory_path() / ("weissenberg_cif_pipe_" + std::to_string(getpid()))).string();
    // mkfifo fails if the path already exists, so anything left there by an earlier run is removed
    // first.
    std::filesystem::remove(fifo);
    // 0600 gives read and write to the owner only. If mkfifo fails, ASSERT ends the test before a
    // thread is started.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ostringstream nacl;
    // The whole file is read into memory here, so the writer thread below only has to write.
    nacl << std::ifstream(shipped("nacl.cif")).rdbuf();
    // Opening a FIFO for writing blocks until a reader opens it, so the writer must run on its own
    // thread while readCifFile opens the pipe on this one.
    std::thread writer([&] { std::ofstream(fifo) << nacl.str(); });
    const CifReading read = readCifFile(fifo);
    // The thread is joined before the pipe is removed and before the asserts, so it cannot outlive
    // fifo and nacl, which it captures by reference.
    writer.join();
    std::filesystem::remove(fifo);
    ASSERT_TRUE(read.crystal.has_value()) << said(read.error);
    EXPECT_EQ(read.crystal->spaceGroup.number, 225);
    // Both atoms arriving shows that the reading went on until the writer closed the pipe and did
    // not stop at the first chunk.
    EXPECT_EQ(read.crystal->atoms.size(), 2u);
}
#endif

// Every input the fuzzer ever found a fault with is read again: a crystal or a German
// message, and no crash (the sanitizer build checks for undefined behaviour on the way).
TEST(CifInput, FuzzRegressions) {
    // Counts the files that were read, so that the final check can tell an empty or wrong
    // directory from a pass.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(WEISSENBERG_FUZZ_REGRESSIONS_DIR)) {
        // Subdirectories and the README are skipped. Every other regular file is taken as a CIF
        // input, whatever its extension.
        if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
        ++files;
        const CifReading read = readCifFile(entry.path().string());
        // A reading must end in one of two ways: a crystal, or an error whose kind is not none. A
        // reading with neither fails.
        EXPECT_TRUE(read.crystal.has_value() || read.error.kind != CifMessageKind::none) << entry.path();
        // A crystal that reads is also passed on to the structure factors for reflection 1, 2, 3.
        // The result is thrown away; the sanitizer build checks that getting it causes no
        // undefined behaviour.
        if (read.crystal) Intensities(*read.crystal).squaredF(1, 2, 3);
    }
    // Without this check, a missing or empty regression directory would let the test pass without
    // reading anything.
    EXPECT_GT(files, 0u);
}
