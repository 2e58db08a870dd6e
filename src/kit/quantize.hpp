// Choosing a frame's 256 colours for a picture of more.
//
// Median cut, refined: the colours are split into boxes, each time the box
// whose colours stray furthest from their mean (by summed squared distance,
// weighted by how many pixels have each colour), across its widest channel
// at the pixels' median. Each box gives the mean of its colours. A few
// rounds of k-means then move each palette colour to the mean of the colours
// nearest to it. Every pixel takes its nearest palette colour; nothing is
// dithered. Every step breaks ties the same way, so a picture always gives
// the same frame.
#pragma once

#include <optional>
#include <vector>

#include "format/frame.hpp"

namespace kit {

// The picture of at most kPixelDataSize opaque colours, in pixel order. A
// colour given as `first` takes palette entry 0, and the quantizer chooses
// the other 255.
pet::Picture quantize(const std::vector<pet::Colour>& pixels,
                      const std::optional<pet::Colour>& first = std::nullopt);

}  // namespace kit
