// The frames of a folder as an animation: one row's four frames in turn, or
// the five rows side by side, each step of them in turn; written as an
// animated GIF or APNG, enlarged a whole number of times, that loops for
// ever.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "messages/message.hpp"

namespace kit {

// Frames a second: at most as many as a GIF's delays can show.
inline constexpr std::size_t kMinFps = 1;
inline constexpr std::size_t kMaxFps = 50;
inline constexpr std::size_t kDefaultFps = 4;

struct Animation {
    // The row shown alone; nothing for all five side by side.
    std::optional<std::size_t> row;
    // For each frame of the animation, the frame numbers shown, left to
    // right, and their pictures.
    std::vector<std::vector<std::size_t>> shown;
    std::vector<std::vector<pet::Picture>> pictures;
    // The frames missing or not right, each named; nothing else then.
    std::vector<messages::Message> problems;

    [[nodiscard]] std::size_t width() const;  // at scale 1
    [[nodiscard]] std::size_t height() const;
};
Animation read_animation(const pet::Folder& folder, std::optional<std::size_t> row);

enum class AnimationKind { gif, apng };
// What a file of this name is to hold, by its extension: .gif or .png.
std::optional<AnimationKind> animation_kind(const std::filesystem::path& path);

// Why the animation cannot be a GIF: the frames shown together that use
// more colours than a GIF frame's colour table holds.
std::optional<messages::Message> gif_refusal(const Animation& animation);

using AnimationSink = std::function<std::error_code(std::string_view bytes)>;

// Each frame shown 1 / fps of a second, every pixel a square of scale ×
// scale of its exact colour; each frame after the first is written as the
// rectangle in which it differs from the one before, laid over it. A GIF
// has one colour table of the colours all its frames use, where they are
// at most 256, and else each frame a table of the colours its rectangle
// uses; an APNG is a palette picture of the colours its frames use where
// they are at most 256, and red, green and blue otherwise.
std::error_code write_gif(const Animation& animation, std::size_t fps, std::size_t scale,
                          const AnimationSink& sink);
std::error_code write_apng(const Animation& animation, std::size_t fps, std::size_t scale,
                           const AnimationSink& sink);

}  // namespace kit
