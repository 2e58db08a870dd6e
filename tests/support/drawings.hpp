// The tests' own writers of the drawing programs' files, from a few
// parameters, as the formats' public descriptions lay them out: Aseprite's
// (its header, frames, and their layer, cel, palette and tag chunks) and
// Piskel's (JSON of layers whose frames are PNG strips in base64).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/images.hpp"

namespace pet::test::drawings {

using images::Rgba;
using images::Truecolour;

// An Aseprite sprite: its colour mode by its bits a pixel (32 RGBA, 16
// grey and opacity, 8 indexed).
enum class Depth : std::uint16_t { rgba = 32, grey = 16, indexed = 8 };

struct AseLayer {
    std::string name;
    std::uint16_t kind = 0;   // 0 pictures, 1 a group, 2 a tilemap
    std::uint16_t level = 0;  // its depth in the tree of groups
    bool visible = true;
    bool background = false;
    bool reference = false;
    std::uint16_t blend = 0;  // 0 Normal, 1 Multiply, ...
    std::uint8_t opacity = 255;
};

enum class CelKind : std::uint16_t { raw = 0, linked = 1, compressed = 2 };

struct AseCel {
    std::size_t layer = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t opacity = 255;
    std::int16_t z = 0;
    CelKind kind = CelKind::compressed;
    std::size_t width = 0;
    std::size_t height = 0;
    std::string pixels;      // as the mode stores them, row by row
    std::size_t linked = 0;  // the frame a linked cel links to
};

struct AseTag {
    std::string name;
    std::size_t first = 0;
    std::size_t last = 0;
};

enum class PaletteChunk { current, old, old_six_bits };

struct AseSprite {
    Depth depth = Depth::rgba;
    std::size_t width = 64;
    std::size_t height = 64;
    std::uint32_t flags = 1;  // 1: the layers' opacity counts; 2: the groups' too
    std::uint8_t transparent_index = 0;
    // Written in the first frame, where given; of 0 to 63 a channel in the
    // oldest chunk.
    std::vector<Rgba> palette;
    PaletteChunk palette_chunk = PaletteChunk::current;
    std::vector<AseLayer> layers;
    std::vector<std::vector<AseCel>> frames;
    std::vector<AseTag> tags;
};

std::string aseprite(const AseSprite& sprite);

// A cel's pixels as an RGBA sprite stores them, and as a grey one does
// (each pixel's red as its grey).
std::string rgba_pixels(const std::vector<Rgba>& pixels);
std::string grey_pixels(const std::vector<Rgba>& pixels);

// A Piskel layer's frames, each the piskel's size; stored in chunks of
// `per_chunk` frames each (all in one where 0), each chunk a grid of
// columns of `rows` frames; or in the older form, one strip of all.
struct PiskelLayer {
    std::string name = "Layer 1";
    std::optional<double> opacity;
    std::vector<Truecolour> frames;
    std::size_t per_chunk = 0;
    std::size_t rows = 1;
    bool old_form = false;
};

struct Piskel {
    std::size_t width = 64;
    std::size_t height = 64;
    int model_version = 2;
    std::vector<PiskelLayer> layers;
    std::vector<std::size_t> hidden_frames;
};

std::string piskel(const Piskel& drawing);

std::string base64(const std::string& bytes);

// The frame image petkit makes of a picture that shows these 64 × 64
// pixels: each laid over the background where it is not opaque, the colours
// in the order they first appear, the top row first, after the background;
// and how many colours its pixels show.
struct ExpectedFrame {
    std::string bytes;
    std::size_t colours = 0;
};
ExpectedFrame frame_of(const std::vector<Rgba>& shown, std::optional<Rgba> background = {});

// A pet as a drawing program saves it: `frames` opaque frames of side ×
// side pixels, each of a few colours in a pattern of its own for `seed` and
// its place.
std::string pet_aseprite(std::size_t seed, std::size_t frames, std::size_t side);
std::string pet_piskel(std::size_t seed, std::size_t frames, std::size_t side);

}  // namespace pet::test::drawings
