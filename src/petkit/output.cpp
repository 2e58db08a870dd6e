/*
 * Turns petkit's messages into written lines and builds the pieces those messages are made of. One
 * file-level Voice, replaced by set_voice, is read on every line: write renders a Message in its
 * language and sends it to standard output through say_line or standard error through complain.
 * report and hint build on say_line, with the voice deciding colour and whether good lines are
 * dropped. Lines written before set_voice use a default-constructed Voice.
 */
#include "petkit/output.hpp"

#include <system_error>

#include "files/console.hpp"
#include "files/errors.hpp"
#include "format/layout.hpp"
#include "messages/text.hpp"

namespace petkit {

namespace fs = std::filesystem;

namespace {

Voice chosen_voice;

// The escape sequences that colour a verdict, and end the colour.
constexpr char kGreen[] = "\x1b[32m";
constexpr char kRed[] = "\x1b[31m";
constexpr char kPlain[] = "\x1b[0m";

// Passes both the legacy and UTF-8 renderings with Encoding::locale, leaving pet::write_line to
// decide which one reaches the stream.
void write(const Message& message, pet::Stream stream) {
    const messages::Rendered line = messages::render(message, chosen_voice.language);
    pet::write_line({line.legacy, line.utf8}, stream, pet::Encoding::locale);
}

}  // namespace

void set_voice(const Voice& voice) { chosen_voice = voice; }

const Voice& voice() { return chosen_voice; }

std::string display(const fs::path& path) {
    const auto text = path.u8string();
    return messages::shown_utf8({text.data(), text.size()});
}

fs::path from_utf8(const std::string& path) { return fs::u8path(path); }

std::string display_in(const fs::path& folder, std::string_view name) {
    const std::string shown_name = display(fs::u8path(name));
    // The current folder, written "." or empty, adds no prefix; any other folder is joined with
    // "/", so folder out and name f01.bmp show as out/f01.bmp.
    return folder == "." || folder.empty() ? shown_name : display(folder) + "/" + shown_name;
}

Message frame_subject(std::size_t frame) {
    return say(Id::frame_subject, pet::frame_file(frame), frame);
}

Message pet_frame_subject(const std::string& pet, std::size_t frame) {
    return say(Id::pet_frame_subject, pet, frame, pet::frame_file(frame));
}

void say_line(const Message& message) { write(message, pet::Stream::output); }

void complain(const Message& message) { write(message, pet::Stream::error); }

void report(bool good, const Message& subject, const Message& finding) {
    // Quiet drops only good lines; a bad verdict is always written.
    if (good && chosen_voice.quiet) {
        return;
    }
    Message verdict = say(good ? Id::verdict_ok : Id::verdict_bad);
    if (chosen_voice.colour) {
        // The colour code and the reset wrap the verdict alone, so the subject and finding stay
        // uncoloured.
        verdict = say(Id::coloured, good ? kGreen : kRed, verdict, kPlain);
    }
    say_line(say(Id::report_line, verdict, subject, finding));
}

void hint(const Message& message) { say_line(say(Id::hint_line, message)); }

Message listed(const std::vector<std::string>& names) {
    if (names.empty()) {
        return say(Id::text, "");
    }
    // Built from the end backwards: for a, b, c the list is c, then list_last(b, c), then
    // list_more(a, that); two names take no loop step. An empty list still yields a Message from
    // Id::text.
    Message list = say(Id::text, names.back());
    if (names.size() == 1) {
        return list;
    }
    list = say(Id::list_last, names[names.size() - 2], list);
    // i-- > 0 tests before decrementing, so i runs from size - 3 down to 0 and the unsigned index
    // never wraps inside the body.
    for (std::size_t i = names.size() - 2; i-- > 0;) {
        list = say(Id::list_more, names[i], list);
    }
    return list;
}

Message set_not_written(const std::string& file, const std::error_code& error,
                        const std::vector<std::string>& replaced,
                        const std::vector<std::string>& kept) {
    // Four wordings, chosen by whether any replaced or kept files remain to be named, so no line
    // lists an empty set.
    if (kept.empty()) {
        return replaced.empty()
                   ? say(Id::unpack_failed, file, reason(error))
                   : say(Id::unpack_failed_replaced, file, reason(error), listed(replaced));
    }
    return replaced.empty() ? say(Id::unpack_failed_kept, file, reason(error), listed(kept))
                            : say(Id::unpack_failed_replaced_kept, file, reason(error),
                                  listed(replaced), listed(kept));
}

Message fact(const std::error_code& error) {
    // The library's no_such_file_or_directory counts as missing too; any error not matched here
    // reads as unreadable.
    if (error == pet::FileError::missing || error == std::errc::no_such_file_or_directory) {
        return say(Id::file_missing);
    }
    if (error == pet::FileError::folder) {
        return say(Id::file_folder);
    }
    if (error == pet::FileError::not_regular_file) {
        return say(Id::file_not_regular);
    }
    if (error == pet::FileError::link_refused) {
        return say(Id::file_link_refused);
    }
    return say(Id::file_unreadable);
}

// Same cases in the same order as fact, so the two wordings agree on the kind of failure.
Message predicate(const std::error_code& error) {
    if (error == pet::FileError::missing || error == std::errc::no_such_file_or_directory) {
        return say(Id::is_missing);
    }
    if (error == pet::FileError::folder) {
        return say(Id::is_folder);
    }
    if (error == pet::FileError::not_regular_file) {
        return say(Id::is_not_regular);
    }
    if (error == pet::FileError::link_refused) {
        return say(Id::is_link_refused);
    }
    return say(Id::is_unreadable);
}

Message reason(const std::error_code& error) {
    struct Known {
        std::error_condition condition;
        Id id;
    };
    // Built once on the first call and scanned in order, so the first matching condition wins;
    // here no_such_file_or_directory means a missing folder, permission_denied and
    // operation_not_permitted share one wording, as do FileError::folder and is_a_directory.
    static const Known kKnown[] = {
        {pet::make_error_condition(pet::FileError::missing), Id::reason_missing},
        {pet::make_error_condition(pet::FileError::folder), Id::reason_folder_in_the_way},
        {pet::make_error_condition(pet::FileError::not_regular_file), Id::reason_not_regular},
        {pet::make_error_condition(pet::FileError::not_folder), Id::reason_not_folder},
        {pet::make_error_condition(pet::FileError::exists), Id::reason_exists},
        {pet::make_error_condition(pet::FileError::link_refused), Id::reason_link_refused},
        {pet::make_error_condition(pet::FileError::busy), Id::reason_busy},
        {pet::make_error_condition(pet::FileError::changed), Id::reason_changed},
        {std::make_error_condition(std::errc::no_such_file_or_directory), Id::reason_no_folder},
        {std::make_error_condition(std::errc::no_space_on_device), Id::reason_disk_full},
        {std::make_error_condition(std::errc::file_too_large), Id::reason_too_large},
        {std::make_error_condition(std::errc::permission_denied), Id::reason_not_allowed},
        {std::make_error_condition(std::errc::operation_not_permitted), Id::reason_not_allowed},
        {std::make_error_condition(std::errc::read_only_file_system), Id::reason_read_only},
        {std::make_error_condition(std::errc::is_a_directory), Id::reason_folder_in_the_way},
        {std::make_error_condition(std::errc::not_a_directory), Id::reason_not_folder},
        {std::make_error_condition(std::errc::too_many_symbolic_link_levels), Id::reason_link_loop},
    };
    for (const Known& known : kKnown) {
        if (error == known.condition) {
            return say(known.id);
        }
    }
    // Unknown errors carry the error category's own text from error.message().
    return say(Id::reason_system, error.message());
}

}  // namespace petkit
