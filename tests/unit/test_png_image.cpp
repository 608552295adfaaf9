// PNG encoding and decoding: row order (bottom row first in memory, top row first in the
// file), alpha kept or dropped, and refusal of malformed input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/png_image.h"

using namespace weissenberg;

namespace {

// A 3 x 2 picture (odd width, so a wrong row stride shows), every pixel different.
RgbaImage sample() {
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) {
        const auto v = static_cast<unsigned char>(i);
        image.pixels.insert(image.pixels.end(), {static_cast<unsigned char>(10 + v), static_cast<unsigned char>(100 + v),
                                                 static_cast<unsigned char>(200 + v), static_cast<unsigned char>(40 * v)});
    }
    return image;
}

// PNG colour type from the IHDR chunk, which always starts at byte 16: 2 = RGB, 6 = RGBA.
int colourType(const std::vector<unsigned char>& png) { return png.size() > 25 ? png[25] : -1; }

}  // namespace

TEST(PngImage, DecodesTheTopRowOfTheFileAsTheLastRowInMemory) {
    // 2 x 2 RGB PNG written by hand (IHDR, one zlib-compressed IDAT, IEND):
    // top row red, green; bottom row blue, white.
    const std::vector<unsigned char> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00,
        0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xc0, 0x00, 0xc2, 0x0c,
        0xff, 0x81, 0x00, 0x00, 0x1f, 0xee, 0x05, 0xfb, 0xf1, 0xab, 0xba, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49,
        0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    RgbaImage image;
    ASSERT_TRUE(decodePng(png, &image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    const std::vector<unsigned char> bottomRowFirst = {0, 0, 255, 255, 255, 255, 255, 255,
                                                       255, 0, 0, 255, 0, 255, 0, 255};
    EXPECT_EQ(image.pixels, bottomRowFirst);
}

TEST(PngImage, RoundTripKeepsEveryPixelInPlace) {
    const RgbaImage original = sample();

    const std::vector<unsigned char> withAlpha = encodePng(original, true);
    EXPECT_EQ(colourType(withAlpha), 6);
    RgbaImage decoded;
    ASSERT_TRUE(decodePng(withAlpha, &decoded));
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.pixels, original.pixels);

    // A window's picture: opaque RGB, the colours unchanged.
    const std::vector<unsigned char> opaque = encodePng(original);
    EXPECT_EQ(colourType(opaque), 2);
    ASSERT_TRUE(decodePng(opaque, &decoded));
    RgbaImage expected = original;
    for (std::size_t i = 3; i < expected.pixels.size(); i += 4) expected.pixels[i] = 255;
    EXPECT_EQ(decoded.pixels, expected.pixels);
}

TEST(PngImage, RefusesMalformedInput) {
    RgbaImage wrongSize = sample();
    wrongSize.pixels.pop_back();
    RgbaImage empty;
    for (const RgbaImage& image : {wrongSize, empty}) EXPECT_TRUE(encodePng(image).empty());

    std::vector<unsigned char> truncated = encodePng(sample());
    truncated.resize(truncated.size() / 2);
    const std::vector<std::vector<unsigned char>> notPngs = {{}, {'G', 'I', 'F', '8', '9', 'a'}, truncated};
    for (const auto& bytes : notPngs) {
        RgbaImage image = sample();
        EXPECT_FALSE(decodePng(bytes, &image)) << bytes.size() << " bytes";
        EXPECT_TRUE(image.pixels.empty());
    }
}

// Text chunks: after the header, each with the CRC a strict reader checks (against the
// plain bitwise CRC-32 of ISO 3309 over type and data), read back in order, the pixels as
// before; an unusable keyword leaves the file as it was.
TEST(PngImage, TextChunksCarryTitleAndDescription) {
    const auto bitwiseCrc = [](const unsigned char* bytes, size_t n) {
        unsigned long c = 0xFFFFFFFFul;
        for (size_t i = 0; i < n; ++i) {
            c ^= bytes[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320ul ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFul;
    };
    const std::vector<unsigned char> plain = encodePng(sample());
    const std::vector<PngText> texts = {{"Title", "Drehkristallaufnahme"}, {"Description", "Zelle a = 5 \xc5, 90\xb0"}};
    const std::vector<unsigned char> png = withPngTexts(plain, texts);
    ASSERT_GT(png.size(), plain.size());
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) | (size_t{png[at + 2]} << 8) | png[at + 3];
        ASSERT_LE(at + 12 + length, png.size());
        const unsigned long crc = (static_cast<unsigned long>(png[at + 8 + length]) << 24) |
                                  (static_cast<unsigned long>(png[at + 9 + length]) << 16) |
                                  (static_cast<unsigned long>(png[at + 10 + length]) << 8) | png[at + 11 + length];
        types.emplace_back(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        EXPECT_EQ(crc, bitwiseCrc(&png[at + 4], length + 4)) << types.back();
        at += 12 + length;
    }
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[0], "IHDR");
    EXPECT_EQ(types[1], "tEXt");
    EXPECT_EQ(types[2], "tEXt");
    EXPECT_EQ(types.back(), "IEND");
    const std::vector<PngText> back = pngTexts(png);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].keyword, "Title");
    EXPECT_EQ(back[0].text, texts[0].text);
    EXPECT_EQ(back[1].text, texts[1].text);
    RgbaImage image;
    ASSERT_TRUE(decodePng(png, &image));
    ASSERT_EQ(image.pixels.size(), sample().pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (i % 4 == 3) continue;  // alpha: the window's picture is opaque
        EXPECT_EQ(image.pixels[i], sample().pixels[i]) << i;
    }
    EXPECT_EQ(withPngTexts(plain, {{"", "leer"}}), plain);
    EXPECT_EQ(withPngTexts(plain, {{std::string(80, 'k'), "zu lang"}}), plain);
}
