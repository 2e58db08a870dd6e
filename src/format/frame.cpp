/*
 * Converts between a Picture and frame bytes: encode_frame builds a whole frame image behind the
 * standard headers, and decode_payload reads a payload, which begins at the information header.
 * Both flip the rows, since Pixels holds the top row first while the header's positive height
 * stores rows bottom-up.
 */
#include "format/frame.hpp"

#include "format/frame_header.hpp"

namespace pet {

std::string encode_frame(const Picture& picture) {
    static_assert(kImageWidth % 4 == 0, "rows of 8-bit pixels need no padding");
    const auto file_header = standard_file_header();
    const auto info_header = standard_info_header();
    std::string image;
    image.reserve(kImageFileSize);
    image.append(file_header.begin(), file_header.end());
    image.append(info_header.begin(), info_header.end());
    for (const Colour& colour : picture.palette) {
        image += static_cast<char>(colour.blue);
        image += static_cast<char>(colour.green);
        image += static_cast<char>(colour.red);
        image += '\0';
    }
    // Writes row 63 first and row 0 last; row 63 starts at pixel 4032 of Pixels.
    for (std::size_t row = kImageHeight; row-- > 0;) {
        const auto* first = picture.pixels.data() + row * kImageWidth;
        image.append(reinterpret_cast<const char*>(first), kImageWidth);
    }
    return image;
}

Picture decode_payload(std::string_view payload) {
    static_assert(kPayloadSize == kInfoHeaderSize + kColourTableSize + kPixelDataSize);
    Picture picture;
    const auto byte = [payload](std::size_t at) {
        // Bytes past a short payload read as 0, so a cut payload still decodes, with black colours
        // and index-0 pixels where bytes are missing.
        return at < payload.size() ? static_cast<std::uint8_t>(payload[at]) : std::uint8_t{0};
    };
    for (std::size_t i = 0; i < kColourCount; ++i) {
        const std::size_t at = kInfoHeaderSize + i * kColourEntrySize;
        picture.palette[i] = {byte(at + 2), byte(at + 1), byte(at)};
    }
    const std::size_t rows_at = kInfoHeaderSize + kColourTableSize;
    for (std::size_t row = 0; row < kImageHeight; ++row) {
        // For example, row 0 comes from stored row 63, at byte 1064 + 63 * 64 = 5096.
        const std::size_t stored = kImageHeight - 1 - row;
        for (std::size_t x = 0; x < kImageWidth; ++x) {
            picture.pixels[row * kImageWidth + x] = byte(rows_at + stored * kImageWidth + x);
        }
    }
    return picture;
}

}  // namespace pet
