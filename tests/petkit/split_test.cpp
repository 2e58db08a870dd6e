// petkit split: the twenty frames of one picture, from every layout it
// reads, written together or not at all; sheet and split make a round trip.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/images.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using images::Indexed;
using images::Rgba;
using images::Truecolour;

constexpr std::size_t kSide = 64;

// Frame k of the test's pet: four colours of its own, in a pattern that
// differs from frame to frame.
Rgba colour_of(std::size_t frame, std::size_t index) {
    return {static_cast<std::uint8_t>(frame * 12 + index), static_cast<std::uint8_t>(index * 60),
            static_cast<std::uint8_t>(255 - frame)};
}

std::uint8_t index_at(std::size_t frame, std::size_t x, std::size_t y) {
    return static_cast<std::uint8_t>((x / 4 + y / 8 + frame) % 4);
}

// A picture of the twenty frames placed by `place` (the top left corner of
// frame k), each enlarged `scale` times, on a grey ground; or of those from
// `first` up to `end`.
Truecolour sheet_of(std::size_t width, std::size_t height, std::size_t scale,
                    const std::function<std::pair<std::size_t, std::size_t>(std::size_t)>& place,
                    std::size_t first = 0, std::size_t end = kFrameCount) {
    Truecolour sheet{width, height, std::vector<Rgba>(width * height, Rgba{128, 128, 128})};
    for (std::size_t frame = first; frame < end; ++frame) {
        const auto [left, top] = place(frame);
        for (std::size_t y = 0; y < kSide * scale; ++y) {
            for (std::size_t x = 0; x < kSide * scale; ++x) {
                sheet.pixels[(top + y) * width + left + x] =
                    colour_of(frame, index_at(frame, x / scale, y / scale));
            }
        }
    }
    return sheet;
}

// The frame petkit makes of frame k: its colours in the order they first
// appear.
std::string expected_frame(std::size_t frame) {
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
    std::map<std::uint8_t, std::uint8_t> order;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t index = index_at(frame, i % kSide, i / kSide);
        const auto [found, added] = order.insert({index, static_cast<std::uint8_t>(order.size())});
        if (added) {
            const Rgba c = colour_of(frame, index);
            palette[found->second] = {c.red, c.green, c.blue};
        }
        pixels[i] = found->second;
    }
    return bitmap::encode(pixels, palette);
}

Snapshot with_frames(Snapshot folder, const std::string& prefix = "") {
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        folder[prefix + std::string(frame_file(frame))] = file_entry(expected_frame(frame));
    }
    return folder;
}

