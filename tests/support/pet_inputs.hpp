// Inputs for test cases, built from a few parameters, and the pet data file
// they must produce, worked out independently of petpack's code.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "format/layout.hpp"

namespace pet::test {

// The contents of the twenty frame images, in frame order.
using Frames = std::array<std::string, kFrameCount>;

// Twenty real bitmaps, each different in every block of its payload.
const Frames& default_frames();

// Eighty bytes, nearly all different from one another, beginning with 00
// (the terminator of the author text) and holding another 00 and an FF.
std::string default_prefix_run();

// Bytes that a template holds after its prefix run; petpack never reads them.
inline constexpr std::string_view kUnread = "unread tail: AUTHOR\0\xff";

// A template: `lead` (the header and the author text), then the prefix run,
// then the unread tail.
std::string make_template(std::string_view lead, std::string_view prefix_run,
                          std::string_view unread = kUnread);
std::string make_template(std::string_view lead);

// A header and author text for cases about something else: a 00 in the
// header, then the marker and a short author text.
inline constexpr char kPlainLeadBytes[] = "PET HEADER\0AUTHORsomebody";
inline constexpr std::string_view kPlainLead(kPlainLeadBytes, sizeof kPlainLeadBytes - 1);

// The pet data file for a template whose header and author text are its first
// `lead_size` bytes. Bytes that the template or a short image does not supply
// are 00.
std::string expected_pet(std::string_view template_bytes, std::size_t lead_size,
                         const Frames& frames);

// The pet data file for make_template(kPlainLead) and the default frames.
std::string plain_pet();

}  // namespace pet::test
