// petkit palette: the colours each frame uses, its palette entry 0 and the
// frames that share a palette; with --unify the twenty rewritten with one
// palette, every pixel keeping its colour, or refused with nothing changed.
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using bitmap::Colour;

constexpr Colour kMagenta{255, 0, 255};
constexpr Colour kBlack{0, 0, 0};

// A frame of the test's own: entry 0 `entry0`, then `colours` in entries
// `first` on; its pixels use entry 0 along the top row (or else entry
// `first`) and entries `first` on below it, in a pattern of its own.
struct FrameShape {
    Colour entry0 = kMagenta;
    std::vector<Colour> colours;
    std::size_t first = 1;
    std::size_t used = 0;  // entries from `first` on that pixels use
    bool top_row_entry0 = true;
};

std::string frame_of(const FrameShape& shape, std::size_t frame) {
    bitmap::Palette palette{};
    palette[0] = shape.entry0;
    for (std::size_t i = 0; i < shape.colours.size(); ++i) {
        palette[shape.first + i] = shape.colours[i];
    }
    bitmap::Pixels pixels{};
    if (!shape.top_row_entry0) {
        std::fill_n(pixels.begin(), 64, static_cast<std::uint8_t>(shape.first));
    }
    for (std::size_t i = 64; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(
            shape.used == 0 ? 0 : shape.first + (i / 5 + frame) % shape.used);
    }
    return bitmap::encode(pixels, palette);
}

Colour colour(std::size_t n) {
    return {static_cast<std::uint8_t>(n * 37 % 251), static_cast<std::uint8_t>(n / 3),
            static_cast<std::uint8_t>(200 - n % 200)};
}

// The twenty frames of a folder whose frames differ as `shape` says.
Frames frames_of(const std::function<FrameShape(std::size_t)>& shape) {
    Frames frames;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        frames[frame] = frame_of(shape(frame), frame);
    }
    return frames;
}

// Colours 1 to 12 for every frame, in an order that differs from row to
// row, and a colour no pixel uses after them; entry 0 magenta but in
// f01.bmp. The front 2 frames use six of them, further on in the palette.
Frames mixed_frames() {
    return frames_of([](std::size_t frame) {
        FrameShape shape;
        for (std::size_t n = 1; n <= 12; ++n) {
            shape.colours.push_back(colour(frame / 4 % 2 == 0 ? n : 13 - n));
        }
        shape.colours.push_back(colour(100 + frame / 4 % 2));
        shape.used = frame < 16 ? 12 : 6;
        shape.first = frame < 16 ? 1 : 40;
        shape.entry0 = frame == 0 ? kBlack : kMagenta;
        return shape;
    });
}

// Thirteen colours of each frame's own: with magenta, 261 together.
Frames crowded_frames() {
    return frames_of([](std::size_t frame) {
        FrameShape shape;
        for (std::size_t n = 0; n < 13; ++n) {
            shape.colours.push_back(colour(1 + frame * 13 + n));
        }
        shape.used = 13;
        return shape;
    });
}

// Colours of each frame's own, 13 in the first fifteen frames and 12 in
// the rest: with magenta, 256 together, as many as one palette holds.
Frames full_frames() {
    return frames_of([](std::size_t frame) {
        FrameShape shape;
        const std::size_t count = frame < 15 ? 13 : 12;
        const std::size_t first = frame < 15 ? frame * 13 : 195 + (frame - 15) * 12;
        for (std::size_t n = 0; n < count; ++n) {
            shape.colours.push_back(colour(1 + first + n));
        }
        shape.used = count;
        return shape;
    });
}

// Every frame the same palette, using six of its colours.
Frames shared_frames() {
    return frames_of([](std::size_t) {
        FrameShape shape;
        for (std::size_t n = 1; n <= 9; ++n) {
            shape.colours.push_back(colour(n));
        }
        shape.used = 6;
        return shape;
    });
}

std::string frame_label(std::size_t frame) {
    return std::string(frame_file(frame)) + " (frame " + std::to_string(frame) + ")";
}

std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += message_line(text);
    }
    return out;
}

