// A TGA has no signature: its header of 18 bytes must make sense, with an
// image type petkit reads, 8 to 32 bits, and a colour map only where the
// type has one.
#include <algorithm>

#include "format/little_endian.hpp"
#include "kit/picture_formats.hpp"

namespace kit::formats {
namespace {

using messages::Id;
using messages::message_of;

struct TgaHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint64_t pixels_at = 0;
    // Whether run-length packets hold the pixels, the bytes of one pixel,
    // and in a colour-mapped picture the map's entries.
    bool run_length = false;
    std::uint64_t pixel_size = 0;
    bool mapped = false;
    std::uint64_t map_length = 0;
    bool right_to_left = false;  // each row's pixels stored from the right
};

Refusal read_header(std::string_view file, TgaHeader& header) {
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
        return message_of(Id::picture_tga_map_start);
    }
    header.pixels_at =
        kHeaderSize + id_size + (mapped ? map_length * ((*at(file, 7) + 7u) / 8) : 0);
    header.run_length = image_type >= 8;
    header.pixel_size = (bits + 7u) / 8;
    header.mapped = mapped;
    header.map_length = map_length;
    constexpr unsigned char kRightToLeft = 0x10;  // of the descriptor, byte 17
    header.right_to_left = (*at(file, 17) & kRightToLeft) != 0;
    return std::nullopt;
}

// A TGA's pixels, stored each in turn, or in run-length packets: a byte
// whose low 7 bits and one count the pixels, then, where its top bit is set,
// one pixel for all of them, else each in turn. Whether they reach the
// picture's end, and in a colour-mapped picture whether each index names an
// entry of the map (stb_image gives an index past it the first entry's
// colour).
Refusal judge_pixels(std::string_view file, const TgaHeader& header) {
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
    const std::uint64_t size = header.pixel_size;
    const auto index_at = [&file, size](std::uint64_t place) -> std::uint64_t {
        return size == 1 ? *at(file, place) : pet::load_le16(at(file, place));
    };
    std::uint64_t place = header.pixels_at;
    for (std::uint64_t filled = 0; filled < pixels;) {
        std::uint64_t count = pixels - filled;
        std::uint64_t stored = count;
        if (header.run_length) {
            if (place >= file.size()) {
                return message_of(Id::picture_cut_short);
            }
            const unsigned char packet = *at(file, place++);
            count = (packet & 0x7fu) + 1u;
            stored = (packet & 0x80u) != 0 ? 1 : count;
        }
        if (place > file.size() || (file.size() - place) / size < stored) {
            return message_of(Id::picture_cut_short);
        }
        for (std::uint64_t k = 0; header.mapped && k < stored; ++k) {
            if (index_at(place + k * size) >= header.map_length) {
                return message_of(Id::picture_bad_index);
            }
        }
        place += stored * size;
        filled += count;
    }
    return std::nullopt;
}

}  // namespace

PictureRead read_tga(std::string_view file, const SizeRule& rule) {
    TgaHeader header;
    Refusal refusal = read_header(file, header);
    if (!refusal) {
        refusal = judge_size(header.width, header.height, 1, rule);
    }
    if (!refusal) {
        refusal = judge_pixels(file, header);
    }
    if (refusal) {
        return refused(std::move(*refusal));
    }
    PictureRead read = decode(file, SourcePicture::Kind::tga, header.width, header.height);
    // stb_image heeds the descriptor's bit for rows stored top-down, but
    // not the one for pixels stored right to left.
    if (read.picture && header.right_to_left) {
        Image& image = read.picture->image;
        for (auto row = image.pixels.begin(); row != image.pixels.end();
             row += static_cast<std::ptrdiff_t>(image.width)) {
            std::reverse(row, row + static_cast<std::ptrdiff_t>(image.width));
        }
    }
    return read;
}

}  // namespace kit::formats
