// A Piskel file is read as Piskel shows it: its frames from PNG strips in
// chunks laid out as a grid, or from the older single strip; each layer
// over those below at its opacity; a hidden frame no frame of the pet.
// petkit split takes it for a drawing, not for an Aseprite sheet's JSON.
// What cannot be read is refused in one line, and nothing is written.
#include <cmath>
#include <string>
#include <vector>

#include "support/drawings.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using drawings::Piskel;
using drawings::PiskelLayer;
using images::Rgba;
using images::Truecolour;

constexpr std::size_t kSide = 64;

// A frame of a few colours in a pattern of its own for each seed, a square
// of `hole` see-through pixels in its middle.
Truecolour frame_picture(std::size_t seed, std::size_t side = kSide, std::size_t hole = 0) {
    Truecolour picture{side, side, {}};
    for (std::size_t y = 0; y < side; ++y) {
        for (std::size_t x = 0; x < side; ++x) {
            const std::size_t k = (x / 4 + y / 8 + seed) % 3;
            const bool in_hole = x >= (side - hole) / 2 && x < (side + hole) / 2 &&
                                 y >= (side - hole) / 2 && y < (side + hole) / 2;
            picture.pixels.push_back(in_hole ? Rgba{0, 0, 0, 0}
                                             : Rgba{static_cast<std::uint8_t>(30 + 70 * k),
                                                    static_cast<std::uint8_t>(seed * 11),
                                                    static_cast<std::uint8_t>(220 - 50 * k)});
        }
    }
    return picture;
}

// A pixel of a layer laid over those below as a canvas lays it at the
// layer's opacity (source over, in real numbers, rounded to the nearest);
// Piskel reads a pixel of under half opacity as see-through and one of more
// as opaque.
Rgba over(const Rgba& below, const Rgba& pixel, double opacity) {
    if (pixel.alpha < 128 || opacity == 0) {
        return below;
    }
    const double b = below.alpha / 255.0;
    const double shown = opacity + b * (1 - opacity);
    const auto channel = [&](double s, double d) {
        return static_cast<std::uint8_t>(
            std::lround((s * opacity + d * b * (1 - opacity)) / shown));
    };
    return {channel(pixel.red, below.red), channel(pixel.green, below.green),
            channel(pixel.blue, below.blue), static_cast<std::uint8_t>(std::lround(shown * 255))};
}

std::vector<Rgba> flattened(const Piskel& drawing, std::size_t frame) {
    std::vector<Rgba> shown(drawing.width * drawing.height, Rgba{0, 0, 0, 0});
    for (const PiskelLayer& layer : drawing.layers) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i] = over(shown[i], layer.frames[frame].pixels[i], layer.opacity.value_or(1));
        }
    }
    return shown;
}

const Rgba kBackground{16, 32, 48};  // named with --background 102030

