// The pieces both CSV tables (the log and the crossing table) are written with: a pair of film
// coordinates or two empty fields, the |F| field, and the row's end, which hands the text to
// the sink a piece of about a megabyte at a time so no table is ever held whole.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "model/structure_factors.h"

namespace weissenberg {

constexpr std::size_t kCsvPieceBytes = 1 << 20;

inline void appendCsvPair(std::string& out, bool has, double x, double y) {
    char text[64];
    if (has) std::snprintf(text, sizeof text, ",%.6f,%.6f", x, y);
    else std::snprintf(text, sizeof text, ",,");
    out += text;
}

// |F| = sqrt(|F|²) of h k l, or an empty field without atoms.
inline void appendCsvMagnitudeF(std::string& out, const Intensities* intensities, int h, int k, int l) {
    if (!intensities) {
        out += ',';
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, ",%.6f", std::sqrt(intensities->squaredF(h, k, l)));
    out += text;
}

// Ends the row; once the text holds a piece, hands it to the sink. False when the sink failed.
inline bool endCsvRow(std::string& out, const std::function<bool(const void* data, std::size_t size)>& sink) {
    out += '\n';
    if (out.size() < kCsvPieceBytes) return true;
    const bool written = sink(out.data(), out.size());
    out.clear();
    return written;
}

}  // namespace weissenberg
