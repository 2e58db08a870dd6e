// The message renderer, through the catalog's own texts: plurals, choices,
// quoted texts and their Shift_JIS form, and the Japanese rule for spaces
// beside a message set inside another; and the conversions to and from
// Shift_JIS.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "messages/message.hpp"
#include "messages/shift_jis.hpp"
#include "messages/text.hpp"

namespace messages {
namespace {

constexpr Language kEnglish = Language::english;
constexpr Language kJapanese = Language::japanese;

// ペット in Shift_JIS.
constexpr char kPetShiftJis[] = "\x83\x79\x83\x62\x83\x67";

Message frame_subject(std::size_t frame) { return message_of(Id::frame_subject, "f01.bmp", frame); }

TEST(Render, PluralsChoicesQuotesAndJapaneseSpaces) {
    struct Row {
        const char* name;
        Message message;
        Language language;
        std::string utf8;
        // The bytes for a console that takes no UTF-8, where they differ.
        std::string legacy;
    };
    const Row rows[] = {
        {"one byte", message_of(Id::fault_file_size, 1), kEnglish, "1 byte", ""},
        {"no bytes", message_of(Id::fault_file_size, 0), kEnglish, "0 bytes", ""},
        {"many bytes", message_of(Id::fault_file_size, 5173), kEnglish, "5173 bytes", ""},
        {"bytes in Japanese", message_of(Id::fault_file_size, 1), kJapanese, "1バイトです", ""},
        {"a choice for one", message_of(Id::folder_problems, 1, 21), kEnglish,
         "1 of 21 inputs has problems", ""},
        {"a choice for more", message_of(Id::folder_problems, 2, 21), kEnglish,
         "2 of 21 inputs have problems", ""},
        {"a plural and a choice of one value",
         message_of(Id::template_short_prefix_run, 1, 80, 1, 19), kEnglish,
         "only 1 byte follows the author text; the prefix run needs 80, so frame prefixes 1 to "
         "19 would be made up with 00 bytes",
         ""},
        {"a quoted author text",
         message_of(Id::template_good, 10, author_text(kPetShiftJis, 6), 6, 80), kEnglish,
         "header 10 bytes, author text \"ペット\" (6 bytes), then the prefix run of 80 bytes",
         std::string("header 10 bytes, author text \"") + kPetShiftJis +
             "\" (6 bytes), then the prefix run of 80 bytes"},
        {"a quoted author text in Japanese",
         message_of(Id::template_good, 10, author_text("ab", 2), 2, 80), kJapanese,
         "ヘッダー10バイト、作者名「ab」（2バイト）、その後に各フレームの前に付ける4バイト×20（80バ"
         "イト）",
         ""},
        {"an author text cut short, its control byte shown",
         message_of(Id::template_good, 10, author_text("a\x01", 5), 5, 80), kEnglish,
         "header 10 bytes, author text \"a\\x01...\" (5 bytes), then the prefix run of 80 bytes",
         ""},
        // Japanese keeps the space between a name and the words after it,
        // and drops it where Japanese or a number stands on both sides.
        {"a name in English",
         message_of(Id::studio_picture_became, "x.bmp", frame_subject(0),
                    message_of(Id::how_colours, 7)),
         kEnglish, "x.bmp became f01.bmp (frame 0): 7 colours", ""},
        {"no space between Japanese words",
         message_of(Id::studio_picture_became, "x.bmp", frame_subject(0),
                    message_of(Id::how_colours, 7)),
         kJapanese, "x.bmp から f01.bmp（フレーム0）を作りました（7色）", ""},
        {"a space after a name",
         message_of(Id::studio_picture_became, "x.bmp", message_of(Id::text, "f01.bmp"),
                    message_of(Id::how_colours, 7)),
         kJapanese, "x.bmp から f01.bmp を作りました（7色）", ""},
        {"no space before a number",
         message_of(Id::studio_picture_became, "x.bmp", message_of(Id::how_colours, 7),
                    message_of(Id::how_colours, 7)),
         kJapanese, "x.bmp から7色を作りました（7色）", ""},
        {"no space between two messages",
         message_of(Id::name_predicate, frame_subject(3), message_of(Id::is_missing)), kJapanese,
         "f01.bmp（フレーム3）がありません", ""},
        {"a space between a name and a message",
         message_of(Id::name_predicate, "x.png", message_of(Id::picture_unknown)), kJapanese,
         "x.png は petkit が読める画像ではありません（PNG、BMP、GIF、TGA、PNM、Aseprite、Piskel）",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rendered rendered = render(row.message, row.language);
        EXPECT_EQ(rendered.utf8, row.utf8);
        // A Japanese line is Shift_JIS throughout there.
        const std::string legacy =
            row.language == kJapanese ? utf8_to_shift_jis(row.utf8).bytes : row.utf8;
        EXPECT_EQ(rendered.legacy, row.legacy.empty() ? legacy : row.legacy);
    }
}

// Every catalog entry, rendered in both languages with sample values: a
// number where the text counts it or sets it against Japanese, a name
// elsewhere. Japanese is held to the glossary's rules.
class Catalog : public ::testing::Test {
protected:
    static Message sample(Id id, std::string_view english, std::string_view japanese) {
        Message message{id, {}};
        for (char n = '0'; n <= '9'; ++n) {
            const std::string field = std::string("{") + n;
            const std::size_t in_english = english.find(field);
            const std::size_t in_japanese = japanese.find(field);
            if (in_english == std::string_view::npos && in_japanese == std::string_view::npos) {
                break;
            }
            message.values.push_back(
                counted(english, japanese, n) ? value(2) : value(message_of(Id::text, "f01.bmp")));
        }
        return message;
    }

    static std::vector<std::pair<Id, Rendered>> rendered(Language language) {
        const auto english = words_with_prefix("", Language::english);
        const auto japanese = words_with_prefix("", Language::japanese);
        std::vector<std::pair<Id, Rendered>> all;
        for (std::size_t i = 0; i < english.size(); ++i) {
            const auto id = static_cast<Id>(i);
            all.emplace_back(id,
                             render(sample(id, english[i].second, japanese[i].second), language));
        }
        return all;
    }

    static std::string key(Id id) {
        return words_with_prefix("", Language::english)[static_cast<std::size_t>(id)].first;
    }

private:
    // Whether field n is a number: a plural or a choice in English, or set
    // straight against a Japanese word (…{0}バイト, 先頭から{0}).
    static bool counted(std::string_view english, std::string_view japanese, char n) {
        if (english.find(std::string("{") + n + "|") != std::string_view::npos ||
            english.find(std::string("{") + n + "?") != std::string_view::npos) {
            return true;
        }
        const std::string field = std::string("{") + n + "}";
        for (std::size_t at = japanese.find(field); at != std::string_view::npos;
             at = japanese.find(field, at + 1)) {
            const std::size_t after = at + field.size();
            const bool japanese_after = after < japanese.size() &&
                                        static_cast<unsigned char>(japanese[after]) >= 0x80 &&
                                        !is_punctuation(japanese.substr(after, 3));
            const bool japanese_before = at >= 3 &&
                                         static_cast<unsigned char>(japanese[at - 1]) >= 0x80 &&
                                         !is_punctuation(japanese.substr(at - 3, 3));
            if (japanese_after || japanese_before) {
                return true;
            }
        }
        return false;
    }

public:
    static bool is_punctuation(std::string_view character) {
        for (const std::string_view mark : {"「", "」", "（", "）", "、", "。", "〜", "／", "・"}) {
            if (character.substr(0, mark.size()) == mark) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(Catalog, EveryEntryFilledAndBracketsBalancedInBothLanguages) {
    for (const Language language : {Language::english, Language::japanese}) {
        for (const auto& [id, text] : rendered(language)) {
            SCOPED_TRACE(key(id) + ": " + text.utf8);
            EXPECT_EQ(std::regex_search(text.utf8, std::regex(R"(\{\d)")), false);
            const auto count = [&text](std::string_view mark) {
                std::size_t n = 0;
                for (std::size_t at = text.utf8.find(mark); at != std::string::npos;
                     at = text.utf8.find(mark, at + 1)) {
                    ++n;
                }
                return n;
            };
            EXPECT_EQ(count("("), count(")"));
            EXPECT_EQ(count("（"), count("）"));
            EXPECT_EQ(count("「"), count("」"));
            EXPECT_EQ(count("）（"), 0u);
        }
    }
}

// Petpack's own fixed lines and texts that are a value alone are the same in
// both languages, and are left out.
TEST_F(Catalog, JapaneseKeepsTheGlossarysPunctuationSpacingAndNames) {
    const auto english = rendered(Language::english);
    // Latin words a Japanese line may hold: names of files, options, formats
    // and programs.
    const std::regex kNames(
        R"(^(petkit|petpack|pet\.ZRV|org\.bin|PNG|BMP|GIF|TGA|PNM|JPEG|APNG|JSON|ZIP|base64|Aseprite|Piskel|Pixelorama|)"
        R"(Shift_JIS|UTF-8|AUTHOR|BM|BITMAPINFOHEADER|OS/2|Windows|CON|PRN|AUX|NUL|COM\d?|LPT\d?|)"
        R"(FIFO|Ctrl-C|KB|MB|NG|RGB|RRGGBB|front2?|right|left|back|ja|en|meta\.image|x[0-9a-f]*|)"
        R"(U\+[0-9A-F]+|[-/.\w]*\.\w+|--?[a-z][-a-z]*|help|check|unpack|frame|split|sheet|)"
        R"(mirror|palette|animate|author|studio|English|\.\w+)$)");
    for (const auto& [id, text] : rendered(Language::japanese)) {
        const std::string& line = text.utf8;
        if (line == english[static_cast<std::size_t>(id)].second.utf8) {
            continue;
        }
        SCOPED_TRACE(key(id) + ": " + line);
        // No half-width bracket in a Japanese sentence, and a colon only
        // after a label, before a space.
        EXPECT_EQ(line.find_first_of("()"), std::string::npos);
        EXPECT_EQ(std::regex_search(line, std::regex(":[^ \n」]")), false);
        // No space beside full-width punctuation, between Japanese words,
        // or between Japanese and a number.
        for (std::size_t at = line.find(' '); at != std::string::npos;
             at = line.find(' ', at + 1)) {
            const std::string before = line.substr(0, at);
            const std::string after = line.substr(at + 1);
            const bool wide_before =
                !before.empty() && static_cast<unsigned char>(before.back()) >= 0x80;
            const bool wide_after =
                !after.empty() && static_cast<unsigned char>(after.front()) >= 0x80;
            // A number, not the end of a name such as front2 or OS/2.
            std::size_t digits = before.size();
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(before[digits - 1]))) {
                --digits;
            }
            const bool digit_before =
                digits < before.size() &&
                (digits == 0 || static_cast<unsigned char>(before[digits - 1]) >= 0x80);
            const bool digit_after =
                !after.empty() && std::isdigit(static_cast<unsigned char>(after.front()));
            const bool punctuation_before =
                before.size() >= 3 && is_punctuation(before.substr(before.size() - 3));
            EXPECT_FALSE(punctuation_before || is_punctuation(after))
                << "space beside punctuation at " << at;
            EXPECT_FALSE(wide_before && wide_after) << "space between Japanese words at " << at;
            EXPECT_FALSE((wide_before && digit_after) || (digit_before && wide_after))
                << "space between Japanese and a number at " << at;
        }
        // No English but names.
        const std::regex latin(R"([-.]{0,2}[A-Za-z_][-\w./+#]*)");
        for (auto word = std::sregex_iterator(line.begin(), line.end(), latin);
             word != std::sregex_iterator(); ++word) {
            std::string name = word->str();
            while (!name.empty() && name.back() == '.') {
                name.pop_back();
            }
            EXPECT_TRUE(std::regex_match(name, kNames)) << "English word: " << name;
        }
    }
}

TEST(ShiftJis, PetpacksMessagesAndAuthorTexts) {
    struct Row {
        std::string utf8;
        std::string shift_jis;
        std::string missing;  // the first character Shift_JIS lacks
    };
    const Row rows[] = {
        {"OUT FILE OPEN ERROR", "OUT FILE OPEN ERROR", ""},
        // org.binがありません。
        {"org.binがありません。", "org.bin\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42",
         ""},
        // 画像ファイルの3番目がありません。
        {"画像ファイルの3番目がありません。",
         "\x89\xe6\x91\x9c\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x33\x94\xd4\x96\xda\x82\xaa\x82"
         "\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42",
         ""},
        {"ペット", kPetShiftJis, ""},
        // Half-width katakana are one byte each.
        {"ｱｲ", "\xb1\xb2", ""},
        // 作者 then é, which Shift_JIS lacks.
        {"作者é名", "\x8d\xec\x8e\xd2", "é"},
        {"ab\xff", "ab", "\xff"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.utf8);
        const ShiftJis converted = utf8_to_shift_jis(row.utf8);
        EXPECT_EQ(converted.bytes, row.shift_jis);
        EXPECT_EQ(converted.missing, row.missing);
        if (row.missing.empty()) {
            EXPECT_EQ(shift_jis_to_utf8(row.shift_jis), row.utf8);
        }
    }
    // A byte that begins no Shift_JIS character becomes U+FFFD, alone.
    EXPECT_EQ(shift_jis_to_utf8("a\x83 b\x83"), "a\xef\xbf\xbd b\xef\xbf\xbd");
}

}  // namespace
}  // namespace messages
