// Hostile bytes as an Aseprite sheet's JSON: what read_aseprite accepts must
// hold together (a picture beside the JSON, every frame inside the frame it
// was cut from, every tagged direction four frames that exist), and the
// frames it gives are cut from a picture with split_aseprite, with and
// without a background and for each direction alone.
//
// The picture is always the same: a sheet of twenty 64 × 64 frames in a grid
// of 256 × 320, of a few dozen colours so that no frame needs the quantizer.
// A frame of the JSON may say it was cut from one of up to 1024 × 1024,
// which petkit takes; twenty of those take too long here, so frames are cut
// only while the ones they were cut from are small.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "format/frame.hpp"
#include "format/layout.hpp"
#include "kit/aseprite.hpp"
#include "kit/image.hpp"
#include "kit/png_writer.hpp"
#include "kit/split.hpp"

namespace {

constexpr std::size_t kMostSourcePixels = 128 * 128;

const std::string& sheet_picture() {
    static const std::string picture = [] {
        kit::Image image{256, 320, {}};
        image.pixels.reserve(image.width * image.height);
        for (std::size_t y = 0; y < image.height; ++y) {
            for (std::size_t x = 0; x < image.width; ++x) {
                const auto frame = static_cast<std::uint8_t>(y / 64 * 4 + x / 64);
                const auto shade = static_cast<std::uint8_t>((x + y) / 16 % 2);
                image.pixels.push_back({static_cast<std::uint8_t>(frame * 12),
                                        static_cast<std::uint8_t>(shade * 200), 40, 255});
            }
        }
        return kit::encode_png(image);
    }();
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    kit::is_json(json);
    const kit::AsepriteRead read = kit::read_aseprite(json);
    if (!read.sheet) {
        return 0;
    }
    const kit::AsepriteSheet& sheet = *read.sheet;
    if (sheet.image.empty() || sheet.image.find_first_of("/\\:") != std::string::npos ||
        sheet.frames.empty() || sheet.tags.refusal) {
        std::abort();
    }
    bool small = true;
    for (const kit::AsepriteFrame& frame : sheet.frames) {
        if (frame.at_x + frame.width > frame.source_width ||
            frame.at_y + frame.height > frame.source_height) {
            std::abort();
        }
        small = small && frame.source_width * frame.source_height <= kMostSourcePixels;
    }
    for (const auto& first : sheet.tags.first) {
        if (first && *first + pet::kStepsPerRow > sheet.frames.size()) {
            std::abort();
        }
    }
    if (!small) {
        return 0;
    }
    // The last byte, which is seldom part of the JSON that matters, chooses
    // the background and the direction.
    const std::uint8_t choice = data[size - 1];
    const std::optional<pet::Colour> background =
        (choice & 1) != 0 ? std::optional(pet::Colour{1, 2, 3}) : std::nullopt;
    const std::size_t row = choice / 2 % (pet::kRowCount + 1);
    kit::split_aseprite(sheet, sheet_picture(), background,
                        row < pet::kRowCount ? std::optional(row) : std::nullopt);
    return 0;
}
