// Hostile bytes as a picture to import: stb_image's decoders, the palette
// recovery and the quantizer, the riskiest code petkit runs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "petkit/import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A background matters only to a picture refused for want of one.
    if (!petkit::import_picture(bytes, std::nullopt).picture) {
        petkit::import_picture(bytes, pet::Colour{1, 2, 3});
    }
    return 0;
}
