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

constexpr std::size_t kPetFrames = 20;
constexpr std::size_t kPetSide = 64;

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
        kind == "aseprite" ? pet::test::drawings::pet_aseprite(seed, frames, side)
                            : pet::test::drawings::pet_piskel(seed, frames, side);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 0 : 1;
}
