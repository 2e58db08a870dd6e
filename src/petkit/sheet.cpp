// petkit sheet: the whole pet in one picture, for a person who would rather
// look than read.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/input.hpp"
#include "files/output_file.hpp"
#include "files/pet_files.hpp"
#include "format/frame.hpp"
#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "format/pet.hpp"
#include "messages/findings.hpp"
#include "petkit/commands.hpp"
#include "petkit/image_codec.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;
using pet::kImageHeight;
using pet::kImageWidth;

// The frames in file-table order, a group of four steps to a row: front,
// right, left, back, then the second front set.
constexpr std::size_t kColumns = 4;
constexpr std::size_t kRows = kFrameCount / kColumns;
static_assert(kRows * kColumns == kFrameCount);

// Between the tiles and around them, before scaling.
constexpr std::size_t kGap = 4;
constexpr Rgba kBackground{176, 176, 176, 255};
// A frame that is missing or not sound: an empty tile, crossed out.
constexpr Rgba kEmptyTile{255, 255, 255, 255};
constexpr Rgba kCross{204, 0, 0, 255};

using Frames = std::array<std::optional<pet::Picture>, kFrameCount>;

// Reads the frames of a folder; returns a line for each that is missing or
// not sound.
std::vector<Message> read_folder(const pet::Folder& folder, Frames& frames) {
    std::vector<Message> problems;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const pet::FrameFile image = pet::read_frame_file(folder, pet::frame_file(frame));
        if (image.error) {
            problems.push_back(say(Id::subject_finding, frame_subject(frame), fact(image.error)));
            continue;
        }
        const auto faults = pet::judge_frame_image(image.bytes, image.size);
        if (!faults.empty()) {
            problems.push_back(say(Id::subject_finding, frame_subject(frame),
                                   messages::frame_fault(faults.front())));
            continue;
        }
        frames[frame] =
            pet::decode_payload(std::string_view(image.bytes).substr(pet::kImageHeaderSize));
    }
    return problems;
}

// Reads the frames of a pet; nothing if it is no pet data file.
std::optional<std::vector<Message>> read_pet(const fs::path& path, Frames& frames,
                                             Message& why_not) {
    const pet::InputFile input = pet::InputFile::open(path);
    if (!input) {
        why_not = fact(input.error());
        return std::nullopt;
    }
    const pet::Pet pet = pet::read_pet(input);
    if (!pet.sound()) {
        why_not = say(Id::neither_folder_nor_pet);
        return std::nullopt;
    }
    std::vector<Message> problems;
    const std::string name = display(path);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const auto faults = pet::judge_payload(pet.payload(frame));
        if (!faults.empty()) {
            problems.push_back(say(Id::subject_finding, pet_frame_subject(name, frame),
                                   messages::frame_fault(faults.front())));
            continue;
        }
        frames[frame] = pet::decode_payload(pet.payload(frame));
    }
    return problems;
}

Image draw_sheet(const Frames& frames, std::size_t scale) {
    const std::size_t tile_width = kImageWidth * scale;
    const std::size_t tile_height = kImageHeight * scale;
    const std::size_t gap = kGap * scale;
    Image sheet;
    sheet.width = kColumns * tile_width + (kColumns + 1) * gap;
    sheet.height = kRows * tile_height + (kRows + 1) * gap;
    sheet.pixels.assign(sheet.width * sheet.height, kBackground);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const std::size_t left = gap + (frame % kColumns) * (tile_width + gap);
        const std::size_t top = gap + (frame / kColumns) * (tile_height + gap);
        for (std::size_t y = 0; y < tile_height; ++y) {
            for (std::size_t x = 0; x < tile_width; ++x) {
                Rgba& pixel = sheet.pixels[(top + y) * sheet.width + left + x];
                if (const auto& picture = frames[frame]) {
                    const std::size_t source = (y / scale) * kImageWidth + x / scale;
                    const pet::Colour& colour = picture->palette[picture->pixels[source]];
                    pixel = {colour.red, colour.green, colour.blue, 255};
                } else {
                    // Both diagonals, as thick as one frame pixel.
                    const bool on_cross = (x > y ? x - y : y - x) < scale ||
                                          (x + y + 1 > tile_width ? x + y + 1 - tile_width
                                                                  : tile_width - x - y - 1) < scale;
                    pixel = on_cross ? kCross : kEmptyTile;
                }
            }
        }
    }
    return sheet;
}

}  // namespace

int sheet(const SheetArguments& arguments) {
    const fs::path source = from_utf8(arguments.source);
    const fs::path out = from_utf8(arguments.out);
    Frames frames;
    std::vector<Message> problems;
    std::error_code error;
    if (fs::is_directory(source, error)) {
        const pet::Folder folder = pet::Folder::open(source, error);
        if (!folder) {
            say_line(say(Id::sheet_no_source, display(source), fact(error)));
            return kProblem;
        }
        problems = read_folder(folder, frames);
    } else {
        Message why_not;
        auto pet_problems = read_pet(source, frames, why_not);
        if (!pet_problems) {
            say_line(say(Id::sheet_no_source, display(source), why_not));
            return kProblem;
        }
        problems = std::move(*pet_problems);
    }

    const std::string png = encode_png(draw_sheet(frames, arguments.scale));
    if (png.empty() || pet::write_whole_file(out, png, {true, false})) {
        say_line(say(Id::sheet_cannot_write, display(out)));
        return kProblem;
    }
    for (const Message& problem : problems) {
        say_line(say(Id::sheet_crossed_out, problem));
    }
    say_line(say(Id::sheet_written, display(out), kFrameCount, kColumns, arguments.scale));
    return problems.empty() ? kSound : kProblem;
}

}  // namespace petkit
