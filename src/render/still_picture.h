// What a back end keeps of a frame's still item (the wire Ewald sphere, see DrawItem's
// stillSurface) so that a frame in which only the crystal turned costs a few passes over
// the picture instead of the item's many lines; pure: the back ends do the GL work.
//
// The item is drawn last, translucent, with the depth test on, so at each pixel its picture
// depends on where the scene lies: in front of the surface the item lies on (then the scene
// is untouched), between the near and the far half (then only the near half's fragments
// are blended over it), or behind both (then all of them). Each half's fragments compose to
// one blend, colour + transmittance x what lies beneath. The back end draws the item four
// times when it builds the picture: the whole item and its near half (fragments in front of
// the surface's centre), each over black and over white. From those:
//   front  = the near half's blend;
//   behind = the far half's fragments that come before the near half's at each pixel, such
//            that front after behind gives the whole item's blend (a far fragment drawn after a
//            near one at the same pixel fails the depth test, so no far fragment follows a near one);
// `behind` is made such that over the clear colour (white) the two give the whole item's
// picture as drawn directly, to the bit. Each frame then draws the scene, `behind` through
// the surface's far half and `front` through its near half with the depth test against the
// scene (blend: colour + alpha x beneath), and the whole item's picture over white in a thin
// ring round the surface's outline where the scene left the clear colour (the lines' fringe
// reaches a little past the surface's facets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/frame.h"

namespace weissenberg {

// Everything the item's picture depends on.
struct StillKey {
    Mat4 projection = identityMatrix();
    Mat4 modelview = identityMatrix();
    std::uint64_t geometry = 0;
    std::uint64_t surface = 0;
    Rgba colour;
    float lineWidth = 0.0f;
    bool lit = false, lighting = false, blending = false, smoothLines = false;
    int width = 0, height = 0;
};
bool operator==(const StillKey& a, const StillKey& b);
inline bool operator!=(const StillKey& a, const StillKey& b) { return !(a == b); }

// Whether the frame's last item may be kept as a picture: it has a still surface, both it and
// the surface are kept geometry, the depth test is on and the frame clears to opaque white.
bool stillItemKeepable(const Frame& frame);
StillKey stillKey(const Frame& frame, const DrawItem& item);

// What to do with the still item in this frame.
enum class StillStep {
    draw,   // draw it as any item: its picture is not worth keeping yet
    build,  // draw its four pictures, keep them, then lay them over the scene
    reuse,  // lay the kept pictures over the scene
};

// The picture is built when the same key comes in a second frame in a row: while the camera
// turns, the zoom or the window changes every frame, nothing is built and every frame costs
// what drawing the item costs.
struct StillPictureState {
    bool built = false;
    StillKey builtKey;
    bool seen = false;
    StillKey seenKey;

    StillStep next(const StillKey& key);
    void forget() { built = seen = false; }
};

// The kept layers, RGBA8 per pixel, bottom row first as read back: colour (premultiplied) in
// r, g, b and the transmittance in a.
struct StillLayers {
    std::vector<unsigned char> behind;
    std::vector<unsigned char> front;
};

// What a GL makes of beneath x alpha / 255 when it blends a layer (colour + alpha x beneath)
// over 8-bit colours: product[beneath * 256 + alpha]. GLs round differently (to the nearest,
// or with a shortcut for the division); a back end measures its own once (rounded() is the
// exact rounding to the nearest).
struct BlendTable {
    std::vector<unsigned char> product;
    int operator()(int beneath, int alpha) const { return product[static_cast<size_t>(beneath * 256 + alpha)]; }
    static BlendTable rounded();
};

// From the four read-back pictures (RGBA8, same size): the whole item over black and over
// white, its near half over black and over white.
StillLayers composeStillLayers(const std::vector<unsigned char>& allOverBlack,
                               const std::vector<unsigned char>& allOverWhite,
                               const std::vector<unsigned char>& frontOverBlack,
                               const std::vector<unsigned char>& frontOverWhite,
                               const BlendTable& blend);

// The window depth (0 near .. 1 far) of the item's object origin (the sphere's centre), where
// the back end divides the item into its halves; clamped to the depth range.
double stillCentreDepth(const Frame& frame, const DrawItem& item);

// The still surface's outline in normalised picture coordinates (-1..1) under an orthographic
// projection: a circle about the object origin's place, radius the surface's (its first
// vertex's distance from the origin) times the projection's scale along x and along y.
struct StillOutline {
    bool known = false;
    double x = 0.0, y = 0.0;
    double radiusX = 0.0, radiusY = 0.0;
    double radius = 0.0;  // the surface's own, about the object origin
};
StillOutline stillOutline(const Frame& frame, const DrawItem& item);

// Whether a GL renderer's name is that of a software rasteriser (Mesa's llvmpipe or softpipe,
// SwiftShader, Microsoft's GDI renderer): there drawing the still item costs most of a frame,
// and keeping its picture pays; a graphics card draws it in a fraction of a millisecond and
// is left to do so.
bool softwareRendererName(const char* name);

}  // namespace weissenberg
