// The tests' own writers of the pictures people draw, small and plain, so
// that every source kind petkit reads is made here from known pixels: BMP
// of every depth and layout, PNG, GIF, TGA and PNM. None but the run-length
// bitmap compresses, so each is written in a few lines and checked by
// reading it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pet::test::images {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

// A picture by its colours, the top row first.
struct Truecolour {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<Rgba> pixels;
};

// A picture by palette indices, the top row first.
struct Indexed {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<Rgba> palette;
    std::vector<std::uint8_t> indices;
};

struct BmpLayout {
    std::uint32_t info_size = 40;  // 40, or 108 (V4) or 124 (V5)
    bool top_down = false;
    // The colour count the header gives (0: all the depth indexes); the
    // table holds as many entries.
    std::uint32_t colours_used = 0;
};

// An uncompressed bitmap of 1, 4 or 8 bits per pixel.
std::string bmp(const Indexed& picture, std::uint16_t bits, const BmpLayout& layout = {});
// A run-length bitmap of 8 (RLE8) or 4 bits per pixel (RLE4), its codes
// those a careful writer chooses: runs, absolute runs, an end of line for
// each row and an end of bitmap; with `skip_zeros`, deltas, ends of line
// and an end of bitmap that skip pixels of index 0 too.
std::string bmp_run_length(const Indexed& picture, std::uint16_t bits, bool skip_zeros = false,
                           const BmpLayout& layout = {});
// A run-length bitmap of the picture's size and colour table whose pixels
// are `codes`, as they are.
std::string bmp_of_codes(const Indexed& picture, std::uint16_t bits, const std::string& codes,
                         const BmpLayout& layout = {});
// An uncompressed OS/2 bitmap of 1, 4 or 8 bits per pixel: the 12-byte
// header, and a colour table of every entry the depth indexes, three bytes
// each.
std::string bmp_os2(const Indexed& picture, std::uint16_t bits);
// An uncompressed bitmap of 16 (5 bits a channel), 24 or 32 bits per pixel;
// 32 keeps the opacity, which a V4 or V5 header marks as such.
std::string bmp(const Truecolour& picture, std::uint16_t bits, const BmpLayout& layout = {});

// A palette PNG (with tRNS for any entry that is not opaque); its rows
// stored unfiltered, or with each of PNG's five filters in turn.
std::string png(const Indexed& picture, bool every_filter = false);
enum class PngColours { grey, rgb, rgba };
std::string png(const Truecolour& picture, PngColours colours);

// A GIF of 256 palette entries (or of `table_bits` bits' worth), its codes
// left uncompressed, as many as the picture has indices (fewer than its
// size make a raster that ends early); an animated one holds the picture as
// each of its frames.
std::string gif(const Indexed& picture, std::size_t frames = 1, unsigned table_bits = 8);
// An animated GIF of these frames, all of one size, each with a colour
// table of its own and shown whole.
std::string animated_gif(const std::vector<Indexed>& frames);
// An image of a GIF, placed on the screen, with its own colour table of 256
// entries and a graphic control: its disposal (GIF's number: 1 leaves it,
// 2 clears it, 3 puts back what was there) and its see-through index.
struct GifImage {
    Indexed picture;
    std::size_t left = 0;
    std::size_t top = 0;
    unsigned disposal = 1;
    std::optional<std::uint8_t> see_through;
};
// A GIF of a screen of this size and no colours of its own, and these
// images, their codes left uncompressed.
std::string gif_of_images(std::size_t width, std::size_t height,
                          const std::vector<GifImage>& images);
// A GIF of one picture, a global colour table of 256 entries, its codes
// LZW's own: the code size grows up to 12 bits, and once its table holds
// 4,096 strings the writer goes on with them, never clearing it.
std::string gif_compressed(const Indexed& picture);
// An RGB PNG whose header says width × height and whose image data is
// `stream`, a zlib stream of anything.
std::string png_with_data(std::size_t width, std::size_t height, const std::string& stream);
// A zlib stream of stored (uncompressed) deflate blocks.
std::string zlib_stored(const std::string& data);
// A zlib stream that inflates to `count` 00 bytes, in a small fraction of
// that: the zip bomb's way.
std::string zlib_of_zeros(std::size_t count);

// An uncompressed 24-bit TGA, rows bottom-up.
std::string tga(const Truecolour& picture);
// A binary PPM (P6).
std::string ppm(const Truecolour& picture);
// A PNG's pixels as stb_image decodes them, opaque; no pixels if it is
// none.
Truecolour decode_png(std::string_view png);

// A baseline greyscale JPEG all of mid-grey (128): each 8 × 8 block is its
// DC coefficient of 0 and an end of block, the one code of each of two
// Huffman tables, so it decodes to exactly that grey.
std::string jpeg_of_mid_grey(std::size_t width, std::size_t height);

}  // namespace pet::test::images
