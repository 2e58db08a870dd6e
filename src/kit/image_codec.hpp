// The one place that knows stb: decoding the pictures people draw
// (stb_image) and drawing text (stb_easy_font).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/image.hpp"

namespace kit {

// Decodes a BMP, GIF (its first frame), TGA or 8-bit PNM whose header
// read_picture() has judged; nothing if the decoder cannot, with its reason.
std::optional<Image> decode_image(std::string_view file, std::string& why_not);

// Decodes every frame of an animated GIF whose header read_picture() has
// judged, each as it shows (laid over the frames before it as the GIF says);
// nothing if the decoder cannot, with its reason.
std::optional<std::vector<Image>> decode_gif_frames(std::string_view file, std::string& why_not);

// Draws ASCII text in the built-in font (stb_easy_font), its top left corner
// at (left, top); each font pixel is one pixel of the image.
void draw_text(Image& image, std::size_t left, std::size_t top, std::string_view text,
               const Rgba& colour);
// How wide that text is.
std::size_t text_width(std::string_view text);

}  // namespace kit
