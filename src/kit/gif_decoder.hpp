// Reading a GIF: its blocks, without decoding, and then its frames as a
// viewer shows them, each image laid over what the ones before it left.
//
// A GIF is its signature, a logical screen (width, height, and flags with
// the size of a global colour table, which follows), then blocks up to the
// trailer (3B): extensions (21, a label, then sub-blocks, each led by its
// length, up to one of length 0) and images (2C: a descriptor of where the
// image lies on the screen, its size and flags, perhaps a colour table of
// its own, then its LZW code size and its codes in sub-blocks). A graphic
// control extension (21 F9) says of the image after it how long it shows,
// which of its indices is see-through, and what becomes of its place once
// it has shown (its disposal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/image.hpp"

namespace kit::gif {

// What is done with an image's place on the screen before the next image.
// "To background" leaves the place see-through, as browsers and ImageMagick
// show it, and the screen starts see-through, as browsers show it. Pillow
// paints the screen's background colour there instead where the image has
// no see-through index, and both it and ImageMagick paint that colour
// around a first image smaller than the screen: around a figure that
// ImageMagick itself cut from frames drawn over nothing, the figure's own
// colour.
enum class Disposal {
    keep,        // left as drawn (GIF's 0, "not specified", and 1)
    background,  // made see-through (2)
    previous,    // put back as it was before the image (3, and 4 as some writers mean it)
};

// One image of a GIF, as its blocks give it.
struct ImageBlock {
    std::size_t left = 0;
    std::size_t top = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    bool interlaced = false;
    // Its colour table, its own or else the global one: three bytes an
    // entry; empty where it has neither.
    std::string_view colours;
    // Its LZW code size and the sub-blocks after it, up to the end of the
    // file where they run past it (`whole` false).
    std::string_view raster;
    bool whole = true;
    // From a graphic control extension before it.
    Disposal disposal = Disposal::keep;
    std::optional<std::uint8_t> see_through;
    unsigned delay = 0;  // in hundredths of a second
};

struct Layout {
    std::size_t width = 0;  // of the logical screen
    std::size_t height = 0;
    std::size_t image_count = 0;     // every image of the file
    std::vector<ImageBlock> images;  // the first of them, as many as were asked for
};

// Reads the screen and the blocks of a GIF, keeping the first `kept`
// images; nothing where it has no image. Blocks after one it does not know,
// and a missing trailer, end it.
std::optional<Layout> read_layout(std::string_view file, std::size_t kept);

// Why a frame could not be made.
enum class Fault {
    cut_short,          // its codes end before its pixels do
    past_table,         // a pixel of an index its colour table does not hold
    damaged,            // a code that is none yet, or a literal size other than 2 to 8
    larger_than_screen  // an image wider or higher than the screen
};

// Each image of the layout in turn as it shows, the screen laid with it:
// frame k is the screen after image k is drawn over what image k - 1's
// disposal left (the screen starts see-through). `frames` receives a frame
// for each image up to the first fault. The work is that of the images'
// pixels, each image at most the screen's size.
std::optional<Fault> play(const Layout& layout, std::vector<Image>& frames);

}  // namespace kit::gif
