// Reading a picture someone drew: the one reader of a source picture's
// bytes. It tells the kind by its signature, reads the size from the header
// without decoding, refuses what petkit will not decode, decodes, and
// recovers the palette of an indexed source.
//
// Kinds: PNG, BMP (uncompressed, every depth and header; run-length, RLE8
// and RLE4), GIF (its first frame, or each frame as it shows), TGA and PNM
// (8-bit PPM and PGM); and the drawing programs' own files, each frame as
// the program shows it: Aseprite's (.aseprite, .ase) and Piskel's (.piskel).
// Refused before any pixel is decoded: JPEG (it smears the flat colours a
// pixel drawing is made of), 16-bit PNM, a ZIP archive (Pixelorama's .pxo),
// any picture whose size is not one that what it is read for may have (a
// frame, a sheet), a PNG whose image data inflates to more than its size
// implies, and what stb_image would fill in from memory it never set: a PNM
// or an uncompressed TGA cut short, and a palette BMP with pixels past the
// colour table that stb_image reads. A run-length BMP is decoded here, not
// by stb_image, and refused where its codes run past the picture or the
// colour table or end before the bitmap's end; so is a GIF
// (kit/gif_decoder.hpp), refused where its codes end before its pixels, name
// a string not yet made or an index past the colour table, or where one of
// its images is larger than its screen.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/direction_tags.hpp"
#include "kit/image.hpp"
#include "messages/message.hpp"

namespace kit {

struct SourcePicture {
    enum class Kind { png, bmp, gif, tga, pnm, aseprite, piskel };
    Kind kind = Kind::png;
    // Decoded, with each pixel's opacity; of an animated GIF or a drawing of
    // several frames, its first frame.
    Image image;
    // The later frames, each as it shows, where all were asked for.
    std::vector<Image> later_frames;
    // The palette of a palette BMP, a palette PNG (its PLTE, with the
    // opacities of its tRNS) or an indexed Aseprite sprite, in order, at most
    // 256 entries.
    std::optional<std::vector<Rgba>> palette;
    std::size_t frame_count = 1;  // an animated GIF's or a drawing's
    // An Aseprite file's tags, in its order.
    std::vector<FrameTag> tags;
};

struct PictureRead {
    std::optional<SourcePicture> picture;
    // Why it was refused, as the words that follow its name.
    messages::Message refusal;
};

// A picture's size as its header gives it, before any pixel is decoded.
struct PictureSize {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t frames = 1;  // of an animated GIF or a drawing
    SourcePicture::Kind kind = SourcePicture::Kind::png;
};

// What a picture is read for decides the sizes it may have: the refusal of
// a size it may not have, naming it, or nothing.
using SizeRule = std::function<std::optional<messages::Message>(const PictureSize& size)>;

// Of an animated GIF or a drawing of several frames, its first frame alone,
// or all of them.
enum class FramesWanted { first, all };

PictureRead read_picture(std::string_view bytes, const SizeRule& rule,
                         FramesWanted wanted = FramesWanted::first);

// Whether a file is a drawing program's own: an Aseprite file (whose size,
// first, may read as '{'), or a Piskel file (JSON, as an Aseprite sheet's
// is too).
bool is_drawing(std::string_view bytes);

// The name of the kind of picture the bytes begin as, by a signature of
// their own: "PNG", "GIF", "JPEG" or "Aseprite"; nothing for a BMP, and for
// what has no signature or one shared with other files (a TGA, JSON).
std::optional<std::string_view> signed_kind_name(std::string_view bytes);

}  // namespace kit
