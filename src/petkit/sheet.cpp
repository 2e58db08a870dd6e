// petkit sheet: draws the twenty frames of a folder or a pet into one PNG.
#include "kit/sheet.hpp"

#include <string>
#include <vector>

#include "files/output_file.hpp"
#include "kit/sheet_layout.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {

namespace fs = std::filesystem;
using pet::kFrameCount;

int sheet(const SheetArguments& arguments) {
    const fs::path source = messages::path_from_utf8(arguments.source);
    const fs::path out = messages::path_from_utf8(arguments.out);
    // The extension is compared lower-cased, so "SHEET.PNG" passes. Any other extension ends the
    // run with kUsage before the source is read.
    if (messages::lower_case_extension(out) != ".png") {
        complain(message_of(Id::sheet_not_png, messages::shown_path(out)));
        return kUsage;
    }
    kit::SheetFrames frames;
    std::vector<Message> problems;
    std::error_code error;
    // A directory is read as a pet folder. Anything else, including a path that is not there, is
    // read as a pet file.
    if (fs::is_directory(source, error)) {
        const pet::Folder folder = pet::Folder::open(source, error);
        if (!folder) {
            complain(message_of(Id::sheet_no_source, messages::shown_path(source),
                                kit::read_failure(error)));
            return kProblem;
        }
        problems = kit::read_folder_frames(folder, frames);
    } else {
        Message why_not;
        auto pet_problems = kit::read_pet_frames(source, frames, why_not);
        // An empty optional means the pet could not be read at all, and that stops the run.
        // Problems with single frames only cross those frames out.
        if (!pet_problems) {
            complain(message_of(Id::sheet_no_source, messages::shown_path(source), why_not));
            return kProblem;
        }
        problems = std::move(*pet_problems);
    }

    // Each write step below runs only while error is still clear. The first failure skips the rest
    // and is reported once as cannot_write.
    const pet::Folder folder = pet::open_folder_of(out, error);
    pet::OutputFile output;
    if (!error) {
        tidy_folder(folder);
        error = output.open(folder, messages::path_utf8(out.filename()), {arguments.force, false});
    }
    if (!error) {
        // The sheet is drawn at scale 1 and enlarged while it is encoded. Each piece of PNG bytes
        // goes to output.write as it is made, and commit is reached only after the whole picture
        // was written.
        error = kit::write_enlarged_png(
            kit::draw_sheet(frames), arguments.scale,
            [&output](std::string_view bytes) { return output.write(bytes); });
    }
    if (!error) {
        error = output.commit();
    }
    if (error) {
        complain(
            message_of(Id::cannot_write, messages::shown_path(out), kit::write_failure(error)));
        return kProblem;
    }
    // Crossed-out frames are named only after the sheet is committed.
    for (const Message& problem : problems) {
        say_line(message_of(Id::sheet_crossed_out, problem));
    }
    const std::string shown = messages::shown_path(out);
    // Each problem counts as one frame not drawn: with 3 problems the line reads 17 of 20 frames
    // drawn.
    const std::size_t drawn = kFrameCount - problems.size();
    say_line(problems.empty() ? message_of(Id::sheet_written, shown, kFrameCount,
                                           kit::kSheetColumns, arguments.scale)
                              : message_of(Id::sheet_written_some, shown, drawn, kFrameCount,
                                           problems.size(), kit::kSheetColumns, arguments.scale));
    // A sheet with any crossed-out frame is still written, but the run returns kProblem.
    return problems.empty() ? kGood : kProblem;
}

}  // namespace petkit
