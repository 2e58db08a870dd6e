/*
 * Reads a UTF-8 author text, turns it into Shift_JIS, and plans a rewrite of the template with
 * those bytes in place of its old author text. plan_author first calls author_bytes, which refuses
 * the text for its first control character or for the first part that will not convert. Only when
 * that succeeds does it record the template as read and add a writer callback. That callback,
 * write_with_author, opens the template again, finds the author text and streams the file through
 * with the new bytes spliced in. The callback keeps `folder` by reference, so the folder must
 * outlive the writing.
 */
#include "kit/actions/author.hpp"

#include "files/errors.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "files/pet_files.hpp"
#include "format/layout.hpp"
#include "kit/phrases.hpp"
#include "messages/shift_jis.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"

namespace kit {
namespace {

// Writes the template with the new author text. The template is closed
// before the new one takes its name: on Windows a file held open stands in
// the way of a rename over it.
std::error_code write_with_author(const pet::Folder& folder, std::string_view shift_jis,
                                  pet::OutputFile& output) {
    // The template is opened here, inside the writer, and not when the plan was made, so the file
    // that gets copied is the one that stands there at writing time.
    const pet::InputFile input = pet::InputFile::open(folder, pet::kTemplateName);
    if (!input) {
        return input.error();
    }
    const pet::Lead lead = pet::find_lead(input);
    // A read error becomes io_error; any other problem finding the author text, such as a template
    // with none to replace, becomes FileError::changed.
    if (lead.problem != pet::Lead::Problem::none) {
        return lead.problem == pet::Lead::Problem::read_error
                   ? std::make_error_code(std::errc::io_error)
                   : make_error_code(pet::FileError::changed);
    }
    // For example, with header_size 16 and size 40, bytes 0 to 15 are copied, the new text
    // follows, then bytes from 40 on; the old bytes 16 to 39 are dropped.
    pet::CopyResult copied = output.copy_from(input, 0, lead.header_size);
    if (copied.error) {
        return copied.error;
    }
    if (auto error = output.write(shift_jis)) {
        return error;
    }
    copied = output.copy_from(input, lead.size, input.size() - lead.size);
    return copied.error;
}

}  // namespace

AuthorBytes author_bytes(std::string_view utf8) {
    // Control characters are checked before conversion, so one is refused by its code point even
    // where Shift_JIS could hold it.
    if (const auto control = messages::first_control(utf8)) {
        return {std::nullopt, message_of(Id::author_control, messages::code_point(*control))};
    }
    const messages::ShiftJis converted = messages::utf8_to_shift_jis(utf8);
    if (!converted.complete()) {
        const std::string shown = messages::shown_utf8(converted.missing);
        // A missing run that is not a single character is reported as text that is not UTF-8. A
        // single character is reported as one Shift_JIS lacks, with its code point.
        if (!messages::is_one_character(converted.missing)) {
            return {std::nullopt, message_of(Id::author_not_utf8, shown)};
        }
        return {std::nullopt, message_of(Id::author_not_shift_jis, shown,
                                         messages::code_point(converted.missing))};
    }
    return {converted.bytes, {}};
}

Plan plan_author(const pet::Folder& folder, std::string_view utf8) {
    Plan plan;
    AuthorBytes bytes = author_bytes(utf8);
    if (!bytes.shift_jis) {
        // A refusal of the author text has no source name and no frame.
        plan.refused.push_back({{}, std::nullopt, std::move(bytes.refusal)});
        return plan;
    }
    // As it will read: Shift_JIS keeps some characters as their look-alikes.
    plan.how = message_of(Id::text, messages::shift_jis_to_utf8(*bytes.shift_jis));
    plan.reads(folder, pet::kTemplateName);
    plan.writes(folder, {std::string(pet::kTemplateName),
                         [&folder, text = std::move(*bytes.shift_jis)](pet::OutputFile& output) {
                             return write_with_author(folder, text, output);
                         }});
    return plan;
}

}  // namespace kit
