#include "files/folder.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#include "files/errors.hpp"
#include "files/temp_file.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace pet {

namespace fs = std::filesystem;

Folder::~Folder() { close(); }

// The members start at their defaults (no handle or descriptor), so the close() in the move
// assignment has nothing to release.
Folder::Folder(Folder&& other) noexcept { *this = std::move(other); }

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        close();
        // The source is left invalid and holding nothing, so its destructor closes nothing that
        // this folder now owns.
        valid_ = std::exchange(other.valid_, false);
        path_ = std::move(other.path_);
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
        full_path_ = std::move(other.full_path_);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
    }
    return *this;
}

#ifdef _WIN32

namespace {

// The \\?\ form of a full path, which Windows takes at any length.
fs::path long_form(const std::wstring& full) {
    if (full.rfind(L"\\\\?\\", 0) == 0) {
        return full;
    }
    // A network path \\server\share\x becomes \\?\UNC\server\share\x: its two leading backslashes
    // are dropped and the UNC prefix is put in their place.
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

}  // namespace

Folder Folder::current() {
    std::error_code ignored;
    // A failed open is not reported here; the folder returned is then simply not valid.
    Folder folder = open(".", ignored);
    folder.path_ = ".";
    return folder;
}

Folder Folder::open(const fs::path& path, std::error_code& error) {
    Folder folder;
    folder.path_ = path;
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
    const HANDLE handle =
        CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = last_system_error();
        return folder;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // Something that opens but is not a folder, such as a file at the path, is closed again and
    // reported as not_folder.
    if (GetFileInformationByHandle(handle, &information) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        error = make_error_code(FileError::not_folder);
        return folder;
    }
    // Where the final path cannot be had (wine past 255 characters), the
    // full path as given serves: the handle keeps it the same folder.
    std::wstring full(32768, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, full.data(), static_cast<DWORD>(full.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // Too small a buffer makes the call return the size it would need, so a length at or above the
    // buffer's is treated as a failure, like 0.
    if (length == 0 || length >= full.size()) {
        length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) {
        CloseHandle(handle);
        error = last_system_error();
        return folder;
    }
    // The length returned leaves out the terminating null, so this drops exactly the unused tail.
    full.resize(length);
    folder.full_path_ = long_form(full);
    folder.handle_ = handle;
    folder.valid_ = true;
    error.clear();
    return folder;
}

fs::path Folder::full_path(std::string_view name) const { return full_path_ / fs::u8path(name); }

std::string Folder::identity() const {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!valid_ || GetFileInformationByHandle(static_cast<HANDLE>(handle_), &information) == 0) {
        return {};
    }
    // The volume serial number and the two halves of the file index, joined by colons, e.g.
    // "1234:0:42".
    return std::to_string(information.dwVolumeSerialNumber) + ":" +
           std::to_string(information.nFileIndexHigh) + ":" +
           std::to_string(information.nFileIndexLow);
}

std::error_code Folder::sync() const { return {}; }

std::error_code Folder::remove(std::string_view name) const {
    return DeleteFileW(full_path(name).c_str()) != 0 ? std::error_code() : last_system_error();
}

bool Folder::holds(std::string_view name) const {
    return valid_ && GetFileAttributesW(full_path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Opened for no access at all, sharing everything, so that no other program
// is kept from anything meanwhile; a link is followed to what it names.
Stamp Folder::stamp(std::string_view name) const {
    Stamp stamp;
    if (!valid_) {
        stamp.error = std::make_error_code(std::errc::bad_file_descriptor);
        return stamp;
    }
    // An access of 0 with backup semantics opens a file and a folder alike, without asking for
    // read rights.
    const HANDLE handle = CreateFileW(full_path(name).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        stamp.error = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                          ? make_error_code(FileError::missing)
                          : windows_error(error);
        return stamp;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(handle, &information) == 0) {
        stamp.error = last_system_error();
    } else {
        const auto joined = [](DWORD high, DWORD low) {
            // joined(1, 5) is 4294967301: the high word goes into the top 32 bits and the low word
            // fills the rest.
            return (static_cast<std::uint64_t>(high) << 32) | low;
        };
        stamp.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        stamp.number = joined(information.nFileIndexHigh, information.nFileIndexLow);
        stamp.size = joined(information.nFileSizeHigh, information.nFileSizeLow);
        // `changed` stays 0 on Windows, so two stamps there differ only by folder, number, size
        // and modified.
        stamp.modified = static_cast<std::int64_t>(joined(
            information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime));
    }
    CloseHandle(handle);
    return stamp;
}

bool Folder::removed() const { return false; }

std::vector<std::string> Folder::names() const {
    std::vector<std::string> names;
    std::error_code error;
    // An error opening or stepping through the listing ends it, and the names gathered so far are
    // returned rather than an error.
    for (fs::directory_iterator entry(full_path_, error), end; !error && entry != end;
         entry.increment(error)) {
        // The UTF-8 form is copied byte by byte, so it fits std::string whether u8string yields
        // char or char8_t.
        const auto name = entry->path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    return names;
}

void Folder::close() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
    valid_ = false;
}

struct MadeFolders::Made {
    std::wstring path;  // full, in the \\?\ form
};

namespace {

// How much of a \\?\ path names its drive or share, which is never made:
// \\?\C: or \\?\UNC\server\share.
std::size_t root_length(const std::wstring& path) {
    const std::wstring unc = L"\\\\?\\UNC\\";
    // For \\?\C:\a the search from index 4 stops at the backslash after "C:", giving a root of 6
    // characters; for \\?\UNC\srv\share\x it skips two more backslashes, giving \\?\UNC\srv\share.
    // Where no backslash follows, the whole path counts as the root.
    std::size_t at = path.find(L'\\', 4);
    if (path.rfind(unc, 0) == 0) {
        at = path.find(L'\\', unc.size());
        at = at == std::wstring::npos ? at : path.find(L'\\', at + 1);
    }
    return at == std::wstring::npos ? path.size() : at;
}

}  // namespace

// The parts that are missing are found from the end, then made from the
// first of them on.
std::error_code MadeFolders::make(const fs::path& path) {
    std::wstring full(32768, L'\0');
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) {
        return last_system_error();
    }
    full.resize(length);
    full = long_form(full).wstring();
    const std::size_t root = root_length(full);
    // Trailing backslashes are cut, but never into the root, so the walk below starts from the
    // deepest named part.
    while (full.size() > root && full.back() == L'\\') {
        full.pop_back();
    }
    std::vector<std::wstring> missing;
    // Climbs from the end until something exists: for C:\a\b\c where only C:\a exists, `missing`
    // becomes ...\a\b\c, then ...\a\b, and the loop stops at ...\a.
    for (std::wstring at = full; at.size() > root;) {
        const DWORD attributes = GetFileAttributesW(at.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                return make_error_code(FileError::not_folder);
            }
            break;
        }
        // Only "not found" means a part is missing; any other failure stops the whole make.
        if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
            return last_system_error();
        }
        missing.push_back(at);
        at.resize(at.rfind(L'\\'));
    }
    // Every missing name is checked by windows_name_fault before any folder is made, so a bad name
    // fails with nothing made.
    for (const std::wstring& part : missing) {
        const auto name = fs::path(part.substr(part.rfind(L'\\') + 1)).u8string();
        if (auto fault = windows_name_fault({name.data(), name.size()})) {
            return fault;
        }
    }
    // Made from the shallowest part down, since each folder needs its parent first.
    for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        if (CreateDirectoryW(part->c_str(), nullptr) != 0) {
            // Only folders this call created are recorded, so only they are removed again.
            made_.push_back(std::make_unique<Made>(Made{*part}));
            continue;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return last_system_error();
        }
        // Made meanwhile by someone else, which does as well, if it is a folder.
        const DWORD attributes = GetFileAttributesW(part->c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return make_error_code(FileError::not_folder);
        }
    }
    return {};
}

