// A frame of a folder, read for the actions that draw, flip, recolour or
// show it: its picture, or why there is none.
#pragma once

#include <cstddef>
#include <optional>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "messages/message.hpp"

namespace kit {

struct FolderFrame {
    std::optional<pet::Picture> picture;
    // Why there is none, where there is none: "missing", or its first fault.
    messages::Message fault;
};

// Frame k's picture, where its image is a good frame.
FolderFrame read_good_frame(const pet::Folder& folder, std::size_t frame);

// A finding of frame k, named: "r02.bmp (frame 5): missing".
messages::Message frame_finding(std::size_t frame, const messages::Message& finding);

// Frame k's picture; nothing where its image is missing or not a good frame,
// and then why_not names it, "r02.bmp (frame 5): missing".
std::optional<pet::Picture> read_folder_frame(const pet::Folder& folder, std::size_t frame,
                                              messages::Message& why_not);

}  // namespace kit
