// petkit author: shows a template's author text, and sets it as Shift_JIS
// with every other byte of the template unchanged, so that petpack gives
// the same pet with the new text.
#include <string>
#include <vector>

#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using namespace std::string_literals;

// A template around an author text: a header with a 00 and an A in it, the
// marker, the text, then the prefix run and the unread tail.
std::string template_with(const std::string& author) {
    return make_template("HEAD\0ER A\xff"s + "AUTHOR" + author);
}

TEST(Author, ShowsTheAuthorText) {
    PetFolder folder;
    folder.write_inputs(template_with("somebody"));
    expect_unchanged(folder, petkit({"author"}),
                     message_line("org.bin: author text \"somebody\" (8 bytes)"), 0);
    // "ペット" in Shift_JIS, shown as its characters in a UTF-8 locale.
    folder.make_directory("pet");
    folder.write("pet/org.bin", template_with("\x83\x79\x83\x62\x83\x67"));
    expect_unchanged(folder, petkit({"author", "pet"}),
                     message_line("pet/org.bin: author text \"ペット\" (6 bytes)"), 0);
}

// In Japanese the author text is quoted with 「」 and the line is one sentence.
TEST(Author, SaysItInJapanese) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string out;
    };
    const Row rows[] = {
        {"shown",
         {"--lang", "ja", "author", "pet"},
         "pet/org.bin の作者名は「ペット」です（6バイト）"},
        {"set",
         {"--lang", "ja", "author", "pet", "--set", "ねこ"},
         "pet/org.bin の作者名を「ねこ」にしました（4バイト）"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.make_directory("pet");
        folder.write("pet/org.bin", template_with("\x83\x79\x83\x62\x83\x67"));
        RunOptions options = petkit(row.arguments);
        options.environment = {"LC_ALL=C.UTF-8"};
        const RunResult result = folder.run(options);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, message_line(row.out));
    }
}

TEST(Author, SetsTheTextAndPetpackPacksIt) {
    struct Row {
        const char* name;
        std::string text;       // as typed, UTF-8
        std::string shift_jis;  // as the template holds it
    };
    const Row rows[] = {
        {"longer", "a much longer author name", "a much longer author name"},
        {"shorter", "me", "me"},
        {"empty", "", ""},
        {"Japanese", "ペットの作者", "\x83\x79\x83\x62\x83\x67\x82\xcc\x8d\xec\x8e\xd2"},
        {"full-width tilde", "～", "\x81\x60"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(template_with("somebody"));
        Snapshot expected = folder.snapshot();
        const std::string changed = template_with(row.shift_jis);
        expected["org.bin"] = file_entry(changed);
        const RunResult result = folder.run(petkit({"author", "--set", row.text}));
        EXPECT_EQ(result.out, message_line("org.bin: author text set to \"" + row.text + "\" (" +
                                           std::to_string(row.shift_jis.size()) +
                                           (row.shift_jis.size() == 1 ? " byte)" : " bytes)")));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));

        const std::size_t lead =
            std::string("HEAD\0ER A\xff"s + "AUTHOR").size() + row.shift_jis.size();
        expect_packed(folder, expected_pet(changed, lead, default_frames()));
    }
}

TEST(Author, RefusalsChangeNothing) {
    struct Row {
        const char* name;
        std::string template_bytes;  // none: no org.bin
        std::vector<std::string> arguments;
        std::string err;
    };
    std::vector<Row> rows = {
        {"a character Shift_JIS lacks",
         template_with("me"),
         {"author", "--set", "pet 😀"},
         "\"😀\" (U+1F600) has no Shift_JIS form, so an author text cannot hold it: use another "
         "character"},
        {"a control character",
         template_with("me"),
         {"author", "--set", "a\tb"},
         "an author text cannot hold a control character (U+0009)"},
        {"a C1 control character",
         template_with("me"),
         {"author", "--set",
          "a\xc2\x9b"
          "b"},
         "an author text cannot hold a control character (U+009B)"},
        {"no marker",
         "no marker here",
         {"author", "--set", "me"},
         "org.bin has no author text to change: no marker \"AUTHOR\" with a 00 byte after it"},
        {"no template", "", {"author", "--set", "me"}, "cannot write org.bin: it is missing"},
    };
    if (!kOnWindows) {
        // A Windows command line is UTF-16: it cannot hold such bytes.
        rows.push_back({"bytes that are not UTF-8",
                        template_with("me"),
                        {"author", "--set", "ab\xff"},
                        "the text holds \\xff, which is not UTF-8: give the text as your terminal "
                        "shows it"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        if (!row.template_bytes.empty()) {
            folder.write("org.bin", row.template_bytes);
        }
        expect_unchanged(folder, petkit(row.arguments), "", 1, message_line(row.err));
    }
}

}  // namespace
}  // namespace pet::test
