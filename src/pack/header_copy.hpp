// The header copy: the template's header and author text, the start of
// pet.ZRV.
#pragma once

#include <cstdio>

#include "pack/step.hpp"

namespace petpack {

// Copies the template's header and author text to output, both streams at
// their start. On success the template stands after frame prefix 0, which is
// in transfer_buffer and not yet written. Nothing is written unless the
// template holds the marker and the terminator.
Status copy_header(std::FILE* template_stream, std::FILE* output);

}  // namespace petpack
