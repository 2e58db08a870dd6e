#include "kit/picture.hpp"

#include "format/frame_header.hpp"
#include "kit/image_codec.hpp"
#include "kit/picture_formats.hpp"
#include "kit/png_chunk.hpp"
#include "kit/sheet_layout.hpp"

namespace kit {
namespace {

using messages::Id;
using messages::say;

constexpr std::string_view kJpegSignature("\xff\xd8\xff", 3);

}  // namespace

namespace formats {

PictureRead refused(messages::Message why) { return {std::nullopt, std::move(why)}; }

messages::Message unreadable() { return say(Id::picture_unknown); }

Refusal judge_size(std::int64_t width, std::int64_t height, std::size_t frames,
                   const SizeRule& rule) {
    const auto largest = static_cast<std::int64_t>(kLargestPictureSide);
    const auto most_pixels = static_cast<std::int64_t>(kLargestPicturePixels);
    if (width <= 0 || height <= 0 || frames == 0) {
        return unreadable();
    }
    if (width > largest || height > largest) {
        return say(Id::picture_too_large, width, height, largest);
    }
    if (auto refusal =
            rule({static_cast<std::size_t>(width), static_cast<std::size_t>(height), frames})) {
        return refusal;
    }
    // What the rule leaves open: an Aseprite sheet may be laid out any way.
    if (width * height > most_pixels) {
        return say(Id::picture_too_many_pixels, width, height, kLargestSheetWidth,
                   kLargestSheetHeight);
    }
    return std::nullopt;
}

Refusal judge_data_present(std::string_view file, std::uint64_t offset, std::uint64_t size) {
    if (size != 0 && (offset > file.size() || file.size() - offset < size)) {
        return say(Id::picture_cut_short);
    }
    return std::nullopt;
}

PictureRead decode(std::string_view file, SourcePicture::Kind kind, std::int64_t width,
                   std::int64_t height) {
    SourcePicture picture;
    picture.kind = kind;
    picture.image.width = static_cast<std::size_t>(width);
    picture.image.height = static_cast<std::size_t>(height);
    picture.image.pixels.resize(picture.image.width * picture.image.height);
    std::string why_not;
    switch (decode_image(file, picture.image, why_not)) {
        case Decoded::whole:
            return {std::move(picture), {}};
        case Decoded::other_size:
            return refused(unreadable());
        case Decoded::failed:
            break;
    }
    return refused(say(Id::picture_undecodable, why_not));
}

}  // namespace formats

// The kind is told by the signature; a TGA has none, and is what is left.
PictureRead read_picture(std::string_view bytes, const SizeRule& rule, GifFrames gif_frames) {
    const auto begins = [bytes](std::string_view signature) {
        return bytes.substr(0, signature.size()) == signature;
    };
    if (begins(kJpegSignature)) {
        return formats::refused(say(Id::picture_jpeg));
    }
    if (begins(kPngSignature)) {
        return formats::read_png(bytes, rule);
    }
    if (begins(pet::kBitmapSignature)) {
        return formats::read_bmp(bytes, rule);
    }
    if (begins("GIF87a") || begins("GIF89a")) {
        return formats::read_gif(bytes, rule, gif_frames);
    }
    if (begins("P5") || begins("P6")) {
        return formats::read_pnm(bytes, rule);
    }
    return formats::read_tga(bytes, rule);
}

}  // namespace kit
