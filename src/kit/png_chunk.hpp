// What reading and writing PNG share: its signature, and its chunks. A PNG
// is the signature, then chunks, each a 4-byte big-endian length, a 4-byte
// type, the data and a 4-byte CRC of the type and the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

inline constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
inline constexpr std::size_t kChunkLengthSize = 4;
inline constexpr std::size_t kChunkTypeSize = 4;
inline constexpr std::size_t kChunkCrcSize = 4;
inline constexpr std::size_t kChunkFrameSize = kChunkLengthSize + kChunkTypeSize + kChunkCrcSize;

// The CRC a chunk ends with, of its type and data.
std::uint32_t png_crc(std::string_view type_and_data);

std::uint32_t load_be32(const unsigned char* bytes);
void append_be32(std::string& out, std::uint32_t value);

// A whole chunk: its length, type, data and CRC.
std::string png_chunk(std::string_view type, std::string_view data);

}  // namespace kit
