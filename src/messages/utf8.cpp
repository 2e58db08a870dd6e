/*
 * Judges UTF-8 one sequence at a time: sequence_length alone decides which bytes make a character,
 * and first_control, is_one_character and display_width step through text by its answer. Each of
 * them takes a byte that starts no valid sequence as a unit of its own. scalar turns a sequence
 * that has already been measured into its code point, for the width table and for code_point.
 */
#include "messages/utf8.hpp"

#include <algorithm>
#include <cstdint>

#include "messages/text.hpp"

namespace messages {

// Precondition: at < text.size(). The second byte's range rules out overlong forms after E0 and
// F0, surrogates after ED, and values past U+10FFFF after F4. For example, E3 81 82 has lead E3,
// so length 3; 81 lies within 80..BF and 82 is a continuation byte, so the result is 3.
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
    // The size test comes first, so a lead cut off at the end never has the bytes after it read.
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

// Empty gives false, and "AB" gives false too, because its first sequence is 1 byte out of 2.
bool is_one_character(std::string_view bytes) {
    return !bytes.empty() && sequence_length(bytes, 0) == bytes.size();
}

// Expects a non-empty, valid sequence, as first_control passes; in a valid C2 sequence the second
// byte is at least 80.
bool is_control(std::string_view character) {
    const auto first = static_cast<unsigned char>(character.front());
    if (character.size() == 1) {
        return first < 0x20 || first == 0x7f;
    }
    // U+0080 to U+009F are C2 80 to C2 9F.
    return character.size() == 2 && first == 0xc2 &&
           static_cast<unsigned char>(character[1]) <= 0x9f;
}

std::optional<std::string> first_control(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(text, at);
        // An invalid byte is stepped over one at a time and never returned, because length 0 keeps
        // it from being judged.
        const std::string_view character = text.substr(at, length == 0 ? 1 : length);
        if (length != 0 && is_control(character)) {
            return std::string(character);
        }
        at += character.size();
    }
    return std::nullopt;
}

namespace {

// Expects 1 to 4 bytes. A lone invalid byte from display_width comes back as its own value, which
// lies below every wide range and so takes one column. E3 81 82 gives 3<<12 | 1<<6 | 2 = U+3042.
std::uint32_t scalar(std::string_view character) {
    const auto byte = [&character](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(character[i]));
    };
    std::uint32_t value = byte(0);
    if (character.size() == 2) {
        value = (byte(0) & 0x1fu) << 6 | (byte(1) & 0x3fu);
    } else if (character.size() == 3) {
        value = (byte(0) & 0x0fu) << 12 | (byte(1) & 0x3fu) << 6 | (byte(2) & 0x3fu);
    } else if (character.size() == 4) {
        value = (byte(0) & 0x07u) << 18 | (byte(1) & 0x3fu) << 12 | (byte(2) & 0x3fu) << 6 |
                (byte(3) & 0x3fu);
    }
    return value;
}

// Whether a terminal gives the character two columns: the wide and
// full-width blocks of East Asian scripts.
bool is_wide(std::uint32_t c) {
    struct Range {
        std::uint32_t first, last;
    };
    static constexpr Range kWide[] = {{0x1100, 0x115f},   {0x2e80, 0x303e},  {0x3041, 0x33ff},
                                      {0x3400, 0x4dbf},   {0x4e00, 0x9fff},  {0xa000, 0xa4cf},
                                      {0xac00, 0xd7a3},   {0xf900, 0xfaff},  {0xfe30, 0xfe4f},
                                      {0xff00, 0xff60},   {0xffe0, 0xffe6},  {0x1f300, 0x1f64f},
                                      {0x1f900, 0x1f9ff}, {0x20000, 0x3fffd}};
    for (const Range& range : kWide) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        // max keeps an invalid byte to a step of one byte and a width of one column.
        const std::size_t length = std::max<std::size_t>(sequence_length(text, at), 1);
        width += is_wide(scalar(text.substr(at, length))) ? 2 : 1;
        at += length;
    }
    return width;
}

std::string code_point(std::string_view character) {
    const std::uint32_t value = scalar(character);
    // At least four digits, as in U+3042 or U+1F600.
    return "U+" + hex(value, 4, HexCase::upper);
}

std::string ascii_lower_case(std::string text) {
    for (char& c : text) {
        // Only A to Z change; every byte of a multi-byte UTF-8 sequence is 80 or above, so those
        // bytes stay as they are.
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

std::string lower_case_extension(const std::filesystem::path& path) {
    return ascii_lower_case(path_utf8(path.extension()));
}

std::string path_utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    // Built from the iterator range, so this works whether u8string gives std::string or
    // std::u8string.
    return {text.begin(), text.end()};
}

std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::u8path(utf8);
}

}  // namespace messages
