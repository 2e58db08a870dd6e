// petkit split: the frames of a sheet, a strip, an animated GIF or a
// drawing program's file, or of an Aseprite sheet's JSON and its picture,
// written into a folder together or not at all.
#include "kit/actions/split.hpp"

#include "kit/aseprite.hpp"
#include "kit/background.hpp"
#include "kit/import.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;

kit::GivenFile given(const fs::path& path) {
    kit::GivenFile file{messages::shown_path(path), std::nullopt, {}};
    file.bytes = kit::read_picture_file(path, file.why_not);
    return file;
}

}  // namespace

int split(const SplitArguments& arguments) {
    const fs::path source = messages::path_from_utf8(arguments.sheet);
    const fs::path path = messages::path_from_utf8(arguments.folder);
    // The folder may not be there yet: it is made as the frames are written.
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(path, error);
    kit::SheetToSplit sheet{given(source), false, [&source](const std::string& name) {
                                // An Aseprite sheet's JSON names its picture, beside it.
                                return given(source.parent_path() / messages::path_from_utf8(name));
                            }};
    // A Piskel file is JSON too, and a picture itself.
    sheet.json =
        sheet.file.bytes && kit::is_json(*sheet.file.bytes) && !kit::is_drawing(*sheet.file.bytes);
    const kit::Plan plan = kit::plan_split(
        folder, sheet, arguments.row, colour_named(arguments.background), kit::ask_the_pet(folder));
    say_wanting_background(plan.wanting_background);
    for (const kit::Refusal& refusal : plan.refused) {
        complain(refusal.frame ? message_of(Id::split_part, refusal.source,
                                            kit::frame_subject(*refusal.frame), refusal.why)
                               : message_of(Id::name_predicate, refusal.source, refusal.why));
    }
    if (plan.files.empty() || !write_plan(plan, folder, path, arguments.force, Naming::in_folder)) {
        return kProblem;
    }
    say_line(
        kit::with_background(message_of(Id::split_written, messages::shown_path(source),
                                        messages::shown_path(path), plan.files.size(), *plan.how),
                             plan.background));
    for (const Message& note : plan.notes) {
        say_line(message_of(Id::hint_line, note));
    }
    return kGood;
}

}  // namespace petkit
