// Writes an animated GIF (GIF89a) that loops for ever, a frame at a time and
// each frame a row at a time:
//
//   "GIF89a", the logical screen (width, height, and a global colour table
//   where one is given), the NETSCAPE2.0 application extension (loop count
//   0: for ever), then for each frame a graphic control extension (its
//   delay) and an image (its place and size on the screen, a local colour
//   table where it has one, and its indices, LZW-coded), then the trailer
//   byte 3B.
//
// The first frame covers the whole screen; each later one only the area it
// changes, and every frame is left in place when the next comes, so that
// the screen around a frame's area is the frame before. A colour table
// holds the fewest entries, a power of two, that hold its colours, and the
// codes start as narrow as its indices allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "format/frame.hpp"
#include "kit/image.hpp"

namespace kit {

// The delay of a frame shown 1 / fps of a second, in the hundredths of a
// second a GIF counts: 100 / fps rounded to the nearest, half up. A GIF can
// say no closer, and rounding each delay alike keeps the frames evenly
// spaced where carrying the remainder on would make some longer than
// others. fps is at most kMostGifFps: below 2 hundredths (1 or 0) browsers
// show a frame for a tenth of a second instead.
inline constexpr std::size_t kMostGifFps = 50;
std::uint16_t gif_delay(std::size_t fps);

// The colours of a colour table, at most 256, in the order of their indices.
using GifColours = std::vector<pet::Colour>;

class GifWriter {
public:
    using Sink = std::function<std::error_code(std::string_view bytes)>;

    // `global`: the global colour table, or none where it is empty.
    GifWriter(Sink sink, std::size_t width, std::size_t height, const GifColours& global);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // A frame covering `area` of the screen (the whole for the first), in
    // the colours of `local`, or of the global table where that is empty,
    // shown for `delay` hundredths of a second. Its pixels of the index
    // `see_through`, where one is given, show the frame before.
    std::error_code begin_frame(const GifColours& local, std::uint16_t delay, const Area& area,
                                std::optional<std::uint8_t> see_through = std::nullopt);
    // A row of the area's indices, area.width of them.
    std::error_code write_row(const std::uint8_t* indices);
    std::error_code finish_frame();
    // After the last frame.
    std::error_code finish();

private:
    struct Codes;
    Sink sink_;
    unsigned global_bits_ = 0;  // the global table's size, as a power of 2; 0 for none
    std::size_t row_width_ = 0;
    std::unique_ptr<Codes> codes_;  // the frame being written
    std::error_code error_;
};

}  // namespace kit
