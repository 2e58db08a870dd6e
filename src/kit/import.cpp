/*
 * Turns a decoded picture into one 64×64 frame with its palette and a message on how its colours
 * were kept. import_picture(file) reads and judges the file through read_picture with
 * judge_frame_size, then import_picture(source) finds the scale and hands the whole square to
 * import_part. import_part samples one pixel per block, refuses mixed blocks and, without a
 * background, pixels that are not opaque. It then tries to keep a palette source's indices, falls
 * back to choose_palette, and folds any notes into the message.
 */
#include "kit/import.hpp"

#include <array>
#include <map>
#include <vector>

#include "files/input.hpp"
#include "format/layout.hpp"
#include "kit/phrases.hpp"
#include "kit/quantize.hpp"
#include "kit/sheet_layout.hpp"

namespace kit {
namespace {

using messages::Id;
using messages::Message;
using messages::message_of;
using pet::Colour;

constexpr std::size_t kSide = pet::kImageWidth;
static_assert(pet::kImageWidth == pet::kImageHeight, "a frame is square");

struct Converted {
    pet::Picture picture;
    Message how;
};

Imported refused(Message why) { return {std::nullopt, std::move(why), false}; }

// A colour over the background, in proportion to its opacity.
Colour composite(const Rgba& pixel, const Colour& background) {
    // Rounds to the nearest by adding 127 before dividing: alpha 128 over 0 gives (255·128 + 127)
    // / 255 = 128. Alpha 255 returns the colour exactly and alpha 0 returns `under`.
    const auto mix = [&pixel](std::uint8_t colour, std::uint8_t under) {
        return static_cast<std::uint8_t>(
            (colour * pixel.alpha + under * (255 - pixel.alpha) + 127) / 255);
    };
    return {mix(pixel.red, background.red), mix(pixel.green, background.green),
            mix(pixel.blue, background.blue)};
}

// The 64×64 pixels of a square of the source, and their palette entries
// where the source gives them, each N×N block of which must be one colour
// and one entry; where one is not, its place at frame scale.
struct Sampled {
    std::vector<Rgba> pixels;
    std::vector<std::uint8_t> indices;
    std::optional<std::pair<std::size_t, std::size_t>> mixed_block;
};

// The square of side 64 × scale at (left, top) must lie inside the image, since `place` indexes
// the source unchecked. At scale 1 each block is a single pixel, so no block can be mixed.
Sampled sample(const Image& image, std::size_t left, std::size_t top, std::size_t scale) {
    Sampled sampled;
    sampled.pixels.reserve(pet::kPixelDataSize);
    const bool indexed = !image.indices.empty();
    for (std::size_t y = 0; y < kSide; ++y) {
        for (std::size_t x = 0; x < kSide; ++x) {
            // The source index of pixel (dx, dy) of the block behind frame pixel (x, y): at scale
            // 2, frame pixel (3, 1) starts at source (6, 2).
            const auto place = [&](std::size_t dx, std::size_t dy) {
                return (top + y * scale + dy) * image.width + left + x * scale + dx;
            };
            const Rgba pixel = image.pixels[place(0, 0)];
            // Once a mixed block is found, this condition stops every later block from being
            // checked, so only the first in row order is reported. Sampling still runs to the end.
            for (std::size_t dy = 0; dy < scale && !sampled.mixed_block; ++dy) {
                for (std::size_t dx = 0; dx < scale; ++dx) {
                    if (image.pixels[place(dx, dy)] != pixel ||
                        (indexed && image.indices[place(dx, dy)] != image.indices[place(0, 0)])) {
                        sampled.mixed_block = {x, y};
                        break;
                    }
                }
            }
            sampled.pixels.push_back(pixel);
            if (indexed) {
                sampled.indices.push_back(image.indices[place(0, 0)]);
            }
        }
    }
    return sampled;
}

// An indexed source keeps its palette's order and its indices, when every
// pixel is one of the palette's colours.
std::optional<Converted> keep_indices(const std::vector<Rgba>& pixels,
                                      const std::vector<Rgba>& palette, const Colour& background) {
    std::map<std::array<std::uint8_t, 4>, std::size_t> index_of;
    // Walks the palette from its end so that, for duplicate colours, the lowest index is written
    // last and is the one kept.
    for (std::size_t i = palette.size(); i-- > 0;) {
        const Rgba& entry = palette[i];
        index_of[{entry.red, entry.green, entry.blue, entry.alpha}] = i;  // the first entry wins
    }
    Converted converted;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Rgba& pixel = pixels[i];
        const auto found = index_of.find({pixel.red, pixel.green, pixel.blue, pixel.alpha});
        if (found == index_of.end()) {
            // A pixel whose colour and opacity match no entry gives up here, and import_part falls
            // back to choose_palette.
            return std::nullopt;
        }
        converted.picture.pixels[i] = static_cast<std::uint8_t>(found->second);
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        converted.picture.palette[i] = composite(palette[i], background);
    }
    converted.how = message_of(Id::how_indices_kept, palette.size());
    return converted;
}

// An indexed source that gives each pixel's entry keeps those; an entry a
// see-through pixel shows becomes what shows there.
Converted keep_given_indices(const Sampled& sampled, const std::vector<Rgba>& palette,
                             const Colour& background) {
    Converted converted;
    std::copy(sampled.indices.begin(), sampled.indices.end(), converted.picture.pixels.begin());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        converted.picture.palette[i] = composite(palette[i], background);
    }
    for (std::size_t i = 0; i < sampled.pixels.size(); ++i) {
        const std::uint8_t index = sampled.indices[i];
        // Checks the index bound first, so palette[index] is read only within the palette. Where
        // pixels of one entry show a colour other than the entry, the shown colour replaces it,
        // and the last such pixel in row order wins.
        if (index >= palette.size() || sampled.pixels[i] != palette[index]) {
            converted.picture.palette[index] = composite(sampled.pixels[i], background);
        }
    }
    converted.how = message_of(Id::how_indices_kept, palette.size());
    return converted;
}

