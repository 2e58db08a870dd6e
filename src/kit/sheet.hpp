// The sheet, the whole pet in one picture: its frames read from a folder or
// a pet, and the sheet drawn at scale 1, which the PNG writer enlarges.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "format/layout.hpp"
#include "kit/image.hpp"
#include "kit/png_writer.hpp"
#include "messages/message.hpp"

namespace kit {

// The frames to draw; a missing one is drawn crossed out.
using SheetFrames = std::array<std::optional<pet::Picture>, pet::kFrameCount>;

// Reads the frames of a folder; a line for each that is missing or not
// right, which is left out.
std::vector<messages::Message> read_folder_frames(const pet::Folder& folder, SheetFrames& frames);

// Reads the frames of a pet, likewise; nothing, and why not, if it is no
// whole pet data file.
std::optional<std::vector<messages::Message>> read_pet_frames(const std::filesystem::path& path,
                                                              SheetFrames& frames,
                                                              messages::Message& why_not);

Image draw_sheet(const SheetFrames& frames);

// The tile drawn for a frame that is missing or not right: empty, crossed
// out, and labelled with the frame's file name.
Image crossed_tile(std::size_t frame);

}  // namespace kit
