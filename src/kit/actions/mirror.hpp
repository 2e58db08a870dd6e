// The user's action "mirror": one direction's four frames flipped left to
// right, as another direction's, written together. petkit mirror and the
// studio's mirror both make it.
#pragma once

#include <cstddef>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/plan.hpp"

namespace kit {

// The picture flipped left to right: each row's indices in the other
// order, the palette as it was.
pet::Picture flipped(const pet::Picture& picture);

// Each frame of the row `from` that is missing or not right is refused,
// with its frame, as what is said of it; then nothing is written.
Plan plan_mirror(const pet::Folder& folder, std::size_t from, std::size_t to);

}  // namespace kit
