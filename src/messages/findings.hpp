// The format's findings in words: what is wrong with a frame image, and what
// a good frame is.
#pragma once

#include "format/frame_header.hpp"
#include "messages/message.hpp"

namespace messages {

// "24 bits per pixel; a frame needs 8 (256 colours)"
Message frame_fault(const pet::FrameFault& fault);

// What was found alone: "24 bits per pixel".
Message frame_fault_found(const pet::FrameFault& fault);

// "64×64, 8 bits per pixel, 256 colours, rows bottom-up"
Message frame_good();

}  // namespace messages
