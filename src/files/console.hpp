// Writing lines to standard output so that their reader can read them.
//
// petpack's Japanese messages are Shift_JIS bytes, and that is what a file,
// a pipe, a terminal of another character set and a Japanese Windows console
// receive, unchanged (with CR LF on Windows). A terminal that shows Unicode
// receives the same text as Unicode instead: a Windows console through
// WriteConsoleW, under every code page, and elsewhere a terminal whose
// locale's character set is UTF-8.
#pragma once

#include <string_view>

namespace pet {

// One line of text in the two forms it may be written in.
struct ConsoleLine {
    std::string_view bytes;    // as a file or a pipe receives it
    std::string_view unicode;  // UTF-8, as a terminal that shows Unicode shows it
};

// Whether standard output is a terminal that shows Unicode; decided once.
bool output_shows_unicode();

// Writes the line and a newline to standard output.
void write_line(const ConsoleLine& line);

// Whether a console window would close with the process before its message
// is read: standard output is the console, and no other process is attached
// to it, as when the program was started from Explorer and got a console of
// its own.
constexpr bool window_closes_with_process(bool output_is_console, unsigned long console_processes) {
    return output_is_console && console_processes == 1;
}

// After a message: where the window would close with the process, asks for a
// key on the console and waits for it. Does nothing elsewhere, and nothing
// off Windows.
void keep_window_for_message();

}  // namespace pet
