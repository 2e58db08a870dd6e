// Importing a picture as a frame: 64×64 pixels exactly as the source shows
// them, in a frame's 256-colour palette.
//
// An indexed source (a palette bitmap or a palette PNG) keeps its palette's
// order and its pixel indices. Any other source of up to 256 colours gets
// exactly its colours, in the order they first appear; one of more gets the
// quantizer's 256. A pixel that is not opaque is refused unless a background
// colour is named, over which it is then laid.
#pragma once

#include <optional>
#include <string_view>

#include "format/frame.hpp"
#include "messages/message.hpp"

namespace petkit {

struct Imported {
    std::optional<pet::Picture> picture;
    // How the colours were kept, or else why the picture was refused, as the
    // words that follow its name ("is 65×64; a frame is 64×64").
    messages::Message text;
};

Imported import_picture(std::string_view file, const std::optional<pet::Colour>& background);

}  // namespace petkit
