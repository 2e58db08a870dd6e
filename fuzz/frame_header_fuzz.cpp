// Hostile bytes as the start of a frame image, and as a frame record's
// payload: the header reader must judge them without reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/frame.hpp"
#include "format/frame_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pet::judge_frame_image(bytes, size);
    pet::judge_payload(bytes);
    pet::decode_payload(bytes);
    return 0;
}
