// petkit split: the twenty frames of one picture, from every layout it
// reads, written together or not at all; sheet and split make a round trip.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/images.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using images::Indexed;
using images::Rgba;
using images::Truecolour;

constexpr std::size_t kSide = 64;

// Frame k of the test's pet: four colours of its own, in a pattern that
// differs from frame to frame.
Rgba colour_of(std::size_t frame, std::size_t index) {
    return {static_cast<std::uint8_t>(frame * 12 + index), static_cast<std::uint8_t>(index * 60),
            static_cast<std::uint8_t>(255 - frame)};
}

std::uint8_t index_at(std::size_t frame, std::size_t x, std::size_t y) {
    return static_cast<std::uint8_t>((x / 4 + y / 8 + frame) % 4);
}

// A picture of the twenty frames placed by `place` (the top left corner of
// frame k), each enlarged `scale` times, on a grey ground.
Truecolour sheet_of(std::size_t width, std::size_t height, std::size_t scale,
                    const std::function<std::pair<std::size_t, std::size_t>(std::size_t)>& place) {
    Truecolour sheet{width, height, std::vector<Rgba>(width * height, Rgba{128, 128, 128})};
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const auto [left, top] = place(frame);
        for (std::size_t y = 0; y < kSide * scale; ++y) {
            for (std::size_t x = 0; x < kSide * scale; ++x) {
                sheet.pixels[(top + y) * width + left + x] =
                    colour_of(frame, index_at(frame, x / scale, y / scale));
            }
        }
    }
    return sheet;
}

// The frame petkit makes of frame k: its colours in the order they first
// appear.
std::string expected_frame(std::size_t frame) {
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
    std::map<std::uint8_t, std::uint8_t> order;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t index = index_at(frame, i % kSide, i / kSide);
        const auto [found, added] = order.insert({index, static_cast<std::uint8_t>(order.size())});
        if (added) {
            const Rgba c = colour_of(frame, index);
            palette[found->second] = {c.red, c.green, c.blue};
        }
        pixels[i] = found->second;
    }
    return bitmap::encode(pixels, palette);
}

Snapshot with_frames(Snapshot folder, const std::string& prefix = "") {
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        folder[prefix + std::string(frame_file(frame))] = file_entry(expected_frame(frame));
    }
    return folder;
}

TEST(Split, EveryLayoutGivesTheTwentyFrames) {
    struct Row {
        const char* name;
        Truecolour picture;
        std::string read;  // what split says it read
    };
    const Row rows[] = {
        {"4×5 grid",
         sheet_of(256, 320, 1,
                  [](std::size_t k) {
                      return std::pair{k % 4 * 64, k / 4 * 64};
                  }),
         "a 4×5 grid of frames"},
        {"4×5 grid enlarged 2×",
         sheet_of(512, 640, 2,
                  [](std::size_t k) {
                      return std::pair{k % 4 * 128, k / 4 * 128};
                  }),
         "a 4×5 grid of frames, enlarged 2×"},
        {"strip side by side",
         sheet_of(1280, 64, 1,
                  [](std::size_t k) {
                      return std::pair{k * 64, std::size_t{0}};
                  }),
         "a strip of 20 frames side by side"},
        {"strip one above the other",
         sheet_of(64, 1280, 1,
                  [](std::size_t k) {
                      return std::pair{std::size_t{0}, k * 64};
                  }),
         "a strip of 20 frames one above the other"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("sheet.png", images::png(row.picture, images::PngColours::rgb));
        const Snapshot expected = with_frames(folder.snapshot(), "out/");
        const RunResult result = folder.run(petkit({"split", "sheet.png", "out"}));
        EXPECT_EQ(result.out,
                  message_line("split sheet.png into out: 20 frame images from " + row.read));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        Snapshot with_folder = expected;
        with_folder["out"] = "dir";
        EXPECT_TRUE(same_folder(with_folder, folder.snapshot()));
    }
}

TEST(Split, IndexedSheetGivesEveryFrameItsPaletteAndIndices) {
    // A palette grid whose entry 0 no pixel uses: every frame keeps the
    // sheet's whole palette, in order, and its indices.
    Indexed grid{256, 320, {Rgba{255, 0, 255}}, std::vector<std::uint8_t>(256 * 320)};
    for (std::size_t i = 1; i < 16; ++i) {
        grid.palette.push_back({static_cast<std::uint8_t>(i * 16), 40, 200});
    }
    for (std::size_t y = 0; y < 320; ++y) {
        for (std::size_t x = 0; x < 256; ++x) {
            grid.indices[y * 256 + x] = static_cast<std::uint8_t>(1 + (x + y / 3) % 15);
        }
    }
    PetFolder folder;
    folder.write("grid.png", images::png(grid));
    Snapshot expected = folder.snapshot();
    bitmap::Palette palette{};
    for (std::size_t i = 0; i < grid.palette.size(); ++i) {
        palette[i] = {grid.palette[i].red, grid.palette[i].green, grid.palette[i].blue};
    }
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        bitmap::Pixels pixels{};
        for (std::size_t y = 0; y < kSide; ++y) {
            for (std::size_t x = 0; x < kSide; ++x) {
                pixels[y * kSide + x] =
                    grid.indices[(frame / 4 * 64 + y) * 256 + frame % 4 * 64 + x];
            }
        }
        expected[std::string(frame_file(frame))] = file_entry(bitmap::encode(pixels, palette));
    }
    const RunResult result = folder.run(petkit({"split", "grid.png"}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

TEST(Split, SheetThenSplitGivesTheFramesBack) {
    // The frames drawn on a sheet at any scale, and split again, show the
    // same pictures: the frames of the folder as petkit frame makes them.
    for (const char* scale : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        PetFolder folder;
        const Truecolour grid = sheet_of(256, 320, 1, [](std::size_t k) {
            return std::pair{k % 4 * 64, k / 4 * 64};
        });
        folder.write("grid.png", images::png(grid, images::PngColours::rgb));
        ASSERT_EQ(folder.run(petkit({"split", "grid.png", "first"})).status, 0);
        ASSERT_EQ(folder.run(petkit({"sheet", "first", "sheet.png", "--scale", scale})).status, 0);
        const Snapshot before = folder.snapshot();
        const RunResult result = folder.run(petkit({"split", "sheet.png", "second"}));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("a sheet petkit sheet drew"), std::string::npos) << result.out;
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            const std::string name(frame_file(frame));
            EXPECT_TRUE(same_bytes(folder.read("first/" + name), folder.read("second/" + name)))
                << name;
        }
    }
}

// A folder of the twenty frames whose f04.bmp is the user's 24-bit drawing,
// and the sheet of it at scale 2 (f04 crossed out); with `erase_names`, all
// the sheet's words painted white, the frame's name across its cross too.
void sheet_crossing_out_f04(const PetFolder& f, bool erase_names) {
    f.make_directory("pet");
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        f.write("pet/" + std::string(frame_file(frame)), default_frames()[frame]);
    }
    f.write("pet/f04.bmp", images::bmp(Truecolour{64, 64, std::vector<Rgba>(64 * 64)}, 24));
    ASSERT_EQ(f.run(petkit({"sheet", "pet", "sheet.png", "--scale", "2"})).status, 1);
    if (erase_names) {
        Truecolour sheet = images::decode_png(f.read("sheet.png"));
        for (Rgba& pixel : sheet.pixels) {
            if (pixel.red == 32 && pixel.green == 32 && pixel.blue == 40) {  // the words' ink
                pixel = Rgba{255, 255, 255};
            }
        }
        f.write("sheet.png", images::png(sheet, images::PngColours::rgb));
    }
}