// Whether the pixels wholly see-through are exactly those of entry 0, so
// that entry 0 is the background alone.
bool see_through_alone_at_zero(const std::vector<Rgba>& pixels, const pet::Picture& picture) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Each direction must hold: a fully see-through pixel off entry 0 fails, and so does an
        // entry-0 pixel with any opacity.
        if ((pixels[i].alpha == 0) != (picture.pixels[i] == 0)) {
            return false;
        }
    }
    return true;
}

// Any other source: its colours in the order they first appear, top row
// first, or the quantizer's 256 for more. Entry 0 is the background where
// one is named, taken by the wholly see-through pixels alone; without one,
// the colour of the top left pixel, taken by the pixels of that colour.
Converted choose_palette(const std::vector<Rgba>& pixels, const std::optional<Colour>& background) {
    // With a background, entry 0 is the background. Without one, it is the top-left pixel as it
    // shows; every pixel is opaque there, so the value of Colour{} does not change it.
    const Colour zero = background.value_or(composite(pixels.front(), Colour{}));
    // Each pixel's colour as it shows, or nothing where it takes entry 0.
    std::vector<std::optional<Colour>> shown;
    shown.reserve(pixels.size());
    for (const Rgba& pixel : pixels) {
        const Colour colour = composite(pixel, zero);
        // Without a background, any pixel showing entry 0's colour takes it. With one, only alpha
        // 0 does, so opaque background-coloured pixels get their own entry.
        const bool takes_zero = background ? pixel.alpha == 0 : colour == zero;
        shown.push_back(takes_zero ? std::nullopt : std::optional(colour));
    }
    Converted converted;
    converted.picture.palette[0] = zero;
    std::map<std::array<std::uint8_t, 3>, std::size_t> index_of;
    bool zero_taken = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) {
            zero_taken = true;
            continue;
        }
        const Colour& colour = *shown[i];
        const auto [found, added] =
            index_of.insert({{colour.red, colour.green, colour.blue}, index_of.size() + 1});
        if (added && found->second < pet::kColourCount) {
            converted.picture.palette[found->second] = colour;
        }
        converted.picture.pixels[i] = static_cast<std::uint8_t>(found->second);
    }
    // The reported count includes entry 0 only if some pixel took it: three colours plus
    // see-through pixels is reported as four.
    const std::size_t colours = index_of.size() + (zero_taken ? 1 : 0);
    // Beside the reserved entry 0, only kColourCount − 1 other colours fit. The first colour
    // numbered kColourCount sends all the pixels to the quantizer, and the indices written above
    // are replaced.
    if (index_of.size() < pet::kColourCount) {
        converted.how = message_of(Id::how_colours, colours);
        return converted;
    }
    converted.picture = quantize(shown, zero);
    converted.how = message_of(Id::how_reduced, colours, pet::kColourCount);
    return converted;
}

// Whether pixels the picture shows in the background's colour took an entry
// other than entry 0, the background's.
bool kept_apart(const std::vector<Rgba>& pixels, const pet::Picture& picture,
                const std::optional<Colour>& background) {
    // Applies only when entry 0 is the background itself, which choose_palette always gives when a
    // background is named.
    if (!background || picture.palette[0] != *background) {
        return false;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (picture.pixels[i] != 0 && composite(pixels[i], *background) == *background) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<Colour> parse_colour(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    constexpr std::size_t kDigits = 6;
    if (text.size() != kDigits ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return std::nullopt;
    }
    // The digits are checked first, so stoul cannot throw. The casts keep each low byte: "#ff8000"
    // gives 0xFF8000, which is red 255, green 128, blue 0.
    const unsigned long value = std::stoul(std::string(text), nullptr, 16);
    return Colour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value)};
}

