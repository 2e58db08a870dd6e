// A frame of a folder, read for the commands that draw, flip or recolour
// it: its picture, or why there is none.
#pragma once

#include <cstddef>
#include <optional>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "messages/message.hpp"

namespace kit {

// Frame k's picture; nothing where its image is missing or not a good frame,
// and then why_not names it, "r02.bmp (frame 5): missing".
std::optional<pet::Picture> read_folder_frame(const pet::Folder& folder, std::size_t frame,
                                              messages::Message& why_not);

}  // namespace kit
