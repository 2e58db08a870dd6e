// The pictures beside the frames (kit::frame_pictures), listed again only
// when a name in the folder has changed since, so that polling a folder of
// 100,000 files does not list them all each time. On Linux the folder is
// watched with inotify; elsewhere, or where the system will not watch it
// (no watches left), it is listed each time it is asked.
#pragma once

#include <mutex>
#include <optional>

#include "files/folder.hpp"
#include "kit/check.hpp"

namespace studio {

class PicturesBeside {
public:
    // Watches `folder`, which must outlive it.
    explicit PicturesBeside(const pet::Folder& folder);
    ~PicturesBeside();
    PicturesBeside(const PicturesBeside&) = delete;
    PicturesBeside& operator=(const PicturesBeside&) = delete;

    // As kit::frame_pictures(folder) answers now; from any thread.
    [[nodiscard]] kit::FramePictures now();

private:
    const pet::Folder& folder_;
    std::mutex mutex_;
    int watch_ = -1;  // the inotify descriptor, or -1
    std::optional<kit::FramePictures> listed_;
};

}  // namespace studio
