/*
 * Makes bytes fit to show. hex and escaped_byte spell out bytes as hex digits. shown_utf8 escapes
 * control characters and invalid UTF-8 byte by byte, and paths pass through it too. author_text
 * cuts Shift_JIS author text at a character boundary and gives it both as UTF-8 and as its own
 * escaped bytes.
 */
#include "messages/text.hpp"

#include <algorithm>

#include "format/shift_jis.hpp"
#include "messages/shift_jis.hpp"
#include "messages/utf8.hpp"

namespace messages {

std::string hex(std::uint64_t value, std::size_t digits, HexCase letters) {
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";
    const char* const digit = letters == HexCase::upper ? kUpper : kLower;
    std::string text;
    // Runs while bits remain or digits are still short, so hex(5, 2) gives "05". A value wider
    // than the requested digits is never cut, and hex(0, 0) gives the empty string.
    for (; value != 0 || text.size() < digits; value >>= 4) {
        text.insert(text.begin(), digit[value & 0xf]);
    }
    return text;
}

std::string escaped_byte(unsigned char byte) { return "\\x" + hex(byte, 2); }

std::string shown_utf8(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(text, at);
        // An invalid byte (length 0) is taken alone and escaped, so the loop still moves forward.
        const std::string_view character = text.substr(at, std::max<std::size_t>(length, 1));
        if (length == 0 || is_control(character)) {
            for (const char c : character) {
                shown += escaped_byte(static_cast<unsigned char>(c));
            }
        } else {
            shown += character;
        }
        at += character.size();
    }
    return shown;
}

std::string shown_path(const std::filesystem::path& path) { return shown_utf8(path_utf8(path)); }

std::string shown_in(const std::filesystem::path& folder, std::string_view name) {
    const std::string shown_name = shown_utf8(name);
    // A folder of "." or an empty folder shows the name alone.
    return folder == "." || folder.empty() ? shown_name : shown_path(folder) + "/" + shown_name;
}

Value author_text(std::string_view shift_jis, std::uint64_t whole_size, std::size_t at_most) {
    std::size_t end = 0;
    const std::size_t limit = std::min(shift_jis.size(), at_most);
    // Stops before a character that would cross the limit. With at_most 3 and a lead byte at index
    // 2, end + length is 4, which exceeds 3, so the text ends at 2. The ellipsis marks any cut
    // against the whole size. Control bytes are escaped before conversion, and since escapes are
    // ASCII they pass through it unchanged.
    while (end < shift_jis.size()) {
        const std::size_t length =
            pet::is_shift_jis_lead(static_cast<unsigned char>(shift_jis[end])) ? 2 : 1;
        if (end + length > limit) {
            break;
        }
        end += length;
    }
    std::string shown;
    for (const char c : shift_jis.substr(0, end)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? escaped_byte(byte) : std::string(1, c);
    }
    const char* const ellipsis = end < whole_size ? "..." : "";
    Value v = text_with_legacy(shift_jis_to_utf8(shown) + ellipsis, shown + ellipsis);
    v.quoted = true;
    return v;
}

}  // namespace messages
