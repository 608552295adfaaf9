// Where the desktop's three windows stand on a screen and how large they are, and the text
// size of a picture of a given size: plain numbers from the screen's and the window's size.
#pragma once

#include <string>

namespace weissenberg {

struct WindowPlace {
    int x = 0, y = 0;  // pixels from the screen's top left corner
};

// What the user asked of the main window on the toolkit's command line (-geometry WxH+X+Y),
// as the toolkit read it: a size, a position, both or neither.
struct RequestedGeometry {
    bool size = false;
    int width = 0, height = 0;  // pixels
    bool position = false;
    int x = 0, y = 0;           // pixels
};

// Which parts an X geometry string ([=][W{xX}H][{+-}X{+-}Y]) gives: a size when it
// has W x H, a position when it has two offsets. The values are the toolkit's to read.
struct GeometryParts {
    bool size = false;
    bool position = false;
};
GeometryParts geometryParts(const std::string& geometry);

// The three windows: square, side by side along the screen's top edge with a gap between,
// as large as three fit on the screen's width and the height left below a title bar; never
// smaller than kSmallestWindow. The main window takes the requested size and place instead
// where the user gave them; the films keep the screen's size and stand right of it.
struct DesktopLayout {
    int filmSize = 0;              // pixels, width = height of each film window
    int mainWidth = 0, mainHeight = 0;
    WindowPlace main;
    int screenWidth = 0, screenHeight = 0;  // 0: not known
};
constexpr int kWindowGap = 16;          // pixels between windows side by side
constexpr int kTitleBarReserve = 48;    // pixels of the screen's height left for title bars and panels
constexpr int kSmallestWindow = 240;    // pixels
constexpr int kClassicWindow = 520;     // pixels, every window's size where the screen is not known
DesktopLayout desktopLayout(int screenWidth, int screenHeight, const RequestedGeometry& requested = {});

// Where the film window of a slot (1 the rotation photograph, 2 the Weissenberg photograph)
// opens: right of the main window, the second right of the first, kept on the screen.
WindowPlace filmWindowPlace(const DesktopLayout& layout, int slot);

// The text height in pixels for a picture of width x height pixels: larger as the window
// grows, one of the toolkit's bitmap font sizes (10, 12, 18, 24).
int textPixelsFor(int width, int height);

}  // namespace weissenberg
