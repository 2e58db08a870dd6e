// The user's action "palette": the twenty frames rewritten with one palette,
// every pixel keeping its colour, those that change written together. petkit
// palette --unify and the studio's palette both make it.
#pragma once

#include "files/folder.hpp"
#include "kit/plan.hpp"

namespace kit {

// Each frame missing or not right is refused, with its frame, as what is
// said of it; frames whose colours one palette cannot hold are refused as
// a whole. Plan::how says what was done, or that the frames share one
// palette already, and then nothing is written.
Plan plan_unified_palette(const pet::Folder& folder);

}  // namespace kit
