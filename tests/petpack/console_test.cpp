// How a message reaches its reader: Shift_JIS bytes for a file, a pipe or a
// terminal of another character set, UTF-8 for a terminal that shows it; and
// when a console window must wait for a key.
#include "files/console.hpp"

#include <string>

#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

struct TerminalCase {
    const char* name;
    bool terminal;
    const char* locale;  // LC_ALL for the run
    bool unicode;        // the message comes as UTF-8
};

const TerminalCase kTerminals[] = {
    {"pipe, UTF-8 locale", false, "C.UTF-8", false},
    {"terminal, UTF-8 locale", true, "C.UTF-8", true},
    {"terminal, C locale", true, "C", false},
    {"terminal, POSIX locale", true, "POSIX", false},
};

TEST(Console, JapaneseMessagesAreUtf8OnAUtf8Terminal) {
    if (kOnWindows) {
        GTEST_SKIP() << "Windows has no terminals of this kind; under wine, "
                        "tests/wine/under_wine.sh runs petpack.exe in one";
    }
    // The messages as a UTF-8 terminal shows them, spelled out here in the
    // file's own UTF-8.
    struct MessageCase {
        const char* name;
        const char* missing;
        std::string bytes;
        std::string unicode;
    };
    const MessageCase messages[] = {
        {"no template", "org.bin", std::string(kNoTemplate), "org.binがありません。"},
        {"frame 7 missing", "r04.bmp", no_frame_message(7), "画像ファイルの7番目がありません。"},
    };
    for (const TerminalCase& row : kTerminals) {
        for (const MessageCase& message : messages) {
            SCOPED_TRACE(std::string(row.name) + ", " + message.name);
            PetFolder folder;
            folder.write_inputs(make_template(kPlainLead));
            folder.remove(message.missing);
            RunOptions options;
            options.terminal = row.terminal;
            options.environment = {std::string("LC_ALL=") + row.locale};
            const RunResult result = folder.run(options);
            EXPECT_EQ(result.out, (row.unicode ? message.unicode : message.bytes) + "\n");
            EXPECT_EQ(result.status, 1);
        }
    }
}

TEST(Console, WindowWaitsOnlyWhenItWouldCloseWithTheProcess) {
    struct Row {
        const char* name;
        bool output_is_console;
        unsigned long console_processes;
        bool waits;
    };
    const Row rows[] = {
        // Double-clicked in Explorer: a console of its own.
        {"own console", true, 1, true},
        // Started from a Command Prompt or a batch file, which shares it.
        {"shared console", true, 2, false},
        {"output redirected", false, 1, false},
        {"no console at all", false, 0, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(window_closes_with_process(row.output_is_console, row.console_processes),
                  row.waits)
            << row.name;
    }
}

}  // namespace
}  // namespace pet::test
