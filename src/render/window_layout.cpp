// The desktop's window layout and the text size that follows a window's size.
#include "render/window_layout.h"

#include <algorithm>

namespace weissenberg {

GeometryParts geometryParts(const std::string& geometry) {
    GeometryParts parts;
    // An optional leading '=' is skipped; an empty string gives neither part.
    size_t i = geometry.empty() || geometry[0] != '=' ? 0 : 1;
    // Advances i past a run of digits and reports whether there was at least one.
    const auto digits = [&] {
        const size_t start = i;
        while (i < geometry.size() && geometry[i] >= '0' && geometry[i] <= '9') ++i;
        return i > start;
    };
    // A size is read only when the text does not begin with an offset sign, e.g. "640x480+10-20"
    // reads 640, 'x' or 'X', 480.
    if (i < geometry.size() && geometry[i] != '+' && geometry[i] != '-') {
        if (!digits() || i >= geometry.size() || (geometry[i] != 'x' && geometry[i] != 'X')) return {};
        ++i;
        if (!digits()) return {};
        parts.size = true;
    }
    // Whatever follows must be exactly two signed offsets: "+10" alone or "+10-20+5" yields {}.
    if (i < geometry.size()) {
        for (int offset = 0; offset < 2; ++offset) {
            if (i >= geometry.size() || (geometry[i] != '+' && geometry[i] != '-')) return {};
            ++i;
            if (!digits()) return {};
        }
        parts.position = true;
    }
    // Any leftover character rejects the whole string, so both flags come back false.
    if (i != geometry.size()) return {};
    return parts;
}

DesktopLayout desktopLayout(int screenWidth, int screenHeight, const RequestedGeometry& requested) {
    DesktopLayout layout;
    layout.screenWidth = std::max(0, screenWidth);
    layout.screenHeight = std::max(0, screenHeight);
    int size = kClassicWindow;
    // A screen of unknown size (0 or negative) keeps kClassicWindow for every window.
    if (screenWidth > 0 && screenHeight > 0) {
        // Three squares and two gaps across the width, one square under a title bar.
        size = std::min((screenWidth - 2 * kWindowGap) / 3, screenHeight - kTitleBarReserve);
        size = std::max(size, kSmallestWindow);
    }
    layout.filmSize = size;
    layout.mainWidth = requested.size ? requested.width : size;
    layout.mainHeight = requested.size ? requested.height : size;
    if (requested.position) layout.main = {requested.x, requested.y};
    return layout;
}

WindowPlace filmWindowPlace(const DesktopLayout& layout, int slot) {
    WindowPlace place;
    // Slot 1 stands one gap right of the main window, slot 2 one film and one gap further: with
    // main.x 0 and widths 629 that is 645 and 1290.
    place.x = layout.main.x + layout.mainWidth + kWindowGap + (slot - 1) * (layout.filmSize + kWindowGap);
    place.y = layout.main.y;
    // On a screen too narrow for all three the films overlap rather than leave it.
    if (layout.screenWidth > 0) place.x = std::max(0, std::min(place.x, layout.screenWidth - layout.filmSize));
    if (layout.screenHeight > 0) place.y = std::max(0, std::min(place.y, layout.screenHeight - layout.filmSize));
    return place;
}

int textPixelsFor(int width, int height) {
    // The smaller side picks the band, e.g. 800x600 takes 600 and gives 18.
    const int side = std::min(width, height);
    if (side < 300) return 10;
    if (side < 560) return 12;
    if (side < 840) return 18;
    return 24;
}

}  // namespace weissenberg
