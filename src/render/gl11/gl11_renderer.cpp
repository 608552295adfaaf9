// Drawing a frame description with OpenGL 1.1.
#include "render/gl11/gl11_renderer.h"

#include <GL/gl.h>

// After the GL header: the shared helpers use its names.
#include "render/gl_common.h"
#include "render/window_layout.h"
#include "model/vec3.h"

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace weissenberg {

namespace {

using gl_common::glPrimitive;
using gl_common::setCapability;

// A display list holds its own copy of the arrays in the driver's format, which on the
// software renderer takes several times the arrays themselves: kept geometry of more vertices
// than this (the up to two million lattice points of a huge cell, shown by F1) is drawn from
// its arrays every frame instead, so it is never held twice.
constexpr int kMaxListVertices = 1 << 20;

// The ring round a kept sphere's outline: segments, and its reach inside and outside in
// pixels (the surface's facets stay within a pixel of the outline, the lines' fringe
// within two past it).
constexpr int kOutlineSegments = 180;
constexpr double kOutlineReach = 4.0;

// Points the vertex arrays at the geometry, draws it and switches the arrays off again.
void drawArrays(const Geometry& g) {
    if (g.count <= 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(g.positionSize, GL_FLOAT, 0, g.positions.data());
    if (!g.normals.empty()) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, g.normals.data());
    }
    if (!g.colours.empty()) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(g.colourSize, GL_FLOAT, 0, g.colours.data());
    }
    glDrawArrays(glPrimitive(g.primitive), 0, g.count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Identity matrices for drawing in the viewport's own -1..1 square, unlit; the projection is
// saved, and endViewportSquare brings it back.
void beginViewportSquare() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setCapability(GL_LIGHTING, false);
}

void endViewportSquare() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

// Light 0 shines from (1, 1, 1) in the eye frame, which is the laboratory frame: its position
// is taken under the identity, so it turns neither with the crystal nor with the camera.
void Gl11Renderer::setUpContext() {
    const GLfloat position[] = {1.0f, 1.0f, 1.0f, 0.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat ambient[] = {0.1f, 0.3f, 0.1f, 1.0f};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);

    glAlphaFunc(GL_GREATER, 0.01f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);

    const GLfloat materialSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 125.0f);
    glShadeModel(GL_SMOOTH);

    softwareRenderer_ = softwareRendererName(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    stencil_ = stencilBits > 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    anyTextureSize_ = version != nullptr && version[0] >= '2' && version[0] <= '9';
    contextReady_ = true;
}

void Gl11Renderer::draw(const Frame& frame) {
    if (!contextReady_) setUpContext();
    glViewport(0, 0, frame.width, frame.height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(frame.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    setCapability(GL_DEPTH_TEST, frame.depthTest);
    setCapability(GL_BLEND, frame.blending);
    setCapability(GL_LINE_SMOOTH, frame.smoothLines);
    // The still item (the wire sphere) as its kept picture where that pays (see still_picture.h).
    const bool keepable = stillMode_ != StillPictures::never &&
                          (stillMode_ == StillPictures::always || softwareRenderer_) && stillItemKeepable(frame);
    const StillStep still = keepable ? still_.next(stillKey(frame, frame.items.back())) : StillStep::draw;
    lastStillStep_ = still;
    if (still == StillStep::build) buildStillPictures(frame, frame.items.back());

    glClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b, frame.clearColour.a);
    // With a stencil buffer the scene marks every pixel it draws (1): the kept picture then
    // goes over the rest as it is and is blended only over those (see drawStillPictures).
    const bool stencil = stencil_ && stencilAllowed_;
    const bool markScene = still != StillStep::draw && stencil;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (markScene ? GL_STENCIL_BUFFER_BIT : 0));
    if (markScene) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }

    if (frame.drawKeptPicture) drawKeptPicture(frame);
    for (size_t i = 0; i < frame.items.size(); ++i) {
        if (still != StillStep::draw && i + 1 == frame.items.size()) drawStillPictures(frame, frame.items[i], stencil);
        else drawItem(frame, frame.items[i]);
    }
    if (markScene) glDisable(GL_STENCIL_TEST);
    if (frame.keepPicture) keepPicture(frame);
    for (const DrawItem& item : frame.overlay) drawItem(frame, item);
    drawTexts(frame);
    forgetUnusedLists(frame);
    glFlush();
}

