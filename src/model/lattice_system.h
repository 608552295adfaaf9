// The crystal system of a space group, the cell it asks for (equal lengths, right or equal
// angles) and the console's warning when a cell does not fit the group's lattice.
#pragma once

#include <string>

#include "model/space_group.h"

namespace weissenberg {

enum class CrystalSystem { unknown, triclinic, monoclinic, orthorhombic, tetragonal, trigonal, hexagonal, cubic };

// The system of International Tables number 1..230 (unknown for any other number).
CrystalSystem crystalSystemOf(int number);

// What a setting of a group asks of its cell, beyond the system: the unique axis of a
// monoclinic setting and whether a trigonal R group is given on rhombohedral axes.
struct LatticeSetting {
    CrystalSystem system = CrystalSystem::unknown;
    int uniqueAxis = -1;            // monoclinic: 0 a, 1 b, 2 c; -1 when not known
    bool rhombohedralAxes = false;  // R group without centring: a = b = c, alpha = beta = gamma
};

// The setting of a chosen group, from its number and its operations (unknown without them).
LatticeSetting latticeSettingOf(const SpaceGroupChoice& group);

// Lengths equal within this fraction of the longer, angles within this many degrees.
constexpr double kLatticeLengthTolerance = 1e-3;
constexpr double kLatticeAngleTolerance = 0.1;

// One German console line when the cell a b c alpha beta gamma (lengths, degrees) does not
// fit the lattice the setting asks for, naming the group as `groupName` and what its system
// asks; empty when it fits or nothing is asked.
std::string latticeMismatchLine(const LatticeSetting& setting, const std::string& groupName, const double cell[6]);

}  // namespace weissenberg
