// The colour code by Miller index, for every picture: a table of rows tested in order (the
// first match wins), each naming the index (h or k) and the value it must have, and a colour
// for every other reflection. The main window's lattice points and balls, the rotation film
// and the Weissenberg film each have their own table. Two palettes: the program's own colours
// (the default) and one that stays distinct for the common colour-vision deficiencies.
#pragma once

namespace weissenberg {

struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

enum class MillerIndex { h, k };

struct PlaneColour {
    MillerIndex index;  // which index the row tests
    int value;          // the value it must have
    Rgba colour;
};

struct ColourTable {
    PlaneColour rows[4];
    Rgba other;  // every reflection no row matches
};

constexpr Rgba kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Rgba kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr Rgba kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Rgba kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Green 179 of 255 exactly: 0.7 of 255 is 178.5, a tie that the films' colour arrays and the
// GL's float colours rounded to different levels, so k = +1 differed between the films.
constexpr Rgba kFilmOrange{1.0f, 179 / 255.0f, 0.0f, 1.0f};

// Main window: lattice points (every other point faint red) ...
constexpr ColourTable kLatticePointColours = {
    {{MillerIndex::h, +1, kGreen}, {MillerIndex::h, -1, kMagenta}, {MillerIndex::k, +1, kYellow},
     {MillerIndex::k, -1, kBlue}},
    {1.0f, 0.0f, 0.0f, 0.2f}};
// ... and the balls at reflections (every other ball orange).
constexpr ColourTable kBallColours = {{kLatticePointColours.rows[0], kLatticePointColours.rows[1],
                                       kLatticePointColours.rows[2], kLatticePointColours.rows[3]},
                                      {1.0f, 0.5f, 0.0f, 1.0f}};
// Rotation film: k = +1 orange; every other entry, (0, 0, l) included, red.
constexpr ColourTable kRotationColours = {
    {{MillerIndex::h, +1, kGreen}, {MillerIndex::h, -1, kMagenta}, {MillerIndex::k, +1, kFilmOrange},
     {MillerIndex::k, -1, kBlue}},
    kRed};
// Weissenberg film: as the rotation film, so a class has one colour on both films (k = +1 is
// orange on the white film, where yellow hardly shows); h = k = 0 has no colour of its own
// (see weissenbergKeepsColour).
constexpr ColourTable kWeissenbergColours = kRotationColours;

// The Okabe-Ito colours (Okabe and Ito 2008, "Color Universal Design"), chosen to stay apart
// under protanopia, deuteranopia and tritanopia.
constexpr Rgba kOkabeOrange{230 / 255.0f, 159 / 255.0f, 0 / 255.0f, 1.0f};        // #E69F00
constexpr Rgba kOkabeBluishGreen{0 / 255.0f, 158 / 255.0f, 115 / 255.0f, 1.0f};    // #009E73
constexpr Rgba kOkabeBlue{0 / 255.0f, 114 / 255.0f, 178 / 255.0f, 1.0f};           // #0072B2
constexpr Rgba kOkabeVermillion{213 / 255.0f, 94 / 255.0f, 0 / 255.0f, 1.0f};      // #D55E00
constexpr Rgba kOkabeReddishPurple{204 / 255.0f, 121 / 255.0f, 167 / 255.0f, 1.0f};// #CC79A7

// The same classes in those colours, the same in every picture: h = +1 bluish green, h = -1
// reddish purple, k = +1 orange, k = -1 blue, every other reflection vermillion (faint for
// the lattice points, as in the program's own colours).
constexpr ColourTable kSafeReflectionColours = {
    {{MillerIndex::h, +1, kOkabeBluishGreen}, {MillerIndex::h, -1, kOkabeReddishPurple},
     {MillerIndex::k, +1, kOkabeOrange}, {MillerIndex::k, -1, kOkabeBlue}},
    kOkabeVermillion};
constexpr ColourTable kSafeLatticePointColours = {
    {kSafeReflectionColours.rows[0], kSafeReflectionColours.rows[1], kSafeReflectionColours.rows[2],
     kSafeReflectionColours.rows[3]},
    {kOkabeVermillion.r, kOkabeVermillion.g, kOkabeVermillion.b, 0.2f}};

// The four tables of one palette.
struct Palette {
    ColourTable latticePoints;
    ColourTable balls;
    ColourTable rotation;
    ColourTable weissenberg;
};
constexpr Palette kProgramPalette = {kLatticePointColours, kBallColours, kRotationColours, kWeissenbergColours};
constexpr Palette kSafePalette = {kSafeLatticePointColours, kSafeReflectionColours, kSafeReflectionColours,
                                  kSafeReflectionColours};

// The palette of the session's switch (Session::safeColours).
constexpr const Palette& paletteOf(bool safeColours) { return safeColours ? kSafePalette : kProgramPalette; }

// The colour of reflection (h, k, any l) in the table.
constexpr const Rgba& indexColour(const ColourTable& table, int h, int k) {
    for (const PlaneColour& row : table.rows) {
        if ((row.index == MillerIndex::h ? h : k) == row.value) return row.colour;
    }
    return table.other;
}

// The exercise look: no colour code, so that a spot's colour gives none of its indices away.
// Film spots black as on a developed film; balls and lattice points in the colours the main
// window gives every reflection and point no plane row names.
constexpr Rgba kExerciseSpotColour = kBlack;
constexpr Rgba kExerciseBallColour = kBallColours.other;
constexpr Rgba kExerciseLatticePointColour = kLatticePointColours.other;
// Rings of the exercises: the spot selected, the reflection to find (its lattice point and spots).
constexpr Rgba kExerciseMarkColour = {0.0f, 0.45f, 0.7f, 1.0f};

// On the Weissenberg film an entry with h = k = 0 keeps the colour of the point drawn before
// it (black, the cross's, if it is the first).
constexpr bool weissenbergKeepsColour(int h, int k) { return h == 0 && k == 0; }

}  // namespace weissenberg
