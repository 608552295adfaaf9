// Figures of the Ewald scan over the limiting sphere's index box: the plain triple loop over
// that box, which tests every index triple, against ours, which tests only the l near where
// each (h, k) column meets the sphere; four crystals, several orientations, the hits of each
// pair compared first. For the small cells, whose box is small, the earlier plain loop over
// the fixed range -20..20 of every index is shown too, so that the earlier ratios stay
// comparable.
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "bench.h"
#include "model/crystal.h"
#include "model/ewald_scan.h"
#include "model/matrix.h"

using namespace weissenberg;

namespace {

struct ScanCrystal {
    const char* name;
    double a, b, c, alpha, beta, gamma;  // cell edges and angles (degrees)
    double lambda;                       // wavelength, the edges' unit
};

const ScanCrystal kCrystals[] = {
    {"cubic 5", 5, 5, 5, 90, 90, 90, 1.5418},
    {"cubic 20", 20, 20, 20, 90, 90, 90, 0.71},
    {"monoclinic 5 6 7", 5, 6, 7, 90, 100, 90, 1.5418},
    {"cubic 25", 25, 25, 25, 90, 90, 90, 0.71},
};
const char* const kLargeCellName = "cubic 25";

struct Turn {
    double x, y, z;  // axis, as the turns of the program name it
    double degrees;
};

struct Orientation {
    const char* name;
    std::vector<Turn> turns;  // applied in order, each on the left: about the fixed laboratory axes
};

const Orientation kOrientations[] = {
    {"start", {}},
    {"z 30", {{0, 0, 1, 30}}},
    {"x 25 z 40", {{1, 0, 0, 25}, {0, 0, 1, 40}}},
    {"x 33 y -57 z 71", {{1, 0, 0, 33}, {0, 1, 0, -57}, {0, 0, 1, 71}}},
};

// The earlier plain loop's fixed range: -20..20 for each index, 41 x 41 x 41 triples.
constexpr int kEarlierBound = 20;

struct ScanCase {
    std::string crystal;
    std::string name;            // "crystal / orientation"
    ScanInput in;                // its crystal lives in `crystals`
    IndexRange box;              // the index box the triple loop walks
    bool earlierCovers = false;  // the fixed range -20..20 holds the box
    size_t hits = 0;             // points on the sphere, origin included
    bool identical = false;      // ours gave the very hits of the triple loop, in order
    bool earlierIdentical = false;  // and the earlier loop too (when it covers the box)
};

struct CrystalRow {
    const ScanCrystal* crystal;
    IndexRange box;
    long long spherePoints = 0;  // lattice points with |p| <= 2 / lambda, origin included
};

std::vector<ScanCase> cases;
std::vector<CrystalRow> crystalRows;
std::deque<Crystal> crystals;  // stable addresses for the scans' inputs

ScanInput scanInput(const Crystal& crystal, double lambda, const Orientation& orientation) {
    ScanInput in;
    in.crystal = &crystal;
    in.ewaldDiameter = 2.0 / lambda;
    in.currentLayer = 0;
    in.allLayers = true;
    in.orientation = identityMatrix();
    for (const Turn& t : orientation.turns) turnMatrix(in.orientation, t.degrees, t.x, t.y, t.z);
    return in;
}

// Lattice points in the limiting sphere |p| <= 2 / lambda, counted over the box that holds it.
long long spherePoints(const Crystal& crystal, double lambda, const IndexRange& box) {
    const double limit = 2.0 / lambda;
    long long n = 0;
    for (int h = -box.h; h <= box.h; ++h)
        for (int k = -box.k; k <= box.k; ++k)
            for (int l = -box.l; l <= box.l; ++l) n += length(crystal.latticePoint(h, k, l)) <= limit;
    return n;
}

// The earlier plain loop: every triple of the fixed range -20..20, whatever the cell, with
// the on-sphere test and the derived values of the program's scans.
void scanEarlierRange(const ScanInput& in, ScanResult& result) {
    const Mat4& m = in.orientation;
    const Crystal& crystal = *in.crystal;
    result.hits.clear();
    result.crystalAngle = std::atan2(m[1], m[0]);
    result.aStarRot = turnVector(m, crystal.reciprocal.aStar);
    result.bStarRot = turnVector(m, crystal.reciprocal.bStar);
    result.cStarRot = turnVector(m, crystal.reciprocal.cStar);
    const double radius = in.ewaldDiameter / 2;
    result.sphereCentreLab = Vec3{radius, 0.0, 0.0};
    const Vec3 centre = turnVectorBack(m, result.sphereCentreLab);
    result.sphereCentreCrystal = centre;
    const int lMin = in.allLayers ? -kEarlierBound : in.currentLayer;
    const int lMax = in.allLayers ? kEarlierBound : in.currentLayer;
    for (int h = -kEarlierBound; h <= kEarlierBound; ++h) {
        for (int k = -kEarlierBound; k <= kEarlierBound; ++k) {
            for (int l = lMin; l <= lMax; ++l) {
                if (crystal.isAbsent(h, k, l)) continue;
                const Vec3 p = crystal.latticePoint(h, k, l);
                const double dx = p.x - centre.x;
                const double dy = p.y - centre.y;
                const double dz = p.z - centre.z;
                const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (std::fabs(radius - d) < kOnSphereTolerance) result.hits.push_back({h, k, l, p});
            }
        }
    }
}

bool same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Same hits, same order, same points, same derived values.
bool identicalScans(const ScanResult& full, const ScanResult& ours) {
    if (full.hits.size() != ours.hits.size()) return false;
    for (size_t i = 0; i < full.hits.size(); ++i) {
        const LatticeHit& a = full.hits[i];
        const LatticeHit& b = ours.hits[i];
        if (a.h != b.h || a.k != b.k || a.l != b.l || !same(a.p, b.p)) return false;
    }
    return full.crystalAngle == ours.crystalAngle && same(full.aStarRot, ours.aStarRot) &&
           same(full.bStarRot, ours.bStarRot) && same(full.cStarRot, ours.cStarRot) &&
           same(full.sphereCentreCrystal, ours.sphereCentreCrystal);
}

std::string benchName(const ScanCase& c, const char* which) { return "scan/" + c.name + "/" + which; }

void registerScan(const ScanCase& c, const char* which, void (*scan)(const ScanInput&, ScanResult&)) {
    const ScanInput in = c.in;
    const auto run = [in, scan](benchmark::State& state) {
        ScanResult result;  // reused from scan to scan, as the main redraw reuses its own
        timeIterations(state, [] {}, [&] {
            scan(in, result);
            benchmark::DoNotOptimize(result.hits.data());
        });
    };
    asFigure(benchmark::RegisterBenchmark(benchName(c, which).c_str(), run), benchmark::kMicrosecond, 0.2);
}

std::string boxText(const IndexRange& box) {
    char text[32];
    std::snprintf(text, sizeof text, "%d %d %d", box.h, box.k, box.l);
    return text;
}

}  // namespace

