#include "support/images.hpp"

#include <array>
#include <map>
#include <string>
#include <utility>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace pet::test::images {
namespace {

using namespace std::string_literals;

void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

void put_be32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

// The file header, the information header of the layout's size (the fields
// beyond the first 40 bytes: colour masks, then 00), the colour table and
// the pixels as they are.
std::string bitmap_file(std::size_t width, std::size_t height, std::uint16_t bits,
                        std::uint32_t compression, const BmpLayout& layout,
                        const std::string& table, const std::string& pixels,
                        const std::array<std::uint32_t, 4>& masks = {}) {
    const std::uint32_t pixel_offset =
        14 + layout.info_size + static_cast<std::uint32_t>(table.size());
    std::string out = "BM";
    put_le(out, pixel_offset + static_cast<std::uint32_t>(pixels.size()), 4);
    put_le(out, 0, 4);
    put_le(out, pixel_offset, 4);
    put_le(out, layout.info_size, 4);
    put_le(out, static_cast<std::uint32_t>(width), 4);
    const auto signed_height = static_cast<std::int32_t>(height);
    put_le(out, static_cast<std::uint32_t>(layout.top_down ? -signed_height : signed_height), 4);
    put_le(out, 1, 2);
    put_le(out, bits, 2);
    put_le(out, compression, 4);
    put_le(out, static_cast<std::uint32_t>(pixels.size()), 4);
    put_le(out, 2835, 4);
    put_le(out, 2835, 4);
    put_le(out, layout.colours_used, 4);
    put_le(out, 0, 4);
    if (layout.info_size > 40) {
        for (const std::uint32_t mask : masks) {
            put_le(out, mask, 4);
        }
        out += std::string(layout.info_size - 56, '\0');
    }
    return out + table + pixels;
}

// An uncompressed bitmap: its rows padded to four bytes each.
std::string bitmap(std::size_t width, std::size_t height, std::uint16_t bits,
                   const BmpLayout& layout, const std::string& table,
                   const std::vector<std::string>& rows_top_first,
                   const std::array<std::uint32_t, 4>& masks = {}) {
    std::string rows;
    for (std::size_t i = 0; i < rows_top_first.size(); ++i) {
        const std::string& row =
            rows_top_first[layout.top_down ? i : rows_top_first.size() - 1 - i];
        rows += row + std::string((4 - row.size() % 4) % 4, '\0');
    }
    const bool bit_fields = layout.info_size > 40 && masks[0] != 0;
    // 3: the masks give the channels.
    return bitmap_file(width, height, bits, bit_fields ? 3 : 0, layout, table, rows, masks);
}

constexpr std::array<std::uint32_t, 256> crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xedb88320U ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

std::uint32_t crc32(const std::string& bytes) {
    static constexpr auto kTable = crc_table();
    std::uint32_t c = 0xffffffffU;
    for (const char byte : bytes) {
        c = kTable[(c ^ static_cast<std::uint8_t>(byte)) & 0xff] ^ (c >> 8);
    }
    return c ^ 0xffffffffU;
}

void chunk(std::string& png, const std::string& type, const std::string& data) {
    put_be32(png, static_cast<std::uint32_t>(data.size()));
    png += type + data;
    put_be32(png, crc32(type + data));
}

}  // namespace

std::string zlib_stored(const std::string& data) {
    std::string out = "\x78\x01";
    constexpr std::size_t kMaxBlock = 65535;
    std::size_t at = 0;
    do {
        const std::size_t size = std::min(kMaxBlock, data.size() - at);
        out += static_cast<char>(at + size == data.size() ? 1 : 0);  // last block, stored
        put_le(out, static_cast<std::uint32_t>(size), 2);
        put_le(out, static_cast<std::uint32_t>(~size & 0xffff), 2);
        out += data.substr(at, size);
        at += size;
    } while (at < data.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : data) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(out, b << 16 | a);
    return out;
}

