/*
 * Writes lines to standard output or standard error in whichever form the reader can show. On
 * Windows a stream counts as a console only when GetConsoleMode accepts its handle, and a console
 * is written UTF-16 through WriteConsoleW. Elsewhere the choice rests on isatty and on the
 * character set parsed once from the locale variables. The Windows side also enables colour
 * escapes and can hold a window it owns open until a key is pressed.
 */
#include "files/console.hpp"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#endif

namespace pet {
namespace {

std::FILE* file_of(Stream stream) { return stream == Stream::output ? stdout : stderr; }

#ifdef _WIN32

// A file or pipe handle fails GetConsoleMode, so only a real console gives a non-null handle;
// callers test for nullptr alone.
HANDLE console_of(Stream stream) {
    const HANDLE handle =
        GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)
               ? handle
               : nullptr;
}

// Asks MultiByteToWideChar for the UTF-16 length first, then converts into a string of exactly
// that length. An empty line converts to nothing, so only the newline is written.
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

#else

// The character set the locale names, read from the environment as
// setlocale() would choose it (LC_ALL, then LC_CTYPE, then LANG), without
// loading the locale: a check would spend more on that than on its work.
bool locale_is_utf8() {
    // Computed once on the first call, so changes to the environment after that are not seen.
    static const bool utf8 = [] {
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value == nullptr || *value == '\0') {
                continue;
            }
            // The first non-empty variable decides, even when it names no character set: "C" has
            // no dot and gives false.
            std::string name(value);
            for (char& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // Example: "en_US.UTF-8@euro" lowercases to "en_us.utf-8@euro", with its dot at 5, and
            // the substring up to '@' is "utf-8". Without '@', find gives npos and substr stops at
            // the end.
            const std::size_t dot = name.find('.');
            const std::string codeset =
                dot == std::string::npos ? "" : name.substr(dot + 1, name.find('@') - dot - 1);
            return codeset == "utf-8" || codeset == "utf8";
        }
        return false;
    }();
    return utf8;
}

#endif

}  // namespace

#ifdef _WIN32

bool is_terminal(Stream stream) { return console_of(stream) != nullptr; }

bool shows_unicode(Stream stream) { return is_terminal(stream); }

// A console gets the Unicode form whatever the encoding. Flushing the C stream first keeps text
// still buffered from fwrite ahead of the direct console write.
void write_line(const ConsoleLine& line, Stream stream, Encoding encoding) {
    if (const HANDLE console = console_of(stream)) {
        std::fflush(file_of(stream));
        write_console(console, line.unicode);
        return;
    }
    const std::string_view text = encoding == Encoding::locale ? line.unicode : line.bytes;
    std::fwrite(text.data(), 1, text.size(), file_of(stream));
    std::fputc('\n', file_of(stream));
}

bool enable_colours(Stream stream) {
    const HANDLE console = console_of(stream);
    DWORD mode = 0;
    return console != nullptr && GetConsoleMode(console, &mode) != 0 &&
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// With a buffer of one, GetConsoleProcessList still returns how many processes share the console.
bool has_own_window() {
    DWORD process = 0;
    return window_closes_with_process(is_terminal(Stream::output),
                                      GetConsoleProcessList(&process, 1));
}

void keep_window_for_message(std::string_view prompt) {
    if (!has_own_window()) {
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
        FlushConsoleInputBuffer(console_in) != 0 && write_console(console_out, prompt)) {
        INPUT_RECORD input{};
        DWORD read = 0;
        // Waits for a key going down, or for the read to fail, so a release left over from earlier
        // does not end it.
        while (ReadConsoleInputW(console_in, &input, 1, &read) != 0 &&
               !(read == 1 && input.EventType == KEY_EVENT && input.Event.KeyEvent.bKeyDown)) {
        }
    }
    // Each handle is closed on its own, since one may have opened while the other failed.
    if (console_out != INVALID_HANDLE_VALUE) {
        CloseHandle(console_out);
    }
    if (console_in != INVALID_HANDLE_VALUE) {
        CloseHandle(console_in);
    }
}

#else

bool is_terminal(Stream stream) {
    return isatty(stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO) != 0;
}

bool shows_unicode(Stream stream) { return is_terminal(stream) && locale_is_utf8(); }

void write_line(const ConsoleLine& line, Stream stream, Encoding encoding) {
    // The locale encoding trusts the locale even for pipes and files, while the other needs a
    // terminal as well.
    const bool utf8 = encoding == Encoding::locale ? locale_is_utf8() : shows_unicode(stream);
    const std::string_view text = utf8 ? line.unicode : line.bytes;
    std::fwrite(text.data(), 1, text.size(), file_of(stream));
    std::fputc('\n', file_of(stream));
}

bool enable_colours(Stream stream) { return is_terminal(stream); }

bool has_own_window() { return false; }

void keep_window_for_message(std::string_view) {}

#endif

}  // namespace pet
