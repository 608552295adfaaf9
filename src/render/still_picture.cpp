// The still item's kept layers: when to build them, and how they are made from the item's
// four pictures (see still_picture.h).
#include "render/still_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool sameColour(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

unsigned char byte(double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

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
                               const std::vector<unsigned char>& frontOverWhite) {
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
        if (tf < 1.0) {
            out.behind[i] = out.behind[i + 1] = out.behind[i + 2] = 0;
            out.behind[i + 3] = 255;
            continue;
        }
        const double share = 255.0 / tf;  // 1 / Tf
        for (int c = 0; c < 3; ++c)
            out.behind[i + c] = byte((static_cast<double>(allOverBlack[i + c]) - frontOverBlack[i + c]) * share);
        out.behind[i + 3] = byte(ta * share);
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
