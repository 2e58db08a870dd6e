// A binary PNM: "P5" (grey) or "P6" (colour), then width, height and the
// largest value, each after white space and comments, then the pixels.
// Read as stb_image reads it: a character at a time, taking the one after
// each number with it, a comment up to a line's end, and a number of all
// its digits, none of which it may overflow an int with.
#include <climits>

#include "kit/picture_formats.hpp"

namespace kit::formats {
namespace {

using messages::Id;
using messages::message_of;

struct PnmHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t largest = 0;  // which stb_image takes to be 255, whatever it is
    std::uint64_t pixels_at = 0;
    std::uint64_t pixels_size = 0;
};

Refusal read_header(std::string_view file, PnmHeader& header) {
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
        return message_of(Id::picture_sixteen_bit);
    }
    if (fields[2] == 0) {
        return unreadable();
    }
    header.largest = fields[2];
    header.width = fields[0];
    header.height = fields[1];
    const std::uint64_t channels = file[1] == '6' ? 3 : 1;
    header.pixels_at = place;
    header.pixels_size = static_cast<std::uint64_t>(header.width) *
                         static_cast<std::uint64_t>(header.height) * channels;
    return std::nullopt;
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

PictureRead read_pnm(std::string_view file, const SizeRule& rule) {
    PnmHeader header;
    Refusal refusal = read_header(file, header);
    if (!refusal) {
        refusal = judge_size(header.width, header.height, 1, rule);
    }
    // stb_image leaves the pixels it finds no bytes for as the memory it was
    // given.
    if (!refusal) {
        refusal = judge_data_present(file, header.pixels_at, header.pixels_size);
    }
    if (refusal) {
        return refused(std::move(*refusal));
    }
    PictureRead read = decode(file, SourcePicture::Kind::pnm, header.width, header.height);
    if (read.picture && !scale_pnm(read.picture->image, header.largest)) {
        return refused(message_of(Id::picture_above_largest, header.largest));
    }
    return read;
}

}  // namespace kit::formats
