/*
 * Reads the palette of an indexed source picture without decoding its pixels: a bitmap's colour
 * table, or a PNG's PLTE chunk with the opacities of its tRNS chunk. source_palette picks the
 * parser by the "BM" magic and tries anything else as PNG. Either parser returns nothing when the
 * file is not an indexed picture or when a table or chunk would run past the end of the file.
 * is_run_length_bitmap reads the same information header to tell whether the bitmap is RLE8 or
 * RLE4 compressed.
 */
#include "petkit/source_palette.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "format/little_endian.hpp"

namespace petkit {
namespace {

using pet::load_le16;
using pet::load_le32;

// Does no bounds check: the caller keeps offset, and the bytes read after it, inside file.
const unsigned char* at(std::string_view file, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(file.data()) + offset;
}

std::uint32_t load_be32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The size check comes before any header field is read.
bool is_bitmap(std::string_view file) {
    return file.size() >= pet::kFrameHeaderSize && file.substr(0, 2) == "BM";
}

// A bitmap's colour table: after the information header, four bytes an
// entry (blue, green, red, 0), or three after the 12-byte OS/2 header. Its
// length is the header's colour count, or the most the depth can index.
std::optional<std::vector<Rgba>> bitmap_palette(std::string_view file) {
    constexpr std::size_t kInfoAt = pet::kImageHeaderSize;
    using namespace pet::bitmap_field;
    const std::uint32_t info_size = load_le32(at(file, kInfoAt));
    const bool core = info_size == kCoreHeaderSize;
    // Any information size below the Windows header size, other than the 12-byte OS/2 size, is
    // refused.
    if (!core && info_size < pet::kInfoHeaderSize) {
        return std::nullopt;
    }
    const std::uint16_t bits =
        load_le16(at(file, kInfoAt + (core ? kCoreBitsPerPixel : kBitsPerPixel)));
    if (bits != 1 && bits != 4 && bits != 8) {
        return std::nullopt;
    }
    const std::size_t most = std::size_t{1} << bits;
    const std::uint32_t stated = core ? 0 : load_le32(at(file, kInfoAt + kColoursUsed));
    // A count of 0 means every index the depth allows. For example, 0 at 4 bits gives 16 entries,
    // and 300 at 8 bits is capped at 256.
    const std::size_t count = stated == 0 ? most : std::min<std::size_t>(stated, most);
    const std::size_t entry_size = core ? 3 : 4;
    const std::size_t table_at = kInfoAt + info_size;
    // Dividing the bytes left by the entry size avoids multiplying count. For example, 16
    // four-byte entries need at least 64 bytes after table_at.
    if (table_at > file.size() || (file.size() - table_at) / entry_size < count) {
        return std::nullopt;
    }
    std::vector<Rgba> palette;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = at(file, table_at + i * entry_size);
        // Bitmap entries are stored blue first, so they are reordered to red, green, blue and made
        // fully opaque.
        palette.push_back({entry[2], entry[1], entry[0], 255});
    }
    return palette;
}

// A PNG is its signature, then chunks: a 4-byte big-endian length, a 4-byte
// type, the data and a 4-byte CRC. The palette (PLTE) and its opacities
// (tRNS) come before the first image data (IDAT).
std::optional<std::vector<Rgba>> png_palette(std::string_view file) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    constexpr std::uint8_t kIndexedColour = 3;
    constexpr std::size_t kColourTypeAt = 9;  // in IHDR's data
    if (file.substr(0, kSignature.size()) != kSignature) {
        return std::nullopt;
    }
    std::vector<Rgba> palette;
    bool indexed = false;
    // The loop runs while a length, a type and a CRC (12 bytes) still fit. After the length check,
    // the next chunk start never passes file.size().
    for (std::size_t chunk = kSignature.size(); file.size() - chunk >= 12;) {
        const std::uint32_t length = load_be32(at(file, chunk));
        const std::string_view type = file.substr(chunk + 4, 4);
        const std::size_t data_at = chunk + 8;
        // The data and its 4-byte CRC must fit in what remains. Because 12 bytes are left, data_at
        // + 4 never exceeds the size here.
        if (length > file.size() - data_at - 4) {
            return std::nullopt;
        }
        const unsigned char* data = at(file, data_at);
        // Colour type 3 at offset 9 of the IHDR data marks a palette PNG.
        if (type == "IHDR" && length > kColourTypeAt) {
            indexed = data[kColourTypeAt] == kIndexedColour;
        } else if (type == "PLTE" && length % 3 == 0) {
            // A PLTE whose length is not a multiple of three is skipped. Entries beyond
            // kColourCount are dropped.
            for (std::size_t i = 0; i < length / 3 && i < pet::kColourCount; ++i) {
                palette.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2], 255});
            }
        } else if (type == "tRNS" && indexed) {
            for (std::size_t i = 0; i < length && i < palette.size(); ++i) {
                palette[i].alpha = data[i];
            }
        } else if (type == "IDAT") {
            break;
        }
        chunk = data_at + length + 4;
    }
    // A PNG that is not indexed, or that has no usable PLTE before IDAT, gives nothing.
    if (!indexed || palette.empty()) {
        return std::nullopt;
    }
    return palette;
}

}  // namespace

std::optional<std::vector<Rgba>> source_palette(std::string_view file) {
    return is_bitmap(file) ? bitmap_palette(file) : png_palette(file);
}

bool is_run_length_bitmap(std::string_view file) {
    // The start of substr is clamped to the size, because substr throws on a start past the end.
    // is_bitmap still decides the result.
    const pet::InfoHeader info =
        pet::read_info_header(file.substr(std::min(file.size(), pet::kImageHeaderSize)));
    constexpr std::uint32_t kRle8 = 1;
    constexpr std::uint32_t kRle4 = 2;
    // Requiring the full information header excludes the 12-byte OS/2 header, which has no
    // compression field. In bitmaps, compression 1 is RLE8 and 2 is RLE4.
    return is_bitmap(file) && info.size >= pet::kInfoHeaderSize &&
           (info.compression == kRle8 || info.compression == kRle4);
}

}  // namespace petkit
