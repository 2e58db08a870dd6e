// The folder as the page shows it: the state (api.md), and each good frame
// as a picture.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "messages/message.hpp"
#include "studio/http.hpp"
#include "studio/served_folder.hpp"

namespace studio {

Response state(const ServedFolder& served, messages::Language language);

// Frame k as a PNG, where it is a good frame.
std::optional<std::string> frame_png(const ServedFolder& served, std::size_t frame);

}  // namespace studio
