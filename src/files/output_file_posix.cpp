// The output file on POSIX systems: everything relative to open folders,
// a rename to commit, and a signal that removes the temporary file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "files/errors.hpp"
#include "files/output_file.hpp"
#include "files/temp_file.hpp"

namespace pet {
namespace {

constexpr std::size_t kCopyBlockSize = std::size_t{64} * 1024;

int duplicate_folder(int folder) { return openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

std::error_code write_all(int fd, const char* bytes, std::size_t size) {
    while (size != 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? last_system_error() : std::make_error_code(std::errc::io_error);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

// A descriptor closed when it goes.
struct HeldUntilRenamed {
    int fd;
    explicit HeldUntilRenamed(int descriptor) : fd(descriptor) {}
    ~HeldUntilRenamed() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    HeldUntilRenamed(const HeldUntilRenamed&) = delete;
    HeldUntilRenamed& operator=(const HeldUntilRenamed&) = delete;
};

// Renames without replacing: renameat2's RENAME_NOREPLACE, or where the file
// system lacks it, a second link and the removal of the first.
int rename_no_replace(int folder, const char* from, const char* to) {
    if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return -1;
    }
    if (linkat(folder, from, folder, to, 0) != 0) {
        return -1;
    }
    unlinkat(folder, from, 0);
    return 0;
}

}  // namespace

struct OutputFile::Platform {
    OutputOptions options;
    int folder = -1;        // the target's folder, open
    std::string target;     // the target's name in it
    std::string temp;       // the temporary file's name, while there is one
    int fd = -1;            // the temporary file, or the target written into
    bool direct = false;    // writing straight into a device or FIFO
    bool replaces = false;  // a file stood at the target
    bool committed = false;
    bool ends_in_hole = false;     // the last bytes were skipped as a hole
    bool in_given_folder = false;  // the target is in the folder open() was given
    PendingRemoval pending;

    ~Platform() { close_all(); }

    void close_all() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (!temp.empty()) {
            unlinkat(folder, temp.c_str(), 0);
            temp.clear();
        }
        pending.disarm();
        if (folder >= 0) {
            ::close(folder);
            folder = -1;
        }
        direct = false;
    }

    // Follows links from `name` in `start` to the target; sets folder and
    // target, and fills `status` if the target exists.
    std::error_code find_target(int start, std::string name, struct stat& status, bool& exists) {
        folder = duplicate_folder(start);
        if (folder < 0) {
            return last_system_error();
        }
        for (int depth = 0; depth <= kMostLinks; ++depth) {
            if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    return last_system_error();
                }
                exists = false;
                target = std::move(name);
                return {};
            }
            if (!S_ISLNK(status.st_mode)) {
                exists = true;
                target = std::move(name);
                return {};
            }
            if (!may_follow_link(folder, status.st_uid)) {
                return make_error_code(FileError::link_refused);
            }
            std::string destination;
            if (const std::error_code unread = read_link(folder, name, destination)) {
                return unread;
            }
            const std::size_t slash = destination.rfind('/');
            name = slash == std::string::npos ? destination : destination.substr(slash + 1);
            if (slash != std::string::npos) {
                const std::string parent = slash == 0 ? "/" : destination.substr(0, slash);
                std::error_code error;
                const int next =
                    open_path(folder, parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC, error);
                if (next < 0) {
                    return error;
                }
                ::close(folder);
                folder = next;
            }
        }
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    }

    std::error_code open_direct() {
        // A FIFO's open waits for a reader, as a plain overwrite's would.
        fd = openat(folder, target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            return last_system_error();
        }
        direct = true;
        return {};
    }

