// An open folder. Files in it are opened, created, renamed and removed by
// name relative to it, so that it stays the folder that was checked even if
// its path is made to name another folder meanwhile.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pet {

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

    // Removes the file of that name from this folder.
    [[nodiscard]] std::error_code remove(std::string_view name) const;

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
