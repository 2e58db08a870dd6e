// petkit check: a line for each input petpack would read, or for each part
// of a pet, with the verdict first; it never writes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "support/bitmap.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using namespace std::string_literals;

// A frame image is 5174 bytes: 14 file header bytes, 40 information header bytes, a 256-entry
// colour table of 1024 bytes and 64×64 one-byte pixels. The fault rows below measure against this
// length, for example 5173 for one byte short.
constexpr char kSoundFrame[] = "64×64, 8 bits per pixel, 256 colours, rows bottom-up";

// Passes each bare expected text through message_line and joins the results, so expected output is
// built in the same form as petkit's own lines.
std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += message_line(text);
    }
    return out;
}

// Labels a frame by its file and index, for example frame 5 gives "r02.bmp (frame 5)". Every frame
// line of a folder check uses this form.
std::string frame_label(std::size_t frame) {
    return std::string(frame_file(frame)) + " (frame " + std::to_string(frame) + ")";
}

// The lines for a sound folder of make_template(kPlainLead) and the default
// frames, with `replaced` put in place of the line at that index (0 is
// org.bin, 1 + k is frame k).
std::vector<std::string> sound_folder_lines() {
    // Index 0 is org.bin. With kPlainLead the 17-byte header ends with the marker, the 8-byte
    // author text "somebody" follows, and then 80 bytes of prefix run, four for each of the 20
    // frames.
    std::vector<std::string> out{
        "OK   org.bin: header 17 bytes, author text \"somebody\" (8 bytes), then the prefix run "
        "of 80 bytes"};
    // Frame k's line sits at index 1 + k. The tests below overwrite lines at that index or insert
    // after it.
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        out.push_back("OK   " + frame_label(frame) + ": " + kSoundFrame);
    }
    return out;
}

// A folder of good inputs gives one OK line per input, template first and then frames in order,
// followed by a summary; "21 inputs" counts org.bin and the 20 frames.
TEST(Check, SoundFolderIsSoundLineByLine) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    std::vector<std::string> expected = sound_folder_lines();
    expected.push_back("all 21 inputs are good");
    // No PATH and "." must both check the current folder, so both runs expect the same lines and
    // exit status 0.
    for (const auto& arguments :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"check", "."}}) {
        SCOPED_TRACE(arguments.size() == 1 ? "no PATH" : "PATH .");
        expect_unchanged(folder, petkit(arguments), lines(expected), 0);
    }
}

// One spoiled frame image. spoil edits the bytes of a good frame in place. finding is searched for
// in the output, not compared as a whole line.
struct FrameFault {
    const char* name;
    void (*spoil)(std::string& image);
    const char* finding;  // a word the finding must hold
};

// Offsets in a bitmap: the file header's fields, then the information
// header's, which begins at byte 14.
const FrameFault kFrameFaults[] = {
    {"signature", [](std::string& i) { i[1] = 'A'; }, "the first two bytes are \"BA\""},
    {"a GIF under the frame's name", [](std::string& i) { i.replace(0, 6, "GIF89a"); },
     "a GIF picture named as a frame image; a frame image must be a BMP"},
    {"OS/2 information header", [](std::string& i) { bitmap::put32(i, 14, 12); },
     "information header of 12 bytes"},
    {"V4 information header", [](std::string& i) { bitmap::put32(i, 14, 108); }, "BITMAPV4HEADER"},
    {"V5 information header", [](std::string& i) { bitmap::put32(i, 14, 124); }, "BITMAPV5HEADER"},
    {"32 wide", [](std::string& i) { bitmap::put32(i, 18, 32); }, "width 32"},
    {"65 high", [](std::string& i) { bitmap::put32(i, 22, 65); }, "height 65"},
    {"rows top-down", [](std::string& i) { bitmap::put32(i, 22, static_cast<std::uint32_t>(-64)); },
     "top-down"},
    {"2 planes", [](std::string& i) { bitmap::put16(i, 26, 2); }, "2 planes"},
    {"24 bits per pixel", [](std::string& i) { bitmap::put16(i, 28, 24); }, "24 bits per pixel"},
    {"4 bits per pixel", [](std::string& i) { bitmap::put16(i, 28, 4); }, "4 bits per pixel"},
    {"RLE8", [](std::string& i) { bitmap::put32(i, 30, 1); }, "compression 1 (RLE8)"},
    {"16-colour table", [](std::string& i) { bitmap::put32(i, 46, 16); },
     "colour table of 16 colours"},
    {"pixel data elsewhere", [](std::string& i) { bitmap::put32(i, 10, 118); },
     "pixel data at offset 118"},
    {"one byte short", [](std::string& i) { i.pop_back(); }, "5173 bytes"},
    {"header only", [](std::string& i) { i.resize(54); }, "54 bytes"},
    {"ends inside the file header", [](std::string& i) { i.resize(10); }, "10 bytes"},
    {"empty", [](std::string& i) { i.clear(); }, "0 bytes"},
};