void Gl11Renderer::drawItem(const Frame& frame, const DrawItem& item) {
    if (!item.geometry) return;
    const Geometry& g = *item.geometry;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(item.modelview.data());
    setCapability(GL_LIGHTING, frame.lighting && item.lit);
    glPointSize(item.pointSize);
    glLineWidth(item.lineWidth);
    if (g.colours.empty()) glColor4f(item.colour.r, item.colour.g, item.colour.b, item.colour.a);
    if (g.normals.empty()) glNormal3d(item.normal.x, item.normal.y, item.normal.z);
    if (item.instances) {
        // The copies' vertices from the shared mesh, a batch at a time into one array that is
        // reused: on a software renderer one draw of many copies costs far less than a draw
        // (and a matrix) per copy, and memory stays at one batch however many there are.
        const std::vector<Instance>& copies = *item.instances;
        const size_t batch = instanceBatch(g);
        for (size_t first = 0; first < copies.size(); first += batch) {
            expandInstances(g, copies, first, batch, batch_);
            drawArrays(batch_);
        }
        return;
    }
    drawKept(g);
}

// Kept geometry from its display list (recorded at its first draw), other geometry from its arrays.
void Gl11Renderer::drawKept(const Geometry& g) {
    if (g.kept && g.count <= kMaxListVertices) {
        const unsigned list = listFor(g);
        if (list != 0) glCallList(list);
        return;
    }
    drawArrays(g);
}

