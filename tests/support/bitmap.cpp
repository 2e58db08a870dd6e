/*
 * Builds an uncompressed 8-bit indexed bitmap file in memory. encode appends the file header, the
 * information header, the palette as a colour table and then the pixel rows, writing each
 * little-endian field with the local appending put16 and put32. The public put16 and put32 instead
 * overwrite bytes already in a string, so a test can spoil one field of an encoded frame.
 */
#include "support/bitmap.hpp"

namespace pet::bitmap {
namespace {

constexpr std::size_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Bitmap fields are little-endian.
void put16(std::string& out, std::size_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// Writes the low half and then the high half, so 0x12345678 becomes the bytes 78 56 34 12.
void put32(std::string& out, std::size_t value) {
    put16(out, value & 0xffff);
    put16(out, (value >> 16) & 0xffff);
}

}  // namespace

void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, static_cast<std::uint16_t>(value & 0xffff));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::string encode(const Pixels& pixels, const Palette& palette) {
    constexpr auto kPixelOffset = kImageHeaderSize + kInfoHeaderSize + kColourTableSize;
    // Bitmap rows are padded to a multiple of four bytes. With one byte per pixel, a width
    // divisible by four makes each row exactly kImageWidth bytes, so rows can be appended with no
    // padding.
    static_assert(kImageWidth % 4 == 0, "rows of 8-bit pixels need no padding");

    std::string out;
    out.reserve(kImageFileSize);

    out += "BM";
    put32(out, kImageFileSize);
    put32(out, 0);  // reserved
    put32(out, kPixelOffset);

    put32(out, kInfoHeaderSize);
    put32(out, kImageWidth);
    put32(out, kImageHeight);  // positive: rows are stored bottom-up
    put16(out, 1);             // planes
    put16(out, 8);             // bits per pixel
    put32(out, 0);             // no compression
    put32(out, kPixelDataSize);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    put32(out, palette.size());  // colours used
    put32(out, 0);               // all colours are important

    // Each table entry is stored as blue, green, red, then a zero byte.
    for (const Colour& colour : palette) {
        out += static_cast<char>(colour[2]);
        out += static_cast<char>(colour[1]);
        out += static_cast<char>(colour[0]);
        out += '\0';
    }

    for (std::size_t row = kImageHeight; row-- > 0;) {
        const auto* first = pixels.data() + row * kImageWidth;
        out.append(reinterpret_cast<const char*>(first), kImageWidth);
    }
    return out;
}

}  // namespace pet::bitmap
