// The crossing table: crossings solved from the geometry of the turn, and reflexe.csv.
#include "model/crossing_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

#include "model/csv_rows.h"

namespace weissenberg {

// The column names in the order each row's fields are written; writeCrossingTableCsv starts every
// table with this line.
const char* const kCrossingCsvHeader =
    "h,k,l,winkel_grad,d_angstroem,zwei_theta_grad,zeta,xi,drehkristall_x_mm,drehkristall_y_mm,"
    "weissenberg_x_mm,weissenberg_y_mm,betrag_f";

namespace {


// v turned by phi about the unit axis n (Rodrigues).
Vec3 turned(const Vec3& v, const Vec3& n, double phi) {
    // Rodrigues' form, valid only for a unit n: the part of v along n stays, the rest turns in the
    // plane normal to n; phi = 0 gives v back.
    const double c = std::cos(phi), s = std::sin(phi);
    return c * v + s * cross(n, v) + ((1 - c) * dot(n, v)) * n;
}

// Into (-pi, pi].
double wrapped(double phi) {
    // std::remainder yields a value in [-pi, pi]; a half turn that comes out as -pi is mapped to
    // pi so every turn has one value.
    phi = std::remainder(phi, 2 * kPi);
    return phi == -kPi ? kPi : phi;
}

}  // namespace

void clearCrossingTable(CrossingTable& table) {
    // capacity is kept, and fullSaid is reset so that a table filled again reports it once more.
    table.rows.clear();
    table.fullSaid = false;
    table.started = false;
    table.startAngle = 0.0;
    table.turned = 0.0;
}

int sphereCrossingTurns(const Vec3& p, const Vec3& n, double r, double phi[2]) {
    // The centre C is (r, 0, 0), so each C.v is r times v.x. Example: p = (1, 0, 0), n = z, r = 1
    // gives a = 1, b = 0, k = 0.5, c = 0.5, psi = 0, half = pi/3, so phi = ±pi/3.
    const Vec3 par = dot(n, p) * n;
    const Vec3 perp = p - par;
    const double a = r * perp.x;                      // C . p_perp
    const double b = r * cross(n, p).x;               // C . (n x p)
    const double k = dot(p, p) / 2 - r * par.x;       // |p|^2/2 - C . p_par
    const double s = std::hypot(a, b);
    // The negated test also catches NaN, and r = 0 gives s = 0 as well.
    if (!(s > 0)) return 0;  // on the axis: it never moves
    const double c = k / s;
    // |c| > 1 (or NaN): the circle the point moves on never reaches the sphere.
    if (!(std::fabs(c) <= 1)) return 0;
    const double psi = std::atan2(b, a);
    const double half = std::acos(c);
    phi[0] = wrapped(psi - half);
    // half = 0 is the tangent case with a single root.
    if (half == 0) return 1;
    phi[1] = wrapped(psi + half);
    return 2;
}

bool turnBetween(const Mat4& from, const Mat4& to, Vec3* axis, double* angle) {
    // R = to * transpose(from); element (i, j) of a column-major matrix is m[4 j + i].
    double r[3][3];
    // Element (i, j) sums to[i + 4m] from[j + 4m] over m. Because from is a rotation, its
    // transpose is its inverse.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = to[i] * from[j] + to[4 + i] * from[4 + j] + to[8 + i] * from[8 + j];
    // The skew part is sin(angle) n, the trace 1 + 2 cos(angle).
    const Vec3 v{(r[2][1] - r[1][2]) / 2, (r[0][2] - r[2][0]) / 2, (r[1][0] - r[0][1]) / 2};
    const double s = length(v);
    const double c = (r[0][0] + r[1][1] + r[2][2] - 1) / 2;
    // s is zero for equal orientations, and also for a half turn, whose skew part vanishes as
    // well.
    if (!(s > 0)) return false;
    *axis = (1 / s) * v;
    *angle = std::atan2(s, c);
    return true;
}

// Example: D = 2.817 (0.71 Å) and a step of 0.3° (0.005236 rad) give (2.817 + 0.01) × 0.005236 ≈
// 0.0148.
double crossingReach(double ewaldDiameter, double angle) {
    // |p(phi) - p(0)| <= |p| |phi|, and |p| <= |D| within the limiting sphere (with its tolerance).
    return (std::fabs(ewaldDiameter) + 0.01) * std::fabs(angle);
}

bool addCrossings(CrossingTable& table, const Mat4& from, const Mat4& to, double ewaldDiameter,
                  const std::vector<LatticeHit>& candidates) {
    Vec3 n;
    double delta = 0.0;
    // A rejected turn is not added to table.turned.
    if (!turnBetween(from, to, &n, &delta) || delta > radians(kMaxCrossingTurnDegrees)) return false;
    table.turned += delta;
    const double r = ewaldDiameter / 2;
    // Column 0 of from is taken because its angle in the x-y plane is the crystal angle.
    const Vec3 xAxis{from[0], from[1], from[2]};  // the crystal's x axis in the laboratory at `from`
    bool dropped = false;
    for (const LatticeHit& c : candidates) {
        // The origin always lies on the sphere, so it would be found at every turn.
        if (c.h == 0 && c.k == 0 && c.l == 0) continue;
        const Vec3 p = turnVector(from, c.p);
        double phi[2];
        const int found = sphereCrossingTurns(p, n, r, phi);
        for (int i = 0; i < found; ++i) {
            // Only roots in (0, delta] are kept; a root at exactly 0 belongs to the previous
            // step's end.
            if (!(phi[i] > 0 && phi[i] <= delta)) continue;
            // The loop goes on after the table is full only to learn whether any crossing was
            // dropped.
            if (table.count() >= table.capacity) {
                dropped = true;
                continue;
            }
            const Vec3 x = turned(xAxis, n, phi[i]);
            table.rows.push_back({c.h, c.k, c.l, std::atan2(x.y, x.x), turned(p, n, phi[i]), ewaldDiameter});
        }
    }
    // Returns true just once between clearings.
    if (!dropped || table.fullSaid) return false;
    table.fullSaid = true;
    return true;
}

std::vector<int> crossingsByAngle(const CrossingTable& table) {
    std::vector<int> order(table.rows.size());
    std::iota(order.begin(), order.end(), 0);
    const auto& rows = table.rows;
    // Being stable, the sort keeps rows with equal angle and indices in the order they happened.
    std::stable_sort(order.begin(), order.end(), [&rows](int i, int j) {
        const Crossing& a = rows[static_cast<size_t>(i)];
        const Crossing& b = rows[static_cast<size_t>(j)];
        if (a.angle != b.angle) return a.angle < b.angle;
        if (a.h != b.h) return a.h < b.h;
        if (a.k != b.k) return a.k < b.k;
        return a.l < b.l;
    });
    return order;
}

bool writeCrossingTableCsv(const CrossingTable& table, const Crystal& crystal, const FilmCamera& camera,
                           const std::function<bool(const void* data, std::size_t size)>& sink) {
    std::string out = std::string(kCrossingCsvHeader) + "\n";
    out.reserve(kCsvPieceBytes + 512);
    const Intensities* intensities = crystal.intensities.get();
    // Without atoms every |F| field stays empty.
    if (intensities && !intensities->hasAtoms()) intensities = nullptr;
    for (const int i : crossingsByAngle(table)) {
        const Crossing& c = table.rows[static_cast<size_t>(i)];
        // D = 2/lambda, so D = 2.817 gives lambda ≈ 0.71.
        const double lambda = 2.0 / c.ewaldDiameter;
        const double dStar = length(c.u);                           // |d*| = 1/d
        const double twoTheta = 2 * std::asin(lambda * dStar / 2);  // Bragg: sin(theta) = lambda / (2 d)
        // The distance from the rotation axis z.
        const double xi = std::hypot(c.u.x, c.u.y);
        char text[256];
        std::snprintf(text, sizeof text, "%d,%d,%d,%.6f,%.6f,%.6f,%.6f,%.6f", c.h, c.k, c.l, c.angle * 180.0 / kPi,
                      1.0 / dStar, twoTheta * 180.0 / kPi, c.u.z, xi);
        out += text;
        // Both films: the azimuth of the diffracted ray along the film's circumference.
        const double around = azimuthMm(azimuthOrdinate(c.u.x, c.u.y, c.ewaldDiameter), camera);
        const double height = rotationAbscissa(c.u.z, c.ewaldDiameter / 2);
        // Beyond |height| = 1 the reflection has no place on the rotation film.
        appendCsvPair(out, std::isfinite(around) && std::fabs(height) <= 1, rotationHeightMm(height, camera), around);
        // The Weissenberg film shows only its chosen layer l.
        appendCsvPair(out, std::isfinite(around) && c.l == camera.weissenbergLayer,
                      weissenbergTranslationMm(weissenbergAbscissa(c.angle), camera), around);
        appendCsvMagnitudeF(out, intensities, c.h, c.k, c.l);
        if (!endCsvRow(out, sink)) return false;
    }
    // This hands over the rest left below a piece's size. The text is empty only when the last row
    // just filled a piece.
    return out.empty() || sink(out.data(), out.size());
}

}  // namespace weissenberg
