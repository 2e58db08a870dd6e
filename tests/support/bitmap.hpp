// Writes 64 x 64, 256-colour Windows bitmaps: the frame images petpack packs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "format/layout.hpp"

namespace pet::bitmap {

using Colour = std::array<std::uint8_t, 3>;  // red, green, blue
using Palette = std::array<Colour, kColourCount>;
// Colour indices, top row first, each row left to right.
using Pixels = std::array<std::uint8_t, kPixelDataSize>;

// Returns the bytes of a bitmap file: the 14-byte file header, the 40-byte
// information header, the whole colour table and the rows, bottom row first.
// The file is exactly kImageFileSize bytes long.
std::string encode(const Pixels& pixels, const Palette& palette);

// Overwrites a little-endian field of a bitmap, for frames with one thing
// wrong.
void put16(std::string& bytes, std::size_t at, std::uint16_t value);
void put32(std::string& bytes, std::size_t at, std::uint32_t value);

}  // namespace pet::bitmap
