// A good frame's picture, and the frame image that holds it.
//
// The payload of a good frame is its information header, a colour table of
// 256 entries (blue, green, red, 0) and one colour index per pixel, the
// bottom row first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/layout.hpp"

namespace pet {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour& a, const Colour& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    friend bool operator!=(const Colour& a, const Colour& b) { return !(a == b); }
};

using Palette = std::array<Colour, kColourCount>;
// Colour indices, top row first, each row left to right.
using Pixels = std::array<std::uint8_t, kPixelDataSize>;

struct Picture {
    Palette palette{};
    Pixels pixels{};
};

// The whole frame image: the standard file and information headers, the
// colour table and the rows; exactly kImageFileSize bytes.
std::string encode_frame(const Picture& picture);

// The picture in a good frame's payload (an image's bytes from its 15th on).
Picture decode_payload(std::string_view payload);

}  // namespace pet
