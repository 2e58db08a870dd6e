#include "studio/pictures_beside.hpp"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <string>
#endif

namespace studio {

#ifdef __linux__

// Every event that adds, removes or renames a name, or the folder itself;
// the queue overflowing is told without asking.
PicturesBeside::PicturesBeside(const pet::Folder& folder) : folder_(folder) {
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0) {
        return;
    }
    // The folder as it was opened, wherever its path leads now.
    const std::string opened = "/proc/self/fd/" + std::to_string(folder.fd());
    constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                          IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (!folder || inotify_add_watch(watch_, opened.c_str(), kNameEvents) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
}

PicturesBeside::~PicturesBeside() {
    if (watch_ >= 0) {
        ::close(watch_);
    }
}

kit::FramePictures PicturesBeside::now() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (watch_ < 0) {
        return kit::frame_pictures(folder_);
    }
    // The events are read before the folder is listed, so that a name
    // changed while it is listed is listed again at the next call.
    bool changed = false;
    std::array<char, 64 * 1024> events{};
    while (read(watch_, events.data(), events.size()) > 0) {
        changed = true;
    }
    if (changed || !listed_) {
        listed_ = kit::frame_pictures(folder_);
    }
    return *listed_;
}

#else

PicturesBeside::PicturesBeside(const pet::Folder& folder) : folder_(folder) {}

PicturesBeside::~PicturesBeside() = default;

kit::FramePictures PicturesBeside::now() { return kit::frame_pictures(folder_); }

#endif

}  // namespace studio
