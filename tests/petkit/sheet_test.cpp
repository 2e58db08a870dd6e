// petkit sheet: the twenty frames in one PNG, the same from a folder and
// from the pet packed from it, with missing frames crossed out.
#include <string>

#include "support/bitmap.hpp"
#include "support/images.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

// The colour of frame `frame`'s pixel (x, y) in the default frames, which
// hold palette entry i as (i, frame, 255 - i).
std::string frame_colour(std::size_t frame, std::size_t x, std::size_t y) {
    const std::string& image = default_frames()[frame];
    const auto index = static_cast<std::uint8_t>(image[1078 + (63 - y) * 64 + x]);
    return {static_cast<char>(index), static_cast<char>(frame), static_cast<char>(255 - index)};
}

std::string pixel(const images::Truecolour& sheet, std::size_t x, std::size_t y) {
    const images::Rgba& colour = sheet.pixels[y * sheet.width + x];
    return {static_cast<char>(colour.red), static_cast<char>(colour.green),
            static_cast<char>(colour.blue)};
}

TEST(Sheet, FolderAndItsPetGiveTheSamePicture) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", plain_pet());
    for (const auto& [source, out] :
         {std::pair<std::string, std::string>{".", "folder.png"}, {"pet.ZRV", "pet.png"}}) {
        const RunResult result = folder.run(petkit({"sheet", source, out}));
        EXPECT_EQ(result.out, message_line("wrote " + out + ": 20 frames, 4 to a row, at 2×"));
        EXPECT_EQ(result.status, 0);
    }
    const std::string png = folder.read("folder.png");
    EXPECT_TRUE(same_bytes(png, folder.read("pet.png")));

    // A column of row labels 96 wide, then four tiles of 128 pixels to a
    // row and five rows, with gaps of 8.
    const images::Truecolour sheet = images::decode_png(png);
    ASSERT_EQ(sheet.width, std::size_t{0} + 96 + 4 * 128 + 5 * 8);
    ASSERT_EQ(sheet.height, std::size_t{0} + 5 * 128 + 6 * 8);
    const std::size_t frames[] = {0, 3, 6, 13, 19};
    for (const std::size_t frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::size_t left = 96 + 8 + (frame % 4) * 136;
        const std::size_t top = 8 + (frame / 4) * 136;
        for (const std::size_t x : {0, 1, 17, 63}) {
            for (const std::size_t y : {0, 30, 63}) {
                // Each frame pixel is a square of 2 × 2.
                EXPECT_EQ(pixel(sheet, left + 2 * x, top + 2 * y), frame_colour(frame, x, y));
                EXPECT_EQ(pixel(sheet, left + 2 * x + 1, top + 2 * y + 1),
                          frame_colour(frame, x, y));
            }
        }
    }
}

// Frames of `colours` colours each, the same in all twenty, none of them
// the sheet's own grey or ink: entry i is (i, 7, 99). Their pixels vary
// from one to the next, or lie in broad diagonal bands, so that each row
// of the sheet differs from the one above in a few bytes.
Frames frames_of_colours(std::size_t colours, bool bands = false) {
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
    for (std::size_t i = 0; i < colours; ++i) {
        palette[i] = {static_cast<std::uint8_t>(i), 7, 99};
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t x = i % 64;
        const std::size_t y = i / 64;
        pixels[i] = static_cast<std::uint8_t>(bands ? (x + y / 4) / 16 % colours
                                                    : (i * 7 + y * 3) % colours);
    }
    Frames frames;
    frames.fill(bitmap::encode(pixels, palette));
    return frames;
}

// A sheet of at most 256 colours is a palette PNG, its indices as narrow
// as its colours allow; one of more is red, green and blue. Either way
// every frame's every pixel is its colour, as an independent reader
// (stb_image) reads it, also where rows much like the row above are stored
// as their difference from it (at 16×, where a row and its copies
// stretch further than deflate looks back).
TEST(Sheet, ColoursAreKeptExactlyInPaletteAndTruecolourSheets) {
    struct Row {
        const char* name;
        std::size_t frames;   // the first ones are there; the rest crossed out
        std::size_t colours;  // each frame's
        bool bands;           // in broad bands
        const char* scale;
        int bit_depth;
        int colour_type;  // 2: red, green and blue; 3: a palette
    };
    // Besides its frames' colours, a sheet has its grey and its ink, and a
    // crossed-out tile white and red.
    const Row rows[] = {
        {"only crossed-out tiles: 4 colours", 0, 1, false, "1", 2, 3},
        {"frames of 8 colours", 20, 8, false, "3", 4, 3},
        {"frames of 100 colours", 20, 100, false, "2", 8, 3},
        {"frames of 254 colours, 256 in all", 20, 254, false, "1", 8, 3},
        {"frames of 255 colours, 257 in all", 20, 255, false, "1", 8, 2},
        {"frames of 8 colours in bands at 16×, the last crossed out", 19, 8, true, "16", 4, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead), frames_of_colours(row.colours, row.bands));
        for (std::size_t frame = row.frames; frame < 20; ++frame) {
            folder.remove(std::string(frame_file(frame)));
        }
        const RunResult result = folder.run(petkit({"sheet", ".", "s.png", "--scale", row.scale}));
        EXPECT_EQ(result.status, row.frames == 20 ? 0 : 1);
        const std::string png = folder.read("s.png");
        ASSERT_GT(png.size(), 26U);
        EXPECT_EQ(png[24], row.bit_depth);
        EXPECT_EQ(png[25], row.colour_type);
        const images::Truecolour sheet = images::decode_png(png);
        const std::size_t scale = std::stoul(row.scale);
        ASSERT_EQ(sheet.width, (48 + 4 * 64 + 5 * 4) * scale);
        EXPECT_EQ(pixel(sheet, 0, 0), "\xb0\xb0\xb0");
        for (std::size_t frame = 0; frame < 20; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const std::size_t left = (48 + 4 + frame % 4 * 68) * scale;
            const std::size_t top = (4 + frame / 4 * 68) * scale;
            if (frame >= row.frames) {
                // Crossed out: red on the diagonals, white beside them.
                EXPECT_EQ(pixel(sheet, left, top), std::string("\xcc\0\0", 3));
                EXPECT_EQ(pixel(sheet, left + scale, top), "\xff\xff\xff");
                continue;
            }
            const std::string image = folder.read(std::string(frame_file(frame)));
            std::size_t wrong = 0;
            for (std::size_t y = 0; y < 64 * scale; ++y) {
                for (std::size_t x = 0; x < 64 * scale; ++x) {
                    const auto index =
                        static_cast<std::uint8_t>(image[1078 + (63 - y / scale) * 64 + x / scale]);
                    const images::Rgba& colour = sheet.pixels[(top + y) * sheet.width + left + x];
                    wrong += colour.red == index && colour.green == 7 && colour.blue == 99 ? 0 : 1;
                }
            }
            EXPECT_EQ(wrong, 0U);
        }
    }
}

