// petkit animate: an animated GIF or APNG of one direction's frames, or of
// the five side by side, read back by independent readers (Pillow, and
// ImageMagick for a GIF, apngdis for an APNG): the frames, their delay, the
// looping, and every pixel at the scale.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

// A frame of the test's own, as its colours and indices.
struct Drawn {
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
};
using DrawnFrames = std::array<Drawn, kFrameCount>;

// Sixteen colours a frame, none shared with another frame, in palette
// entries spread over the table, in a pattern that is not the same flipped.
DrawnFrames few_colours() {
    DrawnFrames frames;
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        Drawn& drawn = frames[k];
        drawn.palette.fill({static_cast<std::uint8_t>(k), 0, 0});
        for (std::size_t i = 0; i < 16; ++i) {
            drawn.palette[(i * 7 + k) % 256] = {static_cast<std::uint8_t>(k * 12 + i),
                                                static_cast<std::uint8_t>(i * 16),
                                                static_cast<std::uint8_t>(255 - k)};
        }
        for (std::size_t y = 0; y < 64; ++y) {
            for (std::size_t x = 0; x < 64; ++x) {
                const std::size_t i = (x / 3 + y * y / 7 + k) % 16;
                drawn.pixels[y * 64 + x] = static_cast<std::uint8_t>((i * 7 + k) % 256);
            }
        }
    }
    return frames;
}

// All 256 colours of a palette of each frame's own, at random: the LZW
// table of a GIF fills and is cleared.
DrawnFrames noise() {
    DrawnFrames frames;
    std::uint32_t state = 12345;
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        Drawn& drawn = frames[k];
        for (std::size_t i = 0; i < 256; ++i) {
            drawn.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k * 13),
                                static_cast<std::uint8_t>(255 - i)};
        }
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
            state = state * 1103515245u + 12345u;
            drawn.pixels[i] = static_cast<std::uint8_t>(i < 256 ? i : state >> 24);
        }
    }
    return frames;
}

// Frames alike but for a block of 12 × 10 that steps across a striped
// ground, drawn in sixteen colours of each frame's own over forty they all
// share; each row's block a little lower than the row before's. The back
// row's second frame is its first again. A GIF of one row takes one colour
// table; of the five side by side, 360 colours in all, a table a frame.
DrawnFrames walking() {
    DrawnFrames frames;
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        Drawn& drawn = frames[k];
        for (std::size_t i = 0; i < 40; ++i) {
            drawn.palette[i] = {static_cast<std::uint8_t>(i * 6), 100,
                                static_cast<std::uint8_t>(200 - i * 4)};
        }
        for (std::size_t i = 0; i < 16; ++i) {
            drawn.palette[40 + i] = {static_cast<std::uint8_t>(k * 12 + i),
                                     static_cast<std::uint8_t>(255 - k),
                                     static_cast<std::uint8_t>(i * 16)};
        }
        const std::size_t step = k == 13 ? 0 : k % 4;
        const std::size_t left = 8 + step * 10;
        const std::size_t top = 20 + k / 4 * 3;
        for (std::size_t y = 0; y < 64; ++y) {
            for (std::size_t x = 0; x < 64; ++x) {
                const bool block = x >= left && x < left + 12 && y >= top && y < top + 10;
                drawn.pixels[y * 64 + x] =
                    static_cast<std::uint8_t>(block ? 40 + (x + y) % 16 : (x / 5 + y / 3) % 40);
            }
        }
        if (k == 13) {
            drawn.palette = frames[12].palette;
        }
    }
    return frames;
}

// Two colours in diagonal stripes that move a pixel across from frame to
// frame: each frame repeats half of the one before, and shows both colours
// anew, so that the index that lets it show through is a colour of its own.
DrawnFrames shifting_stripes() {
    DrawnFrames frames;
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        Drawn& drawn = frames[k];
        drawn.palette[0] = {250, 200, 10};
        drawn.palette[1] = {10, 20, 30};
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
            drawn.pixels[i] = static_cast<std::uint8_t>((i % 64 + i / 64 + k) / 2 % 2);
        }
    }
    return frames;
}

// Two colours, each frame all of one, in turn: a colour table of two
// entries, and none that lets a frame show through.
DrawnFrames flashing() {
    DrawnFrames frames;
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        frames[k].palette[0] = {250, 200, 10};
        frames[k].palette[1] = {10, 20, 30};
        frames[k].pixels.fill(static_cast<std::uint8_t>(k % 2));
    }
    return frames;
}

