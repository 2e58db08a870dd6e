// An Aseprite file is read as Aseprite shows it: each colour mode, layers
// laid bottom to top at their opacities, hidden ones and those of hidden
// groups left out, cels anywhere on the canvas or past it, linked, trimmed
// and raised by their z-index; an indexed sprite keeps its palette and its
// indices byte for byte; petkit frame takes a drawing of one frame, petkit
// split one of twenty or of a direction's four. What cannot be read is
// refused in one line, and nothing is written.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/drawings.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using drawings::AseCel;
using drawings::AseLayer;
using drawings::AseSprite;
using drawings::CelKind;
using drawings::Depth;
using images::Rgba;

// Side in pixels of each canvas the model lays cels on and of each frame expected; the refusals
// below name frames of 64×64.
constexpr std::size_t kSide = 64;
using Canvas = std::vector<Rgba>;
using Paint = std::function<Rgba(std::size_t x, std::size_t y)>;

// Normal blending as the format's description gives it, in real numbers:
// x·y/255 rounded; the opacity of the pixel laid, Sa, its own times the
// cel's and layer's; the result's opacity Sa + Ba − Ba·Sa/255, and each
// channel B + (S − B)·Sa/Ra cut toward zero; over nothing, the pixel at Sa.
int times(int x, int y) { return static_cast<int>(std::lround(x * y / 255.0)); }

// Lays one pixel over another at the opacity given and returns what then shows. Worked: below
// {100, 100, 100, 100}, an opaque pixel of red 0 at opacity 128: Sa = 128, Ra = 128 + 100 −
// lround(50.2) = 178, red 100 + trunc(−100·128/178) = 100 − 71 = 29.
Rgba over(const Rgba& below, const Rgba& pixel, int opacity) {
    // Sa folds the pixel's own alpha into the opacity given: alpha 200 at opacity 128 gives
    // lround(100.39) = 100.
    const int sa = times(pixel.alpha, opacity);
    // Over a pixel of no opacity the colour is taken as it is, whatever Sa, so even an opacity-0
    // pixel keeps its colour on an empty canvas.
    if (below.alpha == 0) {
        return {pixel.red, pixel.green, pixel.blue, static_cast<std::uint8_t>(sa)};
    }
    // The formula would give the same: with Sa = 0, Ra equals Ba and each channel stays b.
    if (pixel.alpha == 0) {
        return below;
    }
    // Ra is at least 1 here: Ba is at least 1 and Ba·Sa/255 never exceeds Ba, so Ra ≥ Sa, and Ra =
    // Ba when Sa is 0; the division in channel always has a divisor above 0.
    const int ra = sa + below.alpha - times(below.alpha, sa);
    // Since Sa ≤ Ra, the share Sa/Ra is at most 1, so each channel lands between b and s and fits
    // a byte.
    const auto channel = [&](int b, int s) {
        return static_cast<std::uint8_t>(b + static_cast<int>(std::trunc(double(s - b) * sa / ra)));
    };
    return {channel(below.red, pixel.red), channel(below.green, pixel.green),
            channel(below.blue, pixel.blue), static_cast<std::uint8_t>(ra)};
}

// Checks the model against sums done by hand, so the frames expected below rest on a blend known
// to match the description.
TEST(Aseprite, BlendingOfTheTestsModelWorkedByHand) {
    // Red at half opacity over opaque blue: Sa = 128, Ra = 255, red
    // 0 + 255·128/255 = 128, blue 255 − 255·128/255 = 127.
    const Rgba mixed = over({0, 0, 255, 255}, {255, 0, 0, 255}, 128);
    EXPECT_EQ((std::array<int, 4>{mixed.red, mixed.green, mixed.blue, mixed.alpha}),
              (std::array<int, 4>{128, 0, 127, 255}));
    // Over nothing, the pixel keeps its colour at the opacity laid.
    const Rgba alone = over({0, 0, 0, 0}, {10, 20, 30, 200}, 128);
    EXPECT_EQ((std::array<int, 4>{alone.red, alone.green, alone.blue, alone.alpha}),
              (std::array<int, 4>{10, 20, 30, 100}));
}

// Fills a width by height picture row by row, top row first and x fastest, so pixel (x, y) lands
// at y·width + x, the order in which lay reads a cel's pixels back.
std::vector<Rgba> painted(std::size_t width, std::size_t height, const Paint& paint) {
    std::vector<Rgba> pixels;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            pixels.push_back(paint(x, y));
        }
    }
    return pixels;
}

// A paint that ignores the position and gives one colour everywhere.
Paint solid(Rgba colour) {
    return [colour](std::size_t, std::size_t) { return colour; };
}

// A few colours in a pattern of its own for each seed.
Paint pattern(std::size_t seed) {
    // k = (x/4 + y/8 + seed) % 3 picks one of three colours in bands 4 wide and 8 tall: red 40,
    // 100 or 160, blue 200, 170 or 140, green seed·9 so each seed differs. Example: x = 5, y = 9,
    // seed 1 gives k = (1 + 1 + 1) % 3 = 0, so red 40, green 9, blue 200.
    return [seed](std::size_t x, std::size_t y) {
        const std::size_t k = (x / 4 + y / 8 + seed) % 3;
        return Rgba{static_cast<std::uint8_t>(40 + 60 * k), static_cast<std::uint8_t>(seed * 9),
                    static_cast<std::uint8_t>(200 - 30 * k)};
    };
}

// Builds a cel of the layer numbered, at (x, y) on the canvas, painted and stored in the depth
// given; the position is narrowed to int16, so the tests keep cels within −32768..32767.
AseCel cel(std::size_t layer, int x, int y, std::size_t width, std::size_t height,
           const Paint& paint, Depth depth = Depth::rgba) {
    AseCel made;
    made.layer = layer;
    made.x = static_cast<std::int16_t>(x);
    made.y = static_cast<std::int16_t>(y);
    made.width = width;
    made.height = height;
    const std::vector<Rgba> pixels = painted(width, height, paint);
    // Only grey and RGBA are stored here: any depth but grey takes the RGBA bytes, and indexed
    // cels come from index_cel instead.
    made.pixels =
        depth == Depth::grey ? drawings::grey_pixels(pixels) : drawings::rgba_pixels(pixels);
    return made;
}

