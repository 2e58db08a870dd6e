#include "kit/animate.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "format/layout.hpp"
#include "kit/apng_writer.hpp"
#include "kit/frames.hpp"
#include "kit/gif_writer.hpp"
#include "kit/palette.hpp"
#include "kit/words.hpp"
#include "messages/utf8.hpp"

namespace kit {
namespace {

using pet::kImageHeight;
using pet::kImageWidth;
using pet::kStepsPerRow;

constexpr std::size_t kRgbSize = 3;
static_assert(kMaxFps <= kMostGifFps);

// Row y of a frame of the animation enlarged `scale` times, as indices of
// the one palette made for its pictures: picture i's entries are
// one.entries[first + i].
void indices_row(const std::vector<pet::Picture>& pictures, const OnePalette& one,
                 std::size_t first, std::size_t y, std::size_t scale, std::uint8_t* row) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& entries = one.entries[first + i];
        const std::uint8_t* pixels = &pictures[i].pixels[y * kImageWidth];
        for (std::size_t x = 0; x < kImageWidth; ++x) {
            std::fill_n(row + (i * kImageWidth + x) * scale, scale, entries[pixels[x]]);
        }
    }
}

// The same row as red, green and blue bytes.
void rgb_row(const std::vector<pet::Picture>& pictures, std::size_t y, std::size_t scale,
             std::uint8_t* row) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const pet::Picture& picture = pictures[i];
        const std::uint8_t* pixels = &picture.pixels[y * kImageWidth];
        for (std::size_t x = 0; x < kImageWidth; ++x) {
            const pet::Colour& colour = picture.palette[pixels[x]];
            std::uint8_t* at = row + (i * kImageWidth + x) * scale * kRgbSize;
            for (std::size_t copy = 0; copy < scale; ++copy) {
                at[copy * kRgbSize] = colour.red;
                at[copy * kRgbSize + 1] = colour.green;
                at[copy * kRgbSize + 2] = colour.blue;
            }
        }
    }
}

}  // namespace

std::size_t Animation::width() const {
    return (shown.empty() ? 0 : shown.front().size()) * kImageWidth;
}

std::size_t Animation::height() const { return kImageHeight; }

Animation read_animation(const pet::Folder& folder, std::optional<std::size_t> row) {
    Animation animation;
    animation.row = row;
    animation.shown.resize(kStepsPerRow);
    animation.pictures.resize(kStepsPerRow);
    const std::size_t first_row = row ? *row : 0;
    const std::size_t end_row = row ? *row + 1 : pet::kRowCount;
    for (std::size_t shown_row = first_row; shown_row < end_row; ++shown_row) {
        for (std::size_t step = 0; step < kStepsPerRow; ++step) {
            const std::size_t frame = shown_row * kStepsPerRow + step;
            Message why_not;
            auto picture = read_folder_frame(folder, frame, why_not);
            if (!picture) {
                animation.problems.push_back(std::move(why_not));
                continue;
            }
            animation.shown[step].push_back(frame);
            animation.pictures[step].push_back(std::move(*picture));
        }
    }
    return animation;
}

std::optional<AnimationKind> animation_kind(const std::filesystem::path& path) {
    const std::string extension = messages::lower_case_extension(path);
    if (extension == ".gif") {
        return AnimationKind::gif;
    }
    if (extension == ".png") {
        return AnimationKind::apng;
    }
    return std::nullopt;
}

std::optional<Message> gif_refusal(const Animation& animation) {
    for (std::size_t step = 0; step < animation.pictures.size(); ++step) {
        const OnePalette one = one_palette(pointers_to(animation.pictures[step]));
        if (!one.fits) {
            std::vector<std::string> names;
            for (const std::size_t frame : animation.shown[step]) {
                names.emplace_back(pet::frame_file(frame));
            }
            return say(Id::animate_gif_too_many, listed(names), one.colours, pet::kColourCount);
        }
    }
    return std::nullopt;
}

std::error_code write_gif(const Animation& animation, std::size_t fps, std::size_t scale,
                          const AnimationSink& sink) {
    const std::size_t width = animation.width() * scale;
    GifWriter gif(sink, width, animation.height() * scale);
    std::vector<std::uint8_t> row(width);
    for (const std::vector<pet::Picture>& pictures : animation.pictures) {
        const OnePalette one = one_palette(pointers_to(pictures));
        if (!one.fits) {
            return std::make_error_code(std::errc::invalid_argument);
        }
        if (auto error = gif.begin_frame(one.palette, gif_delay(fps))) {
            return error;
        }
        for (std::size_t y = 0; y < animation.height(); ++y) {
            indices_row(pictures, one, 0, y, scale, row.data());
            for (std::size_t copy = 0; copy < scale; ++copy) {
                if (auto error = gif.write_row(row.data())) {
                    return error;
                }
            }
        }
        if (auto error = gif.finish_frame()) {
            return error;
        }
    }
    return gif.finish();
}

std::error_code write_apng(const Animation& animation, std::size_t fps, std::size_t scale,
                           const AnimationSink& sink) {
    std::vector<const pet::Picture*> all;
    for (const std::vector<pet::Picture>& pictures : animation.pictures) {
        const auto some = pointers_to(pictures);
        all.insert(all.end(), some.begin(), some.end());
    }
    const OnePalette one = one_palette(all);
    const std::size_t width = animation.width() * scale;
    ApngWriter apng(sink, width, animation.height() * scale, animation.pictures.size(), fps,
                    one.fits ? std::optional(one.palette) : std::nullopt);
    std::vector<std::uint8_t> row(one.fits ? width : width * kRgbSize);
    std::size_t first = 0;
    for (const std::vector<pet::Picture>& pictures : animation.pictures) {
        if (auto error = apng.begin_frame()) {
            return error;
        }
        for (std::size_t y = 0; y < animation.height(); ++y) {
            if (one.fits) {
                indices_row(pictures, one, first, y, scale, row.data());
            } else {
                rgb_row(pictures, y, scale, row.data());
            }
            for (std::size_t copy = 0; copy < scale; ++copy) {
                if (auto error = apng.write_row(row.data())) {
                    return error;
                }
            }
        }
        if (auto error = apng.finish_frame()) {
            return error;
        }
        first += pictures.size();
    }
    return apng.finish();
}

}  // namespace kit
