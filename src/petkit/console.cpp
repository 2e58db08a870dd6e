/*
 * Holds the Voice chosen at start in one file-level value and sends every message through it: each
 * is rendered in that voice's language and written as one line, results to standard output and
 * complaints to standard error. report and hint build on say_line, so they too reach standard
 * output. write reads the voice on every call, so lines written before set_voice use a default
 * Voice.
 */
#include "petkit/console.hpp"

#include "files/console.hpp"
#include "kit/import.hpp"
#include "messages/text.hpp"

namespace petkit {
namespace {

Voice chosen_voice;

// The escape sequences that colour a verdict, and end the colour.
constexpr char kGreen[] = "\x1b[32m";
constexpr char kRed[] = "\x1b[31m";
constexpr char kPlain[] = "\x1b[0m";

void write(const Message& message, pet::Stream stream) {
    const messages::Rendered line = messages::render(message, chosen_voice.language);
    pet::write_line({line.legacy, line.utf8}, stream, pet::Encoding::locale);
}

}  // namespace

void set_voice(const Voice& voice) { chosen_voice = voice; }

const Voice& voice() { return chosen_voice; }

void say_line(const Message& message) { write(message, pet::Stream::output); }

void complain(const Message& message) { write(message, pet::Stream::error); }

void report(bool good, const Message& subject, const Message& finding) {
    // Quiet drops good lines only; a bad report line is written whatever the voice.
    if (good && chosen_voice.quiet) {
        return;
    }
    Message verdict = message_of(good ? Id::verdict_ok : Id::verdict_bad);
    // The escape sequences wrap the verdict word alone, so the subject and the finding keep the
    // terminal's own colour.
    if (chosen_voice.colour) {
        verdict = message_of(Id::coloured, good ? kGreen : kRed, verdict, kPlain);
    }
    say_line(message_of(Id::report_line, verdict, subject, finding));
}

void hint(const Message& message) { say_line(message_of(Id::hint_line, message)); }

pet::Folder open_folder(const std::filesystem::path& path) {
    std::error_code error;
    pet::Folder folder = pet::Folder::open(path, error);
    // A folder that does not exist gets its own message; every other failure is reported with the
    // reason read_failure gives for the error code.
    if (!folder) {
        complain(error == std::errc::no_such_file_or_directory
                     ? message_of(Id::folder_not_found, messages::shown_path(path))
                     : message_of(Id::cannot_read, messages::shown_path(path),
                                  kit::read_failure(error)));
    }
    return folder;
}

std::optional<pet::Colour> colour_named(const std::optional<std::string>& background) {
    return background ? kit::parse_colour(*background) : std::nullopt;
}

}  // namespace petkit
