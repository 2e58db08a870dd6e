#include "kit/apng_writer.hpp"

#include <string>

#include "kit/png_chunk.hpp"

namespace kit {
namespace {

constexpr std::size_t kRgbSize = 3;

// How an fcTL frame is laid down: the area it covers is left as it is when
// the next frame comes (dispose_op 0, none), and its pixels replace what
// was there (blend_op 0, source). Every frame covers the whole picture.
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
                       std::size_t fps, const std::optional<pet::Palette>& palette)
    : sink_(std::move(sink)),
      width_(width),
      height_(height),
      fps_(fps),
      row_size_(palette ? width : width * kRgbSize) {
    error_ = sink_(kPngSignature);
    if (!error_) {
        error_ =
            sink_(png_header(width, height, palette ? PngColourType::palette : PngColourType::rgb));
    }
    std::string control;
    append_be32(control, static_cast<std::uint32_t>(frames));
    append_be32(control, kPlayForEver);
    if (!error_) {
        error_ = chunk("acTL", control);
    }
    if (palette && !error_) {
        std::string entries;
        for (const pet::Colour& colour : *palette) {
            entries += {static_cast<char>(colour.red), static_cast<char>(colour.green),
                        static_cast<char>(colour.blue)};
        }
        error_ = chunk("PLTE", entries);
    }
}

ApngWriter::~ApngWriter() = default;

std::error_code ApngWriter::chunk(std::string_view type, std::string_view data) {
    return sink_(png_chunk(type, data));
}

std::error_code ApngWriter::begin_frame() {
    if (error_) {
        return error_;
    }
    // fcTL: sequence number, width, height, x and y offsets (4 bytes each),
    // the delay as a fraction of a second, numerator and denominator (2
    // bytes each), then dispose_op and blend_op (1 byte each).
    std::string control;
    append_be32(control, sequence_++);
    append_be32(control, static_cast<std::uint32_t>(width_));
    append_be32(control, static_cast<std::uint32_t>(height_));
    append_be32(control, 0);
    append_be32(control, 0);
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
        row_size_);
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
