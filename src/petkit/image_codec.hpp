// Reading the pictures people draw and writing PNG: the one place that knows
// stb_image and stb_image_write.
//
// The decoder reads PNG, BMP (uncompressed, every depth), GIF (the first
// frame), TGA, PNM (PPM and PGM) and JPEG.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "petkit/image.hpp"

namespace petkit {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The size the image's header gives, without decoding it; nothing if the
// decoder cannot read it.
std::optional<ImageSize> image_size(std::string_view file);

// Decodes the whole image; nothing if the decoder cannot, with its reason.
std::optional<Image> decode_image(std::string_view file, std::string& why_not);

// An opaque image as PNG.
std::string encode_png(const Image& image);

}  // namespace petkit
