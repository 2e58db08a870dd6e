// petkit unpack: writes the template and the twenty frame images from which
// petpack rebuilds a pet byte for byte.
#include <string>
#include <vector>

#include "files/errors.hpp"
#include "files/folder.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "files/pet_files.hpp"
#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "petkit/commands.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;

// org.bin and the frame images, in the file table's order.
std::vector<std::string_view> unpacked_names() {
    std::vector<std::string_view> names{pet::kTemplateName};
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        names.push_back(pet::frame_file(frame));
    }
    return names;
}

// Why a pet cannot be unpacked, or nothing if it can.
std::optional<Message> refusal(const pet::Pet& pet) {
    switch (pet.lead.problem) {
        case pet::Lead::Problem::none:
            break;
        case pet::Lead::Problem::no_marker:
            return say(Id::reason_no_marker);
        case pet::Lead::Problem::no_terminator:
            return say(Id::reason_no_terminator);
        case pet::Lead::Problem::read_error:
            return say(Id::file_unreadable);
    }
    if (!pet.sound()) {
        return say(Id::reason_size, pet.size, pet.lead.size, pet.sound_size());
    }
    return std::nullopt;
}

// The names among `names` that something already stands at in the folder.
std::string existing_names(const fs::path& folder, const std::vector<std::string_view>& names) {
    std::string existing;
    std::error_code error;
    for (const std::string_view name : names) {
        if (fs::exists(fs::symlink_status(folder / fs::u8path(name), error))) {
            existing += (existing.empty() ? "" : ", ") + std::string(name);
        }
    }
    return existing;
}

// Opens every output and writes it whole: org.bin is the pet's lead, copied
// from it, then the prefix run; a frame image is the standard file header,
// then the record's payload as it is.
std::error_code write_outputs(const pet::Folder& folder, const pet::InputFile& input,
                              const pet::Pet& pet, bool force, pet::OutputSet& outputs,
                              std::string_view& failed) {
    const pet::OutputOptions options{force, false};
    const std::vector<std::string_view> names = unpacked_names();
    std::string prefix_run;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        prefix_run += pet.prefix(frame);
    }
    const auto file_header = pet::standard_file_header();
    for (std::size_t i = 0; i < names.size(); ++i) {
        failed = names[i];
        if (auto error = outputs.open(folder, names[i], options)) {
            return error;
        }
        pet::OutputFile& output = outputs.back();
        if (i == 0) {
            if (auto copied = output.copy_from(input, 0, pet.lead.size); copied.error) {
                return copied.error;
            }
            if (auto error = output.write(prefix_run)) {
                return error;
            }
        } else {
            std::string image(file_header.begin(), file_header.end());
            image += pet.payload(i - 1);
            if (auto error = output.write(image)) {
                return error;
            }
        }
    }
    return {};
}

}  // namespace

int unpack(const UnpackArguments& arguments) {
    const fs::path pet_path = from_utf8(arguments.pet);
    const fs::path folder_path = from_utf8(arguments.folder);
    const std::string pet_name = display(pet_path);

    const pet::InputFile input = pet::InputFile::open(pet_path);
    if (!input) {
        say_line(say(Id::cannot_read, pet_name, fact(input.error())));
        return kProblem;
    }
    const pet::Pet pet = pet::read_pet(input);
    if (const auto why = refusal(pet)) {
        say_line(pet.lead.problem == pet::Lead::Problem::read_error
                     ? say(Id::cannot_read_file, pet_name)
                     : say(Id::not_a_pet, pet_name, *why));
        return kProblem;
    }

    std::error_code error;
    const fs::file_status folder_status = fs::status(folder_path, error);
    if (fs::exists(folder_status) && !fs::is_directory(folder_status)) {
        say_line(say(Id::unpack_not_folder, display(folder_path)));
        return kProblem;
    }
    const std::vector<std::string_view> names = unpacked_names();
    const std::string existing = existing_names(folder_path, names);
    if (!existing.empty() && !arguments.force) {
        say_line(say(Id::unpack_exists, display(folder_path), existing));
        return kProblem;
    }

    // Every file is written before the first is put in place, so that a file
    // that cannot be written is found while nothing has changed.
    pet::MadeFolders made;
    std::string_view failed = names.front();
    pet::OutputSet outputs;
    error = made.make(folder_path);
    pet::Folder folder;
    if (!error) {
        folder = pet::Folder::open(folder_path, error);
    }
    if (!error) {
        error = write_outputs(folder, input, pet, arguments.force, outputs, failed);
    }
    if (!error) {
        const pet::OutputSet::Outcome outcome = outputs.commit_all();
        error = outcome.error;
        failed = names[outcome.failed];
    }
    if (error) {
        say_line(say(Id::unpack_write_failed, display(folder_path)));
        return kProblem;
    }
    made.keep();
    say_line(say(Id::unpacked, pet_name, display(folder_path), names.front(), kFrameCount));
    return kSound;
}

}  // namespace petkit
