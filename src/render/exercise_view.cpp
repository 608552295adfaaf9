// The exercises' part of the views: reading a selected spot, drawing the answer line and rings.
#include "render/exercise_view.h"

#include <cmath>
#include <memory>

#include "model/vec3.h"

namespace weissenberg {

namespace {

constexpr double kRingPixels = 8;       // radius of a ring
constexpr int kRingSegments = 24;
constexpr float kRingWidth = 2.0f;      // pixels
constexpr double kAnswerBaselinePixels = 15;      // from the top edge to the answer line's baseline
constexpr double kAnswerLeftPixels = 6;     // from the left edge to the answer line
constexpr double kRingDepth = -0.99;    // picture depth of the main view's ring: in front of the scene

int filmNumber(Film film) { return film == Film::rotation ? 1 : 2; }

// The film position of log entry i as that film draws it; false where it is not drawn.
bool spotPosition(const ReflectionLog& log, int i, Film film, const FilmRedraw& redraw, float* x, float* y) {
    return film == Film::rotation ? rotationSpotPosition(log, i, redraw, x, y)
                                  : weissenbergSpotPosition(log, i, redraw, x, y);
}

// A ring of kRingPixels about (cx, cy) in picture coordinates, as line segments.
void addRing(std::vector<float>& xy, double cx, double cy, int width, int height) {
    const double rx = kRingPixels * 2.0 / width, ry = kRingPixels * 2.0 / height;
    for (int i = 0; i < kRingSegments; ++i) {
        for (int end = 0; end < 2; ++end) {
            const double angle = 2 * kPi * (i + end) / kRingSegments;
            xy.push_back(static_cast<float>(cx + rx * std::cos(angle)));
            xy.push_back(static_cast<float>(cy + ry * std::sin(angle)));
        }
    }
}

void addRingItem(Frame& frame, std::vector<float> positions, int positionSize, const Mat4& modelview) {
    if (positions.empty()) return;
    auto g = std::make_shared<Geometry>();
    g->primitive = Primitive::lines;
    g->positionSize = positionSize;
    g->count = static_cast<int>(positions.size()) / positionSize;
    g->positions = std::move(positions);
    DrawItem item;
    item.geometry = std::move(g);
    item.colour = kExerciseMarkColour;
    item.lineWidth = kRingWidth;
    item.modelview = modelview;
    frame.overlay.push_back(std::move(item));
}

// x with m x = v for the upper 3x3 block of m (Cramer's rule); m's columns are its axes.
Vec3 solve3(const Mat4& m, const Vec3& v) {
    const Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    const auto det = [](const Vec3& a, const Vec3& b, const Vec3& c) {
        return a.x * (b.y * c.z - b.z * c.y) - b.x * (a.y * c.z - a.z * c.y) + c.x * (a.y * b.z - a.z * b.y);
    };
    const double d = det(c0, c1, c2);
    return {det(v, c1, c2) / d, det(c0, v, c2) / d, det(c0, c1, v) / d};
}

// The ring around the marked reflection's lattice point in the main view: the point carried
// through orientation and camera to the picture, the ring drawn there in front of the scene
// and carried back, so that the frame's own transforms put it where it is meant.
void addLatticePointRing(const Session& s, Frame& frame) {
    const MillerTriple& m = s.exercise.mark;
    const Vec3 p = s.crystal.latticePoint(m.h, m.k, m.l);
    const Mat4 toPicture = multiply(s.camera, s.orientation);
    const Vec3 shift{toPicture[12], toPicture[13], toPicture[14]};
    const Vec3 centre = turnVector(toPicture, p) + shift;
    if (!isFinite(centre) || std::fabs(centre.x) > 1 || std::fabs(centre.y) > 1) return;
    std::vector<float> flat;
    addRing(flat, centre.x, centre.y, frame.width, frame.height);
    std::vector<float> crystalFrame;
    for (size_t i = 0; i < flat.size(); i += 2) {
        const Vec3 q = solve3(toPicture, Vec3{flat[i], flat[i + 1], kRingDepth} - shift);
        if (!isFinite(q)) return;
        crystalFrame.insert(crystalFrame.end(), {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)});
    }
    addRingItem(frame, std::move(crystalFrame), 3, s.orientation);
}

// Rings around the marked reflection's spots on the film, one per place.
void addSpotRings(const Session& s, Film film, Frame& frame) {
    const MillerTriple& m = s.exercise.mark;
    const ReflectionLog& log = s.log;
    const FilmRedraw redraw = filmRedrawForReading(s);
    std::vector<float> xy;
    std::vector<std::pair<float, float>> ringed;
    const double apart = 2.0 * kRingPixels / frame.width;
    for (int i = 0; i < log.count(); ++i) {
        if (log.logH[i] != m.h || log.logK[i] != m.k || log.logL[i] != m.l) continue;
        float x = 0, y = 0;
        if (!spotPosition(log, i, film, redraw, &x, &y)) continue;
        bool near = false;
        for (const auto& [u, v] : ringed) near = near || std::hypot(u - x, v - y) < apart;
        if (near) continue;
        ringed.push_back({x, y});
        addRing(xy, x, y, frame.width, frame.height);
    }
    addRingItem(frame, std::move(xy), 2, identityMatrix());
}

}  // namespace

std::vector<MillerTriple> reflectionsAtSpot(const Session& s, Film film, float x, float y, int width, int height,
                                            double reachPixels) {
    std::vector<MillerTriple> found;
    if (width <= 0 || height <= 0) return found;
    const FilmRedraw redraw = filmRedrawForReading(s);
    const ReflectionLog& log = s.log;
    for (int i = 0; i < log.count(); ++i) {
        float u = 0, v = 0;
        if (!spotPosition(log, i, film, redraw, &u, &v)) continue;
        if (std::hypot(static_cast<double>(u - x) * width / 2.0, static_cast<double>(v - y) * height / 2.0) > reachPixels) continue;
        const MillerTriple m{log.logH[i], log.logK[i], log.logL[i]};
        bool known = false;
        for (const MillerTriple& f : found) known = known || f == m;
        if (!known) found.push_back(m);
    }
    return found;
}

void addExerciseMarks(const Session& s, const Film* film, Frame& frame) {
    const Exercise& e = s.exercise;
    if (frame.width <= 0 || frame.height <= 0) return;
    const bool spotHere = film && e.spot.set && e.spot.film == filmNumber(*film);
    if (spotHere) {
        std::vector<float> xy;
        addRing(xy, e.spot.x, e.spot.y, frame.width, frame.height);
        addRingItem(frame, std::move(xy), 2, identityMatrix());
    }
    if (e.marked) {
        if (film) addSpotRings(s, *film, frame);
        else addLatticePointRing(s, frame);
    }
    const std::string line = answerLine(e, s.language);
    if (!line.empty() && (!film || spotHere)) {
        const double x = -1 + kAnswerLeftPixels * 2.0 / frame.width;
        const double y = 1 - kAnswerBaselinePixels * 2.0 / frame.height;
        frame.texts.push_back({line, x, y, kBlack, TextAlign::left});
    }
}

}  // namespace weissenberg
