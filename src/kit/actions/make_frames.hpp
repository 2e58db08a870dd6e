// The user's action "make the frames": the pictures beside the frames,
// named like them (f01.png, R02.GIF; see frame_pictures), made into those
// frames as the action "frame" makes them; or the drawing program's file
// beside them (see drawing_beside), made into all of them as the action
// "split" makes them. The studio's Make the frames.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/plan.hpp"

namespace kit {

// Whether the picture beside a frame waits to be made into it: its frame is
// missing, or older than it (the picture was saved again since).
bool picture_newer(const pet::Folder& folder, std::size_t frame, const std::string& picture);

// The frames listed, or with no list every frame whose picture is newer. A
// frame listed with no picture beside it is refused, as a whole refusal.
Plan plan_make_frames(const pet::Folder& folder, const std::vector<std::size_t>& frames,
                      const std::optional<pet::Colour>& named, const BackgroundQuestion& ask);

// The frames of the drawing of that name in the folder, which the plan
// reads whole and notes that it read, first.
Plan plan_drawing_frames(const pet::Folder& folder, const std::string& drawing,
                         const std::optional<pet::Colour>& named, const BackgroundQuestion& ask);

}  // namespace kit
