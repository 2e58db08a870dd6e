// The readers behind read_picture(), one for each format, and what they
// share. Each reads its format's header without decoding, refuses what
// petkit will not decode, and only then decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kit/picture.hpp"
#include "messages/message.hpp"

namespace kit::formats {

PictureRead read_png(std::string_view file, const SizeRule& rule);
PictureRead read_bmp(std::string_view file, const SizeRule& rule);
PictureRead read_gif(std::string_view file, const SizeRule& rule, GifFrames frames);
PictureRead read_tga(std::string_view file, const SizeRule& rule);
PictureRead read_pnm(std::string_view file, const SizeRule& rule);

using Refusal = std::optional<messages::Message>;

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
                   const SizeRule& rule);

// Whether the file holds the `size` bytes of pixels at `offset`: the
// decoders fill in what a file cut short lacks.
Refusal judge_data_present(std::string_view file, std::uint64_t offset, std::uint64_t size);

// Decodes a BMP, TGA or PNM whose header was judged, with stb_image, into a
// picture of the size the header gave.
PictureRead decode(std::string_view file, SourcePicture::Kind kind, std::int64_t width,
                   std::int64_t height);

}  // namespace kit::formats