namespace {

std::optional<std::string> read_whole_picture(const pet::InputFile& input, Message& why_not) {
    // Far more than the largest picture petkit reads needs.
    constexpr std::uint64_t kMostBytes = std::uint64_t{256} * 1024 * 1024;
    // The open's failure is checked before size() or a read is asked of the input.
    if (!input) {
        why_not = read_failure_predicate(input.error());
        return std::nullopt;
    }
    // A file over 256 MiB is refused by its size before any of it is read.
    if (input.size() > kMostBytes) {
        why_not = message_of(Id::picture_file_too_large);
        return std::nullopt;
    }
    std::error_code error;
    std::string bytes = input.read_string(0, static_cast<std::size_t>(input.size()), error);
    if (error) {
        why_not = message_of(Id::is_unreadable);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> read_picture_file(const std::filesystem::path& path, Message& why_not) {
    return read_whole_picture(pet::InputFile::open(path), why_not);
}

std::optional<std::string> read_picture_file(const pet::Folder& folder, std::string_view name,
                                             Message& why_not) {
    return read_whole_picture(pet::InputFile::open(folder, name), why_not);
}

std::optional<std::size_t> enlargement(std::size_t width, std::size_t height) {
    // Zero is refused on its own, because 0 % 64 == 0 would otherwise yield scale 0. 128×128 gives
    // 2; 100×100 or 128×64 give nothing.
    if (width != height || width == 0 || width % kSide != 0) {
        return std::nullopt;
    }
    return width / kSide;
}

Imported import_part(const SourcePicture& source, std::size_t left, std::size_t top,
                     std::size_t scale, const std::optional<Colour>& background) {
    const Sampled sampled = sample(source.image, left, top, scale);
    if (sampled.mixed_block) {
        return refused(message_of(Id::picture_not_enlargement, scale, sampled.mixed_block->first,
                                  sampled.mixed_block->second));
    }
    std::size_t see_through = 0;
    for (const Rgba& pixel : sampled.pixels) {
        // Counts every pixel that is not fully opaque, partly see-through ones included, for the
        // refusal message and the check at 621.
        see_through += pixel.alpha != 255 ? 1 : 0;
    }
    // This refusal alone sets wants_background, so a caller can retry with a background colour.
    if (see_through != 0 && !background) {
        Imported wanting = refused(message_of(Id::picture_see_through, see_through));
        wanting.wants_background = true;
        return wanting;
    }
    std::optional<Converted> converted;
    std::vector<Message> notes;
    if (source.palette) {
        // Without a background every sampled pixel is opaque here, so the colour passed as
        // background does not change how any pixel shows.
        converted =
            sampled.indices.empty()
                ? keep_indices(sampled.pixels, *source.palette, background.value_or(Colour{}))
                : keep_given_indices(sampled, *source.palette, background.value_or(Colour{}));
        // Kept indices are dropped when see-through pixels and entry 0 do not coincide, because
        // entry 0 must be the background's alone. choose_palette then numbers the colours afresh,
        // and a note says so.
        if (converted && see_through != 0 &&
            !see_through_alone_at_zero(sampled.pixels, converted->picture)) {
            converted.reset();
            notes.push_back(message_of(Id::note_palette_reordered));
        }
    }
    if (!converted) {
        converted = choose_palette(sampled.pixels, background);
    }
    if (kept_apart(sampled.pixels, converted->picture, background)) {
        // Goes to the front, so the kept-apart note comes before the reordered one in both `notes`
        // and the text.
        notes.insert(notes.begin(),
                     message_of(Id::note_background_kept_apart, colour_text(*background)));
    }
    Message text = std::move(converted->how);
    for (const Message& note : notes) {
        // Each note wraps the text built so far, so the notes read in order after how the colours
        // were kept.
        text = message_of(Id::how_note, text, note);
    }
    return {converted->picture, std::move(text), false, std::move(notes)};
}

std::optional<Message> judge_frame_size(const PictureSize& size) {
    const auto scale = enlargement(size.width, size.height);
    if (!scale) {
        return message_of(Id::picture_size, size.width, size.height, pet::kImageWidth,
                          pet::kImageHeight);
    }
    // The refusal names the largest side accepted, kMaxScale × 64.
    if (*scale > kMaxScale) {
        return message_of(Id::picture_enlarged_too_far, size.width, kMaxScale, kMaxScale * kSide);
    }
    return std::nullopt;
}

Imported import_picture(std::string_view file, const std::optional<Colour>& background) {
    PictureRead read = read_picture(file, judge_frame_size);
    if (!read.picture) {
        return refused(std::move(read.refusal));
    }
    return import_picture(*read.picture, background);
}

Imported import_picture(const SourcePicture& source, const std::optional<Colour>& background) {
    // The source must already have passed judge_frame_size, since the scale is dereferenced
    // without a check.
    const auto scale = enlargement(source.image.width, source.image.height);
    Imported imported = import_part(source, 0, 0, *scale, background);
    if (imported.picture && *scale > 1) {
        imported.text = message_of(Id::how_enlarged, source.image.width, source.image.height, kSide,
                                   kSide, *scale, imported.text);
    }
    // Applied after the enlargement wrapping, so the frame-count words enclose the enlargement
    // words.
    if (imported.picture && source.frame_count > 1) {
        imported.text = message_of(
            source.kind == SourcePicture::Kind::gif ? Id::how_first_frame : Id::how_first_of_frames,
            source.frame_count, imported.text);
    }
    return imported;
}

}  // namespace kit