// Each fault goes into frame 5 alone, in a fresh folder. The run must exit 1, name r02.bmp as BAD,
// count exactly one input with problems, and still print every other input's OK line unchanged.
TEST(Check, EachFrameFaultIsNamed) {
    for (const FrameFault& row : kFrameFaults) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        Frames frames = default_frames();
        row.spoil(frames[5]);
        folder.write_inputs(make_template(kPlainLead), frames);
        const RunResult result = folder.run(petkit({"check"}));
        EXPECT_EQ(result.status, 1);
        // Only the start of the line is matched here. The finding's wording is checked separately
        // through row.finding, and some faults add a hint line after it.
        EXPECT_NE(result.out.find("BAD  r02.bmp (frame 5): "), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(row.finding), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(message_line("1 of 21 inputs has problems")), std::string::npos)
            << result.out;
        // Every other input is judged sound as before.
        for (const std::string& line : sound_folder_lines()) {
            // The sound line for r02.bmp is skipped, since this run replaces it with a BAD line.
            if (line.find("r02.bmp") == std::string::npos) {
                EXPECT_NE(result.out.find(message_line(line)), std::string::npos) << line;
            }
        }
    }
}

TEST(Check, FrameFaultsAreAllListed) {
    // A 24-bit 32×32 bitmap: each field that differs is its own line.
    PetFolder folder;
    Frames frames = default_frames();
    // Offsets 18, 22, 28 and 46 are the information header's width, height, bits per pixel and
    // colour count. They sit where BITMAPINFOHEADER places them after the 14-byte file header.
    bitmap::put32(frames[0], 18, 32);
    bitmap::put32(frames[0], 22, 32);
    bitmap::put16(frames[0], 28, 24);
    // A colour count of 0 at 24 bits per pixel produces no line of its own. Only width, height and
    // bit depth are reported.
    bitmap::put32(frames[0], 46, 0);
    folder.write_inputs(make_template(kPlainLead), frames);
    std::vector<std::string> expected = sound_folder_lines();
    // The three faults become three BAD lines in field order, followed by one hint for the whole
    // frame. Frame 1's line moves from index 2 to index 5 after the insert.
    expected[1] = "BAD  f01.bmp (frame 0): width 32; a frame must be 64 wide";
    expected.insert(expected.begin() + 2,
                    {"BAD  f01.bmp (frame 0): height 32; a frame must be 64 high",
                     "BAD  f01.bmp (frame 0): 24 bits per pixel; a frame must have 8 (256 colours)",
                     "     to make a frame of it: petkit frame f01.bmp --force"});
    // Several faults in one frame still count as one input with problems.
    expected.push_back("1 of 21 inputs has problems");
    expect_unchanged(folder, petkit({"check"}), lines(expected), 1);
}

