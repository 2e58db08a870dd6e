// The author text of a folder's template, and a new one put in its place,
// which petkit author and the studio both use.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "files/folder.hpp"
#include "messages/message.hpp"

namespace kit {

// A new author text as the template holds it, Shift_JIS, or why it cannot
// be one: a character Shift_JIS lacks, or a control character, named.
struct AuthorBytes {
    std::optional<std::string> shift_jis;
    messages::Message refusal;
};
AuthorBytes author_bytes(std::string_view utf8);

// Writes the template with the new author text: everything before it, and
// from its terminator on, as it was. Refused (FileError::changed) where the
// template has no author text to replace. Where `written` is given, it
// receives the template's new bytes; `before_commit`, where given, is
// called once they are all written, before they take org.bin's name (see
// pet::OutputOptions).
std::error_code set_author_text(const pet::Folder& folder, std::string_view shift_jis,
                                std::string* written = nullptr,
                                std::function<std::error_code()> before_commit = nullptr);

}  // namespace kit
