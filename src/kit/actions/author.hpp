// The user's action "author": the template written with a new author text,
// everything before it and from its terminator on as it was. petkit author
// --set and the studio's author both make it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/folder.hpp"
#include "kit/plan.hpp"
#include "messages/message.hpp"

namespace kit {

// A new author text as the template holds it, Shift_JIS, or why it cannot
// be one: a character Shift_JIS lacks, or a control character, named.
struct AuthorBytes {
    std::optional<std::string> shift_jis;
    messages::Message refusal;
};
AuthorBytes author_bytes(std::string_view utf8);

// A text Shift_JIS cannot hold is refused as a whole. The template is read
// as its new one is written, so that a template of any size is never held
// whole; where it has no author text to replace, the writing fails with
// FileError::changed. Plan::how is the new text as the template will hold
// it. The plan is written into `folder` alone, while it is open.
Plan plan_author(const pet::Folder& folder, std::string_view utf8);

}  // namespace kit
