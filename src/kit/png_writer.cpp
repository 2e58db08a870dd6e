#include "kit/png_writer.hpp"

#include <zlib.h>

#include <cstring>

#include "kit/png_chunk.hpp"

namespace kit {
namespace {

constexpr std::size_t kBytesPerPixel = 3;
// Image data goes out in chunks of this size, and one last of the rest.
constexpr std::size_t kChunkDataSize = std::size_t{64} * 1024;

// Row filters: a row stored as it is, or as its difference from the row
// above. An enlarged drawing repeats each row many times, and a repeated
// row stored as its difference is all zeros.
constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kFilterUp = 2;

}  // namespace

std::string png_header(std::size_t width, std::size_t height, PngColourType type) {
    constexpr unsigned char kBitDepth = 8;
    std::string header;
    append_be32(header, static_cast<std::uint32_t>(width));
    append_be32(header, static_cast<std::uint32_t>(height));
    // Then the compression, filter and interlace methods, all 0.
    header += {static_cast<char>(kBitDepth), static_cast<char>(type), 0, 0, 0};
    return png_chunk("IHDR", header);
}

struct PngImageData::Stream {
    z_stream z{};
    bool open = false;
    std::string out;  // deflated bytes not yet handed on

    ~Stream() {
        if (open) {
            deflateEnd(&z);
        }
    }
};

PngImageData::PngImageData(Piece piece, std::size_t row_size)
    : stream_(std::make_unique<Stream>()),
      piece_(std::move(piece)),
      previous_(1 + row_size),
      row_(1 + row_size) {
    if (deflateInit(&stream_->z, Z_DEFAULT_COMPRESSION) != Z_OK) {
        error_ = std::make_error_code(std::errc::not_enough_memory);
        return;
    }
    stream_->open = true;
}

PngImageData::~PngImageData() = default;

std::error_code PngImageData::deflate_bytes(const unsigned char* bytes, std::size_t size,
                                            bool last) {
    z_stream& z = stream_->z;
    z.next_in = const_cast<Bytef*>(bytes);
    z.avail_in = static_cast<uInt>(size);
    unsigned char block[kChunkDataSize];
    int status = Z_OK;
    do {
        z.next_out = block;
        z.avail_out = sizeof block;
        status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            return std::make_error_code(std::errc::io_error);
        }
        stream_->out.append(reinterpret_cast<const char*>(block), sizeof block - z.avail_out);
        while (stream_->out.size() >= kChunkDataSize ||
               (last && status == Z_STREAM_END && !stream_->out.empty())) {
            const std::size_t step = std::min(stream_->out.size(), kChunkDataSize);
            if (auto error = piece_(std::string_view(stream_->out).substr(0, step))) {
                return error;
            }
            stream_->out.erase(0, step);
        }
    } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
    return {};
}

std::error_code PngImageData::write_row(const unsigned char* row) {
    if (error_) {
        return error_;
    }
    const std::size_t size = row_.size() - 1;
    const bool repeated = has_previous_ && std::memcmp(previous_.data() + 1, row, size) == 0;
    std::memcpy(previous_.data() + 1, row, size);
    has_previous_ = true;
    if (repeated) {
        row_.assign(row_.size(), 0);
        row_[0] = kFilterUp;
    } else {
        row_[0] = kFilterNone;
        std::memcpy(row_.data() + 1, row, size);
    }
    error_ = deflate_bytes(row_.data(), row_.size(), false);
    return error_;
}

std::error_code PngImageData::finish() {
    if (!error_) {
        error_ = deflate_bytes(nullptr, 0, true);
    }
    return error_;
}

PngWriter::PngWriter(Sink sink, std::size_t width, std::size_t height)
    : sink_(std::move(sink)),
      data_([this](std::string_view deflated) { return sink_(png_chunk("IDAT", deflated)); },
            width * kBytesPerPixel) {
    error_ = sink_(kPngSignature);
    if (!error_) {
        error_ = sink_(png_header(width, height, PngColourType::rgb));
    }
}

std::error_code PngWriter::write_row(const unsigned char* rgb) {
    if (!error_) {
        error_ = data_.write_row(rgb);
    }
    return error_;
}

std::error_code PngWriter::finish() {
    if (!error_) {
        error_ = data_.finish();
    }
    if (!error_) {
        error_ = sink_(png_chunk("IEND", ""));
    }
    return error_;
}

std::string encode_png(const Image& image) {
    std::string png;
    PngWriter writer(
        [&png](std::string_view bytes) {
            png += bytes;
            return std::error_code();
        },
        image.width, image.height);
    std::vector<unsigned char> row(image.width * kBytesPerPixel);
    for (std::size_t y = 0; y < image.height; ++y) {
        for (std::size_t x = 0; x < image.width; ++x) {
            const Rgba& pixel = image.pixels[y * image.width + x];
            row[x * kBytesPerPixel] = pixel.red;
            row[x * kBytesPerPixel + 1] = pixel.green;
            row[x * kBytesPerPixel + 2] = pixel.blue;
        }
        writer.write_row(row.data());
    }
    return writer.finish() ? std::string() : png;
}

}  // namespace kit
