// Space groups by number, symbol or symmetry operations (through gemmi's tables, or by the
// operations alone for a setting the tables lack), and the systematic absences of a chosen
// setting, precomputed once for fast tests per reflection.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gemmi {
struct GroupOps;
}

namespace weissenberg {

// One setting of a space group: a setting of gemmi's table (hall set), or a setting known by
// its operations alone (operations set), e.g. a table group with its origin moved, as a CIF
// file may list it. With neither, no symmetry is known and no reflection is absent; number
// then keeps the value exactly as the user gave it (0, negative, above 230), so that the
// console can print it back unchanged.
struct SpaceGroupChoice {
    int number = 0;    // International Tables number 1..230, or the value given (see above); 0 unknown
    // Full Hermann-Mauguin symbol of the setting, e.g. "P 1 21/c 1", "R 3:H"; empty for a
    // group known by its number only and for a setting known by its operations and no name.
    std::string hm;
    std::string hall;  // Hall symbol of a table setting, e.g. "-P 2ybc"; empty for none
    // A setting known by its operations alone: every operation as a triplet ("-y,x-y,z+1/3"),
    // centring translations included; empty for a table setting.
    std::vector<std::string> operations;
    // Such a setting that is a table setting (hm) with its origin moved: where its origin lies
    // in the coordinates of the table setting, e.g. "0, 0, 1/3"; empty otherwise.
    std::string origin;

    bool hasSymmetry() const { return !hall.empty() || !operations.empty(); }
};

// Every operation of the setting (gemmi's form: rotations and centring translations);
// the identity alone when no symmetry is known. Include <gemmi/symmetry.hpp> to use it.
gemmi::GroupOps groupOperations(const SpaceGroupChoice& choice);

// The setting a space-group number selects. 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 19, 61 and 146
// keep the settings the program has always used (7 is "P 1 a 1", 13 "P 1 2/a 1", 146 "R 3:H");
// every other number 1..230 takes the first setting gemmi lists for it (the International
// Tables' first choice: origin choice 1, hexagonal axes). Any other int gives a choice without
// conditions that keeps the number given.
SpaceGroupChoice spaceGroupFromNumber(int number);

// Any Hermann-Mauguin symbol (full or short, with or without spaces, "_" allowed in screw
// axes: "P21/c", "P 1 21/c 1", "Fm-3m", "R -3 c:H", "P4_2/mnm") or Hall symbol ("-P 2ybc")
// that names a setting in gemmi's table, and the full International Tables symbols with
// blanks between their places ("P 21/b 21/c 21/a", "F 4/m -3 2/m"), which the table lists
// by their short symbols. Anything more or less than one symbol is none. The cell angles alpha and gamma (degrees), when
// known, choose between hexagonal and rhombohedral axes for a bare "R 3" and the like.
// Text starting with a digit is no symbol (numbers go through spaceGroupFromNumber).
std::optional<SpaceGroupChoice> spaceGroupFromSymbol(const std::string& symbol, double alpha = 0.0,
                                                     double gamma = 0.0);

// Why a coordinate triplet ("x,y,z", "-x+1/2, y, -z") is no usable symmetry operation (kind
// none when it is one): only x, y, z, digits, + - / * and blanks, at most 2 digits in a
// number and 8 terms per coordinate, integer rotation entries of at most 2, and a rotation or
// rotoinversion of a lattice (order 1, 2, 3, 4 or 6). Checked before gemmi parses the text,
// whose parser overflows on long numbers.
struct TripletProblem {
    enum class Kind { none, tooLong, longNumber, manyTerms, badCharacter, notThree, noForm, rotationEntries, noLatticeRotation };
    Kind kind = Kind::none;
    std::string value;  // the longest length for tooLong, the character for badCharacter
};
inline constexpr std::size_t kLongestTriplet = 120;  // characters
TripletProblem tripletProblem(const std::string& triplet);

// The setting whose symmetry operations are exactly the given ones, as coordinate triplets
// ("x,y,z", "-x,y+1/2,-z+1/2", ...; centring translations included as in a CIF; translations
// taken modulo 1). A table setting when gemmi's table has one with exactly these operations;
// otherwise a setting known by its operations (operations set), named after the table setting
// it is with its origin moved (hm, number, origin), or unnamed (hm empty, number 0) when it
// is none. nullopt when a triplet is no usable operation (tripletProblem), the identity is
// missing, or the set is no group (not closed, or an operation the others do not produce).
std::optional<SpaceGroupChoice> spaceGroupFromOperations(const std::vector<std::string>& triplets);

// The systematic absences of one setting, reduced at construction to a few integer tests:
// the centring translations, then, for each operation with a translation that is not a
// centring translation, the reflections it maps onto themselves and the phase shift there.
// A reflection is absent when a centring translation t gives h.t not integer, or when an
// operation (R, t) leaves h fixed (h R = h) and h.t is not integer.
class Absences {
public:
    Absences() = default;  // nothing absent
    explicit Absences(const SpaceGroupChoice& choice);

    bool isAbsent(int h, int k, int l) const;
    bool hasConditions() const { return !centrings_.empty() || !operations_.empty(); }

private:
    // Translations in 1/24 of a cell edge, as gemmi stores them.
    struct Operation {
        std::array<std::array<int, 3>, 3> fixed;  // h is left fixed when h . fixed[i] == 0 for i = 0..2
        std::array<int, 3> shift;                 // translation, 1/24
    };
    std::vector<std::array<int, 3>> centrings_;  // centring translations other than 0, 1/24
    std::vector<Operation> operations_;
};

}  // namespace weissenberg
