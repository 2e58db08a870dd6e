/*
 * Lists the grid layouts that fit a given picture size. For each shape, twenty frames for a whole
 * pet or four for one row, and each scale from kMinScale to kMaxScale, grids_fitting solves for a
 * margin and a gap that fill the width and height exactly. grids_for chooses which set of shapes
 * to try. sheet_scale instead recognises a picture that is an exact multiple of the sheet.
 */
#include "kit/sheet_grid.hpp"

#include <algorithm>
#include <cstdint>

#include "kit/sheet_layout.hpp"

namespace kit {
namespace {

using pet::kImageWidth;

// The grids of twenty, petkit's own (a direction a row) first, and of a
// direction's four.
constexpr GridShape kPetGrids[] = {{4, 5}, {5, 4}, {2, 10}, {10, 2}, {20, 1}, {1, 20}};
constexpr GridShape kRowGrids[] = {{4, 1}, {1, 4}};
static_assert(kPetGrids[0].columns == kSheetColumns && kPetGrids[0].rows == kSheetRows);

template <std::size_t N>
std::vector<Grid> grids_fitting(std::size_t width, std::size_t height,
                                const GridShape (&shapes)[N]) {
    std::vector<Grid> grids;
    for (const GridShape& shape : shapes) {
        // Scales rise, so the first scale whose cells overflow ends the search for this shape.
        for (std::size_t scale = kMinScale; scale <= kMaxScale; ++scale) {
            const std::size_t cell = kImageWidth * scale;
            if (shape.columns * cell > width || shape.rows * cell > height) {
                break;
            }
            // Across: 2 margins + (columns - 1) gaps; down, likewise: their
            // difference is the gaps' alone.
            const auto across = static_cast<std::int64_t>(width - shape.columns * cell);
            const auto down = static_cast<std::int64_t>(height - shape.rows * cell);
            const auto gaps =
                static_cast<std::int64_t>(shape.columns) - static_cast<std::int64_t>(shape.rows);
            // With c columns, r rows, margin m and gap g: across = 2m + (c−1)g and down = 2m +
            // (r−1)g, so across − down = (c−r)g. Every listed shape has c ≠ r, so gaps is never
            // zero.
            if ((across - down) % gaps != 0) {
                continue;
            }
            const std::int64_t gap = (across - down) / gaps;
            const std::int64_t margins =
                across - (static_cast<std::int64_t>(shape.columns) - 1) * gap;
            // The margin and gap must be non-negative, the margins must split evenly into two
            // sides, and neither may be wider than a cell.
            if (gap < 0 || margins < 0 || margins % 2 != 0 ||
                gap > static_cast<std::int64_t>(cell) ||
                margins / 2 > static_cast<std::int64_t>(cell)) {
                continue;
            }
            grids.push_back({shape, scale, static_cast<std::size_t>(margins / 2),
                             static_cast<std::size_t>(gap)});
        }
    }
    // Layouts with no margin and no gap come first, then larger scales. stable_sort keeps the
    // listed shape order among equals, so petkit's own grid leads at each scale.
    std::stable_sort(grids.begin(), grids.end(), [](const Grid& a, const Grid& b) {
        const bool a_spaced = a.margin + a.gap != 0;
        const bool b_spaced = b.margin + b.gap != 0;
        return a_spaced != b_spaced ? !a_spaced : a.scale > b.scale;
    });
    return grids;
}

}  // namespace

std::vector<Grid> grids_for(std::size_t width, std::size_t height, std::optional<std::size_t> row) {
    return row ? grids_fitting(width, height, kRowGrids) : grids_fitting(width, height, kPetGrids);
}

std::optional<std::size_t> sheet_scale(std::size_t width, std::size_t height) {
    // Width 0, a width that is not a multiple of kSheetWidth, or a height that does not match
    // gives nothing; a width of 3·kSheetWidth needs a height of exactly 3·kSheetHeight.
    if (width == 0 || width % kSheetWidth != 0 || height != width / kSheetWidth * kSheetHeight) {
        return std::nullopt;
    }
    return width / kSheetWidth;
}

}  // namespace kit
