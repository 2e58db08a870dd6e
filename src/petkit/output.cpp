#include "petkit/output.hpp"

#include <system_error>

#include "files/console.hpp"
#include "format/layout.hpp"
#include "messages/text.hpp"

namespace petkit {

namespace fs = std::filesystem;

namespace {

messages::Language chosen_language = messages::Language::english;

}  // namespace

void set_language(messages::Language language) { chosen_language = language; }

messages::Language language() { return chosen_language; }

std::string display(const fs::path& path) {
    const auto text = path.u8string();
    return messages::shown_utf8({text.data(), text.size()});
}

fs::path from_utf8(const std::string& path) { return fs::u8path(path); }

Message frame_subject(std::size_t frame) {
    return say(Id::frame_subject, pet::frame_file(frame), frame);
}

Message pet_frame_subject(const std::string& pet, std::size_t frame) {
    return say(Id::pet_frame_subject, pet, frame, pet::frame_file(frame));
}

void say_line(const Message& message) {
    const messages::Rendered line = messages::render(message, chosen_language);
    pet::write_line({line.legacy, line.utf8});
}

void report(bool good, const Message& subject, const Message& finding) {
    say_line(say(Id::report_line, say(good ? Id::verdict_ok : Id::verdict_bad), subject, finding));
}

Unreadable why_unreadable(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        return Unreadable::missing;
    }
    if (fs::is_directory(status)) {
        return Unreadable::folder;
    }
    return fs::is_regular_file(status) ? Unreadable::unreadable : Unreadable::not_regular_file;
}

Message fact(Unreadable reason) {
    switch (reason) {
        case Unreadable::missing:
            return say(Id::file_missing);
        case Unreadable::folder:
            return say(Id::file_folder);
        case Unreadable::not_regular_file:
            return say(Id::file_not_regular);
        case Unreadable::unreadable:
            break;
    }
    return say(Id::file_unreadable);
}

Message predicate(Unreadable reason) {
    switch (reason) {
        case Unreadable::missing:
            return say(Id::is_missing);
        case Unreadable::folder:
            return say(Id::is_folder);
        case Unreadable::not_regular_file:
            return say(Id::is_not_regular);
        case Unreadable::unreadable:
            break;
    }
    return say(Id::is_unreadable);
}

}  // namespace petkit
