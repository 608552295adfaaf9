// Drawing a frame description with WebGL: one shader pair in the fixed-function style,
// GPU buffers for kept geometry, a texture for the rotation film's traces.
#include "render/webgl/webgl_renderer.h"

#include <GLES2/gl2.h>
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GLES2/gl2ext.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// After the GL header: the shared helpers use its names.
#include "render/gl_common.h"
#include "model/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>
#include <string>
#include <unordered_set>
#include <utility>

namespace weissenberg {

namespace {

// Attribute slots, bound before linking.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kColour = 2;

constexpr GLuint kOther = 3;   // smooth lines: the segment's other end
constexpr GLuint kCorner = 4;  // smooth lines: (side across the line -1 or +1, end 0 or 1)
constexpr GLuint kOtherNormal = 5;  // instanced smooth lines: the second end's normal
constexpr GLuint kOtherColour = 6;  // instanced smooth lines: the second end's colour

// Per-vertex (Gouraud) lighting as OpenGL 1.1 computes it for the desktop's set-up: light 0
// directional from (1, 1, 1) in the eye frame, colour material for ambient and diffuse,
// material specular white with shininess 125, light ambient (0.1, 0.3, 0.1), diffuse 0.8,
// specular 1, the light model's default ambient 0.2, an infinite viewer (half vector between
// the light and +z). Diffuse and specular only where n.L > 0.
const std::string kVertexAttributes = R"(
attribute vec4 position;
attribute vec3 normal;
attribute vec4 colour;
)";

const std::string kLighting = R"(
uniform mat4 modelview;
uniform mat4 projection;
uniform mat3 normalMatrix;
uniform float lit;
varying vec4 shade;
vec4 lighted(vec4 c) {
    if (lit < 0.5) return c;
    vec3 n = normalMatrix * normal;
    vec3 toLight = normalize(vec3(1.0, 1.0, 1.0));
    float diffuse = dot(n, toLight);
    vec3 rgb = c.rgb * (vec3(0.2) + vec3(0.1, 0.3, 0.1));
    if (diffuse > 0.0) {
        rgb += 0.8 * diffuse * c.rgb;
        float h = max(dot(n, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0);
        rgb += vec3(pow(h, 125.0));
    }
    return clamp(vec4(rgb, c.a), 0.0, 1.0);
}
)";

const std::string kVertexShader = kVertexAttributes + kLighting + R"(
uniform float pointSize;
void main() {
    gl_Position = projection * (modelview * position);
    gl_PointSize = pointSize;
    shade = lighted(colour);
}
)";

const std::string kLineUniforms = R"(
uniform vec2 viewport;
uniform mediump float halfWidth;  // the fragment shader's precision
varying float across;
)";

// A smooth line's corner: the segment's ends in pixels, this end moved across the line by
// half its width and one half pixel (the fringe) and along it by half a pixel outwards.
// `across` reaches the fringe's outer edge in pixels from the line's middle. Main's body once
// position (this end), other (the other end), normal and colour (this end's) are known.
const std::string kLineCorner = R"(
    vec4 here = projection * (modelview * position);
    vec4 there = projection * (modelview * other);
    vec2 halfViewport = 0.5 * viewport;
    vec2 fromFirst = (there.xy / there.w - here.xy / here.w) * halfViewport;
    if (corner.y > 0.5) fromFirst = -fromFirst;   // from the first end to the second
    float len = length(fromFirst);
    vec2 along = len > 0.0 ? fromFirst / len : vec2(1.0, 0.0);
    vec2 side = vec2(-along.y, along.x);
    float reach = halfWidth + 0.5;
    vec2 shift = side * corner.x * reach + along * (corner.y > 0.5 ? 0.5 : -0.5);
    here.xy += shift / halfViewport * here.w;
    gl_Position = here;
    across = corner.x * reach;
    shade = lighted(colour);
}
)";

const std::string kLineVertexShader = kVertexAttributes + kLighting + R"(
attribute vec4 other;
attribute vec2 corner;
)" + kLineUniforms + "void main() {" + kLineCorner;

// The same corner drawn as one of four of an instance (one instance per segment): the
// segment's two ends, normals and colours come per instance, the corner per vertex, and the
// corner's end picks this end and the other from them, so that every corner gets exactly the
// values the quads' arrays give it.
const std::string kInstancedLineVertexShader = R"(
attribute vec4 firstEnd;
attribute vec4 secondEnd;
attribute vec3 firstNormal;
attribute vec3 secondNormal;
attribute vec4 firstColour;
attribute vec4 secondColour;
attribute vec2 corner;
vec4 position;
vec4 other;
vec3 normal;
vec4 colour;
)" + kLighting + kLineUniforms + R"(
void main() {
    bool secondHere = corner.y > 0.5;
    position = secondHere ? secondEnd : firstEnd;
    other = secondHere ? firstEnd : secondEnd;
    normal = secondHere ? secondNormal : firstNormal;
    colour = secondHere ? secondColour : firstColour;
)" + kLineCorner;

// The share of a pixel that the line of width 2 halfWidth covers, across the line.
const char* const kLineFragmentShader = R"(
precision mediump float;
uniform float halfWidth;
varying vec4 shade;
varying float across;
void main() {
    float coverage = clamp(halfWidth + 0.5 - abs(across), 0.0, 1.0) * min(2.0 * halfWidth, 1.0);
    float alpha = shade.a * coverage;
    if (alpha <= 0.01) discard;
    gl_FragColor = vec4(shade.rgb, alpha);
}
)";

// The desktop's alpha test (alpha > 0.01) is always on.
const char* const kFragmentShader = R"(
precision mediump float;
varying vec4 shade;
void main() {
    if (shade.a <= 0.01) discard;
    gl_FragColor = shade;
}
)";

