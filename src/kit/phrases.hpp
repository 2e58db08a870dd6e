// The phrases the kit's messages are built of: how a frame is named, why a
// file could not be read or written, a colour, and lists of names. petkit's
// console and the studio's page both say them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/file_set.hpp"
#include "format/frame.hpp"
#include "messages/message.hpp"

namespace kit {

using messages::Id;
using messages::Message;
using messages::message_of;

// How a line names a frame image of a folder, "r02.bmp (frame 5)", and a
// frame of a pet, "pet.ZRV frame 5 (r02.bmp)".
Message frame_subject(std::size_t frame);
Message pet_frame_subject(const std::string& pet, std::size_t frame);

// Why a file that was to be read could not be opened, as a fact ("missing")
// and as what follows the file's name ("is missing").
Message read_failure(const std::error_code& error);
Message read_failure_predicate(const std::error_code& error);

// Why a file could not be written: "the disk is full".
Message write_failure(const std::error_code& error);

// A colour as a line shows it, "#FF00FF": as --background takes it; and as
// the studio's page sends and keeps it, "FF00FF".
std::string colour_text(const pet::Colour& colour);
std::string colour_hex(const pet::Colour& colour);

// Names in a list: "a, b and c".
Message listed(const std::vector<std::string>& names);
Message listed(const std::vector<messages::Value>& values);
// The same, as choices of which one is meant: "front, right or back".
Message listed_choices(const std::vector<std::string>& names);

// Why a set of files written together into `folder` failed, and what stays
// of it: the files it replaced before then, and new ones it could not
// remove.
Message set_not_written(const pet::SetWritten& written, const std::filesystem::path& folder,
                        const std::vector<pet::FileToWrite>& files);

}  // namespace kit
