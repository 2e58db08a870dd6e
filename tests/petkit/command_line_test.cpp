// petkit's command line: help, the version, the language, usage errors
// (exit status 2), and a report that cannot be written (exit status 1).
#include <sstream>
#include <string>

#include "messages/utf8.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

// Builds the command as typed, "petkit" followed by each argument after a space, for trace labels.
// Nothing is quoted.
std::string joined(const std::vector<std::string>& arguments) {
    std::string name = "petkit";
    for (const std::string& argument : arguments) {
        name += " " + argument;
    }
    return name;
}

TEST(CommandLine, HelpAndVersionSucceed) {
    PetFolder folder;
    const RunResult version = folder.run(petkit({"--version"}));
    // The version line goes to standard output, followed by exit 0.
    EXPECT_EQ(version.out, message_line("petkit 1.1.0"));
    EXPECT_EQ(version.status, 0);

    // Each help, and a word only it holds: petkit's lists the commands.
    const std::pair<std::vector<std::string>, std::string> helps[] = {
        {{"--help"}, "studio"}, {{"check", "--help"}, "--quiet"}, {{"unpack", "-h"}, "--salvage"},
        {{"help"}, "studio"},   {{"help", "split"}, "SHEET"},     {{"help", "author"}, "--set"}};
    // help with no command gives petkit's own help, which lists "studio". -h is taken like --help.
    // Every help must leave standard error empty and exit 0.
    for (const auto& [arguments, word] : helps) {
        SCOPED_TRACE(joined(arguments));
        const RunResult help = folder.run(petkit(arguments));
        EXPECT_NE(help.out.find("Usage:"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find(word), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.status, 0);
    }
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
    struct Row {
        std::vector<std::string> arguments;
        std::string said;  // what standard error must hold
    };
    // Misspellings close to a command get a suggestion, and "pack" must at least name the unknown
    // command. Every row is also checked for a raw ESC byte in standard error, so escapes typed by
    // the user must appear as \x1b text.
    const Row rows[] = {
        {{}, "Usage:"},
        {{"chek"}, "petkit has no command \"chek\"; did you mean check?"},
        {{"unpak", "pet.ZRV"}, "did you mean unpack?"},
        {{"pack"}, "petkit has no command \"pack\""},
        {{"help", "frmae"}, "petkit has no command \"frmae\""},
        {{"check", "a", "b"}, "petkit help check shows what petkit check takes"},
        {{"unpack"}, "PET is required"},
        {{"unpack", "pet.ZRV", "--forced"}, "--forced"},
        {{"sheet", ".", "s.png", "--scale", "abc"}, "--scale takes a whole number from 1 to 16"},
        {{"frame", "a.png", "--background", "red"}, "a colour of six hexadecimal digits"},
        {{"--lang", "fr", "check"}, "fr"},
        // What the user typed is shown, never sent to the terminal as it is.
        {{"zz\x1b[7m"}, "petkit has no command \"zz\\x1b[7m\""},
        {{"help", "x\x1b[2J"}, "petkit has no command \"x\\x1b[2J\""},
        {{"check", "a", "b\x1b[2J"}, "b\\x1b[2J"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(joined(row.arguments));
        PetFolder folder;
        const Snapshot before = folder.snapshot();
        const RunResult result = folder.run(petkit(row.arguments));
        // A usage error exits 2, prints nothing on standard output and changes nothing in the
        // folder.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(row.said), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

TEST(CommandLine, SpeaksJapaneseWhereAsked) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string out;
    };
    // Japanese output uses NG where English uses BAD. LC_ALL wins over LANG, LC_MESSAGES alone is
    // enough, --lang wins over the environment in either direction, and --lang is accepted after
    // the command too.
    const Row rows[] = {
        {"LANG",
         {"check", "nothing.ZRV"},
         {"LANG=ja_JP.UTF-8"},
         "NG   nothing.ZRV: ファイルがありません"},
        {"LC_ALL before LANG",
         {"check", "nothing.ZRV"},
         {"LC_ALL=ja_JP.UTF-8", "LANG=en_GB.UTF-8"},
         "NG   nothing.ZRV: ファイルがありません"},
        {"LC_MESSAGES",
         {"check", "nothing.ZRV"},
         {"LC_MESSAGES=ja_JP.UTF-8"},
         "NG   nothing.ZRV: ファイルがありません"},
        {"--lang ja",
         {"--lang", "ja", "check", "nothing.ZRV"},
         {},
         "NG   nothing.ZRV: ファイルがありません"},
        {"--lang en over LANG",
         {"--lang", "en", "check", "nothing.ZRV"},
         {"LANG=ja_JP.UTF-8"},
         "BAD  nothing.ZRV: missing"},
        {"--lang after the command",
         {"check", "nothing.ZRV", "--lang", "ja"},
         {},
         "NG   nothing.ZRV: ファイルがありません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (kOnWindows && !row.environment.empty()) {
            continue;  // Windows asks the user's interface language, not the environment
        }
        PetFolder folder;
        RunOptions options = petkit(row.arguments);
        options.environment = row.environment;
        // The missing file gives exit 1 in both languages.
        expect_unchanged(folder, options, message_line(row.out), 1);
    }
}

// Every kind of usage error the parser finds, in petkit's own words in both
// languages, with the step that helps: the whole of standard error.
TEST(CommandLine, UsageErrorsAreOursInBothLanguages) {
    struct Row {
        std::vector<std::string> arguments;
        std::string english;
        std::string japanese;
    };
    // Without a command the hint points to the command list, not to one command's help.
    const std::string lists =
        "petkit help lists the commands; petkit help COMMAND tells more of one";
    const std::string lists_ja =
        "petkit help でコマンドの一覧を、petkit help "
        "に続けてコマンド名を指定すると各コマンドの詳細を表示します";
    const Row rows[] = {
        {{"--quiet"},
         "petkit: name a command\n" + lists,
         "petkit: コマンドを指定してください\n" + lists_ja},
        {{"check", "--foo"},
         "petkit: the command check has no option --foo\npetkit help check shows what petkit check "
         "takes",
         "petkit: コマンド check に --foo というオプションはありません\npetkit help check で "
         "petkit check の使い方を表示します"},
        {{"frame", "-o"},
         "petkit: --output needs a value after it\npetkit help frame shows what petkit frame takes",
         "petkit: --output の後に値を指定してください\npetkit help frame で petkit frame "
         "の使い方を表示します"},
        {{"check", "--quiet=x"},
         "petkit: --quiet takes no value\npetkit help check shows what petkit check takes",
         "petkit: --quiet には値を付けられません\npetkit help check で petkit check "
         "の使い方を表示します"},
        {{"sheet", "a", "b", "--scale", "1", "--scale", "2"},
         "petkit: give --scale once only\npetkit help sheet shows what petkit sheet takes",
         "petkit: --scale は1回だけ指定してください\npetkit help sheet で petkit sheet "
         "の使い方を表示します"},
        {{"palette", "--force"},
         "petkit: give --force together with --unify\npetkit help palette shows what petkit "
         "palette takes",
         "petkit: --force は --unify と一緒に指定してください\npetkit help palette で petkit "
         "palette の使い方を表示します"},
        {{"sheet", "a", "b", "--scale", "99"},
         "petkit: --scale takes a whole number from 1 to 16, not \"99\"\npetkit help sheet shows "
         "what petkit sheet takes",
         "petkit: --scale には1から16までの整数を指定してください（「99」は使えません）\npetkit "
         "help sheet で petkit sheet の使い方を表示します"},
        {{"frame", "x.png", "--background", "red"},
         "petkit: --background takes a colour of six hexadecimal digits, RRGGBB or #RRGGBB, not "
         "\"red\"\npetkit help frame shows what petkit frame takes",
         "petkit: --background の色は16進数6桁（RRGGBB または "
         "#RRGGBB）で指定してください（「red」は使えません）\npetkit help frame で petkit frame "
         "の使い方を表示します"},
        {{"mirror", "up", "left"},
         "petkit: FROM takes a direction (front, right, left, back or front2), not \"up\"\npetkit "
         "help mirror shows what petkit mirror takes",
         "petkit: FROM "
         "には向き（front、right、left、back、front2）を指定してください（「up」は使えません）\npet"
         "kit help mirror で petkit mirror の使い方を表示します"},
        // Extra arguments in the order given.
        {{"check", "a", "b", "c"},
         "petkit: these arguments were not expected: b and c\npetkit help check shows what petkit "
         "check takes",
         "petkit: 引数 b、c は使えません\npetkit help check で petkit check "
         "の使い方を表示します"},
        {{"unpack"},
         "petkit: PET is required\npetkit help unpack shows what petkit unpack takes",
         "petkit: PET を指定してください\npetkit help unpack で petkit unpack "
         "の使い方を表示します"},
    };
    for (const Row& row : rows) {
        for (const bool japanese : {false, true}) {
            SCOPED_TRACE(joined(row.arguments) + (japanese ? " (ja)" : " (en)"));
            PetFolder folder;
            // --lang goes first so each row runs in both languages, whatever the environment says.
            std::vector<std::string> arguments = {"--lang", japanese ? "ja" : "en"};
            arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
            // Standard output must be empty, and standard error must equal the two-line message
            // exactly, not merely contain it.
            expect_unchanged(folder, petkit(arguments), "", 2,
                             message_line(japanese ? row.japanese : row.english));
        }
    }
    // --lang itself refused, before any language is chosen.
    PetFolder folder;
    // Once --lang is refused the language comes from LANG, so the refusal itself is in Japanese.
    // On Windows the environment does not choose it, so this check is skipped there.
    RunOptions options = petkit({"--lang", "fr", "check"});
    options.environment = {"LANG=ja_JP.UTF-8"};
    if (!kOnWindows) {
        expect_unchanged(
            folder, options, "", 2,
            message_line("petkit: --lang には ja か en を指定してください（「fr」は使えません）\n"
                         "petkit help check で petkit check の使い方を表示します"));
    }
}

// The help in both languages: headings in the language, no type words, a
// required argument marked in words, every description starting in the same
// column as a terminal shows it.
TEST(CommandLine, HelpIsOursWithColumnsAlignedByWidth) {
    for (const bool japanese : {false, true}) {
        for (const char* command : {"split", "palette", "unpack", "help", ""}) {
            SCOPED_TRACE(std::string(command) + (japanese ? " (ja)" : " (en)"));
            PetFolder folder;
            std::vector<std::string> arguments = {"--lang", japanese ? "ja" : "en", "help"};
            // An empty command asks for petkit's own help.
            if (*command != '\0') {
                arguments.emplace_back(command);
            }
            const RunResult result = folder.run(petkit(arguments));
            EXPECT_EQ(result.status, 0);
            for (const char* english :
                 {"TEXT", "UINT", "Needs", "REQUIRED", "Subcommand", "SUBCOMMAND", "Positionals"}) {
                // These words must appear in neither language's help.
                EXPECT_EQ(result.out.find(english), std::string::npos) << english;
            }
            for (const char* word : japanese ? std::vector<const char*>{"使い方:", "オプション:"}
                                             : std::vector<const char*>{"Usage:", "Options:"}) {
                EXPECT_NE(result.out.find(word), std::string::npos) << word;
            }
            // An entry line: two spaces, a name, and its words from column 30.
            std::istringstream lines(result.out);
            for (std::string line; std::getline(lines, line);) {
                // An entry line begins with exactly two spaces and then a non-space. line.size() <
                // 3 is checked before line[2] is read.
                if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') {
                    continue;
                }
                // The name ends at the first pair of spaces after column 2, and the words begin at
                // the next non-space.
                const std::size_t gap = line.find("  ", 2);
                if (gap == std::string::npos) {
                    continue;  // a name too long, its words on the next line
                }
                const std::size_t words = line.find_first_not_of(' ', gap);
                // Width is counted with display_width, matching how a terminal shows the text, so
                // Japanese names line up too. Every entry's words must start at column 30.
                EXPECT_EQ(messages::display_width(line.substr(0, words)), 30u) << line;
            }
        }
    }
    PetFolder folder;
    const RunResult split = folder.run(petkit({"--lang", "ja", "help", "split"}));
    // A required argument is marked in words, "（必須）" after SHEET, and palette's help says --force
    // goes with --unify.
    EXPECT_NE(split.out.find("SHEET（必須）"), std::string::npos) << split.out;
    const RunResult palette = folder.run(petkit({"--lang", "en", "help", "palette"}));
    EXPECT_NE(palette.out.find("--force (with --unify)"), std::string::npos) << palette.out;
}

TEST(CommandLine, ReportThatCannotBeWrittenIsAFailure) {
    if (kOnWindows) {
        GTEST_SKIP() << "needs /dev/full, a device whose writes fail";
    }
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    const Snapshot before = folder.snapshot();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"--help"},
          std::vector<std::string>{"--version"}}) {
        SCOPED_TRACE(joined(arguments));
        RunOptions options = petkit(arguments);
        // Writes to /dev/full fail, so each of check, help and version must exit 1 with a message
        // on standard error and leave the folder as it was.
        options.output_file = "/dev/full";
        const RunResult result = folder.run(options);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("petkit: cannot write its report"), std::string::npos)
            << result.err;
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

// The studio serves a folder; what is not one is named as what it is.
TEST(CommandLine, StudioNamesWhatItCannotServe) {
    // "nowhere" does not exist, and org.bin exists but is a file. Each row must exit 1 with
    // nothing on standard output and the row's message on standard error.
    const struct {
        const char* name;
        std::string said;
    } rows[] = {
        {"nowhere", "cannot start the studio: there is no folder nowhere"},
        {"org.bin", "cannot start the studio: org.bin is not a folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("org.bin", make_template(kPlainLead));
        expect_unchanged(folder, petkit({"studio", "--no-open", row.name}), "", 1,
                         message_line(row.said));
    }
}

}  // namespace
}  // namespace pet::test
