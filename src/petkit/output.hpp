// What petkit's commands share to say what they found: lines on standard
// output, each naming its file, and the words for a file that cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace petkit {

inline constexpr std::size_t kShownAuthorText = 60;

// A path as the user wrote it, in UTF-8.
std::string display(const std::filesystem::path& path);

// A path from the command line, which is UTF-8.
std::filesystem::path from_utf8(const std::string& path);

// How a line names a frame image of a folder, "r02.bmp (frame 5)", and a
// frame of a pet, "pet.ZRV frame 5 (r02.bmp)".
std::string frame_name(std::size_t frame);
std::string pet_frame_name(const std::string& pet, std::size_t frame);

// One line of output. A Shift_JIS author text in it is shown as such to a
// file or a pipe, and as its characters on a terminal that shows Unicode.
class Line {
public:
    Line() = default;
    explicit Line(std::string_view text) { *this << text; }
    Line& operator<<(std::string_view text);
    // Quotes the start of a Shift_JIS text whose whole length is given, up to
    // kShownAuthorText bytes and cut between characters, with its control
    // bytes as \xNN.
    Line& author_text(std::string_view shift_jis, std::uint64_t whole_size);
    void write() const;

private:
    std::string bytes_;
    std::string unicode_;
};

inline void say(std::string_view text) { Line(text).write(); }

// Why a file that was to be read could not be opened.
enum class Unreadable { missing, folder, not_regular_file, unreadable };
Unreadable why_unreadable(const std::filesystem::path& path);

// The reason as a fact ("missing") and as what follows the file's name
// ("is missing").
std::string fact(Unreadable reason);
std::string predicate(Unreadable reason);

}  // namespace petkit