TEST(Check, SoundFramesOfOtherLengthsAndColourCounts) {
    struct Row {
        const char* name;
        void (*change)(std::string& image);
        std::string note;  // after the sound frame's description
    };
    // A frame longer than 5174 bytes stays good, with the surplus 10 bytes told in a note on the
    // same line. An explicit colour count of 0 gives the plain line.
    const Row rows[] = {
        {"longer than a frame", [](std::string& i) { i += "0123456789"; },
         "; the 10 bytes past the first 5174 are not packed"},
        // Colour count 0 means all 256 colours at 8 bits per pixel.
        {"colour count 0", [](std::string& i) { bitmap::put32(i, 46, 0); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        Frames frames = default_frames();
        row.change(frames[19]);
        folder.write_inputs(make_template(kPlainLead), frames);
        std::vector<std::string> expected = sound_folder_lines();
        // Frame 19 is the last input, so its line is the last of sound_folder_lines(). That makes
        // expected.back() the line the note is appended to, before the summary is pushed.
        expected.back() += row.note;
        expected.push_back("all 21 inputs are good");
        expect_unchanged(folder, petkit({"check"}), lines(expected), 0);
    }
}

// A frame whose palette entry 0 is not the colour most good frames have
// there is noted under its line, and stays good.
TEST(Check, NotesAPaletteEntry0OtherThanMostFramesHave) {
    // kNone equals kFrameCount, one past the last frame index. For a row that uses it, the faulty
    // and noted_from comparisons below never match any frame.
    constexpr std::size_t kNone = kFrameCount;
    struct Row {
        const char* name;
        bool quiet;
        std::size_t magenta;     // frames before this one have entry 0 magenta, the others black
        std::size_t faulty;      // a frame of 24 bits per pixel, or kNone
        std::size_t noted_from;  // the frames noted, from this one on, or kNone
        std::size_t others;      // how many frames the note says have magenta
        const char* sum;
        int status;
    };
    // Row 1: frames 0–18 are magenta and frame 19 black, so 19 others outnumber it and only frame
    // 19 is noted. Row 3: 10 of each tie, so nothing is noted. Row 4: frame 19 is black but
    // 24-bit, so it is left out of the count, leaving 10 magenta to 9 black; frames 10–18 are
    // noted with 10 others.
    const Row rows[] = {
        {"one frame of another colour", false, 19, kNone, 19, 19, "all 21 inputs are good", 0},
        {"quiet leaves the note out with its line", true, 19, kNone, kNone, 0,
         "all 21 inputs are good", 0},
        {"two colours as many: neither is the others'", false, 10, kNone, kNone, 0,
         "all 21 inputs are good", 0},
        // Counted, the faulty frame's black would make ten of each.
        {"a frame that is not right is not counted", false, 10, 19, 10, 10,
         "1 of 21 inputs has problems", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Frames frames = default_frames();
        std::vector<std::string> expected = sound_folder_lines();
        // Frames are walked from last to first so each insert lands after lines already handled.
        // The index 1 + frame of every earlier frame's line is therefore still right when its turn
        // comes.
        for (std::size_t frame = kFrameCount; frame-- > 0;) {
            // Entry 0 is the colour table's first four bytes: blue, green,
            // red, 0.
            const char red = frame < row.magenta ? '\xff' : '\0';
            // Byte 54 is 14 + 40, just past both headers. Giving blue and red the same byte with
            // green 00 yields #FF00FF or #000000.
            frames[frame][54] = red;
            frames[frame][55] = '\0';
            frames[frame][56] = red;
            // The faulty frame gets a BAD line and a hint instead of a note. It is still written
            // with a black entry 0, which is how row 4 shows it is left out of the count.
            if (frame == row.faulty) {
                bitmap::put16(frames[frame], 28, 24);
                expected[1 + frame] = "BAD  " + frame_label(frame) +
                                      ": 24 bits per pixel; a frame must have 8 (256 colours)";
                expected.insert(expected.begin() + 2 + static_cast<std::ptrdiff_t>(frame),
                                "     to make a frame of it: petkit frame " +
                                    std::string(frame_file(frame)) + " --force");
            } else if (frame >= row.noted_from) {
                expected.insert(expected.begin() + 2 + static_cast<std::ptrdiff_t>(frame),
                                "     the background (palette entry 0) is #000000, where " +
                                    std::to_string(row.others) + " other frames have #FF00FF");
            }
        }
        // Quiet prints neither the OK lines nor the notes under them, only the summary.
        if (row.quiet) {
            expected.clear();
        }
        expected.push_back(row.sum);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead), frames);
        expect_unchanged(folder,
                         petkit(row.quiet ? std::vector<std::string>{"check", "--quiet"}
                                          : std::vector<std::string>{"check"}),
                         lines(expected), row.status);
    }
}

TEST(Check, MissingInputsAreNamedWithTheirFrameNumber) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.remove("l01.bmp");
    folder.remove("f14.bmp");
    // The folder is made after the file is removed, so a directory with the frame's name must be
    // told apart from a missing file.
    folder.make_directory("f14.bmp");
    folder.remove("org.bin");
    std::vector<std::string> expected = sound_folder_lines();
    expected[0] = "BAD  org.bin: missing";
    expected[1 + 8] = "BAD  l01.bmp (frame 8): missing";
    expected[1 + 19] = "BAD  f14.bmp (frame 19): a folder, not a file";
    expected.push_back("3 of 21 inputs have problems");
    expect_unchanged(folder, petkit({"check"}), lines(expected), 1);
}

