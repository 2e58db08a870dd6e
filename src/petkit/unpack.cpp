// petkit unpack: writes the template and the twenty frame images from which
// petpack rebuilds a pet byte for byte.
#include <cstdio>
#include <string>
#include <vector>

#include "files/input.hpp"
#include "files/output_file.hpp"
#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "format/pet.hpp"
#include "petkit/commands.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;

// org.bin and the frame images, in the file table's order.
constexpr std::size_t kUnpackedFiles = kFrameCount + 1;

std::vector<std::string> unpacked_names() {
    std::vector<std::string> names;
    names.reserve(kUnpackedFiles);
    names.emplace_back(pet::kTemplateName);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        names.emplace_back(pet::frame_file(frame));
    }
    return names;
}

// What this run has made, undone if it cannot finish: the files it created
// (not the ones it replaced, which are complete) and the folders it made.
class Undo {
public:
    void created(fs::path path) { paths_.push_back(std::move(path)); }
    void done() { paths_.clear(); }
    ~Undo() {
        for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
            std::error_code ignored;
            fs::remove(*path, ignored);
        }
    }
    Undo() = default;
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;

private:
    std::vector<fs::path> paths_;  // in the order they were made
};

// Makes the folder and any missing parents, remembering each for the undo.
bool make_folder(const fs::path& folder, Undo& undo) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (!fs::create_directory(*at, error)) {
            return false;
        }
        undo.created(*at);
    }
    return fs::is_directory(folder, error);
}

// Writes one file through a temporary file and a rename: `copied` bytes
// from the stream, if one is given, then `bytes`.
bool write_file(const fs::path& path, std::FILE* copy_from, std::uint64_t copied,
                std::string_view bytes, Undo& undo) {
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(path, error));
    pet::OutputFile output;
    if (!output.open(path)) {
        return false;
    }
    if ((copy_from != nullptr &&
         pet::copy_bytes(copy_from, output.stream(), copied) != pet::Copy::done) ||
        std::fwrite(bytes.data(), 1, bytes.size(), output.stream()) != bytes.size() ||
        output.commit() != pet::OutputFile::Commit::done) {
        return false;
    }
    if (!existed) {
        undo.created(path);
    }
    return true;
}

}  // namespace

int unpack(const UnpackArguments& arguments) {
    const fs::path pet_path = from_utf8(arguments.pet);
    const fs::path folder = from_utf8(arguments.folder);
    const std::string pet_name = display(pet_path);

    const pet::InputFile input(pet_path);
    if (!input) {
        say_line(say(Id::cannot_read, pet_name, fact(why_unreadable(pet_path))));
        return kProblem;
    }
    const auto size = pet::input_size(input.get());
    const pet::Pet pet = pet::read_pet(input.get(), size.value_or(0));
    const auto refuse = [&pet_name](const Message& why) {
        say_line(say(Id::not_a_pet, pet_name, why));
        return kProblem;
    };
    switch (pet.lead.problem) {
        case pet::Lead::Problem::none:
            break;
        case pet::Lead::Problem::no_marker:
            return refuse(say(Id::reason_no_marker));
        case pet::Lead::Problem::no_terminator:
            return refuse(say(Id::reason_no_terminator));
        case pet::Lead::Problem::read_error:
            say_line(say(Id::cannot_read_file, pet_name));
            return kProblem;
    }
    if (!pet.sound()) {
        const std::uint64_t expected = pet.sound_size();
        return refuse(say(Id::reason_size, pet.size, pet.lead.size, expected));
    }

    std::error_code error;
    const fs::file_status folder_status = fs::status(folder, error);
    if (fs::exists(folder_status) && !fs::is_directory(folder_status)) {
        say_line(say(Id::unpack_not_folder, display(folder)));
        return kProblem;
    }
    const std::vector<std::string> names = unpacked_names();
    std::string existing;
    for (const std::string& name : names) {
        if (fs::exists(fs::symlink_status(folder / name, error))) {
            existing += (existing.empty() ? "" : ", ") + name;
        }
    }
    if (!existing.empty() && !arguments.force) {
        say_line(say(Id::unpack_exists, display(folder), existing));
        return kProblem;
    }

    Undo undo;
    bool written = make_folder(folder, undo);
    // org.bin: the pet's lead, copied from it, then the prefix run.
    std::string prefix_run;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        prefix_run += pet.prefix(frame);
    }
    std::rewind(input.get());
    written =
        written && write_file(folder / names.front(), input.get(), pet.lead.size, prefix_run, undo);
    // Each frame image: the standard file header, then the record's payload
    // as it is.
    const auto file_header = pet::standard_file_header();
    for (std::size_t frame = 0; written && frame < kFrameCount; ++frame) {
        std::string image(file_header.begin(), file_header.end());
        image += pet.payload(frame);
        written = write_file(folder / names[frame + 1], nullptr, 0, image, undo);
    }
    if (!written) {
        say_line(say(Id::unpack_write_failed, display(folder)));
        return kProblem;
    }
    undo.done();
    say_line(say(Id::unpacked, pet_name, display(folder), names.front(), kFrameCount));
    return kSound;
}

}  // namespace petkit
