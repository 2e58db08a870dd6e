#include "petkit/image_codec.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

// stb's own code, inlined into this file's functions, trips GCC's analysis
// of what may be uninitialized; it is stb's to answer for, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Only the formats petkit reads, from memory, at 8 bits a channel.
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace petkit {
namespace {

constexpr int kChannels = 4;  // red, green, blue, alpha
constexpr int kOpaqueChannels = 3;

// stb_image 2.27 trusts a JPEG's Huffman tables to hold at most 256 codes,
// as the format says they do, and overruns its buffers for one that claims
// more. Such a file is walked here first, marker by marker (a segment is
// 0xFF, its marker and, but for a few, a big-endian length that counts
// itself), and refused.
bool jpeg_tables_fit(std::string_view file) {
    constexpr unsigned char kStart = 0xd8;
    constexpr unsigned char kHuffmanTables = 0xc4;
    constexpr unsigned char kScan = 0xda;
    constexpr std::size_t kMaxCodes = 256;
    constexpr std::size_t kCodeLengths = 16;
    const auto byte = [file](std::size_t at) { return static_cast<unsigned char>(file[at]); };
    if (file.size() < 2 || byte(0) != 0xff || byte(1) != kStart) {
        return true;
    }
    std::size_t at = 2;
    while (at + 4 <= file.size()) {
        if (byte(at) != 0xff) {
            // Entropy-coded data after a scan: on to the next marker, past
            // stuffed zeros and restart markers.
            ++at;
            continue;
        }
        const unsigned char marker = byte(at + 1);
        if (marker == 0xff || marker == 0 || (marker >= 0xd0 && marker <= 0xd7)) {
            ++at;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(byte(at + 2)) << 8 | byte(at + 3);
        const std::size_t end = std::min(file.size(), at + 2 + length);
        if (marker == kHuffmanTables) {
            for (std::size_t table = at + 4; table + 1 + kCodeLengths <= end;) {
                std::size_t codes = 0;
                for (std::size_t i = 0; i < kCodeLengths; ++i) {
                    codes += byte(table + 1 + i);
                }
                if (codes > kMaxCodes) {
                    return false;
                }
                table += 1 + kCodeLengths + codes;
            }
        }
        at = marker == kScan ? end : std::max(end, at + 2);
    }
    return true;
}

bool fits(std::string_view file) { return file.size() <= static_cast<std::size_t>(INT_MAX); }

const stbi_uc* bytes_of(std::string_view file) {
    return reinterpret_cast<const stbi_uc*>(file.data());
}

}  // namespace

std::optional<ImageSize> image_size(std::string_view file) {
    ImageSize size;
    int channels = 0;
    if (!fits(file) || !jpeg_tables_fit(file) ||
        stbi_info_from_memory(bytes_of(file), static_cast<int>(file.size()), &size.width,
                              &size.height, &channels) == 0) {
        return std::nullopt;
    }
    // stb_image gives a bitmap's height as stored: negative for rows stored
    // top-down.
    size.height = std::abs(size.height);
    return size;
}

std::optional<Image> decode_image(std::string_view file, std::string& why_not) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!jpeg_tables_fit(file)) {
        why_not = "a JPEG Huffman table of more than 256 codes";
        return std::nullopt;
    }
    stbi_uc* const decoded =
        fits(file) ? stbi_load_from_memory(bytes_of(file), static_cast<int>(file.size()), &width,
                                           &height, &channels, kChannels)
                   : nullptr;
    if (decoded == nullptr) {
        const char* reason = stbi_failure_reason();
        why_not = reason != nullptr ? reason : "too large";
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<std::size_t>(width);
    image.height = static_cast<std::size_t>(height);
    image.pixels.resize(image.width * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* pixel = decoded + i * kChannels;
        image.pixels[i] = {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    stbi_image_free(decoded);
    return image;
}

std::string encode_png(const Image& image) {
    std::vector<unsigned char> rgb;
    rgb.reserve(image.pixels.size() * kOpaqueChannels);
    for (const Rgba& pixel : image.pixels) {
        rgb.insert(rgb.end(), {pixel.red, pixel.green, pixel.blue});
    }
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    const int width = static_cast<int>(image.width);
    if (stbi_write_png_to_func(append, &png, width, static_cast<int>(image.height), kOpaqueChannels,
                               rgb.data(), width * kOpaqueChannels) == 0) {
        return {};
    }
    return png;
}

}  // namespace petkit
