/*
 * Builds PNG chunks: png_chunk writes the data's length big-endian, then the type, the data, and
 * last png_crc of the type and data, which it reads back from the chunk it is building.
 */
#include "kit/png_chunk.hpp"

#include <zlib.h>

#include <algorithm>

namespace kit {

std::uint32_t png_crc(std::string_view type_and_data) {
    // zlib's CRC is PNG's: the same polynomial, the same start and end.
    uLong crc = crc32(0, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(type_and_data.data());
    for (std::size_t left = type_and_data.size(); left != 0;) {
        // zlib's crc32 takes a uInt length, so a longer view is fed in slices of at most 2^30
        // bytes; a 3 GiB view goes in three calls.
        const auto step = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        crc = crc32(crc, bytes, step);
        bytes += step;
        left -= step;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t load_be32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

void append_be32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

std::string png_chunk(std::string_view type, std::string_view data) {
    std::string chunk;
    chunk.reserve(kChunkFrameSize + data.size());
    append_be32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type;
    chunk += data;
    // Skipping the 4 length bytes leaves the type followed by the data, which is what the CRC
    // covers.
    append_be32(chunk, png_crc(std::string_view(chunk).substr(kChunkLengthSize)));
    return chunk;
}

}  // namespace kit
