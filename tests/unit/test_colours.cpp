// The palettes: one colour per reflection class on both films, and the colour-blind-safe
// palette's classes still apart when colour-vision deficiencies are simulated.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "render/colours.h"

using namespace weissenberg;

namespace {

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

// Simulation of dichromacy (severity 1.0) on linear RGB: Machado, Oliveira and Fernandes,
// "A Physiologically-based Model for Simulation of Color Vision Deficiency", IEEE TVCG 15(6),
// 2009, table of matrices for severity 1.0.
const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// sRGB component to linear light (IEC 61966-2-1).
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// CIELAB (D65 white) of a linear-RGB colour, through CIE XYZ with the sRGB primaries.
Vec lab(const Vec& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The colour as a viewer with the simulated vision sees it, in CIELAB.
Vec seen(const Matrix& m, const Rgba& c) {
    const Vec l{linear(c.r), linear(c.g), linear(c.b)};
    Vec out{};
    for (int i = 0; i < 3; ++i) out[i] = std::fmin(1.0, std::fmax(0.0, m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]));
    return lab(out);
}

// The least colour difference (CIE 1976 delta E) between two classes of the table.
double closestPair(const ColourTable& table, const Matrix& vision, std::string* which) {
    std::vector<std::pair<std::string, Rgba>> classes;
    for (const PlaneColour& row : table.rows)
        classes.push_back({std::string(row.index == MillerIndex::h ? "h" : "k") + std::to_string(row.value), row.colour});
    classes.push_back({"other", table.other});
    double least = 1e9;
    for (size_t i = 0; i < classes.size(); ++i)
        for (size_t j = i + 1; j < classes.size(); ++j) {
            const Vec a = seen(vision, classes[i].second), b = seen(vision, classes[j].second);
            const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            if (d < least) {
                least = d;
                *which = classes[i].first + " / " + classes[j].first;
            }
        }
    return least;
}

// Differences below this are hard to tell apart in small spots; the program's own colours
// fall below it (green h = +1 and orange k = +1 under deuteranopia: about 7).
constexpr double kLeastDifference = 15;

}  // namespace

TEST(Palettes, SafeClassesStayApartUnderSimulatedDeficiencies) {
    struct Case {
        const char* vision;
        const Matrix* matrix;
    };
    const Case visions[] = {{"normal", &kNormal}, {"protanopia", &kProtanopia}, {"deuteranopia", &kDeuteranopia},
                            {"tritanopia", &kTritanopia}};
    const ColourTable* tables[] = {&kSafePalette.balls, &kSafePalette.rotation, &kSafePalette.weissenberg,
                                   &kSafePalette.latticePoints};
    for (const Case& c : visions)
        for (const ColourTable* table : tables) {
            std::string which;
            EXPECT_GE(closestPair(*table, *c.matrix, &which), kLeastDifference) << c.vision << ": " << which;
        }
    // The check has teeth: the program's own film colours fail it under deuteranopia.
    std::string which;
    EXPECT_LT(closestPair(kProgramPalette.rotation, kDeuteranopia, &which), kLeastDifference);
    EXPECT_EQ(which, "h1 / k1");
}

// Both films give a reflection class the same colour, in either palette.
TEST(Palettes, OneColourPerClassOnBothFilms) {
    for (bool safe : {false, true}) {
        const Palette& p = paletteOf(safe);
        for (int h = -2; h <= 2; ++h)
            for (int k = -2; k <= 2; ++k) {
                const Rgba &a = indexColour(p.rotation, h, k), &b = indexColour(p.weissenberg, h, k);
                EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "h " << h << " k " << k << " safe " << safe;
            }
    }
}
