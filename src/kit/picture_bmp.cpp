// A bitmap: its file header, an information header that gives its size,
// depth and compression, then its colour table: four bytes an entry (blue,
// green, red, 0), or three after the 12-byte OS/2 header, as many as the
// header's colour count or else as the depth can index. The pixels are rows
// of whole 4-byte words, the last of which a writer may leave unpadded, or
// of a palette bitmap run-length codes, which petkit decodes itself.
#include <algorithm>
#include <vector>

#include "format/frame_header.hpp"
#include "format/little_endian.hpp"
#include "kit/picture_formats.hpp"

namespace kit::formats {
namespace {

using messages::Id;
using messages::message_of;
using namespace pet::bitmap_field;

constexpr std::size_t kInfoAt = pet::kImageHeaderSize;

// What the headers say of a bitmap.
struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bits = 0;
    bool os2 = false;         // of the 12-byte OS/2 header
    bool run_length = false;  // RLE8 or RLE4
    std::uint64_t pixels_at = 0;
    std::uint64_t pixels_size = 0;  // what the size needs, 0 where no depth stb_image reads
    // Of a palette bitmap: how many entries of its colour table stb_image
    // reads (it takes a pixel of an index past them from entries it never
    // set), and how many the bitmap says it has.
    std::int64_t table_read = 0;
    std::int64_t colours = 0;
    std::optional<std::vector<Rgba>> palette;
};

Refusal read_header(std::string_view file, BmpHeader& header) {
    if (file.size() < kInfoAt + kCoreHeaderSize) {
        return unreadable();
    }
    const std::uint32_t info_size = pet::load_le32(at(file, kInfoAt + kInfoSize));
    header.os2 = info_size == kCoreHeaderSize;
    if (!header.os2 &&
        (info_size < pet::kInfoHeaderSize || file.size() < kInfoAt + pet::kInfoHeaderSize)) {
        return unreadable();
    }
    if (header.os2) {
        header.width = pet::load_le16(at(file, kInfoAt + 4));
        header.height = pet::load_le16(at(file, kInfoAt + 6));
        header.bits = pet::load_le16(at(file, kInfoAt + kCoreBitsPerPixel));
    } else {
        const pet::InfoHeader info = pet::read_info_header(file.substr(kInfoAt));
        constexpr std::uint32_t kRle8 = 1;
        constexpr std::uint32_t kRle4 = 2;
        header.run_length = info.compression == kRle8 || info.compression == kRle4;
        // Each compression has its one depth, and its rows are stored
        // bottom-up only.
        if (header.run_length &&
            (info.bits_per_pixel != (info.compression == kRle8 ? 8 : 4) || info.height < 0)) {
            return unreadable();
        }
        header.width = info.width;
        // Negative for rows stored top-down.
        header.height = info.height < 0 ? -static_cast<std::int64_t>(info.height) : info.height;
        header.bits = info.bits_per_pixel;
    }
    const unsigned bits = header.bits;
    const std::int64_t pixels_at = pet::load_le32(at(file, kPixelOffset));
    header.pixels_at = static_cast<std::uint64_t>(pixels_at);
    if (!header.run_length &&
        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        const auto width = static_cast<std::uint64_t>(std::max<std::int64_t>(header.width, 0));
        const auto height = static_cast<std::uint64_t>(std::max<std::int64_t>(header.height, 0));
        const std::uint64_t row_size = (width * bits + 7) / 8;
        const std::uint64_t stride = (row_size + 3) / 4 * 4;
        header.pixels_size = height == 0 ? 0 : (height - 1) * stride + row_size;
    }
    if (bits != 1 && bits != 4 && bits != 8) {
        return std::nullopt;
    }
    // stb_image reads as many entries as fit between the headers and the
    // pixels, taking the 12-byte header for 24 bytes: four entries short.
    const std::int64_t table_room = pixels_at - static_cast<std::int64_t>(kInfoAt) -
                                    (header.os2 ? 24 : std::int64_t{info_size});
    header.table_read = table_room < 0 ? -1 : table_room / (header.os2 ? 3 : 4);
    // More than 256 (bytes between the table and the pixels): stb_image
    // gives up on the bitmap as corrupt.
    if (!header.run_length && header.table_read > static_cast<std::int64_t>(pet::kColourCount)) {
        return message_of(Id::picture_bmp_gap);
    }
    const std::size_t most = std::size_t{1} << bits;
    const std::uint32_t stated = header.os2 ? 0 : pet::load_le32(at(file, kInfoAt + kColoursUsed));
    std::size_t count = stated == 0 ? most : std::min<std::size_t>(stated, most);
    header.colours = static_cast<std::int64_t>(count);
    // Of a run-length bitmap petkit reads the entries that lie before its
    // pixels, as stb_image does of the others.
    if (header.run_length) {
        count =
            std::min(count, static_cast<std::size_t>(std::max<std::int64_t>(header.table_read, 0)));
    }
    const std::size_t entry_size = header.os2 ? 3 : 4;
    const std::size_t table_at = kInfoAt + info_size;
    if (table_at > file.size() || (file.size() - table_at) / entry_size < count) {
        return std::nullopt;
    }
    std::vector<Rgba> palette;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = at(file, table_at + i * entry_size);
        palette.push_back({entry[2], entry[1], entry[0], 255});
    }
    header.palette = std::move(palette);
    return std::nullopt;
}

