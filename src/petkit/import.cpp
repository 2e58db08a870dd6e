/*
 * Turns a picture file into a frame Picture after a chain of refusals: run-length bitmaps, headers
 * that give no size, any size but kImageWidth × kImageHeight, data stb cannot decode, and
 * non-opaque pixels with no background named. A picture that passes keeps its own palette's
 * indices when source_palette finds one and every pixel matches an entry; otherwise choose_palette
 * builds its palette. Each outcome carries a message: how the colours were kept, or why the
 * picture was refused.
 */
#include "petkit/import.hpp"

#include <array>
#include <map>
#include <vector>

#include "format/layout.hpp"
#include "petkit/image_codec.hpp"
#include "petkit/quantize.hpp"
#include "petkit/source_palette.hpp"

namespace petkit {
namespace {

using pet::Colour;
using pet::Picture;

using messages::Id;
using messages::Message;
using messages::say;

struct Converted {
    Picture picture;
    Message how;
};

Imported refused(Message why) { return {std::nullopt, std::move(why)}; }

Imported imported(Converted converted) { return {converted.picture, std::move(converted.how)}; }

// A colour over the background, in proportion to its opacity.
Colour composite(const Rgba& pixel, const Colour& background) {
    // Rounded to nearest: alpha 255 gives the colour itself, since (c × 255 + 127) / 255 = c;
    // alpha 0 gives the background; alpha 128 of 255 over 0 gives (32640 + 127) / 255 = 128.
    const auto mix = [&pixel](std::uint8_t colour, std::uint8_t under) {
        return static_cast<std::uint8_t>(
            (colour * pixel.alpha + under * (255 - pixel.alpha) + 127) / 255);
    };
    return {mix(pixel.red, background.red), mix(pixel.green, background.green),
            mix(pixel.blue, background.blue)};
}

// An indexed source keeps its palette's order and its indices, when every
// pixel is one of the palette's colours.
std::optional<Converted> keep_indices(const Image& image, const std::vector<Rgba>& palette,
                                      const Colour& background) {
    std::map<std::array<std::uint8_t, 4>, std::size_t> index_of;
    // Walking backwards lets a lower index overwrite a higher one with the same four values. Alpha
    // is part of the key, so entries differing only in alpha stay apart.
    for (std::size_t i = palette.size(); i-- > 0;) {
        const Rgba& entry = palette[i];
        index_of[{entry.red, entry.green, entry.blue, entry.alpha}] = i;  // the first entry wins
    }
    Converted converted;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgba& pixel = image.pixels[i];
        const auto found = index_of.find({pixel.red, pixel.green, pixel.blue, pixel.alpha});
        // One pixel outside the palette abandons the kept indices, and import_picture falls back
        // to choose_palette.
        if (found == index_of.end()) {
            return std::nullopt;
        }
        converted.picture.pixels[i] = static_cast<std::uint8_t>(found->second);
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Palette entries are laid over the background too, since a frame's Colour holds red,
        // green and blue only.
        converted.picture.palette[i] = composite(palette[i], background);
    }
    converted.how = say(Id::how_indices_kept, palette.size());
    return converted;
}

// Any other source: its colours in the order they first appear, top row
// first, or the quantizer's 256 for more.
Converted choose_palette(const Image& image, const Colour& background) {
    std::vector<Colour> colours;
    colours.reserve(image.pixels.size());
    for (const Rgba& pixel : image.pixels) {
        // Pixels are blended before they are counted, so two that land on the same colour after
        // blending share one index.
        colours.push_back(composite(pixel, background));
    }
    std::map<std::array<std::uint8_t, 3>, std::size_t> index_of;
    Converted converted;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Colour& colour = colours[i];
        const auto [found, added] =
            index_of.insert({{colour.red, colour.green, colour.blue}, index_of.size()});
        // Past kColourCount only the count grows; those pixels' indices are cut to eight bits, but
        // the whole picture is then replaced by quantize below.
        if (added && found->second < pet::kColourCount) {
            converted.picture.palette[found->second] = colour;
        }
        converted.picture.pixels[i] = static_cast<std::uint8_t>(found->second);
    }
    if (index_of.size() <= pet::kColourCount) {
        converted.how = say(Id::how_colours, index_of.size());
        return converted;
    }
    // The quantizer works from the blended colours, and its picture replaces palette and pixels
    // alike.
    converted.picture = quantize(colours);
    converted.how = say(Id::how_reduced, index_of.size(), pet::kColourCount);
    return converted;
}

}  // namespace

Imported import_picture(std::string_view file, const std::optional<Colour>& background) {
    if (is_run_length_bitmap(file)) {
        return refused(say(Id::picture_run_length));
    }
    const auto size = image_size(file);
    if (!size) {
        return refused(say(Id::picture_unknown));
    }
    if (size->width != static_cast<int>(pet::kImageWidth) ||
        size->height != static_cast<int>(pet::kImageHeight)) {
        return refused(
            say(Id::picture_size, size->width, size->height, pet::kImageWidth, pet::kImageHeight));
    }
    std::string why_not;
    const auto image = decode_image(file, why_not);
    if (!image) {
        return refused(say(Id::picture_undecodable, why_not));
    }
    std::size_t see_through = 0;
    for (const Rgba& pixel : image->pixels) {
        see_through += pixel.alpha != 255 ? 1 : 0;
    }
    if (see_through != 0 && !background) {
        return refused(say(Id::picture_see_through, see_through));
    }
    // With no background named every pixel is opaque by now, so under can only change palette
    // entries that are not opaque.
    const Colour under = background.value_or(Colour{});
    if (const auto palette = source_palette(file)) {
        if (auto kept = keep_indices(*image, *palette, under)) {
            return imported(std::move(*kept));
        }
    }
    return imported(choose_palette(*image, under));
}

}  // namespace petkit
