// UTF-8, as petkit takes text from the command line and the page and gives
// it back: which bytes make one character, which characters could act on a
// terminal, and a path in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace messages {

// The length of the UTF-8 sequence that starts at `at`, or 0 if none does:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t sequence_length(std::string_view text, std::size_t at);

// Whether the bytes are exactly one character.
bool is_one_character(std::string_view bytes);

// Whether one character is a control character: C0, DEL or C1.
bool is_control(std::string_view character);

// The text's first control character, if it has one.
std::optional<std::string> first_control(std::string_view text);

// How many columns a terminal gives the text: two for a wide (Japanese)
// character, one for any other.
std::size_t display_width(std::string_view text);

// A character's code point, "U+3042".
std::string code_point(std::string_view character);

// A path as UTF-8, and a path from UTF-8, whatever the system's own
// encoding of names.
std::string path_utf8(const std::filesystem::path& path);
std::filesystem::path path_from_utf8(std::string_view utf8);

// Text with its ASCII letters in lower case, and a path's extension so, as
// UTF-8: ".png" of "F01.PNG".
std::string ascii_lower_case(std::string text);
std::string lower_case_extension(const std::filesystem::path& path);

}  // namespace messages
