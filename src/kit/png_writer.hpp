// Writes an opaque RGB PNG a row at a time, so that a large picture is never
// held whole: each row is compressed as it comes, keeping only the row
// before it.
//
// The image data is one zlib stream of one deflate block with the fixed
// Huffman codes, whose matches look back one pixel or one row: that is what
// repeats in an enlarged pixel drawing, and it needs no search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "kit/image.hpp"

namespace kit {

// The CRC a PNG chunk ends with, of its type and data.
std::uint32_t png_crc(std::string_view bytes);

class PngWriter {
public:
    // The widest row whose row before it deflate can still reach.
    static constexpr std::size_t kMaxWidth = 10000;

    // Where the PNG's bytes go, as they are made.
    using Sink = std::function<std::error_code(std::string_view bytes)>;

    PngWriter(Sink sink, std::size_t width, std::size_t height);

    // The row's red, green and blue bytes, width × 3 of them.
    std::error_code write_row(const unsigned char* rgb);
    // After the last row.
    std::error_code finish();

private:
    void put_bits(std::uint32_t value, int count);
    void put_code(std::uint32_t code, int length);
    void put_literal(unsigned char byte);
    void put_match(std::size_t length, std::size_t distance);
    std::error_code write_chunk(const char* type, const std::string& data);
    std::error_code flush_data(bool all);

    Sink sink_;
    std::size_t width_;
    std::size_t stride_;  // a row's filter byte and its pixels
    std::vector<unsigned char> previous_;
    std::vector<unsigned char> current_;
    bool has_previous_ = false;
    std::string data_;  // compressed bytes not yet in a chunk
    std::uint32_t bits_ = 0;
    int bit_count_ = 0;
    std::uint32_t adler_a_ = 1;
    std::uint32_t adler_b_ = 0;
    std::error_code error_;
};

// A small opaque image as PNG, in memory.
std::string encode_png(const Image& image);

}  // namespace kit
