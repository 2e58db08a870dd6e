// The whole pet in one picture, for a person who would rather look than
// read. The rows are labelled, and a frame that is missing or not right is
// an empty tile crossed out, with its file's name.
#include "kit/sheet.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "files/input.hpp"
#include "files/pet_files.hpp"
#include "format/frame_header.hpp"
#include "kit/frames.hpp"
#include "kit/image_codec.hpp"
#include "kit/phrases.hpp"
#include "kit/sheet_layout.hpp"
#include "messages/findings.hpp"
#include "messages/text.hpp"

namespace kit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;
using pet::kImageHeight;
using pet::kImageWidth;

// The background fills the whole sheet first; the labels and tiles are drawn over it.
constexpr Rgba kBackground{176, 176, 176, 255};
constexpr Rgba kInk{32, 32, 40, 255};
// A frame that is missing or not right: an empty tile, crossed out.
constexpr Rgba kEmptyTile{255, 255, 255, 255};
constexpr Rgba kCross{204, 0, 0, 255};
// The built-in font's letters are this tall, from the top of a line.
constexpr std::size_t kTextHeight = 7;

}  // namespace

// The frames are tried in turn, so the problems come out in frame order. A slot whose read fails
// gets the empty result and adds its reason.
std::vector<Message> read_folder_frames(const pet::Folder& folder, SheetFrames& frames) {
    std::vector<Message> problems;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        Message why_not;
        frames[frame] = read_folder_frame(folder, frame, why_not);
        if (!frames[frame]) {
            problems.push_back(std::move(why_not));
        }
    }
    return problems;
}

std::optional<std::vector<Message>> read_pet_frames(const fs::path& path, SheetFrames& frames,
                                                    Message& why_not) {
    // A file that cannot be opened, or one that is not a whole pet, returns nothing with why_not
    // set, and frames is left as it was.
    const pet::InputFile input = pet::InputFile::open(path);
    if (!input) {
        why_not = read_failure(input.error());
        return std::nullopt;
    }
    const pet::Pet pet = pet::read_pet(input);
    if (!pet.whole()) {
        why_not = message_of(Id::neither_folder_nor_pet);
        return std::nullopt;
    }
    std::vector<Message> problems;
    const std::string name = messages::shown_path(path);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        // Only the first fault of a frame is reported, and that frame's slot is not written, so it
        // keeps whatever the caller put there.
        const auto faults = pet::judge_payload(pet.payload(frame));
        if (!faults.empty()) {
            problems.push_back(message_of(Id::subject_finding, pet_frame_subject(name, frame),
                                          messages::frame_fault(faults.front())));
            continue;
        }
        frames[frame] = pet::decode_payload(pet.payload(frame));
    }
    return problems;
}

namespace {

void draw_tile(Image& sheet, std::size_t frame, const std::optional<pet::Picture>& picture) {
    const std::size_t left = tile_left(frame);
    const std::size_t top = tile_top(frame);
    // The crossed tile is built once per missing frame rather than per pixel; a present frame
    // skips it with an empty Image.
    const Image crossed = picture ? Image{} : crossed_tile(frame);
    for (std::size_t y = 0; y < kImageHeight; ++y) {
        for (std::size_t x = 0; x < kImageWidth; ++x) {
            Rgba& pixel = sheet.pixels[(top + y) * sheet.width + left + x];
            if (picture) {
                // Each pixel byte indexes the frame's palette, and alpha is set to 255 because the
                // sheet is opaque.
                const pet::Colour& colour = picture->palette[picture->pixels[y * kImageWidth + x]];
                pixel = {colour.red, colour.green, colour.blue, 255};
            } else {
                pixel = crossed.pixels[y * kImageWidth + x];
            }
        }
    }
}

}  // namespace

Image crossed_tile(std::size_t frame) {
    Image tile;
    tile.width = kImageWidth;
    tile.height = kImageHeight;
    tile.pixels.resize(tile.width * tile.height);
    for (std::size_t y = 0; y < kImageHeight; ++y) {
        for (std::size_t x = 0; x < kImageWidth; ++x) {
            // Marks both diagonals: x == y runs from the top left, and x + y + 1 == width from the
            // top right. With width 4 the second diagonal is (3,0), (2,1), (1,2), (0,3).
            const bool on_cross = x == y || x + y + 1 == kImageWidth;
            tile.pixels[y * kImageWidth + x] = on_cross ? kCross : kEmptyTile;
        }
    }
    const std::string_view name = pet::frame_file(frame);
    // The name is centred across the tile, and its top lies kTextHeight plus two sheet gaps above
    // the tile's bottom.
    draw_text(tile, (kImageWidth - text_width(name)) / 2,
              kImageHeight - kTextHeight - 2 * kSheetGap, name, kInk);
    return tile;
}

Image draw_sheet(const SheetFrames& frames) {
    Image sheet;
    sheet.width = kSheetWidth;
    sheet.height = kSheetHeight;
    sheet.pixels.assign(sheet.width * sheet.height, kBackground);
    for (std::size_t row = 0; row < pet::kRowCount; ++row) {
        // Each label is placed by the tile of frame row * kStepsPerRow and centred on that tile's
        // height, (kImageHeight - kTextHeight) / 2 below its top.
        const std::size_t top = tile_top(row * pet::kStepsPerRow);
        // The labels are the English words: the built-in font has ASCII
        // letters only.
        const std::string label =
            messages::text(messages::row_words(row), messages::Language::english);
        draw_text(sheet, kSheetGap, top + (kImageHeight - kTextHeight) / 2, label, kInk);
    }
    // The tiles are drawn after the labels, so a tile wins wherever the two overlap.
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        draw_tile(sheet, frame, frames[frame]);
    }
    return sheet;
}

}  // namespace kit
