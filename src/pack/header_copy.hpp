// The header copy: the template's header and author text, the start of
// pet.ZRV.
#pragma once

#include "files/input.hpp"
#include "files/output_file.hpp"
#include "format/lead.hpp"
#include "pack/step.hpp"

namespace petpack {

// Finds the template's lead and copies it to the output. Nothing is written
// unless the template holds the marker and the terminator.
Status copy_header(const pet::InputFile& template_file, pet::OutputFile& output, pet::Lead& lead);

}  // namespace petpack