// A texture over the whole viewport, pixel for pixel (or stretched, nearest pixel).
const char* const kCopyVertexShader = R"(
attribute vec2 corner;
varying vec2 place;
void main() {
    place = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const kCopyFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 place;
void main() { gl_FragColor = texture2D(picture, place); }
)";

// A kept layer laid pixel for pixel: the texel under the fragment's own window place.
const char* const kStillVertexShader = R"(
attribute vec4 position;
uniform mat4 modelview;
uniform mat4 projection;
void main() { gl_Position = projection * (modelview * position); }
)";

const char* const kStillFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D layer;
uniform vec2 size;
void main() { gl_FragColor = texture2D(layer, gl_FragCoord.xy / size); }
)";

// The kept layers laid through the still surface's depth worked out at each pixel from the
// sphere itself rather than from its facets. Under an orthographic view (a picture that is
// an affine image of the object space, `toObject` its inverse) a pixel's ray is
// closest + s along, s the picture depth -1..1, with `along` = toObject's third column; the
// ray's point nearest to the object origin and its depth there are affine in the picture
// place, so the vertices work them out and the fan interpolates them exactly; each fragment
// then takes the depth where its ray meets the sphere of `radius` (square `radius2`) at its
// far (side +1) or near (side -1) point. Where the ray passes just outside the sphere (the
// lines' fringe past the outline), the nearest point stands in. A fan over the outline then
// does what the surface's many small triangles did, and a software rasteriser pays per
// triangle. The same sources serve WebGL 1 with EXT_frag_depth and WebGL 2 (the `#define`s).
const char* const kStillDepthVertexBody = R"(
uniform mat4 toObject;
IN vec4 position;
OUT vec3 closest;
OUT float closestDepth;
void main() {
    vec3 start = (toObject * vec4(position.xy, 0.0, 1.0)).xyz;
    vec3 along = toObject[2].xyz;
    closestDepth = -dot(start, along) / dot(along, along);
    closest = start + closestDepth * along;
    gl_Position = vec4(position.xy, 0.0, 1.0);
}
)";
const char* const kStillDepthFragmentBody = R"(
uniform sampler2D layer;
uniform vec2 size;
uniform float radius2;
uniform float alongLength2;
uniform float side;
IN vec3 closest;
IN float closestDepth;
void main() {
    float reach = sqrt(max(radius2 - dot(closest, closest), 0.0) / alongLength2);
    FRAG_DEPTH = clamp(0.5 * (closestDepth + side * reach) + 0.5, 0.0, 1.0);
    FRAG_COLOUR = TEXTURE(layer, gl_FragCoord.xy / size);
}
)";
const char* const kStillDepthVertexHead = R"(
#define IN attribute
#define OUT varying
)";
const char* const kStillDepthFragmentHead = R"(
#extension GL_EXT_frag_depth : enable
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define IN varying
#define FRAG_DEPTH gl_FragDepthEXT
#define FRAG_COLOUR gl_FragColor
#define TEXTURE texture2D
)";
// WebGL 2's shading language: `#version` must open the source.
const char* const kStillDepthVertexHead3 = R"(#version 300 es
#define IN in
#define OUT out
)";
const char* const kStillDepthFragmentHead3 = R"(#version 300 es
precision highp float;
out vec4 colour;
#define IN in
#define FRAG_DEPTH gl_FragDepth
#define FRAG_COLOUR colour
#define TEXTURE texture
)";

// The ring round a kept sphere's outline: segments, and its reach inside and outside in
// pixels (the surface's facets stay within a pixel of the outline, the lines' fringe within
// two past it).
constexpr int kOutlineSegments = 180;
constexpr int kDiscCorners = 16;
constexpr double kOutlineReach = 4.0;

#ifdef __EMSCRIPTEN__
// The browser's name for the GL under the canvas (the unmasked one where the browser tells
// it), into `out`.
EM_JS(void, webglRendererName, (char* out, int size), {
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    let name = "";
    if (gl) {
        const info = gl.getExtension('WEBGL_debug_renderer_info');
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
    }
    stringToUTF8(name, out, size);
});

// Whether a fragment can set its depth: 2 in WebGL 2, 1 in WebGL 1 with EXT_frag_depth
// (enabled here), else 0.
EM_JS(int, webglFragmentDepth, (), {
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    if (!gl) return 0;
    if (typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext) return 2;
    return gl.getExtension('EXT_frag_depth') ? 1 : 0;
});

// Whether the context draws instances: WebGL 2 does, WebGL 1 with ANGLE_instanced_arrays
// (which the context enables where the browser has it).
EM_JS(int, webglInstancing, (), {
    const gl = typeof GLctx !== 'undefined' ? GLctx : null;
    return gl && typeof gl.vertexAttribDivisor === 'function' && typeof gl.drawElementsInstanced === 'function' ? 1 : 0;
});
#endif

using gl_common::glPrimitive;
using gl_common::setCapability;

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL shader: %s\n", log);
    }
    return shader;
}

GLuint link(const std::string& vertex, const std::string& fragment, const std::vector<std::pair<GLuint, const char*>>& slots) {
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex.c_str());
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment.c_str());
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    for (const auto& slot : slots) glBindAttribLocation(program, slot.first, slot.second);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL program: %s\n", log);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

void upload(GLuint buffer, const std::vector<float>& data, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
}

// A buffer of its own for kept data, made and filled once; none for an empty array.
void uploadNew(GLuint& buffer, const std::vector<float>& data) {
    if (data.empty()) return;
    glGenBuffers(1, &buffer);
    upload(buffer, data, GL_STATIC_DRAW);
}

// The matrix in single precision, column-major as GL takes it.
void toFloats(const Mat4& m, float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(m[i]);
}

