// Bitmap fields are little-endian, whatever the machine's byte order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pet {

// Bytes promote to int before shifting, so bytes[1] << 8 keeps all 8 bits: 36 04 loads 0x0436,
// which is 1078.
inline std::uint16_t load_le16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t load_le32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(load_le16(bytes)) |
           static_cast<std::uint32_t>(load_le16(bytes + 2)) << 16;
}

// Takes a size_t but keeps only the low 16 bits (32 in store_le32), writing the low byte first.
inline void store_le16(unsigned char* bytes, std::size_t value) {
    bytes[0] = static_cast<unsigned char>(value & 0xff);
    bytes[1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

inline void store_le32(unsigned char* bytes, std::size_t value) {
    store_le16(bytes, value & 0xffff);
    store_le16(bytes + 2, (value >> 16) & 0xffff);
}

}  // namespace pet
