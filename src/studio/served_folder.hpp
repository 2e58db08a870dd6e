// The folder the studio serves, opened once for the studio's life: every
// file of it is read, listed, stamped and written through the open folder,
// by the names the studio knows, under the same link and name rules as
// petkit's commands; a folder put at its path meanwhile is never written.
// Beside it, what the studio keeps of it: its undo, the colour chosen for
// its pictures, and the plan waiting for the page's confirmation.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/plan.hpp"
#include "studio/pictures_beside.hpp"
#include "studio/undo.hpp"

namespace studio {

// A plan the page was shown before it confirmed it (confirm=0), kept
// briefly, so that the confirmation (confirm=1, the same request otherwise)
// writes what was shown without reading the pictures again.
class KeptPlan {
public:
    // Keeps the plan of the request, made while the folder's marker was
    // `marker`; it stands in for any plan kept before.
    void keep(std::uint64_t request, std::string marker, kit::Plan plan);
    // The plan kept for the request, where it is fresh and the folder is as
    // it was then (its marker the same); taken, so that it is written once.
    std::optional<kit::Plan> take(std::uint64_t request, const std::string& marker);

private:
    struct Kept {
        std::uint64_t request = 0;
        std::string marker;
        std::chrono::steady_clock::time_point made;
        kit::Plan plan;
    };
    std::optional<Kept> kept_;
};

class ServedFolder {
public:
    // Opens the folder at `path`; `error` says why it cannot be.
    ServedFolder(const std::filesystem::path& path, std::error_code& error);

    [[nodiscard]] const pet::Folder& folder() const { return folder_; }
    // The path it was given by, for what is said of it.
    [[nodiscard]] const std::filesystem::path& path() const { return folder_.path(); }
    // Its own name, the last part of its full path ("mypet", never "."):
    // what the console, the page's header and its title call it.
    [[nodiscard]] const std::string& name() const { return name_; }
    // The pictures beside the frames, named like them (kit::frame_pictures).
    [[nodiscard]] kit::FramePictures pictures() const { return pictures_.now(); }
    // Where an undo journal that could not be trusted was set aside.
    [[nodiscard]] const std::optional<std::filesystem::path>& journal_set_aside() const {
        return set_aside_;
    }
    [[nodiscard]] const Undo& undo() const { return undo_; }
    Undo& undo() { return undo_; }
    KeptPlan& kept_plan() { return kept_plan_; }

    // The colour pixels that are not opaque are laid over where the page
    // names none: the pet's own, or else the one chosen for this folder
    // before.
    [[nodiscard]] std::optional<kit::Background> background() const;
    [[nodiscard]] kit::BackgroundQuestion ask_background() const;
    // A colour the page named is remembered for the folder once frames were
    // made with it, not when the picture it came with was refused.
    void remember(const std::optional<pet::Colour>& named);

    // The pictures frames were just made of, as they were when read; and
    // whether the picture beside a frame waits to be made into it: the frame
    // is missing or older, or the studio made it of the picture as it was
    // before it was saved again (while or since the frame was made, whatever
    // the times of the two files say).
    void made_of(const std::vector<kit::FileRead>& read);
    [[nodiscard]] bool picture_waiting(std::size_t frame, const std::string& picture) const;

    // The same of the drawing program's file beside the frames: the frames
    // were just made of it as it was when read; and whether it waits to be
    // made into them: a frame is missing or older, or the studio made them
    // of it as it was before it was saved again.
    void drawing_made(const kit::FileRead& read);
    [[nodiscard]] bool drawing_waiting(const std::string& drawing) const;

private:
    pet::Folder folder_;
    std::string name_;
    mutable PicturesBeside pictures_;
    std::optional<std::filesystem::path> set_aside_;
    Undo undo_;
    KeptPlan kept_plan_;
    mutable std::mutex made_of_mutex_;
    std::map<std::string, kit::FileRead> made_of_;  // by the frame's name
    std::optional<kit::FileRead> drawing_made_;
};

}  // namespace studio
