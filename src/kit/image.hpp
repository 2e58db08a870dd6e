// A picture as petkit's commands handle it: colours with their opacity, the
// top row first, each row left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const Rgba& a, const Rgba& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }
    friend bool operator!=(const Rgba& a, const Rgba& b) { return !(a == b); }
};

// A rectangle of a picture: its top left corner and its size, in pixels.
struct Area {
    std::size_t left = 0;
    std::size_t top = 0;
    std::size_t width = 0;
    std::size_t height = 0;
};

struct Image {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<Rgba> pixels;
    // Where the picture was drawn in a palette and says which entry each
    // pixel is (an indexed Aseprite sprite): those entries, one a pixel;
    // empty otherwise.
    std::vector<std::uint8_t> indices{};
};

}  // namespace kit
