// petkit check: judges the inputs petpack would read in a folder, a pet
// data file, a frame image or a template, one line for each input or
// finding, verdict first.
#include "kit/check.hpp"

#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;

void print(const kit::InputReport& input) {
    for (const Message& finding : input.findings) {
        report(input.verdict == kit::Verdict::good, input.subject, finding);
    }
    if (input.hint) {
        hint(*input.hint);
    }
}

}  // namespace

int check(const CheckArguments& arguments) {
    const fs::path path = messages::path_from_utf8(arguments.path);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        const pet::Folder folder = pet::Folder::open(path, error);
        if (!folder) {
            report(false, message_of(Id::text, messages::shown_path(path)),
                   kit::read_failure(error));
            return kProblem;
        }
        const kit::FolderReport judged = kit::judge_folder(folder);
        print(judged.template_report);
        for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
            print(judged.frames[frame]);
            // A note stays with its good line, which a quiet check leaves out.
            if (judged.notes[frame] && !voice().quiet) {
                hint(*judged.notes[frame]);
            }
        }
        // Frames older than their drawing are worth a word even to a quiet
        // check: the pet packed of them is not the one drawn.
        if (judged.drawing_note && (judged.drawing_waiting || !voice().quiet)) {
            hint(*judged.drawing_note);
        }
        say_line(judged.sum());
        return judged.bad_inputs() == 0 ? kGood : kProblem;
    }
    if (const auto judged = kit::judge_single_file(path)) {
        print(*judged);
        return judged->verdict == kit::Verdict::good ? kGood : kProblem;
    }
    const kit::PetReport judged = kit::judge_pet(path);
    for (const kit::InputReport& input : judged.inputs) {
        print(input);
    }
    if (judged.sum) {
        say_line(*judged.sum);
    }
    return judged.problems == 0 ? kGood : kProblem;
}

}  // namespace petkit
