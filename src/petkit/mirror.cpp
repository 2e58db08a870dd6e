// petkit mirror: one direction's four frames flipped left to right, written
// as another direction's, together or not at all.
#include "kit/actions/mirror.hpp"

#include <string>
#include <vector>

#include "format/layout.hpp"
#include "kit/frames.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {

namespace fs = std::filesystem;

// Resolves both direction names to rows, asks kit::plan_mirror for the whole change, and reports
// every refusal before deciding, so the user sees all blocked frames at once rather than only the
// first.
int mirror(const MirrorArguments& arguments) {
    const fs::path path = messages::path_from_utf8(arguments.folder);
    const pet::Folder folder = open_folder(path);
    if (!folder) {
        return kProblem;
    }
    const std::size_t from = pet::row_named(arguments.from);
    const std::size_t to = pet::row_named(arguments.to);
    const kit::Plan plan = kit::plan_mirror(folder, from, to);
    for (const kit::Refusal& refusal : plan.refused) {
        complain(
            message_of(Id::nothing_written_for, kit::frame_finding(*refusal.frame, refusal.why)));
    }
    // The || short-circuits: write_plan runs only when nothing was refused, so any refusal leaves
    // the folder untouched.
    if (!plan.refused.empty() ||
        !write_plan(plan, folder, path, arguments.force, Naming::as_paths)) {
        return kProblem;
    }
    // Names the files of one row: row r holds frames r * kStepsPerRow through r * kStepsPerRow +
    // kStepsPerRow - 1, each shown relative to the folder.
    const auto shown = [&path](std::size_t row) {
        std::vector<std::string> in_folder;
        for (std::size_t step = 0; step < pet::kStepsPerRow; ++step) {
            in_folder.push_back(
                messages::shown_in(path, pet::frame_file(row * pet::kStepsPerRow + step)));
        }
        return kit::listed(in_folder);
    };
    say_line(message_of(Id::mirror_written, shown(to), shown(from)));
    return kGood;
}

}  // namespace petkit
