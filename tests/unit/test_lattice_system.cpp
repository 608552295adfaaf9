// Crystal systems by number (against gemmi's point groups), the cell each group's lattice
// asks for, and the warning for a cell that does not fit.
#include <gemmi/symmetry.hpp>
#include <gtest/gtest.h>

#include <string>

#include "model/lattice_system.h"
#include "session/start.h"

using namespace weissenberg;

// Walks every space-group number from 1 to 230, checks crystalSystemOf against the system gemmi
// derives from the group's point group, and then checks that numbers outside that range give
// unknown.
TEST(LatticeSystem, EveryNumberHasGemmisSystem) {
    // gemmi's order: triclinic, monoclinic, orthorhombic, tetragonal, trigonal, hexagonal, cubic.
    const CrystalSystem ours[] = {CrystalSystem::triclinic,  CrystalSystem::monoclinic, CrystalSystem::orthorhombic,
                                  CrystalSystem::tetragonal, CrystalSystem::trigonal,   CrystalSystem::hexagonal,
                                  CrystalSystem::cubic};
    for (int n = 1; n <= 230; ++n) {
        const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_number(n);
        // The test stops at the first number gemmi lacks, because the next line dereferences sg.
        ASSERT_NE(sg, nullptr);
        // The int value of gemmi's crystal_system() is used as an index into ours, so ours must
        // keep gemmi's order. For example, a group gemmi calls trigonal (index 4) must map to
        // CrystalSystem::trigonal.
        EXPECT_EQ(crystalSystemOf(n), ours[static_cast<int>(sg->crystal_system())]) << n;
    }
    // Zero, negative numbers and anything above 230 are not space groups.
    for (int n : {0, -1, 231, 100000}) EXPECT_EQ(crystalSystemOf(n), CrystalSystem::unknown) << n;
}

TEST(LatticeSystem, CellsThatDoNotFitTheirLatticeAreNamed) {
    struct Case {
        const char* group;  // symbol, or a number
        double cell[6];
        const char* asks;   // what the warning says the system asks; nullptr: the cell fits
    };
    // Angles may be off by up to 0.1 degree and equal edges by up to 0.1 %. A partial asks such as
    // "hexagonal: a = b," pins only the system and the first condition it names.
    const Case cases[] = {
        {"P1", {5, 6, 7, 80, 95, 100}, nullptr},
        {"P21/c", {5, 6, 7, 90, 100, 90}, nullptr},  // unique axis b
        {"P21/c", {5, 6, 7, 100, 90, 90}, "monoklin, Achse b: alpha = gamma = 90 Grad"},
        {"P 1 1 21/b", {5, 6, 7, 90, 90, 100}, nullptr},  // unique axis c
        {"P 1 1 21/b", {5, 6, 7, 90, 100, 90}, "monoklin, Achse c: alpha = beta = 90 Grad"},
        {"P 21/b 1 1", {5, 6, 7, 100, 90, 90}, nullptr},  // unique axis a
        {"C 1 2/c 1", {5, 6, 7, 90, 90.05, 90.09}, nullptr},  // within 0.1 degree
        {"Pbca", {5, 6, 7, 90, 90, 90}, nullptr},
        {"Pbca", {5, 6, 7, 90, 90.2, 90}, "orthorhombisch: alpha = beta = gamma = 90 Grad"},
        {"P42/mnm", {4.59, 4.59, 2.96, 90, 90, 90}, nullptr},
        {"P42/mnm", {4.59, 4.60, 2.96, 90, 90, 90}, "tetragonal: a = b, alpha = beta = gamma = 90 Grad"},
        {"P42/mnm", {4.59, 4.5945, 2.96, 90, 90, 90}, nullptr},  // within 0.1 %
        {"P63/mmc", {3.2, 3.2, 5.2, 90, 90, 120}, nullptr},
        {"P63/mmc", {3.2, 3.2, 5.2, 90, 90, 90}, "hexagonal: a = b, alpha = beta = 90 Grad, gamma = 120 Grad"},
        {"P63/mmc", {3.2, 3.3, 5.2, 90, 90, 120}, "hexagonal: a = b,"},
        {"P 32 2 1", {4.9, 4.9, 5.4, 90, 90, 120}, nullptr},
        {"P 32 2 1", {4.9, 4.9, 5.4, 90, 90, 60}, "trigonal: a = b, alpha = beta = 90 Grad, gamma = 120 Grad"},
        {"R -3 m:H", {3.8, 3.8, 30.5, 90, 90, 120}, nullptr},
        {"146", {5, 5, 5, 80, 80, 80}, "trigonal: a = b,"},  // number 146 takes hexagonal axes
        {"R 3:R", {5, 5, 5, 80, 80, 80}, nullptr},
        {"R 3:R", {5, 5, 5, 80, 80, 81}, "trigonal, rhomboedrische Achsen: a = b = c, alpha = beta = gamma"},
        {"R 3:R", {5, 5, 5.1, 80, 80, 80}, "trigonal, rhomboedrische Achsen"},
        {"Fm-3m", {5.64, 5.64, 5.64, 90, 90, 90}, nullptr},
        {"Fm-3m", {5, 6, 7, 90, 90, 90}, "kubisch: a = b = c, alpha = beta = gamma = 90 Grad"},
        {"225", {5, 5, 5, 90, 90, 89}, "kubisch:"},
        {"0", {5, 6, 7, 80, 95, 100}, nullptr},  // no group: nothing asked
    };
    for (const Case& c : cases) {
        // A leading digit means the group is given by number: "146" and "0" go to
        // spaceGroupFromNumber. Every symbol goes to spaceGroupFromSymbol along with the cell's
        // alpha and gamma.
        const bool number = c.group[0] >= '0' && c.group[0] <= '9';
        const std::optional<SpaceGroupChoice> group =
            number ? spaceGroupFromNumber(std::stoi(c.group)) : spaceGroupFromSymbol(c.group, c.cell[3], c.cell[5]);
        // Number 0 must still yield a group, which then asks nothing of the cell.
        ASSERT_TRUE(group.has_value()) << c.group;
        const std::string line = latticeMismatchLine(latticeSettingOf(*group), group->hm, c.cell);
        if (c.asks == nullptr) {
            EXPECT_EQ(line, "") << c.group;
        } else {
            // The expected prefix is built from group->hm, the same name the warning prints. A
            // position of 0 means the line starts with it; npos or any other position fails.
            EXPECT_EQ(line.find("Warnung: Die Zelle passt nicht zum Gitter der Raumgruppe " + group->hm + " (" + c.asks),
                      0u)
                << c.group << ": " << line;
            // Each warning must fit on one line.
            EXPECT_EQ(line.find('\n'), std::string::npos);
        }
    }
}
