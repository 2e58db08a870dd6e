#include "files/console.hpp"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#endif

namespace pet {
namespace {

#ifdef _WIN32

HANDLE output_console() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return output != INVALID_HANDLE_VALUE && output != nullptr && GetConsoleMode(output, &mode)
               ? output
               : nullptr;
}

bool write_console(HANDLE console, std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    std::wstring text(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), static_cast<int>(text.size()));
    text += L'\n';
    DWORD written = 0;
    return WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written,
                         nullptr) != 0;
}

#endif

}  // namespace

#ifdef _WIN32

bool output_shows_unicode() { return output_console() != nullptr; }

void write_line(const ConsoleLine& line) {
    if (const HANDLE console = output_console()) {
        std::fflush(stdout);
        write_console(console, line.unicode);
        return;
    }
    std::fwrite(line.bytes.data(), 1, line.bytes.size(), stdout);
    std::fputc('\n', stdout);
}

void keep_window_for_message() {
    DWORD process = 0;
    if (!window_closes_with_process(output_console() != nullptr,
                                    GetConsoleProcessList(&process, 1))) {
        return;
    }
    const HANDLE console_out =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE console_in =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // Keys pressed while the run went on do not count; any key pressed once
    // the prompt shows does.
    if (console_out != INVALID_HANDLE_VALUE && console_in != INVALID_HANDLE_VALUE &&
        FlushConsoleInputBuffer(console_in) != 0 &&
        write_console(console_out, "Press any key to close this window.")) {
        INPUT_RECORD input{};
        DWORD read = 0;
        while (ReadConsoleInputW(console_in, &input, 1, &read) != 0 &&
               !(read == 1 && input.EventType == KEY_EVENT && input.Event.KeyEvent.bKeyDown)) {
        }
    }
    if (console_out != INVALID_HANDLE_VALUE) {
        CloseHandle(console_out);
    }
    if (console_in != INVALID_HANDLE_VALUE) {
        CloseHandle(console_in);
    }
}

#else

bool output_shows_unicode() {
    static const bool shows_unicode = [] {
        return isatty(STDOUT_FILENO) != 0 && std::setlocale(LC_CTYPE, "") != nullptr &&
               std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }();
    return shows_unicode;
}

void write_line(const ConsoleLine& line) {
    const std::string_view text = output_shows_unicode() ? line.unicode : line.bytes;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

void keep_window_for_message() {}

#endif

}  // namespace pet
