// The message renderer, through the catalog's own texts: plurals, choices,
// quoted texts and their Shift_JIS form, and the Japanese rule for spaces
// beside a message set inside another; and the conversions to and from
// Shift_JIS.
#include <gtest/gtest.h>

#include <string>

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
         "ヘッダー10バイト、作者名「ab」（2バイト）、続いて各フレームの前に付ける4バイトが80バイト",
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
        EXPECT_EQ(rendered.legacy, row.legacy.empty() ? row.utf8 : row.legacy);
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
