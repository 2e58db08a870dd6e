// Shift_JIS text, as pet templates hold their author text, turned into UTF-8
// for a terminal that shows Unicode. Windows code page 932 is the Shift_JIS
// that Windows programs write.
#pragma once

#include <string>
#include <string_view>

namespace messages {

// A byte sequence that is no Shift_JIS becomes U+FFFD, one for each byte.
std::string shift_jis_to_utf8(std::string_view text);

// UTF-8 text as Shift_JIS. Where a character has no Shift_JIS form (or the
// text is no UTF-8), the conversion stops there: `bytes` holds the text
// before it, and `missing` the character, as UTF-8 (or the bad byte).
struct ShiftJis {
    std::string bytes;
    std::string missing;
    [[nodiscard]] bool complete() const { return missing.empty(); }
};
ShiftJis utf8_to_shift_jis(std::string_view text);

}  // namespace messages