namespace {

// A row as PNG filter `type` stores it: each byte less its prediction from
// the byte to its left (`step` bytes back), the byte above and the one
// above that left one.
std::string filtered(const std::string& row, const std::string& above, std::uint8_t type,
                     std::size_t step) {
    std::string out(1, static_cast<char>(type));
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int left = i >= step ? static_cast<std::uint8_t>(row[i - step]) : 0;
        const int up = above.empty() ? 0 : static_cast<std::uint8_t>(above[i]);
        const int corner =
            i >= step && !above.empty() ? static_cast<std::uint8_t>(above[i - step]) : 0;
        const int guess = left + up - corner;
        const int paeth = std::abs(guess - left) <= std::abs(guess - up) &&
                                  std::abs(guess - left) <= std::abs(guess - corner)
                              ? left
                          : std::abs(guess - up) <= std::abs(guess - corner) ? up
                                                                             : corner;
        const int predictions[] = {0, left, up, (left + up) / 2, paeth};
        out += static_cast<char>(static_cast<std::uint8_t>(row[i]) - predictions[type]);
    }
    return out;
}

std::string png_file(std::size_t width, std::size_t height, std::uint8_t colour_type,
                     const std::vector<std::string>& rows, const std::string& palette = "",
                     const std::string& opacities = "", bool every_filter = false) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put_be32(header, static_cast<std::uint32_t>(width));
    put_be32(header, static_cast<std::uint32_t>(height));
    header += std::string{'\x08', static_cast<char>(colour_type), '\0', '\0', '\0'};
    chunk(png, "IHDR", header);
    if (!palette.empty()) {
        chunk(png, "PLTE", palette);
    }
    if (!opacities.empty()) {
        chunk(png, "tRNS", opacities);
    }
    std::string data;
    constexpr std::uint8_t kFilterTypes = 5;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Filter type 0 (none), or each type in turn; the step is one byte,
        // the size of an index.
        const auto type = static_cast<std::uint8_t>(every_filter ? y % kFilterTypes : 0);
        data += filtered(rows[y], y > 0 ? rows[y - 1] : "", type, 1);
    }
    chunk(png, "IDAT", zlib_stored(data));
    chunk(png, "IEND", "");
    return png;
}

// A palette bitmap's rows of indices, the top row first, unpadded.
std::vector<std::string> index_rows(const Indexed& picture, std::uint16_t bits) {
    std::vector<std::string> rows;
    const std::size_t per_byte = 8U / bits;
    for (std::size_t y = 0; y < picture.height; ++y) {
        std::string row((picture.width + per_byte - 1) / per_byte, '\0');
        for (std::size_t x = 0; x < picture.width; ++x) {
            const std::size_t index = picture.indices[y * picture.width + x];
            const std::size_t shift = 8 - bits - (x % per_byte) * bits;  // leftmost pixel highest
            row[x / per_byte] =
                static_cast<char>(static_cast<std::uint8_t>(row[x / per_byte]) | index << shift);
        }
        rows.push_back(row);
    }
    return rows;
}

// A palette bitmap's colour table: as many entries as the layout gives, or
// as the depth indexes.
std::string colour_table(const Indexed& picture, std::uint16_t bits, const BmpLayout& layout) {
    const std::size_t entries = layout.colours_used != 0 ? layout.colours_used : 1U << bits;
    std::string table;
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgba colour = i < picture.palette.size() ? picture.palette[i] : Rgba{};
        table += {static_cast<char>(colour.blue), static_cast<char>(colour.green),
                  static_cast<char>(colour.red), '\0'};
    }
    return table;
}

