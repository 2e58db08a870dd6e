#include "kit/split.hpp"

#include <string>
#include <vector>

#include "kit/import.hpp"
#include "kit/picture.hpp"
#include "kit/sheet.hpp"
#include "kit/sheet_layout.hpp"
#include "kit/words.hpp"

namespace kit {
namespace {

using pet::kFrameCount;
using pet::kImageHeight;
using pet::kImageWidth;
using Kind = SheetShape::Kind;

// Whether `length` is `unit` times a whole scale, and which.
std::optional<std::size_t> times(std::size_t length, std::size_t unit) {
    if (length == 0 || length % unit != 0) {
        return std::nullopt;
    }
    return length / unit;
}

Message shape_name(const SheetShape& shape) {
    switch (shape.kind) {
        case Kind::grid:
            return say(Id::shape_grid, kSheetColumns, kSheetRows);
        case Kind::row:
            return say(Id::shape_row, kFrameCount);
        case Kind::column:
            return say(Id::shape_column, kFrameCount);
        case Kind::sheet:
            break;
    }
    return say(Id::shape_sheet);
}

// Whether the part of a sheet at (left, top) still shows the cross the
// sheet was drawn with where it had no frame: every pixel of both diagonals
// as it was drawn (the frame's name across them, or the rest of the tile,
// may have been painted over). No drawing has both.
bool is_crossed_tile(const Image& sheet, std::size_t frame, std::size_t left, std::size_t top,
                     std::size_t scale) {
    const Image crossed = crossed_tile(frame);
    const Rgba cross = crossed.pixels.front();  // the corner, on a diagonal
    for (std::size_t y = 0; y < crossed.height; ++y) {
        for (std::size_t x = 0; x < crossed.width; ++x) {
            const Rgba& drawn = crossed.pixels[y * crossed.width + x];
            const Rgba& pixel = sheet.pixels[(top + y * scale) * sheet.width + left + x * scale];
            if (drawn == cross && !(pixel == cross)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<SheetShape> sheet_shape(std::size_t width, std::size_t height) {
    struct Candidate {
        Kind kind;
        std::size_t width;
        std::size_t height;
    };
    const Candidate candidates[] = {
        {Kind::grid, kSheetColumns * kImageWidth, kSheetRows * kImageHeight},
        {Kind::row, kFrameCount * kImageWidth, kImageHeight},
        {Kind::column, kImageWidth, kFrameCount * kImageHeight},
        {Kind::sheet, kSheetWidth, kSheetHeight},
    };
    for (const Candidate& candidate : candidates) {
        const auto across = times(width, candidate.width);
        if (across && across == times(height, candidate.height)) {
            return SheetShape{candidate.kind, *across};
        }
    }
    return std::nullopt;
}

std::optional<Message> judge_sheet_size(const PictureSize& size) {
    if (sheet_shape(size.width, size.height)) {
        return std::nullopt;
    }
    return say(Id::split_shape, size.width, size.height, kSheetColumns * kImageWidth,
               kSheetRows * kImageHeight, kFrameCount * kImageWidth, kImageHeight, kSheetWidth,
               kSheetHeight);
}

Split split_picture(std::string_view file, const std::optional<pet::Colour>& background) {
    Split split;
    PictureRead read = read_picture(file, judge_sheet_size);
    if (!read.picture) {
        split.text.push_back(std::move(read.refusal));
        return split;
    }
    const SourcePicture& source = *read.picture;
    const auto shape = sheet_shape(source.image.width, source.image.height);
    std::array<pet::Picture, kFrameCount> frames;
    const std::size_t side = kImageWidth * shape->scale;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        std::size_t left = 0;
        std::size_t top = 0;
        switch (shape->kind) {
            case Kind::grid:
                left = frame % kSheetColumns * side;
                top = frame / kSheetColumns * side;
                break;
            case Kind::row:
                left = frame * side;
                break;
            case Kind::column:
                top = frame * side;
                break;
            case Kind::sheet:
                left = tile_left(frame) * shape->scale;
                top = tile_top(frame) * shape->scale;
                if (is_crossed_tile(source.image, frame, left, top, shape->scale)) {
                    split.refused_parts.emplace_back(frame, say(Id::split_crossed_out));
                    continue;
                }
                break;
        }
        Imported imported = import_part(source, left, top, shape->scale, background);
        if (imported.picture) {
            frames[frame] = *imported.picture;
        } else {
            split.refused_parts.emplace_back(frame, std::move(imported.text));
        }
    }
    if (!split.refused_parts.empty()) {
        return split;
    }
    split.frames = frames;
    split.text.push_back(shape->scale == 1
                             ? say(Id::split_read, shape_name(*shape))
                             : say(Id::split_read_enlarged, shape_name(*shape), shape->scale));
    return split;
}

}  // namespace kit
