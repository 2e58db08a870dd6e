// Which language to speak: Japanese where the user's environment says so,
// English otherwise.
#pragma once

#include <optional>
#include <string_view>

#include "messages/message.hpp"

namespace messages {

// POSIX: the first of LC_ALL, LC_MESSAGES and LANG that is set decides, and
// says Japanese when it begins with "ja". Windows: the user's interface
// language.
Language language_from_environment();

// "ja" or "en"; nothing for any other text.
std::optional<Language> language_named(std::string_view name);

}  // namespace messages
