// What the exercises add to the views: the reflections a click on a film selects, and the
// marks in the pictures (the answer line, the ring around the selected spot, the rings
// around the lattice point and the spots of a reflection to find).
#pragma once

#include <vector>

#include "render/film_spots.h"
#include "render/frame.h"
#include "session/session.h"

namespace weissenberg {

// Two spots whose centres lie this near (pixels) are one spot to the eye.
constexpr double kSameSpotPixels = 1.5;

// Every reflection of the log drawn on `film` within reachPixels of the film position
// (x, y), in a width x height view, each once: the reflections a student sees as that spot.
std::vector<MillerTriple> reflectionsAtSpot(const Session& s, Film film, float x, float y, int width, int height,
                                            double reachPixels = kSameSpotPixels);

// Adds the exercises' marks to a view's picture (film: none for the main view): the answer
// line at the top left (the main view, and the film of the selected spot), the ring around
// the selected spot, and rings around the reflection to find (its lattice point in the main
// view, each of its logged spots on a film).
void addExerciseMarks(const Session& s, const Film* film, Frame& frame);

}  // namespace weissenberg
