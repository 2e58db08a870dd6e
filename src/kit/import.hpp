// Importing a picture as a frame: 64×64 pixels exactly as the source shows
// them, in a frame's 256-colour palette.
//
// A source may be 64×64, or an exact enlargement of such a picture: every
// N×N block one colour. An indexed source (a palette bitmap or a palette
// PNG) keeps its palette's order and its pixel indices. Any other source of
// up to 256 colours gets exactly its colours, in the order they first
// appear; one of more gets the quantizer's 256. A pixel that is not opaque is
// refused unless a background colour is named: it is then laid over that
// colour, which takes palette entry 0 of every frame whose palette petkit
// chooses, so that a pet program that shows one entry through finds it in
// the same place in all of them.
//
// Palette entry 0 is what such a program shows through, so where a
// background is named it is the background's alone: only the pixels wholly
// see-through take it, and a pixel the picture shows in the background's
// colour takes an entry of its own of that colour. An indexed source keeps
// its indices only where its wholly see-through pixels are exactly those of
// its entry 0. Without a background, entry 0 is the colour of the top left
// pixel, and the pixels of that colour exactly take it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/picture.hpp"
#include "messages/message.hpp"

namespace kit {

struct Imported {
    std::optional<pet::Picture> picture;
    // How the picture was read and its colours kept, or else why it was
    // refused, as the words that follow its name ("is 65×64; a frame is
    // 64×64").
    messages::Message text;
    // Whether it was refused for pixels that are not opaque alone, which a
    // background colour would let through.
    bool wants_background = false;
    // What `text` says beyond how its colours were kept, each on its own,
    // for a sheet that says it once for all its frames: pixels of the
    // background's colour kept apart from entry 0, a palette reordered.
    std::vector<messages::Message> notes = {};
};

// Whether a picture of this size can be a frame: 64×64, or an enlargement
// of that up to the largest scale petkit reads; the refusal, naming its
// size, if not.
std::optional<messages::Message> judge_frame_size(const PictureSize& size);

// The frame of a whole picture file; of one read already, by
// read_picture(file, judge_frame_size).
Imported import_picture(std::string_view file, const std::optional<pet::Colour>& background);
Imported import_picture(const SourcePicture& source, const std::optional<pet::Colour>& background);

// The frame of the square of side 64 × scale at (left, top) of a picture.
Imported import_part(const SourcePicture& source, std::size_t left, std::size_t top,
                     std::size_t scale, const std::optional<pet::Colour>& background);

// A colour as six hexadecimal digits, red, green and blue, with or without
// a leading '#'; nothing for any other text.
std::optional<pet::Colour> parse_colour(std::string_view text);

// The bytes of a picture file, or else why it cannot be read, as the words
// that follow its name. A file far larger than any picture petkit reads is
// not read into memory.
std::optional<std::string> read_picture_file(const std::filesystem::path& path,
                                             messages::Message& why_not);
std::optional<std::string> read_picture_file(const pet::Folder& folder, std::string_view name,
                                             messages::Message& why_not);

// The enlargement of 64×64 a picture of this size is, or nothing.
std::optional<std::size_t> enlargement(std::size_t width, std::size_t height);

}  // namespace kit
