// The readers behind read_picture(), one for each format, and what they
// share. Each reads its format's header without decoding, refuses what
// petkit will not decode, and only then decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kit/picture.hpp"
#include "kit/sheet_layout.hpp"
#include "messages/message.hpp"

namespace kit::formats {

PictureRead read_png(std::string_view file, const SizeRule& rule);
PictureRead read_bmp(std::string_view file, const SizeRule& rule);
PictureRead read_gif(std::string_view file, const SizeRule& rule, FramesWanted frames);
PictureRead read_tga(std::string_view file, const SizeRule& rule);
PictureRead read_pnm(std::string_view file, const SizeRule& rule);
PictureRead read_aseprite_file(std::string_view file, const SizeRule& rule, FramesWanted wanted);
PictureRead read_piskel(std::string_view file, const SizeRule& rule, FramesWanted wanted);

// Whether a file begins as an Aseprite file does: its magic after the size.
bool is_aseprite(std::string_view file);

// A PNG that must be exactly width × height (a part of a file whose size
// that file gave, and was judged): refused where it is any other size.
PictureRead read_png_of_size(std::string_view file, std::size_t width, std::size_t height);

using Refusal = std::optional<messages::Message>;

// The most frames of a drawing petkit reads: as many as an Aseprite file can
// hold.
inline constexpr std::size_t kMostDrawingFrames = 0xFFFF;
// The pixels a drawing's layers lay over one another in all the frames
// read, each layer's part counted whole: four of the largest sheet. Twenty
// frames of four layers, enlarged sixteen times, lay 84 million.
inline constexpr std::size_t kMostLaidPixels = 4 * kLargestPicturePixels;

// Whether the bytes begin as a JSON object does: '{', then a key or '}'.
bool begins_object(std::string_view bytes);

inline const unsigned char* at(std::string_view file, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(file.data()) + offset;
}

PictureRead refused(messages::Message why);
// "is not a picture petkit can read".
messages::Message unreadable();

// A picture's size as its header gives it: refused where it is no size at
// all, where the rule refuses it, or where it is larger than any picture
// petkit reads.
Refusal judge_size(std::int64_t width, std::int64_t height, std::size_t frames,
                   const SizeRule& rule, SourcePicture::Kind kind = SourcePicture::Kind::png);

// Whether the file holds the `size` bytes of pixels at `offset`: the
// decoders fill in what a file cut short lacks.
Refusal judge_data_present(std::string_view file, std::uint64_t offset, std::uint64_t size);

// Decodes a BMP, TGA or PNM whose header was judged, with stb_image, into a
// picture of the size the header gave.
PictureRead decode(std::string_view file, SourcePicture::Kind kind, std::int64_t width,
                   std::int64_t height);

}  // namespace kit::formats
