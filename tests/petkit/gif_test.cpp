// GIFs as people's programs write them, read by petkit split and frame:
// every frame as it shows. The animations are made here, from frames the
// test draws, by ImageMagick and gifsicle in each of their ways of making a
// GIF small, and compared frame by frame, pixel for pixel, with how
// ImageMagick shows them; pictures whose LZW codes widen, fill the table and
// clear are written by Pillow and ImageMagick, and one whose table stays
// full by the tests' own writer. What those programs never write (a frame
// reaching past the screen, a first frame smaller than it, the disposals
// they do not choose) is written here and compared with what a browser
// shows.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/images.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using images::GifImage;
using images::Indexed;
using images::Rgba;
using images::Truecolour;

constexpr std::size_t kSide = 64;
const Rgba kClear{0, 0, 0, 0};
const Rgba kBackground{16, 32, 48};  // --background 102030, a colour no drawing here has

bool same_colour(const Rgba& a, const Rgba& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// A picture of one colour.
Truecolour filled(std::size_t width, std::size_t height, Rgba colour) {
    return {width, height, std::vector<Rgba>(width * height, colour)};
}

void fill(Truecolour& picture, std::size_t left, std::size_t top, std::size_t width,
          std::size_t height, Rgba colour) {
    for (std::size_t y = top; y < top + height && y < picture.height; ++y) {
        for (std::size_t x = left; x < left + width && x < picture.width; ++x) {
            picture.pixels[y * picture.width + x] = colour;
        }
    }
}

// Frame k of a walk: a figure of two colours that moves right and down,
// an eye that opens every other frame and a mark every fifth, over a
// checked ground (`opaque`) or over nothing but four dots in the corners of
// the first frame, which make ImageMagick write that frame whole.
Truecolour walk_frame(std::size_t k, bool opaque) {
    Truecolour frame = filled(kSide, kSide, kClear);
    if (opaque) {
        for (std::size_t y = 0; y < kSide; ++y) {
            for (std::size_t x = 0; x < kSide; ++x) {
                frame.pixels[y * kSide + x] =
                    (x / 8 + y / 8) % 2 != 0 ? Rgba{20, 30, 40} : Rgba{230, 230, 230};
            }
        }
        fill(frame, 0, 56, kSide, 8, Rgba{40, 160, 90});
    } else if (k == 0) {
        for (const std::size_t x : {std::size_t{0}, kSide - 1}) {
            for (const std::size_t y : {std::size_t{0}, kSide - 1}) {
                fill(frame, x, y, 1, 1, Rgba{90, 0, 120});
            }
        }
    }
    const std::size_t left = k * 5 % 52;
    const std::size_t top = 8 + k * 3 % 40;
    fill(frame, left, top, 6, 12, Rgba{150, 30, 30});
    fill(frame, left + 6, top, 6, 12, Rgba{30, 60, 200});
    if (k % 2 != 0) {
        fill(frame, 28, 2, 4, 4, Rgba{250, 120, 0});
    }
    if (opaque && k % 5 == 0) {
        fill(frame, 0, 0, 4, 4, Rgba{90, 0, 120});
    }
    return frame;
}

// The frame petkit makes of a picture as it shows: its pixels that are not
// opaque laid over the background, which then takes palette entry 0, and
// its colours in the order they first appear.
std::string frame_of(const Truecolour& shown, std::size_t left, std::size_t top,
                     std::optional<Rgba> background) {
    std::vector<Rgba> part;
    for (std::size_t y = top; y < top + kSide; ++y) {
        const auto row = shown.pixels.begin() + static_cast<std::ptrdiff_t>(y * shown.width);
        part.insert(part.end(), row + static_cast<std::ptrdiff_t>(left),
                    row + static_cast<std::ptrdiff_t>(left + kSide));
    }
    std::vector<Rgba> order;
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
    if (background) {
        order.push_back(*background);
        palette[0] = {background->red, background->green, background->blue};
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Rgba colour = part[i].alpha == 0 && background ? *background : part[i];
        std::size_t index = 0;
        while (index < order.size() && !same_colour(order[index], colour)) {
            ++index;
        }
        if (index == order.size()) {
            order.push_back(colour);
        }
        palette[index] = {colour.red, colour.green, colour.blue};
        pixels[i] = static_cast<std::uint8_t>(index);
    }
    return bitmap::encode(pixels, palette);
}

// A folder with petkit's frames of these pictures, each as it shows,
// written as frames `first` on.
Snapshot with_frames(Snapshot folder, const std::string& prefix,
                     const std::vector<Truecolour>& shown, std::optional<Rgba> background,
                     std::size_t first = 0) {
    for (std::size_t k = 0; k < shown.size(); ++k) {
        folder[prefix + std::string(frame_file(first + k))] =
            file_entry(frame_of(shown[k], 0, 0, background));
    }
    return folder;
}

// The frames of a 4×5 grid of them.
Snapshot with_grid(Snapshot folder, const Truecolour& grid) {
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        folder[std::string(frame_file(k))] =
            file_entry(frame_of(grid, k % 4 * kSide, k / 4 * kSide, std::nullopt));
    }
    return folder;
}

