// Writing lines to standard output or standard error so that their reader
// can read them.
//
// petpack's Japanese messages are Shift_JIS bytes, and that is what a file,
// a pipe, a terminal of another character set and a Japanese Windows console
// receive, unchanged (with CR LF on Windows). A terminal that shows Unicode
// receives the same text as Unicode instead: a Windows console through
// WriteConsoleW, under every code page, and elsewhere a terminal whose
// locale's character set is UTF-8.
//
// petkit's lines are UTF-8 wherever the locale's character set is UTF-8, a
// pipe and a file too, and on Windows always: Unicode on a console, UTF-8
// elsewhere.
#pragma once

#include <string_view>

namespace pet {

// One line of text in the two forms it may be written in.
struct ConsoleLine {
    std::string_view bytes;    // as a file or a pipe receives it
    std::string_view unicode;  // UTF-8, as a terminal that shows Unicode shows it
};

enum class Stream { output, error };

enum class Encoding {
    bytes_unless_terminal,  // petpack's: UTF-8 only to a terminal that shows it
    locale,                 // petkit's: UTF-8 wherever the locale's character set is UTF-8
};

// Whether the stream is a terminal or console that shows Unicode.
bool shows_unicode(Stream stream);

// Whether the stream is a terminal (a console on Windows).
bool is_terminal(Stream stream);

// Writes the line and a newline.
void write_line(const ConsoleLine& line, Stream stream = Stream::output,
                Encoding encoding = Encoding::bytes_unless_terminal);

// Makes a Windows console read the escape sequences of colours; true where
// the stream is a terminal that does.
bool enable_colours(Stream stream);

// Whether a console window would close with the process before its message
// is read: standard output is the console, and no other process is attached
// to it, as when the program was started from Explorer and got a console of
// its own.
constexpr bool window_closes_with_process(bool output_is_console, unsigned long console_processes) {
    return output_is_console && console_processes == 1;
}

// Whether this process has a console window of its own, as a program started
// from Explorer does. Never off Windows.
bool has_own_window();

// After a message: where the window would close with the process, shows the
// prompt (UTF-8) and waits for a key. Does nothing elsewhere, and nothing off
// Windows.
void keep_window_for_message(std::string_view prompt);

}  // namespace pet