    // The owner first, as a change of owner may clear permission bits; the
    // process's own rights decide whether the owner can be kept. What the new
    // file has already is left alone, so that nothing is changed for nothing.
    std::error_code take_owner_and_mode(const struct stat& old) {
        struct stat made {};
        if (fstat(fd, &made) != 0) {
            return last_system_error();
        }
        if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
            (void)fchown(fd, old.st_uid, old.st_gid);
        }
        constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
        if ((made.st_mode & kPermissionBits) != (old.st_mode & kPermissionBits) &&
            fchmod(fd, old.st_mode & kPermissionBits) != 0) {
            return last_system_error();
        }
        return {};
    }

    CopyResult copy_data(const InputFile& input, std::uint64_t offset, std::uint64_t size) {
        auto in_offset = static_cast<off_t>(offset);
        std::uint64_t left = size;
        // The system's copy passes no bytes through the process, where they
        // are to be kept.
        while (left != 0 && options.record == nullptr) {
            const ssize_t copied = copy_file_range(input.fd(), &in_offset, fd, nullptr, left, 0);
            if (copied > 0) {
                left -= static_cast<std::uint64_t>(copied);
                continue;
            }
            if (copied == 0) {
                return {make_error_code(FileError::changed), true};
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                errno != EBADF && errno != EPERM) {
                // EIO could be either side; a full disk or a size limit is
                // the output's.
                return {last_system_error(), errno == EIO};
            }
            break;  // the system will not copy between these two: by hand
        }
        std::array<char, kCopyBlockSize> block;
        while (left != 0) {
            const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
            if (const auto error =
                    input.read_exactly(static_cast<std::uint64_t>(in_offset), block.data(), step)) {
                return {error, true};
            }
            if (options.record != nullptr) {
                options.record->append(block.data(), step);
            }
            if (const auto error = write_all(fd, block.data(), step)) {
                return {error, false};
            }
            in_offset += static_cast<off_t>(step);
            left -= step;
        }
        return {};
    }
};

OutputFile::OutputFile() : platform_(std::make_unique<Platform>()) {}

OutputFile::~OutputFile() { discard(); }

std::error_code OutputFile::open(const Folder& folder, std::string_view name,
                                 const OutputOptions& options) {
    discard();
    Platform& p = *platform_;
    p.options = options;
    struct stat old {};
    bool exists = false;
    std::error_code error = p.find_target(folder.fd(), std::string(name), old, exists);
    if (!error) {
        struct stat given {};
        struct stat found {};
        p.in_given_folder = fstatat(folder.fd(), ".", &given, 0) == 0 &&
                            fstat(p.folder, &found) == 0 && given.st_dev == found.st_dev &&
                            given.st_ino == found.st_ino;
    }
    if (!error && exists) {
        if (S_ISDIR(old.st_mode)) {
            error = make_error_code(FileError::folder);
        } else if (!S_ISREG(old.st_mode)) {
            error = options.write_into_special ? p.open_direct()
                                               : make_error_code(FileError::not_regular_file);
            if (!error) {
                return {};
            }
        } else if (!options.replace) {
            error = make_error_code(FileError::exists);
        } else if (faccessat(p.folder, p.target.c_str(), W_OK, AT_EACCESS) != 0) {
            // Asked of the system, not by opening the file, which a file
            // watcher would report and a device would act on.
            error = last_system_error();
        }
    }
    if (!error) {
        p.replaces = exists;
        p.fd = create_temp(p.folder, p.temp, p.pending);
        if (p.fd < 0) {
            error = last_system_error();
        } else if (exists) {
            error = p.take_owner_and_mode(old);
        }
    }
    if (error) {
        discard();
    }
    return error;
}

std::error_code OutputFile::write(std::string_view bytes) {
    platform_->ends_in_hole = false;
    if (platform_->options.record != nullptr) {
        platform_->options.record->append(bytes);
    }
    return write_all(platform_->fd, bytes.data(), bytes.size());
}

