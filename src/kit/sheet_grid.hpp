// The grids in which a picture may hold a pet's frames, which petkit split
// reads: cells of a frame or an exact enlargement of one, in frame order
// left to right and then down, perhaps with a margin around the grid and a
// gap between its cells; and the sheets petkit sheet draws, at any scale.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "format/layout.hpp"

namespace kit {

// A grid's cells across and down.
struct GridShape {
    std::size_t columns;
    std::size_t rows;
};

// A grid as it lies in a picture: cells of a frame enlarged `scale` times,
// `margin` pixels around them and `gap` between them.
struct Grid {
    GridShape shape;
    std::size_t scale = 1;
    std::size_t margin = 0;
    std::size_t gap = 0;

    [[nodiscard]] std::size_t cell() const { return pet::kImageWidth * scale; }
    [[nodiscard]] std::size_t left(std::size_t index) const {
        return margin + index % shape.columns * (cell() + gap);
    }
    [[nodiscard]] std::size_t top(std::size_t index) const {
        return margin + index / shape.columns * (cell() + gap);
    }
};

// Every grid of the twenty frames (4 × 5, a direction a row, as petkit
// draws them; 5 × 4, 2 × 10, 10 × 2, 20 × 1 or 1 × 20), or of a direction's
// four where `row` is given (4 × 1 or 1 × 4), that a picture of this size
// is exactly: its sides are the cells and the spacing, the margin on both
// sides of each and a gap between each two cells, neither wider than a
// cell. Grids without spacing first, then the larger cells.
std::vector<Grid> grids_for(std::size_t width, std::size_t height, std::optional<std::size_t> row);

// The scale of a sheet petkit sheet drew that is this size, if one is.
std::optional<std::size_t> sheet_scale(std::size_t width, std::size_t height);

}  // namespace kit