// Whether every pixel of a palette bitmap names an entry stb_image read:
// entries past those the bitmap says it has are bytes of a gap before the
// pixels, which stb_image reads as colours all the same.
Refusal judge_indices(std::string_view file, const BmpHeader& header) {
    // An OS/2 bitmap whose pixels use all its entries is good, but not to
    // stb_image.
    const messages::Message past_table =
        message_of(header.os2 ? Id::picture_os2_table : Id::picture_bad_index);
    const std::int64_t entries = std::min(header.table_read, header.colours);
    if (entries < 1) {
        return past_table;
    }
    const unsigned bits = header.bits;
    if (entries >= (std::int64_t{1} << bits)) {
        return std::nullopt;
    }
    const auto width = static_cast<std::uint64_t>(header.width);
    const std::uint64_t row_size = (width * bits + 7) / 8;
    const std::uint64_t stride = (row_size + 3) / 4 * 4;
    const unsigned mask = (1u << bits) - 1;
    for (std::uint64_t row = 0; row < static_cast<std::uint64_t>(header.height); ++row) {
        const std::uint64_t row_at = header.pixels_at + row * stride;
        if (row_at >= file.size()) {
            break;
        }
        for (std::uint64_t x = 0; x < width; ++x) {
            const std::uint64_t bit = x * bits;
            const std::uint64_t byte_at = row_at + bit / 8;
            if (byte_at >= file.size()) {
                break;
            }
            const unsigned index = (*at(file, byte_at) >> (8 - bits - bit % 8)) & mask;
            if (static_cast<std::int64_t>(index) >= entries) {
                return past_table;
            }
        }
    }
    return std::nullopt;
}

