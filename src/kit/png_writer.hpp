// Writes an opaque RGB PNG a row at a time, so that a large picture is never
// held whole: each row is deflated by zlib as it comes, and its bytes go to
// the sink in chunks as zlib gives them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "kit/image.hpp"

namespace kit {

// The 8-bit colour types written here: a pixel is its red, green and blue
// bytes, or one index into the palette of a PLTE chunk.
enum class PngColourType : unsigned char { rgb = 2, palette = 3 };

// The IHDR chunk of an 8-bit picture, not interlaced.
std::string png_header(std::size_t width, std::size_t height, PngColourType type);

// The image data of one picture, its rows filtered and deflated as they
// come; the deflated bytes are handed on in pieces of at most 64 KiB, each
// to be the data of a chunk (IDAT, or an APNG's fdAT).
class PngImageData {
public:
    using Piece = std::function<std::error_code(std::string_view deflated)>;

    // row_size: the bytes of a row, without its filter byte.
    PngImageData(Piece piece, std::size_t row_size);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    std::error_code write_row(const unsigned char* row);
    // After the last row.
    std::error_code finish();

private:
    std::error_code deflate_bytes(const unsigned char* bytes, std::size_t size, bool last);

    struct Stream;
    std::unique_ptr<Stream> stream_;
    Piece piece_;
    std::vector<unsigned char> previous_;  // the row before, as stored
    std::vector<unsigned char> row_;       // a row as stored: its filter byte and pixels
    bool has_previous_ = false;
    std::error_code error_;
};

class PngWriter {
public:
    // Where the PNG's bytes go, as they are made.
    using Sink = std::function<std::error_code(std::string_view bytes)>;

    PngWriter(Sink sink, std::size_t width, std::size_t height);
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The row's red, green and blue bytes, width × 3 of them.
    std::error_code write_row(const unsigned char* rgb);
    // After the last row.
    std::error_code finish();

private:
    Sink sink_;
    PngImageData data_;
    std::error_code error_;
};

// A small opaque image as PNG, in memory.
std::string encode_png(const Image& image);

}  // namespace kit
