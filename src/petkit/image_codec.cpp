/*
 * Wraps stb_image and stb_image_write, built here with only the listed formats, input from memory
 * and 8 bits a channel. decode_image asks stb for four channels whatever the source holds and
 * copies them into an Image. inflate_exactly decodes a zlib stream into a fixed buffer one byte
 * larger than wanted. encode_png drops alpha and collects stb's output through a callback into a
 * string. stb takes every length as an int, so an input over INT_MAX is turned away before any
 * call.
 */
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

// Only the formats petkit reads, from memory, at 8 bits a channel, and no
// larger than read_picture() allows.
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_NO_STDIO
// stb refuses a picture wider or taller than this many pixels.
#define STBI_MAX_DIMENSIONS 8192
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

// stb is asked for this count whatever the source has, so a grey or RGB picture still arrives as
// four bytes a pixel, its alpha filled as opaque.
constexpr int kChannels = 4;  // red, green, blue, alpha
constexpr int kOpaqueChannels = 3;

bool fits(std::string_view file) { return file.size() <= static_cast<std::size_t>(INT_MAX); }

const stbi_uc* bytes_of(std::string_view file) {
    return reinterpret_cast<const stbi_uc*>(file.data());
}

}  // namespace

std::optional<Image> decode_image(std::string_view file, std::string& why_not) {
    int width = 0;
    int height = 0;
    int channels = 0;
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
    // The decoded buffer belongs to stb and is freed with stbi_image_free only after every pixel
    // has been copied out.
    image.pixels.resize(image.width * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* pixel = decoded + i * kChannels;
        image.pixels[i] = {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    stbi_image_free(decoded);
    return image;
}

std::optional<std::string> inflate_exactly(std::string_view stream, std::size_t size) {
    // One byte more than asked for shows a stream that holds more.
    std::string bytes(size + 1, '\0');
    if (!fits(stream) || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int got = stbi_zlib_decode_buffer(bytes.data(), static_cast<int>(bytes.size()),
                                            stream.data(), static_cast<int>(stream.size()));
    // A negative count is a failed decode; any other count than size is a stream of the wrong
    // length, e.g. asking for 4096 bytes from a stream that yields 4000 gives 4000 and is refused.
    if (got < 0 || static_cast<std::size_t>(got) != size) {
        return std::nullopt;
    }
    // Drops the spare byte, which stays unfilled when got equals size.
    bytes.resize(size);
    return bytes;
}

std::string encode_png(const Image& image) {
    std::vector<unsigned char> rgb;
    rgb.reserve(image.pixels.size() * kOpaqueChannels);
    for (const Rgba& pixel : image.pixels) {
        rgb.insert(rgb.end(), {pixel.red, pixel.green, pixel.blue});
    }
    std::string png;
    // stb may call this several times while writing; each call appends its chunk to the string
    // passed as context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    const int width = static_cast<int>(image.width);
    // Each row is width × 3 bytes, e.g. 192 for a 64-pixel row; when stb reports failure an empty
    // string is returned.
    if (stbi_write_png_to_func(append, &png, width, static_cast<int>(image.height), kOpaqueChannels,
                               rgb.data(), width * kOpaqueChannels) == 0) {
        return {};
    }
    return png;
}

}  // namespace petkit
