// An open folder. Files in it are opened, created, renamed and removed by
// name relative to it, so that it stays the folder that was checked even if
// its path is made to name another folder meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pet {

// What tells a file apart from the one that stood at its name before, taken
// without reading it: a file put in place by a rename is a new file number,
// and a rewrite moves its change time, even where its size and modification
// time come out the same.
struct Stamp {
    // Why there is none: FileError::missing where nothing is at the name.
    std::error_code error;
    bool folder = false;
    std::uint64_t number = 0;  // its file number, where the system gives one
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in the system's own ticks
    std::int64_t changed = 0;   // when its status last changed, where the system keeps it

    [[nodiscard]] bool exists() const { return !error; }
    friend bool operator==(const Stamp& a, const Stamp& b) {
        return a.error == b.error && a.folder == b.folder && a.number == b.number &&
               a.size == b.size && a.modified == b.modified && a.changed == b.changed;
    }
    friend bool operator!=(const Stamp& a, const Stamp& b) { return !(a == b); }
};

class Folder {
public:
    // The current folder.
    static Folder current();
    // Opens the folder at `path`; a link on the path is followed now, once.
    static Folder open(const std::filesystem::path& path, std::error_code& error);

    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    explicit operator bool() const { return valid_; }
    // The path it was opened by, for messages.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // What tells this folder from any other on the machine, whatever path
    // names it: its device and file number. Empty where it cannot be had.
    [[nodiscard]] std::string identity() const;

    // Puts the folder's own entries on the disk: the names files were made,
    // renamed or removed under. (On Windows the file system keeps them in
    // its log as they change, and there is nothing to do.)
    [[nodiscard]] std::error_code sync() const;

    // Removes the file of that name from this folder.
    [[nodiscard]] std::error_code remove(std::string_view name) const;

    // Whether anything is at the name, a link included, whatever it names.
    [[nodiscard]] bool holds(std::string_view name) const;
    // The stamp of the file at the name; a link is followed only as an
    // input's is (see open_path).
    [[nodiscard]] Stamp stamp(std::string_view name) const;
    // The names of what is in the folder, in UTF-8, in no order.
    [[nodiscard]] std::vector<std::string> names() const;
    // Whether the folder was removed since it was opened: nothing can be
    // made in it any more. (On Windows it cannot be while it is open.)
    [[nodiscard]] bool removed() const;

#ifdef _WIN32
    // The folder is held without delete sharing, so that it can be neither
    // renamed nor removed while it is open; its files are reached by full
    // path, in the \\?\ form that takes any length.
    [[nodiscard]] std::filesystem::path full_path(std::string_view name) const;
#else
    // The descriptor that *at() calls take; AT_FDCWD for the current folder.
    [[nodiscard]] int fd() const { return fd_; }
#endif

private:
    void close();

    bool valid_ = false;
    std::filesystem::path path_;
#ifdef _WIN32
    void* handle_ = nullptr;
    std::filesystem::path full_path_;
#else
    int fd_ = -1;
#endif
};

// The folder that holds the file at `path`: the folder its path names, or
// the current folder for a name alone.
Folder open_folder_of(const std::filesystem::path& path, std::error_code& error);

#ifndef _WIN32
// Whether a link in the folder open as `folder`, owned by `link_owner`, may
// be followed, by the rule of Linux's fs.protected_symlinks, whatever the
// system's setting: in a sticky folder that anyone may write to, only a link
// owned by the follower or by the folder's owner.
bool may_follow_link(int folder, unsigned link_owner);

// As many links as Linux follows in one path before it gives up.
inline constexpr int kMostLinks = 40;

// What the link at `name` in `folder` points to.
std::error_code read_link(int folder, const std::string& name, std::string& destination);

// Opens `path` with `flags`, from the open folder `start` (or AT_FDCWD) if
// it is relative, taking it a part at a time so that every link on it, in
// the middle as at the end, is followed only where may_follow_link() allows
// (FileError::link_refused otherwise). -1, and `error` set, on failure.
int open_path(int start, const std::string& path, int flags, std::error_code& error);
#endif

// Folders made for a run, removed again (newest first) unless kept, and by a
// signal that ends the process before then.
class MadeFolders {
public:
    MadeFolders();
    ~MadeFolders();
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

    // Makes the folder and any missing parents.
    std::error_code make(const std::filesystem::path& path);
    void keep();

private:
    struct Made;
    std::vector<std::unique_ptr<Made>> made_;
};

}  // namespace pet
