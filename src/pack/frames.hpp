// Frame assembly: the twenty frame records that follow the author text.
#pragma once

#include <cstdint>

#include "files/folder.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "pack/outcome.hpp"

namespace petpack {

// Writes frame records 0 to 19, taking the prefixes from the template's
// prefix run, which begins at lead_size, and the payloads from the frame
// images in the folder. Stops at the first frame image that cannot be read;
// a frame image that will not show right is noted in the outcome.
Outcome pack_frames(const pet::InputFile& template_file, std::uint64_t lead_size,
                    const pet::Folder& folder, pet::OutputFile& output);

}  // namespace petpack
