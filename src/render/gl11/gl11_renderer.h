// The OpenGL 1.1 back end: draws a frame description into the current GL context with
// fixed-function lighting, blending, vertex arrays and display lists. One renderer per
// window (per GL context): it keeps the display lists of that context's kept geometry, for
// a rotation film the finished picture it draws its traces on, and on a software renderer
// the main window's wire sphere as a picture while the camera stays (still_picture.h).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/frame.h"
#include "render/still_picture.h"

namespace weissenberg {

// Bitmap text as the desktop toolkit draws it. The renderer takes one only where a toolkit
// is running; without one (the off-screen export) it draws no text.
// Each takes the text's height in pixels (textPixelsFor) and draws or measures in the
// toolkit's font of that size.
struct BitmapFont {
    void (*draw)(int pixels, const char* latin1) = nullptr;  // from the current raster position
    int (*width)(int pixels, const char* latin1) = nullptr;  // pixels
};

class Gl11Renderer {
public:
    explicit Gl11Renderer(const BitmapFont* font = nullptr) : font_(font) {}
    void setFont(const BitmapFont* font) { font_ = font; }

    // Draws the frame (viewport, clear, items in order); the caller shows it (swap).
    // Leaves the matrix mode at GL_MODELVIEW.
    void draw(const Frame& frame);

    // The back buffer's pixels of the bottom-left width x height, RGBA rows bottom first.
    static std::vector<unsigned char> readPixels(int width, int height);
    // The same into `rgba`, whose storage is reused where it is large enough.
    static void readPixels(int width, int height, std::vector<unsigned char>& rgba);

    // Whether the still item (the wire sphere) is kept as a picture while its key stays
    // (still_picture.h): on a software renderer only (automatic), always, or never.
    enum class StillPictures { automatic, always, never };
    void setStillPictures(StillPictures mode) { stillMode_ = mode; }
    // What the last frame did with its still item.
    StillStep lastStillStep() const { return lastStillStep_; }
    // Whether the kept picture may use the GL's stencil buffer (where it has one; the way
    // without it gives the same pixels, slower).
    void allowStencil(bool allowed) { stencilAllowed_ = allowed; }

    // Display lists held now (one per kept geometry drawn since the scene was last built, but
    // for geometry too large for a list, which is drawn from its arrays).
    size_t listCount() const { return lists_.size(); }

private:
    struct KeptPicture {
        int width = 0;   // pixels
        int height = 0;  // pixels
        std::vector<unsigned char> rgba;
    };

    void setUpContext();
    void drawItem(const Frame& frame, const DrawItem& item);
    void drawTexts(const Frame& frame);
    void drawKeptPicture(const Frame& frame);
    void keepPicture(const Frame& frame);
    unsigned listFor(const Geometry& geometry);
    void forgetUnusedLists(const Frame& frame);
    void drawKept(const Geometry& g);
    void buildStillPictures(const Frame& frame, const DrawItem& item);
    void measureBlend(const Frame& frame);
    void drawStillPictures(const Frame& frame, const DrawItem& item, bool stencil);

    const BitmapFont* font_ = nullptr;
    bool contextReady_ = false;
    bool recordedThisFrame_ = false;
    std::unordered_map<std::uint64_t, unsigned> lists_;  // kept geometry id -> display list
    KeptPicture kept_;
    Geometry batch_;  // the vertices of one batch of an instanced item's copies
    // The still item's kept layers as textures (behind, front, over), each at least the
    // window's size.
    // Kept on a software renderer only (see softwareRendererName).
    StillPictures stillMode_ = StillPictures::automatic;
    bool softwareRenderer_ = false;
    bool stencil_ = false;  // the window has a stencil buffer: the scene marks its pixels in it
    bool stencilAllowed_ = true;
    bool anyTextureSize_ = false;  // the GL takes textures of any size, not only powers of two
    StillPictureState still_;
    StillStep lastStillStep_ = StillStep::draw;
    unsigned stillTextures_[3] = {0, 0, 0};
    BlendTable blend_;  // this GL's layer blend, measured at the first build
    int stillTextureWidth_ = 0, stillTextureHeight_ = 0;  // pixels
};

}  // namespace weissenberg
