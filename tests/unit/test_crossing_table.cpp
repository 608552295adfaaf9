// The crossing table and reflexe.csv after a full turn, against the crossing angles solved
// by hand for a turn about z; and the films in millimetres: a layer line's height gives the
// axis back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/crossing_table.h"
#include "model/film_geometry.h"
#include "render/film_legend.h"
#include "render/film_spots.h"
#include "session/commands.h"

using namespace weissenberg;

namespace {

struct CellAndWavelength {
    const char* name;
    double a, b, c, alpha, beta, gamma, lambda;
};

// Cubic, orthorhombic at a short wavelength, monoclinic (naphthalene), hexagonal, triclinic.
const CellAndWavelength kCells[] = {
    {"cubic 5", 5, 5, 5, 90, 90, 90, 1.5418},
    {"orthorhombic 4 6 9", 4, 6, 9, 90, 90, 90, 0.71},
    {"monoclinic", 8.658, 6.003, 8.235, 90, 122.92, 90, 1.5418},
    {"hexagonal", 3, 3, 5, 90, 90, 120, 1.5418},
    {"triclinic", 5, 6, 7, 80, 95, 105, 1.5418},
};

double deg(double r) { return r * 180.0 / kPi; }

// 1/d^2 = h^T G^-1 h with G the direct cell's metric (a hand derivation, independent of the
// program's reciprocal basis).
double dSpacing(const CellAndWavelength& c, int h, int k, int l) {
    const double ca = std::cos(c.alpha * kPi / 180), cb = std::cos(c.beta * kPi / 180), cg = std::cos(c.gamma * kPi / 180);
    const double g[3][3] = {{c.a * c.a, c.a * c.b * cg, c.a * c.c * cb},
                            {c.a * c.b * cg, c.b * c.b, c.b * c.c * ca},
                            {c.a * c.c * cb, c.b * c.c * ca, c.c * c.c}};
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    double inv[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            inv[j][i] = (g[i1][j1] * g[i2][j2] - g[i1][j2] * g[i2][j1]) / det;
        }
    const double v[3] = {static_cast<double>(h), static_cast<double>(k), static_cast<double>(l)};
    double s = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s += v[i] * inv[i][j] * v[j];
    return 1 / std::sqrt(s);
}

// Angular distance in degrees, modulo a full turn.
double angleApart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) out.push_back(field);
    if (!line.empty() && line.back() == ',') out.push_back("");
    return out;
}

std::string tableCsv(const Session& s) {
    std::string text;
    writeCrossingTableCsv(s.log.crossings, s.crystal, filmCamera(s), [&](const void* data, size_t size) {
        text.append(static_cast<const char*>(data), size);
        return true;
    });
    return text;
}

}  // namespace