// A whole template given as raw bytes rather than through make_template, together with the exact
// line expected for org.bin.
struct TemplateFault {
    const char* name;
    std::string template_bytes;
    std::string line;  // the line for org.bin
};

// The 00 ending the author text counts among the bytes after it, so "terminator only" leaves 1
// byte, too few for frame 0. In "short prefix run", 30 bytes hold 7 whole four-byte prefixes, for
// frames 0–6, so frames 7 to 19 would be padded.
const TemplateFault kTemplateFaults[] = {
    {"no marker", "HEADER\0\0\0\0"s, "BAD  org.bin: no marker \"AUTHOR\"; petpack refuses it"},
    // The same scan as petpack's: a byte that breaks a match begins none.
    {"only marker broken by a doubled A", "AAUTHOR\0\0\0\0"s,
     "BAD  org.bin: no marker \"AUTHOR\"; petpack refuses it"},
    {"no terminator", "AUTHORsomebody"s,
     "BAD  org.bin: the author text has no end (no 00 byte after the marker \"AUTHOR\"); "
     "petpack refuses it"},
    {"short prefix run", "AUTHORme"s + std::string(30, '\0'),
     "BAD  org.bin: only 30 bytes follow the author text; the prefix run needs 80, so frame "
     "prefixes 7 to 19 would be made up with 00 bytes"},
    {"terminator only", "AUTHORme\0"s,
     "BAD  org.bin: only 1 byte follows the author text; the prefix run needs 80, so frame "
     "prefixes 0 to 19 would be made up with 00 bytes"},
};

TEST(Check, TemplateFaultsSayWhy) {
    for (const TemplateFault& row : kTemplateFaults) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        // Only the template varies here, so the frame lines expected stay those of
        // sound_folder_lines().
        folder.write_inputs(row.template_bytes);
        std::vector<std::string> expected = sound_folder_lines();
        expected[0] = row.line;
        expected.push_back("1 of 21 inputs has problems");
        expect_unchanged(folder, petkit({"check"}), lines(expected), 1);
    }
}

