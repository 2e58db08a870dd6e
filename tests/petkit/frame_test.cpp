// petkit frame: every kind of source gives the right frame pixel for pixel,
// an indexed one with its palette and indices; refusals write nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/images.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using namespace std::string_literals;
using images::Indexed;
using images::Rgba;
using images::Truecolour;

constexpr std::size_t kSide = 64;

// A picture of `count` palette colours, all different, in no order of their
// own, laid out so that every entry is used and each row differs.
Indexed picture(std::size_t count, const std::function<Rgba(std::size_t)>& colour) {
    Indexed out{kSide, kSide, {}, {}};
    for (std::size_t i = 0; i < count; ++i) {
        out.palette.push_back(colour(i));
    }
    for (std::size_t y = 0; y < kSide; ++y) {
        for (std::size_t x = 0; x < kSide; ++x) {
            out.indices.push_back(static_cast<std::uint8_t>((x + y * 7 + (x * y) % 3) % count));
        }
    }
    return out;
}

Rgba varied(std::size_t i) {
    return {static_cast<std::uint8_t>(i * 37 + 11), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>(i * 101 % 256)};
}

// Colours a 16-bit bitmap holds exactly: five bits a channel, widened to
// eight by repeating the top bits.
Rgba five_bit(std::size_t i) {
    const auto widen = [](std::size_t v) { return static_cast<std::uint8_t>(v << 3 | v >> 2); };
    return {widen(i * 5 % 32), widen(31 - i), widen(i * 3 % 32)};
}

Truecolour colours_of(const Indexed& indexed) {
    Truecolour out{indexed.width, indexed.height, {}};
    for (const std::uint8_t index : indexed.indices) {
        out.pixels.push_back(indexed.palette[index]);
    }
    return out;
}

bitmap::Colour rgb(const Rgba& c) { return {c.red, c.green, c.blue}; }

// A colour as it shows over the background, in proportion to its opacity.
Rgba over(const Rgba& c, const Rgba& background) {
    const auto mix = [&c](int colour, int under) {
        return static_cast<std::uint8_t>((colour * c.alpha + under * (255 - c.alpha) + 127) / 255);
    };
    return {mix(c.red, background.red), mix(c.green, background.green),
            mix(c.blue, background.blue)};
}

// The frame of an indexed source: its palette in order, its indices.
// A colour-mapped TGA of the picture: 8-bit indices, rows top-down, and a
// 24-bit map whose first entry is numbered `first`; its pixels one by one,
// or in run-length packets of one pixel each.
std::string mapped_tga(const Indexed& picture, bool run_length, std::uint16_t first = 0) {
    std::string tga(18, '\0');
    tga[1] = 1;
    tga[2] = static_cast<char>(run_length ? 9 : 1);
    bitmap::put16(tga, 3, first);
    bitmap::put16(tga, 5, static_cast<std::uint16_t>(picture.palette.size()));
    tga[7] = 24;
    bitmap::put16(tga, 12, static_cast<std::uint16_t>(picture.width));
    bitmap::put16(tga, 14, static_cast<std::uint16_t>(picture.height));
    tga[16] = 8;
    tga[17] = 0x20;  // the top row first
    for (const Rgba& colour : picture.palette) {
        tga += {static_cast<char>(colour.blue), static_cast<char>(colour.green),
                static_cast<char>(colour.red)};
    }
    for (const std::uint8_t index : picture.indices) {
        if (run_length) {
            tga += '\0';  // a packet of one pixel, given as it is
        }
        tga += static_cast<char>(index);
    }
    return tga;
}

std::string frame_keeping_indices(const Indexed& source) {
    bitmap::Palette palette{};
    for (std::size_t i = 0; i < source.palette.size(); ++i) {
        palette[i] = rgb(source.palette[i]);
    }
    bitmap::Pixels pixels{};
    std::copy(source.indices.begin(), source.indices.end(), pixels.begin());
    return bitmap::encode(pixels, palette);
}

// The frame of any other source of up to 256 colours: its colours in the
// order they first appear, top row first. Laid over a background, the
// background is entry 0, which the wholly see-through pixels take and no
// other: the colours the others show follow, the background's own among
// them.
std::string frame_by_first_appearance(const Truecolour& source,
                                      std::optional<Rgba> background = std::nullopt) {
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
    std::map<std::array<std::uint8_t, 3>, std::uint8_t> index_of;
    const std::uint8_t first = background ? 1 : 0;
    if (background) {
        palette[0] = rgb(*background);
    }
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        if (background && source.pixels[i].alpha == 0) {
            pixels[i] = 0;
            continue;
        }
        const Rgba c = background ? over(source.pixels[i], *background) : source.pixels[i];
        const auto [found, added] = index_of.insert(
            {{c.red, c.green, c.blue}, static_cast<std::uint8_t>(first + index_of.size())});
        if (added) {
            palette[found->second] = rgb(c);
        }
        pixels[i] = found->second;
    }
    return bitmap::encode(pixels, palette);
}

struct SourceCase {
    const char* name;
    const char* file;
    std::string bytes;
    std::string frame;  // the frame image petkit must write
    std::string how;    // what it says of the colours
};

