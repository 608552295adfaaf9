// Recording stand-in for the platform layer in the in-window tests.
#include "gl/gl_harness.h"
#include "platform/message_box.h"
#include "platform/modifiers.h"

using namespace weissenberg;

bool stubShift = false;
int stubMenuDepth = 0;
std::vector<std::string> stubMessageBoxes;

// Records each box instead of showing it, so tests compare one joined string per box.
void weissenberg::showMessageBox(const char* text, const char* caption, int style) {
    stubMessageBoxes.push_back(std::string(caption) + "|" + std::to_string(style) + "|" + text);
}

// Inside a menu path Shift always reads as released, whatever stubShift holds.
bool weissenberg::shiftOnlyHeld() { return stubMenuDepth > 0 ? false : stubShift; }
// A counter, not a flag: nested paths need matching ends before Shift shows again.
void weissenberg::beginMenuPath() { ++stubMenuDepth; }
void weissenberg::endMenuPath() { --stubMenuDepth; }