TEST(Check, TemplateLeadIsFoundByPetpacksRule) {
    struct Row {
        const char* name;
        std::string lead;
        std::string facts;
    };
    // "doubled A": in petpack's scan the second A, which breaks "AA", does not restart a match.
    // The first marker is missed and the one after the 00 is taken, making the header the 14 bytes
    // "AAUTHOR\0AUTHOR". "marker twice": the first match wins, so the second "AUTHOR" becomes the
    // author text.
    const Row rows[] = {
        {"marker alone", "AUTHOR", "header 6 bytes, author text \"\" (0 bytes)"},
        {"doubled A", "AAUTHOR\0AUTHORabc"s, "header 14 bytes, author text \"abc\" (3 bytes)"},
        {"marker twice", "AUTHORAUTHOR", "header 6 bytes, author text \"AUTHOR\" (6 bytes)"},
        // Control bytes are shown, not sent to the terminal.
        {"control bytes", "AUTHORa\x1b[2Jb\x7f",
         "header 6 bytes, author text "
         "\"a\\x1b[2Jb\\x7f\" (7 bytes)"},
        {"long author text", "AUTHOR" + std::string(70, 't'),
         "header 6 bytes, author text \"" + std::string(60, 't') + "...\" (70 bytes)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(row.lead));
        std::vector<std::string> expected = sound_folder_lines();
        // The facts vary per row while the prefix run stays 80 bytes. A long text shows its first
        // 60 bytes and "..." but counts all 70. Control bytes count one each, giving 7 for
        // "a\x1b[2Jb\x7f".
        expected[0] = "OK   org.bin: " + row.facts + ", then the prefix run of 80 bytes";
        expected.push_back("all 21 inputs are good");
        expect_unchanged(folder, petkit({"check"}), lines(expected), 0);
    }
}

// The six Shift_JIS bytes are shown as characters only where the locale is UTF-8, whether the
// output is a terminal or a pipe. Under the C locale they pass byte for byte. The count stays 6
// bytes either way.
TEST(Check, ShiftJisAuthorTextIsJapaneseWhereTheLocaleIsUtf8) {
    if (kOnWindows) {
        GTEST_SKIP() << "Windows has no terminals of this kind";
    }
    // "ペット" in Shift_JIS, as a Japanese template holds it.
    const std::string shift_jis = "\x83\x79\x83\x62\x83\x67";
    struct Row {
        const char* name;
        bool terminal;
        std::string shown;
        std::string locale;
    };
    const Row rows[] = {
        {"pipe, UTF-8 locale: the characters", false, "ペット", "C.UTF-8"},
        {"UTF-8 terminal: the characters", true, "ペット", "C.UTF-8"},
        {"pipe, plain locale: the bytes as they are", false, shift_jis, "C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template("AUTHOR" + shift_jis));
        RunOptions options = petkit({"check"});
        options.terminal = row.terminal;
        // NO_COLOR=1 keeps colour codes out of the terminal row, so its first line can be compared
        // as plain text.
        options.environment = {"LC_ALL=" + row.locale, "NO_COLOR=1"};
        const RunResult result = folder.run(options);
        // Only the first line, org.bin's, is compared.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
                  "OK   org.bin: header 6 bytes, author text \"" + row.shown +
                      "\" (6 bytes), then the prefix run of 80 bytes");
        EXPECT_EQ(result.status, 0);
    }
}

// The lines for a sound pet, packed from make_template(kPlainLead) and the
// default frames, named `name`.
std::vector<std::string> sound_pet_lines(const std::string& name) {
    // A pet's 25-byte lead is the 17-byte header plus the 8-byte author text, followed by 20 frame
    // records. Each frame line gives the index and the frame image file that index goes with.
    std::vector<std::string> out{"OK   " + name +
                                 ": header 17 bytes, author text \"somebody\" (8 bytes), then "
                                 "20 frame records"};
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        out.push_back("OK   " + name + " frame " + std::to_string(frame) + " (" +
                      std::string(frame_file(frame)) + "): " + kSoundFrame);
    }
    return out;
}

TEST(Check, SoundPetIsSoundLineByLine) {
    PetFolder folder;
    folder.write("my.ZRV", plain_pet());
    std::vector<std::string> expected = sound_pet_lines("my.ZRV");
    expected.push_back("my.ZRV: a good pet");
    expect_unchanged(folder, petkit({"check", "my.ZRV"}), lines(expected), 0);
}

struct PetFault {
    const char* name;
    std::string pet;
    std::string line;  // a line the output must hold
};

