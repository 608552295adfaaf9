// A picture's caption strip: lines of text drawn with a TrueType font (stb_truetype) into a
// white strip under the picture, as the exported pictures carry it. Pure: no GL header.
#pragma once

#include <string>
#include <vector>

#include "model/png_image.h"

namespace weissenberg {

// The font of the caption (Debian fonts-dejavu-core).
constexpr const char* kCaptionFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kCaptionLinePixels = 17;  // from one baseline to the next
constexpr int kCaptionMarginPixels = 6; // above the first line, below the last and at the left

// The picture with a white strip under it, black text, one line of the strip per line
// (UTF-8; what does not fit the width is cut). False when the font cannot be read: then *out
// has the strip without text, and *error says why (German).
bool withCaptionStrip(const RgbaImage& picture, const std::vector<std::string>& lines, RgbaImage* out,
                      std::string* error);

}  // namespace weissenberg
