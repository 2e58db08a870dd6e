// What the steps of a packing run share: how a step ended, and the one
// buffer in which the twenty frame records are put together.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <system_error>
#include <vector>

#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "format/template.hpp"

namespace petpack {

enum class Status {
    packed,
    template_unreadable,  // org.bin is missing, not a regular file or unreadable
    output_unavailable,   // pet.ZRV or a file beside it cannot be written
    template_malformed,   // org.bin ends before the marker or the terminator
    frame_missing,        // a frame image is missing, not a regular file or unreadable
    write_failed,
};

// An input that petpack packs all the same, but that will not show right:
// a frame image with its first fault, or a template short of its prefix run.
struct FrameWarning {
    std::size_t frame;
    pet::FrameFault fault;
};

struct Outcome {
    Status status = Status::packed;
    std::size_t frame = 0;   // the frame number, for Status::frame_missing
    std::error_code error;   // the system's reason, where there is one
    std::uint64_t size = 0;  // of the pet written
    std::optional<pet::TemplateFault> template_warning;
    std::vector<FrameWarning> frame_warnings;
};

// The frame records are put together here, each frame prefix and payload
// in its place, and written with one call.
inline std::array<unsigned char, pet::kAllRecordsSize> transfer_buffer{};

}  // namespace petpack
