// What petkit check finds, as data: the judging of a folder's inputs, which
// the check command prints and the studio shows, of a pet, and of a single
// frame image or template.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/folder.hpp"
#include "format/layout.hpp"
#include "messages/message.hpp"

namespace kit {

enum class Verdict { good, bad, missing };

// What was found of one input: a good one has one finding, its
// description; a bad one a finding for each fault, the cause first; a
// missing one why it could not be read.
struct InputReport {
    Verdict verdict = Verdict::good;
    messages::Message subject;
    std::vector<messages::Message> findings;
    std::optional<messages::Message> hint;  // how to mend it
};

struct FolderReport {
    InputReport template_report;
    std::optional<std::string> author_text;  // the template's, in UTF-8, where it has one
    std::array<InputReport, pet::kFrameCount> frames;
    // A remark on a good frame that leaves it good: a palette entry 0 that
    // differs from the one most frames have.
    std::array<std::optional<messages::Message>, pet::kFrameCount> notes;
    // The drawing program's file beside the frames, where there is one and
    // no frame is missing: what may be done with it, and whether it was
    // saved after the frames were made (they wait to be made again).
    std::optional<std::string> drawing;
    std::optional<messages::Message> drawing_note;
    bool drawing_waiting = false;

    [[nodiscard]] std::size_t bad_inputs() const;
    [[nodiscard]] messages::Message sum() const;
};

// The pictures in the folder named like the frames (f01.png, R02.GIF), of
// the kinds petkit frame reads, by frame; the first by name where a frame
// has several.
using FramePictures = std::array<std::optional<std::string>, pet::kFrameCount>;
FramePictures frame_pictures(const pet::Folder& folder);

// The drawing program's file in the folder that the pet's frames are made
// of (pet.aseprite, pet.ase, pet.piskel): the first by name of those
// extensions, named like no frame (f01.aseprite is that frame's picture).
std::optional<std::string> drawing_beside(const pet::Folder& folder);

// Whether the drawing waits to be made into the frames: a frame is missing,
// or older than it (it was saved again since).
bool drawing_newer(const pet::Folder& folder, const std::string& drawing);

// The frame a picture's name names by its stem, in any case: "R02.gif" is
// r02.bmp's.
std::optional<std::size_t> frame_named_like(std::string_view name);

// Judges the inputs petpack would read in the folder, in petpack's order,
// and notes each good frame whose palette entry 0 is not the colour more of
// the good frames have there than any other (where one colour is, in two
// frames at least): a pet program that shows one entry through shows that
// frame's differently.
FolderReport judge_folder(const pet::Folder& folder);
// The same, with the folder's pictures already listed.
FolderReport judge_folder(const pet::Folder& folder, const FramePictures& pictures);

// A pet data file: the file itself, then each frame as far as the file goes.
struct PetReport {
    std::vector<InputReport> inputs;
    std::size_t problems = 0;
    // Its sum, once the file could be read as a pet at all.
    std::optional<messages::Message> sum;
};
PetReport judge_pet(const std::filesystem::path& path);

// A single frame image, template or picture, by its extension; nothing for
// a path of another extension, which is taken for a pet.
std::optional<InputReport> judge_single_file(const std::filesystem::path& path);

}  // namespace kit
