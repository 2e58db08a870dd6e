// petkit sheet as parts: the sheet drawn at scale 1, and any picture
// written as an enlarged PNG a row at a time.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <system_error>

#include "format/frame.hpp"
#include "format/layout.hpp"
#include "petkit/image.hpp"
#include "petkit/png_writer.hpp"

namespace petkit {

// The frames to draw; a missing one is drawn crossed out.
using SheetFrames = std::array<std::optional<pet::Picture>, pet::kFrameCount>;

Image draw_sheet(const SheetFrames& frames);

// The tile drawn for a frame that is missing or not right: empty, crossed
// out, and labelled with the frame's file name.
Image crossed_tile(std::size_t frame);

// The image enlarged `scale` times, as PNG, written to the sink as it is made.
std::error_code write_enlarged_png(const Image& image, std::size_t scale,
                                   const PngWriter::Sink& sink);

}  // namespace petkit
