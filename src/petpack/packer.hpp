// The packing run and the header copy.
//
// run_packer() is the one place that decides what the run prints and what it
// cleans up: the steps below it only report how they ended.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>

#include "format/layout.hpp"

namespace petpack {

enum class Status {
    packed,
    template_unreadable,  // org.bin is missing, a directory or unreadable
    output_unavailable,   // pet.ZRV or a file beside it cannot be written
    template_malformed,   // org.bin ends before the marker or the terminator
    frame_missing,        // a frame image is missing, a directory or unreadable
    write_failed,
};

struct Outcome {
    Status status = Status::packed;
    std::size_t frame = 0;  // the frame number, for Status::frame_missing
};

// Frame prefixes and image blocks pass through this one buffer. copy_header()
// leaves frame prefix 0 in its first kPrefixSize bytes.
extern std::array<unsigned char, kBlockSize> transfer_buffer;

// Copies the template's header and author text to output, both streams at
// their start. On success the template stands after frame prefix 0, which is
// in transfer_buffer and not yet written.
Status copy_header(std::FILE* template_stream, std::FILE* output);

// Packs the files of the current directory into pet.ZRV. Ignores the command
// line and returns the process exit status.
int run_packer();

}  // namespace petpack