// Run-length codes of a picture, rows bottom-up. A run of three pixels or
// more of one index (at 4 bits, of two in turn) is one encoded run; the
// pixels between runs are absolute runs where there are three or more,
// encoded runs of one or two where fewer. Every row ends with an end of
// line, and the last with an end of bitmap too. With `skip_zeros`, pixels
// of index 0 are not coded where they can be skipped instead: four or more
// in a row by a delta, the rest of a row by a delta up to the next pixel
// that is not 0 where it lies no further left, else by an end of line, and
// all that follow the last pixel that is not 0 by an end of bitmap.
class RunLengthWriter {
public:
    RunLengthWriter(const Indexed& picture, std::uint16_t bits, bool skip_zeros)
        : picture_(picture), nibbles_(bits == 4), skip_zeros_(skip_zeros) {}

    std::string codes() {
        const std::size_t width = picture_.width;
        const std::size_t height = picture_.height;
        std::size_t x = 0;
        std::size_t row = 0;  // from the bottom
        while (row < height) {
            if (skip_zeros_) {
                std::size_t next_x = x;
                std::size_t next_row = row;
                if (!next_not_zero(next_x, next_row)) {
                    code(0, 1);
                    return out_;
                }
                const bool far = next_row > row || next_x - x >= 4;
                if (far && next_x >= x && next_x - x <= 255 && next_row - row <= 255) {
                    code(0, 2);
                    code(next_x - x, next_row - row);
                    x = next_x;
                    row = next_row;
                } else if (next_row > row) {
                    code(0, 0);
                    x = 0;
                    ++row;
                    continue;
                }
            }
            if (x == width) {
                code(0, 0);
                x = 0;
                ++row;
                continue;
            }
            if (const std::size_t run = run_at(x, row); run >= 3) {
                code(run, pair_at(x, row));
                x += run;
                continue;
            }
            std::size_t end = x + 1;
            while (end < width && end - x < 255 && run_at(end, row) < 3 && !skippable(end, row)) {
                ++end;
            }
            if (end - x >= 3) {
                absolute(x, end, row);
            } else if (nibbles_) {
                code(end - x, pair_at(x, row) & (end - x == 1 ? 0xf0 : 0xff));
            } else {
                for (std::size_t i = x; i < end; ++i) {
                    code(1, index(i, row));
                }
            }
            x = end;
        }
        code(0, 1);
        return out_;
    }

private:
    std::uint8_t index(std::size_t x, std::size_t row) const {
        return picture_.indices[(picture_.height - 1 - row) * picture_.width + x];
    }
    // The byte of an encoded run from (x, row): its index, or at 4 bits the
    // index there and the next one.
    std::size_t pair_at(std::size_t x, std::size_t row) const {
        if (!nibbles_) {
            return index(x, row);
        }
        const std::size_t second = x + 1 < picture_.width ? index(x + 1, row) : 0;
        return static_cast<std::size_t>(index(x, row) << 4) | second;
    }
    // How many pixels from (x, row) one encoded run can give.
    std::size_t run_at(std::size_t x, std::size_t row) const {
        const std::size_t period = nibbles_ ? 2 : 1;
        std::size_t run = 1;
        while (x + run < picture_.width && run < 255 &&
               index(x + run, row) == index(x + run % period, row)) {
            ++run;
        }
        return run;
    }
    bool skippable(std::size_t x, std::size_t row) const {
        if (!skip_zeros_) {
            return false;
        }
        std::size_t end = x;
        while (end < picture_.width && index(end, row) == 0) {
            ++end;
        }
        return end == picture_.width || end - x >= 4;
    }
    // Moves (x, row) on to the next pixel that is not 0, if there is one.
    bool next_not_zero(std::size_t& x, std::size_t& row) const {
        for (; row < picture_.height; ++row, x = 0) {
            for (; x < picture_.width; ++x) {
                if (index(x, row) != 0) {
                    return true;
                }
            }
        }
        return false;
    }
    void absolute(std::size_t x, std::size_t end, std::size_t row) {
        code(0, end - x);
        std::string indices;
        for (std::size_t i = x; i < end; ++i) {
            if (!nibbles_) {
                indices += static_cast<char>(index(i, row));
            } else if ((i - x) % 2 == 0) {
                indices += static_cast<char>(index(i, row) << 4);
            } else {
                indices.back() = static_cast<char>(indices.back() | index(i, row));
            }
        }
        out_ += indices + std::string(indices.size() % 2, '\0');
    }
    void code(std::size_t first, std::size_t second) {
        out_ += {static_cast<char>(first), static_cast<char>(second)};
    }