// Newest first, so a child goes before its parent; RemoveDirectoryW removes only an empty folder,
// so one that has since gained files stays.
MadeFolders::~MadeFolders() {
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
        RemoveDirectoryW((*made)->path.c_str());
    }
}

#else

Folder Folder::current() {
    Folder folder;
    folder.path_ = ".";
    // AT_FDCWD stands for the current folder in every *at() call, and it is negative, so close()
    // never passes it to ::close.
    folder.fd_ = AT_FDCWD;
    folder.valid_ = true;
    return folder;
}

Folder Folder::open(const fs::path& path, std::error_code& error) {
    Folder folder;
    folder.path_ = path;
    // Taken through open_path, so any link on the path is judged by the shared-folder rule.
    folder.fd_ = open_path(AT_FDCWD, path.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, error);
    if (folder.fd_ < 0) {
        if (error == std::errc::not_a_directory) {
            error = make_error_code(FileError::not_folder);
        }
        return folder;
    }
    folder.valid_ = true;
    error.clear();
    return folder;
}

bool may_follow_link(int folder, unsigned link_owner) {
    struct stat status {};
    // Flags of 0 stat the folder itself; where that fails, the link is refused.
    if (fstatat(folder, ".", &status, 0) != 0) {
        return false;
    }
    const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
    // In /tmp (mode 1777, owned by root), a link owned by uid 1000 is followed only by a process
    // whose effective uid is 1000, while one owned by root may be followed by any process.
    return !shared || link_owner == geteuid() || link_owner == status.st_uid;
}

