// The header copy: the template's header and author text, the start of
// pet.ZRV.
#pragma once

#include <optional>

#include "files/input.hpp"
#include "files/output_file.hpp"
#include "format/lead.hpp"
#include "pack/outcome.hpp"

namespace petpack {

// Finds the template's lead and copies it to the output; the failure, if
// any. A template without the marker or the terminator fails as such,
// whatever became of the writes.
std::optional<Failure> copy_header(const pet::InputFile& template_file, pet::OutputFile& output,
                                   pet::Lead& lead);

}  // namespace petpack
