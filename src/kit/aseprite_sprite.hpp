// What an Aseprite file holds, as picture_aseprite.cpp reads it, and each
// of its frames composited as Aseprite shows it.
//
// A frame is its cels, each the picture of one layer in that frame, laid
// bottom to top: the background layer's first, then the others in the
// order of their layers (each group before what it holds), a cel's z-index
// moving it up or down that order. Where the file says a group's opacity
// counts, the cels a group holds are laid over one another on their own
// first, and the result over what lies below the group.
//
// The colour of a pixel laid over another is Aseprite's normal blending, in
// whole numbers: with the cel's opacity times its layer's (x·y/255,
// rounded), the pixel's own opacity scaled by that, Sa; over a pixel of
// opacity Ba, the result has opacity Ra = Sa + Ba − Ba·Sa/255 (rounded),
// and each channel is B + (S − B)·Sa/Ra, the division cut toward zero.
// Over a see-through pixel (Ba = 0) the result is the pixel itself at
// opacity Sa. A pixel that is 0 in every channel is no pixel at all.
//
// An indexed sprite is composited as indices: each cel's pixels replace
// those below but for the transparent index and indices past the palette,
// over the transparent index where nothing is drawn. Such a pixel shows the
// palette's colour; the transparent index shows through where there is no
// visible background layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/image.hpp"
#include "kit/picture.hpp"
#include "messages/message.hpp"

namespace kit::aseprite {

enum class ColourMode { rgba, grey, indexed };

constexpr std::size_t bytes_per_pixel(ColourMode mode) {
    return mode == ColourMode::rgba ? 4 : mode == ColourMode::grey ? 2 : 1;
}

// Layer kinds and blend modes as the file numbers them.
enum class LayerKind : unsigned { image = 0, group = 1, tilemap = 2 };
inline constexpr unsigned kNormalBlend = 0;

struct Layer {
    std::string name;
    LayerKind kind = LayerKind::image;
    std::optional<std::size_t> parent;  // the group it lies in, none at the top
    bool visible = true;                // its own eye, not its groups'
    bool background = false;
    bool reference = false;
    unsigned blend = kNormalBlend;
    std::uint8_t opacity = 255;
};

struct Cel {
    std::size_t layer = 0;
    std::int32_t x = 0;  // its top left corner on the canvas
    std::int32_t y = 0;
    std::uint8_t opacity = 255;
    std::int32_t z = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    // Its pixels, row by row, raw or as a zlib stream; a linked cel's are
    // those of the cel it links to.
    std::string_view pixels;
    bool compressed = false;
};

struct Sprite {
    ColourMode mode = ColourMode::rgba;
    std::size_t width = 0;
    std::size_t height = 0;
    // Whether the groups' opacities count: each group composited on its own.
    bool composite_groups = false;
    std::uint8_t transparent_index = 0;
    std::vector<Layer> layers;  // in the file's order
    std::vector<std::vector<Cel>> frames;
    // An indexed sprite's palette in each frame, at most its first 256
    // entries; and how many it has in all, which may be fewer.
    std::vector<std::vector<Rgba>> palettes;
    std::vector<std::size_t> palette_of_frame;
    std::vector<FrameTag> tags;

    // Of each layer, found once the layers are read (find_shown): whether
    // it and every group it lies in are visible; and whether it or a group it
    // lies in is at opacity 0 (a group's is 255 where it does not count).
    std::vector<bool> shown;
    std::vector<bool> silenced;
    void find_shown();

    // Whether the cels of this layer are drawn at all: shown, and a layer of
    // pictures rather than a reference.
    [[nodiscard]] bool drawn(std::size_t layer) const;
    // Whether a visible background layer lies below everything.
    [[nodiscard]] bool shows_background() const;
};

// Composites a frame as it shows: its pixels and, of an indexed sprite, its
// indices; or why it cannot be (a cel whose pixels do not inflate to its
// size). The sprite was judged: every layer a cel of the frame is drawn on
// blends normally, and an indexed sprite's opacities are whole or none.
std::optional<messages::Message> composite_frame(const Sprite& sprite, std::size_t frame,
                                                 Image& out);

}  // namespace kit::aseprite