std::error_code read_link(int folder, const std::string& name, std::string& destination) {
    std::array<char, 4096> text{};
    const ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0) {
        return last_system_error();
    }
    // readlinkat neither ends the text with a null nor says when it has cut it, so a length that
    // fills the buffer is taken as too long.
    if (static_cast<std::size_t>(length) >= text.size()) {
        return std::make_error_code(std::errc::filename_too_long);
    }
    if (length == 0) {
        // An empty destination names nothing and is reported as missing; open_path relies on
        // destinations never being empty.
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    destination.assign(text.data(), static_cast<std::size_t>(length));
    return {};
}

namespace {

// Whether the folder is in /proc, whose links (/proc/self, /proc/self/fd/N)
// name what a process holds, not a path: only the system can follow them.
// No one may plant a link there.
bool in_proc(int folder) {
    struct statfs system {};
    return fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

std::deque<std::string> parts_of(const std::string& path) {
    std::deque<std::string> parts;
    // "a/./b" gives "a" and "b"; "/a//b/" gives "a" and "b" too: empty parts and "." are dropped,
    // while ".." is kept for openat to resolve.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (end > at && path.compare(at, end - at, ".") != 0) {
            parts.push_back(path.substr(at, end - at));
        }
        at = end + 1;
    }
    return parts;
}

}  // namespace

