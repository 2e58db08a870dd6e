// Writes an opaque PNG a row at a time, so that a large picture is never
// held whole: each row is deflated by zlib as it comes, and its bytes go to
// the sink in chunks as zlib gives them. A picture of at most 256 colours is
// a palette picture, each pixel an index of the fewest bits that hold its
// palette; any other stores red, green and blue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "format/frame.hpp"
#include "kit/colour_table.hpp"
#include "kit/image.hpp"

namespace kit {

// The colour types written here: a pixel is its red, green and blue bytes,
// or one index into the palette of a PLTE chunk.
enum class PngColourType : unsigned char { rgb = 2, palette = 3 };

// How a picture's pixels are stored: as red, green and blue where it has no
// palette, or as indices into its palette (at most 256 colours), each of
// the fewest bits, 1, 2, 4 or 8, that tell its entries apart.
struct PngPixels {
    std::vector<pet::Colour> palette;

    [[nodiscard]] PngColourType type() const {
        return palette.empty() ? PngColourType::rgb : PngColourType::palette;
    }
    [[nodiscard]] unsigned bit_depth() const;
    // The bytes a row of this many pixels takes in the image data.
    [[nodiscard]] std::size_t row_size(std::size_t width) const;
};

// The IHDR chunk of a picture, not interlaced.
std::string png_header(std::size_t width, std::size_t height, const PngPixels& pixels);
// The PLTE chunk of a palette picture.
std::string png_palette(const PngPixels& pixels);

// The image data of one picture, its rows filtered and deflated as they
// come; the deflated bytes are handed on in pieces of at most 64 KiB, each
// to be the data of a chunk (IDAT, or an APNG's fdAT).
class PngImageData {
public:
    using Piece = std::function<std::error_code(std::string_view deflated)>;

    // A picture `width` pixels wide, enlarged `scale` times: each of its
    // rows comes `scale` times in turn.
    PngImageData(Piece piece, std::size_t width, const PngPixels& pixels, std::size_t scale);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    // A row of `width` pixels: for a palette picture one index a byte,
    // otherwise red, green and blue bytes.
    std::error_code write_row(const unsigned char* row);
    // After the last row.
    std::error_code finish();

private:
    std::error_code deflate_bytes(const unsigned char* bytes, std::size_t size, bool last);

    struct Stream;
    std::unique_ptr<Stream> stream_;
    Piece piece_;
    std::size_t width_;
    unsigned bit_depth_;
    bool repeats_as_zeros_;
    bool near_rows_as_differences_;
    std::vector<unsigned char> previous_;  // the row before, its pixels' bytes
    std::vector<unsigned char> row_;       // a row as stored: its filter byte and pixels
    bool has_previous_ = false;
    std::error_code error_;
};

class PngWriter {
public:
    // Where the PNG's bytes go, as they are made.
    using Sink = std::function<std::error_code(std::string_view bytes)>;

    PngWriter(Sink sink, std::size_t width, std::size_t height, const PngPixels& pixels,
              std::size_t scale = 1);
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // A row as PngImageData takes it.
    std::error_code write_row(const unsigned char* row);
    // After the last row.
    std::error_code finish();

private:
    Sink sink_;
    PngImageData data_;
    std::error_code error_;
};

// The colours of an image, in the order they first appear, where they are
// at most 256; nothing where they are more. Opacity is left out: the PNGs
// written here are opaque.
std::optional<ColourTable> colours_of(const Image& image);

// The image enlarged `scale` times, as PNG, written to the sink as it is made.
std::error_code write_enlarged_png(const Image& image, std::size_t scale,
                                   const PngWriter::Sink& sink);

// A small opaque image as PNG, in memory.
std::string encode_png(const Image& image);

}  // namespace kit
