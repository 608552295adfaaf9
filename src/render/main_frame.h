// The main window's picture "Reziprokes Gitter" as a frame description: the rays and balls
// of the reflections on the sphere, the lattice points, the axes and the wire Ewald sphere.
#pragma once

#include <memory>

#include <vector>

#include "render/frame.h"
#include "render/spot_sizes.h"
#include "session/session.h"

namespace weissenberg {

// The geometry that changes only when the scene is built anew (start-up, F5): kept from
// frame to frame, so a back end records it once.
struct MainSceneGeometry {
    int generation = -1;                      // the session's built.generation it was made for
    bool intensityLook = false;               // and the session's look
    bool safeColours = false;                 // and its palette
    bool exerciseLook = false;                // and whether the points were made in one colour
    bool latticePointsMade = false;           // the points below are made (they are while shown)
    std::shared_ptr<const Geometry> latticePoints;
    std::vector<std::shared_ptr<const Geometry>> latticePointsBySize;  // intensity look: index = pixels
    std::unique_ptr<SpotSizes> spotSizes;     // intensity look: sizes of the crystal's intensities, made at first use
    std::shared_ptr<const Geometry> axes;
    std::shared_ptr<const Geometry> sphere;   // wire sphere of radius built.ewaldDiameter/2 about the origin
    std::shared_ptr<const Geometry> sphereSurface;  // the solid sphere the wire lies on (its depth)
    std::shared_ptr<const Geometry> ball;     // the mesh of one reflection's mark, about the origin
    std::shared_ptr<const Geometry> coarseBall;  // the same with fewer triangles, for balls a few pixels wide
};

// Brings the kept geometry up to date with the session's built values (a no-op while the
// generation is the same).
void updateMainSceneGeometry(const Session& s, MainSceneGeometry& geometry);

// Whether the i-th of the `total` hits of a step gets its ball and ray: every one while there
// are at most kMaxDrawnReflections, else that many, spread evenly over the scan order (the
// i-th is drawn when floor((i + 1) N / total) passes a whole number, N the bound).
bool drawnReflection(size_t i, size_t total);

// The whole picture of the main window, for a viewport of width x height pixels. The scene
// geometry must be up to date (updateMainSceneGeometry).
Frame mainFrame(const Session& s, MainSceneGeometry& geometry, int width, int height);

// One lattice point by its indices (its place is crystal.latticePoint(h, k, l)): 12 bytes,
// as a huge cell has up to two million of them.
struct IndexedPoint {
    int h = 0, k = 0, l = 0;
};

// Every allowed lattice point inside the limiting sphere (|p| <= built ewaldDiameter) of the
// built layers, in scan order: the points the main window can show (the intensity look
// leaves out those of size 0).
std::vector<IndexedPoint> shownLatticePoints(const Session& s);

// Every allowed lattice point inside the limiting sphere (|p| <= built ewaldDiameter) of the
// built layers, in its index colour (x, y, z and r, g, b, a per point).
Geometry latticePointGeometry(const Session& s);

}  // namespace weissenberg
