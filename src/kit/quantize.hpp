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

// The picture of at most kPixelDataSize pixels, in pixel order, each its
// colour or nothing. `zero` is palette entry 0, and the pixels that are
// nothing take it and no other: the quantizer chooses the other 255 entries
// for the rest, so that no pixel with a colour of its own ends up in entry
// 0, whatever its colour.
pet::Picture quantize(const std::vector<std::optional<pet::Colour>>& pixels,
                      const pet::Colour& zero);

}  // namespace kit