// Takes the cel by value and returns the changed copy, so a const cel can be made with a field or
// two changed in one expression while the cel passed in stays as it was.
AseCel with(AseCel made, const std::function<void(AseCel&)>& change) {
    change(made);
    return made;
}

// Lays a cel of an RGBA or grey sprite on the canvas at this opacity, as the
// format says: only what lies on the canvas, no pixel that is 0 throughout.
void lay(Canvas& canvas, std::size_t width, const AseCel& made, int opacity, Depth depth) {
    // Bytes per stored pixel: grey keeps a value and an alpha, RGBA its four channels.
    const std::size_t step = depth == Depth::grey ? 2 : 4;
    // The canvas holds width·height pixels, so its height follows from its size.
    const std::size_t height = canvas.size() / width;
    for (std::size_t y = 0; y < made.height; ++y) {
        for (std::size_t x = 0; x < made.width; ++x) {
            // Pixel (x, y) of the cel lies at the cel's position plus (x, y); long keeps negative
            // positions, so a cel at x = −4 has its first four columns skipped.
            const long cx = made.x + long(x);
            const long cy = made.y + long(y);
            if (cx < 0 || cy < 0 || cx >= long(width) || cy >= long(height)) {
                continue;
            }
            const auto* stored =
                reinterpret_cast<const std::uint8_t*>(&made.pixels[(y * made.width + x) * step]);
            // A grey pixel's first byte is its value, given to all three channels, and its second
            // the alpha.
            const Rgba pixel = depth == Depth::grey
                                   ? Rgba{stored[0], stored[0], stored[0], stored[1]}
                                   : Rgba{stored[0], stored[1], stored[2], stored[3]};
            if (pixel.red == 0 && pixel.green == 0 && pixel.blue == 0 && pixel.alpha == 0) {
                continue;
            }
            // Each pixel is blended in place, so cels laid later show over earlier ones: the order
            // of the caller's calls is the order of the layers.
            Rgba& below = canvas[std::size_t(cy) * width + std::size_t(cx)];
            below = over(below, pixel, opacity);
        }
    }
}

// side² pixels all zero, no colour and no opacity, which over treats as nothing below.
Canvas empty_canvas(std::size_t side = kSide) { return Canvas(side * side, Rgba{0, 0, 0, 0}); }

// A layer named as given, with AseLayer's defaults and whatever the change sets; an empty change
// leaves it as made.
AseLayer layer(const char* name, const std::function<void(AseLayer&)>& change = {}) {
    AseLayer made{name};
    if (change) {
        change(made);
    }
    return made;
}

const Rgba kBackground{16, 32, 48};  // named with --background 102030

// One case of the frame test: a sprite, the options after the file's name, the frame petkit must
// write and the words that end its message line.
struct FrameCase {
    const char* name;
    AseSprite sprite;
    std::vector<std::string> options;
    drawings::ExpectedFrame frame;
    std::string how;  // where it is not the count of colours
};

