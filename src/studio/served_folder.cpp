/*
 * Holds one served folder and what the studio keeps about it between requests: the opened folder,
 * its shown name, the watcher of the pictures beside it, and the undo journal with the user's
 * choices. background() answers which colour to lay pixels that are not opaque over, the pet's own
 * before the one chosen in the studio. made_of and drawing_made record, under made_of_mutex_, what
 * each frame and the drawing were last made from, so picture_waiting and drawing_waiting can tell
 * whether a source was saved since. KeptPlan holds the one plan a confirm=0 question made until
 * its confirmation takes it.
 */
#include "studio/served_folder.hpp"

#include <utility>

#include "format/layout.hpp"
#include "kit/actions/make_frames.hpp"
#include "kit/background.hpp"
#include "kit/check.hpp"
#include "kit/import.hpp"
#include "kit/phrases.hpp"
#include "messages/text.hpp"

namespace studio {
namespace {

// Long enough for the user to read what a sheet replaces and say yes.
constexpr std::chrono::minutes kPlanKeptFor{10};

// The last part of the folder's full path: "studio ." and "studio
// ../mypet/" both serve "mypet". A root, which has no name, is shown whole.
std::string own_name(const std::filesystem::path& path) {
    std::error_code error;
    // lexically_normal resolves the "." and ".." parts that absolute() keeps: "../mypet/" run from
    // /a/work becomes "/a/mypet/".
    std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    if (error) {
        full = path.lexically_normal();
    }
    // A trailing slash leaves an empty filename, so its parent "/a/mypet" is used; a root's parent
    // is the root itself, which also has no filename.
    if (!full.has_filename()) {
        full = full.parent_path();
    }
    return messages::shown_path(full.has_filename() ? full.filename() : full);
}

}  // namespace

void KeptPlan::keep(std::uint64_t request, std::string marker, kit::Plan plan) {
    kept_ = Kept{request, std::move(marker), std::chrono::steady_clock::now(), std::move(plan)};
}

std::optional<kit::Plan> KeptPlan::take(std::uint64_t request, const std::string& marker) {
    std::optional<Kept> kept = std::move(kept_);
    // The plan is dropped before it is checked, so each kept plan is taken at most once, and a
    // wrong or late confirmation also loses it.
    kept_.reset();
    if (!kept || kept->request != request || kept->marker != marker ||
        std::chrono::steady_clock::now() - kept->made > kPlanKeptFor) {
        return std::nullopt;
    }
    return std::move(kept->plan);
}

// pictures_ and undo_ are given folder_ by reference, so folder_ must be constructed before them;
// when opening fails, error is set.
ServedFolder::ServedFolder(const std::filesystem::path& path, std::error_code& error)
    : folder_(pet::Folder::open(path, error)),
      name_(own_name(path)),
      pictures_(folder_),
      undo_(folder_, set_aside_) {}

std::optional<kit::Background> ServedFolder::background() const {
    // The pet's own background wins; a chosen colour in the journal that no longer parses is
    // ignored.
    if (const auto colour = kit::folder_background(folder_)) {
        return kit::Background{*colour, messages::Id::how_over_pet_background};
    }
    if (const auto chosen = undo_.choices().background()) {
        if (const auto colour = kit::parse_colour(*chosen)) {
            return kit::Background{*colour, messages::Id::how_over_chosen_background};
        }
    }
    return std::nullopt;
}

kit::BackgroundQuestion ServedFolder::ask_background() const {
    // The question captures this, so it must not be asked after the ServedFolder is gone.
    return [this] { return background(); };
}

void ServedFolder::remember(const std::optional<pet::Colour>& named) {
    if (named) {
        undo_.choices().remember_background(kit::colour_hex(*named));
    }
}

void ServedFolder::made_of(const std::vector<kit::FileRead>& read) {
    const std::lock_guard<std::mutex> lock(made_of_mutex_);
    for (const kit::FileRead& picture : read) {
        // Reads that made no frame are skipped; a later read for the same frame replaces the
        // earlier one.
        if (!picture.made_into.empty()) {
            made_of_[picture.made_into] = picture;
        }
    }
}

bool ServedFolder::picture_waiting(std::size_t frame, const std::string& picture) const {
    if (kit::picture_newer(folder_, frame, picture)) {
        return true;
    }
    const std::lock_guard<std::mutex> lock(made_of_mutex_);
    const auto made = made_of_.find(std::string(pet::frame_file(frame)));
    // The stamp alone: the state is asked for often, and a save moves it.
    return made != made_of_.end() && made->second.name == picture &&
           folder_.stamp(picture) != made->second.stamp;
}

void ServedFolder::drawing_made(const kit::FileRead& read) {
    const std::lock_guard<std::mutex> lock(made_of_mutex_);
    drawing_made_ = read;
}

bool ServedFolder::drawing_waiting(const std::string& drawing) const {
    // As in picture_waiting: the drawing counts as waiting when it is newer, or when its stamp has
    // moved since the frames were last made from it.
    if (kit::drawing_newer(folder_, drawing)) {
        return true;
    }
    const std::lock_guard<std::mutex> lock(made_of_mutex_);
    return drawing_made_ && drawing_made_->name == drawing &&
           folder_.stamp(drawing) != drawing_made_->stamp;
}

}  // namespace studio
