/*
 * Tells an image file's kind by its first bytes and hands it to that format's reader. It also
 * holds helpers those readers use to refuse a picture for its size or cut-short data, and to
 * decode it into a pixel grid of known size. JPEG and ZIP-like archives are recognised but refused
 * with their own message, and a file matching no signature is read as TGA.
 */
#include "kit/picture.hpp"

#include "format/frame_header.hpp"
#include "kit/image_codec.hpp"
#include "kit/picture_formats.hpp"
#include "kit/png_chunk.hpp"
#include "kit/sheet_layout.hpp"

namespace kit {
namespace {

using messages::Id;
using messages::message_of;

constexpr std::string_view kJpegSignature("\xff\xd8\xff", 3);
// A ZIP archive's first entry, as Pixelorama saves its drawings; and the
// compressed file of Godot, as its older versions did.
constexpr std::string_view kZipSignature("PK\x03\x04", 4);
constexpr std::string_view kGodotCompressedSignature("GCPF", 4);

bool begins(std::string_view bytes, std::string_view signature) {
    // substr stops at the end, so bytes shorter than the signature simply fail to match.
    return bytes.substr(0, signature.size()) == signature;
}

bool is_gif(std::string_view bytes) { return begins(bytes, "GIF87a") || begins(bytes, "GIF89a"); }

}  // namespace

namespace formats {

// A TGA may begin with '{' (an ID of 123 bytes), never with more of it.
bool begins_object(std::string_view bytes) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t brace = bytes.find_first_not_of(kSpace);
    // Leading whitespace is skipped; empty or all-whitespace input is not an object.
    if (brace == std::string_view::npos || bytes[brace] != '{') {
        return false;
    }
    const std::size_t next = bytes.find_first_not_of(kSpace, brace + 1);
    // Text like {"a" or { } gives true; {x gives false.
    return next != std::string_view::npos && (bytes[next] == '"' || bytes[next] == '}');
}

PictureRead refused(messages::Message why) { return {std::nullopt, std::move(why)}; }

messages::Message unreadable() { return message_of(Id::picture_unknown); }

Refusal judge_size(std::int64_t width, std::int64_t height, std::size_t frames,
                   const SizeRule& rule, SourcePicture::Kind kind) {
    const auto largest = static_cast<std::int64_t>(kLargestPictureSide);
    const auto most_pixels = static_cast<std::int64_t>(kLargestPicturePixels);
    // Non-positive sides or zero frames are unreadable rather than too large.
    if (width <= 0 || height <= 0 || frames == 0) {
        return unreadable();
    }
    if (width > largest || height > largest) {
        return message_of(Id::picture_too_large, width, height, largest);
    }
    // The rule sees the sizes as unsigned only once both are known to be positive, and any refusal
    // it gives is returned as it is.
    if (auto refusal = rule(
            {static_cast<std::size_t>(width), static_cast<std::size_t>(height), frames, kind})) {
        return refusal;
    }
    // What the rule leaves open: an Aseprite sheet may be laid out any way.
    if (width * height > most_pixels) {
        return message_of(Id::picture_too_many_pixels, width, height, kLargestSheetWidth,
                          kLargestSheetHeight);
    }
    return std::nullopt;
}

Refusal judge_data_present(std::string_view file, std::uint64_t offset, std::uint64_t size) {
    // A zero size is always present; otherwise the offset is checked against the file's length
    // first, so the subtraction cannot wrap.
    if (size != 0 && (offset > file.size() || file.size() - offset < size)) {
        return message_of(Id::picture_cut_short);
    }
    return std::nullopt;
}

PictureRead decode(std::string_view file, SourcePicture::Kind kind, std::int64_t width,
                   std::int64_t height) {
    SourcePicture picture;
    picture.kind = kind;
    picture.image.width = static_cast<std::size_t>(width);
    picture.image.height = static_cast<std::size_t>(height);
    // The pixel buffer is sized from the header's width and height before decoding, and a decode
    // of any other size is refused as unreadable.
    picture.image.pixels.resize(picture.image.width * picture.image.height);
    messages::Message why_not;
    switch (decode_image(file, picture.image, why_not)) {
        case Decoded::whole:
            return {std::move(picture), {}};
        case Decoded::other_size:
            return refused(unreadable());
        case Decoded::failed:
            break;
    }
    return refused(message_of(Id::picture_undecodable, why_not));
}

}  // namespace formats

std::optional<std::string_view> signed_kind_name(std::string_view bytes) {
    if (begins(bytes, kJpegSignature)) {
        return "JPEG";
    }
    if (begins(bytes, kPngSignature)) {
        return "PNG";
    }
    if (is_gif(bytes)) {
        return "GIF";
    }
    if (formats::is_aseprite(bytes)) {
        return "Aseprite";
    }
    return std::nullopt;
}

// The kind is told by the signature; a Piskel file is JSON, and a TGA has
// none and is what is left.
PictureRead read_picture(std::string_view bytes, const SizeRule& rule, FramesWanted wanted) {
    // Known signatures are tried before the looser tests for Aseprite, JSON and PNM, and TGA,
    // which has no signature, comes last.
    if (begins(bytes, kJpegSignature)) {
        return formats::refused(message_of(Id::picture_jpeg));
    }
    if (begins(bytes, kPngSignature)) {
        return formats::read_png(bytes, rule);
    }
    if (begins(bytes, pet::kBitmapSignature)) {
        return formats::read_bmp(bytes, rule);
    }
    if (is_gif(bytes)) {
        return formats::read_gif(bytes, rule, wanted);
    }
    if (begins(bytes, kZipSignature) || begins(bytes, kGodotCompressedSignature)) {
        return formats::refused(message_of(Id::picture_zip));
    }
    if (formats::is_aseprite(bytes)) {
        return formats::read_aseprite_file(bytes, rule, wanted);
    }
    if (formats::begins_object(bytes)) {
        return formats::read_piskel(bytes, rule, wanted);
    }
    if (begins(bytes, "P5") || begins(bytes, "P6")) {
        return formats::read_pnm(bytes, rule);
    }
    return formats::read_tga(bytes, rule);
}

}  // namespace kit
