#include "kit/png_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "kit/png_chunk.hpp"

namespace kit {
namespace {

constexpr std::size_t kRgbSize = 3;
constexpr unsigned kByteBits = 8;
// Image data goes out in chunks of this size, and one last of the rest.
constexpr std::size_t kChunkDataSize = std::size_t{64} * 1024;

// Row filters: a row stored as it is, or as its difference from the row
// above, which for a row that repeats the one above is all zeros.
constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kFilterUp = 2;
// A row that comes this many times or more is stored as zeros from its
// second time on, which deflate codes as a run at a distance of one byte.
// A row that comes only twice is smaller stored as itself, as optipng finds
// too: deflate then still finds it, and the row after it finds a row much
// like itself just above.
constexpr std::size_t kLeastRepeatsAsZeros = 3;
// Where a row and its repeats stretch further than deflate looks back, a
// new row finds nothing of the row above to repeat; one that differs from
// it in fewer than a quarter of its bytes is then stored as its difference.
constexpr std::size_t kNearRowShare = 4;

// zlib's strongest deflate, with its largest window and hash table: these
// pictures are small, and the enlarged ones repeat rows a window apart.
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 9;

// Indices `bits` wide, packed into bytes from the most significant bit on,
// as a palette PNG's row holds them; the last byte's unused bits are 0.
void pack_indices(const unsigned char* indices, std::size_t count, unsigned bits,
                  unsigned char* out) {
    if (bits == kByteBits) {
        std::memcpy(out, indices, count);
        return;
    }
    const unsigned per_byte = kByteBits / bits;
    for (std::size_t i = 0; i < count; i += per_byte) {
        unsigned byte = 0;
        for (unsigned k = 0; k < per_byte; ++k) {
            byte = byte << bits | (i + k < count ? indices[i + k] : 0u);
        }
        *out++ = static_cast<unsigned char>(byte);
    }
}

}  // namespace

unsigned PngPixels::bit_depth() const {
    unsigned bits = 1;
    while (palette.size() > (std::size_t{1} << bits)) {
        bits *= 2;
    }
    return palette.empty() ? kByteBits : bits;
}

std::size_t PngPixels::row_size(std::size_t width) const {
    return palette.empty() ? width * kRgbSize : (width * bit_depth() + kByteBits - 1) / kByteBits;
}

std::string png_header(std::size_t width, std::size_t height, const PngPixels& pixels) {
    std::string header;
    append_be32(header, static_cast<std::uint32_t>(width));
    append_be32(header, static_cast<std::uint32_t>(height));
    // Then the compression, filter and interlace methods, all 0.
    header += {static_cast<char>(pixels.bit_depth()), static_cast<char>(pixels.type()), 0, 0, 0};
    return png_chunk("IHDR", header);
}

std::string png_palette(const PngPixels& pixels) {
    std::string entries;
    for (const pet::Colour& colour : pixels.palette) {
        entries += {static_cast<char>(colour.red), static_cast<char>(colour.green),
                    static_cast<char>(colour.blue)};
    }
    return png_chunk("PLTE", entries);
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

PngImageData::PngImageData(Piece piece, std::size_t width, const PngPixels& pixels,
                           std::size_t scale)
    : stream_(std::make_unique<Stream>()),
      piece_(std::move(piece)),
      width_(width),
      bit_depth_(pixels.palette.empty() ? 0 : pixels.bit_depth()),
      repeats_as_zeros_(scale >= kLeastRepeatsAsZeros),
      near_rows_as_differences_(repeats_as_zeros_ && scale * (1 + pixels.row_size(width)) >
                                                         std::size_t{1} << kWindowBits),
      previous_(pixels.row_size(width)),
      row_(1 + pixels.row_size(width)) {
    if (deflateInit2(&stream_->z, Z_BEST_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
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
    unsigned char* stored = row_.data() + 1;
    const std::size_t size = row_.size() - 1;
    if (bit_depth_ == 0) {
        std::memcpy(stored, row, size);
    } else {
        pack_indices(row, width_, bit_depth_, stored);
    }
    std::size_t differing = size;
    if (repeats_as_zeros_ && has_previous_) {
        differing = 0;
        for (std::size_t i = 0; i < size; ++i) {
            differing += stored[i] != previous_[i] ? 1 : 0;
        }
    }
    const bool as_difference =
        differing == 0 || (near_rows_as_differences_ && differing * kNearRowShare < size);
    row_[0] = as_difference ? kFilterUp : kFilterNone;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = stored[i];
        stored[i] = as_difference ? static_cast<unsigned char>(byte - previous_[i]) : byte;
        previous_[i] = byte;
    }
    has_previous_ = true;
    error_ = deflate_bytes(row_.data(), row_.size(), false);
    return error_;
}

std::error_code PngImageData::finish() {
    if (!error_) {
        error_ = deflate_bytes(nullptr, 0, true);
    }
    return error_;
}

PngWriter::PngWriter(Sink sink, std::size_t width, std::size_t height, const PngPixels& pixels,
                     std::size_t scale)
    : sink_(std::move(sink)),
      data_([this](std::string_view deflated) { return sink_(png_chunk("IDAT", deflated)); }, width,
            pixels, scale) {
    error_ = sink_(kPngSignature);
    if (!error_) {
        error_ = sink_(png_header(width, height, pixels));
    }
    if (!error_ && !pixels.palette.empty()) {
        error_ = sink_(png_palette(pixels));
    }
}

std::error_code PngWriter::write_row(const unsigned char* row) {
    if (!error_) {
        error_ = data_.write_row(row);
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

namespace {

pet::Colour colour_of(const Rgba& pixel) { return {pixel.red, pixel.green, pixel.blue}; }

}  // namespace

std::optional<ColourTable> colours_of(const Image& image) {
    ColourTable table;
    for (const Rgba& pixel : image.pixels) {
        table.add(colour_of(pixel));
        if (table.size() > pet::kColourCount) {
            return std::nullopt;
        }
    }
    return table;
}

std::error_code write_enlarged_png(const Image& image, std::size_t scale,
                                   const PngWriter::Sink& sink) {
    const std::optional<ColourTable> table = colours_of(image);
    const PngPixels stored{table ? table->colours() : std::vector<pet::Colour>()};
    const std::size_t pixel_size = table ? 1 : kRgbSize;
    PngWriter writer(sink, image.width * scale, image.height * scale, stored, scale);
    std::vector<unsigned char> row(image.width * scale * pixel_size);
    for (std::size_t y = 0; y < image.height; ++y) {
        for (std::size_t x = 0; x < image.width; ++x) {
            const Rgba& pixel = image.pixels[y * image.width + x];
            unsigned char* at = &row[x * scale * pixel_size];
            if (table) {
                std::fill_n(at, scale, static_cast<unsigned char>(table->index(colour_of(pixel))));
                continue;
            }
            for (std::size_t copy = 0; copy < scale; ++copy) {
                at[copy * kRgbSize] = pixel.red;
                at[copy * kRgbSize + 1] = pixel.green;
                at[copy * kRgbSize + 2] = pixel.blue;
            }
        }
        for (std::size_t copy = 0; copy < scale; ++copy) {
            if (auto error = writer.write_row(row.data())) {
                return error;
            }
        }
    }
    return writer.finish();
}

std::string encode_png(const Image& image) {
    std::string png;
    const auto error = write_enlarged_png(image, 1, [&png](std::string_view bytes) {
        png += bytes;
        return std::error_code();
    });
    return error ? std::string() : png;
}

}  // namespace kit