// Each case lays its visible cels on a model canvas in the order Aseprite draws them and turns
// that canvas into the frame expected; the grey case is among them.
std::vector<FrameCase> rgba_cases() {
    std::vector<FrameCase> cases;
    {
        // Bottom to top: the background layer, a layer at half opacity, a
        // hidden one, one at opacity 0, a hidden group and what it holds, a
        // cel reaching past the left and bottom edges, a trimmed one past the
        // top right corner, at opacities of their own.
        AseSprite sprite;
        // The cels below name these layers by their place in the list: 0 back, 1 half, 2 hidden, 3
        // none, 4 group, 5 in group, 6 edge, 7 corner, 8 away.
        sprite.layers = {layer("back", [](AseLayer& l) { l.background = true; }),
                         layer("half", [](AseLayer& l) { l.opacity = 128; }),
                         layer("hidden", [](AseLayer& l) { l.visible = false; }),
                         layer("none", [](AseLayer& l) { l.opacity = 0; }),
                         layer("group",
                               [](AseLayer& l) {
                                   // kind 1 marks the group; "in group", at level 1 just after it,
                                   // lies in it and is left out with it.
                                   l.kind = 1;
                                   l.visible = false;
                               }),
                         layer("in group", [](AseLayer& l) { l.level = 1; }),
                         layer("edge"),
                         layer("corner"),
                         layer("away")};
        const AseCel back = cel(0, 0, 0, kSide, kSide, pattern(1));
        // A red 20×24 cel at (10, 12), laid at its layer's 128.
        const AseCel half = cel(1, 10, 12, 20, 24, solid({255, 0, 0}));
        // Covers x −4..7 and y 58..67, so only x 0..7 and y 58..63 show; its own alpha 180 at cel
        // opacity 200 gives Sa = lround(36000/255) = 141.
        const AseCel low = with(cel(6, -4, 58, 12, 10, solid({200, 0, 200, 180})),
                                [](AseCel& c) { c.opacity = 200; });
        // Covers x 56..65 and y −3..5, so only x 56..63 and y 0..5 show; stored raw, at cel
        // opacity 90.
        const AseCel high = with(cel(7, 56, -3, 10, 9, pattern(4)), [](AseCel& c) {
            c.kind = CelKind::raw;
            c.opacity = 90;
        });
        // Wholly off the canvas, on the left: nothing shows.
        const AseCel away = cel(8, -40, 20, 30, 30, solid({9, 9, 9}));
        // The cels of layers 2, 3 and 5 each cover the whole canvas in a colour found nowhere
        // else, so drawing any of them at full opacity would show on every pixel.
        sprite.frames = {{back, half, cel(2, 0, 0, kSide, kSide, solid({0, 255, 0})),
                          cel(3, 0, 0, kSide, kSide, solid({0, 0, 255})),
                          cel(5, 0, 0, kSide, kSide, solid({255, 255, 0})), low, high, away}};
        // Model order: back, half, the opacity-0 layer, low, high; the hidden layer, the group's
        // and away are never laid.
        Canvas shown = empty_canvas();
        lay(shown, kSide, back, 255, Depth::rgba);
        lay(shown, kSide, half, 128, Depth::rgba);
        // Laid at opacity 0 it changes nothing: Sa is 0, Ra is the opaque background's 255, and
        // each channel stays as it was.
        lay(shown, kSide, sprite.frames[0][3], 0, Depth::rgba);
        lay(shown, kSide, low, 200, Depth::rgba);
        lay(shown, kSide, high, 90, Depth::rgba);
        cases.push_back(
            {"RGBA: layers bottom to top, hidden, at opacity 0, in a hidden group, "
             "cels past the edges",
             sprite,
             {},
             drawings::frame_of(shown),
             ""});
    }
    {
        // Without the header's flag, the layers' opacities do not count.
        AseSprite sprite;
        // With flags 0, both cels below are laid at full opacity, though the upper layer says 60.
        sprite.flags = 0;
        sprite.layers = {layer("under"), layer("over", [](AseLayer& l) { l.opacity = 60; })};
        sprite.frames = {
            {cel(0, 0, 0, kSide, kSide, pattern(2)), cel(1, 8, 8, 30, 30, solid({250, 250, 250}))}};
        Canvas shown = empty_canvas();
        lay(shown, kSide, sprite.frames[0][0], 255, Depth::rgba);
        lay(shown, kSide, sprite.frames[0][1], 255, Depth::rgba);
        cases.push_back({"RGBA: no layer opacity where the header says none",
                         sprite,
                         {},
                         drawings::frame_of(shown),
                         ""});
    }
    {
        // A z-index raises a cel over the layer above its own, and lowers
        // one; a reference layer is not drawn.
        AseSprite sprite;
        // The reference layer's cel covers the whole canvas, so drawing it would hide all else.
        sprite.layers = {layer("a"), layer("b"), layer("c"),
                         layer("reference", [](AseLayer& l) { l.reference = true; })};
        const AseCel a =
            with(cel(0, 0, 0, 40, 40, solid({250, 10, 10})), [](AseCel& c) { c.z = 1; });
        const AseCel b = cel(1, 20, 20, 44, 44, solid({10, 250, 10}));
        // c spans the canvas across rows 30..39; with z −2 it lies under a and b where they meet
        // it.
        const AseCel c =
            with(cel(2, 0, 30, 64, 10, solid({10, 10, 250})), [](AseCel& made) { made.z = -2; });
        sprite.frames = {{a, b, c, cel(3, 0, 0, kSide, kSide, solid({1, 2, 3}))}};
        // In order of layer + z: c (2 − 2 = 0), then b (1 + 0) and a
        // (0 + 1), the lower z first where the sums are the same.
        Canvas shown = empty_canvas();
        // Where all three meet, at x 20..39 and y 30..39, a shows on top though its layer is the
        // lowest.
        lay(shown, kSide, c, 255, Depth::rgba);
        lay(shown, kSide, b, 255, Depth::rgba);
        lay(shown, kSide, a, 255, Depth::rgba);
        // The option names the same colour that frame_of is given for the frame expected.
        cases.push_back({"RGBA: z-indices, and a reference layer left out",
                         sprite,
                         {"--background", "102030"},
                         drawings::frame_of(shown, kBackground),
                         ""});
    }
    {
        // Where the header says so, a group is composited on its own, then
        // laid at its opacity.
        AseSprite sprite;
        // Unlike the sprite with flags 0 above, the layers' opacities count here, and so does the
        // group's.
        sprite.flags = 3;
        sprite.layers = {layer("back", [](AseLayer& l) { l.background = true; }),
                         layer("group",
                               [](AseLayer& l) {
                                   l.kind = 1;
                                   l.opacity = 100;
                               }),
                         layer("low", [](AseLayer& l) { l.level = 1; }),
                         layer("high", [](AseLayer& l) {
                             l.level = 1;
                             l.opacity = 200;
                         })};
        // The background's cel at an opacity of its own.
        const AseCel back = with(cel(0, 0, 0, kSide, kSide, solid({20, 40, 60})),
                                 [](AseCel& c) { c.opacity = 230; });
        const AseCel low = cel(2, 0, 0, 40, 40, solid({250, 200, 0}));
        const AseCel high = cel(3, 20, 20, 40, 40, solid({0, 100, 250}));
        sprite.frames = {{back, low, high}};
        // The group's own canvas: low at 255, then high at its layer's 200, with nothing below
        // them yet.
        Canvas group = empty_canvas();
        lay(group, kSide, low, 255, Depth::rgba);
        lay(group, kSide, high, 200, Depth::rgba);
        Canvas shown = empty_canvas();
        lay(shown, kSide, back, 230, Depth::rgba);
        // Each covered pixel of the group is then laid over the background's cel at the group's
        // 100; pixels the group leaves empty are skipped, so the background shows there as it is.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (group[i].alpha != 0) {
                shown[i] = over(shown[i], group[i], 100);
            }
        }
        cases.push_back({"RGBA: a group composited on its own at its opacity",
                         sprite,
                         {"--background", "102030"},
                         drawings::frame_of(shown, kBackground),
                         ""});
    }
    {
        // Grey and its opacity, over the background named.
        AseSprite sprite;
        sprite.depth = Depth::grey;
        sprite.layers = {layer("shade"), layer("glaze", [](AseLayer& l) { l.opacity = 220; })};
        const AseCel shade = cel(
            0, 0, 0, kSide, kSide,
            [](std::size_t x, std::size_t y) {
                // Grey 0, 30, …, 210 in bands 8 wide, x = 63 giving 7·30 = 210; the top 32 rows
                // opaque, the bottom ones of no opacity.
                return Rgba{static_cast<std::uint8_t>(x / 8 * 30), 0, 0,
                            static_cast<std::uint8_t>(y < 32 ? 255 : 0)};
            },
            Depth::grey);
        // Grey 200 at alpha 100, laid at its layer's 220, so Sa = lround(22000/255) = 86.
        const AseCel glaze = cel(1, 16, 16, 32, 32, solid({200, 0, 0, 100}), Depth::grey);
        sprite.frames = {{shade, glaze}};
        Canvas shown = empty_canvas();
        lay(shown, kSide, shade, 255, Depth::grey);
        lay(shown, kSide, glaze, 220, Depth::grey);
        cases.push_back({"grey: opacity over the background named",
                         sprite,
                         {"--background", "102030"},
                         drawings::frame_of(shown, kBackground),
                         ""});
    }
    {
        // Drawn at twice the size: a frame enlarged.
        AseSprite sprite;
        // A 128×128 sprite whose cel repeats each pixel of a 64×64 pattern in a 2×2 block, so
        // reading it at half size gives that pattern back exactly.
        sprite.width = sprite.height = 2 * kSide;
        sprite.layers = {layer("big")};
        const Paint small = pattern(5);
        sprite.frames = {
            {cel(0, 0, 0, 2 * kSide, 2 * kSide,
                 [&small](std::size_t x, std::size_t y) { return small(x / 2, y / 2); })}};
        // The frame expected is the small paint at 64×64, drawn directly; its count of colours
        // goes into the message.
        const Canvas shown = painted(kSide, kSide, small);
        drawings::ExpectedFrame frame = drawings::frame_of(shown);
        cases.push_back(
            {"RGBA: enlarged 2×",
             sprite,
             {},
             frame,
             "128×128, read as 64×64 enlarged 2×, " + std::to_string(frame.colours) + " colours"});
    }
    return cases;
}

