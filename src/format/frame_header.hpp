// The header of a frame image, and what a frame must hold to be packed into
// a correct payload.
//
// A frame image begins with the 14-byte bitmap file header and the 40-byte
// information header, all fields little-endian:
//
//   file header          "BM", file size (4), reserved (2 + 2), pixel data offset (4)
//   information header   its own size (4), width (4), height (4, signed: positive
//                        for rows stored bottom-up), planes (2), bits per pixel (2),
//                        compression (4), pixel data size (4), resolution (4 + 4),
//                        colours used (4), colours important (4)
//
// The information header opens the payload, so a pet's frame record holds it
// too, without the file header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "format/layout.hpp"

namespace pet {

// Where the fields are: in the file header from its start, in the
// information header from its own start (byte 14 of the file).
namespace bitmap_field {
inline constexpr std::size_t kSignature = 0;                // "BM"
inline constexpr std::size_t kFileSize = kSignature + 2;    // 4 bytes
inline constexpr std::size_t kReserved = kFileSize + 4;     // 2 + 2 bytes
inline constexpr std::size_t kPixelOffset = kReserved + 4;  // 4 bytes
static_assert(kPixelOffset + 4 == kImageHeaderSize);

inline constexpr std::size_t kInfoSize = 0;                         // 4 bytes
inline constexpr std::size_t kWidth = kInfoSize + 4;                // 4 bytes
inline constexpr std::size_t kHeight = kWidth + 4;                  // 4 bytes, signed
inline constexpr std::size_t kPlanes = kHeight + 4;                 // 2 bytes
inline constexpr std::size_t kBitsPerPixel = kPlanes + 2;           // 2 bytes
inline constexpr std::size_t kCompression = kBitsPerPixel + 2;      // 4 bytes
inline constexpr std::size_t kPixelSize = kCompression + 4;         // 4 bytes
inline constexpr std::size_t kResolution = kPixelSize + 4;          // 4 + 4 bytes
inline constexpr std::size_t kColoursUsed = kResolution + 8;        // 4 bytes
inline constexpr std::size_t kColoursImportant = kColoursUsed + 4;  // 4 bytes
static_assert(kColoursImportant + 4 == kInfoHeaderSize);

// The OS/2 1.x header is 12 bytes: its size, then width, height, planes and
// bits per pixel of 2 bytes each.
inline constexpr std::size_t kCoreHeaderSize = 12;
inline constexpr std::size_t kCoreBitsPerPixel = kInfoSize + 4 + 2 + 2 + 2;
static_assert(kCoreBitsPerPixel + 2 == kCoreHeaderSize);
}  // namespace bitmap_field

inline constexpr std::size_t kFrameHeaderSize = kImageHeaderSize + kInfoHeaderSize;
inline constexpr std::size_t kPixelDataOffset = kFrameHeaderSize + kColourTableSize;
static_assert(kFrameHeaderSize == 54);
static_assert(kPixelDataOffset == 1078);

// What a frame needs that the standard headers below hold.
inline constexpr char kBitmapSignature[] = "BM";
inline constexpr std::size_t kBitmapSignatureSize = sizeof kBitmapSignature - 1;
inline constexpr std::uint16_t kFrameBitsPerPixel = 8;

// The information header's fields, as far as the bytes reach.
struct InfoHeader {
    std::size_t available = 0;  // bytes of the header that were there
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
};

InfoHeader read_info_header(std::string_view bytes);

// One thing about a frame image that keeps it from being packed as a frame,
// with the value found there. What a frame needs instead is the standard
// header's value.
struct FrameFault {
    enum class Kind {
        signature,         // found: the first two bytes, the first in the low byte
        info_header_size,  // found: the information header's size
        width,
        height,  // found: negative for rows stored top-down
        planes,
        bits_per_pixel,
        compression,
        colour_count,  // found: the colour table's stated count
        pixel_offset,  // found: where the pixel data begins
        file_size,     // found: the file's size, short of a frame's
    };
    Kind kind;
    std::int64_t found;

    friend bool operator==(const FrameFault& a, const FrameFault& b) {
        return a.kind == b.kind && a.found == b.found;
    }
};

// A frame's faults in the order of Kind: a cause before what follows from
// it, so that "24 bits per pixel" comes before the pixel data's offset and
// the file's size that it moves.
using FrameFaults = std::vector<FrameFault>;

// Judges a frame image from its first bytes (at least kFrameHeaderSize of
// them, where the file has them) and its size. No faults: it is a frame.
FrameFaults judge_frame_image(std::string_view first_bytes, std::uint64_t file_size);

// Judges the information header at the start of a frame record's payload.
FrameFaults judge_payload(std::string_view payload);

// The bitmap file header of a frame image: "BM", its size, and its pixel
// data after the whole colour table.
std::array<unsigned char, kImageHeaderSize> standard_file_header();

// A frame's information header.
std::array<unsigned char, kInfoHeaderSize> standard_info_header();

}  // namespace pet
