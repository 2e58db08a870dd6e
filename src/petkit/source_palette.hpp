// The palette of an indexed source, whose order and indices a frame keeps:
// a pet program may give meaning to a palette position (a transparent
// colour, say). The decoder gives each pixel's colour; the source's own
// palette tells which entry it was.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "petkit/image.hpp"

namespace petkit {

// The colour table of a bitmap of 1, 4 or 8 bits per pixel, or the PLTE
// chunk of a palette PNG with the opacities of its tRNS chunk, in order, at
// most 256 entries. Nothing for any other file.
std::optional<std::vector<Rgba>> source_palette(std::string_view file);

// Whether a bitmap is run-length compressed (RLE8 or RLE4), which the
// decoder cannot read.
bool is_run_length_bitmap(std::string_view file);

}  // namespace petkit
