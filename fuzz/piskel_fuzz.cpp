// Hostile bytes as a Piskel file: its JSON and each layer's, the chunks'
// layouts, their base64 PNG strips decoded, the layers laid over one
// another, and the frames made into a pet's (drawing.hpp).
#include "drawing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pet::fuzz::read_drawing(data, size, kit::SourcePicture::Kind::piskel);
    return 0;
}