std::string pet_with_frame_5_spoiled() {
    std::string pet = plain_pet();
    // Frame 5's information header: its bits per pixel.
    bitmap::put16(pet, kPlainLead.size() + 5 * 5164 + 4 + 14, 24);
    return pet;
}

// "half a pet" ends where frame 10 would start, so frames 0–9 are complete and frame 10 is
// reported as cut off. Without a marker or terminator the file is refused as pet data at all.
const PetFault kPetFaults[] = {
    {"no marker", "no marker here", "BAD  pet.ZRV: no marker \"AUTHOR\": no pet data file"},
    {"no terminator", "xxAUTHORabc",
     "BAD  pet.ZRV: the author text has no end (no 00 byte after the marker \"AUTHOR\"): no "
     "pet data file"},
    {"one byte short", plain_pet().substr(0, plain_pet().size() - 1),
     "BAD  pet.ZRV: 103,304 bytes; with its lead of 25 bytes a pet has 103,305 (1 byte short)"},
    {"ten bytes over", plain_pet() + "0123456789",
     "BAD  pet.ZRV: 103,315 bytes; with its lead of 25 bytes a pet has 103,305 (10 bytes over)"},
    {"half a pet", plain_pet().substr(0, kPlainLead.size() + 5164 * 10),
     "BAD  pet.ZRV frame 10 (l03.bmp): the file ends before it"},
    {"frame 5 of 24 bits", pet_with_frame_5_spoiled(),
     "BAD  pet.ZRV frame 5 (r02.bmp): 24 bits per pixel; a frame must have 8 (256 colours)"},
};

TEST(Check, PetFaultsAreNamed) {
    for (const PetFault& row : kPetFaults) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.ZRV", row.pet);
        const RunResult result = folder.run(petkit({"check", "pet.ZRV"}));
        EXPECT_EQ(result.status, 1);
        // Each damaged pet must exit 1, and its row's line must appear somewhere in the output.
        EXPECT_NE(result.out.find(message_line(row.line)), std::string::npos) << result.out;
    }
}

TEST(Check, VerdictsAreColouredOnlyOnATerminal) {
    if (kOnWindows) {
        GTEST_SKIP() << "Windows has no terminals of this kind";
    }
    struct Row {
        const char* name;
        bool terminal;
        std::vector<std::string> environment;
        std::string first_line;
    };
    const std::string rest =
        "org.bin: header 17 bytes, author text \"somebody\" (8 bytes), then "
        "the prefix run of 80 bytes";
    // Only the verdict is wrapped in \x1b[32m and \x1b[0m, and only on a terminal. A nonempty
    // NO_COLOR turns colour off, an empty one counts as unset, and a pipe never gets colour.
    const Row rows[] = {
        {"terminal", true, {}, "\x1b[32mOK   \x1b[0m" + rest},
        {"terminal, NO_COLOR set", true, {"NO_COLOR=1"}, "OK   " + rest},
        {"terminal, NO_COLOR empty", true, {"NO_COLOR="}, "\x1b[32mOK   \x1b[0m" + rest},
        {"pipe", false, {}, "OK   " + rest},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        RunOptions options = petkit({"check"});
        options.terminal = row.terminal;
        options.environment = row.environment;
        const RunResult result = folder.run(options);
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), row.first_line);
    }
}

TEST(Check, QuietSaysOnlyWhatIsWrong) {
    PetFolder folder;
    Frames frames = default_frames();
    // Byte 28 is the low byte of the 16-bit bits-per-pixel field, so the good frame's 8 becomes 24
    // while the high byte stays 0.
    frames[2][28] = 24;  // bits per pixel
    folder.write_inputs(make_template(kPlainLead), frames);
    expect_unchanged(
        folder, petkit({"check", "--quiet"}),
        lines({"BAD  f03.bmp (frame 2): 24 bits per pixel; a frame must have 8 (256 colours)",
               "     to make a frame of it: petkit frame f03.bmp --force",
               "1 of 21 inputs has problems"}),
        1);
    // Once the good frame is restored, -q (the short form of --quiet) prints only the summary and
    // exits 0.
    folder.write("f03.bmp", default_frames()[2]);
    expect_unchanged(folder, petkit({"check", "-q"}), lines({"all 21 inputs are good"}), 0);
}