TEST(Split, RefusalsWriteNothing) {
    const Truecolour grid = sheet_of(256, 320, 1, [](std::size_t k) {
        return std::pair{k % 4 * 64, k / 4 * 64};
    });
    Truecolour see_through = grid;
    see_through.pixels[70 * 256 + 130].alpha = 0;  // in frame 6
    struct Row {
        const char* name;
        std::function<void(const PetFolder&)> make;
        std::vector<std::string> arguments;
        std::string err;
    };
    const Row rows[] = {
        {"a size of no layout",
         [](const PetFolder& f) {
             f.write("odd.png", images::png(Truecolour{300, 300, std::vector<Rgba>(300 * 300)},
                                            images::PngColours::rgb));
         },
         {"split", "odd.png"},
         "odd.png is 300×300; petkit split reads a grid of 4 frames across and 5 down (256×320), a "
         "strip of the 20 frames (1280×64 or 64×1280), or a sheet petkit sheet drew (324×344), "
         "each perhaps enlarged a whole number of times"},
        // Refused from its header, before any pixel is looked for.
        {"a size of no layout, its header alone",
         [](const PetFolder& f) { f.write("odd.png", images::png_with_data(5503, 5504, "")); },
         {"split", "odd.png"},
         "odd.png is 5503×5504; petkit split reads a grid of 4 frames across and 5 down "
         "(256×320), a strip of the 20 frames (1280×64 or 64×1280), or a sheet petkit sheet drew "
         "(324×344), each perhaps enlarged a whole number of times"},
        {"a frame that is not opaque",
         [&see_through](const PetFolder& f) {
             f.write("see.png", images::png(see_through, images::PngColours::rgba));
         },
         {"split", "see.png"},
         "see.png, at r03.bmp (frame 6), has 1 pixel that is not opaque, and petkit cannot know "
         "what "
         "shows through it: name the colour of the pet's background with --background RRGGBB; it "
         "becomes palette entry 0 of the frame"},
        {"frames already there",
         [&grid](const PetFolder& f) {
             f.write("grid.png", images::png(grid, images::PngColours::rgb));
             f.write("f02.bmp", "the user's frame");
             f.write("b04.bmp", "another");
         },
         {"split", "grid.png"},
         ". already holds f02.bmp and b04.bmp; --force replaces them"},
        // The sheet crosses out a frame that is not right, here the user's
        // 24-bit drawing: split must not put the cross in its place.
        {"a tile still crossed out",
         [](const PetFolder& f) { sheet_crossing_out_f04(f, false); },
         {"split", "sheet.png", "pet", "--force"},
         "sheet.png, at f04.bmp (frame 3), is still crossed out: the sheet had no good frame "
         "there; draw one over it"},
        {"a tile still crossed out, its name painted over",
         [](const PetFolder& f) { sheet_crossing_out_f04(f, true); },
         {"split", "sheet.png", "pet", "--force"},
         "sheet.png, at f04.bmp (frame 3), is still crossed out: the sheet had no good frame "
         "there; draw one over it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        row.make(folder);
        expect_unchanged(folder, petkit(row.arguments), "", 1, message_line(row.err));
    }
}

}  // namespace
}  // namespace pet::test