TEST(Piskel, SplitGivesTheFramesNotHidden) {
    Piskel twenty;
    twenty.layers.resize(1);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        twenty.layers[0].frames.push_back(frame_picture(frame));
    }
    const std::string written = drawings::piskel(twenty);
    // Its keys in another order: JSON's objects have none.
    const std::string version = "\"modelVersion\":2,";
    const std::string reordered =
        "{" + written.substr(1 + version.size(), written.size() - 2 - version.size()) + "," +
        version.substr(0, version.size() - 1) + "}";
    for (const std::string& bytes : {written, reordered}) {
        SCOPED_TRACE(bytes == written ? "twenty frames in one chunk" : "its keys in another order");
        const Piskel& drawing = twenty;
        PetFolder folder;
        folder.write("pet.piskel", bytes);
        Snapshot expected = folder.snapshot();
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            expected[std::string(frame_file(frame))] =
                file_entry(drawings::frame_of(flattened(drawing, frame)).bytes);
        }
        const RunResult result = folder.run(petkit({"split", "pet.piskel"}));
        EXPECT_EQ(result.out, message_line("split pet.piskel into .: 20 frame images from a "
                                           "Piskel file of 20 frames"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
    {
        // Six frames, two hidden; the layers in chunks of grids of their
        // own: a glass at half opacity over the ground, its pixels of under
        // half opacity see-through and the rest opaque, and a ghost at none.
        SCOPED_TRACE("a direction's four, of layers at opacities");
        Piskel drawing;
        drawing.hidden_frames = {1, 4};
        PiskelLayer ground{"ground", std::nullopt, {}, 3, 1, false};
        PiskelLayer glass{"glass", 0.5, {}, 2, 2, false};
        PiskelLayer ghost{"ghost", 0.0, {}, 0, 1, false};
        for (std::size_t frame = 0; frame < 6; ++frame) {
            ground.frames.push_back(frame_picture(frame, kSide, 10));
            Truecolour pane{kSide, kSide, std::vector<Rgba>(kSide * kSide, Rgba{0, 0, 0, 0})};
            for (std::size_t y = 20; y < 44; ++y) {
                for (std::size_t x = 0; x < kSide; ++x) {
                    pane.pixels[y * kSide + x] =
                        x < 20 ? Rgba{250, 250, 200, 100} : Rgba{250, 250, 200, 200};
                }
            }
            glass.frames.push_back(pane);
            ghost.frames.push_back(frame_picture(frame + 9));
        }
        drawing.layers = {ground, glass, ghost};
        PetFolder folder;
        folder.write("left.piskel", drawings::piskel(drawing));
        Snapshot expected = folder.snapshot();
        const std::size_t shown[] = {0, 2, 3, 5};
        for (std::size_t step = 0; step < kStepsPerRow; ++step) {
            expected[std::string(frame_file(2 * kStepsPerRow + step))] =
                file_entry(drawings::frame_of(flattened(drawing, shown[step]), kBackground).bytes);
        }
        const RunResult result =
            folder.run(petkit({"split", "left.piskel", "--row", "left", "--background", "102030"}));
        EXPECT_EQ(result.out, message_line("split left.piskel into .: 4 frame images from a "
                                           "Piskel file of 4 frames"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

TEST(Piskel, FrameTakesTheFirstFrameShown) {
    struct Row {
        const char* name;
        Piskel drawing;
        std::size_t first;  // the frame shown first
        std::string how;    // what petkit says it read, before the colours
    };
    Piskel old_form;
    old_form.layers = {{"Layer 1", std::nullopt, {frame_picture(3)}, 0, 1, true}};
    Piskel hidden_first;
    hidden_first.hidden_frames = {0};
    hidden_first.layers = {
        {"Layer 1", 1.0, {frame_picture(0), frame_picture(1), frame_picture(2)}, 1, 1, false}};
    const Row rows[] = {
        {"the older single strip", old_form, 0, ""},
        {"the first not hidden", hidden_first, 1, "the first of its 2 frames, "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.piskel", drawings::piskel(row.drawing));
        Snapshot expected = folder.snapshot();
        const drawings::ExpectedFrame frame = drawings::frame_of(flattened(row.drawing, row.first));
        expected["pet.bmp"] = file_entry(frame.bytes);
        const RunResult result = folder.run(petkit({"frame", "pet.piskel"}));
        EXPECT_EQ(result.out, message_line("pet.bmp: a frame from pet.piskel, " + row.how +
                                           std::to_string(frame.colours) + " colours"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Piskel, RefusalsSayWhatTheFileHoldsAndWriteNothing) {
    Piskel three;
    three.layers = {{"Layer 1",
                     std::nullopt,
                     {frame_picture(0), frame_picture(1), frame_picture(2)},
                     0,
                     1,
                     false}};
    const std::string file = drawings::piskel(three);
    Piskel small = three;
    small.width = small.height = 32;
    small.layers[0].frames = {frame_picture(0, 32)};
    Piskel all_hidden = three;
    all_hidden.hidden_frames = {0, 1, 2};
    struct Row {
        const char* name;
        std::string bytes;
        const char* command;
        std::string err;  // after the file's name
    };
    const Row rows[] = {
        {"too small for a pet", drawings::piskel(small), "split",
         "is 32×32 with 1 frame; a pet needs 20 frames of 64×64, or an exact enlargement"},
        {"three frames for a pet", file, "split",
         "is 64×64 with 3 frames; a pet needs 20 frames of 64×64, or an exact enlargement"},
        {"every frame hidden", drawings::piskel(all_hidden), "frame",
         "has 3 frames, all hidden; a hidden frame is not a frame of the pet"},
        {"an older form", replaced(file, "\"modelVersion\":2", "\"modelVersion\":1"), "frame",
         "is a Piskel file of an older form, which petkit does not read; open it in Piskel and "
         "save it again"},
        {"cut short", file.substr(0, file.size() / 2), "split",
         "begins as JSON but is not JSON to its end: it is cut short or damaged"},
        {"not base64", replaced(file, "base64,iVBOR", "base64,iV!OR"), "frame",
         "has a picture of its layer \"Layer 1\" that is not a PNG in base64 text: it is "
         "damaged"},
        {"a frame in no chunk", replaced(file, "\\\"frameCount\\\":3", "\\\"frameCount\\\":4"),
         "frame", "is damaged: its piskel.layers[0].chunks is not as Piskel writes it"},
        {"a strip of another size",
         replaced(replaced(file, "\"width\":64", "\"width\":128"), "\"height\":64",
                  "\"height\":128"),
         "frame",
         "has a picture of its layer \"Layer 1\" that is 192×64, not the 384×128 its frames "
         "take"},
        {"no layers", replaced(file, "\"layers\":[", "\"layers\":[],\"was\":["), "frame",
         "is damaged: its piskel.layers is not as Piskel writes it"},
        {"nested too deep", "{\"modelVersion\":2,\"piskel\":[[[[[[[[[]]]]]]]]]}", "frame",
         "nests its JSON more than 8 levels deep, as no such file does"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.piskel", row.bytes);
        expect_unchanged(folder, petkit({row.command, "pet.piskel"}), "", 1,
                         message_line("pet.piskel " + row.err));
    }
}

}  // namespace
}  // namespace pet::test
