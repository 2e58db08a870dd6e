// The format's findings in words: what is wrong with a frame image or a
// template, and what a good frame is.
#pragma once

#include <cstddef>

#include "format/frame_header.hpp"
#include "format/template.hpp"
#include "messages/message.hpp"

namespace messages {

// "24 bits per pixel; a frame needs 8 (256 colours)"
Message frame_fault(const pet::FrameFault& fault);

// What was found alone: "24 bits per pixel".
Message frame_fault_found(const pet::FrameFault& fault);

// A row's name in words, "front 2", row by row as pet::kRowNames has them.
Message row_words(std::size_t row);

// "64×64, 8 bits per pixel, 256 colours, rows bottom-up"
Message frame_good();

// What is wrong with a template: "no marker \"AUTHOR\"; petpack refuses it".
Message template_fault(const pet::TemplateFault& fault);

}  // namespace messages
