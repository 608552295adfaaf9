// PNG encoding and decoding through stb_image_write and stb_image (Debian libstb-dev),
// compiled here with static linkage so no other translation unit sees their symbols.
#include "model/png_image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <cstring>
#include <limits>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace weissenberg {

namespace {

// Output callback for stbi_write_png_to_func: the context is the caller's byte vector, and each
// piece the writer hands over is appended at its end, so the vector ends up holding the whole file
// in order.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> encodePng(const RgbaImage& image, bool keepAlpha) {
    // Zero or negative sizes give an empty result, before the size_t casts below could turn a
    // negative value into a huge one.
    if (image.width <= 0 || image.height <= 0) return {};
    const std::size_t w = static_cast<std::size_t>(image.width);
    const std::size_t h = static_cast<std::size_t>(image.height);
    // The pixel buffer must match exactly: a 2 x 3 picture needs 2 * 3 * 4 = 24 bytes, and any
    // other size gives an empty result.
    if (image.pixels.size() != w * h * 4) return {};

    // Top row first, as PNG stores it; alpha dropped unless kept.
    const std::size_t channels = keepAlpha ? 4 : 3;
    std::vector<unsigned char> rows(w * h * channels);
    for (std::size_t y = 0; y < h; ++y) {
        // Output row y takes source row h - 1 - y: with h = 3, output row 0 is the bottom-first
        // buffer's row 2.
        const unsigned char* src = &image.pixels[(h - 1 - y) * w * 4];
        unsigned char* dst = &rows[y * w * channels];
        // Copies only the first `channels` bytes of each 4-byte pixel, so with 3 channels the
        // alpha byte is left behind.
        for (std::size_t x = 0; x < w; ++x) std::memcpy(dst + x * channels, src + x * 4, channels);
    }

    std::vector<unsigned char> png;
    const int stride = image.width * static_cast<int>(channels);
    // stb reports failure with 0, which becomes an empty vector rather than a partial file.
    if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, static_cast<int>(channels),
                                rows.data(), stride))
        return {};
    return png;
}

bool decodePng(const std::vector<unsigned char>& png, RgbaImage* image) {
    *image = RgbaImage{};
    // The picture is reset first, so every false return leaves it empty; stb takes an int length,
    // so inputs above INT_MAX are refused.
    if (png.empty() || png.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    int w = 0, h = 0, channelsInFile = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file stores, so rowBytes below is
    // always width * 4.
    unsigned char* top = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h,
                                               &channelsInFile, 4);
    if (!top) return false;

    // Back to bottom row first.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    image->width = w;
    image->height = h;
    image->pixels.resize(rowBytes * static_cast<std::size_t>(h));
    // Flips back: the top-first row h - 1 - y of stb's buffer becomes row y of the picture.
    for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y)
        std::memcpy(&image->pixels[y * rowBytes], top + (static_cast<std::size_t>(h) - 1 - y) * rowBytes, rowBytes);
    // The buffer is stb's allocation and is released only after every row has been copied out.
    stbi_image_free(top);
    return true;
}

namespace {

constexpr unsigned char kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// The CRC-32 of PNG chunks (ISO 3309, polynomial 0xEDB88320), over type and data.
std::uint32_t crc32(const unsigned char* bytes, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xFFu));
}

std::uint32_t bigEndianAt(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

bool isPng(const std::vector<unsigned char>& png) {
    // 8 + 25 is the signature plus a whole IHDR chunk; withPngTexts inserts at exactly that
    // offset, so shorter input is refused.
    return png.size() >= 8 + 25 && std::memcmp(png.data(), kPngSignature, 8) == 0;
}

}  // namespace

std::vector<unsigned char> withPngTexts(std::vector<unsigned char> png, const std::vector<PngText>& texts) {
    // Offset 12 skips the signature and the header chunk's length field, landing on its type.
    if (!isPng(png) || std::memcmp(&png[12], "IHDR", 4) != 0) return png;
    std::vector<unsigned char> chunks;
    for (const PngText& t : texts) {
        // One unusable entry returns the input unchanged; nothing has been inserted yet because
        // the chunks are built in a separate buffer.
        if (t.keyword.empty() || t.keyword.size() > 79 || t.keyword.find('\0') != std::string::npos ||
            t.text.find('\0') != std::string::npos || t.text.size() > (1u << 30))
            return png;
        const std::size_t start = chunks.size();
        // The data length counts keyword, NUL and text: "Title" with "Hi" gives 5 + 1 + 2 = 8.
        putBigEndian(chunks, static_cast<std::uint32_t>(t.keyword.size() + 1 + t.text.size()));
        chunks.insert(chunks.end(), {'t', 'E', 'X', 't'});
        chunks.insert(chunks.end(), t.keyword.begin(), t.keyword.end());
        chunks.push_back(0);
        chunks.insert(chunks.end(), t.text.begin(), t.text.end());
        // The CRC skips the 4-byte length field and covers type plus data.
        putBigEndian(chunks, crc32(&chunks[start + 4], chunks.size() - start - 4));
    }
    // After the signature (8 bytes) and the header chunk (4 + 4 + 13 + 4 bytes).
    png.insert(png.begin() + 8 + 25, chunks.begin(), chunks.end());
    return png;
}

std::vector<PngText> pngTexts(const std::vector<unsigned char>& png) {
    std::vector<PngText> out;
    if (!isPng(png)) return out;
    std::size_t at = 8;
    // 12 is a chunk's length, type and CRC fields around its data.
    while (at + 12 <= png.size()) {
        const std::size_t length = bigEndianAt(png, at);
        // A length running past the end stops the scan; the subtraction cannot wrap because the
        // loop ensures at + 12 <= size.
        if (length > png.size() - at - 12) break;
        if (std::memcmp(&png[at + 4], "tEXt", 4) == 0) {
            const char* data = reinterpret_cast<const char*>(&png[at + 8]);
            const std::string chunk(data, length);
            const std::size_t nul = chunk.find('\0');
            // A tEXt chunk without a NUL separator is skipped.
            if (nul != std::string::npos) out.push_back({chunk.substr(0, nul), chunk.substr(nul + 1)});
        }
        at += 12 + length;
    }
    return out;
}
}  // namespace weissenberg
