// petkit frame: turns the pictures people draw into sound frame images,
// each written beside its source with the extension .bmp.
#include "format/frame.hpp"

#include <optional>
#include <string>

#include "files/input.hpp"
#include "files/output_file.hpp"
#include "petkit/commands.hpp"
#include "petkit/import.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::Colour;

// Far more than any picture of 64 × 64 pixels needs; a larger file is not
// read into memory.
constexpr std::uint64_t kMaxSourceSize = 64 * 1024 * 1024;

// The source's bytes, or else why it cannot be read, as the words that
// follow its name.
std::optional<std::string> read_source(const fs::path& path, Message& why_not) {
    const pet::InputFile input = pet::InputFile::open(path);
    if (!input) {
        why_not = predicate(input.error());
        return std::nullopt;
    }
    if (input.size() > kMaxSourceSize) {
        why_not = say(Id::picture_file_too_large);
        return std::nullopt;
    }
    std::error_code error;
    std::string bytes = input.read_string(0, static_cast<std::size_t>(input.size()), error);
    if (error) {
        why_not = say(Id::is_unreadable);
        return std::nullopt;
    }
    return bytes;
}

// The command line has checked that it is six hexadecimal digits.
std::optional<Colour> parse_background(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const unsigned long value = std::stoul(*text, nullptr, 16);
    return Colour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value)};
}

// Converts one source and writes its frame; false if it was refused.
bool make_frame(const fs::path& source, const std::optional<Colour>& background) {
    fs::path target = source;
    target.replace_extension(".bmp");
    Message why_not;
    const auto file = read_source(source, why_not);
    const Imported imported =
        file ? import_picture(*file, background) : Imported{std::nullopt, why_not};
    if (!imported.picture) {
        say_line(say(Id::name_predicate, display(source), imported.text));
        return false;
    }
    // Nothing is written for a refused picture, and a frame that replaces a
    // file replaces it whole.
    if (pet::write_whole_file(target, pet::encode_frame(*imported.picture), {true, false})) {
        say_line(say(Id::frame_cannot_write, display(source), display(target)));
        return false;
    }
    say_line(say(Id::frame_made, display(target), display(source), imported.text));
    return true;
}

}  // namespace

int frame(const FrameArguments& arguments) {
    const std::optional<Colour> background = parse_background(arguments.background);
    int status = kSound;
    for (const std::string& name : arguments.images) {
        if (!make_frame(from_utf8(name), background)) {
            status = kProblem;
        }
    }
    return status;
}

}  // namespace petkit
