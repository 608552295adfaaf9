// The still item's kept layers: when to build them, and how they are made from the item's
// four pictures (see still_picture.h).
#include "render/still_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace weissenberg {

namespace {

bool sameColour(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

unsigned char byte(double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

BlendTable BlendTable::rounded() {
    BlendTable t;
    t.product.resize(256 * 256);
    for (int beneath = 0; beneath < 256; ++beneath)
        for (int alpha = 0; alpha < 256; ++alpha)
            t.product[static_cast<size_t>(beneath * 256 + alpha)] =
                static_cast<unsigned char>((2 * beneath * alpha + 255) / 510);
    return t;
}

bool operator==(const StillKey& a, const StillKey& b) {
    return a.projection == b.projection && a.modelview == b.modelview && a.geometry == b.geometry &&
           a.surface == b.surface && sameColour(a.colour, b.colour) && a.lineWidth == b.lineWidth &&
           a.lit == b.lit && a.lighting == b.lighting && a.blending == b.blending &&
           a.smoothLines == b.smoothLines && a.width == b.width && a.height == b.height;
}

bool stillItemKeepable(const Frame& frame) {
    if (frame.items.empty() || !frame.depthTest || frame.width <= 0 || frame.height <= 0) return false;
    if (!sameColour(frame.clearColour, kWhite)) return false;
    const DrawItem& item = frame.items.back();
    return item.stillSurface && item.stillSurface->kept && item.stillSurface->count > 0 && item.geometry &&
           item.geometry->kept && !item.instances && item.geometry->count > 0;
}

StillKey stillKey(const Frame& frame, const DrawItem& item) {
    StillKey k;
    k.projection = frame.projection;
    k.modelview = item.modelview;
    k.geometry = item.geometry ? item.geometry->id : 0;
    k.surface = item.stillSurface ? item.stillSurface->id : 0;
    k.colour = item.colour;
    k.lineWidth = item.lineWidth;
    k.lit = item.lit;
    k.lighting = frame.lighting;
    k.blending = frame.blending;
    k.smoothLines = frame.smoothLines;
    k.width = frame.width;
    k.height = frame.height;
    return k;
}

StillStep StillPictureState::next(const StillKey& key) {
    const bool again = seen && seenKey == key;
    seen = true;
    seenKey = key;
    if (built && builtKey == key) return StillStep::reuse;
    if (again) {
        built = true;
        builtKey = key;
        return StillStep::build;
    }
    return StillStep::draw;
}

// Per pixel, with colours in 0..1: a blend sequence maps what lies beneath, x, to S + T x;
// over black it gives S, over white S + T (T the same in every channel, as each fragment's
// alpha is; the channels' mean evens out the rounding). With the near half's (Sf, Tf) and the
// whole's (Sa, Ta) = front after behind: Ta = Tf Tb, Sa = Sf + Tf Sb, so Tb = Ta / Tf and
// Sb = (Sa - Sf) / Tf. Where the near half lets nothing through, behind does not matter.
StillLayers composeStillLayers(const std::vector<unsigned char>& allOverBlack,
                               const std::vector<unsigned char>& allOverWhite,
                               const std::vector<unsigned char>& frontOverBlack,
                               const std::vector<unsigned char>& frontOverWhite,
                               const BlendTable& blend) {
    StillLayers out;
    const size_t n = std::min({allOverBlack.size(), allOverWhite.size(), frontOverBlack.size(), frontOverWhite.size()});
    out.behind.resize(n);
    out.front.resize(n);
    const auto transmittance = [](const unsigned char* black, const unsigned char* white) {
        double t = 0.0;
        for (int c = 0; c < 3; ++c) t += static_cast<double>(white[c]) - static_cast<double>(black[c]);
        return std::clamp(t / 3.0, 0.0, 255.0);
    };
    for (size_t i = 0; i + 3 < n; i += 4) {
        const double ta = transmittance(&allOverBlack[i], &allOverWhite[i]);
        const double tf = transmittance(&frontOverBlack[i], &frontOverWhite[i]);
        for (int c = 0; c < 3; ++c) out.front[i + c] = frontOverBlack[i + c];
        out.front[i + 3] = byte(tf);
        if (tf < 1.0) {  // opaque: the near half's picture alone
            for (int c = 0; c < 3; ++c) out.front[i + c] = allOverWhite[i + c];
            out.front[i + 3] = 0;
            out.behind[i] = out.behind[i + 1] = out.behind[i + 2] = 0;
            out.behind[i + 3] = 255;
            continue;
        }
        const double share = 255.0 / tf;  // 1 / Tf
        // Over the clear colour (white) the two layers give the whole item's picture to the
        // bit: behind gives Sb + 255 Tb there, front then Sf + that Tf, each product as the GL
        // rounds it. Per channel the Sb near the measured one that comes nearest, and the near
        // half's colour makes up what remains (the channels share one transmittance, so a
        // channel can be a level off); where that would go below 0, a lower Tb is tried.
        const int tbMeasured = byte(ta * share);
        for (int tb = tbMeasured; tb >= std::max(0, tbMeasured - 4); --tb) {
            bool fits = true;
            const int overWhite = blend(255, tb);
            for (int c = 0; c < 3; ++c) {
                const int sb = byte((static_cast<double>(allOverBlack[i + c]) - frontOverBlack[i + c]) * share);
                const int target = allOverWhite[i + c];
                int best = sb, bestMiss = 1 << 20, bestGot = 0;
                for (int v = std::max(0, sb - 6); v <= std::min(255, sb + 6); ++v) {
                    const int got = std::min(255, frontOverBlack[i + c] + blend(std::min(255, v + overWhite), out.front[i + 3]));
                    const int miss = std::abs(got - target) * 1024 + std::abs(v - sb);
                    if (miss < bestMiss) {
                        bestMiss = miss;
                        best = v;
                        bestGot = got;
                    }
                }
                const int front = frontOverBlack[i + c] + target - bestGot;
                fits = fits && front >= 0 && front <= 255;
                out.behind[i + c] = static_cast<unsigned char>(best);
                out.front[i + c] = static_cast<unsigned char>(std::clamp(front, 0, 255));
            }
            out.behind[i + 3] = static_cast<unsigned char>(tb);
            if (fits) break;
        }
    }
    return out;
}

double stillCentreDepth(const Frame& frame, const DrawItem& item) {
    const Mat4& p = frame.projection;
    const Mat4& m = item.modelview;
    const double x = m[12], y = m[13], z = m[14];  // the object origin in the eye frame
    const double clipZ = p[2] * x + p[6] * y + p[10] * z + p[14];
    const double clipW = p[3] * x + p[7] * y + p[11] * z + p[15];
    if (!(clipW > 0.0)) return 0.0;
    return std::clamp((clipZ / clipW + 1.0) / 2.0, 0.0, 1.0);
}

bool softwareRendererName(const char* name) {
    if (name == nullptr) return false;
    const std::string n(name);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader", "GDI Generic"})
        if (n.find(software) != std::string::npos) return true;
    return false;
}

StillOutline stillOutline(const Frame& frame, const DrawItem& item) {
    StillOutline o;
    if (!item.stillSurface || item.stillSurface->positions.size() < 3) return o;
    const std::vector<float>& v = item.stillSurface->positions;
    const double radius = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    o.radius = radius;
    const Mat4& p = frame.projection;
    const Mat4& m = item.modelview;
    // The modelview turns and scales the surface too: its scale is that of its first column.
    const double scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    o.x = p[0] * m[12] + p[4] * m[13] + p[8] * m[14] + p[12];
    o.y = p[1] * m[12] + p[5] * m[13] + p[9] * m[14] + p[13];
    o.radiusX = radius * scale * std::sqrt(p[0] * p[0] + p[4] * p[4] + p[8] * p[8]);
    o.radiusY = radius * scale * std::sqrt(p[1] * p[1] + p[5] * p[5] + p[9] * p[9]);
    o.known = std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.radiusX) && std::isfinite(o.radiusY);
    return o;
}

}  // namespace weissenberg
