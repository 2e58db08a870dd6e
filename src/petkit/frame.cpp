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
#include "kit/background.hpp"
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

enum class Made { yes, no, wants_background };

// Converts one picture and writes its frame. A picture refused for pixels
// that are not opaque alone is left for the background to be found.
Made make_frame(const fs::path& source, const fs::path& target,
                const std::optional<Colour>& background, bool pet_background, bool force) {
    Message why_not;
    const auto file = kit::read_picture_file(source, why_not);
    kit::Imported imported =
        file ? kit::import_picture(*file, background) : kit::Imported{std::nullopt, why_not, false};
    if (!imported.picture) {
        if (imported.wants_background) {
            return Made::wants_background;
        }
        complain(say(Id::name_predicate, messages::shown_path(source), imported.text));
        return Made::no;
    }
    if (const auto error =
            pet::write_whole_file(target, pet::encode_frame(*imported.picture), {force, false})) {
        complain(say(Id::cannot_write, messages::shown_path(target), kit::reason(error)));
        return Made::no;
    }
    Message made = say(Id::frame_made, messages::shown_path(target), messages::shown_path(source),
                       imported.text);
    if (pet_background) {
        made = say(Id::how_over_pet_background, made, kit::colour_text(*background));
    }
    say_line(made);
    return Made::yes;
}

// The background of the pet a frame goes into: what its folder's frames
// agree on.
std::optional<Colour> pet_background_for(const fs::path& target) {
    std::error_code error;
    const pet::Folder folder =
        pet::Folder::open(target.has_parent_path() ? target.parent_path() : fs::path("."), error);
    return folder ? kit::folder_background(folder) : std::nullopt;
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
    std::vector<std::size_t> wanting;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        switch (make_frame(messages::path_from_utf8(arguments.images[i]), targets[i], background,
                           false, arguments.force)) {
            case Made::yes:
                break;
            case Made::no:
                status = kProblem;
                break;
            case Made::wants_background:
                wanting.push_back(i);
                break;
        }
    }
    // Pictures with pixels that are not opaque are laid over the pet's own
    // background where its frames agree on one; the rest are named in one
    // line, for --background.
    std::vector<std::string> still_wanting;
    for (const std::size_t i : wanting) {
        const auto colour = pet_background_for(targets[i]);
        const fs::path source = messages::path_from_utf8(arguments.images[i]);
        const Made made = colour ? make_frame(source, targets[i], colour, true, arguments.force)
                                 : Made::wants_background;
        if (made == Made::wants_background) {
            still_wanting.push_back(messages::shown_path(source));
        }
        if (made != Made::yes) {
            status = kProblem;
        }
    }
    if (!still_wanting.empty()) {
        complain(say(Id::background_needed, kit::listed(still_wanting), still_wanting.size()));
    }
    return status;
}

}  // namespace petkit
