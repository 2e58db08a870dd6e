// What the fuzz targets of the drawing programs' files share: hostile bytes
// read as a drawing with every frame, what is read checked to hold
// together, and a small drawing's frames made into a pet's, as petkit
// frame and petkit split make them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "format/layout.hpp"
#include "kit/import.hpp"
#include "kit/picture.hpp"
#include "kit/split.hpp"

namespace pet::fuzz {

// A drawing of up to this many pixels in all its frames is read; one that
// is more is refused by its size, as petkit refuses what a rule does not
// take.
inline constexpr std::size_t kMostDrawnPixels = std::size_t{1} << 20;

inline void read_drawing(const std::uint8_t* data, std::size_t size,
                         kit::SourcePicture::Kind kind) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kit::SizeRule small = [](const kit::PictureSize& picture) {
        return picture.width * picture.height * picture.frames <= kMostDrawnPixels
                   ? std::nullopt
                   : std::optional(messages::message_of(messages::Id::picture_unknown));
    };
    const kit::PictureRead read = kit::read_picture(bytes, small, kit::FramesWanted::all);
    if (!read.picture) {
        return;
    }
    const kit::SourcePicture& picture = *read.picture;
    // Mutated bytes may make a picture of another kind, which its own
    // target reads.
    if (picture.kind != kind) {
        return;
    }
    if (picture.frame_count != 1 + picture.later_frames.size()) {
        std::abort();
    }
    const auto whole = [&picture](const kit::Image& image) {
        return image.width == picture.image.width && image.height == picture.image.height &&
               image.pixels.size() == image.width * image.height &&
               (image.indices.empty() || image.indices.size() == image.pixels.size()) &&
               image.indices.empty() == picture.image.indices.empty();
    };
    bool all_whole = whole(picture.image);
    for (const kit::Image& image : picture.later_frames) {
        all_whole = all_whole && whole(image);
    }
    if (!all_whole || (picture.palette && picture.palette->size() > pet::kColourCount) ||
        (!picture.image.indices.empty() && !picture.palette)) {
        std::abort();
    }
    for (const kit::FrameTag& tag : picture.tags) {
        if (!tag.from || !tag.to || *tag.from > *tag.to || *tag.to >= picture.frame_count) {
            std::abort();
        }
    }
    // The last byte, seldom one that matters, chooses the background and
    // the direction.
    const std::uint8_t choice = data[size - 1];
    const std::optional<pet::Colour> background =
        (choice & 1) != 0 ? std::optional(pet::Colour{1, 2, 3}) : std::nullopt;
    const std::size_t row_choice = choice / 2 % (pet::kRowCount + 1);
    const std::optional<std::size_t> row =
        row_choice < pet::kRowCount ? std::optional(row_choice) : std::nullopt;
    kit::import_picture(bytes, background);
    kit::split_picture(bytes, background, row);
}

}  // namespace pet::fuzz
