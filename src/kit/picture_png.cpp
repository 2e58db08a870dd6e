// A PNG: its signature and chunks (png_chunk.hpp). IHDR comes first; the
// palette (PLTE) and the opacities (tRNS) come before the image data (IDAT),
// which may be split over several chunks and is one zlib stream of rows:
// each row a filter byte and its pixels' bytes, each byte stored as its
// difference from a prediction made of the bytes to its left and above. An
// interlaced picture is seven smaller pictures, each stored so.
//
// petkit decodes PNG itself: the image data is inflated once, a row at a
// time, into no more than the header's size implies (a small file could
// otherwise ask for gigabytes), and each row goes straight into the picture.
#include <array>
#include <cstdlib>
#include <vector>

#include "format/layout.hpp"
#include "kit/inflater.hpp"
#include "kit/picture_formats.hpp"
#include "kit/png_chunk.hpp"

namespace kit::formats {
namespace {

using messages::Id;
using messages::message_of;

enum ColourType : unsigned { grey = 0, rgb = 2, indexed = 3, grey_alpha = 4, rgba = 6 };

struct PngHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned depth = 0;  // bits a sample
    unsigned colour_type = 0;
    unsigned channels = 0;
    bool interlaced = false;
    std::vector<Rgba> palette;
    // Of a grey or RGB picture: the one colour that is transparent, as
    // samples at the picture's depth.
    std::optional<std::array<unsigned, 3>> transparent;
    std::vector<std::string_view> data;  // the IDAT chunks' data, in order
};

// The depths each colour type may have, and its samples a pixel.
bool depth_allowed(unsigned colour_type, unsigned depth) {
    switch (colour_type) {
        case grey:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case indexed:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case rgb:
        case grey_alpha:
        case rgba:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

unsigned channels_of(unsigned colour_type) {
    switch (colour_type) {
        case grey:
        case indexed:
            return 1;
        case grey_alpha:
            return 2;
        case rgb:
            return 3;
        default:
            return 4;
    }
}

Refusal read_header(std::string_view file, PngHeader& header) {
    constexpr std::size_t kHeaderSize = 13;
    bool seen_header = false;
    bool seen_end = false;
    std::string_view transparency;
    for (std::size_t chunk = kPngSignature.size(); file.size() - chunk >= kChunkFrameSize;) {
        const std::uint32_t length = load_be32(at(file, chunk));
        const std::size_t data_at = chunk + kChunkLengthSize + kChunkTypeSize;
        if (length > file.size() - data_at - kChunkCrcSize) {
            return message_of(Id::picture_cut_short);
        }
        const std::string_view type = file.substr(chunk + kChunkLengthSize, kChunkTypeSize);
        const std::string_view data = file.substr(data_at, length);
        if (png_crc(file.substr(chunk + kChunkLengthSize, kChunkTypeSize + std::size_t{length})) !=
            load_be32(at(file, data_at + length))) {
            return message_of(Id::picture_damaged);
        }
        if (type == "IHDR") {
            if (length < kHeaderSize) {
                return unreadable();
            }
            header.width = load_be32(at(data, 0));
            header.height = load_be32(at(data, 4));
            header.depth = *at(data, 8);
            header.colour_type = *at(data, 9);
            header.interlaced = *at(data, 12) != 0;
            seen_header = true;
        } else if (type == "PLTE" && length % 3 == 0) {
            header.palette.clear();
            for (std::size_t i = 0; i < length / 3 && i < pet::kColourCount; ++i) {
                header.palette.push_back(
                    {*at(data, 3 * i), *at(data, 3 * i + 1), *at(data, 3 * i + 2), 255});
            }
        } else if (type == "tRNS") {
            transparency = data;
        } else if (type == "CgBI") {
            // Apple's PNG for iPhones, whose image data is no zlib stream.
            return unreadable();
        } else if (type == "IDAT") {
            header.data.push_back(data);
        } else if (type == "IEND") {
            seen_end = true;
            break;
        }
        chunk = data_at + length + kChunkCrcSize;
    }
    if (!seen_header || !depth_allowed(header.colour_type, header.depth)) {
        return unreadable();
    }
    if (!seen_end) {
        return message_of(Id::picture_cut_short);
    }
    header.channels = channels_of(header.colour_type);
    const auto sample = [&transparency](std::size_t i) {
        return static_cast<unsigned>(*at(transparency, 2 * i)) << 8 | *at(transparency, 2 * i + 1);
    };
    if (header.colour_type == indexed) {
        for (std::size_t i = 0; i < transparency.size() && i < header.palette.size(); ++i) {
            header.palette[i].alpha = *at(transparency, i);
        }
    } else if (header.colour_type == grey && transparency.size() >= 2) {
        header.transparent = {sample(0), 0, 0};
    } else if (header.colour_type == rgb && transparency.size() >= 6) {
        header.transparent = {sample(0), sample(1), sample(2)};
    }
    return std::nullopt;
}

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

// Adds to each byte of a row its prediction, made from the byte to its left
// (`step` bytes back, the bytes of a whole pixel), the one above and the one
// above that on the left, 0 where there is none.
template <typename Predict>
void add_predictions(unsigned char* row, const unsigned char* above, std::size_t size,
                     std::size_t step, Predict predict) {
    for (std::size_t i = 0; i < size; ++i) {
        const int left = i >= step ? row[i - step] : 0;
        const int corner = i >= step ? above[i - step] : 0;
        row[i] = static_cast<unsigned char>(row[i] + predict(left, int{above[i]}, corner));
    }
}

// Undoes a row's filter, given the row above (all zeros above the first);
// false for a filter PNG has not.
bool unfilter(unsigned filter, unsigned char* row, const unsigned char* above, std::size_t size,
              std::size_t step) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            add_predictions(row, above, size, step, [](int left, int, int) { return left; });
            return true;
        case 2:
            add_predictions(row, above, size, step, [](int, int up, int) { return up; });
            return true;
        case 3:
            add_predictions(row, above, size, step,
                            [](int left, int up, int) { return (left + up) / 2; });
            return true;
        case 4:
            add_predictions(row, above, size, step, [](int left, int up, int corner) {
                const int guess = left + up - corner;
                const int to_left = std::abs(guess - left);
                const int to_up = std::abs(guess - up);
                const int to_corner = std::abs(guess - corner);
                return to_left <= to_up && to_left <= to_corner ? left
                       : to_up <= to_corner                     ? up
                                                                : corner;
            });
            return true;
        default:
            return false;
    }
}

// Sample `index` of a row of samples of `depth` bits, packed from the high
// bit down, 16-bit ones big-endian.
unsigned sample_at(const unsigned char* row, std::size_t index, unsigned depth) {
    if (depth == 16) {
        return static_cast<unsigned>(row[2 * index]) << 8 | row[2 * index + 1];
    }
    if (depth == 8) {
        return row[index];
    }
    const std::size_t bit = index * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// A sample as 8 bits: a 16-bit one by its high byte, a smaller one scaled
// to the full range.
std::uint8_t eight_bits(unsigned value, unsigned depth) {
    if (depth == 16) {
        return static_cast<std::uint8_t>(value >> 8);
    }
    return static_cast<std::uint8_t>(value * 255 / ((1u << depth) - 1));
}

Refusal decode_rows(const PngHeader& header, Image& image) {
    Inflater inflater(header.data);
    const unsigned depth = header.depth;
    const unsigned channels = header.channels;
    const std::size_t step = std::max<std::size_t>(1, channels * depth / 8);
    std::vector<unsigned char> row;
    std::vector<unsigned char> above;
    const auto* passes = header.interlaced ? std::begin(kAdam7) : &kWhole;
    const auto* passes_end = header.interlaced ? std::end(kAdam7) : &kWhole + 1;
    for (const Pass* pass = passes; pass != passes_end; ++pass) {
        const std::uint64_t width = pass->width(image.width);
        const std::uint64_t height = pass->height(image.height);
        if (width == 0 || height == 0) {
            continue;
        }
        const auto size = static_cast<std::size_t>((width * channels * depth + 7) / 8);
        // Each buffer holds a row as stored: its filter byte, then its bytes.
        row.resize(1 + size);
        above.assign(1 + size, 0);
        for (std::uint64_t y = 0; y < height; ++y) {
            if (!inflater.read(row.data(), row.size()) ||
                !unfilter(row[0], row.data() + 1, above.data() + 1, size, step)) {
                return message_of(Id::picture_damaged);
            }
            const unsigned char* samples = row.data() + 1;
            Rgba* out = &image.pixels[(pass->y + y * pass->dy) * image.width + pass->x];
            if (header.colour_type == rgba && depth == 8) {
                // The picture most often read, whose samples are its pixels.
                for (std::uint64_t x = 0; x < width; ++x, out += pass->dx, samples += 4) {
                    *out = {samples[0], samples[1], samples[2], samples[3]};
                }
                above.swap(row);
                continue;
            }
            for (std::uint64_t x = 0; x < width; ++x, out += pass->dx) {
                const std::size_t first = x * channels;
                const auto value = [&](unsigned channel) {
                    return sample_at(samples, first + channel, depth);
                };
                switch (header.colour_type) {
                    case indexed: {
                        const unsigned index = value(0);
                        if (index >= header.palette.size()) {
                            return message_of(Id::picture_bad_index);
                        }
                        *out = header.palette[index];
                        break;
                    }
                    case grey: {
                        const std::uint8_t level = eight_bits(value(0), depth);
                        const bool clear =
                            header.transparent && value(0) == (*header.transparent)[0];
                        *out = {level, level, level, static_cast<std::uint8_t>(clear ? 0 : 255)};
                        break;
                    }
                    case grey_alpha: {
                        const std::uint8_t level = eight_bits(value(0), depth);
                        *out = {level, level, level, eight_bits(value(1), depth)};
                        break;
                    }
                    case rgb: {
                        const bool clear = header.transparent &&
                                           value(0) == (*header.transparent)[0] &&
                                           value(1) == (*header.transparent)[1] &&
                                           value(2) == (*header.transparent)[2];
                        *out = {eight_bits(value(0), depth), eight_bits(value(1), depth),
                                eight_bits(value(2), depth),
                                static_cast<std::uint8_t>(clear ? 0 : 255)};
                        break;
                    }
                    default:
                        *out = {eight_bits(value(0), depth), eight_bits(value(1), depth),
                                eight_bits(value(2), depth), eight_bits(value(3), depth)};
                }
            }
            above.swap(row);
        }
    }
    switch (inflater.end()) {
        case Inflater::End::exact:
            return std::nullopt;
        case Inflater::End::more:
            return message_of(Id::picture_bad_data);
        case Inflater::End::damaged:
            break;
    }
    return message_of(Id::picture_damaged);
}

// The picture of a header that was read and judged.
PictureRead decoded(PngHeader& header) {
    SourcePicture picture;
    picture.kind = SourcePicture::Kind::png;
    picture.image.width = static_cast<std::size_t>(header.width);
    picture.image.height = static_cast<std::size_t>(header.height);
    picture.image.pixels.resize(picture.image.width * picture.image.height);
    if (auto damage = decode_rows(header, picture.image)) {
        return refused(std::move(*damage));
    }
    if (header.colour_type == indexed && !header.palette.empty()) {
        picture.palette = std::move(header.palette);
    }
    return {std::move(picture), {}};
}

}  // namespace

PictureRead read_png(std::string_view file, const SizeRule& rule) {
    PngHeader header;
    Refusal refusal = read_header(file, header);
    if (!refusal) {
        refusal = judge_size(header.width, header.height, 1, rule);
    }
    if (refusal) {
        return refused(std::move(*refusal));
    }
    return decoded(header);
}

PictureRead read_png_of_size(std::string_view file, std::size_t width, std::size_t height) {
    if (file.substr(0, kPngSignature.size()) != kPngSignature) {
        return refused(unreadable());
    }
    PngHeader header;
    if (Refusal refusal = read_header(file, header)) {
        return refused(std::move(*refusal));
    }
    if (header.width != static_cast<std::int64_t>(width) ||
        header.height != static_cast<std::int64_t>(height)) {
        return refused(message_of(Id::picture_other_size, header.width, header.height, width, height));
    }
    return decoded(header);
}

}  // namespace kit::formats