    const Indexed& picture_;
    bool nibbles_;
    bool skip_zeros_;
    std::string out_;
};

}  // namespace

std::string bmp(const Indexed& picture, std::uint16_t bits, const BmpLayout& layout) {
    return bitmap(picture.width, picture.height, bits, layout, colour_table(picture, bits, layout),
                  index_rows(picture, bits));
}

std::string bmp_run_length(const Indexed& picture, std::uint16_t bits, bool skip_zeros,
                           const BmpLayout& layout) {
    return bmp_of_codes(picture, bits, RunLengthWriter(picture, bits, skip_zeros).codes(), layout);
}

std::string bmp_of_codes(const Indexed& picture, std::uint16_t bits, const std::string& codes,
                         const BmpLayout& layout) {
    // 1: RLE8, 2: RLE4.
    return bitmap_file(picture.width, picture.height, bits, bits == 8 ? 1 : 2, layout,
                       colour_table(picture, bits, layout), codes);
}

std::string bmp_os2(const Indexed& picture, std::uint16_t bits) {
    std::string table;
    for (std::size_t i = 0; i < (1U << bits); ++i) {
        const Rgba colour = i < picture.palette.size() ? picture.palette[i] : Rgba{};
        table += {static_cast<char>(colour.blue), static_cast<char>(colour.green),
                  static_cast<char>(colour.red)};
    }
    std::string rows;
    const std::vector<std::string> top_first = index_rows(picture, bits);
    for (auto row = top_first.rbegin(); row != top_first.rend(); ++row) {
        rows += *row + std::string((4 - row->size() % 4) % 4, '\0');
    }
    constexpr std::uint32_t kHeadersSize = 14 + 12;
    const auto pixel_offset = kHeadersSize + static_cast<std::uint32_t>(table.size());
    std::string out = "BM";
    put_le(out, pixel_offset + static_cast<std::uint32_t>(rows.size()), 4);
    put_le(out, 0, 4);
    put_le(out, pixel_offset, 4);
    put_le(out, 12, 4);
    put_le(out, static_cast<std::uint32_t>(picture.width), 2);
    put_le(out, static_cast<std::uint32_t>(picture.height), 2);
    put_le(out, 1, 2);
    put_le(out, bits, 2);
    return out + table + rows;
}

std::string bmp(const Truecolour& picture, std::uint16_t bits, const BmpLayout& layout) {
    std::vector<std::string> rows;
    for (std::size_t y = 0; y < picture.height; ++y) {
        std::string row;
        for (std::size_t x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.pixels[y * picture.width + x];
            if (bits == 16) {
                put_le(row,
                       static_cast<std::uint32_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 |
                                                  c.blue >> 3),
                       2);
            } else {
                row += {static_cast<char>(c.blue), static_cast<char>(c.green),
                        static_cast<char>(c.red)};
                if (bits == 32) {
                    row += static_cast<char>(c.alpha);
                }
            }
        }
        rows.push_back(row);
    }
    const std::array<std::uint32_t, 4> masks =
        bits == 32 ? std::array<std::uint32_t, 4>{0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000}
                   : std::array<std::uint32_t, 4>{};
    return bitmap(picture.width, picture.height, bits, layout, "", rows, masks);
}

std::string png(const Indexed& picture, bool every_filter) {
    std::string palette;
    std::string opacities;
    bool see_through = false;
    for (const Rgba& colour : picture.palette) {
        palette += {static_cast<char>(colour.red), static_cast<char>(colour.green),
                    static_cast<char>(colour.blue)};
        opacities += static_cast<char>(colour.alpha);
        see_through = see_through || colour.alpha != 255;
    }
    std::vector<std::string> rows;
    for (std::size_t y = 0; y < picture.height; ++y) {
        rows.emplace_back(
            picture.indices.begin() + static_cast<std::ptrdiff_t>(y * picture.width),
            picture.indices.begin() + static_cast<std::ptrdiff_t>((y + 1) * picture.width));
    }
    return png_file(picture.width, picture.height, 3, rows, palette, see_through ? opacities : "",
                    every_filter);
}

