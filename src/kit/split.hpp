// The frames of one picture that holds several, which petkit split writes
// and the studio's sheet drop too: the twenty frames of a pet, or the four
// of one direction.
//
// A picture holds them as a grid of cells, each a frame or an exact
// enlargement of one, in frame order left to right and then down, perhaps
// with a margin around the grid and a gap between its cells, all one colour
// or see-through: twenty as 4 × 5 (a direction a row, as petkit draws
// them), 5 × 4, 2 × 10, 10 × 2, 20 × 1 or 1 × 20; a direction's four as
// 4 × 1 or 1 × 4. Or as a sheet petkit sheet drew, at any scale; or as an
// animated GIF of twenty frames, or of four; or as an Aseprite sheet's JSON
// and its picture.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "format/frame.hpp"
#include "kit/aseprite.hpp"
#include "kit/picture.hpp"
#include "messages/message.hpp"

namespace kit {

struct Split {
    // Every frame read, by its frame number; none where any part was
    // refused.
    std::vector<std::pair<std::size_t, pet::Picture>> frames;
    // What was read ("a 5×4 grid of frames enlarged 2×"); or else why
    // nothing was: the words that follow the picture's name, or for each
    // part refused, its frame and its refusal.
    std::vector<messages::Message> text;
    std::vector<std::pair<std::size_t, messages::Message>> refused_parts;
    // What the user is told beside the frames written, each a line of its
    // own: a direction no tag names, tags not used, colours kept apart from
    // palette entry 0.
    std::vector<messages::Message> notes;
    // Whether every part refused was refused for pixels that are not opaque
    // alone, which a background colour would let through.
    bool wants_background = false;

    [[nodiscard]] bool done() const { return !frames.empty(); }
};

// Whether a picture of this size may hold the twenty frames, or a
// direction's four where `row` is given; the refusal, naming its size and
// what is read, if not.
std::optional<messages::Message> judge_sheet_size(const PictureSize& size,
                                                  std::optional<std::size_t> row = std::nullopt);

// A picture that may hold the twenty frames, or a direction's four where
// `row` is given, judged by its size before any pixel is decoded; every
// frame of an animated GIF.
PictureRead read_sheet(std::string_view file, std::optional<std::size_t> row = std::nullopt);

// The twenty frames of a picture, or the four of the direction `row`: of
// its file, or of the picture read_sheet() read, which may be split again
// over another colour (of a sheet petkit drew, its palette is let go).
Split split_picture(std::string_view file, const std::optional<pet::Colour>& background,
                    std::optional<std::size_t> row = std::nullopt);
Split split_picture(SourcePicture& source, const std::optional<pet::Colour>& background,
                    std::optional<std::size_t> row = std::nullopt);

// Why an Aseprite sheet's frames, as its JSON gives them, cannot be the
// pet's twenty, or the direction's four; nothing where they can. Judged
// before its picture is read.
std::optional<messages::Message> judge_aseprite(const AsepriteSheet& sheet,
                                                std::optional<std::size_t> row = std::nullopt);

// The picture an Aseprite sheet's JSON names, of any size a picture may have.
PictureRead read_aseprite_picture(const AsepriteSheet& sheet, std::string_view picture);

// The frames of an Aseprite sheet, as its JSON gives them, from the picture
// the JSON names: its file, or the picture read_aseprite_picture() read.
Split split_aseprite(const AsepriteSheet& sheet, std::string_view picture,
                     const std::optional<pet::Colour>& background,
                     std::optional<std::size_t> row = std::nullopt);
Split split_aseprite(const AsepriteSheet& sheet, const SourcePicture& source,
                     const std::optional<pet::Colour>& background,
                     std::optional<std::size_t> row = std::nullopt);

}  // namespace kit