// Run-length pixels, rows bottom-up, are pairs of bytes: a count of pixels
// and the index of them all (RLE4: the two indices of its nibbles, drawn in
// turn, the high one first), or 0 and an escape. Escape 0 ends the row, 1
// the bitmap, 2 moves right and up by the next two bytes, and 3 to 255 are
// that many indices as they are (RLE4: two a byte, the high nibble first)
// in bytes padded to an even count.
PictureRead decode_run_length(std::string_view file, const BmpHeader& header) {
    if (!header.palette || header.pixels_at > file.size()) {
        return refused(message_of(Id::picture_cut_short));
    }
    const std::vector<Rgba>& palette = *header.palette;
    if (palette.empty()) {
        return refused(message_of(Id::picture_bad_index));
    }
    const auto width = static_cast<std::size_t>(header.width);
    const auto height = static_cast<std::size_t>(header.height);
    // Windows leaves the pixels that a move or an early end of a row or of
    // the bitmap skips as they were: the background the bitmap is drawn on.
    // A frame needs a colour for each; entry 0 is where petkit puts a pet's
    // background colour, and what ImageMagick reads them as, so a skipped
    // pixel is entry 0.
    Image image{width, height, std::vector<Rgba>(width * height, palette[0])};
    const bool nibbles = header.bits == 4;
    std::size_t x = 0;
    std::size_t y = 0;  // counted from the bottom row
    std::size_t place = static_cast<std::size_t>(header.pixels_at);
    // Draws `count` pixels at the cursor, the k-th of index `index_of(k)`.
    const auto draw = [&](std::size_t count, const auto& index_of) -> Refusal {
        if (y >= height || width - x < count) {
            return message_of(Id::picture_damaged);
        }
        Rgba* row = &image.pixels[(height - 1 - y) * width];
        for (std::size_t k = 0; k < count; ++k) {
            const unsigned index = index_of(k);
            if (index >= palette.size()) {
                return message_of(Id::picture_bad_index);
            }
            row[x + k] = palette[index];
        }
        x += count;
        return std::nullopt;
    };
    for (bool ended = false; !ended;) {
        if (file.size() - place < 2) {
            return refused(message_of(Id::picture_cut_short));
        }
        const unsigned count = *at(file, place);
        const unsigned code = *at(file, place + 1);
        place += 2;
        Refusal refusal;
        if (count != 0) {
            refusal = draw(count, [code, nibbles](std::size_t k) {
                return nibbles ? (k % 2 == 0 ? code >> 4 : code & 0xfu) : code;
            });
        } else if (code == 0) {
            if (y >= height) {
                refusal = message_of(Id::picture_damaged);
            }
            x = 0;
            ++y;
        } else if (code == 1) {
            ended = true;
        } else if (code == 2) {
            if (file.size() - place < 2) {
                return refused(message_of(Id::picture_cut_short));
            }
            const std::size_t right = *at(file, place);
            const std::size_t up = *at(file, place + 1);
            place += 2;
            if (width - x < right || height - y <= up) {
                refusal = message_of(Id::picture_damaged);
            }
            x += right;
            y += up;
        } else {
            const std::size_t bytes = nibbles ? (code + 1) / 2 : code;
            const std::size_t padded = bytes + bytes % 2;
            if (file.size() - place < padded) {
                return refused(message_of(Id::picture_cut_short));
            }
            const unsigned char* indices = at(file, place);
            refusal = draw(code, [indices, nibbles](std::size_t k) {
                const unsigned byte = indices[nibbles ? k / 2 : k];
                return nibbles ? (k % 2 == 0 ? byte >> 4 : byte & 0xfu) : byte;
            });
            place += padded;
        }
        if (refusal) {
            return refused(std::move(*refusal));
        }
    }
    SourcePicture picture;
    picture.kind = SourcePicture::Kind::bmp;
    picture.image = std::move(image);
    picture.palette = palette;
    return {std::move(picture), {}};
}

}  // namespace

PictureRead read_bmp(std::string_view file, const SizeRule& rule) {
    BmpHeader header;
    Refusal refusal = read_header(file, header);
    if (!refusal) {
        refusal = judge_size(header.width, header.height, 1, rule);
    }
    // stb_image reads the missing pixels of a bitmap cut short as 0.
    if (!refusal) {
        refusal = judge_data_present(file, header.pixels_at, header.pixels_size);
    }
    if (refusal) {
        return refused(std::move(*refusal));
    }
    if (header.run_length) {
        return decode_run_length(file, header);
    }
    if (header.bits == 1 || header.bits == 4 || header.bits == 8) {
        refusal = judge_indices(file, header);
    }
    if (refusal) {
        return refused(std::move(*refusal));
    }
    PictureRead read = decode(file, SourcePicture::Kind::bmp, header.width, header.height);
    if (read.picture) {
        read.picture->palette = std::move(header.palette);
    }
    return read;
}

}  // namespace kit::formats
