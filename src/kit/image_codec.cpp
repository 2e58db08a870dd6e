#include "kit/image_codec.hpp"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

// stb's own code, inlined into this file's functions, trips GCC's analysis
// of what may be uninitialized; it is stb's to answer for, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Only the formats petkit reads, from memory, at 8 bits a channel, and no
// larger than read_picture() allows; its memory from the functions below,
// so that a picture is decoded where petkit keeps it.
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MALLOC(size) kit::stb_allocate(size)
#define STBI_REALLOC(block, size) kit::stb_reallocate(block, size)
#define STBI_FREE(block) kit::stb_free(block)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION

namespace kit {
namespace {

// The pixels of the picture being decoded on this thread, lent to stb_image
// for the decoded picture: the first block it asks for of one to four bytes
// a pixel, which each of its BMP, TGA and PNM decoders asks for before any
// other and gives back as the picture.
struct Lent {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;    // four bytes a pixel
    std::size_t pixels = 0;  // the least a decoded picture needs
    bool taken = false;
};
thread_local Lent lent;

void* stb_allocate(std::size_t size) {
    if (lent.bytes != nullptr && !lent.taken && size >= lent.pixels && size <= lent.size) {
        lent.taken = true;
        return lent.bytes;
    }
    return std::malloc(size);
}

void stb_free(void* block) {
    if (block != nullptr && block == lent.bytes) {
        lent.taken = false;
        return;
    }
    std::free(block);
}

// None of the decoders petkit uses grows a block; were one to grow the lent
// one, it would be moved out of the picture's pixels.
[[maybe_unused]] void* stb_reallocate(void* block, std::size_t size) {
    if (block == nullptr || block != lent.bytes) {
        return std::realloc(block, size);
    }
    if (size <= lent.size) {
        return block;
    }
    void* moved = std::malloc(size);
    if (moved != nullptr) {
        std::memcpy(moved, block, lent.size);
        lent.taken = false;
    }
    return moved;
}

}  // namespace
}  // namespace kit

#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace kit {
namespace {

static_assert(sizeof(Rgba) == 4 && std::is_trivially_copyable_v<Rgba>,
              "a pixel is its red, green, blue and alpha bytes, as stb_image writes them");

// Spreads pixels of `channels` bytes each (grey; grey and alpha; red, green
// and blue; or all four) at the start of the picture's pixels to four bytes
// each, from the last pixel back, so that none is overwritten before it is
// read.
void spread_to_rgba(Image& image, int channels) {
    const auto from = static_cast<std::size_t>(channels);
    if (from == 4) {
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.pixels.data());
    for (std::size_t i = image.pixels.size(); i-- > 0;) {
        const unsigned char* pixel = bytes + i * from;
        const unsigned char first = pixel[0];
        const unsigned char second = from > 1 ? pixel[1] : first;
        const unsigned char third = from > 2 ? pixel[2] : first;
        const unsigned char alpha = from == 2 ? second : from == 4 ? pixel[3] : 255;
        image.pixels[i] =
            from <= 2 ? Rgba{first, first, first, alpha} : Rgba{first, second, third, alpha};
    }
}

// stb_image's reason for a failure, in the user's words: it names a few
// on its own ("outofmem", "too large"); every other one is a header or
// pixels its format does not allow.
messages::Message failure_reason(const char* reason) {
    using messages::Id;
    const std::string_view said = reason != nullptr ? reason : "";
    if (said == "outofmem") {
        return messages::message_of(Id::reason_no_memory);
    }
    if (said == "too large") {
        return messages::message_of(Id::decode_too_large);
    }
    return messages::message_of(Id::decode_not_its_format);
}

}  // namespace

Decoded decode_image(std::string_view file, Image& image, messages::Message& why_not) {
    if (file.size() > static_cast<std::size_t>(INT_MAX)) {
        why_not = failure_reason("too large");
        return Decoded::failed;
    }
    lent = {reinterpret_cast<unsigned char*>(image.pixels.data()),
            image.pixels.size() * sizeof(Rgba), image.pixels.size(), false};
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image keeps the reason of its last failure, and gives none for
    // some.
    stbi__g_failure_reason = nullptr;
    stbi_uc* const decoded =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                              static_cast<int>(file.size()), &width, &height, &channels, 0);
    lent = {};
    if (decoded == nullptr) {
        why_not = failure_reason(stbi_failure_reason());
        return Decoded::failed;
    }
    // Anything else is a block of its own: a picture of another size than
    // the header gave.
    if (decoded != reinterpret_cast<unsigned char*>(image.pixels.data())) {
        stbi_image_free(decoded);
        return Decoded::other_size;
    }
    if (static_cast<std::size_t>(width) != image.width ||
        static_cast<std::size_t>(height) != image.height || channels < 1 || channels > 4) {
        return Decoded::other_size;
    }
    spread_to_rgba(image, channels);
    return Decoded::whole;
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
