#include "kit/split.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/aseprite.hpp"
#include "kit/import.hpp"
#include "kit/phrases.hpp"
#include "kit/sheet.hpp"
#include "kit/sheet_grid.hpp"
#include "kit/sheet_layout.hpp"
#include "messages/findings.hpp"
#include "messages/text.hpp"

namespace kit {
namespace {

using pet::kFrameCount;
using pet::kImageWidth;
using pet::kStepsPerRow;

// Whether what lies outside a grid's cells is all one colour, or all
// see-through.
bool plain_spacing(const Image& image, const Grid& grid) {
    if (grid.margin + grid.gap == 0) {
        return true;
    }
    const std::size_t pitch = grid.cell() + grid.gap;
    const auto in_cells = [&grid, pitch](std::size_t at, std::size_t cells) {
        if (at < grid.margin) {
            return false;
        }
        const std::size_t from = at - grid.margin;
        return from / pitch < cells && from % pitch < grid.cell();
    };
    const Rgba* first = nullptr;
    bool same = true;
    bool clear = true;
    for (std::size_t y = 0; y < image.height; ++y) {
        const bool row_in_cells = in_cells(y, grid.shape.rows);
        for (std::size_t x = 0; x < image.width; ++x) {
            if (row_in_cells && in_cells(x, grid.shape.columns)) {
                continue;
            }
            const Rgba& pixel = image.pixels[y * image.width + x];
            first = first != nullptr ? first : &pixel;
            same = same && pixel == *first;
            clear = clear && pixel.alpha == 0;
            if (!same && !clear) {
                return false;
            }
        }
    }
    return true;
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

// How many frames are read, and the frame number of the i-th.
std::size_t wanted_count(std::optional<std::size_t> row) {
    return row ? kStepsPerRow : kFrameCount;
}
std::size_t frame_number(std::optional<std::size_t> row, std::size_t index) {
    return row ? *row * kStepsPerRow + index : index;
}

Message grid_name(const Grid& grid) {
    const std::size_t frames = grid.shape.columns * grid.shape.rows;
    Message name = grid.shape.rows == 1 ? message_of(Id::shape_row, frames)
                   : grid.shape.columns == 1
                       ? message_of(Id::shape_column, frames)
                       : message_of(Id::shape_grid, grid.shape.columns, grid.shape.rows);
    if (grid.scale > 1) {
        name = message_of(Id::split_read_enlarged, name, grid.scale);
    }
    if (grid.margin + grid.gap != 0) {
        name = message_of(Id::split_read_spaced, name, grid.gap, grid.margin);
    }
    return name;
}

// Adds a part's frame, or its refusal.
void take(Split& split, std::size_t frame, Imported imported, bool& only_background) {
    if (imported.picture) {
        split.frames.emplace_back(frame, *imported.picture);
        // A note of many frames is said once, for the picture.
        for (Message& note : imported.notes) {
            if (std::none_of(split.notes.begin(), split.notes.end(),
                             [&note](const Message& said) { return said.id == note.id; })) {
                split.notes.push_back(std::move(note));
            }
        }
        return;
    }
    only_background = only_background && imported.wants_background;
    split.refused_parts.emplace_back(frame, std::move(imported.text));
}

// A split is done only where every part was read.
Split finished(Split split, bool only_background, Message how) {
    if (!split.refused_parts.empty()) {
        split.frames.clear();
        split.notes.clear();
        split.wants_background = only_background;
        return split;
    }
    split.text.push_back(std::move(how));
    return split;
}

Split refused(Message why) {
    Split split;
    split.text.push_back(std::move(why));
    return split;
}

// Takes one of a picture's frames (0 its first) as the pet's `frame`. The
// frame is lent to a picture of its own while it is read, and given back,
// so that the picture may be split again over a colour.
void take_frame(Split& split, SourcePicture& source, std::size_t index, std::size_t frame,
                const std::optional<pet::Colour>& background, bool& only_background) {
    Image& image = index == 0 ? source.image : source.later_frames[index - 1];
    SourcePicture one;
    one.kind = source.kind;
    one.palette = source.palette;
    std::swap(one.image, image);
    const std::size_t scale = one.image.width / kImageWidth;
    take(split, frame, import_part(one, 0, 0, scale, background), only_background);
    std::swap(one.image, image);
}

// The frames of a drawing program's file that its tags name for the
// directions, or without such tags all of them in the pet's order.
Split split_drawing(SourcePicture& source, const std::optional<pet::Colour>& background,
                    std::optional<std::size_t> row) {
    const std::size_t count = source.frame_count;
    const DirectionTags tags = direction_tags(source.tags, count);
    if (tags.refusal) {
        return refused(*tags.refusal);
    }
    const bool untagged = source.tags.empty();
    if (untagged && !row && count == kStepsPerRow) {
        return refused(message_of(Id::split_needs_row));
    }
    if (untagged && count != wanted_count(row)) {
        return refused(message_of(row ? Id::drawing_row_frames : Id::drawing_frames,
                                  source.image.width, source.image.height, count,
                                  wanted_count(row)));
    }
    ChosenFrames chosen = choose_frames(tags, count, row);
    if (chosen.refusal) {
        return refused(std::move(*chosen.refusal));
    }
    Split split;
    bool only_background = true;
    for (const auto& [index, frame] : chosen.frames) {
        take_frame(split, source, index, frame, background, only_background);
    }
    split.notes.insert(split.notes.begin(), chosen.notes.begin(), chosen.notes.end());
    return finished(
        std::move(split), only_background,
        message_of(source.kind == SourcePicture::Kind::aseprite ? Id::shape_aseprite_file
                                                                : Id::shape_piskel_file,
                   count));
}

}  // namespace

std::optional<Message> judge_sheet_size(const PictureSize& size, std::optional<std::size_t> row) {
    const std::size_t wanted = wanted_count(row);
    // A drawing program's file is its frames; one of a single frame may be a
    // sheet as any picture may.
    const bool drawing =
        size.kind == SourcePicture::Kind::aseprite || size.kind == SourcePicture::Kind::piskel;
    const auto drawing_refusal = [&] {
        return message_of(row ? Id::drawing_row_frames : Id::drawing_frames, size.width,
                          size.height, size.frames, wanted);
    };
    if (size.frames > 1) {
        // A drawing's tags, read with its frames, may pick its pet's frames
        // from more than the pet has: its frames are counted once read.
        if ((size.frames == wanted || drawing) && !judge_frame_size({size.width, size.height, 1})) {
            return std::nullopt;
        }
        if (!row && size.frames == kStepsPerRow) {
            return message_of(Id::split_needs_row);
        }
        return drawing
                   ? drawing_refusal()
                   : message_of(Id::split_gif_frames, size.frames, size.width, size.height, wanted);
    }
    if (!grids_for(size.width, size.height, row).empty() ||
        (!row && sheet_scale(size.width, size.height))) {
        return std::nullopt;
    }
    if (!row && (!grids_for(size.width, size.height, std::size_t{0}).empty())) {
        return message_of(Id::split_needs_row);
    }
    if (drawing) {
        return drawing_refusal();
    }
    return row ? message_of(Id::split_row_shape, size.width, size.height)
               : message_of(Id::split_shape, size.width, size.height);
}

PictureRead read_sheet(std::string_view file, std::optional<std::size_t> row) {
    return read_picture(
        file, [row](const PictureSize& size) { return judge_sheet_size(size, row); },
        FramesWanted::all);
}

Split split_picture(std::string_view file, const std::optional<pet::Colour>& background,
                    std::optional<std::size_t> row) {
    PictureRead read = read_sheet(file, row);
    return read.picture ? split_picture(*read.picture, background, row) : refused(read.refusal);
}

Split split_picture(SourcePicture& source, const std::optional<pet::Colour>& background,
                    std::optional<std::size_t> row) {
    if (source.frame_count > 1 && (source.kind == SourcePicture::Kind::aseprite ||
                                   source.kind == SourcePicture::Kind::piskel)) {
        return split_drawing(source, background, row);
    }
    Split split;
    bool only_background = true;
    if (source.frame_count > 1) {
        for (std::size_t index = 0; index <= source.later_frames.size(); ++index) {
            take_frame(split, source, index, frame_number(row, index), background, only_background);
        }
        return finished(std::move(split), only_background,
                        message_of(Id::shape_gif, source.frame_count));
    }
    const Image& image = source.image;
    if (const auto scale = row ? std::nullopt : sheet_scale(image.width, image.height)) {
        // A sheet petkit drew is read by its colours. Its palette, where it
        // was written as a palette picture, is the whole sheet's, its grey
        // first: no frame had it, so each frame takes its own colours, as
        // from a picture of red, green and blue.
        source.palette.reset();
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            const std::size_t left = tile_left(frame) * *scale;
            const std::size_t top = tile_top(frame) * *scale;
            if (is_crossed_tile(image, frame, left, top, *scale)) {
                split.refused_parts.emplace_back(frame, message_of(Id::split_crossed_out));
                only_background = false;
                continue;
            }
            take(split, frame, import_part(source, left, top, *scale, background), only_background);
        }
        const Message how = message_of(Id::shape_sheet);
        return finished(std::move(split), only_background,
                        *scale == 1 ? how : message_of(Id::split_read_enlarged, how, *scale));
    }
    const std::vector<Grid> grids = grids_for(image.width, image.height, row);
    const auto grid = std::find_if(grids.begin(), grids.end(),
                                   [&image](const Grid& g) { return plain_spacing(image, g); });
    if (grid == grids.end()) {
        return refused(message_of(Id::split_spacing_not_plain, image.width, image.height,
                                  grid_name(grids.front())));
    }
    for (std::size_t index = 0; index < wanted_count(row); ++index) {
        take(split, frame_number(row, index),
             import_part(source, grid->left(index), grid->top(index), grid->scale, background),
             only_background);
    }
    return finished(std::move(split), only_background, grid_name(*grid));
}

std::optional<Message> judge_aseprite(const AsepriteSheet& sheet, std::optional<std::size_t> row) {
    return choose_frames(sheet.tags, sheet.frames.size(), row).refusal;
}

PictureRead read_aseprite_picture(const AsepriteSheet& sheet, std::string_view picture) {
    PictureRead read = read_picture(picture, [](const PictureSize&) { return std::nullopt; });
    if (!read.picture) {
        read.refusal = message_of(Id::aseprite_picture_refused, messages::shown_utf8(sheet.image),
                                  read.refusal);
    }
    return read;
}

Split split_aseprite(const AsepriteSheet& sheet, std::string_view picture,
                     const std::optional<pet::Colour>& background, std::optional<std::size_t> row) {
    if (auto refusal = judge_aseprite(sheet, row)) {
        return refused(std::move(*refusal));
    }
    const PictureRead read = read_aseprite_picture(sheet, picture);
    return read.picture ? split_aseprite(sheet, *read.picture, background, row)
                        : refused(read.refusal);
}

Split split_aseprite(const AsepriteSheet& sheet, const SourcePicture& source,
                     const std::optional<pet::Colour>& background, std::optional<std::size_t> row) {
    ChosenFrames chosen = choose_frames(sheet.tags, sheet.frames.size(), row);
    if (chosen.refusal) {
        return refused(std::move(*chosen.refusal));
    }
    // What a trimmed frame's border is: the palette's first see-through
    // entry, so that a palette picture keeps its indices.
    Rgba clear{0, 0, 0, 0};
    if (source.palette) {
        const auto found = std::find_if(source.palette->begin(), source.palette->end(),
                                        [](const Rgba& entry) { return entry.alpha == 0; });
        clear = found != source.palette->end() ? *found : clear;
    }
    Split split;
    bool only_background = true;
    for (const auto& [index, frame] : chosen.frames) {
        const AsepriteFrame& part = sheet.frames[index];
        if (part.x + part.width > source.image.width ||
            part.y + part.height > source.image.height) {
            return refused(
                message_of(Id::aseprite_frame_outside, index, messages::shown_utf8(sheet.image)));
        }
        if (auto refusal = judge_frame_size({part.source_width, part.source_height, 1})) {
            take(split, frame, {std::nullopt, std::move(*refusal), false}, only_background);
            continue;
        }
        SourcePicture whole;
        whole.kind = source.kind;
        whole.palette = source.palette;
        whole.image.width = part.source_width;
        whole.image.height = part.source_height;
        whole.image.pixels.assign(part.source_width * part.source_height, clear);
        // Pointers rather than indices: a frame trimmed to nothing may begin
        // just past the last pixel of a row, and of the picture.
        for (std::size_t y = 0; y < part.height; ++y) {
            std::copy_n(
                source.image.pixels.data() + (part.y + y) * source.image.width + part.x, part.width,
                whole.image.pixels.data() + (part.at_y + y) * whole.image.width + part.at_x);
        }
        take(split, frame, import_part(whole, 0, 0, part.source_width / kImageWidth, background),
             only_background);
    }
    if (sheet.image != sheet.image_as_named) {
        chosen.notes.push_back(message_of(Id::aseprite_picture_beside,
                                          messages::shown_utf8(sheet.image_as_named),
                                          messages::shown_utf8(sheet.image)));
    }
    split.notes.insert(split.notes.begin(), chosen.notes.begin(), chosen.notes.end());
    return finished(std::move(split), only_background,
                    message_of(Id::shape_aseprite, sheet.frames.size()));
}

}  // namespace kit