std::string png(const Truecolour& picture, PngColours colours) {
    std::vector<std::string> rows;
    for (std::size_t y = 0; y < picture.height; ++y) {
        std::string row;
        for (std::size_t x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.pixels[y * picture.width + x];
            if (colours == PngColours::grey) {
                row += static_cast<char>(c.red);
            } else {
                row += {static_cast<char>(c.red), static_cast<char>(c.green),
                        static_cast<char>(c.blue)};
                if (colours == PngColours::rgba) {
                    row += static_cast<char>(c.alpha);
                }
            }
        }
        rows.push_back(row);
    }
    const std::uint8_t type = colours == PngColours::grey ? 0 : colours == PngColours::rgb ? 2 : 6;
    return png_file(picture.width, picture.height, type, rows);
}

namespace {

// A colour table of 256 entries, 8 bits a channel.
void put_colour_table(std::string& out, const std::vector<Rgba>& palette, std::size_t entries) {
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgba colour = i < palette.size() ? palette[i] : Rgba{};
        out += {static_cast<char>(colour.red), static_cast<char>(colour.green),
                static_cast<char>(colour.blue)};
    }
}

// Codes of any size, packed from the low bit up.
class CodePacker {
public:
    void put(std::uint32_t code, unsigned size) {
        bits_ |= code << used_;
        used_ += size;
        while (used_ >= 8) {
            bytes_ += static_cast<char>(bits_ & 0xff);
            bits_ >>= 8;
            used_ -= 8;
        }
    }
    // The LZW code size, then the codes in sub-blocks of at most 255 bytes,
    // each led by its length, and one of length 0.
    std::string raster(unsigned literal_size) {
        if (used_ > 0) {
            bytes_ += static_cast<char>(bits_ & 0xff);
            used_ = 0;
        }
        std::string out(1, static_cast<char>(literal_size));
        for (std::size_t at = 0; at < bytes_.size(); at += 255) {
            const std::string block = bytes_.substr(at, 255);
            out += static_cast<char>(block.size()) + block;
        }
        return out + '\0';
    }

private:
    std::string bytes_;
    std::uint32_t bits_ = 0;
    unsigned used_ = 0;
};

// Each pixel's index as it is, in codes of 9 bits; a clear code every so
// often keeps the decoder's table, and so the code size, from growing.
std::string literal_raster(const std::vector<std::uint8_t>& indices) {
    constexpr std::uint32_t kClear = 256;
    constexpr std::uint32_t kEnd = 257;
    constexpr std::size_t kCodesBetweenClears = 250;
    CodePacker codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % kCodesBetweenClears == 0) {
            codes.put(kClear, 9);
        }
        codes.put(indices[i], 9);
    }
    codes.put(kEnd, 9);
    return codes.raster(8);
}

// An image: its descriptor (`flags` saying whether a colour table of its
// own follows) and its raster.
std::string gif_image(const Indexed& picture, unsigned char flags, std::size_t left = 0,
                      std::size_t top = 0) {
    std::string out = ",";
    put_le(out, static_cast<std::uint32_t>(left), 2);
    put_le(out, static_cast<std::uint32_t>(top), 2);
    put_le(out, static_cast<std::uint32_t>(picture.width), 2);
    put_le(out, static_cast<std::uint32_t>(picture.height), 2);
    out += static_cast<char>(flags);
    if ((flags & 0x80) != 0) {
        put_colour_table(out, picture.palette, 256);
    }
    return out + literal_raster(picture.indices);
}

