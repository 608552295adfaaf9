// The caption strip, drawn with stb_truetype (Debian libstb-dev), compiled here with static
// linkage so no other translation unit sees its symbols.
#include "model/caption_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace weissenberg {

namespace {

// The em height of the caption strip's letters only; paintTexts takes its em height from its
// `pixels` argument instead.
constexpr float kFontPixels = 14.0f;  // em height of the caption's letters

// The font file's bytes and stb_truetype's view of them, read once.
struct CaptionFont {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

// The font is loaded once, inside a function-local static, so every caller shares one
// `CaptionFont`. `info` points into `bytes`, so the two live together for the rest of the program.
// If the first load fails, `ok` stays false and later calls return that same failed font without
// trying again.
const CaptionFont& captionFont() {
    static const CaptionFont font = [] {
        CaptionFont f;
        std::ifstream in(kCaptionFontFile, std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Index 0 selects the first font of a collection, or offset 0 for a plain TrueType file.
        // An empty read, from a missing or unreadable file, leaves `ok` false without calling stb.
        f.ok = !f.bytes.empty() && stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0)) != 0;
        return f;
    }();
    return font;
}

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
std::vector<int> codePoints(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Classifies the lead byte by its high bits: 0xxxxxxx needs 0 continuation bytes, 110xxxxx
        // needs 1, 1110xxxx needs 2 and 11110xxx needs 3. A stray continuation byte or 0xF8 and
        // above gives -1. For example, 0xC3 >> 5 == 6, so it needs 1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead byte, or a sequence cut off by the end of the text, yields one U+FFFD and
        // scanning resumes at the next byte.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; the mask 0x3F >> extra is 0x1F, 0x0F or 0x07. For
        // example, "é" is C3 A9: cp starts as 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        int cp = extra == 0 ? c : c & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            // Every continuation byte must match 10xxxxxx.
            good = good && (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(good ? cp : 0xFFFD);
        // On a bad continuation, only the lead byte is consumed, so the following byte is decoded
        // afresh as a possible lead.
        i += good ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

// The width of a line in pixels at `scale`.
float lineWidth(const stbtt_fontinfo& info, const std::vector<int>& cps, float scale) {
    // Sums the scaled advance widths plus the kerning between neighbours, the same steps paintLine
    // takes with its pen. Because of that, the alignment in paintTexts matches where the glyphs
    // actually land. The left side bearing is not used.
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cps[i], &advance, &bearing);
        w += static_cast<float>(advance) * scale;
        if (i + 1 < cps.size()) w += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1])) * scale;
    }
    return w;
}

// One line's glyphs into a picture (bottom row first), ink blended towards `colour`; the
// baseline `baseline` rows from the picture's top, the line starting at `penX`.
void paintLine(RgbaImage& picture, const stbtt_fontinfo& info, const std::vector<int>& cps, float scale, float penX,
               int baseline, const unsigned char colour[3]) {
    const int width = picture.width, height = picture.height;
    // The width is clamped at zero so that a negative width cannot become a huge size_t.
    const size_t w = static_cast<size_t>(std::max(width, 0));
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cps[i], &advance, &bearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, cps[i], scale, scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
            stbtt_MakeCodepointBitmap(&info, glyph.data(), gw, gh, gw, scale, scale, cps[i]);
            // The pen is rounded to the nearest pixel, then the glyph box's own left offset `x0`
            // (possibly negative) is added.
            const int left = static_cast<int>(penX + 0.5f) + x0;
            for (int gy = 0; gy < gh; ++gy) {
                // stb's box `y0` is negative above the baseline, so glyph rows start above
                // `baseline`.
                const int ty = baseline + y0 + gy;  // row from the top
                if (ty < 0 || ty >= height) continue;
                // Flips the row because the picture is stored bottom row first. For example, with
                // height 100, top row 0 is stored as row 99.
                const size_t bottomRow = static_cast<size_t>(height - 1 - ty);
                for (int gx = 0; gx < gw; ++gx) {
                    const int x = left + gx;
                    if (x < 0 || x >= width) continue;
                    const int ink = glyph[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)];
                    unsigned char* p = &picture.pixels[(bottomRow * w + static_cast<size_t>(x)) * 4];
                    // Linear blend with rounding: ink 255 gives `colour`, ink 0 keeps the pixel.
                    // For example, white under black ink 128 gives (255*127 + 127) / 255 = 127.
                    // The alpha channel p[3] is left as it is.
                    for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * (255 - ink) + colour[c] * ink + 127) / 255);
                }
            }
        }
        // The pen advances even for glyphs with no bitmap, such as a space.
        penX += static_cast<float>(advance) * scale;
        if (i + 1 < cps.size()) penX += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1])) * scale;
    }
}

}  // namespace

