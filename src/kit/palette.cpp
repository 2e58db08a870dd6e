/*
 * Works out palettes for a folder's frames. It counts the colours each frame's pixels use and
 * finds the entry 0 colour most frames share. It merges several pictures' palettes into one, with
 * a map for each picture from its old entries to the new ones, which in_one_palette uses to
 * rewrite pixels. report_palettes reads all frames, numbers their distinct palettes in frame
 * order, and asks one_palette_of_frames how many colours a merged palette would hold.
 */
#include "kit/palette.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "kit/frames.hpp"
#include "kit/phrases.hpp"

namespace kit {
namespace {

using pet::kColourCount;
using pet::kFrameCount;

// Packs a colour into one 24-bit number, red highest, so colours can be keys of sets and maps.
std::uint32_t key_of(const pet::Colour& colour) {
    return static_cast<std::uint32_t>(colour.red) << 16 |
           static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

// Which of a picture's palette entries its pixels use.
std::array<bool, kColourCount> entries_used(const pet::Picture& picture) {
    std::array<bool, kColourCount> used{};
    for (const std::uint8_t index : picture.pixels) {
        used[index] = true;
    }
    return used;
}

std::size_t colours_used(const std::vector<const pet::Picture*>& pictures) {
    std::set<std::uint32_t> colours;
    for (const pet::Picture* picture : pictures) {
        const auto used = entries_used(*picture);
        for (std::size_t entry = 0; entry < kColourCount; ++entry) {
            if (used[entry]) {
                // Colours are counted by value, not by entry: one colour in two entries or in two
                // pictures counts once.
                colours.insert(key_of(picture->palette[entry]));
            }
        }
    }
    return colours.size();
}

// The twenty frames of a folder, or a line for each that is missing or not
// right.
std::vector<Message> read_all_frames(const pet::Folder& folder,
                                     std::vector<pet::Picture>& pictures) {
    std::vector<Message> problems;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        Message why_not;
        if (auto picture = read_folder_frame(folder, frame, why_not)) {
            pictures.push_back(std::move(*picture));
        } else {
            problems.push_back(std::move(why_not));
        }
    }
    return problems;
}

}  // namespace

std::optional<CommonEntry0> common_entry0(const std::vector<pet::Colour>& entries) {
    std::map<std::uint32_t, std::pair<pet::Colour, std::size_t>> counts;
    for (const pet::Colour& colour : entries) {
        auto& [kept, count] = counts[key_of(colour)];
        kept = colour;
        ++count;
    }
    std::optional<CommonEntry0> common;
    bool tied = false;
    for (const auto& [key, counted] : counts) {
        const auto& [colour, count] = counted;
        // A larger count replaces the leader and clears any tie; an equal count marks a tie that a
        // later larger count can still clear. Counts 3, 3, 5 give 5; counts 5, 5, 3 give nothing.
        if (!common || count > common->frames) {
            common = CommonEntry0{colour, count};
            tied = false;
        } else if (count == common->frames) {
            tied = true;
        }
    }
    // At least two frames must share the colour; a lone entry 0 is not common.
    if (!common || tied || common->frames < 2) {
        return std::nullopt;
    }
    return common;
}

std::vector<const pet::Picture*> pointers_to(const std::vector<pet::Picture>& pictures) {
    std::vector<const pet::Picture*> all;
    for (const pet::Picture& picture : pictures) {
        all.push_back(&picture);
    }
    return all;
}

OnePalette one_palette(const std::vector<const pet::Picture*>& pictures,
                       const std::optional<pet::Colour>& first) {
    OnePalette one;
    const bool shared =
        !pictures.empty() &&
        std::all_of(pictures.begin(), pictures.end(), [&pictures](const pet::Picture* picture) {
            return picture->palette == pictures.front()->palette;
        });
    // A shared palette keeps every entry in place, so the map is the identity.
    if (shared) {
        one.fits = true;
        one.shared = true;
        one.colours = colours_used(pictures);
        one.palette = pictures.front()->palette;
        std::array<std::uint8_t, kColourCount> same{};
        for (std::size_t entry = 0; entry < kColourCount; ++entry) {
            same[entry] = static_cast<std::uint8_t>(entry);
        }
        one.entries.assign(pictures.size(), same);
        return one;
    }
    std::map<std::uint32_t, std::size_t> placed;
    std::vector<pet::Colour> colours;
    const auto place = [&placed, &colours](const pet::Colour& colour) {
        // insert keeps the index a colour got first, so a colour met again maps to that same
        // entry.
        const auto [found, added] = placed.insert({key_of(colour), colours.size()});
        if (added) {
            colours.push_back(colour);
        }
        return found->second;
    };
    if (first) {
        // Placed first, the common colour takes index 0 even where no pixel uses it.
        place(*first);
    }
    // Entry 0 is what a pet program shows through: of `first`'s colour, only
    // a picture's own entry 0 goes there, and its other entries of that
    // colour (a black outline laid over black) to one entry of their own,
    // so that no pixel it shows comes to be shown through.
    std::optional<std::size_t> apart;
    one.entries.resize(pictures.size());
    for (std::size_t which = 0; which < pictures.size(); ++which) {
        const auto used = entries_used(*pictures[which]);
        for (std::size_t entry = 0; entry < kColourCount; ++entry) {
            if (!used[entry]) {
                continue;
            }
            const pet::Colour& colour = pictures[which]->palette[entry];
            const bool kept_apart = first && entry != 0 && colour == *first;
            // One extra entry serves all such entries across all pictures, at the next free index.
            if (kept_apart && !apart) {
                apart = colours.size();
                colours.push_back(colour);
            }
            const std::size_t at = kept_apart ? *apart : place(colour);
            // The modulo keeps the byte in range once the count passes kColourCount; those maps
            // are dropped when the colours do not fit.
            one.entries[which][entry] = static_cast<std::uint8_t>(at % kColourCount);
        }
    }
    one.colours = colours.size();
    one.fits = colours.size() <= kColourCount;
    if (!one.fits) {
        one.entries.clear();
        return one;
    }
    std::copy(colours.begin(), colours.end(), one.palette.begin());
    return one;
}

pet::Picture in_one_palette(const pet::Picture& picture, const OnePalette& one, std::size_t which) {
    pet::Picture moved;
    moved.palette = one.palette;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Each pixel's old index picks its new one from this picture's row of the map, so which
        // must be the picture's place in the list one_palette was given.
        moved.pixels[i] = one.entries[which][picture.pixels[i]];
    }
    return moved;
}