const std::string kConvert = "/usr/bin/convert";
const std::string kGifsicle = "/usr/bin/gifsicle";
const std::string kPython = "/usr/bin/python3";

// Why the GIFs cannot be made and read here, if they cannot.
std::string no_makers() {
    if (kOnWindows) {
        return "makes its GIFs with ImageMagick, gifsicle and Pillow, which the Windows tests do "
               "not have";
    }
    for (const std::string& program : {kConvert, kGifsicle, kPython}) {
        if (!std::filesystem::exists(program)) {
            return "needs " + program + " (tools/install.sh tests)";
        }
    }
    return "";
}

RunOptions program(const std::string& path, std::vector<std::string> arguments) {
    RunOptions options;
    options.program = path;
    options.arguments = std::move(arguments);
    return options;
}

void make(const PetFolder& folder, const RunOptions& options) {
    const RunResult result = folder.run(options);
    ASSERT_EQ(result.status, 0) << options.program << ": " << result.err;
}

// Each frame of a GIF of a screen of this size as ImageMagick shows it:
// each image laid over what the ones before it left, as the GIF says.
std::vector<Truecolour> shown_by_imagemagick(const PetFolder& folder, const std::string& gif,
                                             std::size_t width, std::size_t height,
                                             std::size_t frames) {
    make(folder, program(kConvert, {gif, "-coalesce", "-depth", "8", "shown-%d.rgba"}));
    std::vector<Truecolour> shown;
    for (std::size_t k = 0; k < frames; ++k) {
        const std::string bytes = folder.read("shown-" + std::to_string(k) + ".rgba");
        Truecolour picture{width, height, {}};
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            picture.pixels.push_back(
                {static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(bytes[i + 1]),
                 static_cast<std::uint8_t>(bytes[i + 2]), static_cast<std::uint8_t>(bytes[i + 3])});
        }
        EXPECT_EQ(picture.pixels.size(), width * height) << "ImageMagick's frame " << k;
        picture.pixels.resize(width * height);
        shown.push_back(std::move(picture));
    }
    return shown;
}

