// Frame assembly: the twenty frame records that follow the author text.
#pragma once

#include <cstdio>

#include "pack/step.hpp"

namespace petpack {

// Writes frame records 0 to 19 to output, taking the prefixes from the
// template (frame prefix 0 from transfer_buffer) and the payloads from the
// frame images. Stops at the first frame image that cannot be read.
Outcome pack_frames(std::FILE* template_stream, std::FILE* output);

}  // namespace petpack
