// petkit frame: turns the pictures people draw into frame images, each
// written beside its picture with the extension .bmp, or under the name
// given. Nothing is written over an existing file unless asked.
#include "format/frame.hpp"

#include <map>
#include <optional>
#include <string>

#include "files/errors.hpp"
#include "files/file_set.hpp"
#include "files/output_file.hpp"
#include "kit/import.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::Colour;

// A target as the system sees it, so that two spellings of one file are
// one target (and on Windows, two cases of one name).
std::string same_file_key(const fs::path& target) {
    std::error_code error;
    fs::path absolute = fs::absolute(target, error).lexically_normal();
#ifdef _WIN32
    std::wstring key = absolute.wstring();
    for (wchar_t& c : key) {
        c = static_cast<wchar_t>(towlower(c));
    }
    return fs::path(key).u8string();
#else
    return absolute.string();
#endif
}

// Converts one picture and writes its frame; false if it was refused or
// could not be written.
bool make_frame(const fs::path& source, const fs::path& target,
                const std::optional<Colour>& background, bool force) {
    Message why_not;
    const auto file = kit::read_picture_file(source, why_not);
    const kit::Imported imported =
        file ? kit::import_picture(*file, background) : kit::Imported{std::nullopt, why_not};
    if (!imported.picture) {
        complain(say(Id::name_predicate, messages::shown_path(source), imported.text));
        return false;
    }
    if (const auto error =
            pet::write_whole_file(target, pet::encode_frame(*imported.picture), {force, false})) {
        complain(say(Id::cannot_write, messages::shown_path(target), kit::reason(error)));
        return false;
    }
    say_line(say(Id::frame_made, messages::shown_path(target), messages::shown_path(source),
                 imported.text));
    return true;
}

}  // namespace

int frame(const FrameArguments& arguments) {
    std::optional<Colour> background;
    if (arguments.background) {
        background = kit::parse_colour(*arguments.background);
    }
    if (arguments.output && arguments.images.size() != 1) {
        complain(say(Id::frame_output_needs_one));
        return kUsage;
    }
    // Every picture's frame, and no two pictures for one frame: that is
    // refused before anything is written.
    std::vector<fs::path> targets;
    std::map<std::string, std::size_t> by_target;
    for (std::size_t i = 0; i < arguments.images.size(); ++i) {
        fs::path target = arguments.output ? messages::path_from_utf8(*arguments.output)
                                           : messages::path_from_utf8(arguments.images[i]);
        if (!arguments.output) {
            target.replace_extension(".bmp");
        }
        const auto [first, added] = by_target.insert({same_file_key(target), i});
        if (!added) {
            complain(
                say(Id::frame_two_sources,
                    messages::shown_path(messages::path_from_utf8(arguments.images[first->second])),
                    messages::shown_path(messages::path_from_utf8(arguments.images[i])),
                    messages::shown_path(target)));
            return kProblem;
        }
        targets.push_back(std::move(target));
    }
    // A folder where a frame goes is in the way with or without --force.
    for (const fs::path& target : targets) {
        std::error_code error;
        if (fs::is_directory(target, error)) {
            complain(say(Id::cannot_write, messages::shown_path(target),
                         kit::reason(pet::make_error_code(pet::FileError::folder))));
            return kProblem;
        }
    }
    if (!arguments.force) {
        std::vector<std::string> existing;
        for (const std::size_t index : pet::already_there(targets)) {
            existing.push_back(messages::shown_path(targets[index]));
        }
        if (!existing.empty()) {
            complain(say(Id::frame_would_replace, kit::listed(existing), existing.size()));
            return kProblem;
        }
    }
    int status = kGood;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!make_frame(messages::path_from_utf8(arguments.images[i]), targets[i], background,
                        arguments.force)) {
            status = kProblem;
        }
    }
    return status;
}

}  // namespace petkit
