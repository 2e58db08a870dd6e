#include "messages/text.hpp"

#include <algorithm>

#include "format/shift_jis.hpp"
#include "messages/shift_jis.hpp"

namespace messages {
namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 if none does:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

bool is_control(std::string_view character) {
    const auto first = static_cast<unsigned char>(character.front());
    if (character.size() == 1) {
        return first < 0x20 || first == 0x7f;
    }
    // U+0080 to U+009F are C2 80 to C2 9F.
    return character.size() == 2 && first == 0xc2 &&
           static_cast<unsigned char>(character[1]) <= 0x9f;
}

}  // namespace

std::string escaped_byte(unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
}

std::string shown_utf8(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(text, at);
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

Value author_text(std::string_view shift_jis, std::uint64_t whole_size, std::size_t at_most) {
    std::size_t end = 0;
    const std::size_t limit = std::min(shift_jis.size(), at_most);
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
    return text_with_legacy("\"" + shift_jis_to_utf8(shown) + ellipsis + "\"",
                            "\"" + shown + ellipsis + "\"");
}

}  // namespace messages
