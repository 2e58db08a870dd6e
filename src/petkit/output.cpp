#include "petkit/output.hpp"

#include <algorithm>
#include <system_error>

#include "files/console.hpp"
#include "files/shift_jis.hpp"
#include "format/layout.hpp"

namespace petkit {

namespace fs = std::filesystem;

std::string display(const fs::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path from_utf8(const std::string& path) { return fs::u8path(path); }

std::string frame_name(std::size_t frame) {
    return std::string(pet::frame_file(frame)) + " (frame " + std::to_string(frame) + ")";
}

std::string pet_frame_name(const std::string& pet, std::size_t frame) {
    return pet + " frame " + std::to_string(frame) + " (" + std::string(pet::frame_file(frame)) +
           ")";
}

Line& Line::operator<<(std::string_view text) {
    bytes_ += text;
    unicode_ += text;
    return *this;
}

Line& Line::author_text(std::string_view shift_jis, std::uint64_t whole_size) {
    // A Shift_JIS character is one byte, or two where the first is a lead
    // byte; the text is cut before a character that would pass the limit.
    std::size_t end = 0;
    while (end < shift_jis.size()) {
        const auto lead = static_cast<unsigned char>(shift_jis[end]);
        const std::size_t length =
            (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc) ? 2 : 1;
        if (end + length > std::min(shift_jis.size(), kShownAuthorText)) {
            break;
        }
        end += length;
    }
    // Control bytes could act on a terminal; they are shown, not sent.
    std::string shown;
    for (const char c : shift_jis.substr(0, end)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    const char* const ellipsis = end < whole_size ? "..." : "";
    bytes_ += "\"" + shown + ellipsis + "\"";
    unicode_ += "\"" + pet::shift_jis_to_utf8(shown) + ellipsis + "\"";
    return *this;
}

void Line::write() const { pet::write_line({bytes_, unicode_}); }

Unreadable why_unreadable(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        return Unreadable::missing;
    }
    if (fs::is_directory(status)) {
        return Unreadable::folder;
    }
    return fs::is_regular_file(status) ? Unreadable::unreadable : Unreadable::not_regular_file;
}

std::string fact(Unreadable reason) {
    switch (reason) {
        case Unreadable::missing:
            return "missing";
        case Unreadable::folder:
            return "a folder, not a file";
        case Unreadable::not_regular_file:
            return "not a regular file";
        case Unreadable::unreadable:
            break;
    }
    return "cannot be read";
}

std::string predicate(Unreadable reason) {
    return reason == Unreadable::unreadable ? fact(reason) : "is " + fact(reason);
}

}  // namespace petkit
