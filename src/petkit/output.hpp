// The one edge where petkit's findings become lines: every command hands its
// messages here, and they are written in the user's language.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "messages/message.hpp"

namespace petkit {

using messages::Id;
using messages::Message;
using messages::say;

// The language petkit speaks, chosen once when it starts.
void set_language(messages::Language language);
messages::Language language();

// A path as the user wrote it, in UTF-8, with anything that could act on a
// terminal shown as \xNN.
std::string display(const std::filesystem::path& path);

// A path from the command line, which is UTF-8.
std::filesystem::path from_utf8(const std::string& path);

// How a line names a frame image of a folder, "r02.bmp (frame 5)", and a
// frame of a pet, "pet.ZRV frame 5 (r02.bmp)".
Message frame_subject(std::size_t frame);
Message pet_frame_subject(const std::string& pet, std::size_t frame);

// Writes the message as a line on standard output.
void say_line(const Message& message);

// Writes a report line: its verdict, then its subject and what was found.
void report(bool good, const Message& subject, const Message& finding);

// Why a file that was to be read could not be opened, as a fact ("missing")
// and as what follows the file's name ("is missing").
Message fact(const std::error_code& error);
Message predicate(const std::error_code& error);

// Why a file could not be written: "the disk is full".
Message reason(const std::error_code& error);

}  // namespace petkit
