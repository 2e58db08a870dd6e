// Hostile bytes as a picture someone drew: the header checks, stb_image's
// decoders and petkit's own (read_picture, and each frame of an animated GIF
// as it shows), the palette recovery and the choice of a frame's
// palette (import_picture, with and without a background), and the cutting
// of a sheet into twenty frames or a strip into a direction's four
// (split_picture): the riskiest code petkit runs.
//
// Each input is read once first. What that refuses, import_picture and
// split_picture refuse the same way, so only what it accepts goes on, and
// only while the picture is small: each of them decodes the picture again,
// and a picture of up to 5504 × 5504 is read in full by the first reading
// already. The quantizer takes a few milliseconds here for a picture of a
// few more than 256 colours, up to a hundred for one of 4096, where the rest
// of a frame takes a few: a picture of more than 256 colours is imported
// only while it has at most 512, and only once, and a sheet is split only
// while it has at most 256, so that no frame of it needs the quantizer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "format/layout.hpp"
#include "kit/import.hpp"
#include "kit/picture.hpp"
#include "kit/split.hpp"

namespace {

// The most colours of a picture that goes on to the quantizer.
constexpr std::size_t kMostQuantized = 512;
// The pixels of a scale-1 sheet (324 × 344) and a little more; a 256 × 256
// enlargement, a 4 × 5 grid (256 × 320) and strips (1280 × 64) fit too.
constexpr std::size_t kMostPixels = 128 * 1024;
// Of all the frames of an animated GIF: twenty frames of 128 × 128.
constexpr std::size_t kMostAnimationPixels = 20 * 128 * 128;

// How many colours, with their opacities, the image has, or `enough` if it
// has more.
std::size_t colours_in(const kit::Image& image, std::size_t enough) {
    std::vector<std::uint32_t> colours;
    colours.reserve(image.pixels.size());
    for (const kit::Rgba& pixel : image.pixels) {
        colours.push_back(std::uint32_t{pixel.red} << 24 | std::uint32_t{pixel.green} << 16 |
                          std::uint32_t{pixel.blue} << 8 | pixel.alpha);
    }
    std::sort(colours.begin(), colours.end());
    const auto distinct =
        static_cast<std::size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
    return std::min(distinct, enough);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Any size the readers take at all, so that every decoder is reached.
    const kit::PictureRead read =
        kit::read_picture(bytes, [](const kit::PictureSize&) { return std::nullopt; });
    if (!read.picture) {
        return 0;
    }
    const kit::Image& image = read.picture->image;
    if (image.pixels.size() > kMostPixels) {
        return 0;
    }
    // Every frame of an animated GIF, each laid over what the ones before
    // it left, while all of them together are small.
    if (read.picture->frame_count > 1 &&
        image.pixels.size() * read.picture->frame_count <= kMostAnimationPixels) {
        kit::read_picture(
            bytes, [](const kit::PictureSize&) { return std::nullopt; }, kit::FramesWanted::all);
    }
    // The input's last byte, which few decoders care about, chooses the
    // background: the picture's own first colour, so that the background is
    // also one of the frame's colours, or another; and for a picture the
    // quantizer takes, whether it has one.
    const std::uint8_t choice = data[size - 1];
    const kit::Rgba& first = image.pixels.front();
    const pet::Colour background =
        (choice & 1) != 0 ? pet::Colour{first.red, first.green, first.blue} : pet::Colour{1, 2, 3};
    const bool see_through = std::any_of(image.pixels.begin(), image.pixels.end(),
                                         [](const kit::Rgba& pixel) { return pixel.alpha != 255; });

    const std::size_t colours = colours_in(image, kMostQuantized + 1);
    if (colours > kMostQuantized) {
        return 0;
    }
    if (colours > pet::kColourCount) {
        kit::import_picture(bytes, (choice & 2) != 0 ? std::optional(background) : std::nullopt);
        return 0;
    }
    kit::import_picture(bytes, std::nullopt);
    kit::import_picture(bytes, background);
    // A sheet is split whole, or as the one direction the choice names
    // where it is a strip or an animated GIF of four.
    const std::size_t row_choice = choice / 4 % (pet::kRowCount + 1);
    const std::optional<std::size_t> row =
        row_choice < pet::kRowCount ? std::optional(row_choice) : std::nullopt;
    if (!kit::judge_sheet_size({image.width, image.height, read.picture->frame_count}, row)) {
        kit::split_picture(bytes, see_through ? std::optional(background) : std::nullopt, row);
    }
    return 0;
}
