#include "kit/animate.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "format/layout.hpp"
#include "kit/apng_writer.hpp"
#include "kit/colour_table.hpp"
#include "kit/frames.hpp"
#include "kit/gif_writer.hpp"
#include "kit/palette.hpp"
#include "kit/phrases.hpp"
#include "messages/utf8.hpp"

namespace kit {
namespace {

using pet::kImageHeight;
using pet::kImageWidth;
using pet::kStepsPerRow;

constexpr std::size_t kRgbSize = 3;
static_assert(kMaxFps <= kMostGifFps);

// A frame of the animation at scale 1, as the colours it shows, the top row
// first.
using Shown = std::vector<pet::Colour>;

std::vector<Shown> shown_frames(const Animation& animation) {
    const std::size_t width = animation.width();
    std::vector<Shown> frames;
    for (const std::vector<pet::Picture>& pictures : animation.pictures) {
        Shown& shown = frames.emplace_back(width * animation.height());
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            for (std::size_t y = 0; y < kImageHeight; ++y) {
                for (std::size_t x = 0; x < kImageWidth; ++x) {
                    shown[y * width + i * kImageWidth + x] =
                        pictures[i].palette[pictures[i].pixels[y * kImageWidth + x]];
                }
            }
        }
    }
    return frames;
}

// The area each frame writes: the whole for the first; for each later one,
// the least rectangle that holds every pixel it shows differently from the
// frame before, or one pixel where it shows none (a frame covers at least
// one).
std::vector<Area> changed_areas(const std::vector<Shown>& frames, std::size_t width,
                                std::size_t height) {
    std::vector<Area> areas{{0, 0, width, height}};
    for (std::size_t k = 1; k < frames.size(); ++k) {
        std::size_t left = width;
        std::size_t right = 0;
        std::size_t top = height;
        std::size_t bottom = 0;
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                if (frames[k][y * width + x] != frames[k - 1][y * width + x]) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        areas.push_back(left < right ? Area{left, top, right - left, bottom - top}
                                     : Area{0, 0, 1, 1});
    }
    return areas;
}

// The colours of a frame's area, added to the table.
void add_colours(const Shown& frame, std::size_t width, const Area& area, ColourTable& table) {
    for (std::size_t y = area.top; y < area.top + area.height; ++y) {
        for (std::size_t x = area.left; x < area.left + area.width; ++x) {
            table.add(frame[y * width + x]);
        }
    }
}

// The index that lets the frame before show through where frame k's area
// repeats it, if it repeats any of it: a colour of the table that no pixel
// of the area shows anew, so that its pixels may show the frame before
// (the one most of the repeated pixels show, which then join the runs of
// see-through pixels); else the entry after the table's colours, where the
// table has room for it.
std::optional<std::uint8_t> see_through_index(const Shown& before, const Shown& frame,
                                              std::size_t width, const Area& area,
                                              const ColourTable& table) {
    std::vector<bool> shown_anew(table.size());
    std::vector<std::size_t> repeated(table.size());
    bool repeats = false;
    for (std::size_t y = area.top; y < area.top + area.height; ++y) {
        for (std::size_t x = area.left; x < area.left + area.width; ++x) {
            const pet::Colour& colour = frame[y * width + x];
            const bool same = before[y * width + x] == colour;
            repeats = repeats || same;
            if (same) {
                ++repeated[table.index(colour)];
            } else {
                shown_anew[table.index(colour)] = true;
            }
        }
    }
    std::optional<std::size_t> best;
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (!shown_anew[index] && (!best || repeated[index] > repeated[*best])) {
            best = index;
        }
    }
    if (!repeats || (!best && table.size() == pet::kColourCount)) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(best ? *best : table.size());
}

Area enlarged(const Area& area, std::size_t scale) {
    return {area.left * scale, area.top * scale, area.width * scale, area.height * scale};
}

// How a frame is stored: the area it covers, the colour table its pixels
// are indices of (none: red, green and blue bytes), and the index that lets
// the frame before show through, where it has one.
struct Stored {
    Area area;
    const ColourTable* table = nullptr;
    std::optional<std::uint8_t> see_through;
};

