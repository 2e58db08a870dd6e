// petkit studio: serves the folder's page on this machine and opens it in
// the user's browser.
#include <cstdio>

#include "files/errors.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "studio/server.hpp"
#include "studio/workspace.hpp"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#endif

namespace petkit {
namespace {

namespace fs = std::filesystem;

// The address is the studio's own, never anything a request brought.
void open_in_browser(const std::string& address) {
#ifdef _WIN32
    const std::wstring wide = fs::u8path(address).wstring();
    ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                         fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    std::string program = "xdg-open";
    std::string argument = address;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    posix_spawnp(&child, "xdg-open", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
#endif
}

}  // namespace

std::string program_folder() {
#ifdef _WIN32
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    const auto folder = fs::path(path).parent_path().u8string();
    return {folder.begin(), folder.end()};
#else
    return ".";
#endif
}

int studio(const StudioArguments& arguments) {
    const fs::path folder = messages::path_from_utf8(arguments.folder);
    const std::string shown = messages::shown_path(folder);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        complain(say(Id::studio_cannot_start, fs::exists(folder, error)
                                                  ? say(Id::studio_not_a_folder, shown)
                                                  : say(Id::studio_no_folder, shown)));
        return kProblem;
    }
    studio::Workspace workspace(folder);
    studio::Server server(workspace, error);
    if (error) {
        complain(say(Id::studio_cannot_start, kit::reason(error)));
        return kProblem;
    }
    say_line(say(Id::studio_started, shown, server.address()));
    say_line(say(Id::studio_how_to_end));
    std::fflush(stdout);
    if (!arguments.no_open) {
        open_in_browser(server.address());
    }
    server.run();
    return kGood;
}

}  // namespace petkit
