// Writes an animated PNG (APNG) a frame at a time, and each frame a row at
// a time, over the PNG writer's image data:
//
//   signature, IHDR, acTL (the number of frames; plays: 0, for ever), PLTE
//   for a palette picture, then for each frame an fcTL (its place, size,
//   delay and how it is laid down) and its image data: IDAT chunks for the
//   first frame, which is also the still picture a viewer without APNG
//   shows, fdAT chunks for the others; then IEND.
//
// fcTL and fdAT chunks carry one sequence number, counted from 0 across
// both, so that a reader can put them in order.
//
// The first frame covers the whole picture; each later one only the area it
// changes, laid over the frame before, which stays as it is around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <system_error>

#include "kit/image.hpp"
#include "kit/png_writer.hpp"

namespace kit {

class ApngWriter {
public:
    using Sink = PngWriter::Sink;

    // A picture width × height, every frame shown 1 / fps of a second, its
    // pixels stored as `pixels` says, enlarged `scale` times (each row comes
    // `scale` times in turn).
    ApngWriter(Sink sink, std::size_t width, std::size_t height, std::size_t frames,
               std::size_t fps, const PngPixels& pixels, std::size_t scale);
    ~ApngWriter();
    ApngWriter(const ApngWriter&) = delete;
    ApngWriter& operator=(const ApngWriter&) = delete;

    // A frame that covers `area` of the picture: the whole for the first.
    std::error_code begin_frame(const Area& area);
    // A row of the area, as PngImageData takes it.
    std::error_code write_row(const unsigned char* row);
    std::error_code finish_frame();
    // After the last frame.
    std::error_code finish();

private:
    std::error_code chunk(std::string_view type, std::string_view data);

    Sink sink_;
    std::size_t fps_;
    PngPixels pixels_;
    std::size_t scale_;
    std::size_t frame_ = 0;               // frames begun
    std::uint32_t sequence_ = 0;          // the next fcTL's or fdAT's number
    std::unique_ptr<PngImageData> data_;  // the frame being written
    std::error_code error_;
};

}  // namespace kit
