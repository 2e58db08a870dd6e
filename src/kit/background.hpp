// The pet's own background: what pictures with see-through pixels are laid
// over where no background colour is named. A pet program that shows one
// palette entry through finds it in the same place in every frame, entry 0,
// so the colour the folder's good frames agree on there is the pet's
// background so far.
#pragma once

#include <optional>
#include <string>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/plan.hpp"

namespace kit {

// Palette entry 0 of the folder's good frames, where there is at least one
// and they all agree on it.
std::optional<pet::Colour> folder_background(const pet::Folder& folder);

// The question an action asks for a background, answered with the pet's
// own where the folder is open and its frames agree on one.
BackgroundQuestion ask_the_pet(const pet::Folder& folder);

// The line that tells what an action made, followed, where it laid pixels
// that are not opaque over the background the question gave, by what it
// laid them over.
messages::Message with_background(messages::Message line,
                                  const std::optional<Background>& background);

}  // namespace kit