// Each case writes the drawing, expects the folder to gain only pet.bmp with the model's bytes,
// and one message line naming the colours or the case's own words.
TEST(Aseprite, FrameOfEachColourModeAsAsepriteShowsIt) {
    for (const FrameCase& row : rgba_cases()) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.aseprite", drawings::aseprite(row.sprite));
        // Taken after the drawing is written, so the expectation holds the drawing unchanged.
        Snapshot expected = folder.snapshot();
        expected["pet.bmp"] = file_entry(row.frame.bytes);
        std::vector<std::string> arguments{"frame", "pet.aseprite"};
        // Options follow the file's name.
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = folder.run(petkit(arguments));
        const std::string how =
            row.how.empty() ? std::to_string(row.frame.colours) + " colours" : row.how;
        EXPECT_EQ(result.out, message_line("pet.bmp: a frame from pet.aseprite, " + how));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// An index paint giving one palette entry everywhere.
std::function<std::uint8_t(std::size_t, std::size_t)> solid_entry(std::uint8_t entry) {
    return [entry](std::size_t, std::size_t) { return entry; };
}

// An indexed sprite's cel of these palette entries.
AseCel index_cel(std::size_t layer, int x, int y, std::size_t width, std::size_t height,
                 const std::function<std::uint8_t(std::size_t, std::size_t)>& entry) {
    AseCel made;
    made.layer = layer;
    made.x = static_cast<std::int16_t>(x);
    made.y = static_cast<std::int16_t>(y);
    made.width = width;
    made.height = height;
    // One byte per pixel, its palette entry, rows top first, so the byte at y·width + x is pixel
    // (x, y); the char cast keeps entries above 127 as their byte.
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            made.pixels += static_cast<char>(entry(column, row));
        }
    }
    return made;
}

// Lays an indexed cel as the format says: every entry of the palette but
// the transparent one replaces what lies below.
void lay_indices(bitmap::Pixels& indices, const AseCel& made, std::uint8_t transparent,
                 std::size_t entries = 8) {
    for (std::size_t y = 0; y < made.height; ++y) {
        for (std::size_t x = 0; x < made.width; ++x) {
            const long cx = made.x + long(x);
            const long cy = made.y + long(y);
            const auto entry = static_cast<std::uint8_t>(made.pixels[y * made.width + x]);
            // Clipped to kSide both ways, the size of the indices here whatever the cel; with 8
            // entries, entry 9 leaves what lies below just as the transparent entry does.
            if (cx >= 0 && cy >= 0 && cx < long(kSide) && cy < long(kSide) &&
                entry != transparent && entry < entries) {
                indices[std::size_t(cy) * kSide + std::size_t(cx)] = entry;
            }
        }
    }
}

bitmap::Palette palette_of(const std::vector<Rgba>& entries) {
    // Value-initialized, so entries past those given stay zero.
    bitmap::Palette palette{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        palette[i] = {entries[i].red, entries[i].green, entries[i].blue};
    }
    return palette;
}

// Eight colours, the third and the sixth the same.
const std::vector<Rgba> kEight = {{0, 0, 0},     {250, 240, 10}, {30, 140, 90}, {200, 20, 20},
                                  {20, 20, 200}, {30, 140, 90},  {90, 90, 90},  {255, 255, 255}};

// (x/3 + y/5) % 8 uses all eight entries, 0 included, in diagonal bands: x = 7, y = 11 gives (2 +
// 2) % 8 = 4.
std::uint8_t stripes(std::size_t x, std::size_t y) {
    return static_cast<std::uint8_t>((x / 3 + y / 5) % 8);
}

