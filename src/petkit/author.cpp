// petkit author: shows the author text of a folder's template, or sets it.
#include "petkit/author.hpp"

#include <cstdio>

#include "files/errors.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "files/pet_files.hpp"
#include "format/layout.hpp"
#include "format/template.hpp"
#include "messages/shift_jis.hpp"
#include "messages/text.hpp"
#include "petkit/commands.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;

// "U+3042"
std::string code_point(std::string_view utf8) {
    const auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    std::uint32_t value = byte(0);
    if (utf8.size() == 2) {
        value = (byte(0) & 0x1fu) << 6 | (byte(1) & 0x3fu);
    } else if (utf8.size() == 3) {
        value = (byte(0) & 0x0fu) << 12 | (byte(1) & 0x3fu) << 6 | (byte(2) & 0x3fu);
    } else if (utf8.size() == 4) {
        value = (byte(0) & 0x07u) << 18 | (byte(1) & 0x3fu) << 12 | (byte(2) & 0x3fu) << 6 |
                (byte(3) & 0x3fu);
    }
    char text[sizeof "U+10FFFF"];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(value));
    return text;
}

// Whether the bytes are one character of UTF-8: a leading byte that says
// how many follow, and that many continuation bytes.
bool one_utf8_character(std::string_view bytes) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty()) {
        return false;
    }
    const std::size_t length = byte(0) < 0x80              ? 1
                               : (byte(0) & 0xe0u) == 0xc0 ? 2
                               : (byte(0) & 0xf0u) == 0xe0 ? 3
                               : (byte(0) & 0xf8u) == 0xf0 ? 4
                                                           : 0;
    if (length != bytes.size()) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80) {
            return false;
        }
    }
    return true;
}

// Where the author text's first control character is (C0, DEL or C1), if
// any: such a byte could act on whatever shows the text.
std::optional<std::string> control_character(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x20 || byte == 0x7f) {
            return std::string(1, utf8[at]);
        }
        if (byte == 0xc2 && at + 1 < utf8.size() &&
            static_cast<unsigned char>(utf8[at + 1]) <= 0x9f) {
            return std::string(utf8.substr(at, 2));
        }
    }
    return std::nullopt;
}

}  // namespace

AuthorBytes author_bytes(std::string_view utf8) {
    if (const auto control = control_character(utf8)) {
        return {std::nullopt, say(Id::author_control, code_point(*control))};
    }
    const messages::ShiftJis converted = messages::utf8_to_shift_jis(utf8);
    if (!converted.complete()) {
        const std::string shown = messages::shown_utf8(converted.missing);
        if (!one_utf8_character(converted.missing)) {
            return {std::nullopt, say(Id::author_not_utf8, shown)};
        }
        return {std::nullopt, say(Id::author_not_shift_jis, shown, code_point(converted.missing))};
    }
    return {converted.bytes, {}};
}

// The template is closed before the new one takes its name: on Windows a
// file held open stands in the way of a rename over it.
std::error_code set_author_text(const pet::Folder& folder, std::string_view shift_jis) {
    pet::InputFile input = pet::InputFile::open(folder, pet::kTemplateName);
    if (!input) {
        return input.error();
    }
    const pet::Lead lead = pet::find_lead(input);
    if (lead.problem != pet::Lead::Problem::none) {
        return lead.problem == pet::Lead::Problem::read_error
                   ? std::make_error_code(std::errc::io_error)
                   : make_error_code(pet::FileError::changed);
    }
    pet::OutputFile output;
    if (auto error = output.open(folder, pet::kTemplateName, {true, false})) {
        return error;
    }
    pet::CopyResult copied = output.copy_from(input, 0, lead.header_size);
    if (copied.error) {
        return copied.error;
    }
    if (auto error = output.write(shift_jis)) {
        return error;
    }
    copied = output.copy_from(input, lead.size, input.size() - lead.size);
    if (copied.error) {
        return copied.error;
    }
    input = pet::InputFile();
    return output.commit();
}

int author(const AuthorArguments& arguments) {
    const fs::path folder_path = from_utf8(arguments.folder);
    const std::string template_name = display_in(folder_path, pet::kTemplateName);
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_path, error);
    if (!folder) {
        complain(say(Id::cannot_read, display(folder_path), fact(error)));
        return kProblem;
    }
    if (arguments.text) {
        const AuthorBytes bytes = author_bytes(*arguments.text);
        if (!bytes.shift_jis) {
            complain(bytes.refusal);
            return kProblem;
        }
        error = set_author_text(folder, *bytes.shift_jis);
        if (error) {
            complain(error == pet::FileError::changed
                         ? say(Id::author_no_text, template_name)
                         : say(Id::cannot_write, template_name, reason(error)));
            return kProblem;
        }
    }
    const pet::InputFile input = pet::InputFile::open(folder, pet::kTemplateName);
    if (!input) {
        complain(say(Id::cannot_read, template_name, fact(input.error())));
        return kProblem;
    }
    const pet::Lead lead = pet::find_lead(input);
    if (lead.problem != pet::Lead::Problem::none) {
        complain(say(Id::author_no_text, template_name));
        return kProblem;
    }
    const std::string text = pet::read_author_text(input, lead, lead.author_size());
    say_line(say(arguments.text ? Id::author_set : Id::author_shown, template_name,
                 messages::author_text(text, lead.author_size(), text.size()), lead.author_size()));
    return kSound;
}

}  // namespace petkit
