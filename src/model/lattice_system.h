// The crystal system of a space group, the cell it asks for (equal lengths, right or equal
// angles) and which of that a cell does not meet.
#pragma once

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

// What a lattice asks of the cell, by system (and unique axis or axes); the user's texts name
// each in this order (latticeDemandNames).
enum class LatticeDemand {
    none, monoclinicA, monoclinicB, monoclinicC, orthorhombic, tetragonal, rhombohedral, trigonal, hexagonal, cubic,
};

// The demand the cell a b c alpha beta gamma (lengths, degrees) does not meet; none when it
// fits or nothing is asked. The console's warning is latticeMismatchLine (session/start.h).
LatticeDemand unmetLatticeDemand(const LatticeSetting& setting, const double cell[6]);

}  // namespace weissenberg
