// The frame description's own helpers: geometry ids, text in Latin-1, and the vertices of
// instanced items as the back ends draw them.
#include "render/frame.h"

#include <algorithm>
#include <atomic>

namespace weissenberg {

namespace {

// One batch of an instanced item holds about this many vertices (some 2.6 MB of positions,
// normals and colours), whatever the mesh.
constexpr size_t kInstanceBatchVertices = 65536;

}  // namespace

std::uint64_t newGeometryId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::string latin1FromUtf8(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // Two-byte sequences of U+0080..U+00FF.
            const auto next = static_cast<unsigned char>(utf8[++i]);
            out += static_cast<char>(((c & 0x03u) << 6) | (next & 0x3Fu));
        } else {
            // Any other sequence: one '?' for its lead byte, its continuation bytes skipped.
            out += '?';
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0u) == 0x80u) ++i;
        }
    }
    return out;
}

size_t instanceBatch(const Geometry& mesh) {
    return std::max<size_t>(1, kInstanceBatchVertices / static_cast<size_t>(std::max(mesh.count, 1)));
}

// Vertex v of copy i: offset_i + scale_i * v, computed in double as a merged geometry would be.
void expandInstances(const Geometry& mesh, const std::vector<Instance>& copies, size_t first, size_t n,
                     Geometry& out) {
    out.primitive = mesh.primitive;
    out.positionSize = 3;
    out.colourSize = 4;
    out.positions.clear();
    out.normals.clear();
    out.colours.clear();
    out.count = 0;
    out.kept = false;
    out.id = 0;
    const size_t end = std::min(copies.size(), first + n);
    if (first >= end || mesh.count <= 0 || mesh.positionSize != 3) return;
    const size_t vertices = static_cast<size_t>(mesh.count);
    const size_t total = (end - first) * vertices;
    out.positions.reserve(3 * total);
    out.colours.reserve(4 * total);
    const bool normals = mesh.normals.size() >= 3 * vertices;
    if (normals) out.normals.reserve(3 * total);
    for (size_t i = first; i < end; ++i) {
        const Instance& copy = copies[i];
        for (size_t v = 0; v < vertices; ++v) {
            const float* m = &mesh.positions[3 * v];
            const Vec3 p = copy.offset + copy.scale * Vec3{m[0], m[1], m[2]};
            out.positions.insert(out.positions.end(),
                                 {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
            out.colours.insert(out.colours.end(), {copy.colour.r, copy.colour.g, copy.colour.b, copy.colour.a});
        }
        if (normals) out.normals.insert(out.normals.end(), mesh.normals.begin(), mesh.normals.begin() + 3 * vertices);
    }
    out.count = static_cast<int>(total);
}

}  // namespace weissenberg