void registerScanBenchmarks() {
    for (const ScanCrystal& crystal : kCrystals) {
        crystals.push_back(makeCrystal(crystal.a, crystal.b, crystal.c, crystal.alpha, crystal.beta, crystal.gamma, 1));
        const Crystal& made = crystals.back();
        CrystalRow row;
        row.crystal = &crystal;
        row.box = indexRange(made, 2.0 / crystal.lambda + 2 * kOnSphereTolerance);  // as the scan takes it
        row.spherePoints = spherePoints(made, crystal.lambda, row.box);
        crystalRows.push_back(row);
        for (const Orientation& orientation : kOrientations) {
            ScanCase c;
            c.crystal = crystal.name;
            c.name = std::string(crystal.name) + " / " + orientation.name;
            c.in = scanInput(made, crystal.lambda, orientation);
            c.box = row.box;
            c.earlierCovers = c.box.h <= kEarlierBound && c.box.k <= kEarlierBound && c.box.l <= kEarlierBound;
            ScanResult full, ours, earlier;
            scanEwaldSphereFull(c.in, full);
            scanEwaldSphere(c.in, ours);
            c.hits = full.hits.size();
            c.identical = identicalScans(full, ours);
            if (c.earlierCovers) {
                scanEarlierRange(c.in, earlier);
                c.earlierIdentical = identicalScans(earlier, ours);
            }
            cases.push_back(c);
        }
    }
    for (const ScanCase& c : cases) {
        if (c.earlierCovers) registerScan(c, "earlier -20..20", scanEarlierRange);
        registerScan(c, "full", scanEwaldSphereFull);
        registerScan(c, "ours", scanEwaldSphere);
    }
}

