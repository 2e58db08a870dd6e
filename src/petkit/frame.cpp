// petkit frame: turns the pictures people draw into frame images, each
// written beside its picture with the extension .bmp, or under the name
// given. Nothing is written over an existing file unless asked.
#include "kit/actions/frame.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "files/errors.hpp"
#include "files/file_set.hpp"
#include "kit/background.hpp"
#include "kit/import.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "petkit/write_plan.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;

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

// Where a frame goes: its path, and the folder that holds it, opened.
struct Target {
    fs::path path;
    std::string name;
    pet::Folder folder;
    std::error_code error;  // why the folder could not be opened
};

// Makes one picture's frame and writes it. A picture with pixels that are
// not opaque is laid over the pet's own background, that of the frames in
// the folder it goes into, where no colour is named.
bool make_frame(const fs::path& source, const Target& target,
                const std::optional<pet::Colour>& background, bool force,
                std::vector<std::string>& wanting) {
    kit::GivenFile picture{messages::shown_path(source), std::nullopt, {}};
    picture.bytes = kit::read_picture_file(source, picture.why_not);
    const kit::Plan plan = kit::plan_frames(target.folder, {{picture, target.name}}, background,
                                            kit::ask_the_pet(target.folder));
    wanting.insert(wanting.end(), plan.wanting_background.begin(), plan.wanting_background.end());
    for (const kit::Refusal& refusal : plan.refused) {
        complain(message_of(Id::name_predicate, refusal.source, refusal.why));
    }
    if (plan.made.empty()) {
        return false;
    }
    const std::error_code error =
        target.folder ? pet::write_together(target.folder, plan.files, {force, false}).error
                      : target.error;
    if (error) {
        complain(message_of(Id::cannot_write, messages::shown_path(target.path),
                            kit::write_failure(error)));
        return false;
    }
    const kit::FrameMade& made = plan.made.front();
    say_line(kit::with_background(
        message_of(Id::frame_made, messages::shown_path(target.path), picture.shown, made.how),
        made.over_background ? plan.background : std::nullopt));
    return true;
}

}  // namespace

int frame(const FrameArguments& arguments) {
    if (arguments.output && arguments.images.size() != 1) {
        complain(message_of(Id::frame_output_needs_one));
        return kUsage;
    }
    // Every picture's frame, and no two pictures for one frame: that is
    // refused before anything is written.
    std::vector<Target> targets;
    std::map<std::string, std::size_t> by_target;
    for (std::size_t i = 0; i < arguments.images.size(); ++i) {
        fs::path path = arguments.output ? messages::path_from_utf8(*arguments.output)
                                         : messages::path_from_utf8(arguments.images[i]);
        if (!arguments.output) {
            path.replace_extension(".bmp");
        }
        const auto [first, added] = by_target.insert({same_file_key(path), i});
        if (!added) {
            complain(message_of(
                Id::frame_two_sources,
                messages::shown_path(messages::path_from_utf8(arguments.images[first->second])),
                messages::shown_path(messages::path_from_utf8(arguments.images[i])),
                messages::shown_path(path)));
            return kProblem;
        }
        Target target{path, messages::path_utf8(path.filename()), {}, {}};
        target.folder = pet::open_folder_of(path, target.error);
        targets.push_back(std::move(target));
    }
    // A folder where a frame goes is in the way with or without --force.
    for (const Target& target : targets) {
        if (target.folder.stamp(target.name).folder) {
            complain(message_of(Id::cannot_write, messages::shown_path(target.path),
                                kit::write_failure(pet::make_error_code(pet::FileError::folder))));
            return kProblem;
        }
    }
    if (!arguments.force) {
        std::vector<std::string> existing;
        for (const Target& target : targets) {
            if (target.folder.holds(target.name)) {
                existing.push_back(messages::shown_path(target.path));
            }
        }
        if (!existing.empty()) {
            complain(message_of(Id::frame_would_replace, kit::listed(existing), existing.size()));
            return kProblem;
        }
    }
    std::vector<std::string> tidied;
    for (const Target& target : targets) {
        const std::string identity = target.folder.identity();
        if (std::find(tidied.begin(), tidied.end(), identity) == tidied.end()) {
            tidied.push_back(identity);
            tidy_folder(target.folder);
        }
    }
    const std::optional<pet::Colour> background = colour_named(arguments.background);
    int status = kGood;
    std::vector<std::string> wanting;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!make_frame(messages::path_from_utf8(arguments.images[i]), targets[i], background,
                        arguments.force, wanting)) {
            status = kProblem;
        }
    }
    say_wanting_background(wanting);
    return status;
}

}  // namespace petkit
