#include "files/temp_file.hpp"

#include <chrono>
#include <cstdio>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace pet {
namespace {

int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

}  // namespace

TempNames::TempNames() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    number_ = static_cast<std::uint32_t>(process_id()) * kStep ^ static_cast<std::uint32_t>(ticks);
}

namespace {

constexpr std::string_view kTempPrefix = "petpack-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempDigits = 8;

}  // namespace

std::string TempNames::next() {
    char name[sizeof "petpack-12345678.tmp"];
    static_assert(sizeof name == kTempPrefix.size() + kTempDigits + kTempSuffix.size() + 1,
                  "the name's parts fill it");
    std::snprintf(name, sizeof name, "petpack-%08lx.tmp", static_cast<unsigned long>(number_));
    number_ += kStep;
    return name;
}

bool is_temp_name(std::string_view name) {
    return name.size() == kTempPrefix.size() + kTempDigits + kTempSuffix.size() &&
           name.substr(0, kTempPrefix.size()) == kTempPrefix &&
           name.substr(kTempPrefix.size() + kTempDigits) == kTempSuffix &&
           name.substr(kTempPrefix.size(), kTempDigits).find_first_not_of("0123456789abcdef") ==
               std::string_view::npos;
}

#ifdef _WIN32

// A live run's temporary file is open without delete sharing, so that the
// open asking for deletion fails; or it is marked for deletion already,
// which refuses every open. A file opened here is no live run's, and is
// marked for deletion as it is closed. A link or a folder of the name is
// left alone.
std::size_t remove_left_temp_files(const Folder& folder) {
    std::size_t removed = 0;
    for (const std::string& name : folder.names()) {
        if (!is_temp_name(name)) {
            continue;
        }
        const HANDLE file =
            CreateFileW(folder.full_path(name).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            continue;
        }
        BY_HANDLE_FILE_INFORMATION information{};
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        if (GetFileInformationByHandle(file, &information) != 0 &&
            (information.dwFileAttributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
            SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                       sizeof disposition) != 0) {
            ++removed;
        }
        CloseHandle(file);
    }
    return removed;
}

#else

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file `fd` opened still has the name: another run's sweep may
// have taken its lock first, and removed it.
bool still_named(int folder, const std::string& name, int fd) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 &&
           fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_file(opened, named);
}

// Whether `fd` now holds the lock of the file it opened, still named so.
// Where the file system keeps no locks (some network shares), the file is
// had without one, as before there were locks, and no sweep removes it,
// since none can take its lock either.
bool held_at(int folder, const std::string& name, int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return false;
    }
    return still_named(folder, name, fd);
}

}  // namespace

// A file whose lock can be taken is no live run's, and is removed while the
// lock is held, if it still has the name. The open neither follows a link
// nor waits on a FIFO; anything but a regular file is left alone.
std::size_t remove_left_temp_files(const Folder& folder) {
    std::size_t removed = 0;
    for (const std::string& name : folder.names()) {
        if (!is_temp_name(name)) {
            continue;
        }
        const int fd = openat(folder.fd(), name.c_str(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(folder.fd(), name, fd) &&
            unlinkat(folder.fd(), name.c_str(), 0) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

#endif

#ifndef _WIN32

// The list of armed removals, newest first, and the handler that walks it.
struct PendingList {
    static inline PendingRemoval* volatile head = nullptr;

    static void link(PendingRemoval& removal) {
        removal.next_ = head;
        removal.previous_ = nullptr;
        if (head != nullptr) {
            head->previous_ = &removal;
        }
        head = &removal;
    }

    static void unlink(PendingRemoval& removal) {
        if (removal.previous_ != nullptr) {
            removal.previous_->next_ = removal.next_;
        } else {
            head = removal.next_;
        }
        if (removal.next_ != nullptr) {
            removal.next_->previous_ = removal.previous_;
        }
        removal.next_ = removal.previous_ = nullptr;
    }

    static void remove_all() {
        for (const PendingRemoval* at = head; at != nullptr; at = at->next_) {
            unlinkat(at->folder_, at->name_.c_str(), at->is_folder_ ? AT_REMOVEDIR : 0);
        }
    }
};

namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void remove_pending_and_reraise(int signal_number) {
    PendingList::remove_all();
    // The signal is blocked while its handler runs: raised again, it ends the
    // process as it would have without a handler once the handler returns.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// A signal that the process was started to ignore (nohup) stays ignored.
void install_signal_handlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // A write past the file size limit (ulimit -f) then fails with EFBIG,
    // and is reported and cleaned up as any failed write, instead of ending
    // the process with its temporary files in place.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal_number : kEndingSignals) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = remove_pending_and_reraise;
        sigemptyset(&action.sa_mask);
        for (const int blocked : kEndingSignals) {
            sigaddset(&action.sa_mask, blocked);
        }
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

SignalsBlocked::SignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal_number : kEndingSignals) {
        sigaddset(&blocked, signal_number);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

SignalsBlocked::~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void PendingRemoval::arm(int folder, std::string name, bool is_folder) {
    install_signal_handlers();
    const SignalsBlocked blocked;
    if (armed_) {
        PendingList::unlink(*this);
    }
    folder_ = folder;
    name_ = std::move(name);
    is_folder_ = is_folder;
    armed_ = true;
    PendingList::link(*this);
}

void PendingRemoval::disarm() {
    if (!armed_) {
        return;
    }
    const SignalsBlocked blocked;
    PendingList::unlink(*this);
    armed_ = false;
}

// The removal is armed only once the file is there, so that a signal never
// removes another run's file of the same name, and with the signals held
// back until it is.
int create_temp(int folder, std::string& name, PendingRemoval& pending) {
    TempNames names;
    for (int attempt = 0; attempt < kMaxTempNameAttempts; ++attempt) {
        name = names.next();
        // A signal between the create and the arming would leave the file.
        const SignalsBlocked blocked;
        const int fd =
            openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) {
                break;
            }
            continue;
        }
        if (held_at(folder, name, fd)) {
            pending.arm(folder, name, false);
            return fd;
        }
        // Another run's sweep took it before it was held: the file is that
        // run's to remove.
        ::close(fd);
        errno = EEXIST;
    }
    name.clear();
    return -1;
}

#endif

}  // namespace pet
