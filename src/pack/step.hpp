// What the steps of a packing run share: how a step ended, and the one
// buffer through which frame prefixes and image blocks pass.
#pragma once

#include <array>
#include <cstddef>

#include "format/layout.hpp"

namespace petpack {

enum class Status {
    packed,
    template_unreadable,  // org.bin is missing, not a regular file or unreadable
    output_unavailable,   // pet.ZRV or a file beside it cannot be written
    template_malformed,   // org.bin ends before the marker or the terminator
    frame_missing,        // a frame image is missing, not a regular file or unreadable
    write_failed,
};

struct Outcome {
    Status status = Status::packed;
    std::size_t frame = 0;  // the frame number, for Status::frame_missing
};

// Payloads move through the transfer buffer in full blocks and one shorter
// block for the rest.
inline constexpr std::size_t kBlockSize = 1024;
static_assert(pet::kPayloadSize / kBlockSize == 5 && pet::kPayloadSize % kBlockSize == 40);
static_assert(pet::kPrefixSize <= kBlockSize && pet::kImageHeaderSize <= kBlockSize);

// copy_header() leaves frame prefix 0 in the first kPrefixSize bytes.
inline std::array<unsigned char, kBlockSize> transfer_buffer{};

}  // namespace petpack