bool paintTexts(RgbaImage& picture, const std::vector<PictureText>& texts, int pixels) {
    const CaptionFont& font = captionFont();
    if (!font.ok) return false;
    // The buffer must hold exactly width*height*4 bytes. Otherwise the function returns false
    // before painting, so no index can run past it.
    const size_t expected = static_cast<size_t>(std::max(picture.width, 0)) * static_cast<size_t>(std::max(picture.height, 0)) * 4;
    if (picture.pixels.size() != expected) return false;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, static_cast<float>(pixels));
    for (const PictureText& t : texts) {
        const std::vector<int> cps = codePoints(t.text);
        const float w = lineWidth(font.info, cps, scale);
        // align 1 shifts the text left by its whole width, 0 by half, and any other value by
        // nothing. For example, x=100 with width 40 and align 0 gives left 80.
        const float left = static_cast<float>(t.x) - (t.align > 0 ? w : t.align == 0 ? w / 2 : 0.0f);
        const int baseline = static_cast<int>(std::lround(t.y));
        if (t.lightBox) {
            // The box has a 3-pixel margin and spans from `pixels` above the baseline to pixels/4
            // below it, clipped to the picture; the +1 makes the end exclusive. For example,
            // pixels 12 and baseline 50 give rows 35 to 56.
            const int m = 3;
            const int x0 = std::max(0, static_cast<int>(left) - m), x1 = std::min(picture.width, static_cast<int>(left + w) + m + 1);
            const int y0 = std::max(0, baseline - pixels - m), y1 = std::min(picture.height, baseline + pixels / 4 + m + 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    unsigned char* p = &picture.pixels[(static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(picture.width) +
                                                        static_cast<size_t>(x)) * 4];
                    p[0] = t.boxR;
                    p[1] = t.boxG;
                    p[2] = t.boxB;
                }
        }
        const unsigned char colour[3] = {t.r, t.g, t.b};
        // The text is drawn after its box so that its ink lies on top.
        paintLine(picture, font.info, cps, scale, left, baseline, colour);
    }
    return true;
}

bool withCaptionStrip(const RgbaImage& picture, const std::vector<std::string>& lines, RgbaImage* out) {
    const int width = picture.width;
    // Two margins plus one line pitch per line; for example, two lines give 12 + 34 = 46 rows.
    const int strip = 2 * kCaptionMarginPixels + kCaptionLinePixels * static_cast<int>(lines.size());
    const size_t w = static_cast<size_t>(std::max(width, 0));
    out->width = width;
    out->height = picture.height + strip;
    // Bottom row first: the strip's rows, then the picture's.
    out->pixels.assign(w * static_cast<size_t>(strip) * 4, 255);
    out->pixels.insert(out->pixels.end(), picture.pixels.begin(), picture.pixels.end());
    const CaptionFont& font = captionFont();
    // This check comes after the strip is built, so on failure *out still holds the blank strip.
    if (!font.ok) return false;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, kFontPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    std::vector<unsigned char> glyph;
    // Each baseline sits one line pitch below the last, starting at the top margin plus the font's
    // ascent in pixels, rounded.
    for (size_t row = 0; row < lines.size(); ++row) {
        // The baseline, in strip rows from the strip's top.
        const int baseline = kCaptionMarginPixels + static_cast<int>(row) * kCaptionLinePixels +
                             static_cast<int>(static_cast<float>(ascent) * scale + 0.5f);
        float penX = kCaptionMarginPixels;
        const std::vector<int> cps = codePoints(lines[row]);
        for (size_t i = 0; i < cps.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font.info, cps[i], &advance, &bearing);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&font.info, cps[i], scale, scale, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeCodepointBitmap(&font.info, glyph.data(), gw, gh, gw, scale, scale, cps[i]);
                const int left = static_cast<int>(penX + 0.5f) + x0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int ty = baseline + y0 + gy;  // strip row from the top
                    // Rows outside the strip are dropped, so a glyph never marks the picture
                    // above.
                    if (ty < 0 || ty >= strip) continue;
                    const size_t bottomRow = static_cast<size_t>(strip - 1 - ty);
                    for (int gx = 0; gx < gw; ++gx) {
                        const int x = left + gx;
                        // Glyph columns past the right edge are dropped; this is how a line that
                        // does not fit gets cut.
                        if (x < 0 || x >= width) continue;
                        const unsigned char ink = glyph[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)];
                        unsigned char* p = &out->pixels[(bottomRow * w + static_cast<size_t>(x)) * 4];
                        // Darkens to grey and keeps the darker of the existing shade and 255 -
                        // ink, so overlapping glyphs never lighten each other. For example, ink
                        // 200 on white gives 55.
                        const auto shade = static_cast<unsigned char>(std::min<int>(p[0], 255 - ink));
                        p[0] = p[1] = p[2] = shade;
                    }
                }
            }
            penX += static_cast<float>(advance) * scale;
            if (i + 1 < cps.size())
                penX += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, cps[i], cps[i + 1])) * scale;
        }
    }
    return true;
}

}  // namespace weissenberg
