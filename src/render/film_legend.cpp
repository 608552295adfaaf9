// Legend and scales of the two films as overlay geometry and text.
#include "render/film_legend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/film_geometry.h"
#include "render/pointer_label.h"
#include "render/window_layout.h"
#include "session/commands.h"

namespace weissenberg {

namespace {

// Sizes for text 12 pixels high; they grow with the text (PixelScale::text).
constexpr double kLinePixels = 15;     // text line height
constexpr double kMarginPixels = 6;    // from the film's edge to the box, and inside the box
constexpr double kSwatchPixels = 7;    // colour sample: a square point
constexpr double kTickPixels = 6;      // scale ticks at the film's bottom edge
constexpr double kLabelGapPixels = 34; // least distance between two layer labels
constexpr double kRulerLabelPixels = 40;  // least distance between two numbers of a mm ruler
constexpr double kBoxWidthPixels = 190;
constexpr double kBaseTextPixels = 12;

struct Row {
    const char* text;
    Rgba colour;
    bool swatch;  // false: a line of text only
};

// Film coordinates of a distance in pixels along x and along y, each times the text's size
// against 12 pixels: the legend's sizes for its text.
struct PixelScale {
    double x, y;
};

std::shared_ptr<Geometry> geometryOf(Primitive primitive, std::vector<float> positions, std::vector<float> colours) {
    auto g = std::make_shared<Geometry>();
    g->primitive = primitive;
    g->positionSize = 2;
    g->colourSize = 3;
    g->count = static_cast<int>(positions.size() / 2);
    g->positions = std::move(positions);
    g->colours = std::move(colours);
    return g;
}

void addItem(Frame& frame, std::shared_ptr<Geometry> g, float pointSize = 1.0f) {
    DrawItem item;
    item.geometry = std::move(g);
    item.pointSize = pointSize;
    frame.overlay.push_back(std::move(item));
}

void addRect(std::vector<float>& xy, std::vector<float>& rgb, double x0, double y0, double x1, double y1,
             const Rgba& c) {
    const double corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (const auto& p : corners) {
        xy.insert(xy.end(), {static_cast<float>(p[0]), static_cast<float>(p[1])});
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
}

void addLine(std::vector<float>& xy, double x0, double y0, double x1, double y1) {
    xy.insert(xy.end(), {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                         static_cast<float>(y1)});
}

// A length in mm as the rulers and layer lines give it: whole mm as such, else one decimal.
std::string formatMm(double mm) {
    char text[32];
    if (std::fabs(mm - std::round(mm)) < 1e-9) std::snprintf(text, sizeof text, "%.0f", mm == 0 ? 0.0 : mm);
    else std::snprintf(text, sizeof text, "%.1f", mm);
    return text;
}

std::vector<float> black(size_t vertices) {
    std::vector<float> rgb(3 * vertices, 0.0f);
    return rgb;
}

// The colour code in a white box with a black frame at the top left.
void addColourKey(Frame& frame, const PixelScale& px, const std::vector<Row>& rows) {
    const double left = -1 + kMarginPixels * px.x, top = 1 - kMarginPixels * px.y;
    const double right = left + kBoxWidthPixels * px.x;
    const double bottom = top - (static_cast<double>(rows.size()) * kLinePixels + kMarginPixels) * px.y;
    std::vector<float> boxXy, boxRgb;
    addRect(boxXy, boxRgb, left, bottom, right, top, kWhite);
    addItem(frame, geometryOf(Primitive::triangles, std::move(boxXy), std::move(boxRgb)));
    std::vector<float> frameXy;
    addLine(frameXy, left, bottom, right, bottom);
    addLine(frameXy, right, bottom, right, top);
    addLine(frameXy, right, top, left, top);
    addLine(frameXy, left, top, left, bottom);
    addItem(frame, geometryOf(Primitive::lines, frameXy, black(frameXy.size() / 2)));

    std::vector<float> swatchXy, swatchRgb;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double baseline = top - (static_cast<double>(i + 1) * kLinePixels) * px.y;
        const double textX = left + (rows[i].swatch ? 2 * kMarginPixels + kSwatchPixels : kMarginPixels) * px.x;
        if (rows[i].swatch) {
            const double cx = left + (kMarginPixels + kSwatchPixels / 2) * px.x;
            const double cy = baseline + 4 * px.y;
            swatchXy.insert(swatchXy.end(), {static_cast<float>(cx), static_cast<float>(cy)});
            swatchRgb.insert(swatchRgb.end(), {rows[i].colour.r, rows[i].colour.g, rows[i].colour.b});
        }
        frame.texts.push_back({rows[i].text, textX, baseline, kBlack, TextAlign::left});
    }
    addItem(frame, geometryOf(Primitive::points, std::move(swatchXy), std::move(swatchRgb)),
            static_cast<float>(kSwatchPixels * px.x * frame.width / 2));
}

// A row per line of a colour table, then the rest.
std::vector<Row> tableRows(const ColourTable& table, Language language) {
    static const char* const names[2][2] = {{"h = -1", "h = +1"}, {"k = -1", "k = +1"}};
    std::vector<Row> rows;
    for (const PlaneColour& row : table.rows) {
        const int index = row.index == MillerIndex::h ? 0 : 1;
        rows.push_back({names[index][row.value > 0 ? 1 : 0], row.colour, true});
    }
    rows.push_back({userTexts(language).legendOthers, table.other, true});
    return rows;
}

// Ticks up from the bottom edge at the given abscissae, each with its text above it.
void addBottomScale(Frame& frame, const PixelScale& px, const std::vector<double>& xs,
                    const std::vector<std::string>& texts) {
    std::vector<float> ticks;
    for (size_t i = 0; i < xs.size(); ++i) {
        addLine(ticks, xs[i], -1, xs[i], -1 + kTickPixels * px.y);
        // Texts at the film's edges stay inside it.
        TextAlign align = TextAlign::centre;
        if (xs[i] - 20 * px.x < -1) align = TextAlign::left;
        if (xs[i] + 20 * px.x > 1) align = TextAlign::right;
        frame.texts.push_back({texts[i], xs[i], -1 + (kTickPixels + 3) * px.y, kBlack, align});
    }
    addItem(frame, geometryOf(Primitive::lines, ticks, black(ticks.size() / 2)));
}

// The mm steps a ruler may number, smallest first; ticks every 5 mm, or every 10 mm where
// 5 mm are closer than 4 pixels.
constexpr double kRulerSteps[] = {10, 20, 50, 100, 200, 500};

// A film's mm rulers, from its centre: along the top edge (x, ticks down) and along the right
// edge (y, ticks to the left), each with numbers every few cm and "mm" at the top right.
// `toX` and `toY` carry mm into film coordinates. Numbers are left out where the colour key
// (top left) and the bottom scale lie.
void addMmRulers(Frame& frame, const PixelScale& px, double (*toX)(double, const FilmCamera&),
                 double (*toY)(double, const FilmCamera&), const FilmCamera& camera) {
    std::vector<float> ticks;
    const auto ruler = [&](bool alongX) {
        const double perMm = std::fabs(alongX ? toX(1, camera) / px.x : toY(1, camera) / px.y);  // pixels per mm
        if (!(perMm > 0) || !std::isfinite(perMm)) return;
        double labelStep = kRulerSteps[0];
        for (double step : kRulerSteps) {
            labelStep = step;
            if (step * perMm >= kRulerLabelPixels) break;
        }
        const double tickStep = 5 * perMm >= 4 ? 5 : 10;
        const double reachMm = (alongX ? 1 / std::fabs(toX(1, camera)) : 1 / std::fabs(toY(1, camera)));
        const int last = static_cast<int>(std::floor(reachMm / tickStep));
        for (int i = -last; i <= last; ++i) {
            const double mm = i * tickStep;
            const bool labelled = std::fmod(std::fabs(mm), labelStep) == 0;
            const double length = (labelled ? kTickPixels : kTickPixels / 2);
            if (alongX) {
                const double x = toX(mm, camera);
                addLine(ticks, x, 1, x, 1 - length * px.y);
                const bool underKey = x < -1 + (kMarginPixels + kBoxWidthPixels + 20) * px.x;
                if (labelled && !underKey && x < 1 - 40 * px.x)
                    frame.texts.push_back({formatMm(mm), x, 1 - (kTickPixels + 12) * px.y, kBlack, TextAlign::centre});
            } else {
                const double y = toY(mm, camera);
                addLine(ticks, 1, y, 1 - length * px.x, y);
                const bool nearEdge = y < -1 + 40 * px.y || y > 1 - 40 * px.y;
                if (labelled && !nearEdge)
                    frame.texts.push_back({formatMm(mm), 1 - (kTickPixels + 3) * px.x, y - 4 * px.y, kBlack,
                                           TextAlign::right});
            }
        }
    };
    ruler(true);
    ruler(false);
    frame.texts.push_back({"mm", 1 - (kTickPixels + 3) * px.x, 1 - (kTickPixels + 12) * px.y, kBlack, TextAlign::right});
    addItem(frame, geometryOf(Primitive::lines, ticks, black(ticks.size() / 2)));
}

void addRotationLegend(const Session& s, Frame& frame, const PixelScale& px) {
    addMmRulers(frame, px, rotationAbscissaOfMm, azimuthOrdinateOfMm, filmCamera(s));
    if (!s.exercise.on) addColourKey(frame, px, tableRows(paletteOf(s.safeColours).rotation, s.language));
    const FilmRedraw redraw = filmRedrawForReading(s);
    std::vector<double> xs;
    std::vector<std::string> texts;
    double lastX = -2;
    // Layers that meet the limiting sphere, from left to right on the film (c*_z may be negative).
    std::vector<std::pair<double, int>> lines;
    const int layers = indexRange(s.crystal, std::fabs(s.ewaldDiameter)).l;
    for (int l = -layers; l <= layers; ++l) {
        double x = 0;
        if (layerLineAbscissa(redraw, l, &x) && std::fabs(x) <= 1) lines.push_back({x, l});
    }
    std::sort(lines.begin(), lines.end());
    for (const auto& [x, l] : lines) {
        // Labels too close to the last one are left out; the equator is always named.
        if (l != 0 && x - lastX < kLabelGapPixels * px.x) continue;
        if (!xs.empty() && x - lastX < kLabelGapPixels * px.x) {
            xs.pop_back();
            texts.pop_back();
        }
        xs.push_back(x);
        texts.push_back("l = " + std::to_string(l));
        lastX = x;
    }
    addBottomScale(frame, px, xs, texts);
    // Each named layer line's height over the equator in mm, above its name (the unit at the
    // equator's 0 only, so that the numbers fit between the lines).
    const size_t named = frame.texts.size() - xs.size();
    for (size_t i = 0; i < xs.size(); ++i) {
        TextItem height = frame.texts[named + i];
        const double mm = rotationHeightMm(xs[i], filmCamera(s));
        height.text = mm == 0 ? "0 mm" : formatMm(mm);
        height.y += kLinePixels * px.y;
        frame.texts.push_back(std::move(height));
    }
}

void addWeissenbergLegend(const Session& s, Frame& frame, const PixelScale& px) {
    addMmRulers(frame, px, weissenbergAbscissaOfMm, azimuthOrdinateOfMm, filmCamera(s));
    std::vector<Row> rows = tableRows(paletteOf(s.safeColours).weissenberg, s.language);
    rows.push_back({userTexts(s.language).legendSameAsBefore, kBlack, false});
    if (!s.exercise.on) addColourKey(frame, px, rows);
    std::vector<double> xs;
    std::vector<std::string> texts;
    for (int degrees = -180; degrees <= 180; degrees += 45) {
        xs.push_back(weissenbergAbscissa(radians(degrees)));
        texts.push_back(std::to_string(degrees) + "\u00b0");
    }
    addBottomScale(frame, px, xs, texts);
}

}  // namespace

bool layerLineAbscissa(const FilmRedraw& redraw, int l, double* x) {
    // u_z = h a*_z + k b*_z + l c*_z is the same for every h, k only when a*_z = b*_z = 0,
    // up to rounding of the turns (relative to the basis's length).
    const double scale = length(redraw.aStarRot) + length(redraw.bStarRot) + length(redraw.cStarRot);
    const double tolerance = 1e-9 * scale;
    if (!(std::fabs(redraw.aStarRot.z) <= tolerance && std::fabs(redraw.bStarRot.z) <= tolerance)) return false;
    *x = rotationAbscissa(l * redraw.cStarRot.z, redraw.filmRadius);
    return std::isfinite(*x);
}

void addFilmLegend(const Session& s, Film film, Frame& frame) {
    if (!s.showLegend || frame.width <= 0 || frame.height <= 0) return;
    const double text = textPixelsFor(frame.width, frame.height) / kBaseTextPixels;
    const PixelScale px{text * 2.0 / frame.width, text * 2.0 / frame.height};
    if (film == Film::rotation) addRotationLegend(s, frame, px);
    else addWeissenbergLegend(s, frame, px);
}

Frame decoratedFrame(const Session& s, const Film* film, Frame frame, const std::string& label, int pointerX,
                     int pointerY) {
    if (film) addFilmLegend(s, *film, frame);
    addPointerLabel(frame, label, pointerX, pointerY);
    return frame;
}

}  // namespace weissenberg