TEST(Palette, ShowsEachFramesColoursEntry0AndPalette) {
    struct Row {
        const char* name;
        Frames frames;
        std::function<std::string(std::size_t)> line;  // what follows frame k's name
        std::string sum;
    };
    const Row rows[] = {
        {"four palettes", mixed_frames(),
         [](std::size_t k) {
             // f01.bmp's entry 0 differs (A); the rest of rows 0 and 2
             // share palette B, rows 1 and 3 C, and front 2 has its own.
             const char* palette = k == 0 ? "A" : k >= 16 ? "D" : k / 4 % 2 == 0 ? "B" : "C";
             return std::string(k >= 16 ? "7 colours" : "13 colours") + ", palette entry 0 " +
                    (k == 0 ? "#000000" : "#FF00FF") + ", palette " + palette;
         },
         "the 20 frames have 4 palettes and use 14 colours together; petkit palette --unify "
         "--force gives them one"},
        {"one palette", shared_frames(),
         [](std::size_t) { return std::string("7 colours, palette entry 0 #FF00FF, palette A"); },
         "the 20 frames share one palette and use 7 colours"},
        {"more colours than one palette holds", crowded_frames(),
         [](std::size_t k) {
             return "14 colours, palette entry 0 #FF00FF, palette " +
                    std::string(1, static_cast<char>('A' + k));
         },
         "the 20 frames have 20 palettes and use 261 colours together, more than one palette "
         "holds (256)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead), row.frames);
        std::vector<std::string> expected;
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            expected.push_back(frame_label(frame) + ": " + row.line(frame));
        }
        expected.push_back(row.sum);
        expect_unchanged(folder, petkit({"palette"}), lines(expected), 0);
    }
}

// A frame image's colour table and the colour of each of its pixels, read
// as the README lays a frame out.
struct Read {
    std::array<Colour, 256> palette{};
    std::vector<Colour> pixels;
};

constexpr std::size_t kPixelsAt = 1078;  // 54 bytes of headers, 1,024 of colour table

Read read_frame(const std::string& image) {
    Read read;
    for (std::size_t entry = 0; entry < 256; ++entry) {
        const auto byte = [&image, entry](std::size_t at) {
            return static_cast<std::uint8_t>(image.at(54 + entry * 4 + at));
        };
        read.palette[entry] = {byte(2), byte(1), byte(0)};
    }
    for (std::size_t i = 0; i < kPixelDataSize; ++i) {
        read.pixels.push_back(read.palette[static_cast<std::uint8_t>(image.at(kPixelsAt + i))]);
    }
    return read;
}