// Two colours, and a block of 5 × 3 of the second that shows in every
// other frame: each frame after the first is that block, a row of it
// narrower than a byte at a bit a pixel.
DrawnFrames blinking() {
    DrawnFrames frames = flashing();
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        frames[k].pixels.fill(0);
        for (std::size_t y = 9; y < 12 && k % 2 == 1; ++y) {
            std::fill_n(frames[k].pixels.begin() + static_cast<std::ptrdiff_t>(y * 64 + 7), 5, 1);
        }
    }
    return frames;
}

Frames images_of(const DrawnFrames& frames) {
    Frames images;
    for (std::size_t k = 0; k < kFrameCount; ++k) {
        images[k] = bitmap::encode(frames[k].pixels, frames[k].palette);
    }
    return images;
}

// Frame `step` of the animation of `rows` side by side, enlarged `scale`
// times, as red, green and blue bytes, the top row first.
std::string expected_frame(const DrawnFrames& frames, const std::vector<std::size_t>& rows,
                           std::size_t step, std::size_t scale) {
    const std::size_t width = rows.size() * 64 * scale;
    std::string rgb;
    for (std::size_t y = 0; y < 64 * scale; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const Drawn& drawn = frames[rows[x / (64 * scale)] * 4 + step];
            const auto& colour =
                drawn.palette[drawn.pixels[(y / scale) * 64 + x % (64 * scale) / scale]];
            rgb.append({static_cast<char>(colour[0]), static_cast<char>(colour[1]),
                        static_cast<char>(colour[2])});
        }
    }
    return rgb;
}

// Reads an animation with Pillow: says its format, mode, size, frames and
// loop count, then each frame's duration in milliseconds, and writes each
// frame's colours as decoded-K.rgb. Then reads it again, a GIF with
// ImageMagick and an APNG with apngdis (ImageMagick reads an APNG's first
// frame alone), and writes each frame's colours as other-K.rgb. Of a GIF
// it also says what its blocks hold that no reader need take: an index
// past its colour table, codes narrower than a GIF's narrowest.
constexpr char kReader[] = R"(
import subprocess, sys
from PIL import Image
image = Image.open(sys.argv[1])
said = [image.format, image.mode, image.size[0], image.size[1], image.n_frames, image.info.get('loop')]
for k in range(image.n_frames):
    image.seek(k)
    said.append('%g' % image.info['duration'])
    with open('decoded-%d.rgb' % k, 'wb') as out:
        out.write(image.convert('RGB').tobytes())
# A GIF's colour tables hold every index its frames give, the see-through
# one too, and its codes begin 3 bits wide at the least.
def gif_faults(data):
    faults = []
    table = 2 << (data[10] & 7) if data[10] & 0x80 else 0
    at = 13 + 3 * table
    see_through = None
    while data[at] != 0x3b:
        if data[at] == 0x21:
            if data[at + 1] == 0xf9 and data[at + 3] & 1:
                see_through = data[at + 6]
            at += 2
        else:
            flags = data[at + 9]
            size = 2 << (flags & 7) if flags & 0x80 else table
            at += 10 + (3 * size if flags & 0x80 else 0)
            if see_through is not None and see_through >= size:
                faults.append('see-through index %d past a table of %d' % (see_through, size))
            if data[at] < 2:
                faults.append('codes of %d bits' % (data[at] + 1))
            at += 1
            see_through = None
        while data[at]:
            at += 1 + data[at]
        at += 1
    return faults
if image.format == 'GIF':
    said += gif_faults(open(sys.argv[1], 'rb').read())
    subprocess.run(['/usr/bin/convert', sys.argv[1], '-coalesce', '-depth', '8', 'rgb:other-%d.rgb'],
                   check=True)
else:
    subprocess.run(['/usr/bin/apngdis', sys.argv[1], 'apngdis-'], check=True,
                   stdout=subprocess.DEVNULL)
    for k in range(image.n_frames):
        with open('other-%d.rgb' % k, 'wb') as out:
            out.write(Image.open('apngdis-%d.png' % (k + 1)).convert('RGB').tobytes())
print(' '.join(str(s) for s in said))
)";