// Normals go to the eye frame by the inverse transpose of the modelview's upper 3x3 (as in
// OpenGL 1.1, without renormalising): its cofactor matrix divided by its determinant.
void normalMatrix(const Mat4& m, float out[9]) {
    auto a = [&](int row, int col) { return m[4 * col + row]; };
    double c[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = a(i1, j1) * a(i2, j2) - a(i1, j2) * a(i2, j1);
        }
    }
    const double det = a(0, 0) * c[0][0] + a(0, 1) * c[0][1] + a(0, 2) * c[0][2];
    const double scale = det != 0.0 ? 1.0 / det : 0.0;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[3 * col + row] = static_cast<float>(c[row][col] * scale);
}

// Smooth lines' corners: per segment (first end F, second end S) the corners F-, F+, S-, S+
// (side across the line, the same for both ends), two triangles F- F+ S+ and F- S+ S-.
// The corners' sides and ends and the triangles repeat from segment to segment: the renderer
// holds them once for a chunk of segments (kChunkSegments, so that 16-bit indices reach
// every corner of a chunk; WebGL 2 takes the largest, 65535, as a primitive restart) and
// draws the lines chunk by chunk; a geometry brings only its corners' own ends, other ends,
// normals and colours.
constexpr int kChunkSegments = 16383;
constexpr float kSegmentCorners[4][2] = {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};  // side, end
constexpr GLushort kSegmentTriangles[6] = {0, 1, 3, 0, 3, 2};

struct LineCorners {
    std::vector<float> position, other, normal, colour;  // x y z, x y z, x y z, colourSize each
};

// The corners of the segments [first, first + count) into `out`, resized to fit: one scratch
// serves every chunk of a line, so that the wire sphere's some 20 MB of corners never stand
// in memory at once (fresh memory costs more to touch than the corners cost to write).
void lineCorners(const Geometry& g, size_t first, size_t count, LineCorners& out) {
    const size_t n = static_cast<size_t>(g.positionSize), c = static_cast<size_t>(g.colourSize);
    const bool normals = !g.normals.empty(), colours = !g.colours.empty();
    out.position.assign(count * 12, 0.0f);
    out.other.assign(count * 12, 0.0f);
    out.normal.resize(normals ? count * 12 : 0);
    out.colour.resize(colours ? count * 4 * c : 0);
    const float* positions = g.positions.data();
    for (size_t k = 0; k < count; ++k) {
        const size_t segment = first + k;
        for (size_t corner = 0; corner < 4; ++corner) {
            const size_t v = 4 * k + corner;
            const size_t here = 2 * segment + corner / 2, there = 2 * segment + 1 - corner / 2;
            for (size_t i = 0; i < 3 && i < n; ++i) {
                out.position[3 * v + i] = positions[n * here + i];
                out.other[3 * v + i] = positions[n * there + i];
            }
            if (normals)
                for (size_t i = 0; i < 3; ++i) out.normal[3 * v + i] = g.normals[3 * here + i];
            if (colours)
                for (size_t i = 0; i < c; ++i) out.colour[c * v + i] = g.colours[c * here + i];
        }
    }
}

}  // namespace

// The uniforms the programs share, looked up in one (-1 where it has no such uniform).
void WebGlRenderer::uniformLocations(unsigned program, Locations& at) {
    at.modelview = glGetUniformLocation(program, "modelview");
    at.projection = glGetUniformLocation(program, "projection");
    at.normalMatrix = glGetUniformLocation(program, "normalMatrix");
    at.lit = glGetUniformLocation(program, "lit");
    at.pointSize = glGetUniformLocation(program, "pointSize");
    at.viewport = glGetUniformLocation(program, "viewport");
    at.halfWidth = glGetUniformLocation(program, "halfWidth");
}

void WebGlRenderer::setUp() {
    program_ = link(kVertexShader, kFragmentShader,
                    {{kPosition, "position"}, {kNormal, "normal"}, {kColour, "colour"}});
    uniformLocations(program_, loc_);

    lineProgram_ = link(kLineVertexShader, kLineFragmentShader,
                        {{kPosition, "position"}, {kNormal, "normal"}, {kColour, "colour"}, {kOther, "other"},
                         {kCorner, "corner"}});
    uniformLocations(lineProgram_, lineLoc_);
    for (GLuint* b : {&streamQuads_.position, &streamQuads_.other, &streamQuads_.normal, &streamQuads_.colour})
        glGenBuffers(1, b);
#ifdef __EMSCRIPTEN__
    instancing_ = webglInstancing() != 0;
#endif

    copyProgram_ = link(kCopyVertexShader, kCopyFragmentShader, {{kPosition, "corner"}});
    loc_.copyTexture = glGetUniformLocation(copyProgram_, "picture");
    const std::vector<float> corners = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quad_);
    upload(quad_, corners, GL_STATIC_DRAW);

    glGenBuffers(1, &stream_.position);
    glGenBuffers(1, &stream_.normal);
    glGenBuffers(1, &stream_.colour);
    stillProgram_ = link(kStillVertexShader, kStillFragmentShader, {{kPosition, "position"}});
    stillLoc_.modelview = glGetUniformLocation(stillProgram_, "modelview");
    stillLoc_.projection = glGetUniformLocation(stillProgram_, "projection");
    stillLoc_.layer = glGetUniformLocation(stillProgram_, "layer");
    stillLoc_.size = glGetUniformLocation(stillProgram_, "size");
#ifdef __EMSCRIPTEN__
    setUpStillDepth(webglFragmentDepth());
#endif
#ifdef __EMSCRIPTEN__
    char name[256] = {0};
    webglRendererName(name, sizeof name);
    softwareRenderer_ = softwareRendererName(name);
#else
    softwareRenderer_ = softwareRendererName(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
#endif
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    stencil_ = stencilBits > 0;

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ready_ = true;
}

