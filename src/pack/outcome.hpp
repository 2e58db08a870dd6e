// How a packing run ended, as data: whether it packed, why not, and the
// inputs it packed all the same that will not show right. The findings are
// messages of the catalog, which petpack and the studio each render.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include "format/frame_header.hpp"
#include "format/template.hpp"
#include "messages/message.hpp"

namespace petpack {

enum class Failure {
    template_unreadable,  // org.bin is missing, not a regular file or unreadable
    output_unavailable,   // pet.ZRV or a file beside it cannot be written
    template_malformed,   // org.bin ends before the marker or the terminator
    frame_missing,        // a frame image is missing, not a regular file or unreadable
    write_failed,
};

// A frame image that petpack packs all the same, but that will not show
// right, with its first fault.
struct FrameWarning {
    std::size_t frame;
    pet::FrameFault fault;
};

struct Outcome {
    std::optional<Failure> failure;  // nothing: it packed
    std::size_t frame = 0;           // the frame number, for Failure::frame_missing
    std::error_code error;           // the system's reason, where there is one
    std::uint64_t size = 0;          // of the pet written
    std::optional<pet::TemplateFault> template_warning;  // a template short of its prefix run
    std::vector<FrameWarning> frame_warnings;

    [[nodiscard]] bool packed() const { return !failure; }
};

// The message a run that did not pack ends with, as petpack has always
// printed it; nothing for one that packed.
std::optional<messages::Message> failure_message(const Outcome& outcome);

// A line for each input that will not show right: the template first, then
// the frames in order.
std::vector<messages::Message> warning_messages(const Outcome& outcome);

}  // namespace petpack
