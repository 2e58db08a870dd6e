// A GIF: its signature and logical screen (width, height, flags with the
// size of a global colour table), then blocks: extensions (0x21) and images
// (0x2C, each with a descriptor, perhaps a local colour table, and its data),
// data as sub-blocks each led by its length, up to the trailer (0x3B).
#include <iterator>
#include <vector>

#include "format/little_endian.hpp"
#include "kit/image_codec.hpp"
#include "kit/picture_formats.hpp"

namespace kit::formats {
namespace {

using messages::Id;
using messages::say;

// An image of a GIF: where its descriptor is, and its raster: the LZW code
// size and the sub-blocks after it.
struct GifImage {
    std::size_t descriptor = 0;
    std::string_view raster;
    std::size_t colours = 0;  // of its colour table, its own or the global one
    bool whole = true;        // whether the file holds all of its raster
};

struct GifHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<GifImage> images;
};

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

Refusal read_header(std::string_view file, GifHeader& header) {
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
            const std::size_t descriptor = place;
            const std::size_t local_table = table_size(*at(file, place + 9));
            place += kDescriptorSize + local_table + 1;  // and the LZW code size
            const std::size_t raster = place;
            skip_sub_blocks();
            const bool whole = place <= file.size();
            header.images.push_back(
                {descriptor,
                 whole ? file.substr(raster - 1, place - raster + 1) : std::string_view(),
                 local_table != 0 ? local_table / 3 : global_table, whole});
        } else if (block == 0x21) {
            place += 2;
            skip_sub_blocks();
        } else {
            break;
        }
    }
    // stb_image gives no picture, and no reason, for a GIF without one.
    if (header.images.empty()) {
        return unreadable();
    }
    return std::nullopt;
}

// stb_image gives what it finds no data for in an image it decodes, or an
// index past the colour table, the colour 0.
Refusal judge_image(std::string_view file, const GifImage& image) {
    if (!image.whole) {
        return say(Id::picture_cut_short);
    }
    const std::uint64_t pixels = std::uint64_t{pet::load_le16(at(file, image.descriptor + 5))} *
                                 pet::load_le16(at(file, image.descriptor + 7));
    switch (walk_raster(image.raster, pixels, image.colours)) {
        case Raster::whole:
            break;
        case Raster::cut_short:
            return say(Id::picture_cut_short);
        case Raster::past_table:
            return say(Id::picture_bad_index);
        case Raster::damaged:
            return say(Id::picture_damaged);
    }
    return std::nullopt;
}

}  // namespace

PictureRead read_gif(std::string_view file, const SizeRule& rule, FramesWanted frames) {
    GifHeader header;
    Refusal refusal = read_header(file, header);
    if (!refusal) {
        refusal = judge_size(header.width, header.height, header.images.size(), rule);
    }
    const bool all = frames == FramesWanted::all && header.images.size() > 1;
    for (std::size_t image = 0; !refusal && image < (all ? header.images.size() : 1); ++image) {
        refusal = judge_image(file, header.images[image]);
    }
    if (refusal) {
        return refused(std::move(*refusal));
    }
    PictureRead read;
    if (all) {
        std::string why_not;
        auto images = decode_gif_frames(file, why_not);
        if (!images || images->size() != header.images.size()) {
            return refused(images ? unreadable() : say(Id::picture_undecodable, why_not));
        }
        read = {SourcePicture{}, {}};
        read.picture->kind = SourcePicture::Kind::gif;
        read.picture->image = std::move(images->front());
        read.picture->later_frames.assign(std::make_move_iterator(images->begin() + 1),
                                          std::make_move_iterator(images->end()));
        if (read.picture->image.width != static_cast<std::size_t>(header.width) ||
            read.picture->image.height != static_cast<std::size_t>(header.height)) {
            return refused(unreadable());
        }
    } else {
        read = decode(file, SourcePicture::Kind::gif, header.width, header.height);
    }
    if (read.picture) {
        read.picture->frame_count = header.images.size();
    }
    return read;
}

}  // namespace kit::formats