// The program that lays the kept layers through the sphere's own depth, where the context
// lets a fragment set its depth (`version` 1 or 2); none where it cannot or the program does
// not link, and then the surface's facets give the depth.
void WebGlRenderer::setUpStillDepth(int version) {
    if (version != 1 && version != 2) return;
    const bool two = version == 2;
    const std::string vertex = std::string(two ? kStillDepthVertexHead3 : kStillDepthVertexHead) + kStillDepthVertexBody;
    const std::string fragment =
        std::string(two ? kStillDepthFragmentHead3 : kStillDepthFragmentHead) + kStillDepthFragmentBody;
    const GLuint program = link(vertex, fragment, {{kPosition, "position"}});
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        return;
    }
    stillDepthProgram_ = program;
    for (auto [at, name] : {std::pair{&stillDepthLoc_.layer, "layer"}, {&stillDepthLoc_.size, "size"},
                            {&stillDepthLoc_.toObject, "toObject"}, {&stillDepthLoc_.radius2, "radius2"},
                            {&stillDepthLoc_.alongLength2, "alongLength2"}, {&stillDepthLoc_.side, "side"}})
        *at = glGetUniformLocation(program, name);
}

// A chunk of segments' corners and triangles, made when a smooth line is first drawn.
void WebGlRenderer::setUpLineChunks() {
    std::vector<float> chunkCorners(static_cast<size_t>(kChunkSegments) * 8);
    std::vector<GLushort> chunkTriangles(static_cast<size_t>(kChunkSegments) * 6);
    for (size_t segment = 0; segment < static_cast<size_t>(kChunkSegments); ++segment) {
        for (size_t i = 0; i < 8; ++i) chunkCorners[8 * segment + i] = kSegmentCorners[i / 2][i % 2];
        for (size_t i = 0; i < 6; ++i)
            chunkTriangles[6 * segment + i] = static_cast<GLushort>(4 * segment + kSegmentTriangles[i]);
    }
    glGenBuffers(1, &chunkCorners_);
    upload(chunkCorners_, chunkCorners, GL_STATIC_DRAW);
    glGenBuffers(1, &chunkTriangles_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunkTriangles_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunkTriangles.size() * sizeof(GLushort)),
                 chunkTriangles.data(), GL_STATIC_DRAW);
}

// The instanced smooth lines' program, linked when first needed.
void WebGlRenderer::setUpInstancedLines() {
    instancedLineProgram_ = link(kInstancedLineVertexShader, kLineFragmentShader,
                                 {{kPosition, "firstEnd"}, {kOther, "secondEnd"}, {kNormal, "firstNormal"},
                                  {kOtherNormal, "secondNormal"}, {kColour, "firstColour"},
                                  {kOtherColour, "secondColour"}, {kCorner, "corner"}});
    uniformLocations(instancedLineProgram_, instancedLoc_);
}

void WebGlRenderer::prepareTarget(Target& target, int width, int height) {
    if (target.texture == 0) {
        glGenTextures(1, &target.texture);
        glGenFramebuffers(1, &target.framebuffer);
    }
    if (target.width == width && target.height == height) return;
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.width = width;
    target.height = height;
}