std::vector<SourceCase> source_cases() {
    const Indexed full = picture(256, varied);
    const Indexed sixteen = picture(16, varied);
    const Indexed two = picture(2, varied);
    const Indexed twelve = picture(12, varied);
    const Indexed eight_five_bit = picture(8, five_bit);
    Indexed grey = picture(10, [](std::size_t i) {
        const auto v = static_cast<std::uint8_t>(i * 25);
        return Rgba{v, v, v};
    });
    // A palette whose first entry no pixel uses and whose order means
    // something to a pet program: both are kept.
    Indexed ordered = picture(5, varied);
    ordered.palette.insert(ordered.palette.begin(), Rgba{255, 0, 255});
    for (std::uint8_t& index : ordered.indices) {
        ++index;
    }
    // A palette that holds entry 0's colour again as its last: entry 0's
    // pixels stay there, where a pet program that shows entry 0 through
    // looks for them.
    Indexed repeated = picture(5, varied);
    repeated.palette.push_back(repeated.palette[0]);
    using images::BmpLayout;
    using images::PngColours;
    const std::string kept_256 = "palette of 256 colours and its indices kept";
    const std::string kept_16 = "palette of 16 colours and its indices kept";
    return {
        {"8-bit BMP", "a.bmp", images::bmp(full, 8), frame_keeping_indices(full), kept_256},
        {"8-bit BMP, 16-entry colour table", "a.bmp", images::bmp(sixteen, 8, {40, false, 16}),
         frame_keeping_indices(sixteen), kept_16},
        {"8-bit BMP, rows top-down", "a.bmp", images::bmp(full, 8, {40, true, 0}),
         frame_keeping_indices(full), kept_256},
        {"8-bit BMP, V5 header", "a.bmp", images::bmp(full, 8, {124, false, 0}),
         frame_keeping_indices(full), kept_256},
        {"8-bit BMP, an unused first entry", "a.bmp", images::bmp(ordered, 8, {40, false, 6}),
         frame_keeping_indices(ordered), "palette of 6 colours and its indices kept"},
        {"4-bit BMP", "a.bmp", images::bmp(sixteen, 4), frame_keeping_indices(sixteen), kept_16},
        {"1-bit BMP", "a.bmp", images::bmp(two, 1), frame_keeping_indices(two),
         "palette of 2 colours and its indices kept"},
        {"24-bit BMP", "a.bmp", images::bmp(colours_of(twelve), 24),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        {"24-bit BMP, V4 header, rows top-down", "a.bmp",
         images::bmp(colours_of(twelve), 24, {108, true, 0}),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        {"32-bit BMP, V5 header with opacity", "a.bmp",
         images::bmp(colours_of(twelve), 32, {124, false, 0}),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        // stb_image reads an OS/2 bitmap's colour table four entries short:
        // one whose pixels stay clear of the last four is read.
        {"8-bit OS/2 BMP", "a.bmp", images::bmp_os2(sixteen, 8), frame_keeping_indices(sixteen),
         kept_256},
        {"16-bit BMP", "a.bmp", images::bmp(colours_of(eight_five_bit), 16),
         frame_by_first_appearance(colours_of(eight_five_bit)), "8 colours"},
        {"palette PNG", "a.png", images::png(sixteen), frame_keeping_indices(sixteen), kept_16},
        {"palette PNG, rows stored with every filter", "a.png", images::png(full, true),
         frame_keeping_indices(full), kept_256},
        {"palette PNG, an unused first entry", "a.png", images::png(ordered),
         frame_keeping_indices(ordered), "palette of 6 colours and its indices kept"},
        {"palette PNG, entry 0 repeated as its last", "a.png", images::png(repeated),
         frame_keeping_indices(repeated), "palette of 6 colours and its indices kept"},
        {"RGB PNG", "a.png", images::png(colours_of(twelve), PngColours::rgb),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        {"RGBA PNG, all opaque", "a.png", images::png(colours_of(twelve), PngColours::rgba),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        {"grey PNG", "a.png", images::png(colours_of(grey), PngColours::grey),
         frame_by_first_appearance(colours_of(grey)), "10 colours"},
        {"GIF", "a.gif", images::gif(sixteen), frame_by_first_appearance(colours_of(sixteen)),
         "16 colours"},
        {"GIF, a colour table of 16 entries", "a.gif", images::gif(sixteen, 1, 4),
         frame_by_first_appearance(colours_of(sixteen)), "16 colours"},
        {"TGA", "a.tga", images::tga(colours_of(twelve)),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        // Its descriptor's bit 4 says each row is stored from the right.
        {"TGA, its rows stored right to left", "a.tga",
         [&twelve] {
             Truecolour mirrored = colours_of(twelve);
             for (std::size_t y = 0; y < mirrored.height; ++y) {
                 const auto row =
                     mirrored.pixels.begin() + static_cast<std::ptrdiff_t>(y * mirrored.width);
                 std::reverse(row, row + static_cast<std::ptrdiff_t>(mirrored.width));
             }
             std::string tga = images::tga(mirrored);
             tga[17] = '\x10';
             return tga;
         }(),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        {"colour-mapped TGA", "a.tga", mapped_tga(twelve, false),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        {"colour-mapped run-length TGA", "a.tga", mapped_tga(twelve, true),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        {"PPM", "a.ppm", images::ppm(colours_of(twelve)),
         frame_by_first_appearance(colours_of(twelve)), "12 colours"},
        // Values of 0 to 15, read on the scale of 255 as a PNM's largest
        // value asks.
        {"PGM whose largest value is 15", "a.pgm",
         "P5\n64 64\n15\n" + std::string(64 * 32, '\x0f') + std::string(64 * 32, '\x05'),
         frame_by_first_appearance(
             Truecolour{64, 64,
                        [] {
                            std::vector<Rgba> pixels(64 * 64, Rgba{255, 255, 255});
                            std::fill(pixels.begin() + 64 * 32, pixels.end(), Rgba{85, 85, 85});
                            return pixels;
                        }()}),
         "2 colours"},
    };
}

TEST(Frame, EverySourceKindGivesItsFramePixelForPixel) {
    for (const SourceCase& row : source_cases()) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write(row.file, row.bytes);
        Snapshot expected = folder.snapshot();
        expected["frame.bmp"] = file_entry(row.frame);
        const RunResult result = folder.run(petkit({"frame", row.file, "-o", "frame.bmp"}));
        EXPECT_EQ(result.out, message_line("frame.bmp: a frame from " + std::string(row.file) +
                                           ", " + row.how));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// A picture of 16 colours whose rows give a run-length bitmap every code:
// runs of one index and of two in turn, stretches of other indices of odd
// and even lengths, and pixels of index 0 that can be skipped: within a
// row, from a row's end to further right in a row above, from a row's end
// to the start of the next, and over the top rows.
Indexed run_length_picture() {
    Indexed out = picture(16, varied);
    const auto set = [&out](std::size_t y, std::size_t from, std::size_t to, auto index_of) {
        for (std::size_t x = from; x < to; ++x) {
            out.indices[y * kSide + x] = static_cast<std::uint8_t>(index_of(x));
        }
    };
    for (std::size_t y = 0; y < kSide; ++y) {
        set(y, 8, 16, [y](std::size_t) { return y % 15 + 1; });
        set(y, 23, 33, [](std::size_t x) { return x % 2 == 0 ? 6 : 11; });
    }
    for (std::size_t y = 40; y < 48; ++y) {
        set(y, 40, 50, [](std::size_t) { return 0; });
    }
    set(30, 50, kSide, [](std::size_t) { return 0; });
    set(29, 0, kSide, [](std::size_t) { return 0; });
    set(28, 0, 56, [](std::size_t x) { return x == 55 ? 3 : 0; });
    set(20, 60, kSide, [](std::size_t) { return 0; });
    set(19, 0, 1, [](std::size_t) { return 1; });
    for (std::size_t y = 0; y < 4; ++y) {
        set(y, 0, kSide, [](std::size_t) { return 0; });
    }
    return out;
}

// ImageMagick's own run-length bitmap of the picture, made from a palette
// PNG of it; nothing where ImageMagick is not installed.
std::optional<std::string> imagemagick_run_length(const Indexed& source) {
    const std::string convert = "/usr/bin/convert";
    if (kOnWindows || !std::filesystem::exists(convert)) {
        return std::nullopt;
    }
    PetFolder scratch;
    scratch.write("a.png", images::png(source));
    RunOptions options;
    options.program = convert;
    options.arguments = {"a.png", "-compress", "RLE", "BMP3:a.bmp"};
    const RunResult result = scratch.run(options);
    EXPECT_EQ(result.status, 0) << result.err;
    return scratch.read("a.bmp");
}

TEST(Frame, RunLengthBitmapsKeepTheirPaletteAndIndices) {
    const Indexed source = run_length_picture();
    // ImageMagick writes RLE8 only, with a colour table of 256 entries: the
    // picture's, then black.
    Indexed padded = source;
    padded.palette.resize(256, Rgba{0, 0, 0});
    Indexed enlarged{kSide * 2, kSide * 2, source.palette, {}};
    for (std::size_t y = 0; y < kSide * 2; ++y) {
        for (std::size_t x = 0; x < kSide * 2; ++x) {
            enlarged.indices.push_back(source.indices[(y / 2) * kSide + x / 2]);
        }
    }
    struct Row {
        const char* name;
        std::optional<std::string> bytes;  // none where ImageMagick is not installed
        const Indexed& frame;              // the frame's palette and indices
        std::string how;
    };
    const std::string kept_16 = "palette of 16 colours and its indices kept";
    const Row rows[] = {
        {"RLE8 by ImageMagick", imagemagick_run_length(source), padded,
         "palette of 256 colours and its indices kept"},
        {"RLE8 with every code", images::bmp_run_length(source, 8, true, {40, false, 16}), source,
         kept_16},
        {"RLE4 with every code", images::bmp_run_length(source, 4, true), source, kept_16},
        {"RLE4 enlarged 2×, every row ended", images::bmp_run_length(enlarged, 4), source,
         "128×128, read as 64×64 enlarged 2×, " + kept_16},
    };
    std::string not_run;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.bytes) {
            not_run += std::string(not_run.empty() ? "" : ", ") + row.name;
            continue;
        }
        PetFolder folder;
        folder.write("a.bmp", *row.bytes);
        Snapshot expected = folder.snapshot();
        expected["frame.bmp"] = file_entry(frame_keeping_indices(row.frame));
        const RunResult result = folder.run(petkit({"frame", "a.bmp", "-o", "frame.bmp"}));
        EXPECT_EQ(result.out, message_line("frame.bmp: a frame from a.bmp, " + row.how));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
    if (!not_run.empty()) {
        GTEST_SKIP() << "ImageMagick is not installed (tools/install.sh tests installs it): "
                     << not_run << " not run";
    }
}

TEST(Frame, RewritesAFaultyBitmapInPlaceWhenAsked) {
    // A top-down bitmap with a short colour table: check faults it, frame
    // mends it only with --force, check passes it.
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    const Indexed sixteen = picture(16, varied);
    folder.write("f01.bmp", images::bmp(sixteen, 8, {40, true, 16}));
    EXPECT_EQ(folder.run(petkit({"check"})).status, 1);
    expect_unchanged(folder, petkit({"frame", "f01.bmp"}), "", 1,
                     message_line("f01.bmp is already there; --force replaces it"));

    Snapshot expected = folder.snapshot();
    expected["f01.bmp"] = file_entry(frame_keeping_indices(sixteen));
    const RunResult result = folder.run(petkit({"frame", "f01.bmp", "--force"}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    EXPECT_EQ(folder.run(petkit({"check"})).status, 0);
}

TEST(Frame, NothingIsReplacedOrWrittenTwiceUnasked) {
    const std::string png = images::png(picture(16, varied));
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
    const Row rows[] = {
        {"the user's drawing as a BMP",
         {{"f01.bmp", images::bmp(colours_of(picture(12, varied)), 24)}},
         {"frame", "f01.bmp"},
         "f01.bmp is already there; --force replaces it",
         1},
        {"frames already there",
         {{"f01.png", png}, {"f01.bmp", "mine"}, {"r01.png", png}, {"r01.bmp", "mine too"}},
         {"frame", "f01.png", "r01.png"},
         "f01.bmp and r01.bmp are already there; --force replaces them",
         1},
        {"two pictures for one frame",
         {{"f01.gif", images::gif(picture(16, varied))}, {"f01.png", png}},
         {"frame", "f01.gif", "f01.png"},
         "f01.gif and f01.png would both make f01.bmp; give one of them",
         1},
        {"-o with two pictures",
         {{"a.png", png}, {"b.png", png}},
         {"frame", "a.png", "b.png", "-o", "c.bmp"},
         "-o names the frame of one picture: give one picture with it",
         2},
        {"-o onto a file that is there",
         {{"a.png", png}, {"c.bmp", "mine"}},
         {"frame", "a.png", "-o", "c.bmp"},
         "c.bmp is already there; --force replaces it",
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        for (const auto& [name, bytes] : row.files) {
            folder.write(name, bytes);
        }
        expect_unchanged(folder, petkit(row.arguments), "", row.status, message_line(row.err));
    }

    SCOPED_TRACE("-o onto a folder, even with --force");
    PetFolder folder;
    folder.write("a.png", png);
    folder.make_directory("dd");
    expect_unchanged(folder, petkit({"frame", "a.png", "-o", "dd", "--force"}), "", 1,
                     message_line("cannot write dd: a folder is in the way"));
}

TEST(Frame, EnlargedPicturesAreReadAtFrameSize) {
    const Indexed small = picture(12, varied);
    // Each pixel as a block of n × n.
    const auto enlarged = [&small](std::size_t n) {
        Truecolour big{kSide * n, kSide * n, {}};
        for (std::size_t y = 0; y < kSide * n; ++y) {
            for (std::size_t x = 0; x < kSide * n; ++x) {
                big.pixels.push_back(small.palette[small.indices[(y / n) * kSide + x / n]]);
            }
        }
        return big;
    };
    const std::string frame = frame_by_first_appearance(colours_of(small));
    Truecolour smudged = enlarged(2);
    smudged.pixels[3 * 128 + 5] = Rgba{1, 2, 3};  // frame pixel (2, 1)
    struct Row {
        const char* name;
        std::string bytes;
        std::string out;  // or, if the picture is refused, the error
        bool made;
    };
    const Row rows[] = {
        {"enlarged 2×", images::png(enlarged(2), images::PngColours::rgb),
         "f.bmp: a frame from f.png, 128×128, read as 64×64 enlarged 2×, 12 colours", true},
        {"enlarged 3×", images::png(enlarged(3), images::PngColours::rgb),
         "f.bmp: a frame from f.png, 192×192, read as 64×64 enlarged 3×, 12 colours", true},
        {"enlarged 16×, the most read", images::png(enlarged(16), images::PngColours::rgb),
         "f.bmp: a frame from f.png, 1024×1024, read as 64×64 enlarged 16×, 12 colours", true},
        {"a block of two colours", images::png(smudged, images::PngColours::rgb),
         "f.png is not a picture enlarged 2×: its block at frame pixel (2, 1) is not one colour",
         false},
        {"32×32",
         images::png(Truecolour{32, 32, std::vector<Rgba>(32 * 32)}, images::PngColours::rgb),
         "f.png is 32×32; save it as 64×64", false},
        {"128×64",
         images::png(Truecolour{128, 64, std::vector<Rgba>(128 * 64)}, images::PngColours::rgb),
         "f.png is 128×64; save it as 64×64", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("f.png", row.bytes);
        if (!row.made) {
            expect_unchanged(folder, petkit({"frame", "f.png"}), "", 1, message_line(row.out));
            continue;
        }
        Snapshot expected = folder.snapshot();
        expected["f.bmp"] = file_entry(frame);
        const RunResult result = folder.run(petkit({"frame", "f.png"}));
        EXPECT_EQ(result.out, message_line(row.out));
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

TEST(Frame, AnimatedGifGivesItsFirstFrameAndSaysSo) {
    const Indexed sixteen = picture(16, varied);
    PetFolder folder;
    folder.write("walk.gif", images::gif(sixteen, 3));
    Snapshot expected = folder.snapshot();
    expected["walk.bmp"] = file_entry(frame_by_first_appearance(colours_of(sixteen)));
    const RunResult result = folder.run(petkit({"frame", "walk.gif"}));
    EXPECT_EQ(result.out, message_line("walk.bmp: a frame from walk.gif, the first of the "
                                       "animated GIF's 3 frames, 16 colours"));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

TEST(Frame, SeeThroughPixelsAreLaidOverTheBackground) {
    Truecolour source = colours_of(picture(3, varied));
    source.pixels[0].alpha = 0;
    source.pixels[1].alpha = 128;
    const Rgba background{0x10, 0x20, 0x30};
    // An indexed source whose see-through entry is entry 0 keeps its
    // indices; the entry itself is laid over the background.
    Indexed indexed = picture(4, varied);
    indexed.palette[0].alpha = 0;
    Indexed indexed_shown = indexed;
    indexed_shown.palette[0] = over(indexed.palette[0], background);

    // The background takes palette entry 0 of a frame whose palette petkit
    // chooses, so that it is in the same place in every frame.
    const std::pair<std::string, std::string> rows[] = {
        {images::png(source, images::PngColours::rgba),
         frame_by_first_appearance(source, background)},
        {images::png(indexed), frame_keeping_indices(indexed_shown)},
    };
    for (const auto& [bytes, frame] : rows) {
        for (const char* colour : {"102030", "#102030"}) {
            SCOPED_TRACE(colour);
            PetFolder folder;
            folder.write("see.png", bytes);
            Snapshot expected = folder.snapshot();
            expected["see.bmp"] = file_entry(frame);
            const RunResult result =
                folder.run(petkit({"frame", "see.png", "--background", colour}));
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(same_folder(expected, folder.snapshot()));
        }
    }
}

// Palette entry 0 is what a pet program may show through: laid over a
// background, only the wholly see-through pixels take it. A black outline
// laid over black keeps an entry of its own, of the same black, so that the
// pet gets no holes, and the line says so.
TEST(Frame, TheBackgroundAloneTakesPaletteEntry0) {
    const Rgba black{0, 0, 0};
    const std::string kept_apart =
        "its pixels of the background's colour #000000 take a palette entry of their own, not "
        "entry 0";
    // A figure outlined in black on a see-through ground, one pixel of the
    // outline half see-through.
    Truecolour outlined{kSide, kSide, {}};
    for (std::size_t y = 0; y < kSide; ++y) {
        for (std::size_t x = 0; x < kSide; ++x) {
            const std::size_t edge = std::min({x, y, kSide - 1 - x, kSide - 1 - y});
            outlined.pixels.push_back(edge < 8    ? Rgba{9, 9, 9, 0}
                                      : edge < 10 ? black
                                                  : varied((x / 16 + y / 16) % 3));
        }
    }
    outlined.pixels[8 * kSide + 20].alpha = 128;
    // Palette pictures whose see-through entry is entry 0, and one whose
    // see-through entry is another and whose entry 0 is the black of its
    // outline.
    Indexed clear_first = picture(4, varied);
    clear_first.palette[0] = Rgba{0, 0, 0, 0};
    Indexed clear_third = picture(4, varied);
    clear_third.palette[0] = black;
    clear_third.palette[2].alpha = 0;
    Truecolour opaque = colours_of(clear_third);
    for (Rgba& pixel : opaque.pixels) {
        pixel.alpha = 255;
    }
    // As many colours as a frame holds with the background: black and 254
    // others, and a row of see-through pixels.
    Truecolour full{kSide, kSide, {}};
    for (std::size_t i = 0; i < kSide * kSide; ++i) {
        const auto k = static_cast<std::uint8_t>(i % 255);
        full.pixels.push_back(i < kSide ? Rgba{0, 0, 0, 0}
                              : k == 0  ? black
                                        : Rgba{k, static_cast<std::uint8_t>(255 - k), 7});
    }
    struct Row {
        const char* name;
        std::string bytes;
        std::string frame;
        std::string how;
    };
    const Row rows[] = {
        {"a black outline over black", images::png(outlined, images::PngColours::rgba),
         frame_by_first_appearance(outlined, black), "5 colours; " + kept_apart},
        {"a palette picture whose see-through entry is entry 0", images::png(clear_first),
         frame_keeping_indices(clear_first), "palette of 4 colours and its indices kept"},
        {"a palette picture with opaque pixels in entry 0", images::png(clear_third),
         frame_by_first_appearance(colours_of(clear_third), black),
         "4 colours; " + kept_apart +
             "; its palette's order is not kept: palette entry 0 holds its see-through pixels "
             "alone"},
        {"255 colours, black among them, and the background",
         images::png(full, images::PngColours::rgba), frame_by_first_appearance(full, black),
         "256 colours; " + kept_apart},
        // Nothing is see-through: entry 0 is the background's all the same,
        // and is no colour of the picture's.
        {"an opaque picture with black in it", images::png(opaque, images::PngColours::rgb),
         frame_by_first_appearance(opaque, black), "4 colours; " + kept_apart},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("see.png", row.bytes);
        Snapshot expected = folder.snapshot();
        expected["see.bmp"] = file_entry(row.frame);
        const RunResult result = folder.run(petkit({"frame", "see.png", "--background", "000000"}));
        EXPECT_EQ(result.out, message_line("see.bmp: a frame from see.png, " + row.how));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// Where the picture's colours and the background are one more than a frame
// holds (256, black among them, and the background), the quantizer chooses
// the other 255 entries: still no pixel but a see-through one takes entry 0.
TEST(Frame, TheBackgroundKeepsEntry0WhenColoursAreReduced) {
    Truecolour many{kSide, kSide, {}};
    for (std::size_t i = 0; i < kSide * kSide; ++i) {
        const auto k = static_cast<std::uint8_t>(i % 256);
        many.pixels.push_back(i < kSide ? Rgba{0, 0, 0, 0}
                              : k == 0  ? Rgba{0, 0, 0}
                                        : Rgba{k, static_cast<std::uint8_t>(255 - k), 7});
    }
    PetFolder folder;
    folder.write("many.png", images::png(many, images::PngColours::rgba));
    const RunResult result = folder.run(petkit({"frame", "many.png", "--background", "000000"}));
    EXPECT_EQ(result.out,
              message_line("many.bmp: a frame from many.png, reduced from 257 colours to 256; its "
                           "pixels of the background's colour #000000 take a palette entry of "
                           "their own, not entry 0"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string frame = folder.read("many.bmp");
    ASSERT_EQ(frame.size(), 5174U);
    EXPECT_EQ(frame.substr(54, 3), std::string(3, '\0'));  // entry 0: the background
    for (std::size_t i = 0; i < many.pixels.size(); ++i) {
        const auto index = frame[1078 + (kSide - 1 - i / kSide) * kSide + i % kSide];
        EXPECT_EQ(index == 0, many.pixels[i].alpha == 0) << "pixel " << i;
    }
}

// With no background named, pictures with pixels that are not opaque are
// laid over the one the pet's frames agree on as palette entry 0; where they
// agree on none, the run names every such picture in one line, and the
// other pictures are made all the same.
TEST(Frame, SeeThroughPicturesTakeThePetsOwnBackground) {
    Truecolour source = colours_of(picture(3, varied));
    source.pixels[0].alpha = 0;
    const Rgba background{0x10, 0x20, 0x30};
    // A frame of the pet whose palette entry 0 is the background, and
    // another whose entry 0 is not.
    bitmap::Palette palette{};
    palette[0] = {background.red, background.green, background.blue};
    const std::string with_background = bitmap::encode(bitmap::Pixels{}, palette);
    palette[0] = {1, 1, 1};
    const std::string without = bitmap::encode(bitmap::Pixels{}, palette);
    const std::string opaque = images::png(colours_of(picture(2, varied)), images::PngColours::rgb);

    {
        SCOPED_TRACE("frames agreeing on a background");
        PetFolder folder;
        folder.write("f03.bmp", with_background);
        folder.write("f04.bmp", with_background);
        folder.write("f01.png", images::png(source, images::PngColours::rgba));
        Snapshot expected = folder.snapshot();
        expected["f01.bmp"] = file_entry(frame_by_first_appearance(source, background));
        const RunResult result = folder.run(petkit({"frame", "f01.png"}));
        EXPECT_EQ(result.out,
                  message_line("f01.bmp: a frame from f01.png, 4 colours; its pixels that are not "
                               "opaque were laid over the pet's background #102030"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
    {
        SCOPED_TRACE("frames agreeing on none");
        PetFolder folder;
        folder.write("f03.bmp", with_background);
        folder.write("f04.bmp", without);
        folder.write("f01.png", images::png(source, images::PngColours::rgba));
        folder.write("f02.png", images::png(source, images::PngColours::rgba));
        folder.write("r01.png", opaque);
        const Snapshot before = folder.snapshot();
        const RunResult result = folder.run(petkit({"frame", "f01.png", "r01.png", "f02.png"}));
        EXPECT_EQ(result.err,
                  message_line("f01.png and f02.png have pixels that are not opaque, and the "
                               "pet's frames agree on no background for them: name the colour "
                               "to lay them over with --background RRGGBB; it becomes palette "
                               "entry 0 of the frames"));
        EXPECT_EQ(result.status, 1);
        Snapshot expected = before;
        expected["r01.bmp"] = folder.snapshot()["r01.bmp"];
        EXPECT_NE(expected["r01.bmp"], "");
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

struct Refusal {
    const char* name;
    const char* file;
    std::function<void(const PetFolder&)> make;
    std::string message;
};

std::vector<Refusal> refusals() {
    const Indexed small = picture(4, varied);
    Truecolour see_through = colours_of(small);
    see_through.pixels[5].alpha = 0;
    see_through.pixels[9].alpha = 200;
    Truecolour half_see_through = colours_of(small);
    half_see_through.pixels[9].alpha = 128;
    Indexed past_table = small;
    past_table.indices[100] = 200;
    Indexed past_sixteen = picture(16, varied);
    past_sixteen.indices[100] = 20;
    return {
        {"wider than a frame", "wide.png",
         [](const PetFolder& f) {
             f.write("wide.png", images::png(Truecolour{65, 64, std::vector<Rgba>(65 * 64)},
                                             images::PngColours::rgb));
         },
         "wide.png is 65×64; save it as 64×64"},
        {"taller than a frame", "tall.bmp",
         [](const PetFolder& f) {
             f.write("tall.bmp", images::bmp(Truecolour{64, 65, std::vector<Rgba>(64 * 65)}, 24));
         },
         "tall.bmp is 64×65; save it as 64×64"},
        {"pixels that are not opaque", "see.png",
         [see_through](const PetFolder& f) {
             f.write("see.png", images::png(see_through, images::PngColours::rgba));
         },
         "see.png has pixels that are not opaque, and the pet's frames agree on no background for "
         "them: name the colour to lay them over with --background RRGGBB; it becomes palette "
         "entry 0 of the frames"},
        // Half see-through is not opaque: it wants a colour under it too.
        {"one pixel half see-through", "half.png",
         [half_see_through](const PetFolder& f) {
             f.write("half.png", images::png(half_see_through, images::PngColours::rgba));
         },
         "half.png has pixels that are not opaque, and the pet's frames agree on no background "
         "for them: name the colour to lay them over with --background RRGGBB; it becomes "
         "palette entry 0 of the frames"},
        {"not a picture", "notes.txt", [](const PetFolder& f) { f.write("notes.txt", "hello"); },
         "notes.txt is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or "
         "Piskel)"},
        // RLE4 is of 4 bits per pixel only, RLE8 of 8.
        {"run-length bitmap of another depth than its compression's", "rle.bmp",
         [small](const PetFolder& f) {
             std::string rle = images::bmp(small, 8);
             bitmap::put32(rle, 30, 2);
             f.write("rle.bmp", rle);
         },
         "rle.bmp is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or Piskel)"},
        {"run-length bitmap with rows top-down", "rle.bmp",
         [small](const PetFolder& f) {
             f.write("rle.bmp", images::bmp_run_length(small, 8, false, {40, true, 0}));
         },
         "rle.bmp is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or Piskel)"},
        // After an end of line: 60 pixels, then 5 more.
        {"run-length bitmap with a run past its row's end", "rle.bmp",
         [small](const PetFolder& f) {
             f.write("rle.bmp", images::bmp_of_codes(small, 8, "\0\0\x3c\x01\x05\x02\0\x01"s));
         },
         "rle.bmp holds image data that cannot be read: it is damaged"},
        // From the bottom row, 64 rows up: one past the top.
        {"run-length bitmap with a delta past its top row", "rle.bmp",
         [small](const PetFolder& f) {
             f.write("rle.bmp", images::bmp_of_codes(small, 8, "\0\x02\0\x40\0\x01"s));
         },
         "rle.bmp holds image data that cannot be read: it is damaged"},
        // Without its last code, the end of bitmap.
        {"run-length bitmap that ends before its end of bitmap", "rle.bmp",
         [small](const PetFolder& f) {
             const std::string rle = images::bmp_run_length(small, 4);
             f.write("rle.bmp", rle.substr(0, rle.size() - 2));
         },
         "rle.bmp holds less image data than its size needs: it is cut short"},
        {"run-length bitmap with a pixel past its colour table", "rle.bmp",
         [past_sixteen](const PetFolder& f) {
             f.write("rle.bmp", images::bmp_run_length(past_sixteen, 8, false, {40, false, 16}));
         },
         "rle.bmp has pixels of colours its colour table does not hold: it is damaged"},
        // A JPEG smears a pixel drawing's flat colours, and stb_image 2.27
        // overruns its buffers for some: every one is refused by its
        // signature, before any decoder sees it.
        {"JPEG", "grey.jpg",
         [](const PetFolder& f) { f.write("grey.jpg", images::jpeg_of_mid_grey(kSide, kSide)); },
         "grey.jpg is a JPEG: a JPEG blurs the colours of a small drawing; save it as PNG"},
        {"JPEG whose Huffman table runs past its end", "crash.jpg",
         [](const PetFolder& f) {
             f.write("crash.jpg", "\xff\xd8\xff\xc4\x45\xe0\x00\xe0\xc4\x45\xe0\x00\xe0\x00\x00"s);
         },
         "crash.jpg is a JPEG: a JPEG blurs the colours of a small drawing; save it as PNG"},
        {"16-bit PNM", "deep.ppm",
         [](const PetFolder& f) {
             f.write("deep.ppm", "P6\n64 64\n65535\n" + std::string(64 * 64 * 6, '\x7f'));
         },
         "deep.ppm has 16 bits a channel, which petkit does not read; save it with 8"},
        // stb_image leaves the pixels of a PNM or an uncompressed TGA cut
        // short as the memory it was given, and gives a palette bitmap's
        // pixels past the colour table it reads the colours of whatever was
        // on the stack: each is refused before it is decoded.
        {"PNM cut short", "short.ppm",
         [](const PetFolder& f) {
             f.write("short.ppm", "P6\n64 64\n255\n" + std::string(64 * 64 * 3 - 1, '\x7f'));
         },
         "short.ppm holds less image data than its size needs: it is cut short"},
        {"bitmap cut short", "short.bmp",
         [small](const PetFolder& f) {
             const std::string bmp = images::bmp(small, 8);
             f.write("short.bmp", bmp.substr(0, bmp.size() - 64));
         },
         "short.bmp holds less image data than its size needs: it is cut short"},
        {"24-bit bitmap cut short", "short.bmp",
         [small](const PetFolder& f) {
             const std::string bmp = images::bmp(colours_of(small), 24);
             f.write("short.bmp", bmp.substr(0, bmp.size() / 2));
         },
         "short.bmp holds less image data than its size needs: it is cut short"},
        {"run-length TGA cut short", "short.tga",
         [](const PetFolder& f) {
             // 24-bit, run-length: runs of 128 pixels of one colour, a
             // third of the 32 the picture needs.
             std::string tga(18, '\0');
             tga[2] = 10;
             tga[12] = 64;
             tga[14] = 64;
             tga[16] = 24;
             for (int run = 0; run < 11; ++run) {
                 tga += "\xff\x10\x20\x30"s;
             }
             f.write("short.tga", tga);
         },
         "short.tga holds less image data than its size needs: it is cut short"},
        {"GIF cut short", "short.gif",
         [](const PetFolder& f) {
             const std::string gif = images::gif(picture(16, varied));
             f.write("short.gif", gif.substr(0, gif.size() / 2));
         },
         "short.gif holds less image data than its size needs: it is cut short"},
        {"PNG cut short", "short.png",
         [](const PetFolder& f) {
             const std::string png = images::png(picture(16, varied));
             f.write("short.png", png.substr(0, png.size() - 100));
         },
         "short.png holds less image data than its size needs: it is cut short"},
        // stb_image gives such a pixel the colour of an entry it never set.
        {"palette PNG with pixels past its palette", "past.png",
         [past_table](const PetFolder& f) { f.write("past.png", images::png(past_table, true)); },
         "past.png has pixels of colours its colour table does not hold: it is damaged"},
        {"PNM with values above its largest", "over.pgm",
         [](const PetFolder& f) {
             f.write("over.pgm", "P5\n64 64\n15\n" + std::string(64 * 64, '\x10'));
         },
         "over.pgm has values above its largest value, 15: it is damaged"},
        {"PNG with a damaged byte", "damaged.png",
         [](const PetFolder& f) {
             std::string png = images::png(picture(16, varied));
             png[png.find("IDAT") + 40] ^= 0x10;
             f.write("damaged.png", png);
         },
         "damaged.png holds image data that cannot be read: it is damaged"},
        {"bitmap with a gap between its colour table and its pixels", "gap.bmp",
         [small](const PetFolder& f) {
             std::string bmp = images::bmp(small, 8);
             bmp.insert(1078, 4, '\0');
             bitmap::put32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
             bitmap::put32(bmp, 10, 1082);
             f.write("gap.bmp", bmp);
         },
         "gap.bmp is a bitmap with a gap between its colour table and its pixels, which petkit "
         "cannot read; save it again"},
        // stb_image reads the gap's bytes as the colours of indices 16 on.
        {"bitmap with a pixel past its 16 colours, before a gap", "gap.bmp",
         [past_sixteen](const PetFolder& f) {
             std::string bmp = images::bmp(past_sixteen, 8, {40, false, 16});
             bmp.insert(14 + 40 + 16 * 4, 240 * 4, '\x55');
             bitmap::put32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
             bitmap::put32(bmp, 10, 1078);
             f.write("gap.bmp", bmp);
         },
         "gap.bmp has pixels of colours its colour table does not hold: it is damaged"},
        {"colour-mapped TGA with a pixel past its map", "past.tga",
         [past_sixteen](const PetFolder& f) {
             f.write("past.tga", mapped_tga(past_sixteen, false));
         },
         "past.tga has pixels of colours its colour table does not hold: it is damaged"},
        {"run-length TGA with a pixel past its map", "past.tga",
         [past_sixteen](const PetFolder& f) {
             f.write("past.tga", mapped_tga(past_sixteen, true));
         },
         "past.tga has pixels of colours its colour table does not hold: it is damaged"},
        {"TGA whose colour map starts past entry 0", "late.tga",
         [](const PetFolder& f) {
             f.write("late.tga", mapped_tga(picture(16, varied), false, 16));
         },
         "late.tga is a TGA whose colour map does not start at entry 0, which petkit cannot read; "
         "save it again"},
        // Whole sub-blocks, but codes for only half the pixels.
        {"GIF whose image ends early", "early.gif",
         [](const PetFolder& f) {
             Indexed half = picture(16, varied);
             half.indices.resize(half.indices.size() / 2);
             f.write("early.gif", images::gif(half));
         },
         "early.gif holds less image data than its size needs: it is cut short"},
        {"GIF with a pixel past its colour table", "past.gif",
         [past_sixteen](const PetFolder& f) {
             f.write("past.gif", images::gif(past_sixteen, 1, 4));
         },
         "past.gif has pixels of colours its colour table does not hold: it is damaged"},
        {"TGA cut short", "short.tga",
         [small](const PetFolder& f) {
             const std::string tga = images::tga(colours_of(small));
             f.write("short.tga", tga.substr(0, tga.size() - 3));
         },
         "short.tga holds less image data than its size needs: it is cut short"},
        {"PNM whose width is past the largest int", "wide.pgm",
         [](const PetFolder& f) {
             // stb_image reads all the digits, past an int; nine at a time,
             // they would make 64 and 64.
             f.write("wide.pgm", "P5 000000064000000064 255\n" + std::string(64 * 64, '\x7f'));
         },
         "wide.pgm is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or Piskel)"},
        {"palette bitmap with pixels past its colour table", "past.bmp",
         [past_table](const PetFolder& f) {
             f.write("past.bmp", images::bmp(past_table, 8, {40, false, 4}));
         },
         "past.bmp has pixels of colours its colour table does not hold: it is damaged"},
        {"OS/2 bitmap using its last colours", "os2.bmp",
         [](const PetFolder& f) { f.write("os2.bmp", images::bmp_os2(picture(2, varied), 1)); },
         "os2.bmp is an OS/2 bitmap whose last colours petkit cannot read; save it as a Windows "
         "bitmap"},
        // A header alone, its size no frame's: refused from the header, before
        // any pixel is looked for, so not called cut short.
        {"a PNG's header, far larger than a frame", "far.png",
         [](const PetFolder& f) { f.write("far.png", images::png_with_data(5503, 5504, "")); },
         "far.png is 5503×5504; save it as 64×64"},
        {"a PNG's header, square but enlarged past 16 times", "square.png",
         [](const PetFolder& f) { f.write("square.png", images::png_with_data(2048, 2048, "")); },
         "square.png is 2048×2048; petkit reads a frame enlarged at most 16×, 1024×1024"},
        {"a GIF's screen and image, far larger than a frame", "far.gif",
         [](const PetFolder& f) {
             // 5503 × 5504: 0x157f × 0x1580.
             f.write("far.gif",
                     "GIF89a\x7f\x15\x80\x15\0\0\0"
                     ",\0\0\0\0\x7f\x15\x80\x15\0\x02\x01\x44\0;"s);
         },
         "far.gif is 5503×5504; save it as 64×64"},
        {"a bitmap's headers, enlarged past 16 times", "square.bmp",
         [](const PetFolder& f) {
             std::string bmp = images::bmp(Truecolour{64, 64, std::vector<Rgba>(64 * 64)}, 24);
             bmp.resize(54);
             bitmap::put32(bmp, 18, 2048);
             bitmap::put32(bmp, 22, 2048);
             f.write("square.bmp", bmp);
         },
         "square.bmp is 2048×2048; petkit reads a frame enlarged at most 16×, 1024×1024"},
        {"a TGA's header, a strip", "strip.tga",
         [](const PetFolder& f) {
             std::string tga(18, '\0');
             tga[2] = 2;
             tga[13] = 0x10;  // 4096 wide
             tga[14] = 64;
             tga[16] = 24;
             f.write("strip.tga", tga);
         },
         "strip.tga is 4096×64; save it as 64×64"},
        {"a PNM's header, a column", "column.ppm",
         [](const PetFolder& f) { f.write("column.ppm", "P6\n1024 4096\n255\n"); },
         "column.ppm is 1024×4096; save it as 64×64"},
        {"larger than any sheet", "huge.png",
         [](const PetFolder& f) { f.write("huge.png", images::png_with_data(5505, 64, "")); },
         "huge.png is 5505×64; petkit reads pictures of at most 5504×5504"},
        // 20 MB of image data, in a file of 120 KB, for a picture whose size
        // needs 12,352 bytes: refused before it is inflated any further.
        {"image data that inflates past its size", "bomb.png",
         [](const PetFolder& f) {
             f.write("bomb.png", images::png_with_data(64, 64, images::zlib_of_zeros(20'000'000)));
         },
         "bomb.png holds more image data than its size needs: it is damaged"},
        // stb_image inflates the image data of Apple's PNG for iPhones as a
        // bare deflate stream, unmeasured: one of a few megabytes could take
        // gigabytes.
        {"Apple's PNG for iPhones", "iphone.png",
         [](const PetFolder& f) {
             std::string png = images::png(picture(16, varied));
             png.insert(8,
                        "\0\0\0\x04"
                        "CgBI\x50\0\x20\x06"
                        "\x2c\xb8\x77\x66"s);  // and its CRC
             f.write("iphone.png", png);
         },
         "iphone.png is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or "
         "Piskel)"},
        {"GIF without an image", "empty.gif",
         [](const PetFolder& f) {
             std::string gif = images::gif(picture(16, varied));
             f.write("empty.gif", gif.substr(0, 13 + 256 * 3) + ';');
         },
         "empty.gif is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, Aseprite or "
         "Piskel)"},
        {"missing", "nothing.png", [](const PetFolder&) {}, "nothing.png is missing"},
        {"a folder", "folder.png", [](const PetFolder& f) { f.make_directory("folder.png"); },
         "folder.png is a folder, not a file"},
    };
}

TEST(Frame, RefusedPicturesWriteNothing) {
    for (const Refusal& row : refusals()) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        row.make(folder);
        expect_unchanged(folder, petkit({"frame", row.file, "-o", "out.bmp"}), "", 1,
                         message_line(row.message));
    }
}

// A file is read whole only up to 256 MB, far more than any picture
// petkit reads needs: a good picture with more after it, written sparse, is
// refused unread. The file is not compared byte for byte.
TEST(Frame, AFileOver256MiBIsRefusedUnread) {
    constexpr std::uint64_t kSize = (std::uint64_t{256} << 20) + 1;
    PetFolder folder;
    folder.write("huge.png", images::png(picture(4, varied)));
    std::filesystem::resize_file(folder.path() / "huge.png", kSize);
    const RunResult result = folder.run(petkit({"frame", "huge.png", "-o", "out.bmp"}));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, message_line("huge.png is too large a file to be a picture of a pet"));
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.bmp"));
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "huge.png"), kSize);
}

// Windows keeps no such names: reached by their \\?\ form they were made
// all the same, files Explorer cannot open, devices, and hidden streams.
TEST(Frame, NamesWindowsWouldNotKeepAreRefusedThere) {
    const std::string kDevice =
        "on Windows that is the name of a device, not of a file (CON, PRN, AUX, NUL, COM0 to "
        "COM9, LPT0 to LPT9, COM¹ to COM³ and LPT¹ to LPT³, with any extension)";
    if (!kOnWindows) {
        GTEST_SKIP() << "these are names like any other elsewhere";
    }
    const std::pair<std::string, std::string> rows[] = {
        {"x.bmp.", "Windows keeps no name that ends in a dot or a space"},
        {"x.bmp ", "Windows keeps no name that ends in a dot or a space"},
        {"NUL", kDevice},
        {"con.bmp", kDevice},
        {"COM1.bmp", kDevice},
        {"lpt9", kDevice},
        {"COM0.bmp", kDevice},
        {"lpt0", kDevice},
        {"COM¹.bmp", kDevice},
        {"lpt³", kDevice},
        {"con .bmp", kDevice},
        {"f01.bmp:x", "on Windows a \":\" in a name writes into a hidden part of another file"},
    };
    for (const auto& [name, why] : rows) {
        SCOPED_TRACE(name);
        PetFolder folder;
        folder.write("a.png", images::png(colours_of(picture(4, varied)), images::PngColours::rgb));
        expect_unchanged(folder, petkit({"frame", "a.png", "-o", name}), "", 1,
                         message_line("cannot write " + name + ": " + why));
    }
}

// A palette PNG's index one past its last entry names no colour: the pixel
// is refused, not read as a colour stb_image never set, nor laid over the
// background as one that shows it through.
TEST(Frame, PaletteIndexJustPastThePaletteIsRefused) {
    Indexed past_by_one = picture(4, varied);
    past_by_one.indices[100] = 4;
    const std::vector<std::string> rows[] = {{}, {"--background", "102030"}};
    for (const std::vector<std::string>& options : rows) {
        SCOPED_TRACE(options.empty() ? "without a background" : "with a background");
        PetFolder folder;
        folder.write("past.png", images::png(past_by_one));
        std::vector<std::string> arguments{"frame", "past.png", "-o", "out.bmp"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        expect_unchanged(folder, petkit(arguments), "", 1,
                         message_line("past.png has pixels of colours its colour table does not "
                                      "hold: it is damaged"));
    }
}

TEST(Frame, EachPictureIsConvertedOrRefusedOnItsOwn) {
    PetFolder folder;
    const Indexed sixteen = picture(16, varied);
    folder.write("good.png", images::png(sixteen));
    folder.write("bad.png", "not a picture");
    folder.write("also.gif", images::gif(sixteen));
    Snapshot expected = folder.snapshot();
    expected["good.bmp"] = file_entry(frame_keeping_indices(sixteen));
    expected["also.bmp"] = file_entry(frame_by_first_appearance(colours_of(sixteen)));
    const RunResult result = folder.run(petkit({"frame", "good.png", "bad.png", "also.gif"}));
    EXPECT_EQ(result.out,
              message_line("good.bmp: a frame from good.png, palette of 16 colours and its "
                           "indices kept") +
                  message_line("also.bmp: a frame from also.gif, 16 colours"));
    EXPECT_EQ(result.err, message_line("bad.png is not a picture petkit can read (PNG, BMP, GIF, "
                                       "TGA, PNM, Aseprite or Piskel)"));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

TEST(Frame, ManyColoursAreReducedFaithfully) {
    // A smooth gradient along two colour axes: 4,096 colours.
    Truecolour gradient{kSide, kSide, {}};
    for (std::size_t y = 0; y < kSide; ++y) {
        for (std::size_t x = 0; x < kSide; ++x) {
            gradient.pixels.push_back(
                {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128});
        }
    }
    PetFolder folder;
    folder.write("gradient.png", images::png(gradient, images::PngColours::rgb));
    const RunResult result = folder.run(petkit({"frame", "gradient.png"}));
    EXPECT_EQ(result.out, message_line("gradient.bmp: a frame from gradient.png, reduced from "
                                       "4096 colours to 256"));
    ASSERT_EQ(result.status, 0);

    // The frame as its colours, against the source.
    const std::string frame = folder.read("gradient.bmp");
    ASSERT_EQ(frame.size(), 5174U);
    double squared_error = 0;
    for (std::size_t y = 0; y < kSide; ++y) {
        for (std::size_t x = 0; x < kSide; ++x) {
            const auto index = static_cast<std::uint8_t>(frame[1078 + (kSide - 1 - y) * kSide + x]);
            // Entry 0, which a pet program may show through, is the top left
            // pixel's colour, which no other pixel has, as it is for a frame
            // of fewer colours.
            EXPECT_EQ(index == 0, x == 0 && y == 0) << x << ", " << y;
            const std::size_t entry = 54 + 4 * static_cast<std::size_t>(index);
            const Rgba& want = gradient.pixels[y * kSide + x];
            const int got[3] = {static_cast<std::uint8_t>(frame[entry + 2]),
                                static_cast<std::uint8_t>(frame[entry + 1]),
                                static_cast<std::uint8_t>(frame[entry])};
            const int wanted[3] = {want.red, want.green, want.blue};
            for (int c = 0; c < 3; ++c) {
                squared_error += (got[c] - wanted[c]) * (got[c] - wanted[c]);
            }
        }
    }
    const double mean = squared_error / (kSide * kSide * 3);
    const double psnr = 10 * std::log10(255.0 * 255.0 / mean);
    EXPECT_GE(psnr, 30.0);
    RecordProperty("psnr_db", std::to_string(psnr));

    // The same picture gives the same frame.
    folder.remove("gradient.bmp");
    ASSERT_EQ(folder.run(petkit({"frame", "gradient.png"})).status, 0);
    EXPECT_TRUE(same_bytes(frame, folder.read("gradient.bmp")));
}

}  // namespace
}  // namespace pet::test
