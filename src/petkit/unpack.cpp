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

// Why a pet cannot be unpacked, or nothing if it can. A pet whose lead was
// found can be salvaged: as far as its records go, and no further than
// twenty.
std::optional<Message> refusal(const pet::Pet& pet, bool salvage) {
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
    if (!pet.sound() && !salvage) {
        return say(Id::reason_size, pet.size, pet.lead.size, pet.sound_size());
    }
    return std::nullopt;
}

// The files to write: org.bin, then each frame whose whole record the pet
// holds.
std::vector<std::string_view> unpacked_names(const pet::Pet& pet) {
    std::vector<std::string_view> names{pet::kTemplateName};
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        if (pet.has_record(frame)) {
            names.push_back(pet::frame_file(frame));
        }
    }
    return names;
}

std::vector<std::string> existing_names(const fs::path& folder,
                                        const std::vector<std::string_view>& names) {
    std::vector<std::string> existing;
    std::error_code error;
    for (const std::string_view name : names) {
        if (fs::exists(fs::symlink_status(folder / fs::u8path(name), error))) {
            existing.emplace_back(name);
        }
    }
    return existing;
}

// Opens every output and writes it whole: org.bin is the pet's lead, copied
// from it, then the prefix run (00 for prefixes a short pet lacks); a frame
// image is the standard file header, then the record's payload as it is.
std::error_code write_outputs(const pet::Folder& folder, const pet::InputFile& input,
                              const pet::Pet& pet, const std::vector<std::string_view>& names,
                              bool force, pet::OutputSet& outputs, std::size_t& failed) {
    const pet::OutputOptions options{force, false};
    const auto file_header = pet::standard_file_header();
    for (failed = 0; failed < names.size(); ++failed) {
        if (auto error = outputs.open(folder, names[failed], options)) {
            return error;
        }
        pet::OutputFile& output = outputs.back();
        std::error_code error;
        if (failed == 0) {
            std::string prefix_run;
            for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
                std::string prefix(pet.prefix(frame));
                prefix.resize(pet::kPrefixSize, '\0');
                prefix_run += prefix;
            }
            error = output.copy_from(input, 0, pet.lead.size).error;
            if (!error) {
                error = output.write(prefix_run);
            }
        } else {
            const std::size_t frame = pet::frame_index(names[failed]);
            std::string image(file_header.begin(), file_header.end());
            image += pet.payload(frame);
            error = output.write(image);
        }
        if (error) {
            return error;
        }
    }
    return {};
}

}  // namespace

int unpack(const UnpackArguments& arguments) {
    const fs::path pet_path = from_utf8(arguments.pet);
    const fs::path folder_path = from_utf8(arguments.folder);
    const std::string pet_name = display(pet_path);
    const std::string folder_name = display(folder_path);

    const pet::InputFile input = pet::InputFile::open(pet_path);
    if (!input) {
        complain(say(Id::cannot_read, pet_name, fact(input.error())));
        return kProblem;
    }
    const pet::Pet pet = pet::read_pet(input);
    if (const auto why = refusal(pet, arguments.salvage)) {
        complain(pet.lead.problem == pet::Lead::Problem::read_error
                     ? say(Id::cannot_read_file, pet_name)
                     : say(Id::not_a_pet, pet_name, *why));
        if (pet.lead.problem == pet::Lead::Problem::none) {
            complain(say(Id::hint_salvage, pet_name));
        }
        return kProblem;
    }

    std::error_code error;
    const fs::file_status folder_status = fs::status(folder_path, error);
    if (fs::exists(folder_status) && !fs::is_directory(folder_status)) {
        complain(say(Id::unpack_not_folder, folder_name));
        return kProblem;
    }
    const std::vector<std::string_view> names = unpacked_names(pet);
    const std::vector<std::string> existing = existing_names(folder_path, names);
    if (!existing.empty() && !arguments.force) {
        complain(say(Id::unpack_exists, folder_name, listed(existing)));
        return kProblem;
    }

    // Every file is written before the first is put in place, so that a file
    // that cannot be written is found while nothing has changed.
    pet::MadeFolders made;
    pet::OutputSet outputs;
    std::size_t failed = 0;
    std::vector<std::string> replaced;
    std::vector<std::string> kept;
    error = made.make(folder_path);
    pet::Folder folder;
    if (!error) {
        folder = pet::Folder::open(folder_path, error);
    }
    if (!error) {
        error = write_outputs(folder, input, pet, names, arguments.force, outputs, failed);
    }
    if (!error) {
        const pet::OutputSet::Outcome outcome = outputs.commit_all();
        error = outcome.error;
        failed = outcome.failed;
        for (const std::size_t index : outcome.replaced) {
            replaced.emplace_back(names[index]);
        }
        for (const std::size_t index : outcome.kept) {
            kept.emplace_back(names[index]);
        }
    }
    if (error) {
        const std::string file = display_in(folder_path, names[std::min(failed, names.size() - 1)]);
        complain(set_not_written(file, error, replaced, kept));
        return kProblem;
    }
    made.keep();
    const std::size_t frames = names.size() - 1;
    say_line(say(Id::unpacked, pet_name, folder_name, pet::kTemplateName, frames));
    if (frames < kFrameCount) {
        std::vector<std::string> lost;
        std::vector<std::string> made_up;
        for (std::size_t frame = frames; frame < kFrameCount; ++frame) {
            lost.emplace_back(pet::frame_file(frame));
            if (pet.prefix(frame).size() < pet::kPrefixSize) {
                made_up.emplace_back(pet::frame_file(frame));
            }
        }
        say_line(say(Id::unpack_not_recovered, listed(lost)));
        if (!made_up.empty()) {
            say_line(say(Id::unpack_prefixes_made_up, listed(made_up), pet::kTemplateName));
        }
        // What was salvaged is on disk, but the pet is not whole again.
        return kProblem;
    }
    if (pet.size > pet.sound_size()) {
        say_line(say(Id::unpack_tail_left_out, pet.size - pet.sound_size()));
    }
    return kSound;
}

}  // namespace petkit