OnePalette one_palette_of_frames(const std::vector<pet::Picture>& pictures,
                                 std::optional<CommonEntry0>& entry0) {
    std::vector<pet::Colour> entries;
    for (const pet::Picture& picture : pictures) {
        entries.push_back(picture.palette[0]);
    }
    entry0 = common_entry0(entries);
    return one_palette(pointers_to(pictures),
                       entry0 ? std::optional(entry0->colour) : std::nullopt);
}

PaletteReport report_palettes(const pet::Folder& folder) {
    PaletteReport report;
    std::vector<pet::Picture> pictures;
    report.problems = read_all_frames(folder, pictures);
    if (!report.problems.empty()) {
        return report;
    }
    std::vector<const pet::Palette*> palettes;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const pet::Picture& picture = pictures[frame];
        const auto same = std::find_if(
            palettes.begin(), palettes.end(),
            [&picture](const pet::Palette* palette) { return *palette == picture.palette; });
        FramePalette& line = report.frames[frame];
        // find_if returns end for a new palette, so it gets the count of palettes seen so far; the
        // first frame's palette is 0.
        line.palette = static_cast<std::size_t>(same - palettes.begin());
        if (same == palettes.end()) {
            palettes.push_back(&picture.palette);
        }
        line.entry0 = picture.palette[0];
        line.colours = colours_used({&picture});
    }
    report.palettes = palettes.size();
    std::optional<CommonEntry0> entry0;
    // The count is set before the fit check, so it holds even when the colours exceed one palette.
    report.colours = one_palette_of_frames(pictures, entry0).colours;
    return report;
}

}  // namespace kit
