// The twenty frames of one picture that holds them all, which petkit split
// writes and the studio's sheet drop too.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "format/frame.hpp"
#include "format/layout.hpp"
#include "kit/picture.hpp"
#include "messages/message.hpp"

namespace kit {

// A 4 × 5 grid of frames (256 × 320, rows in the file table's order), a
// strip of the twenty side by side (1280 × 64) or one above the other
// (64 × 1280), each perhaps enlarged, or a sheet petkit sheet drew, at any
// scale.
struct SheetShape {
    enum class Kind { grid, row, column, sheet };
    Kind kind = Kind::grid;
    std::size_t scale = 1;
};
std::optional<SheetShape> sheet_shape(std::size_t width, std::size_t height);

// Whether a picture of this size is one of those shapes; the refusal,
// naming its size, if not.
std::optional<messages::Message> judge_sheet_size(const PictureSize& size);

struct Split {
    std::optional<std::array<pet::Picture, pet::kFrameCount>> frames;
    // What was read ("a 4×5 grid enlarged 2×"); or else why nothing was:
    // the words that follow the picture's name, or for each refused part,
    // the part's frame and its refusal.
    std::vector<messages::Message> text;
    std::vector<std::pair<std::size_t, messages::Message>> refused_parts;
};

Split split_picture(std::string_view file, const std::optional<pet::Colour>& background);

}  // namespace kit