// What a GIF holds, from its blocks: "partial" where an image is smaller
// than the screen, "disposal N" for each disposal its graphic controls
// give, "see-through", "interlaced" and "own table" where any image has
// them, and "literal size N" for each LZW code size of its images.
std::set<std::string> traits_of(const std::string& gif) {
    const auto byte = [&gif](std::size_t at) { return static_cast<unsigned char>(gif[at]); };
    const auto word = [&byte](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    const auto table = [](unsigned flags) {
        return (flags & 0x80) != 0 ? 3 * (std::size_t{2} << (flags & 7)) : 0;
    };
    const auto past_blocks = [&](std::size_t at) {
        while (byte(at) != 0) {
            at += 1 + byte(at);
        }
        return at + 1;
    };
    std::set<std::string> traits;
    std::size_t at = 13 + table(byte(10));
    while (at < gif.size() && (byte(at) == 0x21 || byte(at) == 0x2c)) {
        if (byte(at) == 0x21) {
            if (byte(at + 1) == 0xf9) {
                traits.insert("disposal " + std::to_string(byte(at + 3) >> 2 & 7));
                if ((byte(at + 3) & 1) != 0) {
                    traits.insert("see-through");
                }
            }
            at = past_blocks(at + 2);
            continue;
        }
        if (word(at + 5) != word(6) || word(at + 7) != word(8)) {
            traits.insert("partial");
        }
        const unsigned flags = byte(at + 9);
        traits.insert((flags & 0x40) != 0 ? "interlaced" : "");
        traits.insert(table(flags) != 0 ? "own table" : "");
        at += 10 + table(flags);
        traits.insert("literal size " + std::to_string(byte(at)));
        at = past_blocks(at + 1);
    }
    traits.erase("");
    return traits;
}

// The twenty frames of the walk as a GIF of whole frames, each cleared to
// nothing after it shows where it is of a figure over nothing.
std::string plain_gif(bool opaque) {
    std::vector<GifImage> images;
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        const Truecolour frame = walk_frame(k, opaque);
        GifImage image{{kSide, kSide, {}, {}}, 0, 0, opaque ? 1u : 2u, {}};
        for (const Rgba& pixel : frame.pixels) {
            const Rgba colour = pixel.alpha == 0 ? kClear : pixel;
            std::size_t index = 0;
            while (index < image.picture.palette.size() &&
                   !same_colour(image.picture.palette[index], colour)) {
                ++index;
            }
            if (index == image.picture.palette.size()) {
                image.picture.palette.push_back(colour);
            }
            if (pixel.alpha == 0) {
                image.see_through = static_cast<std::uint8_t>(index);
            }
            image.picture.indices.push_back(static_cast<std::uint8_t>(index));
        }
        images.push_back(image);
    }
    return images::gif_of_images(kSide, kSide, images);
}

