// petkit split: the frames of a sheet, a strip or an animated GIF, or of an
// Aseprite sheet's JSON and its picture, written into a folder together or
// not at all.
#include "kit/split.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "files/file_set.hpp"
#include "format/frame.hpp"
#include "kit/aseprite.hpp"
#include "kit/background.hpp"
#include "kit/import.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"

namespace petkit {

namespace fs = std::filesystem;

int split(const SplitArguments& arguments) {
    const fs::path source = messages::path_from_utf8(arguments.sheet);
    const fs::path folder = messages::path_from_utf8(arguments.folder);
    const std::string source_name = messages::shown_path(source);
    std::optional<pet::Colour> background;
    if (arguments.background) {
        background = kit::parse_colour(*arguments.background);
    }
    Message why_not;
    const auto file = kit::read_picture_file(source, why_not);
    if (!file) {
        complain(say(Id::name_predicate, source_name, why_not));
        return kProblem;
    }
    // An Aseprite sheet's JSON names its picture, beside it.
    std::optional<kit::AsepriteSheet> aseprite;
    std::optional<std::string> picture;
    if (kit::is_json(*file)) {
        kit::AsepriteRead read = kit::read_aseprite(*file);
        if (!read.sheet) {
            complain(say(Id::name_predicate, source_name, read.refusal));
            return kProblem;
        }
        aseprite = std::move(read.sheet);
        const fs::path picture_path =
            source.parent_path() / messages::path_from_utf8(aseprite->image);
        picture = kit::read_picture_file(picture_path, why_not);
        if (!picture) {
            complain(say(Id::name_predicate, messages::shown_path(picture_path), why_not));
            return kProblem;
        }
    }
    const auto split_with = [&](const std::optional<pet::Colour>& colour) {
        return aseprite ? kit::split_aseprite(*aseprite, *picture, colour, arguments.row)
                        : kit::split_picture(*file, colour, arguments.row);
    };
    kit::Split split = split_with(background);
    // Pixels that are not opaque are laid over the pet's own background,
    // where the folder's frames agree on one.
    std::optional<pet::Colour> pet_background;
    if (!split.done() && split.wants_background && !background) {
        std::error_code error;
        if (const pet::Folder opened = pet::Folder::open(folder, error)) {
            pet_background = kit::folder_background(opened);
        }
        if (!pet_background) {
            complain(say(Id::background_needed, source_name, 1));
            return kProblem;
        }
        split = split_with(pet_background);
    }
    if (!split.done()) {
        for (const Message& refusal : split.text) {
            complain(say(Id::name_predicate, source_name, refusal));
        }
        for (const auto& [frame, refusal] : split.refused_parts) {
            complain(say(Id::split_part, source_name, kit::frame_subject(frame), refusal));
        }
        return kProblem;
    }
    std::sort(split.frames.begin(), split.frames.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<fs::path> targets;
    std::vector<pet::FileToWrite> files;
    for (const auto& [frame, made] : split.frames) {
        targets.push_back(folder / pet::frame_file(frame));
        files.push_back({std::string(pet::frame_file(frame)), [&made = made](pet::OutputFile& out) {
                             return out.write(pet::encode_frame(made));
                         }});
    }
    if (!arguments.force) {
        std::vector<std::string> existing;
        for (const std::size_t index : pet::already_there(targets)) {
            existing.push_back(files[index].name);
        }
        if (!existing.empty()) {
            complain(
                say(Id::folder_holds_already, messages::shown_path(folder), kit::listed(existing)));
            return kProblem;
        }
    }
    const pet::SetWritten written = pet::write_together(folder, files, {arguments.force, false});
    if (written.error) {
        complain(kit::set_not_written(written, folder, files));
        return kProblem;
    }
    Message line = say(Id::split_written, source_name, messages::shown_path(folder), files.size(),
                       split.text.front());
    if (pet_background) {
        line = say(Id::how_over_pet_background, line, kit::colour_text(*pet_background));
    }
    say_line(line);
    for (const Message& note : split.notes) {
        say_line(say(Id::hint_line, note));
    }
    return kGood;
}

}  // namespace petkit
