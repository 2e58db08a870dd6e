// petkit's command line: help, the version, the language, usage errors
// (exit status 2), and a report that cannot be written (exit status 1).
#include <string>

#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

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
    EXPECT_EQ(version.out, message_line("petkit 1.1.0"));
    EXPECT_EQ(version.status, 0);

    // Each help, and a word only it holds: petkit's lists the commands.
    const std::pair<std::vector<std::string>, std::string> helps[] = {
        {{"--help"}, "studio"}, {{"check", "--help"}, "--quiet"}, {{"unpack", "-h"}, "--salvage"},
        {{"help"}, "studio"},   {{"help", "split"}, "SHEET"},     {{"help", "author"}, "--set"}};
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
    const Row rows[] = {
        {{}, "Usage:"},
        {{"chek"}, "petkit has no command \"chek\"; did you mean check?"},
        {{"unpak", "pet.ZRV"}, "did you mean unpack?"},
        {{"pack"}, "petkit has no command \"pack\""},
        {{"help", "frmae"}, "petkit has no command \"frmae\""},
        {{"check", "a", "b"}, "petkit help lists the commands"},
        {{"unpack"}, "PET is required"},
        {{"unpack", "pet.ZRV", "--forced"}, "--forced"},
        {{"sheet", ".", "s.png", "--scale", "abc"}, "wants a whole number from 1 to 16"},
        {{"frame", "a.png", "--background", "red"}, "a colour is six hexadecimal digits"},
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
        expect_unchanged(folder, options, message_line(row.out), 1);
    }
}

// The library's own parts of help and usage errors are in the user's language too.
TEST(CommandLine, HelpAndUsageErrorsSpeakJapanese) {
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string said;  // on standard output for help, standard error otherwise
        std::string unsaid;
    };
    const Row rows[] = {
        {{"--lang", "ja", "--help"}, 0, "コマンド:", "Subcommands:"},
        {{"--lang", "ja", "--help"}, 0, "オプション:", "Options:"},
        {{"unpack", "--lang", "ja"}, 2, "PET を指定してください", "required"},
        {{"--lang", "ja", "frame", "a.png", "--bogus"},
         2,
         "次の引数は使えません: --bogus",
         "following"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(joined(row.arguments));
        PetFolder folder;
        const RunResult result = folder.run(petkit(row.arguments));
        const std::string& text = row.status == 0 ? result.out : result.err;
        EXPECT_EQ(result.status, row.status);
        EXPECT_NE(text.find(row.said), std::string::npos) << text;
        EXPECT_EQ(text.find(row.unsaid), std::string::npos) << text;
    }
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
