// Shift_JIS text, as pet templates hold their author text, turned into UTF-8
// for a terminal that shows Unicode. Windows code page 932 is the Shift_JIS
// that Windows programs write.
#pragma once

#include <string>
#include <string_view>

namespace messages {

// A byte sequence that is no Shift_JIS becomes U+FFFD, one for each byte.
std::string shift_jis_to_utf8(std::string_view text);

}  // namespace messages
