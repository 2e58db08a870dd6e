// The one edge where petkit's findings become lines: every command hands its
// messages here, and they are written in the user's language, results on
// standard output and errors on standard error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/phrases.hpp"
#include "messages/message.hpp"

namespace petkit {

using messages::Id;
using messages::Message;
using messages::message_of;

// How petkit speaks, chosen once when it starts.
struct Voice {
    messages::Language language = messages::Language::english;
    bool colour = false;  // verdicts in colour, on a terminal that shows it
    bool quiet = false;   // only what is wrong, and the sums
};
void set_voice(const Voice& voice);
const Voice& voice();

// A result, on standard output.
void say_line(const Message& message);
// An error, on standard error.
void complain(const Message& message);

// A report line on standard output: its verdict, then its subject and what
// was found. A good one is left out when petkit is quiet.
void report(bool good, const Message& subject, const Message& finding);
// A line under a report, on how to mend what it found.
void hint(const Message& message);

// The folder a command works in, opened; where it cannot be, an error says
// why, and the folder returned is not open.
pet::Folder open_folder(const std::filesystem::path& path);

// The colour --background names, where it is given (its form is checked as
// the command line is read).
std::optional<pet::Colour> colour_named(const std::optional<std::string>& background);

}  // namespace petkit
