// The pointer's label as a text item.
#include "render/pointer_label.h"

#include "render/window_layout.h"

namespace weissenberg {

void addPointerLabel(Frame& frame, const std::string& label, int pointerX, int pointerY) {
    if (label.empty() || frame.width <= 0 || frame.height <= 0) return;
    // From the pointer to its label: the text's height, so the label clears the pointer at any size.
    const int offset = textPixelsFor(frame.width, frame.height);
    const bool leftOfPointer = pointerX > frame.width / 2;
    const int x = pointerX + (leftOfPointer ? -offset : offset);
    const int y = pointerY + (pointerY < 2 * offset ? 2 * offset : -offset / 2);
    TextItem text;
    text.text = label;
    text.x = (x + 0.5) * 2.0 / frame.width - 1.0;   // pixel centre to picture coordinates
    text.y = 1.0 - (y + 0.5) * 2.0 / frame.height;
    text.align = leftOfPointer ? TextAlign::right : TextAlign::left;
    text.onLightBox = true;  // readable over spots, lattice points and the films' lines
    frame.texts.push_back(std::move(text));
}

std::string windowTitle(const std::string& ownTitle, bool frozen, const std::string& label, Language language) {
    std::string title = ownTitle;
    if (frozen) title += userTexts(language).frozenFilmNote;
    if (!label.empty()) title += ":  " + label;
    return title;
}

}  // namespace weissenberg
