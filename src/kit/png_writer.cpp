#include "kit/png_writer.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace kit {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kChunkSize = std::size_t{64} * 1024;
constexpr std::size_t kWindow = 32768;  // how far back a deflate match may reach
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kBytesPerPixel = 3;
static_assert(1 + PngWriter::kMaxWidth * kBytesPerPixel <= kWindow);

// Deflate's length and distance codes: the first length or distance of
// each, and how many extra bits follow it.
constexpr std::uint16_t kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr unsigned kEndOfBlock = 256;

void append_be32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

}  // namespace

std::uint32_t png_crc(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < t.size(); ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

PngWriter::PngWriter(Sink sink, std::size_t width, std::size_t height)
    : sink_(std::move(sink)),
      width_(width),
      stride_(1 + width * kBytesPerPixel),
      previous_(stride_),
      current_(stride_) {
    if (width_ > kMaxWidth) {
        error_ = std::make_error_code(std::errc::value_too_large);
        return;
    }
    constexpr unsigned char kBitDepth = 8;
    constexpr unsigned char kTrueColour = 2;
    std::string header;
    append_be32(header, static_cast<std::uint32_t>(width));
    append_be32(header, static_cast<std::uint32_t>(height));
    header += {static_cast<char>(kBitDepth), static_cast<char>(kTrueColour), 0, 0, 0};
    error_ = sink_(kSignature);
    if (!error_) {
        error_ = write_chunk("IHDR", header);
    }
    // The zlib header (deflate, a window of 32 KiB, no dictionary), then the
    // one block: final, fixed codes.
    data_ = "\x78\x01";
    put_bits(1, 1);
    put_bits(1, 2);
}

void PngWriter::put_bits(std::uint32_t value, int count) {
    bits_ |= value << bit_count_;
    bit_count_ += count;
    while (bit_count_ >= 8) {
        data_ += static_cast<char>(bits_ & 0xff);
        bits_ >>= 8;
        bit_count_ -= 8;
    }
}

// Huffman codes go most significant bit first.
void PngWriter::put_code(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) {
        reversed = reversed << 1 | ((code >> i) & 1);
    }
    put_bits(reversed, length);
}

void PngWriter::put_literal(unsigned char byte) {
    constexpr unsigned kNineBitLiterals = 144;
    if (byte < kNineBitLiterals) {
        put_code(0x30u + byte, 8);
    } else {
        put_code(0x190u + (byte - kNineBitLiterals), 9);
    }
}

void PngWriter::put_match(std::size_t length, std::size_t distance) {
    std::size_t code = 0;
    while (code + 1 < std::size(kLengthBase) && kLengthBase[code + 1] <= length) {
        ++code;
    }
    const unsigned symbol = kEndOfBlock + 1 + static_cast<unsigned>(code);
    constexpr unsigned kEightBitLengths = 280;
    if (symbol < kEightBitLengths) {
        put_code(symbol - kEndOfBlock, 7);
    } else {
        put_code(0xc0u + (symbol - kEightBitLengths), 8);
    }
    put_bits(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    std::size_t distance_code = 0;
    while (distance_code + 1 < std::size(kDistanceBase) &&
           kDistanceBase[distance_code + 1] <= distance) {
        ++distance_code;
    }
    put_code(static_cast<std::uint32_t>(distance_code), 5);
    put_bits(static_cast<std::uint32_t>(distance - kDistanceBase[distance_code]),
             kDistanceExtra[distance_code]);
}

std::error_code PngWriter::write_chunk(const char* type, const std::string& data) {
    std::string chunk;
    append_be32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type;
    chunk += data;
    append_be32(chunk, png_crc(std::string_view(chunk).substr(4)));
    return sink_(chunk);
}

std::error_code PngWriter::flush_data(bool all) {
    while (!error_ && (data_.size() >= kChunkSize || (all && !data_.empty()))) {
        const std::size_t size = std::min(data_.size(), kChunkSize);
        error_ = write_chunk("IDAT", data_.substr(0, size));
        data_.erase(0, size);
    }
    return error_;
}

std::error_code PngWriter::write_row(const unsigned char* rgb) {
    if (error_) {
        return error_;
    }
    current_[0] = 0;  // no filter
    std::memcpy(current_.data() + 1, rgb, stride_ - 1);
    for (const unsigned char byte : current_) {
        adler_a_ = (adler_a_ + byte) % 65521;
        adler_b_ = (adler_b_ + adler_a_) % 65521;
    }
    // A byte `distance` back: in this row, or in the one before it.
    const auto back = [this](std::size_t at, std::size_t distance) {
        return at >= distance ? current_[at - distance] : previous_[stride_ + at - distance];
    };
    for (std::size_t at = 0; at < stride_;) {
        const std::size_t most = std::min(kMaxMatch, stride_ - at);
        std::size_t best_length = 0;
        std::size_t best_distance = 0;
        for (const std::size_t distance : {kBytesPerPixel, stride_}) {
            if (at < distance && !has_previous_) {
                continue;
            }
            std::size_t length = 0;
            while (length < most && current_[at + length] == back(at + length, distance)) {
                ++length;
            }
            if (length > best_length) {
                best_length = length;
                best_distance = distance;
            }
        }
        if (best_length >= kMinMatch) {
            put_match(best_length, best_distance);
            at += best_length;
        } else {
            put_literal(current_[at]);
            ++at;
        }
    }
    std::swap(previous_, current_);
    has_previous_ = true;
    return flush_data(false);
}

std::error_code PngWriter::finish() {
    put_code(0, 7);  // the end of the block
    if (bit_count_ > 0) {
        put_bits(0, 8 - bit_count_);
    }
    append_be32(data_, adler_b_ << 16 | adler_a_);
    if (!flush_data(true)) {
        error_ = write_chunk("IEND", "");
    }
    return error_;
}

}  // namespace kit

namespace kit {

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