TEST(Palette, UnifyKeepsEveryPixelsColourInOnePalette) {
    struct Row {
        const char* name;
        Frames frames;
        std::size_t colours;   // the colours the frames use together
        std::size_t repeated;  // of them, entries of a colour entry 0 has too
        Colour entry0;
        std::string out;
    };
    // f01.bmp's magenta entry 0 used by no pixel of it: still entry 0.
    Frames entry0_everywhere = mixed_frames();
    entry0_everywhere[0] = frame_of(
        [] {
            FrameShape shape;
            shape.colours = {kBlack, colour(70)};
            shape.used = 2;
            shape.top_row_entry0 = false;
            return shape;
        }(),
        0);
    // Entry 0 black, which the top row takes, and an outline of the same
    // black in entry 1: the outline must not come to be shown through.
    const Frames outlined = frames_of([](std::size_t frame) {
        FrameShape shape;
        shape.entry0 = kBlack;
        shape.colours = {kBlack, colour(1 + frame % 2), colour(2 - frame % 2)};
        shape.used = 3;
        return shape;
    });
    const Row rows[] = {
        {"entry 0 magenta in all but one frame", mixed_frames(), 14, 0, kMagenta,
         "wrote 20 frame images with one palette of 14 colours; palette entry 0 is #FF00FF, as it "
         "was in 19 of the 20 frames"},
        {"entry 0 magenta in every frame", entry0_everywhere, 15, 0, kMagenta,
         "wrote 20 frame images with one palette of 15 colours; palette entry 0 is #FF00FF, as it "
         "was in 20 of the 20 frames"},
        {"as many colours as one palette holds", full_frames(), 256, 0, kMagenta,
         "wrote 20 frame images with one palette of 256 colours; palette entry 0 is #FF00FF, as it "
         "was in 20 of the 20 frames"},
        {"entry 0 black, and black in another entry too", outlined, 4, 1, kBlack,
         "wrote 10 frame images with one palette of 4 colours; palette entry 0 is #000000, as it "
         "was in 20 of the 20 frames"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead), row.frames);
        const Snapshot before = folder.snapshot();
        const RunResult result = folder.run(petkit({"palette", "--unify", "--force"}));
        EXPECT_EQ(result.out, message_line(row.out));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);

        // Nothing but the frames changed; every frame has the first one's
        // palette, byte for byte, with entry 0 kept and the colours used
        // once each, and every pixel shows the colour it showed before.
        Snapshot after = folder.snapshot();
        const std::string first_table = folder.read("f01.bmp").substr(54, 1024);
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            SCOPED_TRACE(frame_file(frame));
            const std::string name(frame_file(frame));
            const std::string image = folder.read(name);
            ASSERT_EQ(image.size(), kImageFileSize);
            EXPECT_EQ(image.substr(0, 54), row.frames[frame].substr(0, 54));
            EXPECT_EQ(image.substr(54, 1024), first_table);
            const Read now = read_frame(image);
            EXPECT_EQ(read_frame(row.frames[frame]).pixels, now.pixels);
            EXPECT_EQ(now.palette[0], row.entry0);
            // Entry 0 holds the pixels that held the common entry 0, and no
            // others.
            const bool common = read_frame(row.frames[frame]).palette[0] == row.entry0;
            std::size_t moved = 0;
            for (std::size_t i = 0; i < kPixelDataSize; ++i) {
                const bool was_entry0 = row.frames[frame][kPixelsAt + i] == 0;
                moved += (image[kPixelsAt + i] == 0) != (common && was_entry0) ? 1 : 0;
            }
            EXPECT_EQ(moved, 0U);
            after[name] = before.at(name);
        }
        EXPECT_TRUE(same_folder(before, after));
        const Read table = read_frame(folder.read("f01.bmp"));
        std::set<Colour> distinct(table.palette.begin(), table.palette.begin() + row.colours);
        EXPECT_EQ(distinct.size(), row.colours - row.repeated);
    }
}

TEST(Palette, UnifyRefusalsChangeNothing) {
    std::string all_frames;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        all_frames += std::string(frame_file(frame)) + (frame == 18   ? " and "
                                                        : frame == 19 ? ""
                                                                      : ", ");
    }
    struct Row {
        const char* name;
        Frames frames;
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
        int status;
    };
    Frames missing = mixed_frames();
    missing[13].clear();
    const Row rows[] = {
        {"more colours than one palette holds",
         crowded_frames(),
         {"palette", "--unify", "--force"},
         "",
         "the 20 frames use 261 colours together, and one palette holds 256; nothing was changed",
         1},
        {"frames to replace without --force",
         mixed_frames(),
         {"palette", "--unify"},
         "",
         all_frames + " are already there; --force replaces them",
         1},
        {"a frame that is not right",
         missing,
         {"palette", "--unify", "--force"},
         "",
         "b02.bmp (frame 13): 0 bytes; a frame must be 5174 (petpack fills what is missing with 00 "
         "bytes); "
         "nothing was changed",
         1},
        {"one palette already",
         shared_frames(),
         {"palette", "--unify", "--force"},
         "the 20 frames share one palette already; nothing was changed",
         "",
         0},
        {"--force without --unify",
         mixed_frames(),
         {"palette", "--force"},
         "",
         message_line("petkit: give --force together with --unify") +
             "petkit help palette shows what petkit palette takes",
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead), row.frames);
        expect_unchanged(folder, petkit(row.arguments),
                         row.out.empty() ? "" : message_line(row.out), row.status,
                         row.err.empty() ? "" : message_line(row.err));
    }
}

TEST(Palette, ReportNeedsEveryFrame) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead), mixed_frames());
    folder.remove("l04.bmp");
    expect_unchanged(
        folder, petkit({"palette"}), "", 1,
        message_line("l04.bmp (frame 11): missing; petkit palette needs all 20 frames"));
}

}  // namespace
}  // namespace pet::test
