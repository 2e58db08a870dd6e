#include "studio/browser.hpp"

#include <string_view>

#include "files/temp_file.hpp"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>
#endif

namespace studio {
namespace {

namespace fs = std::filesystem;

constexpr char kPageName[] = "open.html";

// The page the browser is given: it goes on to the address at once, and
// holds a link to it for a browser that does not. The address is the
// studio's own, digits and hexadecimal digits, never anything a request
// brought.
std::string leading_page(const std::string& address) {
    return "<!doctype html>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"referrer\" content=\"no-referrer\">\n"
           "<meta http-equiv=\"refresh\" content=\"0; url=" +
           address + "\">\n<title>petkit studio</title>\n<a href=\"" + address +
           "\">petkit studio</a>\n";
}

}  // namespace

#ifdef _WIN32

struct BrowserOpening::Parts {
    fs::path folder;
};

BrowserOpening::BrowserOpening() : parts_(std::make_unique<Parts>()) {}

BrowserOpening::~BrowserOpening() { done(); }

// The user's temporary folder is the user's alone, and every browser reads it.
void BrowserOpening::open(const std::string& address, const fs::path& /*folder*/, Failed failed) {
    const auto cannot_write = [&failed](DWORD code) {
        failed({Failure::Kind::page,
                {},
                0,
                std::error_code(static_cast<int>(code), std::system_category())});
    };
    std::wstring temp(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (length == 0 || length > temp.size()) {
        return cannot_write(GetLastError());
    }
    temp.resize(length);
    for (int attempt = 0; attempt < pet::kMaxTempNameAttempts && parts_->folder.empty();
         ++attempt) {
        const fs::path folder =
            fs::path(temp) / (L"petkit-studio-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(attempt));
        if (CreateDirectoryW(folder.c_str(), nullptr) != 0) {
            parts_->folder = folder;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return cannot_write(GetLastError());
        }
    }
    if (parts_->folder.empty()) {
        return cannot_write(ERROR_ALREADY_EXISTS);
    }
    const fs::path page = parts_->folder / kPageName;
    const HANDLE file = CreateFileW(page.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return cannot_write(GetLastError());
    }
    const std::string text = leading_page(address);
    DWORD written = 0;
    const bool whole =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
        written == text.size();
    const DWORD write_error = whole ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    if (!whole) {
        return cannot_write(write_error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : write_error);
    }
    // ShellExecute answers a number above 32, or the reason it failed.
    constexpr INT_PTR kLastFailure = 32;
    const INT_PTR opened = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (opened <= kLastFailure) {
        failed({Failure::Kind::status, "ShellExecute", static_cast<int>(opened), {}});
    }
}

void BrowserOpening::done() {
    if (!parts_->folder.empty()) {
        std::error_code ignored;
        fs::remove_all(parts_->folder, ignored);
        parts_->folder.clear();
    }
}

#else

struct BrowserOpening::Parts {
    int parent = -1;  // the folder that holds ours
    int folder = -1;
    std::string folder_name;
    pet::PendingRemoval folder_removal;
    pet::PendingRemoval page_removal;
};

BrowserOpening::BrowserOpening() : parts_(std::make_unique<Parts>()) {}

BrowserOpening::~BrowserOpening() { done(); }

namespace {

constexpr char kOpener[] = "xdg-open";

// Whether a folder, open as `descriptor`, is the user's alone: theirs, and
// no one else may add to it or take from it, so that no one can put a
// folder of theirs in the place of ours between its making and the
// browser's reading.
bool users_alone(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether `path` is in the home folder below a folder that is not hidden:
// what a browser packaged as a snap may read.
bool snap_reads(const fs::path& path, const fs::path& home) {
    const fs::path rest = path.lexically_relative(home);
    if (rest.empty() || rest == ".") {
        return false;
    }
    const std::string first = rest.begin()->string();
    return first != ".." && first.front() != '.';
}

// Where the page's folder may go, best first, and the start of its name.
struct Place {
    std::string parent;
    std::string prefix;
    // The temporary folder is everyone's, but no one may take another's
    // folder from it; any other must be the user's alone.
    bool shared = false;
};

std::vector<Place> places_for(const fs::path& served) {
    std::vector<Place> places;
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') {
        const fs::path home_path = fs::path(home).lexically_normal();
        std::error_code error;
        fs::path full = fs::absolute(served, error).lexically_normal();
        if (!full.has_filename()) {
            full = full.parent_path();
        }
        if (!error && snap_reads(full, home_path)) {
            places.push_back({full.string(), ".petkit-studio-", false});
        }
        places.push_back({home, "petkit-studio-", false});
    }
    const char* tmpdir = std::getenv("TMPDIR");
    places.push_back(
        {tmpdir != nullptr && *tmpdir == '/' ? tmpdir : "/tmp", "petkit-studio-", true});
    return places;
}

}  // namespace

void BrowserOpening::open(const std::string& address, const fs::path& served, Failed failed) {
    Parts& p = *parts_;
    const auto cannot_write = [&failed](int code) {
        failed({Failure::Kind::page, {}, 0, std::error_code(code, std::generic_category())});
    };
    // mkdtemp makes it with no permission for anyone but its owner, under
    // a name no one can guess; it is armed for removal as it is made.
    std::string made;
    int last_error = ENOENT;
    for (const Place& place : places_for(served)) {
        const int parent = ::open(place.parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0) {
            last_error = errno;
            continue;
        }
        if (!place.shared && !users_alone(parent)) {
            ::close(parent);
            last_error = EACCES;
            continue;
        }
        std::string name = place.parent + "/" + place.prefix + "XXXXXX";
        const pet::SignalsBlocked blocked;
        if (mkdtemp(name.data()) == nullptr) {
            last_error = errno;
            ::close(parent);
            continue;
        }
        p.parent = parent;
        p.folder_name = name.substr(name.rfind('/') + 1);
        p.folder_removal.arm(p.parent, p.folder_name, true);
        made = name;
        break;
    }
    if (made.empty()) {
        return cannot_write(last_error);
    }
    p.folder =
        openat(p.parent, p.folder_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (p.folder < 0) {
        return cannot_write(errno);
    }
    int page = -1;
    {
        const pet::SignalsBlocked blocked;
        page = openat(p.folder, kPageName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
        if (page >= 0) {
            p.page_removal.arm(p.folder, kPageName, false);
        }
    }
    if (page < 0) {
        return cannot_write(errno);
    }
    const std::string text = leading_page(address);
    const bool whole = write(page, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int write_error = whole ? 0 : errno;
    if (::close(page) != 0 || !whole) {
        return cannot_write(write_error != 0 ? write_error : EIO);
    }

    // xdg-open with the page's path, its output to nowhere: the browser it
    // starts may outlive the studio.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                         fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    std::string program = kOpener;
    std::string argument = made + "/" + kPageName;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, kOpener, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == ENOENT) {
        return failed({Failure::Kind::missing, kOpener, 0, {}});
    }
    if (spawned != 0) {
        return cannot_write(spawned);
    }
    // xdg-open may be the browser itself, alive for as long as it is: it is
    // waited for beside the studio, never in its way.
    std::thread([child, failed = std::move(failed)] {
        int status = 0;
        pid_t ended = -1;
        do {
            ended = waitpid(child, &status, 0);
        } while (ended < 0 && errno == EINTR);
        if (ended != child) {
            return;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            failed({Failure::Kind::status, kOpener, WEXITSTATUS(status), {}});
        } else if (WIFSIGNALED(status)) {
            failed({Failure::Kind::signal, kOpener, WTERMSIG(status), {}});
        }
    }).detach();
}

void BrowserOpening::done() {
    Parts& p = *parts_;
    if (p.folder >= 0) {
        unlinkat(p.folder, kPageName, 0);
        p.page_removal.disarm();
        ::close(p.folder);
        p.folder = -1;
    }
    if (p.parent >= 0) {
        if (!p.folder_name.empty()) {
            unlinkat(p.parent, p.folder_name.c_str(), AT_REMOVEDIR);
            p.folder_removal.disarm();
        }
        ::close(p.parent);
        p.parent = -1;
    }
}

#endif

}  // namespace studio
