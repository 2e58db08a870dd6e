// petkit split: the twenty frames of a sheet or strip, written into a
// folder together or not at all.
#include "kit/split.hpp"

#include <string>
#include <vector>

#include "files/file_set.hpp"
#include "format/frame.hpp"
#include "kit/import.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"

namespace petkit {

namespace fs = std::filesystem;
using pet::kFrameCount;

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
    const kit::Split split = kit::split_picture(*file, background);
    if (!split.frames) {
        for (const Message& refusal : split.text) {
            complain(say(Id::name_predicate, source_name, refusal));
        }
        for (const auto& [frame, refusal] : split.refused_parts) {
            complain(say(Id::split_part, source_name, kit::frame_subject(frame), refusal));
        }
        return kProblem;
    }
    std::vector<fs::path> targets;
    std::vector<pet::FileToWrite> files;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        targets.push_back(folder / pet::frame_file(frame));
        files.push_back(
            {std::string(pet::frame_file(frame)), [&split, frame](pet::OutputFile& out) {
                 return out.write(pet::encode_frame((*split.frames)[frame]));
             }});
    }
    if (!arguments.force) {
        std::vector<std::string> existing;
        for (const std::size_t frame : pet::already_there(targets)) {
            existing.emplace_back(pet::frame_file(frame));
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
    say_line(say(Id::split_written, source_name, messages::shown_path(folder), kFrameCount,
                 split.text.front()));
    return kGood;
}

}  // namespace petkit