// Frame k's area as it is stored, each of its rows `scale` times in turn and
// each pixel once (the rows are enlarged across as they are written): as
// indices of its table where it has one, else as red, green and blue bytes.
//
// Where the frame has a see-through index, each stretch of pixels that show
// what the frame before showed there, taken in the order they are written
// (on from one row into the next), is see-through if it holds two colours
// or more: it then codes as one run. A stretch of one colour is a run
// already, and keeps its colour, which may carry the run on into pixels of
// that colour that changed.
std::vector<std::uint8_t> stored_pixels(const std::vector<Shown>& frames, std::size_t k,
                                        std::size_t width, const Stored& stored,
                                        std::size_t scale) {
    const Area& area = stored.area;
    const std::size_t pixel_size = stored.table != nullptr ? 1 : kRgbSize;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(area.width * area.height * scale * pixel_size);
    std::vector<bool> repeated;
    for (std::size_t y = 0; y < area.height * scale; ++y) {
        for (std::size_t x = 0; x < area.width; ++x) {
            const std::size_t at = (area.top + y / scale) * width + area.left + x;
            const pet::Colour& colour = frames[k][at];
            if (stored.table != nullptr) {
                pixels.push_back(static_cast<std::uint8_t>(stored.table->index(colour)));
            } else {
                pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue});
            }
            if (stored.see_through) {
                repeated.push_back(frames[k - 1][at] == colour);
            }
        }
    }
    for (std::size_t first = 0; first < repeated.size();) {
        std::size_t end = first;
        bool one_colour = true;
        for (; end < repeated.size() && repeated[end]; ++end) {
            one_colour = one_colour && pixels[end] == pixels[first];
        }
        if (!one_colour) {
            std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(first),
                      pixels.begin() + static_cast<std::ptrdiff_t>(end), *stored.see_through);
        }
        first = end + 1;
    }
    return pixels;
}

// Each frame's area, enlarged, a row at a time, as it is stored, after
// `begin` starts the frame in the writer.
template <typename Writer, typename Begin>
std::error_code write_areas(Writer& writer, const std::vector<Shown>& frames, std::size_t width,
                            const std::vector<Stored>& stored, std::size_t scale, Begin begin) {
    std::vector<std::uint8_t> row;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (auto error = begin(k)) {
            return error;
        }
        const std::size_t pixel_size = stored[k].table != nullptr ? 1 : kRgbSize;
        const std::size_t row_size = stored[k].area.width * pixel_size;
        const std::vector<std::uint8_t> pixels = stored_pixels(frames, k, width, stored[k], scale);
        row.resize(row_size * scale);
        for (std::size_t from = 0; from < pixels.size(); from += row_size) {
            for (std::size_t x = 0; x < row_size; x += pixel_size) {
                for (std::size_t copy = 0; copy < scale; ++copy) {
                    std::copy_n(&pixels[from + x], pixel_size, &row[x * scale + copy * pixel_size]);
                }
            }
            if (auto error = writer.write_row(row.data())) {
                return error;
            }
        }
        if (auto error = writer.finish_frame()) {
            return error;
        }
    }
    return writer.finish();
}

}  // namespace

std::size_t Animation::width() const {
    return (shown.empty() ? 0 : shown.front().size()) * kImageWidth;
}

std::size_t Animation::height() const { return kImageHeight; }

Animation read_animation(const pet::Folder& folder, std::optional<std::size_t> row) {
    Animation animation;
    animation.row = row;
    animation.shown.resize(kStepsPerRow);
    animation.pictures.resize(kStepsPerRow);
    const std::size_t first_row = row ? *row : 0;
    const std::size_t end_row = row ? *row + 1 : pet::kRowCount;
    for (std::size_t shown_row = first_row; shown_row < end_row; ++shown_row) {
        for (std::size_t step = 0; step < kStepsPerRow; ++step) {
            const std::size_t frame = shown_row * kStepsPerRow + step;
            Message why_not;
            auto picture = read_folder_frame(folder, frame, why_not);
            if (!picture) {
                animation.problems.push_back(std::move(why_not));
                continue;
            }
            animation.shown[step].push_back(frame);
            animation.pictures[step].push_back(std::move(*picture));
        }
    }
    return animation;
}