TEST(Sheet, MissingAndFaultyFramesAreCrossedOutAndNamed) {
    PetFolder folder;
    Frames frames = default_frames();
    frames[7][28] = 24;  // bits per pixel
    folder.write_inputs(make_template(kPlainLead), frames);
    folder.remove("l02.bmp");
    Snapshot expected = folder.snapshot();
    const RunResult result = folder.run(petkit({"sheet", ".", "sheet.png", "--scale", "1"}));
    EXPECT_EQ(
        result.out,
        message_line("r04.bmp (frame 7): 24 bits per pixel; a frame must have 8 (256 colours); "
                     "drawn crossed out") +
            message_line("l02.bmp (frame 9): missing; drawn crossed out") +
            message_line("wrote sheet.png: 18 of 20 frames, 2 crossed out, 4 to a row, at "
                         "1×"));
    EXPECT_EQ(result.status, 1);

    const std::string png = folder.read("sheet.png");
    expected["sheet.png"] = file_entry(png);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    const images::Truecolour sheet = images::decode_png(png);
    ASSERT_EQ(sheet.width, std::size_t{0} + 48 + 4 * 64 + 5 * 4);
    // Frame 9's tile: crossed out on both diagonals, empty elsewhere, and
    // its file's name written near its foot in dark letters.
    const std::size_t left = 48 + 4 + 1 * 68;
    const std::size_t top = 4 + 2 * 68;
    bool named = false;
    for (std::size_t y = top + 40; y < top + 60; ++y) {
        for (std::size_t x = left + 10; x < left + 54; ++x) {
            named = named || static_cast<unsigned char>(pixel(sheet, x, y)[0]) < 100;
        }
    }
    EXPECT_TRUE(named);
    EXPECT_NE(pixel(sheet, left, top), pixel(sheet, left + 10, top));
    EXPECT_EQ(pixel(sheet, left, top), pixel(sheet, left + 63, top));
    EXPECT_EQ(pixel(sheet, left + 20, top + 20), pixel(sheet, left + 43, top + 20));
    EXPECT_EQ(pixel(sheet, left + 10, top), std::string("\xff\xff\xff", 3));
}

TEST(Sheet, RefusalsWriteNothing) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
    const Row rows[] = {
        {"no pet",
         {"sheet", "broken.ZRV", "sheet.png"},
         "broken.ZRV: neither a folder nor a pet data file; no sheet was made",
         1},
        {"not a PNG's name",
         {"sheet", ".", "sheet.jpg"},
         "sheet.jpg: petkit sheet writes a PNG; give a name that ends in .png",
         2},
        {"a file there already",
         {"sheet", ".", "mine.png"},
         "cannot write mine.png: it is already there (--force replaces it)",
         1},
        {"no such folder",
         {"sheet", ".", "nowhere/sheet.png"},
         "cannot write nowhere/sheet.png: no such folder",
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("broken.ZRV", plain_pet().substr(0, 1000));
        folder.write("mine.png", "the user's own picture");
        expect_unchanged(folder, petkit(row.arguments), "", row.status, message_line(row.err));
    }
}

TEST(Sheet, RowsAreLabelled) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    ASSERT_EQ(folder.run(petkit({"sheet", ".", "sheet.png", "--scale", "1"})).status, 0);
    const images::Truecolour sheet = images::decode_png(folder.read("sheet.png"));
    // Dark letters in the label column beside each row, and none between.
    for (std::size_t row = 0; row < 5; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        std::size_t ink = 0;
        for (std::size_t y = 4 + row * 68; y < 4 + row * 68 + 64; ++y) {
            for (std::size_t x = 0; x < 48; ++x) {
                ink += static_cast<unsigned char>(pixel(sheet, x, y)[0]) < 100 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 20U);
    }
}

TEST(Sheet, ScaleOutOfRangeIsAUsageError) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    for (const char* scale : {"0", "17", "two"}) {
        SCOPED_TRACE(scale);
        const RunResult result = folder.run(petkit({"sheet", ".", "s.png", "--scale", scale}));
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("--scale takes a whole number from 1 to 16"), std::string::npos)
            << result.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "s.png"));
    }
}

}  // namespace
}  // namespace pet::test
