// Taking a pet apart: the template and the twenty frame images from which
// petpack rebuilds it byte for byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/file_set.hpp"
#include "files/input.hpp"
#include "format/pet.hpp"
#include "messages/message.hpp"

namespace kit {

// Whether the file is a template (org.bin): its lead, the prefix run and
// perhaps more, but not one whole record of a frame.
bool is_template(const pet::Pet& pet);

// Why a pet cannot be unpacked, or nothing if it can. A pet whose lead was
// found can be salvaged: as far as its records go, and no further than
// twenty.
std::optional<messages::Message> unpack_refusal(const pet::Pet& pet, bool salvage);

// The files to write, as far as the pet goes: org.bin, its lead copied from
// the pet and then the prefix run (00 for prefixes a short pet lacks), and
// each frame whose whole record the pet holds: the standard file header,
// then the record's payload as it is. The pet and its file must outlive
// them.
std::vector<pet::FileToWrite> unpacked_files(const pet::InputFile& input, const pet::Pet& pet);

// What a pet cut short lost, once its files are written: lines naming the
// frames not recovered and the prefixes made up; nothing for a whole pet.
std::vector<messages::Message> salvage_notes(const pet::Pet& pet, std::size_t frames_written);

}  // namespace kit
