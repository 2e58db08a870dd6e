// petkit palette: how the twenty frames use their palettes, or with
// --unify the frames rewritten with one palette, every pixel keeping its
// colour, written together or not at all.
#include "kit/palette.hpp"

#include <string>

#include "kit/actions/palette.hpp"
#include "kit/frames.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::kColourCount;
using pet::kFrameCount;

int show_palettes(const pet::Folder& folder) {
    const kit::PaletteReport report = kit::report_palettes(folder);
    if (!report.problems.empty()) {
        for (const Message& problem : report.problems) {
            complain(message_of(Id::palette_needs_frame, problem, kFrameCount));
        }
        return kProblem;
    }
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const kit::FramePalette& line = report.frames[frame];
        // The palettes are lettered in the order of the frames that first
        // have them; there are at most twenty.
        const std::string letter(1, static_cast<char>('A' + line.palette));
        say_line(message_of(Id::palette_frame, kit::frame_subject(frame), line.colours,
                            kit::colour_text(line.entry0), letter));
    }
    if (report.palettes == 1) {
        say_line(message_of(Id::palette_one, kFrameCount, report.colours));
    } else if (report.colours > kColourCount) {
        say_line(message_of(Id::palette_too_many, kFrameCount, report.palettes, report.colours,
                            kColourCount));
    } else {
        say_line(message_of(Id::palette_several, kFrameCount, report.palettes, report.colours));
    }
    return kGood;
}

int unify(const pet::Folder& folder, const fs::path& path, bool force) {
    const kit::Plan plan = kit::plan_unified_palette(folder);
    for (const kit::Refusal& refusal : plan.refused) {
        complain(refusal.frame ? message_of(Id::nothing_written_for,
                                            kit::frame_finding(*refusal.frame, refusal.why))
                               : refusal.why);
    }
    if (!plan.refused.empty() || !write_plan(plan, folder, path, force, Naming::as_paths)) {
        return kProblem;
    }
    say_line(*plan.how);
    return kGood;
}

}  // namespace

int palette(const PaletteArguments& arguments) {
    const fs::path path = messages::path_from_utf8(arguments.folder);
    const pet::Folder folder = open_folder(path);
    if (!folder) {
        return kProblem;
    }
    return arguments.unify ? unify(folder, path, arguments.force) : show_palettes(folder);
}

}  // namespace petkit