// Each row writes an indexed drawing and expects the BMP encoded from the model's indices and
// palette, with status 0 and err printed where it is not.
TEST(Aseprite, IndexedSpriteKeepsItsPaletteAndIndices) {
    struct Row {
        const char* name;
        AseSprite sprite;
        std::vector<std::string> options;
        std::string frame;
        std::string how = "palette of 8 colours and its indices kept";
    };
    std::vector<Row> rows;
    {
        // The background's entry 0 shows as itself; above it entry 0 is
        // see-through, and so is an entry past the palette; a hidden layer,
        // one at opacity 0 and one in a group at opacity 0 (where the
        // groups' opacity counts) draw nothing.
        AseSprite sprite;
        sprite.depth = Depth::indexed;
        // flags 3 lets the groups' opacity count, so the group at opacity 0 hides what it holds.
        sprite.flags = 3;
        sprite.palette = kEight;
        sprite.layers = {layer("back", [](AseLayer& l) { l.background = true; }),
                         layer("top"),
                         layer("hidden", [](AseLayer& l) { l.visible = false; }),
                         layer("ghost", [](AseLayer& l) { l.opacity = 0; }),
                         layer("quiet",
                               [](AseLayer& l) {
                                   l.kind = 1;
                                   l.opacity = 0;
                               }),
                         layer("inside", [](AseLayer& l) { l.level = 1; })};
        const AseCel back = index_cel(0, 0, 0, kSide, kSide, stripes);
        // Entries 0, 5 and 9 in turn along diagonals over x 40..69 and y 36..51, cut at x 63: 0 is
        // see-through above the background, 9 lies past the eight entries, so only its 5s show.
        const AseCel top = index_cel(1, 40, 36, 30, 16, [](std::size_t x, std::size_t y) {
            const std::size_t k = (x + y) % 3;
            return static_cast<std::uint8_t>(k == 0 ? 0 : k == 1 ? 5 : 9);
        });
        // Were they drawn, the cels of layers 2, 3 and 5 would turn every pixel to 3, 4 or 6.
        sprite.frames = {{back, top, index_cel(2, 0, 0, kSide, kSide, solid_entry(3)),
                          index_cel(3, 0, 0, kSide, kSide, solid_entry(4)),
                          index_cel(5, 0, 0, kSide, kSide, solid_entry(6))}};
        bitmap::Pixels indices{};
        // Both laid with 0 as the transparent entry: the back's 0s are skipped, but the indices
        // start at 0, so they still read 0, as the background's entry 0 shows itself.
        lay_indices(indices, back, 0);
        lay_indices(indices, top, 0);
        rows.push_back({"entries repeated, a background layer",
                        sprite,
                        {},
                        bitmap::encode(indices, palette_of(kEight))});
    }
    // Each pass writes kEight in one of the older palette chunks and expects the palette read back
    // from it.
    for (const auto chunk : {drawings::PaletteChunk::old, drawings::PaletteChunk::old_six_bits}) {
        // The older palettes: of 0 to 63 a channel in the oldest, widened by
        // repeating its top bits.
        const bool six_bits = chunk == drawings::PaletteChunk::old_six_bits;
        AseSprite sprite;
        sprite.depth = Depth::indexed;
        sprite.palette = kEight;
        sprite.palette_chunk = chunk;
        sprite.layers = {layer("back", [](AseLayer& l) { l.background = true; })};
        sprite.frames = {{index_cel(0, 0, 0, kSide, kSide, stripes)}};
        std::vector<Rgba> read = kEight;
        for (Rgba& entry : read) {
            for (std::uint8_t* channel : {&entry.red, &entry.green, &entry.blue}) {
                // Widening: 250 gives top six 62 and 248 | 3 = 251; 10 gives 2 and 8; 255 gives 63
                // and 255. The old chunk's channels are expected as written.
                const int top_six = *channel >> 2;
                *channel =
                    six_bits ? static_cast<std::uint8_t>(top_six << 2 | top_six >> 4) : *channel;
            }
        }
        bitmap::Pixels indices{};
        lay_indices(indices, sprite.frames[0][0], 0);
        rows.push_back({six_bits ? "the oldest palette chunk" : "the old palette chunk",
                        sprite,
                        {},
                        bitmap::encode(indices, palette_of(read))});
    }
    {
        // Entry 3 transparent, no background layer: what shows through takes
        // the background named, in entry 0, which the pet shows as its
        // background; so the order cannot be kept, and the colours take
        // their entries as they first appear, top row first.
        AseSprite sprite;
        sprite.depth = Depth::indexed;
        // Entry 3 is see-through, so stripes' 3s and every pixel no cel covers take the
        // background.
        sprite.transparent_index = 3;
        sprite.palette = kEight;
        sprite.layers = {layer("left")};
        // Starting 10 columns left of the canvas and 40 wide, the cel covers x 0..29 only; x
        // 30..63 stay see-through.
        const AseCel left = index_cel(0, -10, 0, 40, kSide, stripes);
        sprite.frames = {{left}};
        bitmap::Pixels indices{};
        // Filled with the transparent entry so pixels no cel covers read as see-through, as the
        // cel's own 3s do.
        indices.fill(3);
        lay_indices(indices, left, 3);
        bitmap::Palette palette{};
        palette[0] = {kBackground.red, kBackground.green, kBackground.blue};
        std::vector<Rgba> taken;
        // Walks the pixels top row first: a see-through one becomes entry 0, any other takes the
        // next free entry the first time its colour appears. Row 0 at x 0 and 1 reads stripes 10
        // and 11, entry 3, so entry 0; x 2 holds entry 4, (20, 20, 200), which takes entry 1.
        for (std::uint8_t& index : indices) {
            if (index == 3) {
                index = 0;
                continue;
            }
            const Rgba colour = kEight[index];
            // Colours are matched by red, green and blue, so kEight's entries 2 and 5, the same
            // colour, share one new entry.
            const auto found = std::find_if(taken.begin(), taken.end(), [&](const Rgba& had) {
                return had.red == colour.red && had.green == colour.green &&
                       had.blue == colour.blue;
            });
            // found − begin is the colour's place in taken, plus one past entry 0; for a new
            // colour found is end, giving taken.size() + 1, the entry it then takes.
            index = static_cast<std::uint8_t>(found - taken.begin() + 1);
            if (found == taken.end()) {
                taken.push_back(colour);
                palette[index] = {colour.red, colour.green, colour.blue};
            }
        }
        rows.push_back({"see-through over the background named, entry 3",
                        sprite,
                        {"--background", "102030"},
                        bitmap::encode(indices, palette),
                        std::to_string(taken.size() + 1) +
                            " colours; its palette's order is not kept: palette entry 0 holds its "
                            "see-through pixels alone"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.aseprite", drawings::aseprite(row.sprite));
        Snapshot expected = folder.snapshot();
        expected["pet.bmp"] = file_entry(row.frame);
        std::vector<std::string> arguments{"frame", "pet.aseprite"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = folder.run(petkit(arguments));
        EXPECT_EQ(result.out, message_line("pet.bmp: a frame from pet.aseprite, " + row.how));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// Frame k of a pet drawn in Aseprite: a background layer drawn once and
// linked from every later frame, and a figure trimmed to its bounds that
// moves, some of its cels stored raw.
struct DrawnPet {
    // The sprite written to the file.
    AseSprite sprite;
    // The model canvas of each frame, in the frames' order.
    std::vector<Canvas> frames;
};

// Each frame's figure is 20×24 of pattern(frame) at x = 3·frame − 6, y = 9·(frame % 5): frame 0 at
// (−6, 0) is cut on the left, frame 19 at (51, 36) past the right. Every third frame from frame 1
// is stored raw. The model lays the back cel itself in each frame, so a link read wrongly shows.
DrawnPet drawn_pet(std::size_t count) {
    DrawnPet pet;
    AseSprite& sprite = pet.sprite;
    sprite.layers = {layer("back", [](AseLayer& l) { l.background = true; }), layer("figure")};
    const AseCel back = cel(0, 0, 0, kSide, kSide, pattern(7));
    for (std::size_t frame = 0; frame < count; ++frame) {
        AseCel figure = cel(1, int(frame * 3) - 6, int(frame % 5) * 9, 20, 24, pattern(frame));
        figure.kind = frame % 3 == 1 ? CelKind::raw : CelKind::compressed;
        // Keeps the back cel's fields but marks it a link to frame 0.
        AseCel linked = with(back, [](AseCel& c) {
            c.kind = CelKind::linked;
            c.linked = 0;
        });
        // Only frame 0 holds the back cel itself.
        sprite.frames.push_back({frame == 0 ? back : linked, figure});
        Canvas shown = empty_canvas();
        lay(shown, kSide, back, 255, Depth::rgba);
        lay(shown, kSide, figure, 255, Depth::rgba);
        pet.frames.push_back(shown);
    }
    return pet;
}

// Sets a little-endian field of a file.
std::string with_field(std::string bytes, std::size_t at, std::uint32_t value, int size) {
    // Writes the low `size` bytes of value at `at`, lowest first: 0x12345678 of 4 bytes gives 78
    // 56 34 12. The string is taken by value and returned changed; callers keep at + size within
    // it.
    for (int i = 0; i < size; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
    }
    return bytes;
}

TEST(Aseprite, SplitGivesTheFramesInTheirOrder) {
    {
        SCOPED_TRACE("twenty frames");
        // The drawing has exactly the pet's kFrameCount frames, so split takes them in order
        // without tags.
        const DrawnPet pet = drawn_pet(kFrameCount);
        PetFolder folder;
        folder.write("pet.aseprite", drawings::aseprite(pet.sprite));
        Snapshot expected = folder.snapshot();
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            // frame_file names each frame's image; the expected folder is the drawing plus these
            // twenty.
            expected[std::string(frame_file(frame))] =
                file_entry(drawings::frame_of(pet.frames[frame]).bytes);
        }
        const RunResult result = folder.run(petkit({"split", "pet.aseprite"}));
        EXPECT_EQ(result.out, message_line("split pet.aseprite into .: 20 frame images from an "
                                           "Aseprite file of 20 frames"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
    {
        // A file whose size, its first field, reads as JSON's '{"' is read
        // as what its magic says it is.
        SCOPED_TRACE("a size that reads as JSON");
        const DrawnPet pet = drawn_pet(kFrameCount);
        std::string bytes = drawings::aseprite(pet.sprite);
        // The next multiple of 0x10000 above the file's length, plus 0x227B, so the size's two low
        // bytes, lowest first, are 0x7B and 0x22, the characters { and ", while the file only
        // grows: a 70,000-byte file gives 0x20000 + 0x227B = 139,899.
        const std::size_t size = (bytes.size() / 0x10000 + 1) * 0x10000 + 0x227B;
        // Padded with zeros to that size before the field is set, so the header's size matches the
        // file's length.
        bytes = with_field(bytes + std::string(size - bytes.size(), '\0'), 0,
                           static_cast<std::uint32_t>(size), 4);
        PetFolder folder;
        folder.write("pet.aseprite", bytes);
        Snapshot expected = folder.snapshot();
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            expected[std::string(frame_file(frame))] =
                file_entry(drawings::frame_of(pet.frames[frame]).bytes);
        }
        const RunResult result = folder.run(petkit({"split", "pet.aseprite"}));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
    {
        // A direction's four, indexed: each keeps the palette and indices.
        SCOPED_TRACE("a direction's four, indexed");
        AseSprite sprite;
        sprite.depth = Depth::indexed;
        sprite.palette = kEight;
        sprite.layers = {layer("back", [](AseLayer& l) { l.background = true; })};
        PetFolder folder;
        Snapshot expected;
        for (std::size_t step = 0; step < kStepsPerRow; ++step) {
            const AseCel drawn =
                index_cel(0, 0, 0, kSide, kSide,
                          [step](std::size_t x, std::size_t y) { return stripes(x + step, y); });
            sprite.frames.push_back({drawn});
            bitmap::Pixels indices{};
            lay_indices(indices, drawn, 0);
            // The left row's files are those of row 2, left's place in the order front, right,
            // left, back, front2 used below.
            expected[std::string(frame_file(2 * kStepsPerRow + step))] =
                file_entry(bitmap::encode(indices, palette_of(kEight)));
        }
        folder.write("left.aseprite", drawings::aseprite(sprite));
        // Built from empty, so the folder must hold just the drawing and the four frames written.
        expected["left.aseprite"] = file_entry(drawings::aseprite(sprite));
        const RunResult result = folder.run(petkit({"split", "left.aseprite", "--row", "left"}));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// A drawing of more frames than the pet's, its tags naming the directions
// in any order, case and language; each direction's four become its frames.
TEST(Aseprite, SplitFollowsTheTagsNamedForTheDirections) {
    // 24 frames, more than a pet's 20, so without tags the drawing is refused.
    constexpr std::size_t kDrawn = 24;
    const DrawnPet pet = drawn_pet(kDrawn);
    using Tags = std::vector<drawings::AseTag>;
    // Frames 0..3 back, 4..7 left, 8..11 front, 12..15 walk, 16..19 right, 20..23 "Front 2": case
    // and a space do not hinder the match, and walk names nothing.
    const Tags shuffled{{"Back", 0, 3},   {"LEFT", 4, 7},    {"front", 8, 11},
                        {"walk", 12, 15}, {"Right", 16, 19}, {"Front 2", 20, 23}};
    // No tag covers frames 12..15; 正面２, with its full-width digit, names front2.
    const Tags japanese{
        {"後ろ", 0, 3}, {"左", 4, 7}, {"正面", 8, 11}, {"右", 16, 19}, {"正面２", 20, 23}};
    // Each direction's first frame in the drawing: front, right, left, back, front2.
    const std::vector<std::size_t> firsts{8, 16, 4, 0, 20};
    struct Row {
        const char* name;
        Tags tags;
        std::vector<std::string> options;
        std::vector<std::size_t> rows;  // the directions written
        std::string out;
        std::string err;  // after the file's name, where refused
    };
    const Row rows[] = {
        {"tags shuffled, one naming no direction",
         shuffled,
         {},
         {0, 1, 2, 3, 4},
         "split pet.aseprite into .: 20 frame images from an Aseprite file of 24 frames\n"
         "     the tag \"walk\" names no direction, not used",
         ""},
        {"Japanese tags",
         japanese,
         {},
         {0, 1, 2, 3, 4},
         "split pet.aseprite into .: 20 frame images from an Aseprite file of 24 frames",
         ""},
        {"one direction's tag",
         shuffled,
         {"--row", "right"},
         {1},
         "split pet.aseprite into .: 4 frame images from an Aseprite file of 24 frames\n"
         "     the tag \"walk\" names no direction, not used",
         ""},
        {"tags that name no direction",
         {{"walk", 0, 3}, {"idle", 4, 7}},
         {},
         {},
         "",
         "has 2 tags \"walk\" and \"idle\" but none that names a direction: name each direction's "
         "tag front, right, left, back or front2 (or 正面, 右, 左, 後ろ, 正面2), or export the "
         "sheet without tags to take its 20 frames in order"},
        {"no tag for the direction asked",
         {{"front", 0, 3}},
         {"--row", "back"},
         {},
         "",
         "has no tag \"back\" (its tag is \"front\"): tag that direction's four frames"},
        {"no tags, more frames than a pet's",
         {},
         {},
         {},
         "",
         "is 64×64 with 24 frames; a pet needs 20 frames of 64×64, or an exact enlargement"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AseSprite sprite = pet.sprite;
        sprite.tags = row.tags;
        PetFolder folder;
        folder.write("pet.aseprite", drawings::aseprite(sprite));
        Snapshot expected = folder.snapshot();
        // Each direction written takes the drawing's frames from that direction's first: right,
        // direction 1, takes frames 16 onward into the files of row 1.
        for (const std::size_t direction : row.rows) {
            for (std::size_t step = 0; step < kStepsPerRow; ++step) {
                expected[std::string(frame_file(direction * kStepsPerRow + step))] =
                    file_entry(drawings::frame_of(pet.frames[firsts[direction] + step]).bytes);
            }
        }
        std::vector<std::string> arguments{"split", "pet.aseprite"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = folder.run(petkit(arguments));
        // An empty out or err means nothing on that stream; a row with err expects status 1 and,
        // with no directions, the folder unchanged.
        EXPECT_EQ(result.out, row.out.empty() ? "" : message_line(row.out));
        // An error line begins with the file's name.
        EXPECT_EQ(result.err, row.err.empty() ? "" : message_line("pet.aseprite " + row.err));
        EXPECT_EQ(result.status, row.err.empty() ? 0 : 1);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// The first `size` bytes of a file, its header saying it is that long.
std::string cut(const std::string& bytes, std::size_t size) {
    // The string and its size field are cut alike, so the header's size matches the file and only
    // a frame or cel running past the end reveals the cut.
    return with_field(bytes.substr(0, size), 0, static_cast<std::uint32_t>(size), 4);
}

TEST(Aseprite, RefusalsSayWhatTheFileHoldsAndWriteNothing) {
    // The pet of twenty frames, and one of a single frame that most rows change.
    const std::string pet = drawings::aseprite(drawn_pet(kFrameCount).sprite);
    const std::string one = drawings::aseprite(drawn_pet(1).sprite);
    // Builds the one-frame pet, applies the change and writes its bytes.
    const auto sprite_of = [](const std::function<void(AseSprite&)>& change) {
        AseSprite sprite = drawn_pet(1).sprite;
        change(sprite);
        return drawings::aseprite(sprite);
    };
    // The first chunk of the first frame, after the header and the frame's.
    constexpr std::size_t kFirstChunk = 128 + 16;
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        std::string err;  // after the file's name
    };
    // The damaged files set fields by offset: 6 the header's count of frames, 12 its bits a pixel,
    // 128 + 4 frame 0's magic, kFirstChunk the first chunk's size; 0x12345678 overwrites the
    // file's last four bytes.
    const Row rows[] = {
        {"too small, one frame",
         sprite_of([](AseSprite& s) {
             // Half the side each way, one frame of 32×32 where a pet needs twenty of 64×64.
             s.width = s.height = 32;
             s.frames[0] = {cel(0, 0, 0, 32, 32, pattern(0))};
         }),
         {"split"},
         "is 32×32 with 1 frame; a pet needs 20 frames of 64×64, or an exact enlargement"},
        {"twenty frames for a direction",
         pet,
         {"split", "--row", "left"},
         "is 64×64 with 20 frames; a direction needs 4 frames of 64×64, or an exact enlargement"},
        {"a layer in another blend mode",
         sprite_of([](AseSprite& s) {
             s.layers[1].name = "shade";
             // blend 1, which the message names Multiply.
             s.layers[1].blend = 1;
         }),
         {"frame"},
         "has layer \"shade\", which uses Multiply; set it to Normal or merge it"},
        {"a tilemap",
         sprite_of([](AseSprite& s) {
             s.layers[1].name = "tiles";
             // kind 2, which the message names a tilemap.
             s.layers[1].kind = 2;
         }),
         {"frame"},
         "has layer \"tiles\", a tilemap, which petkit does not read; convert it to a normal "
         "layer or hide it"},
        {"an indexed sprite's layer at part opacity",
         sprite_of([](AseSprite& s) {
             s.depth = Depth::indexed;
             s.palette = kEight;
             // Layer 1's cel, 8×8 of stripes, at a layer opacity of 128.
             s.layers[1].opacity = 128;
             s.frames[0] = {index_cel(0, 0, 0, kSide, kSide, stripes),
                            index_cel(1, 0, 0, 8, 8, stripes)};
         }),
         {"frame"},
         "has layer \"figure\" partly see-through, which an indexed sprite's palette cannot show; "
         "set the layer and its cels to 100% opacity, or hide it"},
        {"a link forward",
         sprite_of([](AseSprite& s) {
             s.frames[0][0].kind = CelKind::linked;
             // Frame 0's back cel links to frame 1, which follows it.
             s.frames[0][0].linked = 1;
             s.frames.push_back({cel(0, 0, 0, 4, 4, pattern(0))});
         }),
         {"frame"},
         "is damaged: a cel of its frame 0 links to frame 1, which is no earlier frame with a cel "
         "of that layer"},
        {"a link to its own frame",
         sprite_of([](AseSprite& s) {
             // Frame 1 holds only a cel of layer 1 that links to frame 1 itself.
             s.frames.push_back({with(s.frames[0][1], [](AseCel& c) {
                 c.kind = CelKind::linked;
                 c.linked = 1;
             })});
         }),
         {"frame"},
         "is damaged: a cel of its frame 1 links to frame 1, which is no earlier frame with a cel "
         "of that layer"},
        {"two cels of one layer",
         sprite_of([](AseSprite& s) { s.frames[0].push_back(s.frames[0][1]); }),
         {"frame"},
         "is damaged: its frame 0 has two cels of layer \"figure\""},
        {"a layer in one that is no group",
         sprite_of([](AseSprite& s) { s.layers[1].level = 1; }),
         {"frame"},
         "is damaged: its layer \"figure\" lies in a layer that is not a group"},
        {"a tag past the frames",
         sprite_of([](AseSprite& s) {
             // A tag of frames 0 to 3 in a file of one frame.
             s.tags = {{"left", 0, 3}};
         }),
         {"frame"},
         "is damaged: its tag \"left\" names frames it does not have"},
        {"a cel larger than any picture petkit reads",
         sprite_of([](AseSprite& s) { s.frames[0][1] = cel(1, 0, 0, 5505, 1, pattern(0)); }),
         {"frame"},
         "has a cel of 5505×1 in its frame 0; petkit reads pictures of at most as many pixels as "
         "its largest sheet, 5184×5504"},
        // Judged before any is inflated: their streams are a byte each.
        {"cels of more pixels in all than petkit lays",
         sprite_of([](AseSprite& s) {
             // Five layers, each with a 5000×5000 cel, 25,000,000 pixels each and 125,000,000 in
             // all, while each stream is the single byte "x", so the refusal must come from the
             // sizes alone.
             s.layers.assign(5, layer("big"));
             s.frames[0].clear();
             for (std::size_t big = 0; big < 5; ++big) {
                 AseCel huge;
                 huge.layer = big;
                 huge.width = huge.height = 5000;
                 huge.pixels = "x";
                 s.frames[0].push_back(huge);
             }
         }),
         {"frame"},
         "has more pixels in its layers than petkit lays over one another: merge or delete "
         "layers, or make the drawing smaller"},
        {"a cel inflating to more than its size",
         sprite_of([](AseSprite& s) { s.frames[0][1].height -= 1; }),
         {"frame"},
         "holds more image data than its size needs: it is damaged"},
        {"a cel whose stream is damaged",
         with_field(one, one.size() - 4, 0x12345678, 4),
         {"frame"},
         "holds image data that cannot be read: it is damaged"},
        {"a chunk running past its frame",
         with_field(one, kFirstChunk, 0xFFFF, 4),
         {"frame"},
         "is damaged: a chunk of its frame 0 runs past the end of the frame"},
        {"a frame of no frame's magic",
         with_field(one, 128 + 4, 0x1234, 2),
         {"frame"},
         "is damaged: its frame 0 does not begin as a frame does"},
        {"more frames than the file has room for",
         with_field(one, 6, 1000, 2),
         {"frame"},
         "holds less image data than its size needs: it is cut short"},
        {"cut short in the header",
         one.substr(0, 100),
         {"frame"},
         "holds less image data than its size needs: it is cut short"},
        // The header's size of the file cut short too: the frame's own size
        // runs past the end.
        {"cut short in a frame",
         cut(one, 200),
         {"frame"},
         "holds less image data than its size needs: it is cut short"},
        {"cut short in a cel",
         cut(one, one.size() - 30),
         {"frame"},
         "holds less image data than its size needs: it is cut short"},
        {"of 24 bits a pixel",
         with_field(one, 12, 24, 2),
         {"frame"},
         "is an Aseprite file of 24 bits a pixel, which petkit does not read: it is damaged or "
         "from an Aseprite newer than petkit knows"},
        {"a Pixelorama drawing",
         std::string("PK\x03\x04", 4) + std::string(60, '\0'),
         {"frame"},
         "is a ZIP archive, as Pixelorama saves its drawings (.pxo), which petkit does not read: "
         "export the drawing from Pixelorama as a PNG sheet or an animated GIF"},
    };
    // Each row writes its bytes and runs the command named first in its options; expect_unchanged
    // is given the run, an empty out, status 1 and the error line.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.aseprite", row.bytes);
        std::vector<std::string> arguments{row.options.front(), "pet.aseprite"};
        arguments.insert(arguments.end(), row.options.begin() + 1, row.options.end());
        expect_unchanged(folder, petkit(arguments), "", 1, message_line("pet.aseprite " + row.err));
    }
}

}  // namespace
}  // namespace pet::test
