#include "files/output_file.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cwctype>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pet {
namespace {

namespace fs = std::filesystem;

// Each attempt tries a new name; only an existing file of that name makes it
// try again.
constexpr int kMaxNameAttempts = 100;
constexpr char kTempNameFormat[] = "petpack-%08lx.tmp";
constexpr std::size_t kTempNameSize = sizeof "petpack-12345678.tmp";

int process_id();

// The first name comes from the process id and the clock, so that runs at
// the same moment try different names; each later attempt steps on by an odd
// constant, which visits every 32-bit suffix before repeating one.
class TempNames {
public:
    TempNames() {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        number_ =
            static_cast<std::uint32_t>(process_id()) * kStep ^ static_cast<std::uint32_t>(ticks);
    }
    // Writes the next name, with its terminating 00, into name.
    void next(char (&name)[kTempNameSize]) {
        std::snprintf(name, sizeof name, kTempNameFormat, static_cast<unsigned long>(number_));
        number_ += kStep;
    }

private:
    static constexpr std::uint32_t kStep = 0x9e3779b9;
    std::uint32_t number_;
};

#ifdef _WIN32

int process_id() { return _getpid(); }

// Windows refuses to open, replace or remove a file while another process
// holds it in a conflicting way, even for a moment: a concurrent run checking
// or replacing pet.ZRV, a virus scanner. Such refusals are retried for half a
// second before they count.
constexpr int kBusyRetries = 50;
constexpr DWORD kBusyWaitMilliseconds = 10;

bool is_busy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

template <typename Attempt>
bool retry_while_busy(Attempt attempt) {
    for (int retry = 0;; ++retry) {
        if (attempt()) {
            return true;
        }
        if (retry == kBusyRetries || !is_busy(GetLastError())) {
            return false;
        }
        Sleep(kBusyWaitMilliseconds);
    }
}

// The file a name finally stands for, through any symbolic links, or the name
// itself when nothing is there yet.
fs::path final_path(const fs::path& name) {
    const HANDLE file =
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return name;
    }
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= path.size()) {
        path.resize(length);
        length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(file);
    if (length == 0 || length >= path.size()) {
        return name;
    }
    path.resize(length);
    return path;
}

// A replace needs to delete the old file: a program that holds it open
// without sharing deletion (as a C program's fopen does) would make the
// replace fail, so such a file counts as not writable.
bool can_replace(const fs::path& target) {
    return retry_while_busy([&target] {
        const HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(probe);
        return true;
    });
}

// ReplaceFileW takes several steps, moving the old file aside first, so two
// runs replacing one file at once could each spoil the other's replace. Runs
// take turns through a mutex named after the file.
class ReplaceTurn {
public:
    explicit ReplaceTurn(const fs::path& target) {
        std::uint64_t hash = 0xcbf29ce484222325;  // FNV-1a of the lower-case name
        for (const wchar_t c : target.wstring()) {
            hash = (hash ^ static_cast<std::uint64_t>(towlower(c))) * 0x100000001b3;
        }
        wchar_t name[64];
        std::swprintf(name, std::size(name), L"Local\\petpack-replace-%016llx",
                      static_cast<unsigned long long>(hash));
        mutex_ = CreateMutexW(nullptr, FALSE, name);
        if (mutex_ != nullptr) {
            WaitForSingleObject(mutex_, INFINITE);  // abandoned by a dead run: ours now
        }
    }
    ~ReplaceTurn() {
        if (mutex_ != nullptr) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
        }
    }
    ReplaceTurn(const ReplaceTurn&) = delete;
    ReplaceTurn& operator=(const ReplaceTurn&) = delete;

private:
    HANDLE mutex_ = nullptr;
};

bool mark_for_deletion(HANDLE file, bool marked) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// Others may read the temporary file but not delete or rename it, so that
// nothing keeps it from going; it is marked for deletion at once.
std::FILE* create_temp(const fs::path& folder, fs::path& temp) {
    TempNames names;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        char name[kTempNameSize];
        names.next(name);
        temp = folder / name;
        const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            break;
        }
        if (!mark_for_deletion(file, true)) {
            CloseHandle(file);
            DeleteFileW(temp.c_str());
            break;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            break;
        }
        if (std::FILE* stream = _fdopen(fd, "wb")) {
            return stream;
        }
        _close(fd);
        break;
    }
    temp.clear();
    return nullptr;
}

}  // namespace

bool OutputFile::open(const fs::path& name) {
    discard();
    target_ = final_path(name);
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    replaces_ = attributes != INVALID_FILE_ATTRIBUTES;
    if (replaces_ && ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0 ||
                      !can_replace(target_))) {
        return false;
    }
    fs::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    stream_ = create_temp(folder, temp_);
    return stream_ != nullptr;
}

OutputFile::Commit OutputFile::commit() {
    bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream_)));
    written = mark_for_deletion(file, false) && written;
    written = std::fclose(stream_) == 0 && written;
    stream_ = nullptr;
    if (!written) {
        remove_temp();
        return Commit::write_failed;
    }
    // ReplaceFileW gives the new file the old one's attributes and security.
    const ReplaceTurn turn(target_);
    DWORD error = ERROR_SUCCESS;
    const bool replaced = retry_while_busy([this, &error] {
        const BOOL done =
            replaces_ ? ReplaceFileW(target_.c_str(), temp_.c_str(), nullptr,
                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                      : MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING);
        error = done ? ERROR_SUCCESS : GetLastError();
        if (error == ERROR_FILE_NOT_FOUND && replaces_) {
            // The old file went away since the output was opened.
            replaces_ = false;
        }
        SetLastError(error);
        return done != 0;
    });
    if (replaced) {
        temp_.clear();
        return Commit::done;
    }
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The old file is gone and the new one has its temporary name: it
        // must not be lost as well.
        if (MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
            temp_.clear();
            return Commit::done;
        }
        temp_.clear();
        return Commit::write_failed;
    }
    remove_temp();
    return is_busy(error) ? Commit::target_busy : Commit::write_failed;
}