TEST(Check, MissingFrameNamesThePictureBesideIt) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.remove("f01.bmp");
    folder.write("f01.png", "a picture");
    // Of two pictures named like it, the first by name.
    folder.write("f01.tga", "another picture");
    folder.remove("b02.bmp");
    folder.write("b02.txt", "not a picture");
    const RunResult result = folder.run(petkit({"check"}));
    EXPECT_NE(result.out.find(message_line(
                  "BAD  f01.bmp (frame 0): missing; petkit frame f01.png makes it from the "
                  "picture beside it")),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(message_line("BAD  b02.bmp (frame 13): missing")), std::string::npos)
        << result.out;
}

// A drawing program's file beside org.bin is where the frames come from:
// each missing frame names it, and once they are made, a line after them
// says what to do after each save, or that it was saved after them (that
// line even to a quiet check). A frame's own picture is no drawing.
TEST(Check, NamesTheDrawingBesideTheFramesWithTheNextStep) {
    using namespace std::chrono_literals;
    // This local Frames hides the Frames type used elsewhere in the file. none removes every
    // frame, older puts the last frame before the drawing, and newer puts all frames after it.
    enum class Frames { none, older, newer };
    struct Row {
        const char* name;
        std::vector<std::string> drawings;
        Frames frames;
        bool quiet;
        std::vector<std::string> expected;  // with sound_folder_lines() first, where frames are
        int status;
    };
    const std::string beside =
        "     pet.aseprite is the drawing of these frames: after each save, petkit split "
        "pet.aseprite --force makes them again";
    const std::string saved_after =
        "     pet.piskel was saved after the frames were made: petkit split pet.piskel --force "
        "makes them again";
    std::vector<std::string> missing{
        "OK   org.bin: header 17 bytes, author text \"somebody\" (8 bytes), then the prefix run "
        "of 80 bytes"};
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        missing.push_back("BAD  " + frame_label(frame) +
                          ": missing; petkit split pet.ase makes it from the drawing beside it");
    }
    missing.push_back("20 of 21 inputs have problems");
    // In the first row, pet.ase sorts before pet.piskel and is the drawing named. The f01.aseprite
    // row expects no drawing line, even though its frames are newer.
    const Row rows[] = {
        {"frames missing, the first drawing by name",
         {"pet.ase", "pet.piskel"},
         Frames::none,
         false,
         missing,
         1},
        {"frames newer",
         {"pet.aseprite"},
         Frames::newer,
         false,
         {beside, "all 21 inputs are good"},
         0},
        {"frames newer, quiet",
         {"pet.aseprite"},
         Frames::newer,
         true,
         {"all 21 inputs are good"},
         0},
        {"drawing saved after, quiet",
         {"pet.piskel"},
         Frames::older,
         true,
         {saved_after, "all 21 inputs are good"},
         0},
        {"a frame's own picture",
         {"f01.aseprite"},
         Frames::newer,
         false,
         {"all 21 inputs are good"},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        for (const std::string& drawing : row.drawings) {
            folder.write(drawing, "a drawing");
        }
        std::vector<std::string> expected;
        // Here expected starts empty, because row.expected already holds org.bin's OK line, every
        // frame's BAD line and the summary.
        if (row.frames == Frames::none) {
            for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
                folder.remove(std::string(frame_file(frame)));
            }
        } else {
            // Every frame an hour off the drawings, but f14.bmp alone where
            // the drawing was saved after the frames.
            const auto drawn = std::filesystem::file_time_type::clock::now();
            for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
                const bool older = row.frames == Frames::older && frame + 1 == kFrameCount;
                std::filesystem::last_write_time(folder.path() / std::string(frame_file(frame)),
                                                 drawn + (older ? -1h : 1h));
            }
            for (const std::string& drawing : row.drawings) {
                std::filesystem::last_write_time(folder.path() / drawing, drawn);
            }
            // Quiet leaves out the OK lines, so only row.expected follows.
            if (!row.quiet) {
                expected = sound_folder_lines();
            }
        }
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
        expect_unchanged(folder,
                         petkit(row.quiet ? std::vector<std::string>{"check", "--quiet"}
                                          : std::vector<std::string>{"check"}),
                         lines(expected), row.status);
    }
}

