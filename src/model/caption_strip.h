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
// (UTF-8; what does not fit the width is cut). False when the font (kCaptionFontFile) cannot
// be read: then *out has the strip without text.
bool withCaptionStrip(const RgbaImage& picture, const std::vector<std::string>& lines, RgbaImage* out);

// A line of text to paint into a picture: its baseline's reference point in pixels from the
// picture's left edge and from its top, at the text's left end, middle or right end.
struct PictureText {
    std::string text;  // UTF-8
    double x = 0.0, y = 0.0;
    unsigned char r = 0, g = 0, b = 0;
    int align = -1;  // -1 left end, 0 middle, 1 right end
    bool lightBox = false;  // on a box of the given colour a little larger than the text
    unsigned char boxR = 255, boxG = 255, boxB = 224;
};

// Paints the texts into the picture (bottom row first, as read back) with the caption's
// font at `pixels` em height, as the windows draw their labels with their bitmap fonts: the
// headless export has no toolkit font. False when the font cannot be read (nothing painted).
bool paintTexts(RgbaImage& picture, const std::vector<PictureText>& texts, int pixels);

}  // namespace weissenberg