TEST(Split, EveryLayoutGivesTheTwentyFrames) {
    struct Row {
        const char* name;
        Truecolour picture;
        std::string read;  // what split says it read
    };
    const Row rows[] = {
        {"4×5 grid",
         sheet_of(256, 320, 1,
                  [](std::size_t k) {
                      return std::pair{k % 4 * 64, k / 4 * 64};
                  }),
         "a 4×5 grid of frames"},
        {"4×5 grid enlarged 2×",
         sheet_of(512, 640, 2,
                  [](std::size_t k) {
                      return std::pair{k % 4 * 128, k / 4 * 128};
                  }),
         "a 4×5 grid of frames, enlarged 2×"},
        {"strip side by side",
         sheet_of(1280, 64, 1,
                  [](std::size_t k) {
                      return std::pair{k * 64, std::size_t{0}};
                  }),
         "a strip of 20 frames side by side"},
        {"strip one above the other",
         sheet_of(64, 1280, 1,
                  [](std::size_t k) {
                      return std::pair{std::size_t{0}, k * 64};
                  }),
         "a strip of 20 frames one above the other"},
        // Frame order is left to right, then down, whatever the grid.
        {"5×4 grid",
         sheet_of(320, 256, 1,
                  [](std::size_t k) {
                      return std::pair{k % 5 * 64, k / 5 * 64};
                  }),
         "a 5×4 grid of frames"},
        {"2×10 grid enlarged 2×",
         sheet_of(256, 1280, 2,
                  [](std::size_t k) {
                      return std::pair{k % 2 * 128, k / 2 * 128};
                  }),
         "a 2×10 grid of frames, enlarged 2×"},
        {"10×2 grid",
         sheet_of(640, 128, 1,
                  [](std::size_t k) {
                      return std::pair{k % 10 * 64, k / 10 * 64};
                  }),
         "a 10×2 grid of frames"},
        // As an editor lays out a sheet with a border around each tile: a
        // margin of 1 and 2 between tiles.
        {"4×5 grid, 2 apart and 1 from the edges",
         sheet_of(1 + 4 * 64 + 3 * 2 + 1, 1 + 5 * 64 + 4 * 2 + 1, 1,
                  [](std::size_t k) {
                      return std::pair{1 + k % 4 * 66, 1 + k / 4 * 66};
                  }),
         "a 4×5 grid of frames, 2 pixels apart and 1 from the edges"},
        {"5×4 grid enlarged 2×, 6 apart and 3 from the edges",
         sheet_of(3 + 5 * 128 + 4 * 6 + 3, 3 + 4 * 128 + 3 * 6 + 3, 2,
                  [](std::size_t k) {
                      return std::pair{3 + k % 5 * 134, 3 + k / 5 * 134};
                  }),
         "a 5×4 grid of frames, enlarged 2×, 6 pixels apart and 3 from the edges"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("sheet.png", images::png(row.picture, images::PngColours::rgb));
        const Snapshot expected = with_frames(folder.snapshot(), "out/");
        const RunResult result = folder.run(petkit({"split", "sheet.png", "out"}));
        EXPECT_EQ(result.out,
                  message_line("split sheet.png into out: 20 frame images from " + row.read));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        Snapshot with_folder = expected;
        with_folder["out"] = "dir";
        EXPECT_TRUE(same_folder(with_folder, folder.snapshot()));
    }
}

// Frame k of the test's pet as a palette picture of its four colours,
// enlarged `scale` times.
Indexed frame_picture(std::size_t frame, std::size_t scale = 1) {
    const std::size_t side = kSide * scale;
    Indexed picture{side, side, {}, std::vector<std::uint8_t>(side * side)};
    for (std::size_t index = 0; index < 4; ++index) {
        picture.palette.push_back(colour_of(frame, index));
    }
    for (std::size_t y = 0; y < side; ++y) {
        for (std::size_t x = 0; x < side; ++x) {
            picture.indices[y * side + x] = index_at(frame, x / scale, y / scale);
        }
    }
    return picture;
}

TEST(Split, AnimatedGifOfTwentyIsASheet) {
    for (const std::size_t scale : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE("enlarged " + std::to_string(scale) + "×");
        std::vector<Indexed> frames;
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            frames.push_back(frame_picture(frame, scale));
        }
        PetFolder folder;
        folder.write("pet.gif", images::animated_gif(frames));
        const Snapshot expected = with_frames(folder.snapshot());
        const RunResult result = folder.run(petkit({"split", "pet.gif"}));
        EXPECT_EQ(result.out,
                  message_line("split pet.gif into .: 20 frame images from an animated GIF of 20 "
                               "frames"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// A direction's four frames, as a strip or an animated GIF, fill that
// direction's row and no other frame.
TEST(Split, ADirectionsFourFramesFillItsRow) {
    const std::size_t right = 1;
    const std::size_t back = 3;
    const auto strip = [](std::size_t row, bool side_by_side) {
        return sheet_of(
            side_by_side ? 256 : 64, side_by_side ? 64 : 256, 1,
            [side_by_side, row](std::size_t k) {
                // sheet_of draws frame k at the place given for it:
                // only the row's four are inside the picture.
                const std::size_t step = k - row * 4;
                return side_by_side ? std::pair{step * 64, std::size_t{0}}
                                    : std::pair{std::size_t{0}, step * 64};
            },
            row * 4, row * 4 + 4);
    };
    struct Row {
        const char* name;
        std::string file;
        std::string bytes;
        const char* direction;
        std::size_t row;
    };
    std::vector<Indexed> four;
    for (std::size_t step = 0; step < 4; ++step) {
        four.push_back(frame_picture(right * 4 + step));
    }
    const Row rows[] = {
        {"a strip side by side", "right.png",
         images::png(strip(right, true), images::PngColours::rgb), "right", right},
        {"a strip one above the other", "back.png",
         images::png(strip(back, false), images::PngColours::rgb), "back", back},
        {"an animated GIF of four", "right.gif", images::animated_gif(four), "right", right},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write(row.file, row.bytes);
        Snapshot expected = folder.snapshot();
        for (std::size_t step = 0; step < 4; ++step) {
            const std::size_t frame = row.row * 4 + step;
            expected[std::string(frame_file(frame))] = file_entry(expected_frame(frame));
        }
        // Without a direction it says which to name.
        expect_unchanged(
            folder, petkit({"split", row.file}), "", 1,
            message_line(row.file + " holds one direction's four frames: name the direction "
                                    "with --row (front, right, left, back or front2)"));
        const RunResult result = folder.run(petkit({"split", row.file, "--row", row.direction}));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// Frame k as petkit makes it from a picture whose pixels outside `inside`
// (left, top, right, bottom) are see-through, laid over `background`: the
// background takes entry 0, the frame's colours follow as they first appear.
std::string expected_frame_over(std::size_t frame, Rgba background,
                                std::array<std::size_t, 4> inside) {
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
    palette[0] = {background.red, background.green, background.blue};
    std::map<int, std::uint8_t> order{{-1, 0}};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t x = i % kSide;
        const std::size_t y = i / kSide;
        const bool in = x >= inside[0] && x < inside[2] && y >= inside[1] && y < inside[3];
        const int index = in ? index_at(frame, x, y) : -1;
        const auto [found, added] = order.insert({index, static_cast<std::uint8_t>(order.size())});
        if (added) {
            const Rgba c = colour_of(frame, static_cast<std::size_t>(index));
            palette[found->second] = {c.red, c.green, c.blue};
        }
        pixels[i] = found->second;
    }
    return bitmap::encode(pixels, palette);
}

// An Aseprite sheet of the twenty frames trimmed to their middle, packed
// five to a row in the order `order` gives, and its JSON's "frames" (hash
// or array), "frameTags", "image" and any more of its "meta".
struct AsepriteCase {
    Truecolour picture;
    std::string json;
};
constexpr std::array<std::size_t, 4> kTrimmed = {6, 4, 58, 62};  // left, top, right, bottom

AsepriteCase aseprite_sheet(const std::vector<std::size_t>& order, bool hash,
                            const std::string& tags, const std::string& image = "pet.png",
                            const std::string& more_meta = "") {
    const std::size_t width = kTrimmed[2] - kTrimmed[0];
    const std::size_t height = kTrimmed[3] - kTrimmed[1];
    Truecolour picture{5 * width, 4 * height,
                       std::vector<Rgba>(20 * width * height, Rgba{0, 0, 0, 0})};
    std::string frames;
    for (std::size_t at = 0; at < order.size(); ++at) {
        const std::size_t frame = order[at];
        const std::size_t left = at % 5 * width;
        const std::size_t top = at / 5 * height;
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                picture.pixels[(top + y) * picture.width + left + x] =
                    colour_of(frame, index_at(frame, kTrimmed[0] + x, kTrimmed[1] + y));
            }
        }
        const std::string name = "\"pet " + std::to_string(at) + ".aseprite\"";
        frames += std::string(at == 0 ? "" : ",") + (hash ? name + ":" : "") + "{" +
                  (hash ? "" : "\"filename\":" + name + ",") +
                  "\"frame\":{\"x\":" + std::to_string(left) + ",\"y\":" + std::to_string(top) +
                  ",\"w\":" + std::to_string(width) + ",\"h\":" + std::to_string(height) +
                  "},\"rotated\":false,\"trimmed\":true,\"spriteSourceSize\":{\"x\":" +
                  std::to_string(kTrimmed[0]) + ",\"y\":" + std::to_string(kTrimmed[1]) +
                  ",\"w\":" + std::to_string(width) + ",\"h\":" + std::to_string(height) +
                  "},\"sourceSize\":{\"w\":64,\"h\":64},\"duration\":100}";
    }
    const std::string json =
        std::string("{\"frames\":") + (hash ? "{" : "[") + frames + (hash ? "}" : "]") +
        ",\"meta\":{\"app\":\"https://www.aseprite.org/\",\"image\":\"" + image +
        "\",\"format\":\"RGBA8888\"," + more_meta + "\"frameTags\":[" + tags + "]}}";
    return {picture, json};
}

// The pet's frames row by row, in the order of `rows`.
std::vector<std::size_t> by_rows(const std::vector<std::size_t>& rows) {
    std::vector<std::size_t> order;
    for (const std::size_t row : rows) {
        for (std::size_t step = 0; step < 4; ++step) {
            order.push_back(row * 4 + step);
        }
    }
    return order;
}

// "frameTags" of four frames each, one after the other, named `names`,
// each with `more` of Aseprite's fields.
std::string tags_of(const std::vector<std::string>& names, const std::string& more = "") {
    std::string tags;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tags += std::string(i == 0 ? "" : ",") + R"({"name":")" + names[i] + R"(","from":)" +
                std::to_string(i * 4) + R"(,"to":)" + std::to_string(i * 4 + 3) +
                R"(,"direction":"forward")" + more + "}";
    }
    return tags;
}

// What Aseprite lists in "meta" beside the tags when asked for all of it:
// the picture's size, layers (a group, and one with user data on a cel),
// and slices whose keys have bounds, a centre and a pivot, the deepest part
// of its JSON.
const std::string kWholeMeta =
    R"("size":{"w":260,"h":232},"scale":"1",)"
    R"("layers":[{"name":"body","opacity":255,"blendMode":"normal"},)"
    R"({"name":"eyes","group":"body","opacity":255,"blendMode":"normal","color":"#fe5b59ff",)"
    R"("data":"blink","cels":[{"frame":2,"zIndex":1,"color":"#00ff00ff","data":"shut"}]}],)"
    R"("slices":[{"name":"hit","color":"#0000ffff","data":"box","keys":[{"frame":0,)"
    R"("bounds":{"x":8,"y":8,"w":48,"h":48},"center":{"x":4,"y":4,"w":40,"h":40},)"
    R"("pivot":{"x":32,"y":60}}]}],)";

TEST(Split, AsepriteSheetsGiveTheirFramesWhereTheirJsonSays) {
    const Rgba background{16, 32, 48};
    const std::vector<std::size_t> in_order = by_rows({0, 1, 2, 3, 4});
    const std::string read =
        "split pet.json into .: 20 frame images from an Aseprite sheet of 20 frames";
    struct Row {
        const char* name;
        AsepriteCase sheet;
        std::string out;
    };
    const Row rows[] = {
        // Eleven frames and more: "pet 10" must not come before "pet 2".
        {"frames as a hash, in order", aseprite_sheet(in_order, true, ""), message_line(read)},
        // The directions in another order, each tagged by its Japanese name.
        {"frames as an array, by direction tags",
         aseprite_sheet(by_rows({1, 3, 0, 4, 2}), false,
                        tags_of({"右", "後ろ", "正面", "正面2", "左"})),
         message_line(read)},
        {"the whole of what Aseprite lists, as a hash",
         aseprite_sheet(in_order, true,
                        tags_of({"front", "right", "left", "back", "front2"},
                                R"(,"repeat":"2","color":"#fe5b59ff","data":"walk")"),
                        "pet.png", kWholeMeta),
         message_line(read)},
        {"the whole of what Aseprite lists, as an array",
         aseprite_sheet(by_rows({0, 1, 2, 3, 4}), false,
                        tags_of({"front", "right", "left", "back", "front2"}), "pet.png",
                        kWholeMeta),
         message_line(read)},
        // The folder Aseprite wrote the picture to is never followed: the
        // picture of that name beside the JSON is read, and the line says so.
        {"a picture named with its folder", aseprite_sheet(in_order, false, "", "export/pet.png"),
         message_line(read) + message_line("     its picture export/pet.png is read as pet.png "
                                           "beside the JSON, not from the folder it names")},
        {"a picture named with its Windows folder",
         aseprite_sheet(in_order, true, "", R"(C:\\Users\\me\\export\\pet.png)"),
         message_line(read) +
             message_line(R"(     its picture C:\Users\me\export\pet.png is read as pet.png )"
                          "beside the JSON, not from the folder it names")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.png", images::png(row.sheet.picture, images::PngColours::rgba));
        folder.write("pet.json", row.sheet.json);
        folder.make_directory("export");
        folder.write("export/pet.png", "not the picture");
        Snapshot expected = folder.snapshot();
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            expected[std::string(frame_file(frame))] =
                file_entry(expected_frame_over(frame, background, kTrimmed));
        }
        const RunResult result =
            folder.run(petkit({"split", "pet.json", "--background", "102030"}));
        EXPECT_EQ(result.out, row.out);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// Tags name the directions in any case, in English or in Japanese, spaced
// or not. A tag that names none is never followed and never passed over in
// silence, nor is a direction no tag names.
TEST(Split, AsepriteTagsNameTheDirectionsOrAreSaid) {
    const Rgba background{16, 32, 48};
    const std::vector<std::size_t> in_order = by_rows({0, 1, 2, 3, 4});
    const std::vector<std::size_t> right_alone = by_rows({1});
    const auto read = [](std::size_t written, std::size_t frames) {
        return message_line("split pet.json into .: " + std::to_string(written) +
                            " frame images from an Aseprite sheet of " + std::to_string(frames) +
                            " frames");
    };
    const std::string known =
        "name each direction's tag front, right, left, back or front2 (or 正面, 右, 左, 後ろ, "
        "正面2), or export the sheet without tags to take its 20 frames in order";
    struct Row {
        const char* name;
        std::vector<std::size_t> order;  // the pet's frame at each place of the sheet
        std::string tags;
        std::vector<std::string> options;
        std::vector<std::size_t> written;  // the pet's frames written
        std::string out;
        std::string err;
    };
    const Row rows[] = {
        {"capitals, spaces and underscores",
         by_rows({4, 1, 2, 3, 0}),
         tags_of({"Front 2", "RIGHT", "Left", "BACK", "front"}),
         {},
         in_order,
         read(20, 20),
         ""},
        {"Japanese in kana, with full-width digits and spaces",
         by_rows({0, 4, 3, 2, 1}),
         tags_of({"正面", "正面　２", "うしろ", "左", "右"}),
         {},
         in_order,
         read(20, 20),
         ""},
        {"four directions of five",
         by_rows({0, 1, 2, 3}),
         tags_of({"front", "right", "left", "back"}),
         {},
         by_rows({0, 1, 2, 3}),
         read(16, 16) + message_line("     no tag front 2: f11.bmp–f14.bmp not written"),
         ""},
        // A name of spaces alone is no direction's.
        {"tags that name no direction beside them",
         in_order,
         tags_of({"front", "right", "left", "back", "front2"}) +
             R"(,{"name":"idle","from":0,"to":19},{"name":" ","from":0,"to":19})",
         {},
         in_order,
         read(20, 20) +
             message_line("     the tags \"idle\" and \" \" name no direction, not used"),
         ""},
        {"tags that name none",
         in_order,
         tags_of({"walk_down", "walk_left", "walk_right", "walk_up", "walk_down2"}),
         {},
         {},
         "",
         "pet.json has 5 tags \"walk_down\", \"walk_left\", \"walk_right\", \"walk_up\" and "
         "\"walk_down2\" but none that names a direction: " +
             known},
        // A long name is shown in part, cut between characters.
        {"more tags that name none than a line lists",
         in_order,
         tags_of({"a", "b", "c", "d", "右右右右右右右右右右右右右右右"}) + "," +
             tags_of({"f", "g"}),
         {},
         {},
         "",
         "pet.json has 7 tags \"a\", \"b\", \"c\", \"d\", \"右右右右右右右右右右右右右...\" and 2 "
         "more "
         "but none that names a "
         "direction: " +
             known},
        {"a direction tagged twice",
         in_order,
         tags_of({"front", "FRONT"}),
         {},
         {},
         "",
         "pet.json has two tags for the direction front, \"front\" and \"FRONT\": keep one"},
        // The tag may end on the last frame, never past it.
        {"a direction's tag one past the last frame",
         right_alone,
         R"({"name":"right","from":1,"to":4})",
         {"--row", "right"},
         {},
         "",
         "pet.json has a tag \"right\" whose frames it does not list"},
        {"a direction's tag ending before it starts",
         right_alone,
         R"({"name":"right","from":3,"to":0})",
         {"--row", "right"},
         {},
         "",
         "pet.json has a tag \"right\" whose frames it does not list"},
        {"a direction's tag ending on the last frame",
         by_rows({2, 1}),
         R"({"name":"right","from":4,"to":7})",
         {"--row", "right"},
         right_alone,
         read(4, 8),
         ""},
        {"a direction's four frames tagged as another's",
         right_alone,
         tags_of({"left"}),
         {"--row", "right"},
         {},
         "",
         "pet.json has no tag \"right\" (its tag is \"left\"): tag that direction's four frames"},
        {"a direction's four frames under a tag that names none",
         right_alone,
         tags_of({"walk"}),
         {"--row", "right"},
         right_alone,
         read(4, 4) + message_line("     the tag \"walk\" names no direction, not used"),
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AsepriteCase sheet = aseprite_sheet(row.order, false, row.tags);
        PetFolder folder;
        folder.write("pet.png", images::png(sheet.picture, images::PngColours::rgba));
        folder.write("pet.json", sheet.json);
        Snapshot expected = folder.snapshot();
        for (const std::size_t frame : row.written) {
            expected[std::string(frame_file(frame))] =
                file_entry(expected_frame_over(frame, background, kTrimmed));
        }
        std::vector<std::string> arguments = {"split", "pet.json", "--background", "102030"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const RunResult result = folder.run(petkit(arguments));
        EXPECT_EQ(result.out, row.out);
        EXPECT_EQ(result.err, row.err.empty() ? "" : message_line(row.err));
        EXPECT_EQ(result.status, row.err.empty() ? 0 : 1);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

// Pixels that are not opaque, with no background named, are laid over the
// background the pet's frames agree on, palette entry 0.
TEST(Split, SeeThroughFramesTakeThePetsOwnBackground) {
    const AsepriteCase sheet = aseprite_sheet(
        [] {
            std::vector<std::size_t> order(kFrameCount);
            for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
                order[frame] = frame;
            }
            return order;
        }(),
        false, "");
    PetFolder folder;
    folder.write("pet.png", images::png(sheet.picture, images::PngColours::rgba));
    folder.write("pet.json", sheet.json);
    ASSERT_EQ(folder.run(petkit({"split", "pet.json", "--background", "102030"})).status, 0);
    const Snapshot before = folder.snapshot();
    const RunResult result = folder.run(petkit({"split", "pet.json", "--force"}));
    EXPECT_EQ(
        result.out,
        message_line("split pet.json into .: 20 frame images from an Aseprite sheet of 20 "
                     "frames; its pixels that are not opaque were laid over the pet's background "
                     "#102030"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(same_folder(before, folder.snapshot()));
}

// Laid over black, a sheet whose frames are outlined in black keeps the
// outline out of palette entry 0, as petkit frame does with each frame alone,
// and says so once for the sheet.
TEST(Split, ASheetOverABackgroundItsArtAlsoUsesKeepsItApartFromEntry0) {
    Truecolour grid{256, 320, std::vector<Rgba>(256 * 320)};
    PetFolder folder;
    folder.make_directory("alone");
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        Truecolour cell{kSide, kSide, {}};
        for (std::size_t y = 0; y < kSide; ++y) {
            for (std::size_t x = 0; x < kSide; ++x) {
                const std::size_t edge = std::min({x, y, kSide - 1 - x, kSide - 1 - y});
                const Rgba pixel = edge < 6   ? Rgba{0, 0, 0, 0}
                                   : edge < 8 ? Rgba{0, 0, 0}
                                              : colour_of(frame, index_at(frame, x, y));
                cell.pixels.push_back(pixel);
                grid.pixels[(frame / 4 * kSide + y) * 256 + frame % 4 * kSide + x] = pixel;
            }
        }
        const std::string stem(frame_file(frame).substr(0, 3));
        folder.write("alone/" + stem + ".png", images::png(cell, images::PngColours::rgba));
    }
    std::vector<std::string> pictures = {"frame", "--background", "000000"};
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        pictures.push_back("alone/" + std::string(frame_file(frame).substr(0, 3)) + ".png");
    }
    ASSERT_EQ(folder.run(petkit(pictures)).status, 0);
    folder.write("sheet.png", images::png(grid, images::PngColours::rgba));

    const RunResult result =
        folder.run(petkit({"split", "sheet.png", "split", "--background", "000000"}));
    EXPECT_EQ(result.out,
              message_line("split sheet.png into split: 20 frame images from a 4×5 grid of "
                           "frames") +
                  message_line("     its pixels of the background's colour #000000 take a "
                               "palette entry of their own, not entry 0"));
    EXPECT_EQ(result.status, 0) << result.err;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const std::string name(frame_file(frame));
        EXPECT_TRUE(same_bytes(folder.read("alone/" + name), folder.read("split/" + name))) << name;
    }
}

TEST(Split, IndexedSheetGivesEveryFrameItsPaletteAndIndices) {
    // A palette grid whose entry 0 no pixel uses: every frame keeps the
    // sheet's whole palette, in order, and its indices.
    Indexed grid{256, 320, {Rgba{255, 0, 255}}, std::vector<std::uint8_t>(256 * 320)};
    for (std::size_t i = 1; i < 16; ++i) {
        grid.palette.push_back({static_cast<std::uint8_t>(i * 16), 40, 200});
    }
    for (std::size_t y = 0; y < 320; ++y) {
        for (std::size_t x = 0; x < 256; ++x) {
            grid.indices[y * 256 + x] = static_cast<std::uint8_t>(1 + (x + y / 3) % 15);
        }
    }
    PetFolder folder;
    folder.write("grid.png", images::png(grid));
    Snapshot expected = folder.snapshot();
    bitmap::Palette palette{};
    for (std::size_t i = 0; i < grid.palette.size(); ++i) {
        palette[i] = {grid.palette[i].red, grid.palette[i].green, grid.palette[i].blue};
    }
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        bitmap::Pixels pixels{};
        for (std::size_t y = 0; y < kSide; ++y) {
            for (std::size_t x = 0; x < kSide; ++x) {
                pixels[y * kSide + x] =
                    grid.indices[(frame / 4 * 64 + y) * 256 + frame % 4 * 64 + x];
            }
        }
        expected[std::string(frame_file(frame))] = file_entry(bitmap::encode(pixels, palette));
    }
    const RunResult result = folder.run(petkit({"split", "grid.png"}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

TEST(Split, SheetThenSplitGivesTheFramesBack) {
    // The frames drawn on a sheet at any scale, and split again, show the
    // same pictures: the frames of the folder as petkit frame makes them.
    for (const char* scale : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        PetFolder folder;
        const Truecolour grid = sheet_of(256, 320, 1, [](std::size_t k) {
            return std::pair{k % 4 * 64, k / 4 * 64};
        });
        folder.write("grid.png", images::png(grid, images::PngColours::rgb));
        ASSERT_EQ(folder.run(petkit({"split", "grid.png", "first"})).status, 0);
        ASSERT_EQ(folder.run(petkit({"sheet", "first", "sheet.png", "--scale", scale})).status, 0);
        const Snapshot before = folder.snapshot();
        const RunResult result = folder.run(petkit({"split", "sheet.png", "second"}));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("a sheet petkit sheet drew"), std::string::npos) << result.out;
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            const std::string name(frame_file(frame));
            EXPECT_TRUE(same_bytes(folder.read("first/" + name), folder.read("second/" + name)))
                << name;
        }
    }
}

// A folder of the twenty frames whose f04.bmp is the user's 24-bit drawing,
// and the sheet of it at 2× (f04 crossed out); with `erase_names`, all
// the sheet's words painted white, the frame's name across its cross too.
void sheet_crossing_out_f04(const PetFolder& f, bool erase_names) {
    f.make_directory("pet");
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        f.write("pet/" + std::string(frame_file(frame)), default_frames()[frame]);
    }
    f.write("pet/f04.bmp", images::bmp(Truecolour{64, 64, std::vector<Rgba>(64 * 64)}, 24));
    ASSERT_EQ(f.run(petkit({"sheet", "pet", "sheet.png", "--scale", "2"})).status, 1);
    if (erase_names) {
        Truecolour sheet = images::decode_png(f.read("sheet.png"));
        for (Rgba& pixel : sheet.pixels) {
            if (pixel.red == 32 && pixel.green == 32 && pixel.blue == 40) {  // the words' ink
                pixel = Rgba{255, 255, 255};
            }
        }
        f.write("sheet.png", images::png(sheet, images::PngColours::rgb));
    }
}

const std::string kLayoutsRead =
    "petkit split reads the twenty frames as a grid of 4×5 of them (a direction a row), 5×4, "
    "2×10, 10×2, 20×1 or 1×20, each frame 64×64 or enlarged a whole number of times, perhaps "
    "evenly spaced; as a sheet petkit sheet drew; or as an animated GIF of twenty frames";

TEST(Split, RefusalsWriteNothing) {
    const Truecolour grid = sheet_of(256, 320, 1, [](std::size_t k) {
        return std::pair{k % 4 * 64, k / 4 * 64};
    });
    Truecolour see_through = grid;
    see_through.pixels[70 * 256 + 130].alpha = 0;  // in frame 6
    struct Row {
        const char* name;
        std::function<void(const PetFolder&)> make;
        std::vector<std::string> arguments;
        std::string err;
    };
    const Row rows[] = {
        {"a size of no layout",
         [](const PetFolder& f) {
             f.write("odd.png", images::png(Truecolour{300, 300, std::vector<Rgba>(300 * 300)},
                                            images::PngColours::rgb));
         },
         {"split", "odd.png"},
         "odd.png is 300×300; " + kLayoutsRead},
        // Refused from its header, before any pixel is looked for.
        {"a size of no layout, its header alone",
         [](const PetFolder& f) { f.write("odd.png", images::png_with_data(5503, 5504, "")); },
         {"split", "odd.png"},
         "odd.png is 5503×5504; " + kLayoutsRead},
        // A folder with no frames gives no background to lay them over.
        {"a frame that is not opaque",
         [&see_through](const PetFolder& f) {
             f.write("see.png", images::png(see_through, images::PngColours::rgba));
         },
         {"split", "see.png"},
         "see.png has pixels that are not opaque, and the pet's frames agree on no background for "
         "them: name the colour to lay them over with --background RRGGBB; it becomes palette "
         "entry 0 of the frames"},
        {"a size of the grids, but not one colour between them",
         [](const PetFolder& f) {
             Truecolour grid =
                 sheet_of(1 + 4 * 64 + 3 * 2 + 1, 1 + 5 * 64 + 4 * 2 + 1, 1, [](std::size_t k) {
                     return std::pair{1 + k % 4 * 66, 1 + k / 4 * 66};
                 });
             grid.pixels[70] = Rgba{1, 2, 3};  // on the margin
             f.write("bordered.png", images::png(grid, images::PngColours::rgb));
         },
         {"split", "bordered.png"},
         "bordered.png is 264×330, the size of a 4×5 grid of frames, 2 pixels apart and 1 from "
         "the edges, but what lies between its frames is neither one colour nor see-through"},
        {"an Aseprite sheet with a frame rotated",
         [](const PetFolder& f) {
             f.write("pet.json", R"({"frames":[{"frame":{"x":0,"y":0,"w":64,"h":64},)"
                                 R"("rotated":true}],"meta":{"image":"pet.png"}})");
         },
         {"split", "pet.json"},
         "pet.json has its frame 0 rotated in the picture, which petkit does not read: export the "
         "sheet without rotating frames"},
        // Only the last part of the name counts, and it must name a file.
        {"an Aseprite sheet naming a folder, not a picture",
         [](const PetFolder& f) {
             f.write("pet.json", R"({"frames":[{"frame":{"x":0,"y":0,"w":64,"h":64}}],)"
                                 R"("meta":{"image":"art\\.."}})");
         },
         {"split", "pet.json"},
         "pet.json names its picture \"art\\..\", which is no file beside it; petkit reads "
         "only a picture beside the JSON"},
        // A name the system would cut short at its 00 byte.
        {"an Aseprite sheet naming a picture with a control character",
         [](const PetFolder& f) {
             f.write("pet.json", R"({"frames":[{"frame":{"x":0,"y":0,"w":64,"h":64}}],)"
                                 R"("meta":{"image":"pet\u0000.png"}})");
             f.write("pet", "not a picture");
         },
         {"split", "pet.json"},
         "pet.json names its picture \"pet\\x00.png\", which is no file beside it; petkit reads "
         "only a picture beside the JSON"},
        // JSON that would run the parser's recursion deep, or take it long,
        // is refused before it is parsed.
        {"an Aseprite JSON nested 100,000 deep",
         [](const PetFolder& f) {
             f.write("pet.json",
                     "{\"frames\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         {"split", "pet.json"},
         "pet.json nests its JSON more than 8 levels deep, as no such file does"},
        {"an Aseprite JSON of 2 MB of keys",
         [](const PetFolder& f) {
             std::string keys = "{";
             for (int key = 0; keys.size() < 2 * 1024 * 1024; ++key) {
                 keys += "\"" + std::to_string(key) + "\":0,";
             }
             f.write("pet.json", keys + "\"meta\":{\"image\":\"pet.png\"}}");
         },
         {"split", "pet.json"},
         "pet.json is larger than 512 KB, more than such a file ever needs"},
        // An Aseprite sheet may be laid out any way, but holds no more
        // pixels than the largest sheet petkit draws.
        {"an Aseprite sheet of more pixels than the largest sheet, its header alone",
         [](const PetFolder& f) {
             std::string frames;
             for (int frame = 0; frame < 20; ++frame) {
                 frames += std::string(frame == 0 ? "" : ",") + R"({"frame":{"x":)" +
                           std::to_string(frame * 64) + R"(,"y":0,"w":64,"h":64}})";
             }
             f.write("pet.json", R"({"frames":[)" + frames + R"(],"meta":{"image":"pet.png"}})");
             f.write("pet.png", images::png_with_data(5504, 5504, ""));
         },
         {"split", "pet.json"},
         "pet.json names the picture pet.png, which is 5504×5504; petkit reads pictures of at "
         "most as many pixels as its largest sheet, 5184×5504"},
        {"an Aseprite sheet tagging three frames a direction",
         [](const PetFolder& f) {
             f.write("pet.json", R"({"frames":[{"frame":{"x":0,"y":0,"w":64,"h":64}},)"
                                 R"({"frame":{"x":0,"y":0,"w":64,"h":64}},)"
                                 R"({"frame":{"x":0,"y":0,"w":64,"h":64}}],)"
                                 R"("meta":{"image":"pet.png","frameTags":)"
                                 R"([{"name":"left","from":0,"to":2}]}})");
         },
         {"split", "pet.json"},
         "pet.json has a tag \"left\" of 3 frames; a direction has 4"},
        {"an animated GIF of three",
         [](const PetFolder& f) {
             f.write("three.gif",
                     images::animated_gif({frame_picture(0), frame_picture(1), frame_picture(2)}));
         },
         {"split", "three.gif"},
         "three.gif is an animated GIF of 3 frames of 64×64; petkit split reads one of 20 frames, "
         "each 64×64 or enlarged a whole number of times"},
        {"an animated GIF of twenty-one",
         [](const PetFolder& f) {
             std::vector<Indexed> frames;
             for (std::size_t frame = 0; frame < 21; ++frame) {
                 frames.push_back(frame_picture(frame % 20));
             }
             f.write("long.gif", images::animated_gif(frames));
         },
         {"split", "long.gif"},
         "long.gif is an animated GIF of 21 frames of 64×64; petkit split reads one of 20 frames, "
         "each 64×64 or enlarged a whole number of times"},
        {"frames already there",
         [&grid](const PetFolder& f) {
             f.write("grid.png", images::png(grid, images::PngColours::rgb));
             f.write("f02.bmp", "the user's frame");
             f.write("b04.bmp", "another");
         },
         {"split", "grid.png"},
         ". already holds f02.bmp and b04.bmp; --force replaces them"},
        // The sheet crosses out a frame that is not right, here the user's
        // 24-bit drawing: split must not put the cross in its place.
        {"a tile still crossed out",
         [](const PetFolder& f) { sheet_crossing_out_f04(f, false); },
         {"split", "sheet.png", "pet", "--force"},
         "sheet.png, at f04.bmp (frame 3), is still crossed out: the sheet had no good frame "
         "there; draw one over it"},
        {"a tile still crossed out, its name painted over",
         [](const PetFolder& f) { sheet_crossing_out_f04(f, true); },
         {"split", "sheet.png", "pet", "--force"},
         "sheet.png, at f04.bmp (frame 3), is still crossed out: the sheet had no good frame "
         "there; draw one over it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        row.make(folder);
        expect_unchanged(folder, petkit(row.arguments), "", 1, message_line(row.err));
    }
}

}  // namespace
}  // namespace pet::test
