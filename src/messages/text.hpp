// Text from outside (file names, author texts) as it may be shown: a byte
// that could act on a terminal, or that is no character, is shown as \xNN
// instead of being sent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "messages/message.hpp"

namespace messages {

// A number in hexadecimal, at least `digits` of them: "1a2b".
enum class HexCase { lower, upper };
std::string hex(std::uint64_t value, std::size_t digits, HexCase letters = HexCase::lower);

// "\x1b"
std::string escaped_byte(unsigned char byte);

// UTF-8 text with its control characters (C0, DEL and C1) and every byte of
// an invalid sequence escaped.
std::string shown_utf8(std::string_view text);

// A path as the user wrote it, shown so.
std::string shown_path(const std::filesystem::path& path);
// How a file in a folder is named: "f01.bmp" in the current folder,
// "out/f01.bmp" elsewhere.
std::string shown_in(const std::filesystem::path& folder, std::string_view name);

// How many author text bytes a line shows at most.
inline constexpr std::size_t kShownAuthorText = 60;

// A Shift_JIS author text, quoted in the user's language: at most kShownAuthorText bytes of it, cut
// between characters and followed by "..." where the whole text (whole_size
// bytes) is longer, its control bytes escaped. Its legacy form is the
// Shift_JIS bytes themselves.
Value author_text(std::string_view shift_jis, std::uint64_t whole_size,
                  std::size_t at_most = kShownAuthorText);

}  // namespace messages