void WebGlRenderer::drawTexture(unsigned texture) {
    glUseProgram(copyProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(loc_.copyTexture, 0);
    glDisableVertexAttribArray(kNormal);
    glDisableVertexAttribArray(kColour);
    glDisableVertexAttribArray(kOther);
    glDisableVertexAttribArray(kCorner);
    glEnableVertexAttribArray(kPosition);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void WebGlRenderer::draw(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    if (!ready_) setUp();
    // The rotation film is drawn into a texture: what it keeps is then a texture already,
    // and the next frame starts by drawing it (stretched if the canvas changed its size).
    const bool offscreen = frame.keepPicture || frame.drawKeptPicture;
    if (offscreen) {
        prepareTarget(work_, frame.width, frame.height);
        glBindFramebuffer(GL_FRAMEBUFFER, work_.framebuffer);
    }
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b, frame.clearColour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.drawKeptPicture && keptValid_) drawTexture(keptPicture_.texture);

    setCapability(GL_DEPTH_TEST, frame.depthTest);
    setCapability(GL_BLEND, frame.blending);
    float projection[16];
    toFloats(frame.projection, projection);
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(lineLoc_.projection, 1, GL_FALSE, projection);
    glUniform2f(lineLoc_.viewport, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUseProgram(program_);
    glUniformMatrix4fv(loc_.projection, 1, GL_FALSE, projection);

    // The still item (the wire sphere) as its kept picture where that pays (still_picture.h);
    // building it draws into the canvas, which is cleared again after.
    const bool keepable = !offscreen && stillMode_ != StillPictures::never &&
                          (stillMode_ == StillPictures::always || softwareRenderer_) && stillItemKeepable(frame);
    const StillStep still = keepable ? still_.next(stillKey(frame, frame.items.back())) : StillStep::draw;
    lastStillStep_ = still;
    if (still == StillStep::build) {
        buildStillPictures(frame, frame.items.back());
        glClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b, frame.clearColour.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // With a stencil buffer the scene marks every pixel it draws (1): the kept picture then
    // goes over the rest as it is and is blended only over those (see drawStillPictures).
    const bool stencil = still != StillStep::draw && stencil_ && stencilAllowed_;
    if (stencil) {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    for (size_t i = 0; i < frame.items.size(); ++i) {
        if (still != StillStep::draw && i + 1 == frame.items.size()) drawStillPictures(frame, frame.items[i], stencil);
        else drawAnyItem(frame, frame.items[i]);
    }
    if (stencil) glDisable(GL_STENCIL_TEST);

    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        drawTexture(work_.texture);
        if (frame.keepPicture) {
            std::swap(work_, keptPicture_);
            keptValid_ = true;
        }
        setCapability(GL_DEPTH_TEST, frame.depthTest);
        setCapability(GL_BLEND, frame.blending);
    }
    // The overlay (legends, scales) goes onto the canvas only, never into the kept picture.
    // Text is the page's: a back end without fonts leaves frame.texts to its platform.
    for (const DrawItem& item : frame.overlay) drawAnyItem(frame, item);
    forgetUnusedBuffers(frame);
}

void WebGlRenderer::drawAnyItem(const Frame& frame, const DrawItem& item) {
    if (!item.geometry || item.geometry->count <= 0) return;
    if (frame.smoothLines && !item.instances && item.geometry->primitive == Primitive::lines) drawSmoothLines(frame, item);
    else drawItem(frame, item);
}

void WebGlRenderer::uploadPicture(unsigned texture, int width, int height, const unsigned char* rgba) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The item drawn alone four times with the frame's switches: whole and its near half (the
// depth buffer cleared to its centre's depth), each over black and over white; read back and
// turned into the kept layers.
void WebGlRenderer::buildStillPictures(const Frame& frame, const DrawItem& item) {
    std::vector<unsigned char> pictures[4];
    const float centre = static_cast<float>(stillCentreDepth(frame, item));
    for (int v = 0; v < 4; ++v) {
        const bool nearHalf = v >= 2;
        const float white = v % 2 == 1 ? 1.0f : 0.0f;
        glClearColor(white, white, white, 1.0f);
        glClearDepthf(nearHalf ? centre : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawAnyItem(frame, item);
        pictures[v].resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, pictures[v].data());
    }
    glClearDepthf(1.0f);
    if (blend_.product.empty()) {
        if (frame.width >= 256 && frame.height >= 256) measureBlend();
        else blend_ = BlendTable::rounded();
    }
    const StillLayers layers = composeStillLayers(pictures[0], pictures[1], pictures[2], pictures[3], blend_);
    if (stillTextures_[0] == 0) glGenTextures(3, stillTextures_);
    const std::vector<unsigned char>* data[3] = {&layers.behind, &layers.front, &pictures[1]};
    for (int t = 0; t < 3; ++t) uploadPicture(stillTextures_[t], frame.width, frame.height, data[t]->data());
    glBindTexture(GL_TEXTURE_2D, 0);
    setCapability(GL_DEPTH_TEST, frame.depthTest);
    setCapability(GL_BLEND, frame.blending);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The layer blend (colour + alpha x beneath) as this GL rounds it, from a 256 x 256 square in
// the canvas's corner: column x painted grey x, then a layer of colour 0 and alpha y over row y.
void WebGlRenderer::measureBlend() {
    std::vector<unsigned char> grey(256 * 256 * 4), alpha(256 * 256 * 4, 0);
    for (size_t y = 0; y < 256; ++y) {
        for (size_t x = 0; x < 256; ++x) {
            unsigned char* g = &grey[4 * (256 * y + x)];
            g[0] = g[1] = g[2] = static_cast<unsigned char>(x);
            g[3] = 255;
            alpha[4 * (256 * y + x) + 3] = static_cast<unsigned char>(y);
        }
    }
    GLuint textures[2];
    glGenTextures(2, textures);
    uploadPicture(textures[0], 256, 256, grey.data());
    uploadPicture(textures[1], 256, 256, alpha.data());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, 256, 256);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    drawTexture(textures[0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    drawTexture(textures[1]);
    std::vector<unsigned char> read(256 * 256 * 4);
    glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    glDeleteTextures(2, textures);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    blend_.product.resize(256 * 256);
    for (size_t y = 0; y < 256; ++y)
        for (size_t x = 0; x < 256; ++x) blend_.product[x * 256 + y] = read[4 * (256 * y + x)];
}

// The kept layers over the scene: `behind` through the surface's far half and `front`
// through its near half, each where the scene lies behind the surface (depth test, no depth
// written), blended as colour + alpha x beneath; and the whole item over white (`over`)
// wherever the scene left the clear colour. Over the clear colour the two layers give `over`
// to the bit, so with a stencil buffer `over` is copied as it is onto every pixel the scene
// did not mark, and the layers are blended only where it did: one plain pass over the
// sphere's disc instead of two blended ones. Without a stencil buffer the layers go over the
// whole disc and `over` into a ring round the outline where the depth is still the clear
// value (past the surface only the lines' fringe lies). The surface's depth at a pixel comes
// from the sphere itself where the context can (a fan over the disc, kStillDepthBody), else
// from its facets (front and back faces of the surface's triangles).
void WebGlRenderer::drawStillPictures(const Frame& frame, const DrawItem& item, bool stencil) {
    glUseProgram(stillProgram_);
    glDisableVertexAttribArray(kNormal);
    glDisableVertexAttribArray(kColour);
    glDisableVertexAttribArray(kOther);
    glDisableVertexAttribArray(kCorner);
    glUniform2f(stillLoc_.size, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(stillLoc_.layer, 0);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_FALSE);
    float matrix[16];
    toFloats(identityMatrix(), matrix);
    glUniformMatrix4fv(stillLoc_.projection, 1, GL_FALSE, matrix);
    glUniformMatrix4fv(stillLoc_.modelview, 1, GL_FALSE, matrix);
    // Picture coordinates at the far plane: the disc widened by the reach (a fan) or the ring
    // about the outline (a strip), or the whole canvas where the outline is not known; into
    // the stream buffer, bound to the position slot.
    const StillOutline outline = stillOutline(frame, item);
    const auto outlineCorners = [&](bool disc) {
        std::vector<float> corners;
        const auto put = [&corners](double x, double y) {
            corners.push_back(static_cast<float>(x));
            corners.push_back(static_cast<float>(y));
            corners.push_back(1.0f);
        };
        const auto outlinePoint = [&](int i, double reach) {
            const double angle = 2 * kPi * i / kOutlineSegments;
            put(outline.x + (outline.radiusX + reach * 2 / frame.width) * std::cos(angle),
                outline.y + (outline.radiusY + reach * 2 / frame.height) * std::sin(angle));
        };
        GLenum primitive = GL_TRIANGLE_STRIP;
        if (!outline.known) {
            corners = {-1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1};
        } else if (disc) {
            // A polygon about the widened outline: few triangles, as a rasteriser pays per
            // triangle, and nothing of the disc left out.
            primitive = GL_TRIANGLE_FAN;
            const double out = 1.0 / std::cos(kPi / kDiscCorners);
            for (int i = 0; i < kDiscCorners; ++i) {
                const double angle = 2 * kPi * i / kDiscCorners;
                put(outline.x + (outline.radiusX + kOutlineReach * 2 / frame.width) * out * std::cos(angle),
                    outline.y + (outline.radiusY + kOutlineReach * 2 / frame.height) * out * std::sin(angle));
            }
        } else {
            for (int i = 0; i <= kOutlineSegments; ++i) {
                outlinePoint(i, -kOutlineReach);
                outlinePoint(i, kOutlineReach);
            }
        }
        upload(stream_.position, corners, GL_STREAM_DRAW);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        return std::pair{primitive, static_cast<GLsizei>(corners.size() / 3)};
    };
    // The sphere's own depth needs an orthographic view: the picture an affine image of the
    // object space.
    const Mat4 toClip = multiply(frame.projection, item.modelview);
    const bool affine = toClip[3] == 0.0 && toClip[7] == 0.0 && toClip[11] == 0.0 && toClip[15] == 1.0;
    const std::optional<Mat4> toObject = affine ? inverted(toClip) : std::nullopt;
    const double alongLength2 =
        toObject ? (*toObject)[8] * (*toObject)[8] + (*toObject)[9] * (*toObject)[9] + (*toObject)[10] * (*toObject)[10] : 0.0;
    const bool sphereDepth = stillDepthProgram_ != 0 && stillDepth_ == StillDepth::automatic && outline.known &&
                             outline.radius > 0.0 && alongLength2 > 0.0 && std::isfinite(alongLength2);
    GLenum discPrimitive = GL_TRIANGLE_FAN;
    GLsizei discCorners = 0;
    if (stencil || sphereDepth) std::tie(discPrimitive, discCorners) = outlineCorners(true);
    if (stencil) {
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, stillTextures_[2]);
        glDrawArrays(discPrimitive, 0, discCorners);
        setCapability(GL_DEPTH_TEST, frame.depthTest);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    if (sphereDepth) {
        glUseProgram(stillDepthProgram_);
        glUniform2f(stillDepthLoc_.size, static_cast<float>(frame.width), static_cast<float>(frame.height));
        glUniform1i(stillDepthLoc_.layer, 0);
        toFloats(*toObject, matrix);
        glUniformMatrix4fv(stillDepthLoc_.toObject, 1, GL_FALSE, matrix);
        glUniform1f(stillDepthLoc_.radius2, static_cast<float>(outline.radius * outline.radius));
        glUniform1f(stillDepthLoc_.alongLength2, static_cast<float>(alongLength2));
        for (int half = 0; half < 2; ++half) {
            glUniform1f(stillDepthLoc_.side, half == 0 ? 1.0f : -1.0f);  // the far half first
            glBindTexture(GL_TEXTURE_2D, stillTextures_[half]);
            glDrawArrays(discPrimitive, 0, discCorners);
        }
        glUseProgram(stillProgram_);
    } else {
        toFloats(frame.projection, matrix);
        glUniformMatrix4fv(stillLoc_.projection, 1, GL_FALSE, matrix);
        toFloats(item.modelview, matrix);
        glUniformMatrix4fv(stillLoc_.modelview, 1, GL_FALSE, matrix);
        glEnable(GL_CULL_FACE);
        const Geometry& surface = *item.stillSurface;
        bindGeometry(surface);
        glCullFace(GL_FRONT);  // the far half
        glBindTexture(GL_TEXTURE_2D, stillTextures_[0]);
        glDrawArrays(GL_TRIANGLES, 0, surface.count);
        glCullFace(GL_BACK);  // the near half
        glBindTexture(GL_TEXTURE_2D, stillTextures_[1]);
        glDrawArrays(GL_TRIANGLES, 0, surface.count);
        glDisable(GL_CULL_FACE);
        glDisableVertexAttribArray(kNormal);
        glDisableVertexAttribArray(kColour);
        toFloats(identityMatrix(), matrix);
        glUniformMatrix4fv(stillLoc_.projection, 1, GL_FALSE, matrix);
        glUniformMatrix4fv(stillLoc_.modelview, 1, GL_FALSE, matrix);
    }

    if (!stencil) {
        glDepthFunc(GL_LEQUAL);  // drawn only where the depth is still the clear value
        const auto [primitive, corners] = outlineCorners(false);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, stillTextures_[2]);
        glDrawArrays(primitive, 0, corners);
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setCapability(GL_BLEND, frame.blending);
    glUseProgram(program_);
}

// The uniforms and constant attributes both programs share: modelview, lighting, and the
// item's colour and normal where the geometry has none of its own.
void WebGlRenderer::setItemUniforms(const Frame& frame, const DrawItem& item, const Geometry& g, const Locations& at) {
    float modelview[16];
    toFloats(item.modelview, modelview);
    glUniformMatrix4fv(at.modelview, 1, GL_FALSE, modelview);
    const bool lit = frame.lighting && item.lit;
    glUniform1f(at.lit, lit ? 1.0f : 0.0f);
    if (lit) {
        float normals[9];
        normalMatrix(item.modelview, normals);
        glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, normals);
    }
    // Both ends' slots: instanced lines read the second end's from slots of their own.
    if (g.colours.empty()) {
        for (GLuint slot : {kColour, kOtherColour}) {
            glDisableVertexAttribArray(slot);
            glVertexAttrib4f(slot, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
        }
    }
    if (g.normals.empty()) {
        for (GLuint slot : {kNormal, kOtherNormal}) {
            glDisableVertexAttribArray(slot);
            glVertexAttrib3f(slot, static_cast<float>(item.normal.x), static_cast<float>(item.normal.y),
                             static_cast<float>(item.normal.z));
        }
    }
}

void WebGlRenderer::drawItem(const Frame& frame, const DrawItem& item) {
    if (item.instances) {
        // The copies' vertices from the shared mesh, a batch at a time through the stream
        // buffers, so memory stays at one batch however many copies there are.
        const std::vector<Instance>& copies = *item.instances;
        const size_t batch = instanceBatch(*item.geometry);
        for (size_t first = 0; first < copies.size(); first += batch) {
            expandInstances(*item.geometry, copies, first, batch, batch_);
            drawGeometry(frame, item, batch_);
        }
        return;
    }
    drawGeometry(frame, item, *item.geometry);
}

void WebGlRenderer::drawGeometry(const Frame& frame, const DrawItem& item, const Geometry& g) {
    glUseProgram(program_);
    glDisableVertexAttribArray(kOther);
    glDisableVertexAttribArray(kCorner);
    glUniform1f(loc_.pointSize, item.pointSize);
    // Browsers draw aliased lines one pixel wide whatever is asked; the call is kept for those that can.
    glLineWidth(item.lineWidth);
    bindGeometry(g);
    setItemUniforms(frame, item, g, loc_);
    glDrawArrays(glPrimitive(g.primitive), 0, g.count);
}

void WebGlRenderer::drawSmoothLines(const Frame& frame, const DrawItem& item) {
    const bool instances = instancing_ && lineInstances_ != LineInstances::never &&
                           (lineInstances_ == LineInstances::always || !softwareRenderer_);
    if (chunkCorners_ == 0) setUpLineChunks();
    if (instances) {
        drawInstancedLines(frame, item);
        return;
    }
    const Geometry& g = *item.geometry;
    glUseProgram(lineProgram_);
    glUniform1f(lineLoc_.halfWidth, 0.5f * item.lineWidth);
    LineQuads quads = streamQuads_;
    if (g.kept) {
        quads = quadsFor(g);
    } else {
        uploadCorners(g, quads, GL_STREAM_DRAW);
    }
    setItemUniforms(frame, item, g, lineLoc_);
    const struct {
        GLuint slot;
        GLuint buffer;
        int size;   // floats per corner
        bool used;
    } arrays[] = {{kPosition, quads.position, 3, true},
                  {kOther, quads.other, 3, true},
                  {kNormal, quads.normal, 3, !g.normals.empty()},
                  {kColour, quads.colour, g.colourSize, !g.colours.empty()}};
    for (const auto& a : arrays)
        if (a.used) glEnableVertexAttribArray(a.slot);
    glEnableVertexAttribArray(kCorner);
    glBindBuffer(GL_ARRAY_BUFFER, chunkCorners_);
    glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunkTriangles_);
    // Chunk by chunk in the segments' order: each chunk's arrays start at its first corner.
    for (int first = 0; first < quads.segments; first += kChunkSegments) {
        const int segments = std::min(kChunkSegments, quads.segments - first);
        for (const auto& a : arrays) {
            if (!a.used) continue;
            glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
            glVertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, 0,
                                  reinterpret_cast<const void*>(static_cast<size_t>(4 * first * a.size) * sizeof(float)));
        }
        glDrawElements(GL_TRIANGLES, 6 * segments, GL_UNSIGNED_SHORT, nullptr);
    }
}

// Smooth lines as one instance per segment: the geometry's own arrays (kept, or streamed
// now) are read twice per instance, at its first and its second end, so nothing is built
// and a quarter of the quads' floats goes to the GPU.
void WebGlRenderer::drawInstancedLines(const Frame& frame, const DrawItem& item) {
    const Geometry& g = *item.geometry;
    if (instancedLineProgram_ == 0) setUpInstancedLines();
    glUseProgram(instancedLineProgram_);
    float projection[16];
    toFloats(frame.projection, projection);
    glUniformMatrix4fv(instancedLoc_.projection, 1, GL_FALSE, projection);
    glUniform2f(instancedLoc_.viewport, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1f(instancedLoc_.halfWidth, 0.5f * item.lineWidth);
    const Buffers buffers = arraysFor(g);
    const struct {
        GLuint slot;
        GLuint buffer;
        int size;   // floats per vertex
        int end;    // 0: the segment's first end, 1: its second
        bool used;
    } arrays[] = {{kPosition, buffers.position, g.positionSize, 0, true},
                  {kOther, buffers.position, g.positionSize, 1, true},
                  {kNormal, buffers.normal, 3, 0, !g.normals.empty()},
                  {kOtherNormal, buffers.normal, 3, 1, !g.normals.empty()},
                  {kColour, buffers.colour, g.colourSize, 0, !g.colours.empty()},
                  {kOtherColour, buffers.colour, g.colourSize, 1, !g.colours.empty()}};
    for (const auto& a : arrays) {
        if (!a.used) continue;
        const GLsizei stride = static_cast<GLsizei>(2 * a.size * sizeof(float));
        glEnableVertexAttribArray(a.slot);
        glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
        glVertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<size_t>(a.end * a.size) * sizeof(float)));
        glVertexAttribDivisorANGLE(a.slot, 1);
    }
    glEnableVertexAttribArray(kCorner);
    glBindBuffer(GL_ARRAY_BUFFER, chunkCorners_);  // the first segment's corners
    glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    setItemUniforms(frame, item, g, instancedLoc_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunkTriangles_);
    glDrawElementsInstancedANGLE(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, g.count / 2);
    // The other programs read every slot once per vertex, and none reads the second end's.
    for (const auto& a : arrays) glVertexAttribDivisorANGLE(a.slot, 0);
    glDisableVertexAttribArray(kOtherNormal);
    glDisableVertexAttribArray(kOtherColour);
}

// The line's corner arrays into the quads' buffers (normals and colours where it has them),
// written a chunk of segments at a time.
void WebGlRenderer::uploadCorners(const Geometry& g, LineQuads& q, GLenum usage) {
    const size_t segments = static_cast<size_t>(std::max(g.count / 2, 0));
    const struct {
        GLuint buffer;
        size_t size;  // floats per corner
        std::vector<float> LineCorners::*array;
        bool used;
    } arrays[] = {{q.position, 3, &LineCorners::position, true},
                  {q.other, 3, &LineCorners::other, true},
                  {q.normal, 3, &LineCorners::normal, !g.normals.empty()},
                  {q.colour, static_cast<size_t>(g.colourSize), &LineCorners::colour, !g.colours.empty()}};
    for (const auto& a : arrays) {
        if (!a.used) continue;
        glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(segments * 4 * a.size * sizeof(float)), nullptr, usage);
    }
    LineCorners chunk;
    for (size_t first = 0; first < segments; first += kChunkSegments) {
        lineCorners(g, first, std::min(static_cast<size_t>(kChunkSegments), segments - first), chunk);
        for (const auto& a : arrays) {
            if (!a.used) continue;
            const std::vector<float>& data = chunk.*a.array;
            glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * 4 * a.size * sizeof(float)),
                            static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
        }
    }
    q.segments = static_cast<int>(segments);
}

