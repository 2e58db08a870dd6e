// petkit animate: an animated GIF or APNG of one direction's frames, or of
// the five side by side, written through the safe output file.
#include "kit/animate.hpp"

#include <string>

#include "files/output_file.hpp"
#include "format/layout.hpp"
#include "messages/findings.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {

namespace fs = std::filesystem;

int animate(const AnimateArguments& arguments) {
    const fs::path out = messages::path_from_utf8(arguments.output);
    // The output kind is settled before anything is read, and a kind that is neither GIF nor APNG
    // is a usage error.
    const auto kind = kit::animation_kind(out);
    if (!kind) {
        complain(message_of(Id::animate_not_gif_or_png, messages::shown_path(out)));
        return kUsage;
    }
    const fs::path path = messages::path_from_utf8(arguments.folder);
    const pet::Folder folder = open_folder(path);
    if (!folder) {
        return kProblem;
    }
    std::optional<std::size_t> row;
    // With no row given, all rows go side by side, as the success line below reports.
    if (arguments.row) {
        row = pet::row_named(*arguments.row);
    }
    const kit::Animation animation = kit::read_animation(folder, row);
    // Every problem is reported, not just the first, and nothing is written.
    if (!animation.problems.empty()) {
        for (const Message& problem : animation.problems) {
            complain(message_of(Id::nothing_written_for, problem));
        }
        return kProblem;
    }
    if (*kind == kit::AnimationKind::gif) {
        // Only a GIF can be refused here; an APNG goes straight on to writing.
        if (const auto refusal = kit::gif_refusal(animation)) {
            complain(*refusal);
            return kProblem;
        }
    }

    // Each step runs only while error is empty, so the single report below covers opening the
    // folder, opening the file, writing and committing.
    std::error_code error;
    const pet::Folder out_folder = pet::open_folder_of(out, error);
    pet::OutputFile output;
    if (!error) {
        tidy_folder(out_folder);
        error =
            output.open(out_folder, messages::path_utf8(out.filename()), {arguments.force, false});
    }
    if (!error) {
        // Hands each chunk the writer produces to the output file and returns the write's error to
        // the writer.
        const auto sink = [&output](std::string_view bytes) { return output.write(bytes); };
        error = *kind == kit::AnimationKind::gif
                    ? kit::write_gif(animation, arguments.fps, arguments.scale, sink)
                    : kit::write_apng(animation, arguments.fps, arguments.scale, sink);
    }
    if (!error) {
        error = output.commit();
    }
    if (error) {
        complain(
            message_of(Id::cannot_write, messages::shown_path(out), kit::write_failure(error)));
        return kProblem;
    }
    const std::string shown = messages::shown_path(out);
    // The success line names either the row and its step count or all the rows, along with the fps
    // and scale used.
    say_line(row ? message_of(Id::animate_written_row, shown, messages::row_words(*row),
                              pet::kStepsPerRow, arguments.fps, arguments.scale)
                 : message_of(Id::animate_written_all, shown, pet::kRowCount, pet::kStepsPerRow,
                              arguments.fps, arguments.scale));
    return kGood;
}

}  // namespace petkit