std::string gif_screen(std::size_t width, std::size_t height, unsigned char flags) {
    std::string out = "GIF89a";
    put_le(out, static_cast<std::uint32_t>(width), 2);
    put_le(out, static_cast<std::uint32_t>(height), 2);
    out += static_cast<char>(flags);
    out += std::string(2, '\0');
    return out;
}

}  // namespace

std::string gif(const Indexed& picture, std::size_t frames, unsigned table_bits) {
    // A global colour table of 2^table_bits entries.
    std::string out = gif_screen(picture.width, picture.height,
                                 static_cast<unsigned char>(0xf0 | (table_bits - 1)));
    put_colour_table(out, picture.palette, std::size_t{1} << table_bits);
    const std::string image = gif_image(picture, 0);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        out += image;
    }
    out += ';';
    return out;
}

std::string animated_gif(const std::vector<Indexed>& frames) {
    std::string out = gif_screen(frames.front().width, frames.front().height, 0);
    for (const Indexed& frame : frames) {
        out += gif_image(frame, 0x87);
    }
    out += ';';
    return out;
}

std::string gif_of_images(std::size_t width, std::size_t height,
                          const std::vector<GifImage>& images) {
    std::string out = gif_screen(width, height, 0);
    for (const GifImage& image : images) {
        out += "\x21\xf9\x04"s;
        out += static_cast<char>(image.disposal << 2 | (image.see_through ? 1 : 0));
        put_le(out, 10, 2);  // shown a tenth of a second
        out += static_cast<char>(image.see_through.value_or(0));
        out += '\0';
        out += gif_image(image.picture, 0x87, image.left, image.top);
    }
    return out + ';';
}

// The longest string the table holds is coded each time, and the string
// with the next index added to the table; the code size grows with what the
// decoder's table holds, which is one string fewer: it adds each string a
// code late, once it knows the string's last index.
std::string gif_compressed(const Indexed& picture) {
    constexpr unsigned kLiteralSize = 8;
    constexpr std::uint32_t kClear = 1u << kLiteralSize;
    constexpr std::uint32_t kEnd = kClear + 1;
    constexpr std::uint32_t kTableSize = 4096;
    std::map<std::pair<std::uint32_t, std::uint8_t>, std::uint32_t> table;
    std::uint32_t next = kEnd + 1;
    std::uint32_t decoder_holds = kEnd + 1;
    std::size_t emitted = 0;
    CodePacker codes;
    const auto size = [&decoder_holds] {
        unsigned bits = 1;
        while ((1u << bits) <= decoder_holds && bits < 12) {
            ++bits;
        }
        return bits;
    };
    const auto emit = [&](std::uint32_t code) {
        codes.put(code, size());
        if (emitted++ > 0 && decoder_holds < kTableSize) {
            ++decoder_holds;
        }
    };
    codes.put(kClear, kLiteralSize + 1);
    std::uint32_t string = picture.indices.front();
    for (std::size_t i = 1; i < picture.indices.size(); ++i) {
        const std::uint8_t index = picture.indices[i];
        const auto found = table.find({string, index});
        if (found != table.end()) {
            string = found->second;
            continue;
        }
        emit(string);
        if (next < kTableSize) {
            table[{string, index}] = next++;
        }
        string = index;
    }
    emit(string);
    emit(kEnd);
    std::string out = gif_screen(picture.width, picture.height, 0xf7);
    put_colour_table(out, picture.palette, 256);
    out += ",";
    put_le(out, 0, 4);
    put_le(out, static_cast<std::uint32_t>(picture.width), 2);
    put_le(out, static_cast<std::uint32_t>(picture.height), 2);
    out += '\0';
    return out + codes.raster(kLiteralSize) + ';';
}

std::string png_with_data(std::size_t width, std::size_t height, const std::string& stream) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put_be32(header, static_cast<std::uint32_t>(width));
    put_be32(header, static_cast<std::uint32_t>(height));
    header += std::string{'\x08', '\x02', '\0', '\0', '\0'};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", stream);
    chunk(png, "IEND", "");
    return png;
}

