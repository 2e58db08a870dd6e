#include "kit/apng_writer.hpp"

#include <string>

#include "kit/png_chunk.hpp"

namespace kit {
namespace {

// How an fcTL frame is laid down: the area it covers is left as it is when
// the next frame comes (dispose_op 0, none), and its pixels replace what
// was there (blend_op 0, source), so that the picture around a later
// frame's area is the frame before.
constexpr unsigned char kDisposeNone = 0;
constexpr unsigned char kBlendSource = 0;
// Plays of the animation; 0 is for ever.
constexpr std::uint32_t kPlayForEver = 0;

void append_be16(std::string& out, std::size_t value) {
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

}  // namespace

ApngWriter::ApngWriter(Sink sink, std::size_t width, std::size_t height, std::size_t frames,
                       std::size_t fps, const PngPixels& pixels, std::size_t scale)
    : sink_(std::move(sink)), fps_(fps), pixels_(pixels), scale_(scale) {
    error_ = sink_(kPngSignature);
    if (!error_) {
        error_ = sink_(png_header(width, height, pixels));
    }
    std::string control;
    append_be32(control, static_cast<std::uint32_t>(frames));
    append_be32(control, kPlayForEver);
    if (!error_) {
        error_ = chunk("acTL", control);
    }
    if (!pixels.palette.empty() && !error_) {
        error_ = sink_(png_palette(pixels));
    }
}

ApngWriter::~ApngWriter() = default;

std::error_code ApngWriter::chunk(std::string_view type, std::string_view data) {
    return sink_(png_chunk(type, data));
}

std::error_code ApngWriter::begin_frame(const Area& area) {
    if (error_) {
        return error_;
    }
    // fcTL: sequence number, width, height, x and y offsets (4 bytes each),
    // the delay as a fraction of a second, numerator and denominator (2
    // bytes each), then dispose_op and blend_op (1 byte each).
    std::string control;
    append_be32(control, sequence_++);
    append_be32(control, static_cast<std::uint32_t>(area.width));
    append_be32(control, static_cast<std::uint32_t>(area.height));
    append_be32(control, static_cast<std::uint32_t>(area.left));
    append_be32(control, static_cast<std::uint32_t>(area.top));
    append_be16(control, 1);
    append_be16(control, fps_);
    control += {static_cast<char>(kDisposeNone), static_cast<char>(kBlendSource)};
    error_ = chunk("fcTL", control);
    const bool first = frame_++ == 0;
    data_ = std::make_unique<PngImageData>(
        [this, first](std::string_view deflated) {
            if (first) {
                return chunk("IDAT", deflated);
            }
            // fdAT: a sequence number, then what an IDAT would hold.
            std::string data;
            append_be32(data, sequence_++);
            data += deflated;
            return chunk("fdAT", data);
        },
        area.width, pixels_, scale_);
    return error_;
}

std::error_code ApngWriter::write_row(const unsigned char* row) {
    if (!error_) {
        error_ = data_->write_row(row);
    }
    return error_;
}

std::error_code ApngWriter::finish_frame() {
    if (!error_) {
        error_ = data_->finish();
    }
    data_.reset();
    return error_;
}

std::error_code ApngWriter::finish() {
    if (!error_) {
        error_ = chunk("IEND", "");
    }
    return error_;
}

}  // namespace kit
