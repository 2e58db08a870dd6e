// petkit unpack: writes the template and the twenty frame images from which
// petpack rebuilds a pet byte for byte.
#include "kit/unpack.hpp"

#include <string>
#include <vector>

#include "files/pet_files.hpp"
#include "format/layout.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {

namespace fs = std::filesystem;

int unpack(const UnpackArguments& arguments) {
    const fs::path pet_path = messages::path_from_utf8(arguments.pet);
    const fs::path folder_path = messages::path_from_utf8(arguments.folder);
    const std::string pet_name = messages::shown_path(pet_path);
    const std::string folder_name = messages::shown_path(folder_path);

    const pet::InputFile input = pet::InputFile::open(pet_path);
    if (!input) {
        complain(message_of(Id::cannot_read, pet_name, kit::read_failure(input.error())));
        return kProblem;
    }
    const pet::Pet pet = pet::read_pet(input);
    if (const auto why = kit::unpack_refusal(pet, arguments.salvage)) {
        complain(pet.lead.problem == pet::Lead::Problem::read_error
                     ? message_of(Id::cannot_read_file, pet_name)
                     : message_of(Id::not_a_pet, pet_name, *why));
        if (pet.lead.problem == pet::Lead::Problem::none && !kit::is_template(pet)) {
            complain(message_of(Id::hint_salvage, pet_name));
        }
        return kProblem;
    }

    std::error_code error;
    const fs::file_status folder_status = fs::status(folder_path, error);
    if (fs::exists(folder_status) && !fs::is_directory(folder_status)) {
        complain(message_of(Id::cannot_unpack_into_file, folder_name));
        return kProblem;
    }
    // The folder may not be there yet: it is made as the files are written,
    // every one before the first is put in place, so that a file that
    // cannot be written is found while nothing has changed.
    const pet::Folder folder = pet::Folder::open(folder_path, error);
    kit::Plan plan;
    for (pet::FileToWrite& file : kit::unpacked_files(input, pet)) {
        plan.writes(folder, std::move(file));
    }
    if (!write_plan(plan, folder, folder_path, arguments.force, Naming::in_folder)) {
        return kProblem;
    }
    const std::size_t frames = plan.files.size() - 1;
    say_line(message_of(Id::unpacked, pet_name, folder_name, pet::kTemplateName, frames));
    const std::vector<Message> notes = kit::salvage_notes(pet, frames);
    for (const Message& note : notes) {
        say_line(note);
    }
    if (!notes.empty()) {
        // What was salvaged is on disk, but the pet is not whole again.
        return kProblem;
    }
    if (pet.size > pet.whole_size()) {
        say_line(message_of(Id::unpack_tail_left_out, pet.size - pet.whole_size()));
    }
    return kGood;
}

}  // namespace petkit