// The item drawn alone four times, as drawItem draws it with the frame's switches: whole and
// its near half (the depth buffer cleared to its centre's depth), each over black and over
// white; read back and turned into the kept layers. Runs before the frame's own clear.
void Gl11Renderer::buildStillPictures(const Frame& frame, const DrawItem& item) {
    std::vector<unsigned char> pictures[4];
    const double centre = stillCentreDepth(frame, item);
    for (int v = 0; v < 4; ++v) {
        const bool nearHalf = v >= 2;
        const float white = v % 2 == 1 ? 1.0f : 0.0f;
        glClearColor(white, white, white, 1.0f);
        glClearDepth(nearHalf ? centre : 1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawItem(frame, item);
        pictures[v] = readPixels(frame.width, frame.height);
    }
    glClearDepth(1.0);
    measureBlend(frame);
    const StillLayers layers = composeStillLayers(pictures[0], pictures[1], pictures[2], pictures[3], blend_);

    // Textures of the window's size where the GL takes any size, else the next powers of two.
    const auto fit = [this](int pixels) {
        if (anyTextureSize_) return pixels;
        int size = 1;
        while (size < pixels) size *= 2;
        return size;
    };
    const int texWidth = fit(frame.width), texHeight = fit(frame.height);
    if (stillTextures_[0] == 0) glGenTextures(3, stillTextures_);
    const std::vector<unsigned char>* data[3] = {&layers.behind, &layers.front, &pictures[1]};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int t = 0; t < 3; ++t) {
        glBindTexture(GL_TEXTURE_2D, stillTextures_[t]);
        if (texWidth != stillTextureWidth_ || texHeight != stillTextureHeight_) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, data[t]->data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    stillTextureWidth_ = texWidth;
    stillTextureHeight_ = texHeight;
}

// The layer blend (colour + alpha x beneath) as this GL rounds it, from a 256 x 256 square:
// column x painted grey x, then a layer of colour 0 and alpha y laid over row y. A window
// too small for the square takes the exact rounding.
void Gl11Renderer::measureBlend(const Frame& frame) {
    if (!blend_.product.empty()) return;
    if (frame.width < 256 || frame.height < 256) {
        blend_ = BlendTable::rounded();
        return;
    }
    std::vector<unsigned char> grey(256 * 256 * 4), alpha(256 * 256 * 4, 0);
    for (size_t y = 0; y < 256; ++y) {
        for (size_t x = 0; x < 256; ++x) {
            unsigned char* g = &grey[4 * (256 * y + x)];
            g[0] = g[1] = g[2] = static_cast<unsigned char>(x);
            g[3] = 255;
            alpha[4 * (256 * y + x) + 3] = static_cast<unsigned char>(y);
        }
    }
    setCapability(GL_DEPTH_TEST, false);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    beginViewportSquare();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2d(-1, -1);
    glDrawPixels(256, 256, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, alpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    const double right = -1 + 512.0 / frame.width, top = -1 + 512.0 / frame.height;
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2d(-1, -1);
    glTexCoord2d(1, 0);
    glVertex2d(right, -1);
    glTexCoord2d(1, 1);
    glVertex2d(right, top);
    glTexCoord2d(0, 1);
    glVertex2d(-1, top);
    glEnd();
    endViewportSquare();
    std::vector<unsigned char> read(256 * 256 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setCapability(GL_BLEND, frame.blending);
    glEnable(GL_ALPHA_TEST);
    setCapability(GL_DEPTH_TEST, frame.depthTest);
    blend_.product.resize(256 * 256);
    for (size_t y = 0; y < 256; ++y)
        for (size_t x = 0; x < 256; ++x) blend_.product[x * 256 + y] = read[4 * (256 * y + x)];
}

// The kept layers over the scene: `behind` through the surface's far faces and `front`
// through its near faces, each where the scene lies behind the surface (depth test, no depth
// written), blended as colour + alpha x beneath; and `over` wherever the scene left the clear
// colour. Over the clear colour the two layers give `over` to the bit, so with a stencil
// buffer `over` is copied as it is onto every pixel the scene did not mark, and the layers are
// blended only where it did: one plain pass over the sphere's disc instead of two blended ones.
// Without a stencil buffer the layers go over the whole disc and `over` into a thin ring round
// it where the depth is still the clear value. Each pixel takes its own texel: the layers'
// texture coordinates are the window place, generated from the eye frame through the projection.
void Gl11Renderer::drawStillPictures(const Frame& frame, const DrawItem& item, bool stencil) {
    const double sx = static_cast<double>(frame.width) / stillTextureWidth_;
    const double sy = static_cast<double>(frame.height) / stillTextureHeight_;
    const Mat4& p = frame.projection;
    // An orthographic projection leaves q at 1: no divide per pixel then.
    const bool projective = p[3] != 0.0 || p[7] != 0.0 || p[11] != 0.0 || p[15] != 1.0;
    const StillOutline outline = stillOutline(frame, item);
    // `over` drawn through window corners at the far plane, each pixel its own texel.
    const auto corner = [sx, sy](double x, double y) {
        glTexCoord2d((x + 1) / 2 * sx, (y + 1) / 2 * sy);
        glVertex3d(x, y, 1);
    };
    const auto wholeWindow = [&corner] {
        glBegin(GL_QUADS);
        corner(-1, -1);
        corner(1, -1);
        corner(1, 1);
        corner(-1, 1);
        glEnd();
    };
    // The outline's circle widened (reach > 0) or narrowed (reach < 0) by `reach` pixels.
    const auto outlinePoint = [&](int i, double reach) {
        const double angle = 2 * kPi * i / kOutlineSegments;
        corner(outline.x + (outline.radiusX + reach * 2 / frame.width) * std::cos(angle),
               outline.y + (outline.radiusY + reach * 2 / frame.height) * std::sin(angle));
    };
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    setCapability(GL_LIGHTING, false);
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_FALSE);

    if (stencil) {
        // `over` as it is onto the pixels the scene left unmarked: the disc and the lines'
        // fringe past it (the whole window under a perspective projection, whose outline is no
        // circle); then the layers only where the scene drew.
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_BLEND);
        setCapability(GL_DEPTH_TEST, false);
        beginViewportSquare();
        glBindTexture(GL_TEXTURE_2D, stillTextures_[2]);
        if (projective || !outline.known) {
            wholeWindow();
        } else {
            glBegin(GL_TRIANGLE_FAN);
            corner(outline.x, outline.y);
            for (int i = 0; i <= kOutlineSegments; ++i) outlinePoint(i, kOutlineReach);
            glEnd();
        }
        endViewportSquare();
        setCapability(GL_DEPTH_TEST, frame.depthTest);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
    }

    GLdouble planeS[4], planeT[4], planeQ[4];
    for (int c = 0; c < 4; ++c) {
        const double r0 = p[4 * c], r1 = p[4 * c + 1], r3 = p[4 * c + 3];
        planeS[c] = 0.5 * (r0 + r3) * sx;
        planeT[c] = 0.5 * (r1 + r3) * sy;
        planeQ[c] = r3;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();  // the planes are taken in the eye frame
    const struct {
        GLenum coord, enable;
        const GLdouble* plane;
    } gens[] = {{GL_S, GL_TEXTURE_GEN_S, planeS}, {GL_T, GL_TEXTURE_GEN_T, planeT}, {GL_Q, GL_TEXTURE_GEN_Q, planeQ}};
    const int generated = projective ? 3 : 2;
    for (int i = 0; i < generated; ++i) {
        const auto& g = gens[i];
        glTexGeni(g.coord, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGendv(g.coord, GL_EYE_PLANE, g.plane);
        glEnable(g.enable);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glLoadMatrixd(item.modelview.data());
    glColor4f(1, 1, 1, 1);
    const Geometry& surface = *item.stillSurface;
    glCullFace(GL_FRONT);  // the far half
    glBindTexture(GL_TEXTURE_2D, stillTextures_[0]);
    drawKept(surface);
    glCullFace(GL_BACK);  // the near half
    glBindTexture(GL_TEXTURE_2D, stillTextures_[1]);
    drawKept(surface);
    glDisable(GL_CULL_FACE);
    for (int i = 0; i < generated; ++i) glDisable(gens[i].enable);

    if (!stencil) {
        // The whole picture over white where the scene left the clear colour (the depth still
        // the far plane's), in a ring round the outline (the whole window under a perspective
        // projection): past the facets' outline only the lines' fringe lies.
        glDisable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        beginViewportSquare();
        glBindTexture(GL_TEXTURE_2D, stillTextures_[2]);
        if (projective || !outline.known) {
            wholeWindow();
        } else {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i <= kOutlineSegments; ++i) {
                outlinePoint(i, -kOutlineReach);
                outlinePoint(i, kOutlineReach);
            }
            glEnd();
        }
        endViewportSquare();
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setCapability(GL_BLEND, frame.blending);
}

// Each text at its raster position, unlit and over everything; the raster colour is taken
// from the current colour when the position is set. A zero-sized bitmap moves the raster
// position to the start of a centred or right-aligned text.
void Gl11Renderer::drawTexts(const Frame& frame) {
    if (font_ == nullptr || font_->draw == nullptr || frame.texts.empty()) return;
    beginViewportSquare();
    setCapability(GL_DEPTH_TEST, false);
    const int pixels = textPixelsFor(frame.width, frame.height);
    for (const TextItem& t : frame.texts) {
        const std::string text = latin1FromUtf8(t.text);
        const float w = font_->width != nullptr ? static_cast<float>(font_->width(pixels, text.c_str())) : 0.0f;
        const float shift = t.align == TextAlign::right ? -w : t.align == TextAlign::centre ? -w / 2 : 0.0f;
        if (t.onLightBox && frame.width > 0 && frame.height > 0) {
            // The box in picture coordinates: the text's width, its height above the baseline
            // and a quarter of it below for descenders, and the margin all round.
            const double px = 2.0 / frame.width, py = 2.0 / frame.height;
            const double m = kTextBoxMarginPixels;
            const double x0 = t.x + (shift - m) * px, x1 = t.x + (shift + w + m) * px;
            const double y0 = t.y - (pixels / 4.0 + m) * py, y1 = t.y + (pixels + m) * py;
            glColor4f(kTextBoxColour.r, kTextBoxColour.g, kTextBoxColour.b, kTextBoxColour.a);
            glRectd(x0, y0, x1, y1);
        }
        glColor4f(t.colour.r, t.colour.g, t.colour.b, t.colour.a);
        glRasterPos2d(t.x, t.y);
        if (shift != 0.0f) glBitmap(0, 0, 0, 0, shift, 0, nullptr);
        font_->draw(pixels, text.c_str());
    }
    setCapability(GL_DEPTH_TEST, frame.depthTest);
    endViewportSquare();
}

// When the driver has no list name left, glGenLists answers 0: the geometry is then drawn
// from its arrays every frame instead.
unsigned Gl11Renderer::listFor(const Geometry& g) {
    const auto found = lists_.find(g.id);
    if (found != lists_.end()) return found->second;
    const GLuint list = glGenLists(1);
    if (list == 0) {
        drawArrays(g);
        return 0;
    }
    glNewList(list, GL_COMPILE);
    drawArrays(g);  // the arrays are copied into the list
    glEndList();
    lists_.emplace(g.id, list);
    recordedThisFrame_ = true;
    return list;
}

// A scene built anew brings new kept geometry: once a frame records a list, every list whose
// geometry that frame does not draw is freed, so the lists never outgrow one scene. (Geometry
// merely switched off then is recorded again when it returns.)
void Gl11Renderer::forgetUnusedLists(const Frame& frame) {
    if (!recordedThisFrame_) return;
    recordedThisFrame_ = false;
    std::unordered_set<std::uint64_t> drawn;
    for (const DrawItem& item : frame.items)
        for (const auto* g : {item.geometry.get(), item.stillSurface.get()})
            if (g && g->kept) drawn.insert(g->id);
    for (auto it = lists_.begin(); it != lists_.end();) {
        if (drawn.count(it->first) == 0) {
            glDeleteLists(it->second, 1);
            it = lists_.erase(it);
        } else {
            ++it;
        }
    }
}

// Paints the kept picture over the whole viewport (stretched if the window was resized since,
// as the film's own coordinates are).
void Gl11Renderer::drawKeptPicture(const Frame& frame) {
    if (kept_.rgba.empty() || frame.width <= 0 || frame.height <= 0) return;
    beginViewportSquare();
    glRasterPos2d(-1, -1);
    glPixelZoom(static_cast<float>(frame.width) / static_cast<float>(kept_.width),
                static_cast<float>(frame.height) / static_cast<float>(kept_.height));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(kept_.width, kept_.height, GL_RGBA, GL_UNSIGNED_BYTE, kept_.rgba.data());
    glPixelZoom(1, 1);
    endViewportSquare();
}

// One window's picture, so memory stays at one window's pixels however long the spin runs.
void Gl11Renderer::keepPicture(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    kept_.width = frame.width;
    kept_.height = frame.height;
    readPixels(frame.width, frame.height, kept_.rgba);  // into the last picture's storage
}

std::vector<unsigned char> Gl11Renderer::readPixels(int width, int height) {
    std::vector<unsigned char> rgba;
    readPixels(width, height, rgba);
    return rgba;
}

void Gl11Renderer::readPixels(int width, int height, std::vector<unsigned char>& rgba) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace weissenberg
