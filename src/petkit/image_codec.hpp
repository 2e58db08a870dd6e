// The one place that knows stb_image and stb_image_write: decoding the
// pictures people draw, inflating a zlib stream, and writing PNG.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "petkit/image.hpp"

namespace petkit {

// Decodes a PNG, BMP, GIF (its first frame), TGA or 8-bit PNM whose header
// read_picture() has judged; nothing if the decoder cannot, with its reason.
std::optional<Image> decode_image(std::string_view file, std::string& why_not);

// Inflates a zlib stream into exactly `size` bytes; nothing if the stream
// is bad, or holds more or fewer.
std::optional<std::string> inflate_exactly(std::string_view stream, std::size_t size);

// An opaque image as PNG.
std::string encode_png(const Image& image);

}  // namespace petkit