TEST(Check, OneFrameImageOrTemplateAlone) {
    struct Row {
        const char* name;
        std::string file;
        std::string bytes;
        std::string out;
        int status;
    };
    std::string faulty = default_frames()[0];
    // Raises bits per pixel from 8 to 24 through the field's low byte.
    faulty[28] = 24;
    const Row rows[] = {
        {"good frame", "f01.bmp", default_frames()[0], "OK   f01.bmp: " + std::string(kSoundFrame),
         0},
        {"faulty frame under another name", "mine.BMP", faulty,
         "BAD  mine.BMP: 24 bits per pixel; a frame must have 8 (256 colours)", 1},
        {"good template", "org.bin", make_template(kPlainLead),
         "OK   org.bin: header 17 bytes, author text \"somebody\" (8 bytes), then the prefix run "
         "of 80 bytes",
         0},
        {"template without marker", "other.bin", "no marker",
         "BAD  other.bin: no marker \"AUTHOR\"; petpack refuses it", 1},
        {"a PNG under a frame's name", "f13.bmp", std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR",
         "BAD  f13.bmp: a PNG picture named as a frame image; a frame image must be a BMP\n"
         "     to make a frame of it: petkit frame f13.bmp --force",
         1},
        {"a picture to make a frame of", "f01.png", "a drawing",
         "BAD  f01.png: a picture, not a frame image, template or pet data file\n"
         "     petkit frame f01.png makes a frame image of it",
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write(row.file, row.bytes);
        std::string out;
        // Splits row.out at each newline and wraps each piece with message_line. at runs up to
        // size() inclusive so the piece after the last newline is kept, and npos is clamped to
        // size().
        for (std::size_t at = 0; at <= row.out.size();) {
            const std::size_t end = std::min(row.out.find('\n', at), row.out.size());
            out += message_line(row.out.substr(at, end - at));
            at = end + 1;
        }
        // The path is named, so the lone file is checked as whatever kind it is, whatever its
        // name: mine.BMP as a frame image, other.bin as a template.
        expect_unchanged(folder, petkit({"check", row.file}), out, row.status);
    }
}

#ifndef _WIN32

// /proc's links name what a process holds, not paths: they are followed as
// the system follows them (/dev/stdin is one). Here the pet is a file this
// test holds open and no name leads to any more.
TEST(Check, PathThroughProcIsFollowed) {
    PetFolder folder;
    folder.write("pet.ZRV", plain_pet());
    // O_CLOEXEC keeps this descriptor from passing to programs started from here. Removing pet.ZRV
    // then leaves the descriptor, reached through the /proc path built below, as the only way to
    // the data.
    const int held = ::open((folder.path() / "pet.ZRV").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    folder.remove("pet.ZRV");
    const std::string path = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(held);
    const RunResult result = folder.run(petkit({"check", path}));
    ::close(held);
    // The report names the /proc path just as it was given.
    EXPECT_NE(result.out.find(path + ": a good pet"), std::string::npos) << result.out;
    EXPECT_EQ(result.status, 0);
}

#endif

TEST(Check, MissingPathIsAProblem) {
    PetFolder folder;
    // A path that does not exist gives a BAD line and exit 1, not a usage error.
    expect_unchanged(folder, petkit({"check", "nothing.ZRV"}),
                     message_line("BAD  nothing.ZRV: missing"), 1);
}

}  // namespace
}  // namespace pet::test