std::optional<AnimationKind> animation_kind(const std::filesystem::path& path) {
    const std::string extension = messages::lower_case_extension(path);
    if (extension == ".gif") {
        return AnimationKind::gif;
    }
    if (extension == ".png") {
        return AnimationKind::apng;
    }
    return std::nullopt;
}

std::optional<Message> gif_refusal(const Animation& animation) {
    for (std::size_t step = 0; step < animation.pictures.size(); ++step) {
        const OnePalette one = one_palette(pointers_to(animation.pictures[step]));
        if (!one.fits) {
            std::vector<std::string> names;
            for (const std::size_t frame : animation.shown[step]) {
                names.emplace_back(pet::frame_file(frame));
            }
            return message_of(Id::animate_gif_too_many, listed(names), one.colours,
                              pet::kColourCount);
        }
    }
    return std::nullopt;
}

std::error_code write_gif(const Animation& animation, std::size_t fps, std::size_t scale,
                          const AnimationSink& sink) {
    const std::size_t width = animation.width();
    const std::vector<Shown> frames = shown_frames(animation);
    const std::vector<Area> areas = changed_areas(frames, width, animation.height());
    // One global colour table where every frame's colours fit in it
    // together; else each frame a table of the colours of its own area. A
    // table with room to spare has one entry more, which lets the frame
    // before show through where a frame's area repeats it: a run of such
    // pixels codes shorter than the colours they repeat.
    std::vector<ColourTable> tables(1);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        add_colours(frames[k], width, areas[k], tables.front());
    }
    const bool global = tables.front().size() <= pet::kColourCount;
    if (!global) {
        tables.assign(frames.size(), ColourTable());
        for (std::size_t k = 0; k < frames.size(); ++k) {
            add_colours(frames[k], width, areas[k], tables[k]);
            if (tables[k].size() > pet::kColourCount) {
                return std::make_error_code(std::errc::invalid_argument);
            }
        }
    }
    std::vector<Stored> stored;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const ColourTable& table = tables[global ? 0 : k];
        Stored& frame = stored.emplace_back(Stored{areas[k], &table, std::nullopt});
        if (k > 0) {
            frame.see_through = see_through_index(frames[k - 1], frames[k], width, areas[k], table);
        }
    }
    // The tables written: the global one, or one a frame; an entry after
    // the colours where a frame's see-through index is that.
    std::vector<GifColours> colours;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        GifColours& entries = colours.emplace_back(tables[k].colours());
        const auto past_colours = [&entries](const Stored& frame) {
            return frame.see_through == entries.size();
        };
        if (global ? std::any_of(stored.begin(), stored.end(), past_colours)
                   : past_colours(stored[k])) {
            entries.push_back({});
        }
    }
    GifWriter gif(sink, width * scale, animation.height() * scale,
                  global ? colours.front() : GifColours());
    return write_areas(gif, frames, width, stored, scale, [&](std::size_t k) {
        return gif.begin_frame(global ? GifColours() : colours[k], gif_delay(fps),
                               enlarged(areas[k], scale), stored[k].see_through);
    });
}

std::error_code write_apng(const Animation& animation, std::size_t fps, std::size_t scale,
                           const AnimationSink& sink) {
    const std::size_t width = animation.width();
    const std::vector<Shown> frames = shown_frames(animation);
    const std::vector<Area> areas = changed_areas(frames, width, animation.height());
    ColourTable table;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        add_colours(frames[k], width, areas[k], table);
    }
    const bool palette = table.size() <= pet::kColourCount;
    std::vector<Stored> stored;
    for (const Area& area : areas) {
        stored.push_back({area, palette ? &table : nullptr, std::nullopt});
    }
    ApngWriter apng(sink, width * scale, animation.height() * scale, frames.size(), fps,
                    PngPixels{palette ? table.colours() : std::vector<pet::Colour>()}, scale);
    return write_areas(apng, frames, width, stored, scale,
                       [&](std::size_t k) { return apng.begin_frame(enlarged(areas[k], scale)); });
}

}  // namespace kit
