// The frames' palettes: how many colours each frame's pixels use, its
// palette entry 0 and which frames share one palette; one palette for
// pictures shown or kept together, keeping every pixel's colour; and the
// twenty frames in one palette (actions/palette.hpp rewrites them so).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "format/layout.hpp"
#include "messages/message.hpp"

namespace kit {

// The colour more of these palette entries 0 are than any other, and how
// many are it; nothing where no two are one colour, or where two colours
// are as many.
struct CommonEntry0 {
    pet::Colour colour;
    std::size_t frames = 0;
};
std::optional<CommonEntry0> common_entry0(const std::vector<pet::Colour>& entries);

// One palette for several pictures, and where each picture's entries went.
struct OnePalette {
    // Whether the colours fit in one palette; if not, the rest is empty.
    bool fits = false;
    bool shared = false;      // the pictures had one palette already, and keep it
    std::size_t colours = 0;  // the colours the pictures use together
    pet::Palette palette{};
    // For each picture, the entry of `palette` that each of its own
    // entries used by a pixel became.
    std::vector<std::array<std::uint8_t, pet::kColourCount>> entries;
};
// Pictures that all have one palette keep it, and their indices. Otherwise
// the palette is the colours their pixels use, `first` at entry 0 where it
// is given (it counts among them, used or not), then each new colour in
// the order of the pictures and of their entries. Of `first`'s colour, only
// a picture's own entry 0 becomes entry 0: its other entries of that colour
// become one entry of their own.
OnePalette one_palette(const std::vector<const pet::Picture*>& pictures,
                       const std::optional<pet::Colour>& first = std::nullopt);

// The pictures, for one_palette.
std::vector<const pet::Picture*> pointers_to(const std::vector<pet::Picture>& pictures);

// One palette for the twenty frames, with the palette entry 0 most of them
// have, if any, at entry 0, and that entry.
OnePalette one_palette_of_frames(const std::vector<pet::Picture>& pictures,
                                 std::optional<CommonEntry0>& entry0);

// A picture in the palette `one` made for it, picture `which` of those it
// was made for: every pixel the same colour as before.
pet::Picture in_one_palette(const pet::Picture& picture, const OnePalette& one, std::size_t which);

struct FramePalette {
    std::size_t colours = 0;  // the colours its pixels use
    pet::Colour entry0;
    std::size_t palette = 0;  // frames of one palette have one number, from 0 in frame order
};

struct PaletteReport {
    // The frames missing or not right, each named; nothing else then.
    std::vector<messages::Message> problems;
    std::array<FramePalette, pet::kFrameCount> frames{};
    std::size_t palettes = 0;  // how many different palettes they have
    std::size_t colours = 0;   // the colours one palette for all of them would hold
};
PaletteReport report_palettes(const pet::Folder& folder);

}  // namespace kit