// A full turn in the spin's steps: every row of reflexe.csv lies on the sphere at its angle
// (the two solutions of rho R cos(phi + phi0) = |p|^2 / 2 for a turn about z), with its d,
// 2 theta, zeta = l / c, its places on both films in mm, and every lattice point that can
// meet the sphere appears exactly twice.
TEST(CrossingTable, FullTurnGivesEveryReflectionTwiceAtItsExactAngle) {
    for (const CellAndWavelength& cell : kCells) {
        SCOPED_TRACE(cell.name);
        Session s = newSession(makeCrystal(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, 1), cell.lambda);
        s.rotationOpen = 1;
        s.weissenbergOpen = 1;
        scanAndLog(s);
        for (int i = 0; i < 1200; ++i) {
            spinStep(s);
            scanAndLog(s);
        }
        EXPECT_NEAR(deg(s.log.crossings.turned), 360.0, 1e-6);

        const double radius = 1 / cell.lambda;  // R
        const FilmCamera camera = filmCamera(s);
        std::istringstream csv(tableCsv(s));
        std::string line;
        std::getline(csv, line);
        EXPECT_EQ(line, "h,k,l,winkel_grad,d_angstroem,zwei_theta_grad,zeta,xi,drehkristall_x_mm,drehkristall_y_mm,"
                        "weissenberg_x_mm,weissenberg_y_mm,betrag_f");
        std::map<std::tuple<int, int, int>, int> seen;
        double lastAngle = -1e9;
        int rows = 0;
        while (std::getline(csv, line)) {
            const std::vector<std::string> f = split(line);
            ASSERT_EQ(f.size(), 13u) << line;
            const int h = std::stoi(f[0]), k = std::stoi(f[1]), l = std::stoi(f[2]);
            const double angle = std::stod(f[3]);
            EXPECT_GE(angle, lastAngle) << "sorted by angle";
            lastAngle = angle;
            ++seen[{h, k, l}];
            ++rows;
            // Where the point lies on the sphere, solved for a turn about z.
            const Vec3 p = s.crystal.latticePoint(h, k, l);
            const double rho = std::hypot(p.x, p.y), phi0 = deg(std::atan2(p.y, p.x));
            const double half = deg(std::acos(dot(p, p) / (2 * rho * radius)));
            EXPECT_LT(std::fmin(angleApart(angle, half - phi0), angleApart(angle, -half - phi0)), 0.001) << line;
            const double d = dSpacing(cell, h, k, l);
            EXPECT_NEAR(std::stod(f[4]), d, 2e-6 * d + 1e-6) << line;
            EXPECT_NEAR(std::stod(f[5]), 2 * deg(std::asin(cell.lambda / (2 * d))), 1e-5) << line;
            EXPECT_NEAR(std::stod(f[6]), l / cell.c, 1e-6) << line;  // z lies along the direct c
            EXPECT_NEAR(std::stod(f[7]), rho, 1e-6) << line;
            // The rotation film: the layer line's height r tan(nu), sin(nu) = lambda zeta.
            if (!f[8].empty()) {
                EXPECT_NEAR(std::stod(f[8]), camera.diameterMm / 2 * std::tan(std::asin(cell.lambda * l / cell.c)),
                            1e-5) << line;
            }
            // The Weissenberg film of layer 0: 1 mm per 2 degrees of turn; on the equator
            // 1 mm of arc per 2 degrees of 2 theta on a 57.3 mm camera.
            if (l == 0) {
                ASSERT_FALSE(f[10].empty()) << line;
                EXPECT_NEAR(std::stod(f[10]), -angle / 2, 1e-5) << line;
                EXPECT_NEAR(std::fabs(std::stod(f[11])), std::stod(f[5]) * kPi * 57.3 / 360, 1e-5) << line;
            } else {
                EXPECT_TRUE(f[10].empty() && f[11].empty()) << line;
            }
            EXPECT_TRUE(f[12].empty());  // no atoms
        }
        EXPECT_EQ(rows, s.log.crossings.count());
        // Every point of the index box that meets the sphere in a turn (|p|^2 < 2 rho R, not
        // tangent), and no other, twice.
        const IndexRange range = scanIndexRange(s.crystal, s.ewaldDiameter);
        int expected = 0;
        for (int h = -range.h; h <= range.h; ++h)
            for (int k = -range.k; k <= range.k; ++k)
                for (int l = -range.l; l <= range.l; ++l) {
                    const Vec3 p = s.crystal.latticePoint(h, k, l);
                    const double reach = 2 * std::hypot(p.x, p.y) * radius - dot(p, p);
                    if (std::fabs(reach) < 1e-9 || (h == 0 && k == 0 && l == 0)) continue;
                    const auto found = seen.find({h, k, l});
                    const int times = found == seen.end() ? 0 : found->second;
                    EXPECT_EQ(times, reach > 0 ? 2 : 0) << h << " " << k << " " << l;
                    if (reach > 0) ++expected;
                }
        EXPECT_EQ(rows, 2 * expected);
        EXPECT_GT(expected, 10);
    }
}

// The table starts afresh with the log, counts no jump (F2) as a turn, and stays within its
// bound, saying so on the console once.
TEST(CrossingTable, EmptiedWithTheLogBoundedAndNoRowsForAJump) {
    Session s = newSession(makeCrystal(5, 5, 5, 90, 90, 90, 1), 1.5418);
    scanAndLog(s);
    for (int i = 0; i < 100; ++i) {
        spinStep(s);
        scanAndLog(s);
    }
    ASSERT_GT(s.log.crossings.count(), 0);
    keyCommand(s, 'z', false);
    EXPECT_EQ(s.log.crossings.count(), 0);
    specialKeyCommand(s, kKeyF2, false);  // back to the start: a jump of 30 degrees
    scanAndLog(s);
    EXPECT_EQ(s.log.crossings.count(), 0);

    s.log.crossings.capacity = 5;
    std::vector<std::string> said;
    for (int i = 0; i < 200; ++i) {
        spinStep(s);
        const std::string text = scanAndLog(s);
        if (!text.empty()) said.push_back(text);
    }
    EXPECT_EQ(s.log.crossings.count(), 5);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], crossingTableFullLine(s));
}

// A layer line's height in mm, read off the rotation film where the legend names it, gives
// the axis along the rotation axis back: c = n lambda / sin(atan(y / r)).
TEST(FilmMillimetres, LayerLineHeightGivesTheAxisBack) {
    const double diameters[] = {57.3, 114.6};
    for (const CellAndWavelength& cell : kCells) {
        for (const double lambda : {0.71, 1.5418, 2.29}) {
            for (const double diameter : diameters) {
                SCOPED_TRACE(std::string(cell.name) + " lambda " + std::to_string(lambda));
                Session s = newSession(makeCrystal(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, 1), lambda);
                s.cameraDiameterMm = diameter;
                scanAndLog(s);  // the film reads the step's turned basis
                const FilmRedraw redraw = filmRedrawForReading(s);
                int measured = 0;
                for (int n = 1; n <= 6; ++n) {
                    double x = 0;
                    if (!layerLineAbscissa(redraw, n, &x) || std::fabs(x) > 1) continue;
                    const double heightMm = rotationHeightMm(x, filmCamera(s));
                    EXPECT_NEAR(heightMm, layerLineHeightMm(n / cell.c, lambda, filmCamera(s)), 1e-9);
                    EXPECT_NEAR(axisFromLayerLine(n, heightMm, lambda, filmCamera(s)), cell.c, 0.005 * cell.c) << n;
                    ++measured;
                }
                EXPECT_GT(measured, 0);
            }
        }
    }
}
