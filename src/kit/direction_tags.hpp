// The directions a drawing's tags name, and which of its frames become which
// frames of the pet. A tag names a run of a drawing's frames (an Aseprite
// sheet's "frameTags", an .aseprite file's tags); a tag named for a
// direction holds that direction's four frames, in order.
//
// A tag names a direction when its name is one of these, its letters in any
// case, full-width letters and digits taken as their ASCII forms, and its
// spaces, '_' and '-' left out ("Front 2", "FRONT_2" and "正面２" are front2):
//
//   front  正面        right   右       left  左
//   back   後ろ うしろ  front2  正面2
//
// No other name is taken for a direction, however close: "walk_down" may be
// the front or the back, and a guess that is wrong writes every frame in
// the wrong place under a success. Such tags are named, never followed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/layout.hpp"
#include "messages/message.hpp"

namespace kit {

struct FrameTag {
    std::string name;
    // Its first and last frame, where the file gives them as whole numbers.
    std::optional<std::size_t> from;
    std::optional<std::size_t> to;
};

struct DirectionTags {
    // Each direction's first frame, where a tag names the direction.
    std::array<std::optional<std::size_t>, pet::kRowCount> first;
    // The names of all its tags, and of those that name no direction, in
    // the drawing's order.
    std::vector<std::string> names;
    std::vector<std::string> unused;
    // The directions no tag names, in order.
    std::vector<std::size_t> missing;
    // Why the tags cannot be followed, as the words that follow the
    // drawing's name: a direction's tag of frames the drawing does not
    // have, or of more or fewer than four, or a direction tagged twice.
    std::optional<messages::Message> refusal;
};

// The direction a tag's name names, if any.
std::optional<std::size_t> tag_direction(std::string_view name);

// The directions the tags of a drawing of `frame_count` frames name.
DirectionTags direction_tags(const std::vector<FrameTag>& tags, std::size_t frame_count);

struct ChosenFrames {
    // Which of the drawing's frames, in turn, become which frames of the pet.
    std::vector<std::pair<std::size_t, std::size_t>> frames;
    // What the user is told beside the frames written: each direction no tag
    // names (its frames are not written), and the tags not used.
    std::vector<messages::Message> notes;
    // Why no frame is taken, as the words that follow the drawing's name.
    std::optional<messages::Message> refusal;
};

// The frames a drawing of `frame_count` frames gives the pet, or the four of
// the direction `row`, as its tags say:
// - with tags that name directions, each such direction's four, and a note
//   for each direction no tag names and for the tags that name none; for
//   `row`, its tag's four, or none where another direction is tagged;
// - with no tag that names one, twenty frames in order, or for `row` a
//   drawing of four; but tags that name none refuse the twenty (their names
//   are said, never guessed at), and are named beside a direction's four.
ChosenFrames choose_frames(const DirectionTags& tags, std::size_t frame_count,
                           std::optional<std::size_t> row = std::nullopt);

}  // namespace kit
