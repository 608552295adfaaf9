// Film positions of log entries, the nearest-spot lookup of a film window and its label.
#include "render/film_spots.h"

#include <cmath>
#include <cstdio>

#include "model/film_geometry.h"
#include "session/commands.h"

namespace weissenberg {

// The abscissa comes from the z component of the reflection's vector in this step's basis, and the
// ordinate from its y component while redraw.edited is set; otherwise the ordinate is the one
// stored at logging time. A NaN or infinite result on either axis yields false.
bool rotationSpotPosition(const ReflectionLog& log, int i, const FilmRedraw& redraw, float* x, float* y) {
    // u: the reflection's reciprocal vector in the laboratory frame, with the step's basis.
    const Vec3 u = latticeCombination(log.logH[i], log.logK[i], log.logL[i], redraw.aStarRot, redraw.bStarRot,
                                      redraw.cStarRot);
    *x = static_cast<float>(rotationAbscissa(u.z, redraw.filmRadius));
    *y = static_cast<float>(redraw.edited ? editedOrdinate(u.y, redraw.filmRadius) : log.filmOrdinate[i]);
    return std::isfinite(*x) && std::isfinite(*y);
}

FilmRedraw filmRedrawForReading(const Session& s) {
    FilmRedraw r = filmRedrawFromSession(s, 0, 0);
    r.filmRadius = rotationFilmRadius(s);
    return r;
}

int FilmSpotFinder::nearestEntry(const FilmPoints& points, int width, int height, int px, int py,
                                 double reachPixels) {
    if (width <= 0 || height <= 0) return -1;
    // The spot grid is rebuilt only for a different points object or a new stamp, so repeated
    // hovers over an unchanged window reuse it.
    if (points_ != &points || stamp_ != points.stamp) {
        spots_.clear();
        const int n = points.count();
        for (int i = 0; i < n; ++i) {
            const size_t j = static_cast<size_t>(i);
            // Positions are interleaved x, y pairs, so entry j sits at 2j and 2j + 1.
            spots_.push_back({points.geometry->positions[2 * j], points.geometry->positions[2 * j + 1],
                              points.entries[j]});
        }
        index_.build(spots_);
        points_ = &points;
        stamp_ = points.stamp;
        ++rebuilds_;
    }
    // The pixel's centre in film coordinates (y grows upwards on the film).
    const double x = (px + 0.5) * 2.0 / width - 1.0;
    const double y = 1.0 - (py + 0.5) * 2.0 / height;
    // The reach is scaled to film units on each axis separately: 5 pixels in a 200-pixel width
    // gives 0.05.
    return index_.nearest(x, y, reachPixels * 2.0 / width, reachPixels * 2.0 / height);
}

std::string filmSpotLabel(const Session& s, Film film, int entry) {
    const ReflectionLog& log = s.log;
    if (entry < 0 || entry >= log.count()) return {};
    double angle = log.logAngle[entry];  // radians
    // On the Weissenberg film the angle is read back through its abscissa, so the label shows the
    // angle the film shows.
    if (film == Film::weissenberg) angle = weissenbergAngle(weissenbergAbscissa(angle));
    char text[128];
    const UserTexts& texts = userTexts(s.language);
    int n = std::snprintf(text, sizeof text, texts.spotLabelFormat, log.logH[entry], log.logK[entry], log.logL[entry],
                          angle * 180.0 / kPi);
    // n is the untruncated length, so text is appended only after a complete, successful write.
    if (film == Film::rotation && n > 0 && static_cast<size_t>(n) < sizeof text)
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), texts.spotLayerFormat, log.logL[entry]);
    // Where the spot lies on the film, in mm from its centre on the camera.
    const FilmRedraw redraw = filmRedrawForReading(s);
    const FilmCamera camera = filmCamera(s);
    float x = 0, y = 0;
    const bool placed = film == Film::rotation ? rotationSpotPosition(log, entry, redraw, &x, &y)
                                               : weissenbergSpotPosition(log, entry, redraw, &x, &y);
    if (placed && n > 0 && static_cast<size_t>(n) < sizeof text) {
        const double xMm = film == Film::rotation ? rotationHeightMm(x, camera) : weissenbergTranslationMm(x, camera);
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "  x %.1f mm  y %.1f mm", xMm,
                      azimuthMm(y, camera));
    }
    return text;
}

}  // namespace weissenberg
