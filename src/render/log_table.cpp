// The log as CSV text.
#include "render/log_table.h"

#include <cmath>
#include <cstdio>

#include "render/film_spots.h"

namespace weissenberg {

namespace {

void appendPair(std::string& out, bool has, float x, float y) {
    char text[64];
    if (has) std::snprintf(text, sizeof text, ",%.6f,%.6f", static_cast<double>(x), static_cast<double>(y));
    else std::snprintf(text, sizeof text, ",,");
    out += text;
}

}  // namespace

bool writeReflectionLogCsv(const Session& s, const std::function<bool(const void* data, size_t size)>& sink) {
    constexpr size_t kPieceBytes = 1 << 20;
    std::string out = "h,k,l,kristallwinkel_grad,drehkristall_x,drehkristall_y,weissenberg_x,weissenberg_y,betrag_f\n";
    const ReflectionLog& log = s.log;
    const Intensities* intensities = s.crystal.intensities.get();
    if (intensities && !intensities->hasAtoms()) intensities = nullptr;
    const FilmRedraw redraw = filmRedrawForReading(s);
    out.reserve(kPieceBytes + 256);
    for (int i = 0; i < log.count(); ++i) {
        char text[96];
        std::snprintf(text, sizeof text, "%d,%d,%d,%.6f", log.logH[i], log.logK[i], log.logL[i],
                      log.logAngle[i] * 180.0 / kPi);
        out += text;
        float x = 0, y = 0;
        const bool onRotation = rotationSpotPosition(log, i, redraw, &x, &y);
        appendPair(out, onRotation, x, y);
        const bool onWeissenberg = weissenbergSpotPosition(log, i, redraw, &x, &y);
        appendPair(out, onWeissenberg, x, y);
        if (intensities) {
            const double f = std::sqrt(intensities->squaredF(log.logH[i], log.logK[i], log.logL[i]));  // |F| = sqrt(|F|²)
            std::snprintf(text, sizeof text, ",%.6f", f);
            out += text;
        } else {
            out += ',';
        }
        out += '\n';
        if (out.size() >= kPieceBytes) {
            if (!sink(out.data(), out.size())) return false;
            out.clear();
        }
    }
    return out.empty() || sink(out.data(), out.size());
}

std::string reflectionLogCsv(const Session& s) {
    std::string text;
    writeReflectionLogCsv(s, [&](const void* data, size_t size) {
        text.append(static_cast<const char*>(data), size);
        return true;
    });
    return text;
}

}  // namespace weissenberg
