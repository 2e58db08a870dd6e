/*
 * Chooses the message language, either from the user's environment or from an explicit "ja" or
 * "en".
 */
#include "messages/language.hpp"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace messages {

Language language_from_environment() {
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::japanese
                                                                      : Language::english;
#else
    // The first variable that is set and not empty decides, even when it is not Japanese. With
    // LC_ALL=C and LANG=ja_JP, for example, the result is English.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).substr(0, 2) == "ja" ? Language::japanese
                                                                : Language::english;
        }
    }
    return Language::english;
#endif
}

std::optional<Language> language_named(std::string_view name) {
    if (name == "ja") {
        return Language::japanese;
    }
    if (name == "en") {
        return Language::english;
    }
    return std::nullopt;
}

}  // namespace messages
