// The one edge where petkit's findings become lines: every command hands its
// messages here, and they are written in the user's language, results on
// standard output and errors on standard error.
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

// How petkit speaks, chosen once when it starts.
struct Voice {
    messages::Language language = messages::Language::english;
    bool colour = false;  // verdicts in colour, on a terminal that shows it
    bool quiet = false;   // only what is wrong, and the sums
};
void set_voice(const Voice& voice);
const Voice& voice();

// A path as the user wrote it, in UTF-8, with anything that could act on a
// terminal shown as \xNN.
std::string display(const std::filesystem::path& path);

// How a file in a folder is named: "f01.bmp" in the current folder,
// "out/f01.bmp" elsewhere.
std::string display_in(const std::filesystem::path& folder, std::string_view name);

// A path from the command line, which is UTF-8.
std::filesystem::path from_utf8(const std::string& path);

// How a line names a frame image of a folder, "r02.bmp (frame 5)", and a
// frame of a pet, "pet.ZRV frame 5 (r02.bmp)".
Message frame_subject(std::size_t frame);
Message pet_frame_subject(const std::string& pet, std::size_t frame);

// A result, on standard output.
void say_line(const Message& message);
// An error, on standard error.
void complain(const Message& message);

// A report line on standard output: its verdict, then its subject and what
// was found. A good one is left out when petkit is quiet.
void report(bool good, const Message& subject, const Message& finding);
// A line under a report, on how to mend what it found.
void hint(const Message& message);

// Why a file that was to be read could not be opened, as a fact ("missing")
// and as what follows the file's name ("is missing").
Message fact(const std::error_code& error);
Message predicate(const std::error_code& error);

// Why a file could not be written: "the disk is full".
Message reason(const std::error_code& error);

// Names in a list: "a, b and c".
Message listed(const std::vector<std::string>& names);

// Why a set of files written together failed at `file`, and what stays of
// it: the files it replaced before then, and new ones it could not remove.
Message set_not_written(const std::string& file, const std::error_code& error,
                        const std::vector<std::string>& replaced,
                        const std::vector<std::string>& kept);

}  // namespace petkit
