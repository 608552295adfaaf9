// The desktop's window layout on screens from a projector's to a large monitor's, the -geometry
// parts the toolkit reads, and the text size that follows a window's size.
#include <gtest/gtest.h>

#include "render/window_layout.h"

using namespace weissenberg;

namespace {

bool apart(WindowPlace a, int aw, int ah, WindowPlace b, int bw, int bh) {
    return a.x + aw <= b.x || b.x + bw <= a.x || a.y + ah <= b.y || b.y + bh <= a.y;
}

}  // namespace

// Each size by hand: min((width - 2 gaps of 16) / 3, height - 48), at least 240.
TEST(WindowLayout, ThreeSquareWindowsFitTheScreenSideBySide) {
    struct Case {
        int width, height, size;
        const char* what;
    };
    const Case cases[] = {
        {1024, 768, 330, "projector: (1024 - 32) / 3"},
        {1366, 768, 444, "laptop"},
        {1592, 1200, 520, "the classic size"},
        {1920, 1080, 629, "full HD"},
        {3840, 2160, 1269, "4K"},
        {2560, 600, 552, "wide and low: the height limits, 600 - 48"},
        {640, 480, 240, "below the smallest size: the films overlap, but stay on the screen"},
        {0, 0, 520, "screen unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DesktopLayout layout = desktopLayout(c.width, c.height);
        EXPECT_EQ(layout.filmSize, c.size);
        EXPECT_EQ(layout.mainWidth, c.size);
        EXPECT_EQ(layout.mainHeight, c.size);
        EXPECT_EQ(layout.main.x, 0);
        EXPECT_EQ(layout.main.y, 0);
        const WindowPlace rotation = filmWindowPlace(layout, 1), weissenberg = filmWindowPlace(layout, 2);
        if (c.width == 0) {
            EXPECT_EQ(rotation.x, 536);
            EXPECT_EQ(weissenberg.x, 1072);
            continue;
        }
        for (WindowPlace p : {rotation, weissenberg}) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x + c.size, c.width);
            EXPECT_LE(p.y + c.size, c.height);
        }
        if (3 * c.size + 2 * kWindowGap > c.width) continue;
        EXPECT_TRUE(apart(layout.main, c.size, c.size, rotation, c.size, c.size));
        EXPECT_TRUE(apart(rotation, c.size, c.size, weissenberg, c.size, c.size));
        EXPECT_EQ(rotation.x, c.size + kWindowGap);
        EXPECT_EQ(weissenberg.x, 2 * (c.size + kWindowGap));
    }
}

// -geometry sets the main window's size and place; the films keep the screen's size beside it.
TEST(WindowLayout, RequestedGeometryMovesTheMainWindowAndTheFilmsFollow) {
    RequestedGeometry sized;
    sized.size = true;
    sized.width = 500;
    sized.height = 400;
    DesktopLayout layout = desktopLayout(1920, 1080, sized);
    EXPECT_EQ(layout.mainWidth, 500);
    EXPECT_EQ(layout.mainHeight, 400);
    EXPECT_EQ(layout.main.x, 0);
    EXPECT_EQ(layout.filmSize, 629);
    EXPECT_EQ(filmWindowPlace(layout, 1).x, 516);
    EXPECT_EQ(filmWindowPlace(layout, 2).x, 516 + 629 + 16);

    RequestedGeometry placed = sized;
    placed.position = true;
    placed.x = 40;
    placed.y = 30;
    layout = desktopLayout(1920, 1080, placed);
    EXPECT_EQ(layout.main.x, 40);
    EXPECT_EQ(layout.main.y, 30);
    EXPECT_EQ(filmWindowPlace(layout, 1).x, 556);
    EXPECT_EQ(filmWindowPlace(layout, 1).y, 30);
    EXPECT_EQ(filmWindowPlace(layout, 2).x, 556 + 629 + 16);
    // A film that would leave the screen's right edge stands at it.
    placed.x = 700;
    EXPECT_EQ(filmWindowPlace(desktopLayout(1920, 1080, placed), 2).x, 1920 - 629);

    // The position alone keeps the layout's size.
    RequestedGeometry onlyPlaced;
    onlyPlaced.position = true;
    onlyPlaced.x = 100;
    layout = desktopLayout(1024, 768, onlyPlaced);
    EXPECT_EQ(layout.mainWidth, 330);
    EXPECT_EQ(layout.main.x, 100);
}

TEST(WindowLayout, GeometryPartsOfAnXGeometryString) {
    struct Case {
        const char* text;
        bool size, position;
    };
    const Case cases[] = {
        {"1000x1000", true, false},  {"300x200+40+30", true, true}, {"=800X600-0-0", true, true},
        {"+10+20", false, true},     {"-5+0", false, true},         {"800x", false, false},
        {"800x600+1", false, false}, {"abc", false, false},         {"", false, false},
        {"800x600 ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GeometryParts parts = geometryParts(c.text);
        EXPECT_EQ(parts.size, c.size);
        EXPECT_EQ(parts.position, c.position);
    }
}

// The text grows with the smaller side of the window, in the toolkit's font sizes; 12 pixels
// in the classic 520-pixel window and in the projector's 330.
TEST(WindowLayout, TextSizeFollowsTheWindow) {
    struct Case {
        int width, height, pixels;
    };
    const Case cases[] = {{240, 240, 10}, {330, 330, 12}, {520, 520, 12},   {629, 629, 18},
                          {1269, 900, 24}, {1000, 299, 10}, {0, 0, 10}};
    for (const Case& c : cases) EXPECT_EQ(textPixelsFor(c.width, c.height), c.pixels) << c.width << "x" << c.height;
}
