#include "kit/image_codec.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

// stb's own code, inlined into this file's functions, trips GCC's analysis
// of what may be uninitialized; it is stb's to answer for, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Only the formats petkit reads, from memory, at 8 bits a channel, and no
// larger than read_picture() allows.
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace kit {
namespace {

constexpr int kChannels = 4;  // red, green, blue, alpha

bool fits(std::string_view file) { return file.size() <= static_cast<std::size_t>(INT_MAX); }

const stbi_uc* bytes_of(std::string_view file) {
    return reinterpret_cast<const stbi_uc*>(file.data());
}

}  // namespace

std::optional<Image> decode_image(std::string_view file, std::string& why_not) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image keeps the reason of its last failure, and gives none, or an
    // empty one, for some.
    stbi__g_failure_reason = nullptr;
    stbi_uc* const decoded =
        fits(file) ? stbi_load_from_memory(bytes_of(file), static_cast<int>(file.size()), &width,
                                           &height, &channels, kChannels)
                   : nullptr;
    if (decoded == nullptr) {
        const char* reason = fits(file) ? stbi_failure_reason() : "too large";
        why_not = reason != nullptr && *reason != '\0' ? reason : "no reason given";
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

std::optional<std::vector<Image>> decode_gif_frames(std::string_view file, std::string& why_not) {
    int width = 0;
    int height = 0;
    int frames = 0;
    int channels = 0;
    int* delays = nullptr;
    stbi__g_failure_reason = nullptr;
    stbi_uc* const decoded =
        fits(file)
            ? stbi_load_gif_from_memory(bytes_of(file), static_cast<int>(file.size()), &delays,
                                        &width, &height, &frames, &channels, kChannels)
            : nullptr;
    stbi_image_free(delays);
    if (decoded == nullptr) {
        const char* reason = fits(file) ? stbi_failure_reason() : "too large";
        why_not = reason != nullptr && *reason != '\0' ? reason : "no reason given";
        return std::nullopt;
    }
    std::vector<Image> images(static_cast<std::size_t>(frames));
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t frame = 0; frame < images.size(); ++frame) {
        Image& image = images[frame];
        image.width = static_cast<std::size_t>(width);
        image.height = static_cast<std::size_t>(height);
        image.pixels.resize(pixels);
        const stbi_uc* first = decoded + frame * pixels * kChannels;
        for (std::size_t i = 0; i < pixels; ++i) {
            const stbi_uc* pixel = first + i * kChannels;
            image.pixels[i] = {pixel[0], pixel[1], pixel[2], pixel[3]};
        }
    }
    stbi_image_free(decoded);
    return images;
}

void draw_text(Image& image, std::size_t left, std::size_t top, std::string_view text,
               const Rgba& colour) {
    // About 270 bytes a character; each quad is four vertices of x, y, z
    // and a colour.
    struct Vertex {
        float x, y, z;
        unsigned char colour[4];
    };
    std::string copy(text);
    std::vector<Vertex> vertices(copy.size() * 80);
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, vertices.data(),
                                          static_cast<int>(vertices.size() * sizeof(Vertex)));
    for (int quad = 0; quad < quads; ++quad) {
        const Vertex* corner = &vertices[static_cast<std::size_t>(quad) * 4];
        const auto x0 = static_cast<std::size_t>(corner[0].x);
        const auto y0 = static_cast<std::size_t>(corner[0].y);
        const auto x1 = static_cast<std::size_t>(corner[2].x);
        const auto y1 = static_cast<std::size_t>(corner[2].y);
        for (std::size_t y = top + y0; y < top + y1 && y < image.height; ++y) {
            for (std::size_t x = left + x0; x < left + x1 && x < image.width; ++x) {
                image.pixels[y * image.width + x] = colour;
            }
        }
    }
}

std::size_t text_width(std::string_view text) {
    std::string copy(text);
    return static_cast<std::size_t>(stb_easy_font_width(copy.data()));
}

}  // namespace kit