std::error_code OutputFile::skip(std::uint64_t count) {
    Platform& p = *platform_;
    if (count == 0) {
        return {};
    }
    if (p.options.record != nullptr) {
        p.options.record->append(static_cast<std::size_t>(count), '\0');
    }
    if (p.direct) {
        // A device or a FIFO cannot seek: the bytes are written.
        const std::array<char, kCopyBlockSize> zeros{};
        for (std::uint64_t left = count; left != 0;) {
            const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
            if (auto error = write_all(p.fd, zeros.data(), step)) {
                return error;
            }
            left -= step;
        }
        return {};
    }
    if (lseek(p.fd, static_cast<off_t>(count), SEEK_CUR) < 0) {
        return last_system_error();
    }
    p.ends_in_hole = true;
    return {};
}

CopyResult OutputFile::copy_from(const InputFile& input, std::uint64_t offset, std::uint64_t size) {
    Platform& p = *platform_;
    if (offset > input.size() || input.size() - offset < size) {
        return {make_error_code(FileError::changed), true};
    }
    const std::uint64_t end = offset + size;
    for (std::uint64_t at = offset; at < end;) {
        // A hole is skipped in the output too, which a device cannot do.
        const std::uint64_t data = p.direct ? at : std::min(input.data_from(at), end);
        if (data > at) {
            if (auto error = skip(data - at)) {
                return {error, false};
            }
            at = data;
            continue;
        }
        const std::uint64_t until = p.direct ? end : std::min(input.data_until(at), end);
        if (const CopyResult copied = p.copy_data(input, at, until - at); copied.error) {
            return copied;
        }
        p.ends_in_hole = false;
        at = until;
    }
    return {};
}

std::error_code OutputFile::commit(Commit kind) {
    Platform& p = *platform_;
    std::error_code error;
    if (p.ends_in_hole) {
        const off_t end = lseek(p.fd, 0, SEEK_CUR);
        if (end < 0 || ftruncate(p.fd, end) != 0) {
            error = last_system_error();
        }
    }
    // The new content is on the disk before it takes the target's name, so
    // that a power cut after the rename cannot leave an empty file there
    // (not every file system writes a renamed file's data first).
    if (!error && !p.direct && fsync(p.fd) != 0) {
        error = last_system_error();
    }
    if (!error && p.options.before_commit) {
        error = p.options.before_commit();
    }
    // The temporary file's lock goes with its last descriptor: a second one
    // keeps it until the file has its new name, so that no other run's sweep
    // takes it for a killed run's in between.
    const HeldUntilRenamed held(p.direct ? -1 : fcntl(p.fd, F_DUPFD_CLOEXEC, 0));
    const int closed = ::close(p.fd);
    p.fd = -1;
    if (closed != 0 && !error) {
        error = last_system_error();
    }
    if (p.direct || error) {
        discard();
        return error;
    }
    // The rename and the arming of what undoes it happen as one.
    const SignalsBlocked blocked;
    const int renamed = p.options.replace
                            ? renameat(p.folder, p.temp.c_str(), p.folder, p.target.c_str())
                            : rename_no_replace(p.folder, p.temp.c_str(), p.target.c_str());
    if (renamed != 0) {
        error = errno == EEXIST ? make_error_code(FileError::exists) : last_system_error();
        discard();
        return error;
    }
    p.temp.clear();
    p.committed = true;
    // The rename itself lasts once the folder is on the disk. Its failure
    // changes nothing of what is now in place, so it is not reported.
    if (p.options.sync_folder || !p.in_given_folder) {
        (void)fsync(p.folder);
    }
    if (kind == Commit::undoable && !p.replaces) {
        p.pending.arm(p.folder, p.target, false);
    } else {
        p.pending.disarm();
    }
    return {};
}

void OutputFile::discard() {
    platform_->close_all();
    platform_->committed = false;
    platform_->replaces = false;
}

bool OutputFile::replaces() const { return platform_->replaces; }

std::error_code OutputFile::undo() {
    Platform& p = *platform_;
    std::error_code error;
    if (p.committed && !p.replaces && unlinkat(p.folder, p.target.c_str(), 0) != 0) {
        error = last_system_error();
    }
    discard();
    return error;
}

void OutputFile::settle() {
    platform_->pending.disarm();
    platform_->committed = false;
}

}  // namespace pet