RunOptions pillow(std::vector<std::string> arguments) {
    RunOptions options;
    options.program = "/usr/bin/python3";
    options.arguments = std::move(arguments);
    return options;
}

// Why the animations cannot be read back here, if they cannot.
std::string no_reader(const PetFolder& folder) {
    if (kOnWindows) {
        return "reads the animations back with Pillow, which the Windows tests do not have";
    }
    if (folder.run(pillow({"-c", "import PIL"})).status != 0) {
        return "needs Pillow (Debian: python3-pil) to read the animations back";
    }
    if (!std::filesystem::exists("/usr/bin/convert") ||
        !std::filesystem::exists("/usr/bin/apngdis")) {
        return "needs ImageMagick and apngdis (Debian: imagemagick, apngdis) to read the "
               "animations back";
    }
    return "";
}

const std::vector<std::size_t> kAllRows{0, 1, 2, 3, 4};

// Each graphic control extension's disposal method, in the order of the
// GIF's blocks: its header and screen, its colour table, then extensions
// and images, each ending in sub-blocks, until the trailer.
std::vector<unsigned> disposals(const std::string& gif) {
    const auto byte = [&gif](std::size_t at) -> unsigned {
        return at < gif.size() ? static_cast<unsigned char>(gif[at]) : 0x3b;
    };
    const auto table_size = [](unsigned packed) -> std::size_t {
        return (packed & 0x80) != 0 ? std::size_t{3} << ((packed & 7) + 1) : 0;
    };
    std::size_t at = 13 + table_size(byte(10));
    const auto skip_sub_blocks = [&] {
        while (byte(at) != 0 && at < gif.size()) {
            at += byte(at) + 1;
        }
        ++at;
    };
    std::vector<unsigned> found;
    for (;;) {
        if (byte(at) == 0x21) {  // an extension: its label, then its sub-blocks
            if (byte(at + 1) == 0xf9) {
                found.push_back((byte(at + 3) >> 2) & 7);
            }
            at += 2;
            skip_sub_blocks();
        } else if (byte(at) == 0x2c) {  // an image: its descriptor, its table, its code size
            at += 10 + table_size(byte(at + 9)) + 1;
            skip_sub_blocks();
        } else {
            return found;
        }
    }
}

// Each frame of a GIF is left in place for the next to be drawn over
// (disposal method 1), not cleared to the background: the frames are
// opaque, so a reader shows them alike either way, and only the bytes tell.
TEST(Animate, GifFramesAreLeftInPlace) {
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"one direction", {"animate", "-o", "walk.gif", "--row", "left"}},
        {"the five side by side", {"animate", "-o", "walk.gif", "--scale", "1"}},
    };
    for (const auto& [name, arguments] : rows) {
        SCOPED_TRACE(name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead), images_of(few_colours()));
        ASSERT_EQ(folder.run(petkit(arguments)).status, 0);
        EXPECT_EQ(disposals(folder.read("walk.gif")), std::vector<unsigned>(4, 1));
    }
}

