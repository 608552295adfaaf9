// The WebGL back end: draws a frame description into the current WebGL context (WebGL 1 or
// 2, through the GLES 2 subset both share) with one small shader pair that does what the
// fixed-function pipeline of the desktop does: unlit and lit points, lines and triangles,
// light 0 with colour material and a specular highlight, blending and the alpha test. One
// renderer per canvas (per context): it keeps a GPU buffer for each kept geometry and, for
// the rotation film, the finished picture in a texture that the next frame draws its traces on,
// and on a software renderer (SwiftShader) the main view's wire sphere as a picture while the
// camera stays (still_picture.h).
//
// Smooth lines (the frame's smoothLines): browsers draw WebGL lines one pixel wide and without
// smoothing, so each segment is drawn as a thin quad one pixel wider than the line, whose
// pixels take the share of the line that covers them as their alpha, as OpenGL 1.1's
// antialiased lines do (the desktop's main window: a faint wire sphere, axes two pixels wide).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/frame.h"
#include "render/still_picture.h"

namespace weissenberg {

class WebGlRenderer {
public:
    WebGlRenderer() = default;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // Draws the frame into the context's canvas (viewport, clear, items in order). The
    // context must be current.
    void draw(const Frame& frame);

    // Forgets the kept picture: the next frame that draws it starts from a blank film.
    void forgetKeptPicture() { keptValid_ = false; }

    // The canvas's picture as RGBA8, bottom row first (the context must keep its drawing
    // buffer between frames).
    std::vector<unsigned char> readPixels(int width, int height) const;

    // Whether the still item (the wire sphere) is kept as a picture while its key stays
    // (still_picture.h): on a software renderer only (automatic), always, or never.
    enum class StillPictures { automatic, always, never };
    void setStillPictures(StillPictures mode) { stillMode_ = mode; }
    StillStep lastStillStep() const { return lastStillStep_; }
    // Where the kept layers take the still surface's depth at a pixel from: the sphere itself
    // where the context lets a fragment set its depth (WebGL 2, or WebGL 1 with
    // EXT_frag_depth), else the surface's facets; `facets` always takes the facets.
    enum class StillDepth { automatic, facets };
    void setStillDepth(StillDepth mode) { stillDepth_ = mode; }
    // Whether the kept picture may use the canvas's stencil buffer (where it has one; the way
    // without it gives the same colours, slower).
    void allowStencil(bool allowed) { stencilAllowed_ = allowed; }

    // Whether smooth lines are drawn one instance per segment, or as quads built per segment:
    // automatic takes instances on a graphics card whose context draws them (a quarter of the
    // quads' data to build and send); a software renderer draws each instance as a draw of
    // its own, seconds for the wire sphere, and takes the quads. Both give the same picture.
    enum class LineInstances { automatic, always, never };
    void setLineInstances(LineInstances mode) {
        lineInstances_ = mode;
        still_.forget();
    }

    // GPU buffers held now (one set per kept geometry drawn since the scene was last built).
    size_t keptCount() const { return kept_.size() + keptQuads_.size(); }

private:
    struct Buffers {
        unsigned position = 0, normal = 0, colour = 0;
    };
    struct LineQuads {  // smooth lines: four corners per segment (the triangles are shared)
        unsigned position = 0, other = 0, normal = 0, colour = 0;
        int segments = 0;
    };
    struct Target {  // a texture the film is drawn into, with its framebuffer
        unsigned texture = 0, framebuffer = 0;
        int width = 0, height = 0;  // pixels
    };

    void setUp();
    void setUpInstancedLines();
    void setUpLineChunks();
    void beginFrame(const Frame& frame);
    void drawItem(const Frame& frame, const DrawItem& item);
    void drawGeometry(const Frame& frame, const DrawItem& item, const Geometry& g);
    struct Locations {
        int position = -1, normal = -1, colour = -1;
        int modelview = -1, projection = -1, normalMatrix = -1, lit = -1, pointSize = -1;
        int viewport = -1, halfWidth = -1;  // the smooth lines' programs
        int copyPosition = -1, copyTexture = -1;
    };
    static void uniformLocations(unsigned program, Locations& at);
    void drawSmoothLines(const Frame& frame, const DrawItem& item);
    void drawInstancedLines(const Frame& frame, const DrawItem& item);
    void setItemUniforms(const Frame& frame, const DrawItem& item, const Geometry& g, const Locations& at);
    const LineQuads& quadsFor(const Geometry& g);
    void uploadCorners(const Geometry& g, LineQuads& q, unsigned usage);
    void bindGeometry(const Geometry& g);
    Buffers arraysFor(const Geometry& g);
    const Buffers& buffersFor(const Geometry& g);
    void forgetUnusedBuffers(const Frame& frame);
    void drawTexture(unsigned texture);
    void prepareTarget(Target& target, int width, int height);
    void drawAnyItem(const Frame& frame, const DrawItem& item);
    void buildStillPictures(const Frame& frame, const DrawItem& item);
    void measureBlend();
    void drawStillPictures(const Frame& frame, const DrawItem& item, bool stencil);
    void uploadPicture(unsigned texture, int width, int height, const unsigned char* rgba);
    void setUpStillDepth(int version);

    bool ready_ = false;
    unsigned program_ = 0;
    unsigned copyProgram_ = 0;  // draws a texture over the whole viewport
    unsigned quad_ = 0;         // the viewport's corners for copyProgram_
    Buffers stream_;            // geometry drawn once: its arrays are sent every frame
    bool recordedThisFrame_ = false;
    std::unordered_map<std::uint64_t, Buffers> kept_;  // kept geometry id -> its buffers
    std::unordered_map<std::uint64_t, LineQuads> keptQuads_;  // kept lines id -> their quads
    LineQuads streamQuads_;      // smooth lines drawn once
    Geometry batch_;             // the vertices of one batch of an instanced item's copies
    unsigned lineProgram_ = 0;   // smooth lines
    // Rotation film: this frame is drawn into work_, then shown; kept_ holds the last
    // finished picture (the two swap when a frame keeps its picture).
    Target work_, keptPicture_;
    bool keptValid_ = false;
    Locations loc_, lineLoc_;
    // Smooth lines one instance per segment, where the context draws instances.
    bool instancing_ = false;  // the context draws instances
    LineInstances lineInstances_ = LineInstances::automatic;
    unsigned instancedLineProgram_ = 0;
    Locations instancedLoc_;
    // A chunk of segments' corners (side, end) and triangles, shared by all smooth lines.
    unsigned chunkCorners_ = 0, chunkTriangles_ = 0;
    // The still item's kept layers (behind, front, the whole over white), one texture each of
    // the canvas's size, and the program that lays them pixel for pixel.
    StillPictures stillMode_ = StillPictures::automatic;
    bool softwareRenderer_ = false;
    bool stencil_ = false;  // the canvas has a stencil buffer: the scene marks its pixels in it
    bool stencilAllowed_ = true;
    StillPictureState still_;
    StillStep lastStillStep_ = StillStep::draw;
    unsigned stillTextures_[3] = {0, 0, 0};
    unsigned stillProgram_ = 0;
    struct {
        int modelview = -1, projection = -1, layer = -1, size = -1;
    } stillLoc_;
    StillDepth stillDepth_ = StillDepth::automatic;
    unsigned stillDepthProgram_ = 0;  // the layers through the sphere's own depth; 0: none
    struct {
        int layer = -1, size = -1, toObject = -1, radius2 = -1, alongLength2 = -1, side = -1;
    } stillDepthLoc_;
    BlendTable blend_;  // this GL's layer blend, measured at the first build
};

}  // namespace weissenberg