int open_path(int start, const std::string& path, int flags, std::error_code& error) {
    // A name alone, and no link: the one call petpack's inputs need.
    if (path.find('/') == std::string::npos && !path.empty() && path != "." && path != "..") {
        // Linux refuses a link here with ELOOP, or with ENOTDIR when O_DIRECTORY is asked; both
        // fall through to the part-by-part walk, which judges the link, while any other failure,
        // such as a missing name, is returned at once.
        const int fd = openat(start, path.c_str(), flags | O_NOFOLLOW);
        if (fd >= 0) {
            error.clear();
            return fd;
        }
        if (errno != ELOOP && errno != ENOTDIR) {
            error = last_system_error();
            return -1;
        }
    }
    const bool absolute = !path.empty() && path.front() == '/';
    // The walk starts from a descriptor of its own, never from `start` itself, so closing the
    // current folder as it moves on never closes the caller's descriptor.
    int folder = absolute ? ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                          : openat(start, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = last_system_error();
        return -1;
    }
    const auto fail = [&folder, &error](std::error_code why) {
        ::close(folder);
        error = why;
        return -1;
    };
    // Goes on from what a part opened; true if it was the last.
    const auto opened = [&folder, &error](int fd, bool last) {
        ::close(folder);
        folder = fd;
        error.clear();
        return last;
    };
    std::deque<std::string> parts = parts_of(path);
    for (int links = 0; !parts.empty();) {
        const std::string name = std::move(parts.front());
        parts.pop_front();
        const bool last = parts.empty();
        // Parts before the last are opened only as folders; the caller's flags apply to the last
        // part alone.
        const int part_flags = last ? flags : O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        // A link is never followed by the system here: it is found as the
        // open's refusal, judged, and read.
        const int fd = openat(folder, name.c_str(), part_flags | O_NOFOLLOW);
        if (fd >= 0) {
            if (opened(fd, last)) {
                return fd;
            }
            continue;
        }
        const std::error_code refused = last_system_error();
        struct stat link {};
        // ENOTDIR also comes from a part that is a plain file; the lstat then shows no link, and
        // the refusal is returned as it stands.
        if ((refused != std::errc::too_many_symbolic_link_levels &&
             refused != std::errc::not_a_directory) ||
            fstatat(folder, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(link.st_mode)) {
            return fail(refused);
        }
        if (in_proc(folder)) {
            // In /proc the system itself follows the link, since its destination text is not a
            // path that could be walked.
            const int followed = openat(folder, name.c_str(), part_flags);
            if (followed < 0) {
                return fail(last_system_error());
            }
            if (opened(followed, last)) {
                return followed;
            }
            continue;
        }
        if (!may_follow_link(folder, link.st_uid)) {
            return fail(make_error_code(FileError::link_refused));
        }
        // Each link followed counts toward the limit for the whole path, so the 41st fails as
        // Linux would.
        if (++links > kMostLinks) {
            return fail(std::make_error_code(std::errc::too_many_symbolic_link_levels));
        }
        std::string destination;
        if (const std::error_code unread = read_link(folder, name, destination)) {
            return fail(unread);
        }
        const std::deque<std::string> more = parts_of(destination);
        // The destination's parts go before the parts still left: a link x pointing to ../y, with
        // z left after it, makes the parts "..", "y", "z". A relative destination is resolved from
        // the folder that holds the link.
        parts.insert(parts.begin(), more.begin(), more.end());
        // Never empty here, since read_link reports an empty destination as an error.
        if (destination.front() == '/') {
            ::close(folder);
            // An absolute destination starts again from the root, like an absolute path.
            folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0) {
                error = last_system_error();
                return -1;
            }
        }
    }
    // The path names the folder it starts from ("", ".", "/").
    error.clear();
    // This is the walk's own descriptor, opened at the start or at "/" after an absolute link, so
    // the caller closes it like any other result.
    return folder;
}

