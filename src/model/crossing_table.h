// The crossing table: one row per passage of a lattice point through the Ewald sphere while
// the crystal turns, at the exact crystal angle where it lies on the sphere (solved from the
// geometry, not the step's angle), and its writer as "reflexe.csv", the answer key of a film.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/crystal.h"
#include "model/ewald_scan.h"
#include "model/film_geometry.h"
#include "model/matrix.h"

namespace weissenberg {

// The table has room for this many crossings; further ones are not kept (a full turn of a
// 25 Å cell at 0.71 Å has some 700000). 56 bytes each.
constexpr int kCrossingCapacity = 1000000;

// A turn of the crystal between two steps counts as a turn through the sphere only up to this
// angle (the spin's 0.3° and the crystal keys' 1° do); a larger jump (back to the start
// orientation) moves the crystal without turning it through the positions between.
constexpr double kMaxCrossingTurnDegrees = 2.0;

struct Crossing {
    int h = 0, k = 0, l = 0;
    double angle = 0.0;          // crystal angle atan2(M(1,0), M(0,0)) at the crossing, radians, -pi..pi
    Vec3 u;                      // h a* + k b* + l c* in the laboratory frame at the crossing
    double ewaldDiameter = 0.0;  // 2/lambda of the sphere it crossed
};

struct CrossingTable {
    std::vector<Crossing> rows;       // in the order they happened
    int capacity = kCrossingCapacity; // the most rows kept; clearing keeps it
    bool fullSaid = false;            // the console said that the table is full (until it is emptied)
    // The turn the table covers since it was emptied: the crystal angle of the first step and
    // the sum of the turns between steps, both radians.
    bool started = false;
    double startAngle = 0.0;
    double turned = 0.0;
    int count() const { return static_cast<int>(rows.size()); }
};

void clearCrossingTable(CrossingTable& table);

// The turns phi (radians, -pi..pi) about the unit axis n through the origin at which the
// point p (laboratory frame) lies on the sphere of radius r about (r, 0, 0). With p(phi) =
// p_par + cos(phi) p_perp + sin(phi) n x p, |p(phi) - C|^2 = r^2 reads
// A cos(phi) + B sin(phi) = K with A = C.p_perp, B = C.(n x p), K = |p|^2/2 - C.p_par, so
// phi = atan2(B, A) +- acos(K / sqrt(A^2 + B^2)). Returns how many (0, 1 for a tangent, 2).
int sphereCrossingTurns(const Vec3& p, const Vec3& n, double r, double phi[2]);

// The turn that takes orientation `from` to `to` (both crystal -> laboratory): its unit axis
// and angle (radians, 0..pi). False when the two are the same orientation.
bool turnBetween(const Mat4& from, const Mat4& to, Vec3* axis, double* angle);

// Adds a row for every candidate lattice point (crystal frame; the origin is skipped) that
// passes through the sphere of the given diameter while the crystal turns from `from` to
// `to`, at turns in (0, angle]; nothing when the turn is larger than kMaxCrossingTurnDegrees.
// Also counts the turn into table.turned. Returns true when the table became full now.
bool addCrossings(CrossingTable& table, const Mat4& from, const Mat4& to, double ewaldDiameter,
                  const std::vector<LatticeHit>& candidates);

// How far a point within the limiting sphere of the given diameter can move during a turn of
// `angle` radians: any point that crosses the sphere in that turn lies this near it at
// either end. The candidates' scan takes this as its tolerance.
double crossingReach(double ewaldDiameter, double angle);

// The table's rows ordered by crystal angle (then h, k, l): indices into table.rows.
std::vector<int> crossingsByAngle(const CrossingTable& table);

// reflexe.csv: a header line, then one line per row sorted by angle:
// h,k,l,winkel_grad,d_angstroem,zwei_theta_grad,zeta,xi,drehkristall_x_mm,drehkristall_y_mm,
// weissenberg_x_mm,weissenberg_y_mm,betrag_f (d in the unit of the cell, zeta and xi in its
// reciprocal along and across the rotation axis, film places in mm on `camera`, empty where
// the reflection has no place on that film; |F| empty without atoms). Six decimals. Handed
// to `sink` in pieces; false as soon as it answers false.
bool writeCrossingTableCsv(const CrossingTable& table, const Crystal& crystal, const FilmCamera& camera,
                           const std::function<bool(const void* data, std::size_t size)>& sink);

extern const char* const kCrossingCsvHeader;

}  // namespace weissenberg
