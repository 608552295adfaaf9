// The still item's kept layers: when a back end builds them, and that laying them over a
// scene gives what drawing the item over it gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/still_picture.h"

using namespace weissenberg;

namespace {

// One fragment of the still item at a pixel: in the near or the far half, its colour (0..1,
// the same in r, g, b for brevity) and alpha.
struct Fragment {
    bool nearHalf;
    double colour, alpha;
};

// Draws the fragments in order over `beneath` (0..255 per channel) with source-alpha blending
// and 8-bit rounding after each, as the GL does; the depth test as the item meets it: a far
// fragment after a near one fails (the near one wrote a nearer depth); `nearOnly` draws only
// the near half's.
int blendOver(const std::vector<Fragment>& fragments, int beneath, bool nearOnly) {
    double dst = beneath;
    bool nearDrawn = false;
    for (const Fragment& f : fragments) {
        if (nearOnly && !f.nearHalf) continue;
        if (!f.nearHalf && nearDrawn) continue;
        nearDrawn = nearDrawn || f.nearHalf;
        dst = std::round(f.alpha * f.colour * 255.0 + (1.0 - f.alpha) * dst);
    }
    return static_cast<int>(dst);
}

std::vector<unsigned char> picture(const std::vector<Fragment>& fragments, int beneath, bool nearOnly) {
    const auto v = static_cast<unsigned char>(blendOver(fragments, beneath, nearOnly));
    return {v, v, v, 255};
}

// colour + alpha x beneath, as the back end blends a layer.
int layOver(const std::vector<unsigned char>& layer, int beneath) {
    return static_cast<int>(std::lround(layer[0] + layer[3] / 255.0 * beneath));
}

}  // namespace

// Behind then front over a scene colour gives the whole item over it (the scene behind both
// halves); front alone gives the near half over it (the scene between the halves). Within two
// levels of 255: each layer rounds once where the direct drawing rounds once per fragment.
TEST(StillPicture, LayersOverASceneGiveTheItemDrawnOverIt) {
    const std::vector<std::vector<Fragment>> cases = {
        {},                                                     // no fragment: nothing changes
        {{true, 0.3, 0.4}},                                     // one near
        {{false, 0.3, 0.4}},                                    // one far
        {{false, 0.3, 0.4}, {true, 0.3, 0.4}},                  // far, then near over it
        {{true, 0.3, 0.4}, {false, 0.3, 0.4}},                  // near first: the far one fails
        {{false, 0.8, 0.2}, {false, 0.1, 0.4}, {true, 1.0, 0.3}, {false, 0.5, 0.4}, {true, 0.2, 0.1}},
        {{true, 0.3, 1.0}, {false, 0.9, 0.4}},                  // opaque near (blending off)
        {{false, 0.3, 0.4}, {true, 0.3, 0.4}, {true, 0.6, 0.25}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const auto& fragments = cases[c];
        const StillLayers layers = composeStillLayers(picture(fragments, 0, false), picture(fragments, 255, false),
                                                      picture(fragments, 0, true), picture(fragments, 255, true),
                                                      BlendTable::rounded());
        ASSERT_EQ(layers.behind.size(), 4u);
        for (int scene : {0, 40, 128, 200, 255}) {
            const int both = layOver(layers.front, layOver(layers.behind, scene));
            EXPECT_NEAR(both, blendOver(fragments, scene, false), 2) << "case " << c << ", scene " << scene;
            EXPECT_NEAR(layOver(layers.front, scene), blendOver(fragments, scene, true), 2)
                << "case " << c << ", scene " << scene;
        }
    }
}

// The layers are built at the second frame in a row with the same key and reused while it
// stays; a frame with another key (the camera turned, the window resized) draws the item.
TEST(StillPicture, BuiltWhenTheKeyComesTwiceAndReusedWhileItStays) {
    StillKey a, b;
    b.width = 300;
    const struct {
        const StillKey* key;
        StillStep expected;
    } frames[] = {
        {&a, StillStep::draw},  {&a, StillStep::build}, {&a, StillStep::reuse}, {&b, StillStep::draw},
        {&a, StillStep::reuse}, {&b, StillStep::draw},  {&b, StillStep::build}, {&a, StillStep::draw},
    };
    StillPictureState state;
    for (size_t i = 0; i < std::size(frames); ++i)
        EXPECT_EQ(state.next(*frames[i].key), frames[i].expected) << "frame " << i;
}

TEST(StillPicture, KeyFollowsEveryValueThePictureDependsOn) {
    Frame frame;
    frame.width = 520;
    frame.height = 520;
    DrawItem item;
    const StillKey base = stillKey(frame, item);
    EXPECT_EQ(stillKey(frame, item), base);
    Frame turned = frame;
    turned.projection[1] = 0.5;
    Frame unlit = frame;
    unlit.lighting = !frame.lighting;
    Frame blended = frame;
    blended.blending = !frame.blending;
    Frame narrow = frame;
    narrow.width = 400;
    for (const Frame* f : {&turned, &unlit, &blended, &narrow}) EXPECT_NE(stillKey(*f, item), base);
    DrawItem moved = item;
    moved.modelview[12] = 0.6;
    DrawItem recoloured = item;
    recoloured.colour.a = 0.5f;
    for (const DrawItem* i : {&moved, &recoloured}) EXPECT_NE(stillKey(frame, *i), base);
}

TEST(StillPicture, SoftwareRenderersByName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
                 {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                 {nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(softwareRendererName(c.name), c.software) << (c.name ? c.name : "null");
}
