// Figures of the spot under the pointer at a log of 100000 entries: one lookup in a film
// window (its grid already built, the pointer at random pixels), the first lookup after the
// film drew new points (the grid built again), and one lookup when every entry is its own
// point crowded into a few cells (nothing merged away).
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench.h"
#include "model/spot_index.h"
#include "render/film_spots.h"

using namespace weissenberg;

namespace {

constexpr int kSize = 520;            // window pixels
constexpr double kReachPixels = 6;    // how near the pointer a spot is found
constexpr int kLookupsPerIteration = 1000;  // each timed iteration: this many lookups

struct LookupFigure {
    const char* name;
    int perIteration;  // lookups in one timed iteration
    int points = 0;    // points the lookup searches
};

LookupFigure lookupFigures[] = {
    {"rotation film", kLookupsPerIteration},
    {"weissenberg film", kLookupsPerIteration},
    {"rotation film, grid built again", 1},
    {"100000 points in ten places", kLookupsPerIteration},
};

std::string lookupName(const LookupFigure& f) { return std::string("spot lookup/") + f.name; }

// The points a film window drew at the log of kTargetLogEntries entries.
void filmPoints(Film film, FilmPoints& points) {
    useLog(BenchCrystal::start, LogSize::target);
    if (film == Film::rotation) rotationFilmFrame(app.session, kSize, kSize, false, false, points);
    else weissenbergFilmFrame(app.session, kSize, kSize, points);
}

void registerFilmLookup(LookupFigure& f, Film film) {
    const auto run = [&f, film](benchmark::State& state) {
        FilmPoints points;
        filmPoints(film, points);
        f.points = points.count();
        FilmSpotFinder finder;
        std::mt19937 random(12);
        std::uniform_int_distribution<int> pixel(0, kSize - 1);
        std::vector<int> pixels(2 * kLookupsPerIteration);
        for (int& p : pixels) p = pixel(random);
        finder.nearestEntry(points, kSize, kSize, 0, 0, kReachPixels);  // the grid, once
        timeIterations(state, [] {}, [&] {
            for (int i = 0; i < kLookupsPerIteration; ++i)
                benchmark::DoNotOptimize(finder.nearestEntry(points, kSize, kSize, pixels[2 * static_cast<size_t>(i)],
                                                             pixels[2 * static_cast<size_t>(i) + 1], kReachPixels));
        });
    };
    asFigure(benchmark::RegisterBenchmark(lookupName(f).c_str(), run), benchmark::kMicrosecond, 0.2);
}

void registerRebuildLookup(LookupFigure& f) {
    const auto run = [&f](benchmark::State& state) {
        FilmPoints points;
        filmPoints(Film::rotation, points);
        f.points = points.count();
        FilmSpotFinder finder;
        timeIterations(state, [&] { ++points.stamp; },  // as after the film drew again
                       [&] {
                           benchmark::DoNotOptimize(
                               finder.nearestEntry(points, kSize, kSize, kSize / 2, kSize / 3, kReachPixels));
                       });
    };
    asFigure(benchmark::RegisterBenchmark(lookupName(f).c_str(), run), benchmark::kMicrosecond, 0.2);
}

void registerCrowdedLookup(LookupFigure& f) {
    const auto run = [&f](benchmark::State& state) {
        // Every entry a point of its own, within a few pixels of ten places on the centre row.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
        std::vector<FilmSpot> spots;
        for (int i = 0; i < kTargetLogEntries; ++i)
            spots.push_back({0.1f * static_cast<float>(i % 10) - 0.5f + jitter(random), jitter(random), i});
        SpotIndex index;
        index.build(spots);
        f.points = index.size();
        const double reach = 2 * kReachPixels / kSize;
        timeIterations(state, [] {}, [&] {
            for (int i = 0; i < kLookupsPerIteration; ++i)
                benchmark::DoNotOptimize(index.nearest(-0.2 + 1e-6 * i, 0.0, reach, reach));
        });
    };
    asFigure(benchmark::RegisterBenchmark(lookupName(f).c_str(), run), benchmark::kMicrosecond, 0.2);
}

}  // namespace

void registerSpotLookupBenchmarks() {
    registerFilmLookup(lookupFigures[0], Film::rotation);
    registerFilmLookup(lookupFigures[1], Film::weissenberg);
    registerRebuildLookup(lookupFigures[2]);
    registerCrowdedLookup(lookupFigures[3]);
}

void printSpotLookupSummary() {
    std::printf("\nThe spot under the pointer (within %.0f pixels of a %d x %d film) at %d log entries\n",
                kReachPixels, kSize, kSize, kTargetLogEntries);
    std::printf("  %-34s %8s %12s\n", "lookup", "points", "one lookup");
    double slowest = 0;
    bool known = true;
    for (const LookupFigure& f : lookupFigures) {
        const double iteration = figure(lookupName(f));
        const double one = iteration < 0 ? -1 : iteration / f.perIteration;
        std::printf("  %-34s %8d %12s\n", f.name, f.points, showTime(one).c_str());
        if (one < 0) known = false;
        else if (one > slowest) slowest = one;
    }
    // "Well under a millisecond": a tenth of one, for every kind of lookup, a rebuilt grid included.
    noteTarget("spot lookup at 100000 entries well under a millisecond (<= 0.1 ms, a rebuilt grid included)",
               "slowest " + showTime(slowest), known, slowest <= 1e-4);
}
