// The main window's wire sphere laid over the scene from its kept picture against the same
// frame drawn in full: the start crystal and a 25 A cell at a few orientations and cameras,
// each as it starts (the 25 A cell's lattice points hidden).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/matrix.h"
#include "platform/export.h"
#include "platform/offscreen_gl.h"
#include "render/gl11/gl11_renderer.h"
#include "render/main_frame.h"
#include "session/commands.h"

using namespace weissenberg;

namespace {

constexpr int kSize = 520;  // the main window's size at start-up

struct Difference {
    int pixels = 0;     // differing in any channel
    int largest = 0;    // the largest difference of a channel, 0..255
    int overScene = 0;  // of the differing pixels, those where the scene (not the clear colour) lies
    int visibly = 0;    // differing by more than 3 levels of 255 in a channel
};

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                   const std::vector<unsigned char>& sceneOnly) {
    Difference d;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int largest = 0;
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[i + c] - b[i + c]));
        if (largest == 0) continue;
        ++d.pixels;
        if (largest > 3) ++d.visibly;
        d.largest = std::max(d.largest, largest);
        if (sceneOnly[i] != 255 || sceneOnly[i + 1] != 255 || sceneOnly[i + 2] != 255) ++d.overScene;
    }
    return d;
}

}  // namespace

// Only where a ball, ray, lattice point or axis lies under the sphere may a pixel differ, and
// there mostly by a level or two (the layers round once where drawing rounds per line); by
// more only where the facets' depth and the lines' own put a ball's rim on different sides
// of the sphere. Where the scene left the clear colour the kept picture is the full
// drawing's to the bit.
TEST(StillSphere, KeptPictureMatchesTheSphereDrawnInFull) {
    OffscreenGl gl;
    OffscreenFailure failure;
    ASSERT_TRUE(gl.open(kSize, kSize, &failure)) << offscreenFailureText(failure, Language::german);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GT(stencilBits, 0) << "the off-screen context has no stencil buffer: only the way without it is tested";
    const struct {
        const char* name;
        double a, lambda;
        double crystalTurn, cameraTurn;  // degrees about the lab z axis, about the camera's x axis
        double cameraSide = 0;           // degrees about the camera's y axis (the key "a")
    } cases[] = {
        {"start crystal", 5, 1.5418, 0, 0},   {"start crystal, turned 37", 5, 1.5418, 37, 0},
        {"start crystal, camera tilted", 5, 1.5418, 80, 35}, {"25 A cell", 25, 0.71, 0, 0},
        {"25 A cell, turned 23, camera tilted", 25, 0.71, 23, -50}, {"25 A cell, camera turned 1", 25, 0.71, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Session s = newSession(makeCrystal(c.a, c.a, c.a, 90, 90, 90, 1), c.lambda);
        turnMatrix(s.orientation, c.crystalTurn, 0, 0, 1);
        turnMatrix(s.camera, c.cameraTurn, 1, 0, 0);
        turnMatrix(s.camera, c.cameraSide, 0, 1, 0);
        scanAndLog(s);
        MainSceneGeometry scene;
        updateMainSceneGeometry(s, scene);
        const Frame frame = mainFrame(s, scene, kSize, kSize);

        Gl11Renderer full;
        full.setStillPictures(Gl11Renderer::StillPictures::never);
        full.draw(frame);
        const std::vector<unsigned char> drawn = gl.readRgba();
        Frame withoutSphere = frame;
        withoutSphere.items.pop_back();
        full.draw(withoutSphere);
        const std::vector<unsigned char> sceneOnly = gl.readRgba();

        Gl11Renderer kept;
        kept.setStillPictures(Gl11Renderer::StillPictures::always);
        const StillStep expected[] = {StillStep::draw, StillStep::build, StillStep::reuse};
        for (StillStep step : expected) {
            kept.draw(frame);
            EXPECT_EQ(kept.lastStillStep(), step) << c.name;
        }
        const std::vector<unsigned char> laid = gl.readRgba();
        // The way without a stencil buffer (layers over the whole disc, the picture over white
        // in a ring round it) gives the same colours; checked on the turned crystals.
        if (c.crystalTurn != 0) {
            Gl11Renderer withoutStencil;
            withoutStencil.setStillPictures(Gl11Renderer::StillPictures::always);
            withoutStencil.allowStencil(false);
            for (int i = 0; i < 3; ++i) withoutStencil.draw(frame);
            EXPECT_EQ(compare(gl.readRgba(), laid, sceneOnly).pixels, 0) << c.name << ": with and without the stencil buffer";
        }
        const Difference d = compare(drawn, laid, sceneOnly);
        std::printf("%-40s %6d pixels differ (%d over the scene), %5d by more than 3 levels, at most by %d\n",
                    c.name, d.pixels, d.overScene, d.visibly, d.largest);
        EXPECT_EQ(d.pixels, d.overScene) << c.name << ": only where the scene lies";
        EXPECT_LE(d.pixels, kSize * kSize / 10) << c.name;
        EXPECT_LE(d.visibly, kSize * kSize / 50) << c.name;
    }
}
