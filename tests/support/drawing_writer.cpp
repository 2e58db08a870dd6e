// Writes a drawing program's file of a pet for the tests that run outside
// GoogleTest (the browser's, the benchmark's), with the tests' own writers:
//   petpack_drawing aseprite|piskel FILE SEED [FRAMES [SIDE]]
// FRAMES opaque frames (20 by default) of SIDE × SIDE pixels (64), each of a
// few colours in a pattern of its own for SEED and its place.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/drawings.hpp"

namespace {

using pet::test::drawings::Rgba;

constexpr std::size_t kPetFrames = 20;
constexpr std::size_t kPetSide = 64;

std::vector<Rgba> frame_pixels(std::size_t seed, std::size_t frame, std::size_t side) {
    std::vector<Rgba> pixels;
    for (std::size_t y = 0; y < side; ++y) {
        for (std::size_t x = 0; x < side; ++x) {
            const std::size_t k = (x / 4 + y / 8 + frame + seed) % 3;
            pixels.push_back({static_cast<std::uint8_t>(30 + 70 * k),
                              static_cast<std::uint8_t>((seed * 37 + frame * 11) % 256),
                              static_cast<std::uint8_t>(220 - 50 * k), 255});
        }
    }
    return pixels;
}

std::string aseprite(std::size_t seed, std::size_t frames, std::size_t side) {
    namespace d = pet::test::drawings;
    d::AseSprite sprite;
    sprite.width = side;
    sprite.height = side;
    d::AseLayer layer;
    layer.name = "Layer 1";
    sprite.layers = {layer};
    for (std::size_t frame = 0; frame < frames; ++frame) {
        d::AseCel cel;
        cel.width = side;
        cel.height = side;
        cel.pixels = d::rgba_pixels(frame_pixels(seed, frame, side));
        sprite.frames.push_back({cel});
    }
    return d::aseprite(sprite);
}

std::string piskel(std::size_t seed, std::size_t frames, std::size_t side) {
    namespace d = pet::test::drawings;
    d::Piskel drawing;
    drawing.width = side;
    drawing.height = side;
    d::PiskelLayer layer;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        layer.frames.push_back({side, side, frame_pixels(seed, frame, side)});
    }
    drawing.layers = {layer};
    return d::piskel(drawing);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fputs("usage: petpack_drawing aseprite|piskel FILE SEED [FRAMES [SIDE]]\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const std::size_t seed = std::strtoul(argv[3], nullptr, 10);
    const std::size_t frames = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : kPetFrames;
    const std::size_t side = argc > 5 ? std::strtoul(argv[5], nullptr, 10) : kPetSide;
    if (kind != "aseprite" && kind != "piskel") {
        std::fputs("petpack_drawing: aseprite or piskel\n", stderr);
        return 2;
    }
    const std::string bytes =
        kind == "aseprite" ? aseprite(seed, frames, side) : piskel(seed, frames, side);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 0 : 1;
}
