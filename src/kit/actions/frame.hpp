// The user's action "frame": pictures made into frame images, each written
// under the name given in the folder. petkit frame makes them beside the
// pictures; the studio of a picture dropped on a frame, or named like one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/plan.hpp"

namespace kit {

struct PictureToFrame {
    GivenFile picture;
    std::string target;  // the frame image's name in the folder
};

// A picture is read once. One with pixels that are not opaque is laid over
// the colour named; where none is, over the one the question gives, asked
// once for all the pictures; where that is none too, it waits for a colour
// (Plan::wanting_background). A picture refused is named in Plan::refused,
// a frame made in Plan::made, the files in the pictures' order.
Plan plan_frames(const pet::Folder& folder, const std::vector<PictureToFrame>& pictures,
                 const std::optional<pet::Colour>& named, const BackgroundQuestion& ask);

}  // namespace kit
