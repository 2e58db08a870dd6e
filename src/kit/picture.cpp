#include "kit/picture.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "format/little_endian.hpp"
#include "kit/image_codec.hpp"
#include "kit/png_writer.hpp"
#include "kit/sheet_layout.hpp"

namespace kit {
namespace {

using messages::Id;
using messages::say;
using Kind = SourcePicture::Kind;

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kJpegSignature("\xff\xd8\xff", 3);

const unsigned char* at(std::string_view file, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(file.data()) + offset;
}

std::uint32_t load_be32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// What a header says, read without decoding.
struct Header {
    Kind kind = Kind::png;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::optional<std::vector<Rgba>> palette;
    std::string png_data;  // a PNG's image data (its IDAT chunks), still deflated
    std::size_t png_inflated_size = 0;
    // An indexed PNG's depth and interlace, and how many entries its
    // palette has: stb_image takes a pixel of an index past them from
    // entries it never set.
    bool png_indexed = false;
    std::uint32_t png_bit_depth = 0;
    bool png_interlaced = false;
    std::size_t png_palette_size = 0;
    // A PNM's largest value, which stb_image takes to be 255 whatever it is.
    std::int64_t pnm_largest = 0;
    // A TGA's pixels: whether run-length packets hold them, the bytes of
    // one pixel, and in a colour-mapped picture the map's entries.
    bool tga_run_length = false;
    std::uint64_t tga_pixel_size = 0;
    bool tga_mapped = false;
    std::uint64_t tga_map_length = 0;
    std::size_t gif_frames = 1;
    // Where a PNM's, a bitmap's or a TGA's pixels begin, and how many bytes
    // of them a PNM's or a bitmap's size needs: stb_image leaves the pixels
    // it finds no bytes for as the memory it was given, or 0.
    std::uint64_t data_at = 0;
    std::uint64_t data_size = 0;
    // A palette bitmap's depth, how many entries of its colour table
    // stb_image reads (it takes a pixel of an index past them from entries
    // it never set), and how many the bitmap says it has.
    std::uint16_t bmp_bits = 0;
    std::int64_t bmp_table_read = 0;
    std::int64_t bmp_colours = 0;
    bool bmp_os2 = false;  // of the 12-byte OS/2 header
};

using Judged = std::optional<messages::Message>;  // a refusal, or nothing

messages::Message unreadable() { return say(Id::picture_unknown); }

// An interlaced PNG is seven smaller pictures, each of the pixels at x, y
// and every dx, dy from there.
struct Pass {
    std::uint64_t x, y, dx, dy;
    [[nodiscard]] std::uint64_t width(std::uint64_t whole) const {
        return whole > x ? (whole - x + dx - 1) / dx : 0;
    }
    [[nodiscard]] std::uint64_t height(std::uint64_t whole) const {
        return whole > y ? (whole - y + dy - 1) / dy : 0;
    }
};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kWhole = {0, 0, 1, 1};

// A PNG is its signature, then chunks: a 4-byte big-endian length, a 4-byte
// type, the data and a 4-byte CRC. IHDR comes first; the palette (PLTE) and
// its opacities (tRNS) come before the image data (IDAT), which may be split
// over several chunks.
Judged read_png(std::string_view file, Header& header) {
    constexpr std::size_t kChunkFrame = 12;  // length, type, CRC
    constexpr std::uint8_t kIndexedColour = 3;
    std::uint32_t bit_depth = 0;
    std::uint32_t colour_type = 0;
    bool interlaced = false;
    bool seen_header = false;
    bool seen_end = false;
    std::vector<Rgba> palette;
    for (std::size_t chunk = kPngSignature.size(); file.size() - chunk >= kChunkFrame;) {
        const std::uint32_t length = load_be32(at(file, chunk));
        const std::string_view type = file.substr(chunk + 4, 4);
        const std::size_t data_at = chunk + 8;
        if (length > file.size() - data_at - 4) {
            return say(Id::picture_cut_short);
        }
        const std::string_view data = file.substr(data_at, length);
        // stb_image checks no chunk's CRC: a damaged byte would show as a
        // wrong pixel.
        if (png_crc(file.substr(chunk + 4, 4 + std::size_t{length})) !=
            load_be32(at(file, data_at + length))) {
            return say(Id::picture_damaged);
        }
        if (type == "IHDR") {
            constexpr std::size_t kHeaderSize = 13;
            if (length < kHeaderSize) {
                return unreadable();
            }
            header.width = load_be32(at(data, 0));
            header.height = load_be32(at(data, 4));
            bit_depth = *at(data, 8);
            colour_type = *at(data, 9);
            interlaced = *at(data, 12) != 0;
            seen_header = true;
        } else if (type == "PLTE" && length % 3 == 0) {
            palette.clear();
            for (std::size_t i = 0; i < length / 3 && i < pet::kColourCount; ++i) {
                palette.push_back({*at(data, 3 * i), *at(data, 3 * i + 1), *at(data, 3 * i + 2)});
            }
        } else if (type == "tRNS" && colour_type == kIndexedColour) {
            for (std::size_t i = 0; i < length && i < palette.size(); ++i) {
                palette[i].alpha = *at(data, i);
            }
        } else if (type == "CgBI") {
            // Apple's PNG for iPhones: stb_image inflates its image data
            // as a bare deflate stream, not the zlib stream inflate_exactly
            // measures, for as long as it goes on.
            return unreadable();
        } else if (type == "IDAT") {
            header.png_data += data;
        } else if (type == "IEND") {
            seen_end = true;
            break;
        }
        chunk = data_at + length + 4;
    }
    if (!seen_header) {
        return unreadable();
    }
    if (!seen_end) {
        return say(Id::picture_cut_short);
    }
    // Channels by colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
    constexpr std::uint32_t kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint32_t channels = colour_type < std::size(kChannels) ? kChannels[colour_type] : 0;
    if (channels == 0 ||
        (bit_depth != 1 && bit_depth != 2 && bit_depth != 4 && bit_depth != 8 && bit_depth != 16)) {
        return unreadable();
    }
    if (colour_type == kIndexedColour) {
        header.png_indexed = true;
        header.png_bit_depth = bit_depth;
        header.png_interlaced = interlaced;
        header.png_palette_size = palette.size();
        if (!palette.empty()) {
            header.palette = std::move(palette);
        }
    }
    // Each row is a filter byte and its pixels, whole bytes; an interlaced
    // picture is seven such smaller pictures.
    const std::uint64_t bits = std::uint64_t{bit_depth} * channels;
    const auto rows_size = [bits](std::uint64_t width, std::uint64_t height) -> std::uint64_t {
        return width == 0 || height == 0 ? 0 : height * (1 + (width * bits + 7) / 8);
    };
    const auto width = static_cast<std::uint64_t>(header.width);
    const auto height = static_cast<std::uint64_t>(header.height);
    std::uint64_t size = 0;
    if (!interlaced) {
        size = rows_size(width, height);
    } else {
        for (const Pass& pass : kAdam7) {
            size += rows_size(pass.width(width), pass.height(height));
        }
    }
    header.png_inflated_size = static_cast<std::size_t>(size);
    return std::nullopt;
}

// A bitmap's information header gives its size, depth and compression; its
// colour table follows it: four bytes an entry (blue, green, red, 0), or
// three after the 12-byte OS/2 header, as many as the header's colour count
// or else as the depth can index.
Judged read_bmp(std::string_view file, Header& header) {
    using namespace pet::bitmap_field;
    constexpr std::size_t kInfoAt = pet::kImageHeaderSize;
    if (file.size() < kInfoAt + kCoreHeaderSize) {
        return unreadable();
    }
    const std::uint32_t info_size = pet::load_le32(at(file, kInfoAt + kInfoSize));
    const bool core = info_size == kCoreHeaderSize;
    if (!core &&
        (info_size < pet::kInfoHeaderSize || file.size() < kInfoAt + pet::kInfoHeaderSize)) {
        return unreadable();
    }
    std::uint16_t bits = 0;
    if (core) {
        header.width = pet::load_le16(at(file, kInfoAt + 4));
        header.height = pet::load_le16(at(file, kInfoAt + 6));
        bits = pet::load_le16(at(file, kInfoAt + kCoreBitsPerPixel));
    } else {
        const pet::InfoHeader info = pet::read_info_header(file.substr(kInfoAt));
        constexpr std::uint32_t kRle8 = 1;
        constexpr std::uint32_t kRle4 = 2;
        if (info.compression == kRle8 || info.compression == kRle4) {
            return say(Id::picture_run_length);
        }
        header.width = info.width;
        // Negative for rows stored top-down.
        header.height = info.height < 0 ? -static_cast<std::int64_t>(info.height) : info.height;
        bits = info.bits_per_pixel;
    }
    // The pixels: rows of whole 4-byte words, the last of which a writer may
    // leave unpadded. stb_image reads the missing ones of a bitmap cut short
    // as 0.
    const std::int64_t pixels_at = pet::load_le32(at(file, kPixelOffset));
    if (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) {
        const auto width = static_cast<std::uint64_t>(header.width);
        const auto height = static_cast<std::uint64_t>(header.height);
        const std::uint64_t row_size = (width * bits + 7) / 8;
        const std::uint64_t stride = (row_size + 3) / 4 * 4;
        header.data_at = static_cast<std::uint64_t>(pixels_at);
        header.data_size = height == 0 ? 0 : (height - 1) * stride + row_size;
    }
    if (bits != 1 && bits != 4 && bits != 8) {
        return std::nullopt;
    }
    // stb_image reads as many entries as fit between the headers and the
    // pixels, taking the 12-byte header for 24 bytes: four entries short.
    const std::int64_t table_room =
        pixels_at - static_cast<std::int64_t>(kInfoAt) - (core ? 24 : std::int64_t{info_size});
    header.bmp_bits = bits;
    header.bmp_os2 = core;
    header.bmp_table_read = table_room < 0 ? -1 : table_room / (core ? 3 : 4);
    // More than 256 (bytes between the table and the pixels): stb_image
    // gives up on the bitmap as corrupt.
    if (header.bmp_table_read > static_cast<std::int64_t>(pet::kColourCount)) {
        return say(Id::picture_bmp_gap);
    }
    const std::size_t most = std::size_t{1} << bits;
    const std::uint32_t stated = core ? 0 : pet::load_le32(at(file, kInfoAt + kColoursUsed));
    const std::size_t count = stated == 0 ? most : std::min<std::size_t>(stated, most);
    header.bmp_colours = static_cast<std::int64_t>(count);
    const std::size_t entry_size = core ? 3 : 4;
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

// How a GIF image's raster ends, walked as stb_image decodes it: a code
// size, then sub-blocks, each led by its length, of LZW codes packed from
// the low bit up. A clear code comes first; each code after the first adds
// a string to the table, the string before it and one more index.
enum class Raster { whole, cut_short, past_table, damaged };

Raster walk_raster(std::string_view raster, std::uint64_t pixels, std::size_t colours) {
    constexpr unsigned kLargestCodeSize = 12;
    constexpr std::size_t kMostCodes = 8192;  // stb_image's table
    const unsigned literal_size = static_cast<unsigned char>(raster.front());
    if (literal_size > kLargestCodeSize) {
        return Raster::damaged;
    }
    const std::uint32_t clear = 1u << literal_size;
    const std::uint32_t end = clear + 1;
    std::vector<std::uint64_t> length(kMostCodes + 1, 1);  // of each code's string
    unsigned code_size = literal_size + 1;
    std::uint32_t available = clear + 2;
    std::int64_t previous = -1;
    bool cleared = false;
    std::uint64_t given = 0;
    std::uint32_t bits = 0;
    unsigned bit_count = 0;
    std::size_t place = 1;
    std::size_t block_left = 0;
    while (given < pixels) {
        if (bit_count < code_size) {
            if (block_left == 0) {
                if (place >= raster.size() || raster[place] == 0) {
                    return Raster::cut_short;
                }
                block_left = static_cast<unsigned char>(raster[place++]);
            }
            if (place >= raster.size()) {
                return Raster::cut_short;
            }
            bits |= std::uint32_t{static_cast<unsigned char>(raster[place++])} << bit_count;
            bit_count += 8;
            --block_left;
            continue;
        }
        const std::uint32_t code = bits & ((1u << code_size) - 1);
        bits >>= code_size;
        bit_count -= code_size;
        if (code == clear) {
            code_size = literal_size + 1;
            available = clear + 2;
            previous = -1;
            cleared = true;
            continue;
        }
        if (code == end) {
            return Raster::cut_short;
        }
        if (code > available || !cleared || (previous < 0 && code == available)) {
            return Raster::damaged;
        }
        if (previous >= 0) {
            if (available >= kMostCodes) {
                return Raster::damaged;
            }
            length[available++] = length[static_cast<std::size_t>(previous)] + 1;
        }
        if (code < clear && code >= colours) {
            return Raster::past_table;
        }
        given += length[code];
        if ((available & ((1u << code_size) - 1)) == 0 && available <= 0x0fff) {
            ++code_size;
        }
        previous = code;
    }
    return Raster::whole;
}

// A GIF: its signature and logical screen (width, height, flags with the
// size of a global colour table), then blocks: extensions (0x21) and images
// (0x2C, each with a descriptor, perhaps a local colour table, and its data),
// data as sub-blocks each led by its length, up to the trailer (0x3B).
Judged read_gif(std::string_view file, Header& header) {
    constexpr std::size_t kScreenSize = 13;
    constexpr std::size_t kDescriptorSize = 10;
    if (file.size() < kScreenSize) {
        return unreadable();
    }
    header.width = pet::load_le16(at(file, 6));
    header.height = pet::load_le16(at(file, 8));
    const auto table_size = [](unsigned char flags) {
        return (flags & 0x80) != 0 ? 3 * (std::size_t{2} << (flags & 0x07)) : 0;
    };
    std::size_t frames = 0;
    std::size_t place = kScreenSize + table_size(*at(file, 10));
    const auto skip_sub_blocks = [&file, &place] {
        while (place < file.size() && *at(file, place) != 0) {
            place += 1 + *at(file, place);
        }
        ++place;
    };
    const std::size_t global_table = table_size(*at(file, 10)) / 3;
    while (place < file.size()) {
        const unsigned char block = *at(file, place);
        if (block == 0x2c && place + kDescriptorSize <= file.size()) {
            ++frames;
            const std::size_t descriptor = place;
            const std::size_t local_table = table_size(*at(file, place + 9));
            place += kDescriptorSize + local_table + 1;  // and the LZW code size
            const std::size_t raster = place;
            skip_sub_blocks();
            // The first image is the one petkit reads; stb_image gives
            // what it finds no data for, or an index past the colour table,
            // the colour 0.
            if (frames == 1) {
                if (place > file.size()) {
                    return say(Id::picture_cut_short);
                }
                const std::uint64_t pixels =
                    std::uint64_t{pet::load_le16(at(file, descriptor + 5))} *
                    pet::load_le16(at(file, descriptor + 7));
                const std::size_t colours = local_table != 0 ? local_table / 3 : global_table;
                switch (walk_raster(file.substr(raster - 1, place - raster + 1), pixels, colours)) {
                    case Raster::whole:
                        break;
                    case Raster::cut_short:
                        return say(Id::picture_cut_short);
                    case Raster::past_table:
                        return say(Id::picture_bad_index);
                    case Raster::damaged:
                        return say(Id::picture_damaged);
                }
            }
        } else if (block == 0x21) {
            place += 2;
            skip_sub_blocks();
        } else {
            break;
        }
    }
    // stb_image gives no picture, and no reason, for a GIF without one.
    if (frames == 0) {
        return unreadable();
    }
    header.gif_frames = frames;
    return std::nullopt;
}

// A binary PNM: "P5" (grey) or "P6" (colour), then width, height and the
// largest value, each after white space and comments, then the pixels.
// Read as stb_image reads it: a character at a time, taking the one after
// each number with it, a comment up to a line's end, and a number of all
// its digits, none of which it may overflow an int with.
Judged read_pnm(std::string_view file, Header& header) {
    std::size_t place = 2;
    const auto at_end = [&file, &place] { return place >= file.size(); };
    const auto next = [&file, &place] { return place < file.size() ? file[place++] : '\0'; };
    const auto is_space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    char c = next();
    const auto skip_space = [&] {
        for (;;) {
            while (!at_end() && is_space(c)) {
                c = next();
            }
            if (at_end() || c != '#') {
                break;
            }
            while (!at_end() && c != '\n' && c != '\r') {
                c = next();
            }
        }
    };
    std::int64_t fields[3] = {};
    for (std::int64_t& field : fields) {
        skip_space();
        while (!at_end() && c >= '0' && c <= '9') {
            field = field * 10 + (c - '0');
            if (field > INT_MAX) {
                return unreadable();
            }
            c = next();
        }
    }
    constexpr std::int64_t kLargestByte = 255;
    constexpr std::int64_t kLargestWord = 65535;
    if (fields[2] > kLargestWord) {
        return unreadable();
    }
    if (fields[2] > kLargestByte) {
        return say(Id::picture_sixteen_bit);
    }
    if (fields[2] == 0) {
        return unreadable();
    }
    header.pnm_largest = fields[2];
    header.width = fields[0];
    header.height = fields[1];
    const std::uint64_t channels = file[1] == '6' ? 3 : 1;
    header.data_at = place;
    header.data_size = static_cast<std::uint64_t>(header.width) *
                       static_cast<std::uint64_t>(header.height) * channels;
    return std::nullopt;
}

// A TGA has no signature: its header of 18 bytes must make sense, with an
// image type petkit reads, 8 to 32 bits, and a colour map only where the
// type has one.
Judged read_tga(std::string_view file, Header& header) {
    constexpr std::size_t kHeaderSize = 18;
    if (file.size() < kHeaderSize) {
        return unreadable();
    }
    const unsigned char map_type = *at(file, 1);
    const unsigned char image_type = *at(file, 2);
    const unsigned char bits = *at(file, 16);
    const bool known_type = image_type == 1 || image_type == 2 || image_type == 3 ||
                            image_type == 9 || image_type == 10 || image_type == 11;
    const bool mapped = image_type == 1 || image_type == 9;
    if (!known_type || map_type > 1 || (mapped && map_type != 1) ||
        (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)) {
        return unreadable();
    }
    header.width = pet::load_le16(at(file, 12));
    header.height = pet::load_le16(at(file, 14));
    // The pixels follow the picture's ID and its colour map. stb_image
    // takes the map's first index for a count of bytes to skip before it:
    // a map that does not start at entry 0 would be read wrong.
    const std::uint64_t id_size = *at(file, 0);
    const std::uint64_t first_entry = pet::load_le16(at(file, 3));
    const std::uint64_t map_length = pet::load_le16(at(file, 5));
    if (mapped && first_entry != 0) {
        return say(Id::picture_tga_map_start);
    }
    header.data_at = kHeaderSize + id_size + (mapped ? map_length * ((*at(file, 7) + 7u) / 8) : 0);
    header.tga_run_length = image_type >= 8;
    header.tga_pixel_size = (bits + 7u) / 8;
    header.tga_mapped = mapped;
    header.tga_map_length = map_length;
    return std::nullopt;
}

// A TGA's pixels, stored each in turn, or in run-length packets: a byte
// whose low 7 bits and one count the pixels, then, where its top bit is set,
// one pixel for all of them, else each in turn. Whether they reach the
// picture's end, and in a colour-mapped picture whether each index names an
// entry of the map (stb_image gives an index past it the first entry's
// colour).
Judged judge_tga(std::string_view file, const Header& header) {
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
    const std::uint64_t size = header.tga_pixel_size;
    const auto index_at = [&file, size](std::uint64_t place) -> std::uint64_t {
        return size == 1 ? *at(file, place) : pet::load_le16(at(file, place));
    };
    std::uint64_t place = header.data_at;
    for (std::uint64_t filled = 0; filled < pixels;) {
        std::uint64_t count = pixels - filled;
        std::uint64_t stored = count;
        if (header.tga_run_length) {
            if (place >= file.size()) {
                return say(Id::picture_cut_short);
            }
            const unsigned char packet = *at(file, place++);
            count = (packet & 0x7fu) + 1u;
            stored = (packet & 0x80u) != 0 ? 1 : count;
        }
        if (place > file.size() || (file.size() - place) / size < stored) {
            return say(Id::picture_cut_short);
        }
        for (std::uint64_t k = 0; header.tga_mapped && k < stored; ++k) {
            if (index_at(place + k * size) >= header.tga_map_length) {
                return say(Id::picture_bad_index);
            }
        }
        place += stored * size;
        filled += count;
    }
    return std::nullopt;
}

Judged read_header(std::string_view file, Header& header) {
    if (file.substr(0, kJpegSignature.size()) == kJpegSignature) {
        return say(Id::picture_jpeg);
    }
    if (file.substr(0, kPngSignature.size()) == kPngSignature) {
        header.kind = Kind::png;
        return read_png(file, header);
    }
    if (file.substr(0, 2) == "BM") {
        header.kind = Kind::bmp;
        return read_bmp(file, header);
    }
    if (file.substr(0, 6) == "GIF87a" || file.substr(0, 6) == "GIF89a") {
        header.kind = Kind::gif;
        return read_gif(file, header);
    }
    if (file.substr(0, 2) == "P5" || file.substr(0, 2) == "P6") {
        header.kind = Kind::pnm;
        return read_pnm(file, header);
    }
    header.kind = Kind::tga;
    return read_tga(file, header);
}

// What stb_image would decode from memory it never set, or fill in: the
// pixels missing from a PNM, a bitmap or a TGA cut short, and pixels of an
// index past a palette bitmap's colour table or a TGA's colour map.
Judged judge_data(std::string_view file, const Header& header) {
    if (header.data_size != 0 &&
        (header.data_at > file.size() || file.size() - header.data_at < header.data_size)) {
        return say(Id::picture_cut_short);
    }
    if (header.kind == Kind::tga) {
        return judge_tga(file, header);
    }
    if (header.kind != Kind::bmp || header.bmp_bits == 0) {
        return std::nullopt;
    }
    // An OS/2 bitmap whose pixels use all its entries is sound, but not to
    // stb_image.
    const messages::Message past_table =
        say(header.bmp_os2 ? Id::picture_os2_table : Id::picture_bad_index);
    // Entries past those the bitmap says it has are bytes of a gap before
    // the pixels, which stb_image reads as colours all the same.
    const std::int64_t entries = std::min(header.bmp_table_read, header.bmp_colours);
    if (entries < 1) {
        return past_table;
    }
    const unsigned bits = header.bmp_bits;
    if (entries >= (std::int64_t{1} << bits)) {
        return std::nullopt;
    }
    const auto width = static_cast<std::uint64_t>(header.width);
    const std::uint64_t row_size = (width * bits + 7) / 8;
    const std::uint64_t stride = (row_size + 3) / 4 * 4;
    const unsigned mask = (1u << bits) - 1;
    for (std::uint64_t row = 0; row < static_cast<std::uint64_t>(header.height); ++row) {
        const std::uint64_t row_at = header.data_at + row * stride;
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

// Whether every pixel of an indexed PNG names an entry of its palette,
// from its image data inflated. Each row is a filter byte and the row's
// bytes, each stored as its difference from a prediction made of the bytes
// to its left and above, which are undone first (a byte's left neighbour is
// the byte before it: indices take at most one byte).
enum class Indices { fit, past_palette, damaged };

Indices indices_fit(const std::string& data, const Header& header) {
    const std::uint32_t depth = header.png_bit_depth;
    const unsigned mask = (1u << depth) - 1;
    const auto width = static_cast<std::uint64_t>(header.width);
    const auto height = static_cast<std::uint64_t>(header.height);
    std::size_t place = 0;
    std::vector<unsigned char> above;
    std::vector<unsigned char> row;
    const auto passes = header.png_interlaced
                            ? std::vector<Pass>(std::begin(kAdam7), std::end(kAdam7))
                            : std::vector<Pass>{kWhole};
    for (const Pass& pass : passes) {
        const std::uint64_t pass_width = pass.width(width);
        const std::uint64_t pass_height = pass.height(height);
        if (pass_width == 0 || pass_height == 0) {
            continue;
        }
        const auto row_size = static_cast<std::size_t>((pass_width * depth + 7) / 8);
        above.assign(row_size, 0);
        for (std::uint64_t y = 0; y < pass_height; ++y) {
            if (data.size() - place < 1 + row_size) {
                return Indices::damaged;
            }
            const auto filter = static_cast<unsigned char>(data[place++]);
            row.assign(data.begin() + static_cast<std::ptrdiff_t>(place),
                       data.begin() + static_cast<std::ptrdiff_t>(place + row_size));
            place += row_size;
            for (std::size_t i = 0; i < row_size; ++i) {
                const int left = i > 0 ? row[i - 1] : 0;
                const int up = above[i];
                const int corner = i > 0 ? above[i - 1] : 0;
                int prediction = 0;
                switch (filter) {
                    case 0:
                        break;
                    case 1:
                        prediction = left;
                        break;
                    case 2:
                        prediction = up;
                        break;
                    case 3:
                        prediction = (left + up) / 2;
                        break;
                    case 4: {
                        const int guess = left + up - corner;
                        const int to_left = std::abs(guess - left);
                        const int to_up = std::abs(guess - up);
                        const int to_corner = std::abs(guess - corner);
                        prediction = to_left <= to_up && to_left <= to_corner ? left
                                     : to_up <= to_corner                     ? up
                                                                              : corner;
                        break;
                    }
                    default:
                        return Indices::damaged;
                }
                row[i] = static_cast<unsigned char>(row[i] + prediction);
            }
            for (std::uint64_t x = 0; x < pass_width; ++x) {
                const std::uint64_t bit = x * depth;
                const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
                if (index >= header.png_palette_size) {
                    return Indices::past_palette;
                }
            }
            above.swap(row);
        }
    }
    return Indices::fit;
}

// stb_image gives a PNM's values as they are, whatever its largest value:
// they are brought to the scale of 255 here. A value above the largest is
// damage.
bool scale_pnm(Image& image, std::int64_t largest) {
    if (largest == 255) {
        return true;
    }
    for (Rgba& pixel : image.pixels) {
        for (std::uint8_t* channel : {&pixel.red, &pixel.green, &pixel.blue}) {
            if (*channel > largest) {
                return false;
            }
            *channel = static_cast<std::uint8_t>((*channel * 255 + largest / 2) / largest);
        }
    }
    return true;
}

}  // namespace

PictureRead read_picture(std::string_view bytes) {
    Header header;
    if (auto refusal = read_header(bytes, header)) {
        return {std::nullopt, std::move(*refusal)};
    }
    const auto largest = static_cast<std::int64_t>(kLargestPictureSide);
    if (header.width <= 0 || header.height <= 0) {
        return {std::nullopt, unreadable()};
    }
    if (header.width > largest || header.height > largest) {
        return {std::nullopt, say(Id::picture_too_large, header.width, header.height, largest)};
    }
    if (auto refusal = judge_data(bytes, header)) {
        return {std::nullopt, std::move(*refusal)};
    }
    // stb_image inflates a PNG for as long as its stream goes on: a small
    // file could ask for gigabytes. The stream is inflated here first into
    // exactly the size the header implies, and refused if it needs more.
    if (header.kind == Kind::png) {
        bool more = false;
        const std::optional<std::string> data =
            inflate_exactly(header.png_data, header.png_inflated_size, more);
        if (!data) {
            return {std::nullopt, say(more ? Id::picture_bad_data : Id::picture_damaged)};
        }
        const Indices indices = header.png_indexed ? indices_fit(*data, header) : Indices::fit;
        if (indices != Indices::fit) {
            return {std::nullopt, say(indices == Indices::past_palette ? Id::picture_bad_index
                                                                       : Id::picture_damaged)};
        }
    }
    std::string why_not;
    auto image = decode_image(bytes, why_not);
    if (!image) {
        return {std::nullopt, say(Id::picture_undecodable, why_not)};
    }
    if (static_cast<std::int64_t>(image->width) != header.width ||
        static_cast<std::int64_t>(image->height) != header.height) {
        return {std::nullopt, unreadable()};
    }
    if (header.kind == Kind::pnm && !scale_pnm(*image, header.pnm_largest)) {
        return {std::nullopt, say(Id::picture_above_largest, header.pnm_largest)};
    }
    SourcePicture picture;
    picture.kind = header.kind;
    picture.image = std::move(*image);
    picture.palette = std::move(header.palette);
    picture.gif_frames = header.gif_frames;
    return {std::move(picture), {}};
}

}  // namespace kit