// Kept smooth lines go to the GPU as their quads once, when first drawn.
const WebGlRenderer::LineQuads& WebGlRenderer::quadsFor(const Geometry& g) {
    const auto found = keptQuads_.find(g.id);
    if (found != keptQuads_.end()) return found->second;
    LineQuads q;
    for (GLuint* b : {&q.position, &q.other}) glGenBuffers(1, b);
    if (!g.normals.empty()) glGenBuffers(1, &q.normal);
    if (!g.colours.empty()) glGenBuffers(1, &q.colour);
    uploadCorners(g, q, GL_STATIC_DRAW);
    recordedThisFrame_ = true;
    return keptQuads_.emplace(g.id, q).first->second;
}

// Points the attributes at the geometry's buffers: its own for kept geometry, else the
// stream buffers filled with its arrays now.
void WebGlRenderer::bindGeometry(const Geometry& g) {
    const Buffers buffers = arraysFor(g);
    glEnableVertexAttribArray(kPosition);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.position);
    glVertexAttribPointer(kPosition, g.positionSize, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (!g.normals.empty()) {
        glEnableVertexAttribArray(kNormal);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.normal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    if (!g.colours.empty()) {
        glEnableVertexAttribArray(kColour);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.colour);
        glVertexAttribPointer(kColour, g.colourSize, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
}

// The geometry's arrays on the GPU: its own buffers for kept geometry, else the stream
// buffers filled with its arrays now.
WebGlRenderer::Buffers WebGlRenderer::arraysFor(const Geometry& g) {
    if (g.kept) return buffersFor(g);
    upload(stream_.position, g.positions, GL_STREAM_DRAW);
    if (!g.normals.empty()) upload(stream_.normal, g.normals, GL_STREAM_DRAW);
    if (!g.colours.empty()) upload(stream_.colour, g.colours, GL_STREAM_DRAW);
    return stream_;
}

// Kept geometry goes to the GPU once, when first drawn.
const WebGlRenderer::Buffers& WebGlRenderer::buffersFor(const Geometry& g) {
    const auto found = kept_.find(g.id);
    if (found != kept_.end()) return found->second;
    Buffers b;
    glGenBuffers(1, &b.position);
    upload(b.position, g.positions, GL_STATIC_DRAW);
    uploadNew(b.normal, g.normals);
    uploadNew(b.colour, g.colours);
    recordedThisFrame_ = true;
    return kept_.emplace(g.id, b).first->second;
}

// A scene built anew brings new kept geometry: once a frame uploads some, every buffer whose
// geometry that frame does not draw is freed, so the GPU never holds more than one scene.
void WebGlRenderer::forgetUnusedBuffers(const Frame& frame) {
    if (!recordedThisFrame_) return;
    recordedThisFrame_ = false;
    std::unordered_set<std::uint64_t> drawn;
    for (const auto* list : {&frame.items, &frame.overlay})
        for (const DrawItem& item : *list)
            for (const auto* g : {item.geometry.get(), item.stillSurface.get()})
                if (g && g->kept) drawn.insert(g->id);
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (drawn.count(it->first) == 0) {
            const Buffers& b = it->second;
            for (GLuint buffer : {b.position, b.normal, b.colour})
                if (buffer != 0) glDeleteBuffers(1, &buffer);
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = keptQuads_.begin(); it != keptQuads_.end();) {
        if (drawn.count(it->first) == 0) {
            const LineQuads& q = it->second;
            for (GLuint buffer : {q.position, q.other, q.normal, q.colour})
                if (buffer != 0) glDeleteBuffers(1, &buffer);
            it = keptQuads_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<unsigned char> WebGlRenderer::readPixels(int width, int height) const {
    std::vector<unsigned char> rgba;
    if (width <= 0 || height <= 0) return rgba;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace weissenberg
