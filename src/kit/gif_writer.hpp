// Writes an animated GIF (GIF89a) that loops for ever, a frame at a time and
// each frame a row at a time:
//
//   "GIF89a", the logical screen (width, height, no global colour table),
//   the NETSCAPE2.0 application extension (loop count 0: for ever), then
//   for each frame a graphic control extension (its delay) and an image (a
//   local colour table of 256 entries and its indices, LZW-coded), then the
//   trailer byte 3B.
//
// Each frame covers the whole screen, so that it shows exactly its own
// colours whatever a viewer does with the frame before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "format/frame.hpp"

namespace kit {

// The delay of a frame shown 1 / fps of a second, in the hundredths of a
// second a GIF counts: 100 / fps rounded to the nearest, half up. A GIF can
// say no closer, and rounding each delay alike keeps the frames evenly
// spaced where carrying the remainder on would make some longer than
// others. fps is at most kMostGifFps: below 2 hundredths (1 or 0) browsers
// show a frame for a tenth of a second instead.
inline constexpr std::size_t kMostGifFps = 50;
std::uint16_t gif_delay(std::size_t fps);

class GifWriter {
public:
    using Sink = std::function<std::error_code(std::string_view bytes)>;

    GifWriter(Sink sink, std::size_t width, std::size_t height);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // A frame of these colours, shown for `delay` hundredths of a second.
    std::error_code begin_frame(const pet::Palette& colours, std::uint16_t delay);
    // The row's indices, width of them.
    std::error_code write_row(const std::uint8_t* indices);
    std::error_code finish_frame();
    // After the last frame.
    std::error_code finish();

private:
    struct Codes;
    Sink sink_;
    std::size_t width_;
    std::size_t height_;
    std::unique_ptr<Codes> codes_;  // the frame being written
    std::error_code error_;
};

}  // namespace kit
