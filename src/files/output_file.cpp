#include "files/output_file.hpp"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace petpack {
namespace {

namespace fs = std::filesystem;

// As many links as Linux follows in one path lookup before it gives up.
constexpr int kMaxLinkDepth = 40;
// Each attempt tries a new name; only an existing file of that name makes it
// try again.
constexpr int kMaxNameAttempts = 100;

fs::path target_path;
fs::path temp_path;
std::FILE* stream = nullptr;

#ifdef _WIN32

int process_id() { return _getpid(); }

// Windows refuses to open or replace a file while another process holds it in
// a conflicting way, even for a moment: a concurrent run checking or replacing
// pet.ZRV, a virus scanner. Such refusals are retried for half a second before
// they count.
constexpr int kBusyRetries = 50;
constexpr DWORD kBusyWaitMilliseconds = 10;

template <typename Attempt>
bool retry_while_busy(Attempt attempt) {
    for (int retry = 0;; ++retry) {
        if (attempt()) {
            return true;
        }
        const DWORD error = GetLastError();
        if (retry == kBusyRetries ||
            (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) {
            return false;
        }
        Sleep(kBusyWaitMilliseconds);
    }
}

// A read-only file or a directory is refused at once. Any other file must
// open for writing; the open shares everything, so that it never stands in
// the way of a concurrent run's replace.
bool existing_file_is_writable(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return false;
    }
    return retry_while_busy([&path] {
        const HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(probe);
        return true;
    });
}

// The C runtime's fopen ignores the "x" mode here, so the exclusive create is
// done on a descriptor.
std::FILE* create_exclusive(const fs::path& path) {
    const int fd =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
        _wremove(path.c_str());
    }
    return file;
}

// C rename refuses to replace an existing file on Windows.
bool replace_file(const fs::path& from, const fs::path& to) {
    return retry_while_busy([&from, &to] {
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    });
}

#else

int process_id() { return static_cast<int>(getpid()); }

bool existing_file_is_writable(const fs::path& path) {
    std::FILE* probe = std::fopen(path.c_str(), "r+b");
    if (probe == nullptr) {
        return false;
    }
    std::fclose(probe);
    return true;
}

// "x" makes the create exclusive: it fails on any existing name, a dangling
// symbolic link included.
std::FILE* create_exclusive(const fs::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool replace_file(const fs::path& from, const fs::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

#endif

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

bool target_is_writable(const fs::path& path) {
    std::error_code error;
    return !fs::exists(fs::symlink_status(path, error)) || existing_file_is_writable(path);
}

// The first name comes from the process id and the clock, so that runs at
// the same moment try different names; each later attempt steps on by an odd
// constant, which visits every 32-bit suffix before repeating one.
std::FILE* create_temp_beside(const fs::path& target) {
    constexpr std::uint32_t kStep = 0x9e3779b9;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    auto suffix_number =
        static_cast<std::uint32_t>(process_id()) * kStep ^ static_cast<std::uint32_t>(ticks);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt, suffix_number += kStep) {
        char suffix[sizeof ".12345678.tmp"];
        std::snprintf(suffix, sizeof suffix, ".%08lx.tmp",
                      static_cast<unsigned long>(suffix_number));
        temp_path = target;
        temp_path += suffix;
        errno = 0;
        if (std::FILE* file = create_exclusive(temp_path)) {
            return file;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    temp_path.clear();
    return nullptr;
}

void remove_temp() {
    std::error_code ignored;
    fs::remove(temp_path, ignored);
    temp_path.clear();
}

}  // namespace

std::FILE* open_output(const char* name) {
    target_path = resolve_links(name);
    if (target_path.empty() || !target_is_writable(target_path)) {
        return nullptr;
    }
    stream = create_temp_beside(target_path);
    return stream;
}

bool commit_output() {
    bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    written = std::fclose(stream) == 0 && written;
    stream = nullptr;
    if (written && replace_file(temp_path, target_path)) {
        temp_path.clear();
        return true;
    }
    remove_temp();
    return false;
}

void discard_output() {
    if (stream != nullptr) {
        std::fclose(stream);
        stream = nullptr;
        remove_temp();
    }
}

}  // namespace petpack
