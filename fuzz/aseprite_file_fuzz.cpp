// Hostile bytes as an Aseprite file: its header, frames and chunks walked,
// its layers, cels, palettes and tags read, every frame composited, and the
// frames made into a pet's (drawing.hpp).
#include "drawing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pet::fuzz::read_drawing(data, size, kit::SourcePicture::Kind::aseprite);
    return 0;
}
