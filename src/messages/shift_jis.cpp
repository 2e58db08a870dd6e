#include "messages/shift_jis.hpp"

#include <algorithm>

#include "format/shift_jis.hpp"
#include "messages/utf8.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace messages {
namespace {

constexpr char kReplacement[] = "\xef\xbf\xbd";  // U+FFFD in UTF-8

// Code page 932 gives its single bytes below 0x80 the ASCII characters, so
// that such a text needs no converter (whose loading costs a check more
// than the rest of its work).
bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

#ifdef _WIN32

std::string shift_jis_to_utf8(std::string_view text) {
    if (is_ascii(text)) {
        return std::string(text);
    }
    std::string utf8;
    // A character is one or two bytes: convert one at a time, so that a bad
    // one is replaced alone.
    for (std::size_t at = 0; at < text.size();) {
        const bool two_bytes = pet::is_shift_jis_lead(static_cast<unsigned char>(text[at]));
        const std::size_t length = two_bytes && at + 1 < text.size() ? 2 : 1;
        wchar_t wide[2];
        const int count = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data() + at,
                                              static_cast<int>(length), wide, 2);
        char bytes[8];
        const int size = count > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, count, bytes,
                                                         sizeof bytes, nullptr, nullptr)
                                   : 0;
        if (size > 0) {
            utf8.append(bytes, static_cast<std::size_t>(size));
            at += length;
        } else {
            utf8 += kReplacement;
            at += 1;
        }
    }
    return utf8;
}

// One character at a time, so that the one Shift_JIS lacks is known; no
// best fit, which would turn a character into a different one.
ShiftJis utf8_to_shift_jis(std::string_view text) {
    ShiftJis out;
    if (is_ascii(text)) {
        out.bytes = std::string(text);
        return out;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequence_length(text, at);
        const std::string_view character = text.substr(at, length == 0 ? 1 : length);
        wchar_t wide[2];
        const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, character.data(),
                                              static_cast<int>(character.size()), wide, 2);
        char bytes[4];
        BOOL defaulted = FALSE;
        const int size = count > 0 ? WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, count,
                                                         bytes, sizeof bytes, nullptr, &defaulted)
                                   : 0;
        if (size <= 0 || defaulted != FALSE) {
            out.missing = std::string(count > 0 ? character : character.substr(0, 1));
            return out;
        }
        out.bytes.append(bytes, static_cast<std::size_t>(size));
        at += character.size();
    }
    return out;
}

#else

std::string shift_jis_to_utf8(std::string_view text) {
    if (is_ascii(text)) {
        return std::string(text);
    }
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::string(text);
    }
    std::string utf8;
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char out_block[256];
    while (in_left != 0) {
        char* out = out_block;
        std::size_t out_left = sizeof out_block;
        const std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        utf8.append(out_block, static_cast<std::size_t>(out - out_block));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: replace one byte and go on.
            utf8 += kReplacement;
            ++in;
            --in_left;
        }
    }
    iconv_close(converter);
    return utf8;
}

ShiftJis utf8_to_shift_jis(std::string_view text) {
    ShiftJis out;
    if (is_ascii(text)) {
        out.bytes = std::string(text);
        return out;
    }
    const iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        out.missing = std::string(text.substr(0, 1));
        return out;
    }
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char out_block[256];
    while (in_left != 0) {
        char* to = out_block;
        std::size_t out_left = sizeof out_block;
        const std::size_t done = iconv(converter, &in, &in_left, &to, &out_left);
        out.bytes.append(out_block, static_cast<std::size_t>(to - out_block));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // The character that stopped it: a whole UTF-8 sequence, or the
            // one byte that begins none.
            const std::size_t length =
                errno == EILSEQ ? sequence_length(std::string_view(in, in_left), 0) : 0;
            out.missing.assign(in, length == 0 ? 1 : length);
            break;
        }
    }
    iconv_close(converter);
    return out;
}

#endif

}  // namespace messages
