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
#include <unistd.h>

#include <cstdlib>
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

// The user's temporary folder is the user's alone.
bool BrowserOpening::open(const std::string& address) {
    std::wstring temp(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (length == 0 || length > temp.size()) {
        return false;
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
            return false;
        }
    }
    if (parts_->folder.empty()) {
        return false;
    }
    const fs::path page = parts_->folder / kPageName;
    const HANDLE file = CreateFileW(page.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::string text = leading_page(address);
    DWORD written = 0;
    const bool whole =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
        written == text.size();
    CloseHandle(file);
    return whole && reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", page.c_str(), nullptr,
                                                            nullptr, SW_SHOWNORMAL)) > 32;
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

bool BrowserOpening::open(const std::string& address) {
    Parts& p = *parts_;
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string parent = tmpdir != nullptr && *tmpdir == '/' ? tmpdir : "/tmp";
    p.parent = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (p.parent < 0) {
        return false;
    }
    // mkdtemp makes it with no permission for anyone but its owner, under
    // a name no one can guess; it is armed for removal as it is made.
    std::string made = parent + "/petkit-studio-XXXXXX";
    {
        const pet::SignalsBlocked blocked;
        if (mkdtemp(made.data()) == nullptr) {
            return false;
        }
        p.folder_name = made.substr(made.rfind('/') + 1);
        p.folder_removal.arm(p.parent, p.folder_name, true);
    }
    p.folder =
        openat(p.parent, p.folder_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (p.folder < 0) {
        return false;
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
        return false;
    }
    const std::string text = leading_page(address);
    const bool whole = write(page, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(page) == 0;
    if (!whole || !closed) {
        return false;
    }

    // xdg-open with the page's path, its output to nowhere: the browser it
    // starts may outlive the studio.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                         fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    std::string program = "xdg-open";
    std::string argument = made + "/" + kPageName;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "xdg-open", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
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