TEST(Gif, OptimisedAnimationsSplitAsTheyShow) {
    if (const std::string why = no_makers(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // ImageMagick of the drawn frames, as the tests' own GIF writer gives
    // them (ImageMagick takes tens of seconds to make an animation of
    // frames read from PNGs, and a fraction of one of frames read from a
    // GIF), with these options; gifsicle likewise.
    const auto imagemagick = [](std::vector<std::string> options) {
        options.insert(options.begin(), "plain.gif");
        options.push_back("pet.gif");
        return std::vector<RunOptions>{program(kConvert, options)};
    };
    const auto gifsicle = [](std::vector<std::string> options) {
        options.insert(options.end(), {"plain.gif", "-o", "pet.gif"});
        return std::vector<RunOptions>{program(kGifsicle, options)};
    };
    struct Row {
        const char* name;
        bool opaque;  // the walk over its ground, or over nothing
        std::vector<RunOptions> steps;
        std::set<std::string> holds;  // traits the GIF must have, so that the row tries them
    };
    const Row rows[] = {
        {"ImageMagick -layers Optimize",
         true,
         imagemagick({"-layers", "Optimize"}),
         {"partial", "disposal 3", "see-through"}},
        {"ImageMagick -layers OptimizeFrame",
         true,
         imagemagick({"-layers", "OptimizeFrame"}),
         {"partial", "disposal 3", "own table"}},
        {"ImageMagick -layers OptimizeTransparency",
         true,
         imagemagick({"-layers", "OptimizeTransparency"}),
         {"see-through"}},
        {"ImageMagick -set dispose None",
         false,
         imagemagick({"-set", "dispose", "None"}),
         {"disposal 1", "see-through"}},
        {"ImageMagick -set dispose Background",
         false,
         imagemagick({"-set", "dispose", "Background"}),
         {"disposal 2", "see-through"}},
        {"ImageMagick -set dispose Previous",
         false,
         imagemagick({"-set", "dispose", "Previous"}),
         {"disposal 3", "see-through"}},
        {"ImageMagick -layers Optimize of a figure over nothing",
         false,
         imagemagick({"-layers", "Optimize"}),
         {"partial", "disposal 3", "see-through"}},
        {"ImageMagick -set dispose Previous -layers OptimizeFrame",
         false,
         imagemagick({"-set", "dispose", "Previous", "-layers", "OptimizeFrame"}),
         {"partial", "disposal 3", "own table"}},
        {"ImageMagick -interlace GIF", true, imagemagick({"-interlace", "GIF"}), {"interlaced"}},
        {"gifsicle -O1", true, gifsicle({"-O1"}), {"partial", "disposal 1"}},
        {"gifsicle -O2", true, gifsicle({"-O2"}), {"partial", "see-through"}},
        {"gifsicle -O3", true, gifsicle({"-O3"}), {"partial", "see-through"}},
        // Frames of changed pixels alone, each cleared to nothing before the
        // next where the figure has moved; Pillow shows the cleared places
        // in the screen's background colour instead.
        {"gifsicle -O1 of a figure over nothing",
         false,
         gifsicle({"-O1"}),
         {"partial", "disposal 2"}},
        {"gifsicle -O3 of a figure over nothing",
         false,
         gifsicle({"-O3"}),
         {"partial", "disposal 2", "see-through"}},
        {"gifsicle --disposal background",
         true,
         gifsicle({"--disposal", "background"}),
         {"disposal 2"}},
        {"gifsicle --disposal previous",
         true,
         gifsicle({"--disposal", "previous"}),
         {"disposal 3"}},
        {"gifsicle -O3, then interlaced",
         true,
         [&] {
             std::vector<RunOptions> steps = gifsicle({"-O3"});
             steps.push_back(program(kGifsicle, {"--batch", "--interlace", "pet.gif"}));
             return steps;
         }(),
         {"partial", "see-through", "interlaced"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("plain.gif", plain_gif(row.opaque));
        for (const RunOptions& step : row.steps) {
            make(folder, step);
        }
        const std::string gif = folder.read("pet.gif");
        const std::set<std::string> traits = traits_of(gif);
        for (const std::string& trait : row.holds) {
            EXPECT_EQ(traits.count(trait), 1u) << "the GIF has no " << trait;
        }
        const std::vector<Truecolour> shown =
            shown_by_imagemagick(folder, "pet.gif", kSide, kSide, kFrameCount);
        const std::optional<Rgba> background =
            row.opaque ? std::nullopt : std::optional<Rgba>(kBackground);
        const Snapshot expected = with_frames(folder.snapshot(), "out/", shown, background);
        std::vector<std::string> arguments{"split", "pet.gif", "out"};
        if (background) {
            arguments.insert(arguments.end(), {"--background", "102030"});
        }
        const RunResult result = folder.run(petkit(arguments));
        EXPECT_EQ(result.out, message_line("split pet.gif into out: 20 frame images from an "
                                           "animated GIF of 20 frames"));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        Snapshot with_folder = expected;
        with_folder["out"] = "dir";
        EXPECT_TRUE(same_folder(with_folder, folder.snapshot()));
    }
}

// A 4×5 grid of frames whose LZW codes come to every width: runs of 16
// colours, whose strings grow long, and noise of 256, which fills the
// table time and again; written by Pillow, by ImageMagick, and by the
// tests' own writer, which fills the table and then goes on with it, using
// its last string, never clearing it.
TEST(Gif, CodesOfEveryWidthAreRead) {
    if (const std::string why = no_makers(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    constexpr std::size_t kWidth = 4 * kSide;
    constexpr std::size_t kHeight = 5 * kSide;
    const auto grid = [](std::size_t colours, const std::function<std::uint8_t(std::size_t)>& at) {
        Indexed picture{kWidth, kHeight, {}, std::vector<std::uint8_t>(kWidth * kHeight)};
        for (std::size_t i = 0; i < colours; ++i) {
            picture.palette.push_back({static_cast<std::uint8_t>(i),
                                       static_cast<std::uint8_t>(i * 37 % 256),
                                       static_cast<std::uint8_t>(255 - i)});
        }
        for (std::size_t i = 0; i < picture.indices.size(); ++i) {
            picture.indices[i] = at(i);
        }
        return picture;
    };
    const Indexed runs = grid(16, [](std::size_t i) {
        return static_cast<std::uint8_t>((i % kWidth + 3 * (i / kWidth)) / 5 % 16);
    });
    std::uint32_t seed = 1;
    const Indexed noise = grid(256, [&seed](std::size_t) {
        seed = seed * 1103515245 + 12345;
        return static_cast<std::uint8_t>(seed >> 16);
    });
    // Every two indices in turn differ from every other two up to the
    // 3,838th, so that each code adds a string until the table is full: by
    // odd steps through the 256 indices, 256 at a time. Then the last
    // string added, the 3,838th pair, comes again, as the table's last code.
    std::vector<std::uint8_t> walk;
    for (std::uint32_t step = 1; walk.size() < kWidth * kHeight; step += 2) {
        for (std::uint32_t k = 0; k < 256; ++k) {
            walk.push_back(static_cast<std::uint8_t>(k * step));
        }
    }
    constexpr std::size_t kPairs = 4096 - 258;
    walk.insert(walk.begin() + kPairs + 1, {walk[kPairs - 1], walk[kPairs]});
    const Indexed full = grid(256, [&walk](std::size_t i) { return walk[i]; });

    const auto pillow = [](const Indexed& picture) {
        return [picture](const PetFolder& f) {
            f.write("grid.png", images::png(picture));
            make(f, program(kPython, {"-c",
                                      "from PIL import Image\n"
                                      "Image.open('grid.png').save('grid.gif')"}));
        };
    };
    const auto imagemagick = [](const Indexed& picture) {
        return [picture](const PetFolder& f) {
            f.write("grid.png", images::png(picture));
            make(f, program(kConvert, {"grid.png", "grid.gif"}));
        };
    };
    struct Row {
        const char* name;
        std::function<void(const PetFolder&)> make;
        std::string literal_size;
    };
    const Row rows[] = {
        {"runs of 16 colours, by Pillow", pillow(runs), "literal size 8"},
        {"runs of 16 colours, by ImageMagick", imagemagick(runs), "literal size 4"},
        {"noise of 256 colours, by Pillow", pillow(noise), "literal size 8"},
        {"noise of 256 colours, by ImageMagick", imagemagick(noise), "literal size 8"},
        {"a table filled and kept",
         [&full](const PetFolder& f) { f.write("grid.gif", images::gif_compressed(full)); },
         "literal size 8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        row.make(folder);
        EXPECT_EQ(traits_of(folder.read("grid.gif")).count(row.literal_size), 1u);
        const Truecolour shown =
            shown_by_imagemagick(folder, "grid.gif", kWidth, kHeight, 1).front();
        const Snapshot expected = with_grid(folder.snapshot(), shown);
        const RunResult result = folder.run(petkit({"split", "grid.gif"}));
        EXPECT_EQ(result.out,
                  message_line("split grid.gif into .: 20 frame images from a 4×5 grid of frames"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// A picture of one colour, as a GIF's image.
Indexed block(std::size_t width, std::size_t height, Rgba colour) {
    return {width, height, {colour}, std::vector<std::uint8_t>(width * height, 0)};
}

const Rgba kGrey{128, 128, 128};
const Rgba kRed{200, 0, 0};
const Rgba kBlue{0, 0, 200};
const Rgba kGreen{0, 200, 0};
const Rgba kWhite{255, 255, 255};

// Four images on a screen of 64×64, a direction's four frames, as a browser
// shows them: the screen starts see-through, an image is cut to the screen,
// and "to background" leaves its place see-through, not the background
// colour some readers paint it.
TEST(Gif, FramesShowAsABrowserShowsThem) {
    struct Row {
        const char* name;
        std::vector<GifImage> images;
        std::function<std::vector<Truecolour>()> shown;
    };
    const Row rows[] = {
        {"a first image smaller than the screen",
         {{block(32, 32, kRed), 8, 8, 1, {}},
          {block(16, 16, kGreen), 0, 0, 1, {}},
          {block(16, 16, kGreen), 16, 0, 1, {}},
          {block(16, 16, kGreen), 32, 0, 1, {}}},
         [] {
             std::vector<Truecolour> shown{filled(kSide, kSide, kClear)};
             fill(shown[0], 8, 8, 32, 32, kRed);
             for (std::size_t k = 1; k < 4; ++k) {
                 shown.push_back(shown.back());
                 fill(shown[k], (k - 1) * 16, 0, 16, 16, kGreen);
             }
             return shown;
         }},
        {"images reaching past the screen, and one wholly outside it",
         {{block(64, 64, kGrey), 0, 0, 1, {}},
          {block(32, 32, kRed), 48, 40, 1, {}},
          {block(32, 32, kBlue), 60, 0, 1, {}},
          {block(16, 16, kGreen), 70, 70, 1, {}}},
         [] {
             std::vector<Truecolour> shown{filled(kSide, kSide, kGrey)};
             shown.push_back(shown.back());
             fill(shown[1], 48, 40, 16, 24, kRed);
             shown.push_back(shown.back());
             fill(shown[2], 60, 0, 4, 32, kBlue);
             shown.push_back(shown.back());
             return shown;
         }},
        {"to background, without a see-through index",
         {{block(64, 64, kGrey), 0, 0, 1, {}},
          {block(16, 16, kRed), 8, 8, 2, {}},
          {block(16, 16, kBlue), 32, 32, 2, {}},
          {block(8, 8, kGreen), 0, 0, 1, {}}},
         [] {
             std::vector<Truecolour> shown{filled(kSide, kSide, kGrey)};
             shown.push_back(shown.back());
             fill(shown[1], 8, 8, 16, 16, kRed);
             shown.push_back(shown.back());
             fill(shown[2], 8, 8, 16, 16, kClear);
             fill(shown[2], 32, 32, 16, 16, kBlue);
             shown.push_back(shown.back());
             fill(shown[3], 32, 32, 16, 16, kClear);
             fill(shown[3], 0, 0, 8, 8, kGreen);
             return shown;
         }},
        // Disposal 4 is how some writers meant "to previous".
        {"to previous, of the first image and as disposal 4",
         {{block(32, 32, kRed), 0, 0, 3, {}},
          {block(16, 16, kBlue), 32, 32, 1, {}},
          {block(64, 16, kGreen), 0, 48, 4, {}},
          {block(8, 8, kWhite), 0, 0, 1, {}}},
         [] {
             std::vector<Truecolour> shown{filled(kSide, kSide, kClear)};
             fill(shown[0], 0, 0, 32, 32, kRed);
             shown.push_back(filled(kSide, kSide, kClear));
             fill(shown[1], 32, 32, 16, 16, kBlue);
             shown.push_back(shown.back());
             fill(shown[2], 0, 48, 64, 16, kGreen);
             shown.push_back(shown[1]);
             fill(shown[3], 0, 0, 8, 8, kWhite);
             return shown;
         }},
        // Put back over an earlier image, "to previous" is not "to
        // background": the grey comes back, not the screen's see-through.
        {"to previous, over an earlier image",
         {{block(64, 64, kGrey), 0, 0, 1, {}},
          {block(32, 32, kRed), 0, 0, 3, {}},
          {block(16, 16, kBlue), 32, 32, 1, {}},
          {block(8, 8, kWhite), 0, 0, 1, {}}},
         [] {
             std::vector<Truecolour> shown{filled(kSide, kSide, kGrey)};
             shown.push_back(shown.back());
             fill(shown[1], 0, 0, 32, 32, kRed);
             shown.push_back(shown[0]);
             fill(shown[2], 32, 32, 16, 16, kBlue);
             shown.push_back(shown.back());
             fill(shown[3], 0, 0, 8, 8, kWhite);
             return shown;
         }},
        // The see-through index leaves what is beneath, whatever its
        // colour in the table.
        {"a see-through index",
         {{block(64, 64, kGrey), 0, 0, 1, {}},
          {[] {
               Indexed half = block(32, 32, kRed);
               half.palette.push_back(kBlue);
               std::fill(half.indices.begin(), half.indices.begin() + 16 * 32, 1);
               return half;
           }(),
           16, 16, 1, std::uint8_t{1}},
          {block(8, 8, kGreen), 0, 0, 1, std::uint8_t{0}},
          {block(8, 8, kWhite), 56, 56, 1, {}}},
         [] {
             std::vector<Truecolour> shown{filled(kSide, kSide, kGrey)};
             shown.push_back(shown.back());
             fill(shown[1], 16, 32, 32, 16, kRed);
             shown.push_back(shown.back());
             shown.push_back(shown.back());
             fill(shown[3], 56, 56, 8, 8, kWhite);
             return shown;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("front.gif", images::gif_of_images(kSide, kSide, row.images));
        const Snapshot expected = with_frames(folder.snapshot(), "", row.shown(), kBackground);
        const RunResult result =
            folder.run(petkit({"split", "front.gif", "--row", "front", "--background", "102030"}));
        EXPECT_EQ(result.out, message_line("split front.gif into .: 4 frame images from an "
                                           "animated GIF of 4 frames"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

TEST(Gif, DamagedGifsAreRefused) {
    using namespace std::string_literals;
    const std::string screen = "GIF89a\x40\0\x40\0\x80\0\0"s + "\0\0\0\xff\xff\xff"s;
    const std::string image = ",\0\0\0\0\x40\0\x40\0\0"s;
    struct Row {
        const char* name;
        std::function<void(const PetFolder&)> make;
        std::string err;
        bool made_by_imagemagick = false;
    };
    const Row rows[] = {
        // Codes of 3 bits: the clear code, 4, then 7, which the table will
        // not hold until two more codes have come.
        {"a code the table does not hold yet",
         [&](const PetFolder& f) { f.write("a.gif", screen + image + "\x02\x01\x3c\0;"s); },
         "a.gif holds image data that cannot be read: it is damaged"},
        {"an LZW code size past 8",
         [&](const PetFolder& f) { f.write("a.gif", screen + image + "\x09\x01\x3c\0;"s); },
         "a.gif holds image data that cannot be read: it is damaged"},
        {"an image larger than the screen",
         [](const PetFolder& f) {
             f.write("a.gif", images::gif_of_images(64, 64, {{block(80, 64, kRed), 0, 0, 1, {}}}));
         },
         "a.gif has a frame of 80×64, larger than the picture's 64×64: it is damaged"},
        // ImageMagick's codes for three colours, its table of four cut to
        // the first two: the third colour's index is the one just past it.
        {"an index one past its colour table",
         [](const PetFolder& f) {
             Indexed three = block(64, 64, kRed);
             three.palette = {kRed, kGreen, kBlue};
             for (std::size_t i = 0; i < three.indices.size(); ++i) {
                 three.indices[i] = static_cast<std::uint8_t>(i / 7 % 3);
             }
             f.write("a.png", images::png(three));
             make(f, program(kConvert, {"a.png", "a.gif"}));
             std::string gif = f.read("a.gif");
             ASSERT_EQ(gif[10] & 0x87, 0x81) << "ImageMagick's table is not of four entries";
             gif[10] = static_cast<char>(gif[10] & ~0x07);
             gif.erase(13 + 6, 6);
             f.remove("a.png");
             f.write("a.gif", gif);
         },
         "a.gif has pixels of colours its colour table does not hold: it is damaged", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.made_by_imagemagick && !no_makers().empty()) {
            continue;
        }
        PetFolder folder;
        row.make(folder);
        expect_unchanged(folder, petkit({"frame", "a.gif", "-o", "out.bmp"}), "", 1,
                         message_line(row.err));
    }
}

}  // namespace
}  // namespace pet::test
