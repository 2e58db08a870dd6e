// petkit mirror: one direction's four frames flipped left to right, written
// as another direction's, together or not at all.
#include "kit/mirror.hpp"

#include <string>
#include <vector>

#include "files/file_set.hpp"
#include "format/layout.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"

namespace petkit {

namespace fs = std::filesystem;

int mirror(const MirrorArguments& arguments) {
    const fs::path path = messages::path_from_utf8(arguments.folder);
    const pet::Folder folder = open_folder(path);
    if (!folder) {
        return kProblem;
    }
    const std::size_t from = pet::row_named(arguments.from);
    const std::size_t to = pet::row_named(arguments.to);
    const kit::Mirrored mirrored = kit::mirror_row(folder, from, to);
    if (!mirrored.problems.empty()) {
        for (const Message& problem : mirrored.problems) {
            complain(say(Id::nothing_written_for, problem));
        }
        return kProblem;
    }
    const auto shown = [&path](const std::vector<std::string>& names) {
        std::vector<std::string> in_folder;
        for (const std::string& name : names) {
            in_folder.push_back(messages::shown_in(path, name));
        }
        return kit::listed(in_folder);
    };
    if (!arguments.force && !mirrored.existing.empty()) {
        complain(say(Id::frame_would_replace, shown(mirrored.existing), mirrored.existing.size()));
        return kProblem;
    }
    const pet::SetWritten written =
        pet::write_together(folder, mirrored.files, {arguments.force, false});
    if (written.error) {
        complain(kit::set_not_written(written, path, mirrored.files));
        return kProblem;
    }
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    for (std::size_t step = 0; step < pet::kStepsPerRow; ++step) {
        sources.emplace_back(pet::frame_file(from * pet::kStepsPerRow + step));
        targets.emplace_back(pet::frame_file(to * pet::kStepsPerRow + step));
    }
    say_line(say(Id::mirror_written, shown(targets), shown(sources)));
    return kGood;
}

}  // namespace petkit