TEST(Animate, EveryFrameIsExactAtItsScale) {
    struct Row {
        const char* name;
        std::function<DrawnFrames()> frames;
        std::function<void(const PetFolder&)> prepare;
        std::vector<std::string> arguments;
        std::string file;  // the animation, in the folder
        std::string out;
        std::vector<std::size_t> rows;  // shown, left to right
        std::size_t scale;
        std::string read;  // what Pillow says of it
    };
    const Row rows[] = {
        {"GIF of one row, a frame of another missing",
         few_colours,
         [](const PetFolder& f) { f.remove("f03.bmp"); },
         {"animate", "-o", "left.gif", "--row", "left", "--scale", "1"},
         "left.gif",
         "wrote left.gif: the left row's 4 frames, 4 a second at 1×, looping",
         {2},
         1,
         "GIF P 64 64 4 0 250 250 250 250"},
        // 1/8 s is 12.5 hundredths, rounded to 13.
        {"GIF of the five rows side by side, replacing one",
         few_colours,
         [](const PetFolder& f) { f.write("all.gif", "an older animation"); },
         {"animate", "-o", "all.gif", "--fps", "8", "--scale", "3", "--force"},
         "all.gif",
         "wrote all.gif: the 5 rows side by side, 4 frames, 8 a second at 3×, looping",
         kAllRows,
         3,
         "GIF P 960 192 4 0 130 130 130 130"},
        {"GIF of noise, whose codes widen to 12 bits and whose table is cleared",
         noise,
         [](const PetFolder& f) {
             f.make_directory("pet");
             for (std::size_t frame = 12; frame < 16; ++frame) {
                 const std::string name(frame_file(frame));
                 f.write("pet/" + name, f.read(name));
             }
         },
         {"animate", "pet", "-o", "pet/noise.gif", "--row", "back", "--fps", "50"},
         "pet/noise.gif",
         "wrote pet/noise.gif: the back row's 4 frames, 50 a second at 2×, looping",
         {3},
         2,
         "GIF P 128 128 4 0 20 20 20 20"},
        {"APNG of one row in one palette",
         few_colours,
         [](const PetFolder&) {},
         {"animate", "-o", "front2.png", "--row", "front2", "--fps", "3"},
         "front2.png",
         "wrote front2.png: the front 2 row's 4 frames, 3 a second at 2×, looping",
         {4},
         2,
         "PNG P 128 128 4 0 333.333 333.333 333.333 333.333"},
        {"APNG of the five rows in red, green and blue",
         few_colours,
         [](const PetFolder&) {},
         {"animate", "-o", "ALL.PNG", "--scale", "1"},
         "ALL.PNG",
         "wrote ALL.PNG: the 5 rows side by side, 4 frames, 4 a second at 1×, looping",
         kAllRows,
         1,
         "PNG RGB 320 64 4 0 250 250 250 250"},
        {"GIF of one row in one colour table, each frame the block that changed, one frame "
         "the same as the one before",
         walking,
         [](const PetFolder&) {},
         {"animate", "-o", "back.gif", "--row", "back", "--scale", "3"},
         "back.gif",
         "wrote back.gif: the back row's 4 frames, 4 a second at 3×, looping",
         {3},
         3,
         "GIF P 192 192 4 0 250 250 250 250"},
        {"GIF of the five rows, a colour table a frame, each frame the blocks that changed",
         walking,
         [](const PetFolder&) {},
         {"animate", "-o", "walk.gif"},
         "walk.gif",
         "wrote walk.gif: the 5 rows side by side, 4 frames, 4 a second at 2×, looping",
         kAllRows,
         2,
         "GIF P 640 128 4 0 250 250 250 250"},
        {"GIF of stripes that move, each frame showing both its colours anew",
         shifting_stripes,
         [](const PetFolder&) {},
         {"animate", "-o", "stripes.gif", "--row", "right", "--scale", "1"},
         "stripes.gif",
         "wrote stripes.gif: the right row's 4 frames, 4 a second at 1×, looping",
         {1},
         1,
         "GIF P 64 64 4 0 250 250 250 250"},
        {"GIF of two colours that take turns",
         flashing,
         [](const PetFolder&) {},
         {"animate", "-o", "flash.gif", "--row", "right", "--scale", "1"},
         "flash.gif",
         "wrote flash.gif: the right row's 4 frames, 4 a second at 1×, looping",
         {1},
         1,
         "GIF P 64 64 4 0 250 250 250 250"},
        {"APNG of two colours, each frame after the first a block of 5 × 3",
         blinking,
         [](const PetFolder&) {},
         {"animate", "-o", "blink.png", "--row", "left", "--scale", "1"},
         "blink.png",
         "wrote blink.png: the left row's 4 frames, 4 a second at 1×, looping",
         {2},
         1,
         "PNG P 64 64 4 0 250 250 250 250"},
        {"APNG of one row in one palette, each frame the block that changed",
         walking,
         [](const PetFolder&) {},
         {"animate", "-o", "back.png", "--row", "back", "--scale", "5"},
         "back.png",
         "wrote back.png: the back row's 4 frames, 4 a second at 5×, looping",
         {3},
         5,
         "PNG P 320 320 4 0 250 250 250 250"},
        {"APNG of the five rows in red, green and blue, each frame the blocks that changed",
         walking,
         [](const PetFolder&) {},
         {"animate", "-o", "walk.png", "--scale", "1"},
         "walk.png",
         "wrote walk.png: the 5 rows side by side, 4 frames, 4 a second at 1×, looping",
         kAllRows,
         1,
         "PNG RGB 320 64 4 0 250 250 250 250"},
        {"APNG of noise, each frame in several fdAT chunks",
         noise,
         [](const PetFolder&) {},
         {"animate", "-o", "noise.png", "--scale", "6", "--fps", "1"},
         "noise.png",
         "wrote noise.png: the 5 rows side by side, 4 frames, 1 a second at 6×, looping",
         kAllRows,
         6,
         "PNG RGB 1920 384 4 0 1000 1000 1000 1000"},
    };
    if (const std::string why = no_reader(PetFolder()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        const DrawnFrames drawn = row.frames();
        folder.write_inputs(make_template(kPlainLead), images_of(drawn));
        row.prepare(folder);
        Snapshot expected = folder.snapshot();
        const RunResult result = folder.run(petkit(row.arguments));
        EXPECT_EQ(result.out, message_line(row.out));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        const std::string animation = folder.read(row.file);
        expected[row.file] = file_entry(animation);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));

        const RunResult read = folder.run(pillow({"-c", kReader, row.file}));
        EXPECT_EQ(read.status, 0) << read.err;
        if (read.status != 0) {
            continue;
        }
        EXPECT_EQ(read.out, row.read + "\n");
        for (std::size_t step = 0; step < 4; ++step) {
            SCOPED_TRACE("frame " + std::to_string(step));
            const std::string frame = expected_frame(drawn, row.rows, step, row.scale);
            for (const char* reader : {"decoded-", "other-"}) {
                SCOPED_TRACE(reader);
                EXPECT_TRUE(same_bytes(frame, folder.read(reader + std::to_string(step) + ".rgb")));
            }
        }
    }
}

