// Vertex data of the main window's two spheres, built once and replayed: the wire Ewald
// sphere (meridians and parallels as line segments) and the solid ball that marks a
// reflection (triangles with one normal per vertex). Both have their poles on the z axis,
// ring 0 being the north pole (z = +radius) and ring `stacks` the south pole.
#include "render/sphere_geometry.h"

#include <cmath>

#include "model/vec3.h"

namespace weissenberg {

namespace {

struct Direction {
    double x, y, z;
};

// Unit vectors of ring i (0..stacks, from the north pole) and meridian j (0..slices-1): the
// sines and cosines once per ring and per meridian, not once per vertex (the wire Ewald
// sphere has some 600000 vertices on its 72000 directions).
class Directions {
public:
    Directions(int slices, int stacks) : slices_(slices) {
        for (int i = 0; i <= stacks; ++i) {
            const double theta = kPi * i / stacks;  // polar angle
            ringRadius_.push_back((i == 0 || i == stacks) ? 0.0 : std::sin(theta));
            ringZ_.push_back(std::cos(theta));
        }
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * kPi * j / slices;  // azimuth, counter-clockwise seen from +z
            cosPhi_.push_back(std::cos(phi));
            sinPhi_.push_back(std::sin(phi));
        }
    }
    Direction operator()(int i, int j) const {
        const double r = ringRadius_[static_cast<size_t>(i)];
        const size_t m = static_cast<size_t>(j % slices_);
        return {cosPhi_[m] * r, sinPhi_[m] * r, ringZ_[static_cast<size_t>(i)]};
    }

private:
    int slices_;
    std::vector<double> ringRadius_, ringZ_, cosPhi_, sinPhi_;
};

void put(std::vector<float>& out, const Direction& d, double scale) {
    out.push_back(static_cast<float>(d.x * scale));
    out.push_back(static_cast<float>(d.y * scale));
    out.push_back(static_cast<float>(d.z * scale));
}

}  // namespace

// Meridians run from pole to pole through the stacks - 1 inner rings (stacks segments
// each); parallels are the stacks - 1 inner rings, closed circles of `slices` segments.
std::vector<float> wireSphereLines(double radius, int slices, int stacks) {
    std::vector<float> out;
    if (slices < 1 || stacks < 1) return out;
    const size_t segments = static_cast<size_t>(slices) * static_cast<size_t>(2 * stacks - 1);
    out.reserve(segments * 6);
    const Directions direction(slices, stacks);
    for (int j = 0; j < slices; ++j) {
        for (int i = 0; i < stacks; ++i) {
            put(out, direction(i, j), radius);
            put(out, direction(i + 1, j), radius);
        }
    }
    for (int i = 1; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            put(out, direction(i, j), radius);
            put(out, direction(i, j + 1), radius);
        }
    }
    return out;
}

// Each band between ring i and ring i + 1 is split into two triangles per slice along
// the diagonal from the upper left to the lower right corner (as a triangle strip down
// the band would); at the poles the degenerate triangle is left out. Counter-clockwise
// seen from outside; the normal of a vertex is its direction from the centre.
SolidSphereMesh solidSphereTriangles(double radius, int slices, int stacks) {
    SolidSphereMesh mesh;
    if (slices < 1 || stacks < 1) return mesh;
    const size_t triangles = static_cast<size_t>(slices) * static_cast<size_t>(2 * stacks);
    mesh.vertices.reserve(triangles * 9);
    mesh.normals.reserve(triangles * 9);
    const Directions direction(slices, stacks);
    auto vertex = [&](int i, int j) {
        const Direction d = direction(i, j);
        put(mesh.vertices, d, radius);
        put(mesh.normals, d, 1.0);
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            if (i != 0) {  // upper left, lower right, upper right
                vertex(i, j);
                vertex(i + 1, j + 1);
                vertex(i, j + 1);
            }
            if (i != stacks - 1) {  // upper left, lower left, lower right
                vertex(i, j);
                vertex(i + 1, j);
                vertex(i + 1, j + 1);
            }
        }
    }
    return mesh;
}

}  // namespace weissenberg
