// The log as CSV text.
#include "render/log_table.h"

#include <cmath>
#include <cstdio>

#include "model/csv_rows.h"
#include "render/film_spots.h"

namespace weissenberg {

// Builds the text row by row in `out` and hands it to the sink in pieces through endCsvRow; false
// as soon as handing over a piece fails.
bool writeReflectionLogCsv(const Session& s, const std::function<bool(const void* data, size_t size)>& sink) {
    std::string out = "h,k,l,kristallwinkel_grad,drehkristall_x,drehkristall_y,weissenberg_x,weissenberg_y,betrag_f\n";
    const ReflectionLog& log = s.log;
    const Intensities* intensities = s.crystal.intensities.get();
    // A crystal without atoms is treated as having no intensities, so every row's |F| field stays
    // empty.
    if (intensities && !intensities->hasAtoms()) intensities = nullptr;
    const FilmRedraw redraw = filmRedrawForReading(s);
    out.reserve(kCsvPieceBytes + 256);
    for (int i = 0; i < log.count(); ++i) {
        char text[96];
        // logAngle is in radians and is written in degrees, e.g. 0.5 becomes 28.647890.
        std::snprintf(text, sizeof text, "%d,%d,%d,%.6f", log.logH[i], log.logK[i], log.logL[i],
                      log.logAngle[i] * 180.0 / kPi);
        out += text;
        float x = 0, y = 0;
        const bool onRotation = rotationSpotPosition(log, i, redraw, &x, &y);
        appendCsvPair(out, onRotation, x, y);
        const bool onWeissenberg = weissenbergSpotPosition(log, i, redraw, &x, &y);
        appendCsvPair(out, onWeissenberg, x, y);
        appendCsvMagnitudeF(out, intensities, log.logH[i], log.logK[i], log.logL[i]);
        if (!endCsvRow(out, sink)) return false;
    }
    // Hands over whatever rest is left after the last row; an empty rest needs no call.
    return out.empty() || sink(out.data(), out.size());
}

std::string reflectionLogCsv(const Session& s) {
    std::string text;
    // This sink never answers false, so the whole text gathers in one string.
    writeReflectionLogCsv(s, [&](const void* data, size_t size) {
        text.append(static_cast<const char*>(data), size);
        return true;
    });
    return text;
}

}  // namespace weissenberg
