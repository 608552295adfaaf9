// PNG encoding and decoding of RGBA8 pictures read back from the frame buffer, and the
// pictures' text chunks (title, description).
// Pure: no GL header. Pictures here keep glReadPixels' row order (bottom row first);
// PNG stores the top row first, so encoding and decoding flip the rows.
#pragma once

#include <string>
#include <vector>

namespace weissenberg {

// An RGBA8 picture: width * height * 4 bytes, row 0 is the bottom row (as glReadPixels gives it).
struct RgbaImage {
    int width = 0;                      // pixels
    int height = 0;                     // pixels
    std::vector<unsigned char> pixels;  // R, G, B, A per pixel, bottom row first
};

// PNG file bytes of the picture. With keepAlpha false (a window's picture) an opaque RGB PNG
// is written: a window shows no transparency, whatever alpha blending left in the frame buffer.
// Empty when the picture is empty or its pixel count does not match width * height.
std::vector<unsigned char> encodePng(const RgbaImage& image, bool keepAlpha = false);

// A PNG text chunk (tEXt): a keyword such as "Title" or "Description" and its text, both in
// Latin-1 (the keyword 1 to 79 characters, neither with a NUL).
struct PngText {
    std::string keyword;
    std::string text;
};

// The same PNG with text chunks after its header, where readers look for them first. The
// bytes unchanged when they are no PNG or a keyword is unusable.
std::vector<unsigned char> withPngTexts(std::vector<unsigned char> png, const std::vector<PngText>& texts);

// The text chunks of PNG bytes, in file order; none when the bytes are no PNG.
std::vector<PngText> pngTexts(const std::vector<unsigned char>& png);

// Decodes PNG bytes to RGBA8, bottom row first (alpha 255 where the PNG has none).
// False, with *image left empty, when the bytes are not a readable PNG.
bool decodePng(const std::vector<unsigned char>& png, RgbaImage* image);

}  // namespace weissenberg
