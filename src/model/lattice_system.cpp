// Crystal systems by number, the cell each asks for, and the warning for a cell that does
// not fit.
#include "model/lattice_system.h"

#include <gemmi/symmetry.hpp>

#include <cmath>
#include <exception>
#include <vector>

namespace weissenberg {

namespace {

// The last number of each system, in International Tables order.
struct SystemRange {
    int last;
    CrystalSystem system;
};
const SystemRange kSystemRanges[] = {
    {2, CrystalSystem::triclinic},   {15, CrystalSystem::monoclinic}, {74, CrystalSystem::orthorhombic},
    {142, CrystalSystem::tetragonal}, {167, CrystalSystem::trigonal}, {194, CrystalSystem::hexagonal},
    {230, CrystalSystem::cubic},
};

// What a lattice asks of the cell: lengths (0 a, 1 b, 2 c) that must be equal, angles
// (0 alpha, 1 beta, 2 gamma) with a fixed value, angles that must equal alpha.
struct Demand {
    LatticeDemand kind;
    std::vector<std::pair<int, int>> equalLengths;
    std::vector<std::pair<int, double>> fixedAngles;
    bool anglesEqual;
};

Demand demandOf(const LatticeSetting& s) {
    switch (s.system) {
        case CrystalSystem::monoclinic: {
            static const LatticeDemand kinds[3] = {LatticeDemand::monoclinicA, LatticeDemand::monoclinicB,
                                                   LatticeDemand::monoclinicC};
            if (s.uniqueAxis < 0 || s.uniqueAxis > 2) return {LatticeDemand::none, {}, {}, false};
            std::vector<std::pair<int, double>> right;
            for (int i = 0; i < 3; ++i)
                if (i != s.uniqueAxis) right.push_back({i, 90.0});
            return {kinds[s.uniqueAxis], {}, right, false};
        }
        case CrystalSystem::orthorhombic:
            return {LatticeDemand::orthorhombic, {}, {{0, 90}, {1, 90}, {2, 90}}, false};
        case CrystalSystem::tetragonal:
            return {LatticeDemand::tetragonal, {{0, 1}}, {{0, 90}, {1, 90}, {2, 90}}, false};
        case CrystalSystem::trigonal:
            if (s.rhombohedralAxes)
                return {LatticeDemand::rhombohedral, {{0, 1}, {0, 2}}, {}, true};
            return {LatticeDemand::trigonal, {{0, 1}}, {{0, 90}, {1, 90}, {2, 120}}, false};
        case CrystalSystem::hexagonal:
            return {LatticeDemand::hexagonal, {{0, 1}}, {{0, 90}, {1, 90}, {2, 120}}, false};
        case CrystalSystem::cubic:
            return {LatticeDemand::cubic, {{0, 1}, {0, 2}}, {{0, 90}, {1, 90}, {2, 90}}, false};
        default:
            return {LatticeDemand::none, {}, {}, false};
    }
}

bool sameLength(double x, double y) {
    return std::fabs(x - y) <= kLatticeLengthTolerance * std::fmax(std::fabs(x), std::fabs(y));
}

bool sameAngle(double x, double y) { return std::fabs(x - y) <= kLatticeAngleTolerance; }

// The axis a diagonal rotation part singles out: the one whose sign differs from the other
// two (a 2-fold axis along it, or a mirror across it); -1 for any other rotation part.
int singledOutAxis(const gemmi::Op::Rot& rot) {
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            if (i != j && rot[i][j] != 0) return -1;
    for (int i = 0; i < 3; ++i) {
        const int d = rot[static_cast<size_t>(i)][static_cast<size_t>(i)];
        const int o1 = rot[static_cast<size_t>((i + 1) % 3)][static_cast<size_t>((i + 1) % 3)];
        const int o2 = rot[static_cast<size_t>((i + 2) % 3)][static_cast<size_t>((i + 2) % 3)];
        if (o1 == o2 && d == -o1) return i;
    }
    return -1;
}

}  // namespace

CrystalSystem crystalSystemOf(int number) {
    if (number < 1) return CrystalSystem::unknown;
    for (const SystemRange& r : kSystemRanges)
        if (number <= r.last) return r.system;
    return CrystalSystem::unknown;
}

LatticeSetting latticeSettingOf(const SpaceGroupChoice& group) {
    LatticeSetting s;
    if (!group.hasSymmetry()) return s;  // no symmetry known: nothing asked
    s.system = crystalSystemOf(group.number);
    if (s.system != CrystalSystem::monoclinic && s.system != CrystalSystem::trigonal) return s;
    gemmi::GroupOps ops;
    try {
        ops = groupOperations(group);  // a table setting, or a file's own operations
    } catch (const std::exception&) {
        return s;
    }
    if (s.system == CrystalSystem::monoclinic) {
        for (const gemmi::Op& op : ops.sym_ops) {
            s.uniqueAxis = singledOutAxis(op.rot);
            if (s.uniqueAxis >= 0) break;
        }
    } else {
        // The seven R groups keep their centring on hexagonal axes only.
        bool rLattice = false;
        for (int n : {146, 148, 155, 160, 161, 166, 167}) rLattice = rLattice || group.number == n;
        s.rhombohedralAxes = rLattice && ops.cen_ops.size() == 1;
    }
    return s;
}

LatticeDemand unmetLatticeDemand(const LatticeSetting& setting, const double cell[6]) {
    const Demand d = demandOf(setting);
    if (d.kind == LatticeDemand::none) return LatticeDemand::none;
    bool fits = true;
    for (const auto& [i, j] : d.equalLengths) fits = fits && sameLength(cell[i], cell[j]);
    for (const auto& [i, value] : d.fixedAngles) fits = fits && sameAngle(cell[3 + i], value);
    if (d.anglesEqual) fits = fits && sameAngle(cell[4], cell[3]) && sameAngle(cell[5], cell[3]);
    return fits ? LatticeDemand::none : d.kind;
}

}  // namespace weissenberg