TEST(Animate, RefusalsWriteNothing) {
    struct Row {
        const char* name;
        std::function<DrawnFrames()> frames;
        std::function<void(const PetFolder&)> spoil;
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
    const auto see_help = message_line("petkit help animate shows what petkit animate takes");
    const Row rows[] = {
        {"a frame missing",
         few_colours,
         [](const PetFolder& f) { f.remove("l03.bmp"); },
         {"animate", "-o", "all.gif"},
         message_line("l03.bmp (frame 10): missing; nothing was changed"),
         1},
        {"a frame of the row not right",
         few_colours,
         [](const PetFolder& f) {
             std::string image = f.read("r02.bmp");
             bitmap::put16(image, 28, 24);  // bits per pixel
             f.write("r02.bmp", image);
         },
         {"animate", "-o", "right.png", "--row", "right", "--force"},
         message_line("r02.bmp (frame 5): 24 bits per pixel; a frame must have 8 (256 colours); "
                      "nothing was changed"),
         1},
        {"the animation there already",
         few_colours,
         [](const PetFolder& f) { f.write("walk.gif", "the user's own"); },
         {"animate", "-o", "walk.gif", "--row", "front"},
         message_line("cannot write walk.gif: it is already there (--force replaces it)"),
         1},
        {"more colours side by side than a GIF frame holds",
         noise,
         [](const PetFolder&) {},
         {"animate", "-o", "all.gif"},
         message_line("f01.bmp, r01.bmp, l01.bmp, b01.bmp and f11.bmp use 1280 colours together, "
                      "and a GIF frame holds 256; write an APNG (.png), or one direction with "
                      "--row"),
         1},
        {"neither a GIF's name nor a PNG's",
         few_colours,
         [](const PetFolder&) {},
         {"animate", "-o", "walk.webp"},
         message_line("walk.webp: petkit animate writes a GIF or an APNG; give a name that ends "
                      "in .gif or .png"),
         2},
        {"more frames a second than a GIF shows",
         few_colours,
         [](const PetFolder&) {},
         {"animate", "-o", "walk.gif", "--fps", "51"},
         message_line("petkit: --fps takes a whole number from 1 to 50, not \"51\"") + see_help,
         2},
        {"no such direction",
         few_colours,
         [](const PetFolder&) {},
         {"animate", "-o", "walk.gif", "--row", "up"},
         message_line(
             "petkit: --row takes a direction (front, right, left, back or front2), not \"up\"") +
             see_help,
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead), images_of(row.frames()));
        row.spoil(folder);
        expect_unchanged(folder, petkit(row.arguments), "", row.status, row.err);
    }
}

}  // namespace
}  // namespace pet::test
