// Where things are on a sheet, the one picture of a whole pet that `petkit
// sheet` draws and `petkit split` reads back: a column of row labels, then
// the frames in file-table order, a row of four steps for each direction,
// with gaps between the tiles and around them. Every length is the one at
// scale 1 times the scale.
#pragma once

#include <cstddef>

#include "format/layout.hpp"

namespace kit {

inline constexpr std::size_t kMinScale = 1;
inline constexpr std::size_t kMaxScale = 16;
inline constexpr std::size_t kDefaultScale = 2;

inline constexpr std::size_t kSheetColumns = pet::kStepsPerRow;
inline constexpr std::size_t kSheetRows = pet::kRowCount;
inline constexpr std::size_t kSheetGap = 4;
// Room for the longest row label, "front 2", in the built-in font.
inline constexpr std::size_t kLabelWidth = 48;
inline constexpr std::size_t kTileStep = pet::kImageWidth + kSheetGap;

inline constexpr std::size_t kSheetWidth =
    kLabelWidth + kSheetColumns * pet::kImageWidth + (kSheetColumns + 1) * kSheetGap;
inline constexpr std::size_t kSheetHeight =
    kSheetRows * pet::kImageHeight + (kSheetRows + 1) * kSheetGap;
static_assert(kSheetWidth == 324 && kSheetHeight == 344);

// The top left corner of frame k's tile, at scale 1.
constexpr std::size_t tile_left(std::size_t frame) {
    return kLabelWidth + kSheetGap + (frame % kSheetColumns) * kTileStep;
}
constexpr std::size_t tile_top(std::size_t frame) {
    return kSheetGap + (frame / kSheetColumns) * kTileStep;
}

// No picture petkit reads is larger than the largest sheet it draws: no
// side longer than its longer side, and no more pixels than it has.
inline constexpr std::size_t kLargestSheetWidth = kSheetWidth * kMaxScale;
inline constexpr std::size_t kLargestSheetHeight = kSheetHeight * kMaxScale;
inline constexpr std::size_t kLargestPictureSide =
    kLargestSheetWidth > kLargestSheetHeight ? kLargestSheetWidth : kLargestSheetHeight;
inline constexpr std::size_t kLargestPicturePixels = kLargestSheetWidth * kLargestSheetHeight;
static_assert(kLargestPictureSide >= 4096);

}  // namespace kit
