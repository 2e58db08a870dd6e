// petkit studio: serves the folder's page on this machine and opens it in
// the user's browser.
#include <cstdio>

#include "files/errors.hpp"
#include "files/input.hpp"
#include "files/temp_file.hpp"
#include "format/layout.hpp"
#include "kit/phrases.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "petkit/commands.hpp"
#include "petkit/console.hpp"
#include "studio/browser.hpp"
#include "studio/served_folder.hpp"
#include "studio/server.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace petkit {

namespace fs = std::filesystem;

// On Windows this gives the folder of the running executable; elsewhere it gives ".".
std::string program_folder() {
#ifdef _WIN32
    std::wstring path(32768, L'\0');
    // The call returns the number of characters copied without the terminator, or 0 on failure.
    // Resizing drops the unused zeros, and a failure leaves an empty path.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return messages::path_utf8(fs::path(path).parent_path());
#else
    return ".";
#endif
}

namespace {

// Why the browser did not open, in the user's words.
Message opener_failure(const studio::BrowserOpening::Failure& failure) {
    using Kind = studio::BrowserOpening::Failure::Kind;
    // Each kind names the opener in its own message. The page kind, and any value the switch does
    // not list, falls through to the write failure of failure.error.
    switch (failure.kind) {
        case Kind::missing:
            return message_of(Id::studio_opener_missing, failure.opener);
        case Kind::status:
            return message_of(Id::studio_opener_status, failure.opener, failure.number);
        case Kind::signal:
            return message_of(Id::studio_opener_signal, failure.opener, failure.number);
        case Kind::page:
            break;
    }
    return kit::write_failure(failure.error);
}

}  // namespace

int studio(const StudioArguments& arguments) {
    const fs::path folder = messages::path_from_utf8(arguments.folder);
    const std::string shown = messages::shown_path(folder);
    std::error_code error;
    // When the path is not a directory, fs::exists tells "not a folder" apart from "no folder".
    // The same error object is reused for that check.
    if (!fs::is_directory(folder, error)) {
        complain(message_of(Id::studio_cannot_start,
                            fs::exists(folder, error) ? message_of(Id::studio_not_a_folder, shown)
                                                      : message_of(Id::studio_no_folder, shown)));
        return kProblem;
    }
    studio::ServedFolder served(folder, error);
    if (error) {
        complain(message_of(Id::studio_cannot_start,
                            message_of(Id::cannot_read, shown, kit::read_failure(error))));
        return kProblem;
    }
    // What runs killed outright left is removed before anything is written.
    const std::size_t removed = pet::remove_left_temp_files(served.folder());
    studio::Server server(served, error);
    if (error) {
        complain(message_of(Id::studio_cannot_start, kit::write_failure(error)));
        return kProblem;
    }
    // The user's own terminal shows the whole address, to open by hand.
    say_line(message_of(Id::studio_started, served.name(), server.address()));
    say_line(message_of(Id::studio_how_to_end));
    if (removed != 0) {
        say_line(message_of(Id::temp_files_removed, removed, served.name()));
    }
    // Only a missing template prompts the hint. Any other error opening it says nothing here.
    if (pet::InputFile::open(served.folder(), pet::kTemplateName).error() ==
        pet::FileError::missing) {
        say_line(message_of(Id::studio_no_template));
    }
    // Flushed so the start lines appear before the browser is launched and run blocks.
    std::fflush(stdout);
    studio::BrowserOpening opening;
    if (!arguments.no_open) {
        // The page-open callback is set before opening, and opening is captured by reference. That
        // works because opening lives until run returns.
        server.when_page_opens([&opening] { opening.done(); });
        opening.open(server.address(), folder,
                     [address = server.address()](const studio::BrowserOpening::Failure& failure) {
                         say_line(message_of(Id::studio_browser_not_opened, opener_failure(failure),
                                             address));
                         std::fflush(stdout);
                     });
    }
    // run blocks. Once it returns, the command reports kGood whatever happened while serving.
    server.run();
    return kGood;
}

}  // namespace petkit