void printScanSummary() {
    std::printf("\nEwald scan over the limiting sphere's index box (allLayers 1, layer 0, space group 1)\n");
    std::printf("  %-18s %8s %11s %14s %22s\n", "crystal", "lambda", "box h k l", "triples in box",
                "points in the sphere");
    for (const CrystalRow& row : crystalRows) {
        const long long triples = (2LL * row.box.h + 1) * (2LL * row.box.k + 1) * (2LL * row.box.l + 1);
        std::printf("  %-18s %8.4f %11s %14lld %22lld\n", row.crystal->name, row.crystal->lambda,
                    boxText(row.box).c_str(), triples, row.spherePoints);
    }
    std::printf("  (earlier loop: the fixed range -20..20 of every index, %d triples, shown where it holds the box)\n",
                (2 * kEarlierBound + 1) * (2 * kEarlierBound + 1) * (2 * kEarlierBound + 1));
    std::printf("\n  %-34s %6s %11s %11s %11s %8s %8s  %s\n", "crystal / orientation (degrees)", "hits",
                "earlier", "box loop", "ours", "/earlier", "/box", "same hits");
    bool allKnown = !cases.empty(), allHold = true, allIdentical = true;
    bool largeKnown = false, largeHold = true, largeIdentical = true;
    double worst = 0, largeWorst = 0;
    for (const ScanCase& c : cases) {
        const double earlier = c.earlierCovers ? figure(benchName(c, "earlier -20..20")) : -1;
        const double full = figure(benchName(c, "full"));
        const double ours = figure(benchName(c, "ours"));
        const bool identical = c.identical && (!c.earlierCovers || c.earlierIdentical);
        std::printf("  %-34s %6zu %11s %11s %11s %8s %8s  %s\n", c.name.c_str(), c.hits, showTime(earlier).c_str(),
                    showTime(full).c_str(), showTime(ours).c_str(), showRatio(earlier, ours).c_str(),
                    showRatio(full, ours).c_str(), identical ? "yes" : "NO");
        allIdentical = allIdentical && identical;
        // The ratio the target reads: against the earlier loop where it holds the box (as when
        // the target was set), otherwise against the loop over the box.
        const double reference = c.earlierCovers ? earlier : full;
        if (reference < 0 || ours < 0) {
            allKnown = false;
        } else {
            const double ratio = reference / ours;
            if (worst == 0 || ratio < worst) worst = ratio;
            allHold = allHold && ratio >= 20;
        }
        if (c.crystal == kLargeCellName) {
            largeIdentical = largeIdentical && c.identical;
            if (full > 0 && ours > 0) {
                largeKnown = true;
                const double ratio = full / ours;
                if (largeWorst == 0 || ratio < largeWorst) largeWorst = ratio;
                largeHold = largeHold && ratio >= 20;
            }
        }
    }
    char measured[128];
    std::snprintf(measured, sizeof measured, "lowest ratio %.1fx; hits %s", worst,
                  allIdentical ? "identical in every case" : "DIFFER");
    noteTarget("scan >= 20x the plain loop on every crystal (the earlier -20..20 loop where it holds the box, "
               "else the loop over the box), identical hits",
               measured, allKnown, allHold && allIdentical);
    std::snprintf(measured, sizeof measured, "lowest ratio %.1fx; hits %s", largeWorst,
                  largeIdentical ? "identical" : "DIFFER");
    noteTarget("25 A cubic cell at 0.71 A: scan >= 20x the loop over the same box, identical hits", measured,
               largeKnown, largeHold && largeIdentical);
}
