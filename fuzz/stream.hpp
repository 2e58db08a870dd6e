// Hostile bytes as an open file, for the readers that take a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace pet::fuzz {

// A stream over the bytes; nullptr for none, which fmemopen refuses.
inline std::FILE* open_bytes(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? nullptr : fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
}

}  // namespace pet::fuzz