void OutputFile::discard() {
    if (stream_ != nullptr) {
        // The file is still marked for deletion: closing it removes it.
        std::fclose(stream_);
        stream_ = nullptr;
        temp_.clear();
    }
}

void OutputFile::remove_temp() {
    retry_while_busy([this] { return DeleteFileW(temp_.c_str()) != 0; });
    temp_.clear();
}

#else

int process_id() { return static_cast<int>(getpid()); }

// As many links as Linux follows in one path lookup before it gives up.
constexpr int kMaxLinkDepth = 40;

// Returns the file that a chain of symbolic links starting at path ends at
// (path itself if it is no link), or an empty path for a broken chain.
fs::path resolve_links(fs::path path) {
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            return path;
        }
        const fs::path link = fs::read_symlink(path, error);
        if (error) {
            return {};
        }
        path = path.parent_path() / link;
    }
    return {};
}

// Temporary files that a signal must remove, each named in an open folder.
// A slot's folder and name are set before it is armed and kept until it is
// disarmed, so that the handler never sees half a name.
struct PendingTemp {
    volatile std::sig_atomic_t armed = 0;
    int directory = -1;
    char name[kTempNameSize] = {};
};
constexpr std::size_t kMaxPending = 4;
PendingTemp pending[kMaxPending];

extern "C" void remove_pending_and_reraise(int signal_number) {
    for (const PendingTemp& slot : pending) {
        if (slot.armed != 0) {
            unlinkat(slot.directory, slot.name, 0);
        }
    }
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
    for (const int signal_number : {SIGHUP, SIGINT, SIGTERM}) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = remove_pending_and_reraise;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

int take_pending_slot(int directory) {
    for (std::size_t slot = 0; slot < kMaxPending; ++slot) {
        if (pending[slot].armed == 0 && pending[slot].directory < 0) {
            pending[slot].directory = directory;
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void arm(PendingTemp& slot) {
    install_signal_handlers();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.armed = 1;
}

void release(PendingTemp& slot) {
    slot.armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.directory = -1;
}

// Creates the temporary file in the slot's folder under a new name, which the
// slot keeps, and arms the slot. It is armed only once the file is there, so
// that a signal never removes another run's file of the same name.
int create_temp(PendingTemp& slot) {
    TempNames names;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        names.next(slot.name);
        const int fd = openat(slot.directory, slot.name,
                              O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            arm(slot);
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return -1;
}

}  // namespace

bool OutputFile::open(const fs::path& name) {
    discard();
    target_ = resolve_links(name);
    if (target_.empty()) {
        return false;
    }
    // Whether the target may be written is asked of the system without
    // opening it, which a file watcher would report and a device would act on.
    struct stat old {};
    replaces_ = lstat(target_.c_str(), &old) == 0;
    if (!replaces_ && errno != ENOENT) {
        return false;
    }
    if (replaces_ &&
        (S_ISDIR(old.st_mode) || faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)) {
        return false;
    }
    if (replaces_ && !S_ISREG(old.st_mode)) {
        // A FIFO's open waits for a reader, as a plain overwrite's would.
        const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        stream_ = fd >= 0 ? fdopen(fd, "wb") : nullptr;
        if (stream_ == nullptr && fd >= 0) {
            close(fd);
        }
        direct_ = stream_ != nullptr;
        return direct_;
    }

    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    directory_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    pending_ = directory_ >= 0 ? take_pending_slot(directory_) : -1;
    if (pending_ < 0) {
        discard();
        return false;
    }
    PendingTemp& slot = pending[pending_];
    const int fd = create_temp(slot);
    if (fd < 0) {
        discard();
        return false;
    }
    temp_ = slot.name;
    // The owner first, as a change of owner may clear permission bits; the
    // process's own rights decide whether the owner can be kept. What the
    // new file has already is left alone.
    struct stat made {};
    if (replaces_ && fstat(fd, &made) == 0) {
        if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
            (void)fchown(fd, old.st_uid, old.st_gid);
        }
        constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
        if ((made.st_mode & kPermissionBits) != (old.st_mode & kPermissionBits) &&
            fchmod(fd, old.st_mode & kPermissionBits) != 0) {
            close(fd);
            discard();
            return false;
        }
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        close(fd);
        discard();
        return false;
    }
    return true;
}

OutputFile::Commit OutputFile::commit() {
    bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    written = std::fclose(stream_) == 0 && written;
    stream_ = nullptr;
    if (direct_) {
        direct_ = false;
        return written ? Commit::done : Commit::write_failed;
    }
    if (written &&
        renameat(directory_, temp_.c_str(), directory_, target_.filename().c_str()) == 0) {
        temp_.clear();
    } else {
        written = false;
    }
    discard();
    return written ? Commit::done : Commit::write_failed;
}

void OutputFile::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    direct_ = false;
    if (!temp_.empty()) {
        remove_temp();
    }
    if (pending_ >= 0) {
        release(pending[pending_]);
        pending_ = -1;
    }
    if (directory_ >= 0) {
        close(directory_);
        directory_ = -1;
    }
}

void OutputFile::remove_temp() {
    unlinkat(directory_, temp_.c_str(), 0);
    temp_.clear();
}

#endif

bool write_whole_file(const fs::path& name, std::string_view bytes) {
    OutputFile output;
    return output.open(name) &&
           std::fwrite(bytes.data(), 1, bytes.size(), output.stream()) == bytes.size() &&
           output.commit() == OutputFile::Commit::done;
}

}  // namespace pet
