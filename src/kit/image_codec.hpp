// The one place that knows stb: decoding the pictures people draw
// (stb_image) and drawing text (stb_easy_font).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kit/image.hpp"
#include "messages/message.hpp"

namespace kit {

// How a decode of a BMP, TGA or PNM went.
enum class Decoded { whole, other_size, failed };

// Decodes a BMP, TGA or 8-bit PNM whose header read_picture() has judged
// into `image`, whose size is the header's and whose pixels are made: stb
// decodes straight into them, so that the picture is held once. Where the
// decoder cannot, `why_not` says why, in words of the catalog; a picture of
// another size than `image` is not decoded into it.
Decoded decode_image(std::string_view file, Image& image, messages::Message& why_not);

// Draws ASCII text in the built-in font (stb_easy_font), its top left corner
// at (left, top); each font pixel is one pixel of the image.
void draw_text(Image& image, std::size_t left, std::size_t top, std::string_view text,
               const Rgba& colour);
// How wide that text is.
std::size_t text_width(std::string_view text);

}  // namespace kit