// One fixed-code deflate block: a literal 00, then matches of 258 bytes one
// byte back, each a handful of bits.
std::string zlib_of_zeros(std::size_t count) {
    std::string out = "\x78\x01";
    std::uint32_t bits = 0;
    int used = 0;
    const auto put = [&](std::uint32_t value, int length) {
        bits |= value << used;
        used += length;
        while (used >= 8) {
            out += static_cast<char>(bits & 0xff);
            bits >>= 8;
            used -= 8;
        }
    };
    const auto code = [&](std::uint32_t value, int length) {  // most significant bit first
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) {
            reversed = reversed << 1 | ((value >> i) & 1);
        }
        put(reversed, length);
    };
    put(1, 1);      // the last block
    put(1, 2);      // fixed codes
    code(0x30, 8);  // literal 00
    std::size_t left = count - 1;
    for (; left >= 258; left -= 258) {
        code(0xc5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) {
        code(0x30, 8);
    }
    code(0, 7);  // the end of the block
    if (used > 0) {
        put(0, 8 - used);
    }
    put_be32(out, static_cast<std::uint32_t>((count % 65521) << 16 | 1));
    return out;
}

std::string tga(const Truecolour& picture) {
    std::string out(12, '\0');
    out[2] = 2;  // uncompressed true colour
    put_le(out, static_cast<std::uint32_t>(picture.width), 2);
    put_le(out, static_cast<std::uint32_t>(picture.height), 2);
    out += '\x18';  // 24 bits a pixel
    out += '\0';    // rows bottom-up
    for (std::size_t y = picture.height; y-- > 0;) {
        for (std::size_t x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.pixels[y * picture.width + x];
            out +=
                {static_cast<char>(c.blue), static_cast<char>(c.green), static_cast<char>(c.red)};
        }
    }
    return out;
}

std::string ppm(const Truecolour& picture) {
    std::string out =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    for (const Rgba& c : picture.pixels) {
        out += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
    }
    return out;
}

std::string jpeg_of_mid_grey(std::size_t width, std::size_t height) {
    const auto segment = [](std::string& out, char marker, const std::string& data) {
        out += {'\xff', marker};
        out += static_cast<char>((data.size() + 2) >> 8);
        out += static_cast<char>((data.size() + 2) & 0xff);
        out += data;
    };
    const auto big16 = [](std::size_t value) {
        return std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xff)};
    };
    std::string out = "\xff\xd8";                                          // start of image
    segment(out, '\xdb', std::string(1, '\0') + std::string(64, '\x01'));  // quantizers of 1
    segment(out, '\xc0', "\x08" + big16(height) + big16(width) + "\x01\x01\x11\x00"s);
    const std::string one_code = std::string(1, '\x01') + std::string(15, '\0') + '\0';
    segment(out, '\xc4', '\x00' + one_code);  // DC: one code, "0", for a difference of 0
    segment(out, '\xc4', '\x10' + one_code);  // AC: one code, "0", for the end of block
    segment(out, '\xda', "\x01\x01\x00\x00\x3f\x00"s);
    const std::size_t blocks = ((width + 7) / 8) * ((height + 7) / 8);
    out += std::string((blocks * 2 + 7) / 8, '\0');  // two bits of 0 a block
    if (blocks * 2 % 8 != 0) {
        out.back() = static_cast<char>(0xff >> (blocks * 2 % 8));  // padded with 1 bits
    }
    return out + "\xff\xd9";  // end of image
}

Truecolour decode_png(std::string_view png) {
    Truecolour picture;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 3);
    if (pixels == nullptr) {
        return picture;
    }
    picture.width = static_cast<std::size_t>(width);
    picture.height = static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < picture.width * picture.height; ++i) {
        picture.pixels.push_back({pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]});
    }
    stbi_image_free(pixels);
    return picture;
}

}  // namespace pet::test::images