std::string Folder::identity() const {
    struct stat status {};
    if (!valid_ || fstatat(fd_, ".", &status, 0) != 0) {
        return {};
    }
    // Device and inode number joined by a colon, e.g. "2049:131073"; flags of 0 stat the folder
    // itself, AT_FDCWD included.
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

std::error_code Folder::sync() const {
    if (!valid_) {
        // A folder that is not valid has nothing to sync, and this counts as success.
        return {};
    }
    // A fresh descriptor is opened because fd_ may be AT_FDCWD, which fsync cannot take.
    const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::error_code error =
        fd < 0 || fsync(fd) != 0 ? last_system_error() : std::error_code();
    if (fd >= 0) {
        ::close(fd);
    }
    return error;
}

std::error_code Folder::remove(std::string_view name) const {
    // A flag of 0 removes only a non-folder; a folder at the name makes the call fail.
    return unlinkat(fd_, std::string(name).c_str(), 0) == 0 ? std::error_code()
                                                            : last_system_error();
}

bool Folder::holds(std::string_view name) const {
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW makes a link count even where it names nothing.
    return valid_ && fstatat(fd_, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// What is at the name is looked at first; only a link is opened, to be
// followed by the rule every input's is.
Stamp Folder::stamp(std::string_view name) const {
    Stamp stamp;
    const std::string text(name);
    const auto failed = [&stamp](const std::error_code& error) {
        // Only "no such file" becomes FileError::missing; every other error is kept as it is.
        stamp.error = error == std::errc::no_such_file_or_directory
                          ? make_error_code(FileError::missing)
                          : error;
        return stamp;
    };
    struct stat status {};
    if (!valid_) {
        return failed(std::make_error_code(std::errc::bad_file_descriptor));
    }
    if (fstatat(fd_, text.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return failed(last_system_error());
    }
    if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        // O_NONBLOCK keeps a link to a FIFO from waiting for a writer; the stamp is then taken
        // from the open descriptor.
        const int fd = open_path(fd_, text, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, error);
        if (fd < 0) {
            return failed(error);
        }
        const int got = fstat(fd, &status);
        // The error is read before close, which can change errno.
        error = last_system_error();
        ::close(fd);
        if (got != 0) {
            return failed(error);
        }
    }
    const auto ticks = [](const timespec& time) {
        // 2 seconds and 5 nanoseconds give 2000000005 ticks.
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    stamp.folder = S_ISDIR(status.st_mode);
    stamp.number = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.modified = ticks(status.st_mtim);
    stamp.changed = ticks(status.st_ctim);
    return stamp;
}

bool Folder::removed() const {
    struct stat status {};
    // A folder removed after it was opened has no links left; for current(), fstat on AT_FDCWD
    // fails, so the answer there is false.
    return valid_ && fstat(fd_, &status) == 0 && status.st_nlink == 0;
}

std::vector<std::string> Folder::names() const {
    std::vector<std::string> names;
    // fdopendir takes over its descriptor and closedir closes it, so a fresh one is opened, which
    // also works for AT_FDCWD and leaves fd_ open.
    const int fd = valid_ ? openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* const listing = fd >= 0 ? fdopendir(fd) : nullptr;
    if (listing == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    closedir(listing);
    return names;
}

void Folder::close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    valid_ = false;
}

struct MadeFolders::Made {
    int parent = -1;  // open, for the removal
    std::string name;
    PendingRemoval pending;
    ~Made() {
        // `pending` is disarmed before `parent` is closed, since it was armed with that
        // descriptor.
        pending.disarm();
        ::close(parent);
    }
};

// Each part of the path is made where it is missing and then opened in the
// part before it, so that every folder made is removed from the very folder
// it was made in.
std::error_code MadeFolders::make(const fs::path& path) {
    // relative_path() drops any root, so an absolute path is walked from "/" and a relative one
    // from ".".
    int at = ::open(path.is_absolute() ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) {
        return last_system_error();
    }
    for (const fs::path& part : path.relative_path()) {
        const std::string name = part.string();
        // An empty part, as a trailing slash gives, and "." add nothing to the walk.
        if (name.empty() || name == ".") {
            continue;
        }
        // `blocked` lasts from the mkdirat through the arming of its removal and the record of the
        // folder.
        const SignalsBlocked blocked;
        if (mkdirat(at, name.c_str(), 0777) == 0) {
            auto made = std::make_unique<Made>();
            // A duplicate, because `at` is closed as the walk moves on, while removing the folder
            // needs its parent open.
            made->parent = fcntl(at, F_DUPFD_CLOEXEC, 0);
            made->name = name;
            made->pending.arm(made->parent, name, true);
            made_.push_back(std::move(made));
        } else if (errno != EEXIST) {
            const std::error_code error = last_system_error();
            ::close(at);
            return error;
        }
        std::error_code error;
        // The next part is opened inside the one just made or found, so a link planted at its name
        // is judged like any other.
        const int next = open_path(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC, error);
        ::close(at);
        if (next < 0) {
            // ENOTDIR here means something other than a folder stands at the name.
            return error == std::errc::not_a_directory ? make_error_code(FileError::not_folder)
                                                       : error;
        }
        at = next;
    }
    ::close(at);
    return {};
}

MadeFolders::~MadeFolders() {
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
        // Newest first, so children go before their parents; AT_REMOVEDIR removes only an empty
        // folder, so one that has since gained entries stays.
        unlinkat((*made)->parent, (*made)->name.c_str(), AT_REMOVEDIR);
    }
}

#endif

Folder open_folder_of(const fs::path& path, std::error_code& error) {
    // "a/b.txt" opens "a", and "b.txt" opens ".".
    return Folder::open(path.has_parent_path() ? path.parent_path() : fs::path("."), error);
}

MadeFolders::MadeFolders() = default;

// Clearing the records destroys them without removing their folders, so the destructor then has
// nothing to remove.
void MadeFolders::keep() { made_.clear(); }

}  // namespace pet
