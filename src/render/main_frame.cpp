// The frame description of the main window, built from the session and the latest step.
#include "render/main_frame.h"

#include <algorithm>
#include <cmath>

#include "render/sphere_geometry.h"
#include "session/commands.h"

namespace weissenberg {

namespace {

constexpr int kSphereSlices = 120;  // meridians of the wire Ewald sphere
constexpr int kSphereStacks = 600;  // bands between its poles
constexpr double kAxisLength = 20;  // axes run to 20 times the basis vectors
constexpr double kBallRadius = 0.02;
constexpr int kBallSlices = 24;
constexpr int kBallStacks = 12;
constexpr Rgba kRayColour = kRed;
constexpr Rgba kSphereColour = {0.0f, 0.3f, 0.0f, 0.4f};
// The surface the wire lies on, for a back end that keeps the sphere's picture (its depth
// sorts the scene into in front of, between and behind the sphere's halves): 36 x 18 facets
// (fewer cost a software renderer less per frame), their corners 0.3 % outside the radius so
// that they straddle the sphere, within some 0.4 % of it (under a pixel) everywhere.
constexpr int kSphereSurfaceSlices = 36;
constexpr int kSphereSurfaceStacks = 18;
constexpr double kSphereSurfaceScale = 1.003;
constexpr float kLatticePointSize = 3.0f;
constexpr float kAxisWidth = 2.0f;

void putVertex(std::vector<float>& out, const Vec3& p) {
    out.push_back(static_cast<float>(p.x));
    out.push_back(static_cast<float>(p.y));
    out.push_back(static_cast<float>(p.z));
}

void putColour(std::vector<float>& out, const Rgba& c) {
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

std::shared_ptr<const Geometry> kept(Geometry g) {
    g.kept = true;
    g.id = newGeometryId();
    return std::make_shared<const Geometry>(std::move(g));
}

Geometry axesGeometry(const Crystal& crystal) {
    const ReciprocalCell& r = crystal.reciprocal;
    const struct {
        Vec3 basis;
        Rgba colour;
    } axes[] = {{r.aStar, kRed}, {r.bStar, kGreen}, {r.cStar, kBlue}};
    Geometry g;
    g.primitive = Primitive::lines;
    for (const auto& axis : axes) {
        putVertex(g.positions, {0.0, 0.0, 0.0});
        putVertex(g.positions, kAxisLength * axis.basis);
        putColour(g.colours, axis.colour);
        putColour(g.colours, axis.colour);
    }
    g.count = 6;
    return g;
}

// A wire sphere whose radius is not finite has no lines.
Geometry sphereGeometry(double radius) {
    Geometry g;
    g.primitive = Primitive::lines;
    if (std::isfinite(radius)) {
        g.positions = wireSphereLines(radius, kSphereSlices, kSphereStacks);
        g.normals = wireSphereLines(1.0, kSphereSlices, kSphereStacks);
    }
    g.count = static_cast<int>(g.positions.size() / 3);
    return g;
}

// A ball a few pixels across shows no facets: below kFineBallPixels of radius on the screen
// the coarse ball is drawn, a twelfth of the triangles (a large crystal has thousands of
// reflections on the sphere at once).
constexpr double kFineBallPixels = 2.5;
constexpr int kCoarseBallSlices = 8;
constexpr int kCoarseBallStacks = 4;

// The solid sphere under the wire (no triangles when the radius is not finite).
Geometry sphereSurfaceGeometry(double radius) {
    Geometry g;
    g.primitive = Primitive::triangles;
    if (std::isfinite(radius)) g.positions = solidSphereTriangles(radius * kSphereSurfaceScale, kSphereSurfaceSlices, kSphereSurfaceStacks).vertices;
    g.count = static_cast<int>(g.positions.size() / 3);
    return g;
}

Geometry ballGeometry(int slices, int stacks) {
    SolidSphereMesh mesh = solidSphereTriangles(kBallRadius, slices, stacks);
    Geometry g;
    g.primitive = Primitive::triangles;
    g.positions = std::move(mesh.vertices);
    g.normals = std::move(mesh.normals);
    g.count = static_cast<int>(g.positions.size() / 3);
    return g;
}

}  // namespace

namespace {

// Calls f(h, k, l, p) for every allowed lattice point inside the limiting sphere
// (|p| <= built ewaldDiameter, and within a cut range's cutRadius) of the built layers, in
// scan order.
template <typename F>
void forEachShownLatticePoint(const Session& s, F f) {
    const BuiltScene& b = s.built;
    const IndexRange range = indexRange(s.crystal, std::fabs(b.ewaldDiameter));
    const int lMin = b.allLayers ? -range.l : b.currentLayer;
    const int lMax = b.allLayers ? range.l : b.currentLayer;
    for (int h = -range.h; h <= range.h; ++h) {
        for (int k = -range.k; k <= range.k; ++k) {
            for (int l = lMin; l <= lMax; ++l) {
                const Vec3 p = s.crystal.latticePoint(h, k, l);
                const double size = length(p);
                if (!std::isfinite(size) || size > b.ewaldDiameter || size > range.cutRadius) continue;
                if (s.crystal.isAbsent(h, k, l)) continue;
                f(h, k, l, p);
            }
        }
    }
}

// One lattice point, in its index colour (one colour in the exercise look).
void addLatticePoint(Geometry& g, const ColourTable& colours, int h, int k, const Vec3& p, bool oneColour) {
    putVertex(g.positions, p);
    putColour(g.colours, oneColour ? kExerciseLatticePointColour : indexColour(colours, h, k));
    ++g.count;
}

}  // namespace

Geometry latticePointGeometry(const Session& s) {
    Geometry g;
    g.primitive = Primitive::points;
    const ColourTable& colours = paletteOf(s.safeColours).latticePoints;
    forEachShownLatticePoint(s, [&](int h, int k, int, const Vec3& p) { addLatticePoint(g, colours, h, k, p, s.exercise.on); });
    return g;
}

std::vector<IndexedPoint> shownLatticePoints(const Session& s) {
    std::vector<IndexedPoint> out;
    forEachShownLatticePoint(s, [&](int h, int k, int l, const Vec3&) { out.push_back({h, k, l}); });
    return out;
}

void updateMainSceneGeometry(const Session& s, MainSceneGeometry& geometry) {
    // The balls' meshes, shared by every ball drawn.
    if (!geometry.ball) geometry.ball = kept(ballGeometry(kBallSlices, kBallStacks));
    if (!geometry.coarseBall) geometry.coarseBall = kept(ballGeometry(kCoarseBallSlices, kCoarseBallStacks));
    if (!geometry.axes) geometry.axes = kept(axesGeometry(s.crystal));
    // The lattice points are built when first shown: a dense crystal starts with them hidden,
    // and its up to two million points would fill some 60 MB for nothing.
    const bool pointsWanted = s.showLatticePoints;
    if (geometry.generation == s.built.generation && geometry.intensityLook == s.intensityLook &&
        geometry.safeColours == s.safeColours && geometry.exerciseLook == s.exercise.on &&
        (geometry.latticePointsMade || !pointsWanted))
        return;
    if (geometry.generation != s.built.generation || !geometry.sphere) {
        geometry.sphere = kept(sphereGeometry(s.built.ewaldDiameter / 2));
        geometry.sphereSurface = kept(sphereSurfaceGeometry(s.built.ewaldDiameter / 2));
    }
    geometry.generation = s.built.generation;
    geometry.intensityLook = s.intensityLook;
    geometry.safeColours = s.safeColours;
    geometry.exerciseLook = s.exercise.on;
    geometry.latticePointsBySize.clear();
    geometry.latticePoints.reset();
    geometry.latticePointsMade = pointsWanted;
    if (s.intensityLook && (!geometry.spotSizes || !geometry.spotSizes->madeWith(s.crystal)))
        geometry.spotSizes = std::make_unique<SpotSizes>(s.crystal);
    if (!pointsWanted) return;
    if (s.intensityLook) {
        // One walk over the lattice sorts the points into their sizes.
        std::vector<Geometry> bySize(SpotSizes::kLargest + 1);
        forEachShownLatticePoint(s, [&](int h, int k, int l, const Vec3& p) {
            addLatticePoint(bySize[static_cast<size_t>(geometry.spotSizes->pixels(h, k, l))],
                            paletteOf(s.safeColours).latticePoints, h, k, p, s.exercise.on);
        });
        geometry.latticePointsBySize.push_back(nullptr);  // size 0: not drawn
        for (size_t pixels = 1; pixels < bySize.size(); ++pixels) {
            bySize[pixels].primitive = Primitive::points;
            geometry.latticePointsBySize.push_back(kept(std::move(bySize[pixels])));
        }
    } else {
        geometry.latticePoints = kept(latticePointGeometry(s));
    }
}

bool drawnReflection(size_t i, size_t total) {
    if (total <= kMaxDrawnReflections) return true;
    const std::uint64_t n = kMaxDrawnReflections;
    return (static_cast<std::uint64_t>(i) + 1) * n / total > static_cast<std::uint64_t>(i) * n / total;
}

namespace {

// The axes' names a*, b*, c* where each axis leaves the picture (or at its end, should that
// lie inside), in the axis's colour: the axis from the origin to kAxisLength times its basis
// vector, carried into picture coordinates (-1..1) by camera and orientation, cut at a square
// a little inside the picture's edge so that the name stays on it. No name for an axis whose
// origin lies outside that square, or that points straight at the viewer.
void addAxisNames(const Session& s, Frame& f) {
    constexpr double kInside = 0.9;       // the square the names stay in
    constexpr double kBeyondPixels = 8;   // the name a little past the point where the axis is cut
    const Mat4 m = multiply(s.camera, s.orientation);
    const ReciprocalCell& r = s.crystal.reciprocal;
    const struct {
        Vec3 basis;
        const char* name;
        Rgba colour;
    } axes[] = {{r.aStar, "a*", kRed}, {r.bStar, "b*", kGreen}, {r.cStar, "c*", kBlue}};
    const double ox = m[12], oy = m[13];  // the origin's place
    if (!(std::fabs(ox) < kInside && std::fabs(oy) < kInside) || f.width <= 0 || f.height <= 0) return;
    for (const auto& axis : axes) {
        const Vec3 end = turnVector(m, kAxisLength * axis.basis);  // the end's offset from the origin
        const double len = std::hypot(end.x, end.y);
        if (!(len * f.width > 4)) continue;
        // The largest t <= 1 with the point origin + t end inside the square.
        double t = 1.0;
        if (end.x != 0) t = std::fmin(t, ((end.x > 0 ? kInside : -kInside) - ox) / end.x);
        if (end.y != 0) t = std::fmin(t, ((end.y > 0 ? kInside : -kInside) - oy) / end.y);
        const double beyond = kBeyondPixels * 2.0 / f.width / len;
        TextItem text;
        text.text = axis.name;
        text.x = ox + (t + beyond) * end.x;
        text.y = oy + (t + beyond) * end.y - 4.0 * 2.0 / f.height;  // the baseline a little below the middle
        text.colour = axis.colour;
        text.align = TextAlign::centre;
        f.texts.push_back(std::move(text));
    }
}

}  // namespace

Frame mainFrame(const Session& s, MainSceneGeometry& geometry, int width, int height) {
    Frame f;
    f.width = width;
    f.height = height;
    f.clearColour = kWhite;
    f.depthTest = true;
    f.lighting = s.lighting;
    f.blending = s.blending;
    f.smoothLines = true;
    f.projection = s.camera;

    // Rays and balls of the step's hits, in the crystal frame, lit while the lighting is on
    // (a ray with the item's normal, facing the viewer). All rays are one geometry; every ball
    // is a copy of one shared mesh (the fine or the coarse one) at its point with its size and
    // colour, so a ball costs its place, size and colour, not a mesh of its own. A step with
    // more than kMaxDrawnReflections hits draws that many of them, evenly spread over the scan
    // order (see drawnReflection).
    const Vec3& centre = s.lastScan.sphereCentreCrystal;
    // The ball's radius in pixels: the camera's scale (its first column's length) times half
    // the viewport's width.
    const double cameraScale = std::sqrt(s.camera[0] * s.camera[0] + s.camera[1] * s.camera[1] + s.camera[2] * s.camera[2]);
    const bool fine = kBallRadius * cameraScale * width / 2 >= kFineBallPixels;
    SpotSizes* sizes = s.intensityLook ? geometry.spotSizes.get() : nullptr;
    const std::vector<LatticeHit>& hits = s.lastScan.hits;
    const size_t drawn = std::min(hits.size(), kMaxDrawnReflections);
    auto rays = std::make_shared<Geometry>();
    rays->primitive = Primitive::lines;
    auto fineBalls = std::make_shared<std::vector<Instance>>();
    auto coarseBalls = std::make_shared<std::vector<Instance>>();
    rays->positions.reserve(6 * drawn);
    (fine ? fineBalls : coarseBalls)->reserve(drawn);
    for (size_t i = 0; i < hits.size(); ++i) {
        if (!drawnReflection(i, hits.size())) continue;
        const LatticeHit& hit = hits[i];
        // The intensity look leaves out a reflection of negligible |F|² and sizes the others'
        // balls (the origin's ball keeps its size).
        const bool origin = hit.h == 0 && hit.k == 0 && hit.l == 0;
        const int pixels = sizes && !origin ? sizes->pixels(hit.h, hit.k, hit.l) : 3;
        if (pixels == 0) continue;
        putVertex(rays->positions, hit.p);
        putVertex(rays->positions, centre);
        rays->count += 2;
        (fine || pixels > 3 ? fineBalls : coarseBalls)
            ->push_back({hit.p, pixels / 3.0,
                         s.exercise.on ? kExerciseBallColour : indexColour(paletteOf(s.safeColours).balls, hit.h, hit.k)});
    }
    const auto addLit = [&](std::shared_ptr<Geometry> g, const Rgba& colour) {
        if (g->count == 0) return;
        DrawItem item;
        item.geometry = std::move(g);
        item.colour = colour;
        item.modelview = s.orientation;
        item.lit = true;
        f.items.push_back(std::move(item));
    };
    addLit(std::move(rays), kRayColour);
    const auto addBalls = [&](const std::shared_ptr<const Geometry>& mesh, std::shared_ptr<std::vector<Instance>> copies) {
        if (copies->empty()) return;
        DrawItem item;
        item.geometry = mesh;
        item.instances = std::move(copies);
        item.modelview = s.orientation;
        item.lit = true;
        f.items.push_back(std::move(item));
    };
    addBalls(geometry.ball, std::move(fineBalls));
    addBalls(geometry.coarseBall, std::move(coarseBalls));

    // Lattice points and axes unlit, then the sphere about the laboratory's (R, 0, 0): the
    // crystal's turn never moves it.
    const auto addLatticePoints = [&](const std::shared_ptr<const Geometry>& points, float pixels) {
        if (!s.showLatticePoints || !points || points->count == 0) return;
        DrawItem item;
        item.geometry = points;
        item.modelview = s.orientation;
        item.pointSize = pixels;
        f.items.push_back(std::move(item));
    };
    addLatticePoints(geometry.latticePoints, kLatticePointSize);
    for (size_t pixels = 1; pixels < geometry.latticePointsBySize.size(); ++pixels)
        addLatticePoints(geometry.latticePointsBySize[pixels], static_cast<float>(pixels));
    if (s.showAxes) {
        DrawItem axes;
        axes.geometry = geometry.axes;
        axes.modelview = s.orientation;
        axes.lineWidth = kAxisWidth;
        f.items.push_back(std::move(axes));
        addAxisNames(s, f);
    }
    if (s.showEwaldSphere) {
        DrawItem sphere;
        sphere.geometry = geometry.sphere;
        sphere.colour = kSphereColour;
        sphere.modelview = translationMatrix({s.built.ewaldDiameter / 2, 0.0, 0.0});
        sphere.lit = true;
        // Drawn last and still while only the crystal turns: a back end may keep its picture.
        sphere.stillSurface = geometry.sphereSurface;
        f.items.push_back(std::move(sphere));
    }
    return f;
}

}  // namespace weissenberg
