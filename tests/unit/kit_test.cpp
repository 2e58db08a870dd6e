// The kit's pure functions: the colours a user names, and the grids in
// which a picture may hold a pet's frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/import.hpp"
#include "kit/sheet_grid.hpp"

namespace kit {
namespace {

// Each row pairs a text with the colour parse_colour must return, or with nullopt where it must
// refuse the text; "abcdef" gives 171, 205, 239 because ab, cd and ef are read as hex bytes in
// order. The refused rows show that only one leading hash is allowed, that exactly six hex digits
// are needed, and that spaces, signs and a 0x prefix all fail.
TEST(Colour, SixHexDigitsWithOrWithoutAHash) {
    struct Row {
        std::string text;
        std::optional<pet::Colour> colour;
    };
    const Row rows[] = {
        {"FFFFFF", pet::Colour{255, 255, 255}},
        {"#102030", pet::Colour{16, 32, 48}},
        {"abcdef", pet::Colour{171, 205, 239}},
        {"#A0b0C0", pet::Colour{160, 176, 192}},
        {"000000", pet::Colour{0, 0, 0}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"12345", std::nullopt},
        {"1234567", std::nullopt},
        {"##102030", std::nullopt},
        {"10203G", std::nullopt},
        {" 102030", std::nullopt},
        {"+12345", std::nullopt},
        {"0x1234", std::nullopt},
        {"white", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.text + "\"");
        const std::optional<pet::Colour> colour = parse_colour(row.text);
        // ASSERT rather than EXPECT, so a row whose presence differs ends the test before either
        // optional below is dereferenced while empty.
        ASSERT_EQ(colour.has_value(), row.colour.has_value());
        if (colour) {
            EXPECT_EQ(*colour, *row.colour);
        }
    }
}

// Renders grids in the order given, so comparing the text checks the whole list and its order at
// once.
std::string said(const std::vector<Grid>& grids) {
    std::string text;
    for (const Grid& grid : grids) {
        text += std::to_string(grid.shape.columns) + "x" + std::to_string(grid.shape.rows) +
                " scale " + std::to_string(grid.scale) + " margin " + std::to_string(grid.margin) +
                " gap " + std::to_string(grid.gap) + "; ";
    }
    return text;
}

// Worked example for 512x640: a 4x5 grid of 128-pixel cells (scale 2) fills it exactly. A 4x5 grid
// at scale 1 leaves 512 - 256 = 256 across, which is 2 * 32 of margin plus 3 * 64 of gap. It
// leaves 640 - 320 = 320 down, which is 2 * 32 plus 4 * 64.
TEST(Grids, EveryShapeScaleAndSpacingThatFitsExactly) {
    struct Row {
        std::size_t width;
        std::size_t height;
        // When set, this is passed as the third argument of grids_for; the rows that set it expect
        // four cells, laid out in a single row or a single column.
        std::optional<std::size_t> row;
        std::string grids;
    };
    const Row rows[] = {
        {256, 320, std::nullopt, "4x5 scale 1 margin 0 gap 0; "},
        {320, 256, std::nullopt, "5x4 scale 1 margin 0 gap 0; "},
        {128, 640, std::nullopt, "2x10 scale 1 margin 0 gap 0; "},
        {640, 128, std::nullopt, "10x2 scale 1 margin 0 gap 0; "},
        {1280, 64, std::nullopt, "20x1 scale 1 margin 0 gap 0; "},
        {64, 1280, std::nullopt, "1x20 scale 1 margin 0 gap 0; "},
        // The same shape at a smaller scale, spaced, comes after.
        {512, 640, std::nullopt, "4x5 scale 2 margin 0 gap 0; 4x5 scale 1 margin 32 gap 64; "},
        {4096, 5120, std::nullopt,
         "4x5 scale 16 margin 0 gap 0; 4x5 scale 15 margin 32 gap 64; 4x5 scale 14 margin 64 gap "
         "128; 4x5 scale 13 margin 96 gap 192; 4x5 scale 12 margin 128 gap 256; 4x5 scale 11 "
         "margin 160 gap 320; 4x5 scale 10 margin 192 gap 384; 4x5 scale 9 margin 224 gap 448; "
         "4x5 scale 8 margin 256 gap 512; "},
        // montage -geometry 64x64+1+1: a pixel around each tile.
        {264, 330, std::nullopt, "4x5 scale 1 margin 1 gap 2; "},
        // Gaps as wide as a cell, and margins as wide, but no wider.
        {256 + 3 * 64, 320 + 4 * 64, std::nullopt, "4x5 scale 1 margin 0 gap 64; "},
        {256 + 128, 320 + 128, std::nullopt, "4x5 scale 1 margin 64 gap 0; "},
        {256 + 3 * 65, 320 + 4 * 65, std::nullopt, ""},
        {256 + 130, 320 + 130, std::nullopt, ""},
        {257, 320, std::nullopt, ""},
        {256, 64, std::nullopt, ""},
        {63, 64, std::nullopt, ""},
        {0, 0, std::nullopt, ""},
        {256, 64, 1, "4x1 scale 1 margin 0 gap 0; "},
        {64, 256, 3, "1x4 scale 1 margin 0 gap 0; "},
        {1024, 256, 0,
         "4x1 scale 4 margin 0 gap 0; 4x1 scale 3 margin 32 gap 64; 4x1 scale 2 margin 64 gap "
         "128; "},
        {256, 320, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) +
                     (row.row ? " for a row" : ""));
        // An empty string means grids_for must return no grid at all.
        EXPECT_EQ(said(grids_for(row.width, row.height, row.row)), row.grids);
    }
}

// Each row pairs a picture size with the scale sheet_scale must report; 5184x5504 is 324x344 times
// 16, so it gives 16.
TEST(Grids, SheetsPetkitDrewAtAnyScale) {
    struct Row {
        std::size_t width;
        std::size_t height;
        std::optional<std::size_t> scale;
    };
    // Here {} and std::nullopt are the same empty optional. The rows show that doubling only the
    // width (648x344), swapping the two sides, or adding a single pixel is refused.
    const Row rows[] = {
        {324, 344, 1},
        {648, 688, 2},
        {5184, 5504, 16},
        {0, 0, {}},
        {324, 345, std::nullopt},
        {325, 344, std::nullopt},
        {648, 344, {}},
        {344, 324, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        EXPECT_EQ(sheet_scale(row.width, row.height), row.scale);
    }
}

}  // namespace
}  // namespace kit
