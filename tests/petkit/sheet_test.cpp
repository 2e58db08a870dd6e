// petkit sheet: the twenty frames in one PNG, the same from a folder and
// from the pet packed from it, with missing frames crossed out.
#include <string>

#include "support/pet_folder.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace pet::test {
namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    std::string rgb;
};

Decoded decode(const std::string& png) {
    Decoded decoded;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                            static_cast<int>(png.size()), &decoded.width,
                                            &decoded.height, &channels, 3);
    if (pixels != nullptr) {
        decoded.rgb.assign(reinterpret_cast<const char*>(pixels),
                           static_cast<std::size_t>(decoded.width * decoded.height * 3));
        stbi_image_free(pixels);
    }
    return decoded;
}

// The colour of frame `frame`'s pixel (x, y) in the default frames, which
// hold palette entry i as (i, frame, 255 - i).
std::string frame_colour(std::size_t frame, std::size_t x, std::size_t y) {
    const std::string& image = default_frames()[frame];
    const auto index = static_cast<std::uint8_t>(image[1078 + (63 - y) * 64 + x]);
    return {static_cast<char>(index), static_cast<char>(frame), static_cast<char>(255 - index)};
}

std::string pixel(const Decoded& sheet, std::size_t x, std::size_t y) {
    return sheet.rgb.substr((y * static_cast<std::size_t>(sheet.width) + x) * 3, 3);
}

TEST(Sheet, FolderAndItsPetGiveTheSamePicture) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", plain_pet());
    for (const auto& [source, out] :
         {std::pair<std::string, std::string>{".", "folder.png"}, {"pet.ZRV", "pet.png"}}) {
        const RunResult result = folder.run(petkit({"sheet", source, out}));
        EXPECT_EQ(result.out, message_line("wrote " + out + ": 20 frames, 4 to a row, at scale 2"));
        EXPECT_EQ(result.status, 0);
    }
    const std::string png = folder.read("folder.png");
    EXPECT_TRUE(same_bytes(png, folder.read("pet.png")));

    // Four tiles of 128 pixels to a row and five rows, with gaps of 8.
    const Decoded sheet = decode(png);
    ASSERT_EQ(sheet.width, 4 * 128 + 5 * 8);
    ASSERT_EQ(sheet.height, 5 * 128 + 6 * 8);
    const std::size_t frames[] = {0, 3, 6, 13, 19};
    for (const std::size_t frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::size_t left = 8 + (frame % 4) * 136;
        const std::size_t top = 8 + (frame / 4) * 136;
        for (const std::size_t x : {0, 1, 17, 63}) {
            for (const std::size_t y : {0, 30, 63}) {
                // Each frame pixel is a square of 2 × 2.
                EXPECT_EQ(pixel(sheet, left + 2 * x, top + 2 * y), frame_colour(frame, x, y));
                EXPECT_EQ(pixel(sheet, left + 2 * x + 1, top + 2 * y + 1),
                          frame_colour(frame, x, y));
            }
        }
    }
}

TEST(Sheet, MissingAndFaultyFramesAreCrossedOutAndNamed) {
    PetFolder folder;
    Frames frames = default_frames();
    frames[7][28] = 24;  // bits per pixel
    folder.write_inputs(make_template(kPlainLead), frames);
    folder.remove("l02.bmp");
    Snapshot expected = folder.snapshot();
    const RunResult result = folder.run(petkit({"sheet", ".", "sheet.png", "--scale", "1"}));
    EXPECT_EQ(result.out,
              message_line("r04.bmp (frame 7): 24 bits per pixel; a frame needs 8 (256 colours); "
                           "drawn crossed out") +
                  message_line("l02.bmp (frame 9): missing; drawn crossed out") +
                  message_line("wrote sheet.png: 20 frames, 4 to a row, at scale 1"));
    EXPECT_EQ(result.status, 1);

    const std::string png = folder.read("sheet.png");
    expected["sheet.png"] = file_entry(png);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    const Decoded sheet = decode(png);
    ASSERT_EQ(sheet.width, 4 * 64 + 5 * 4);
    // Frame 9's tile: crossed out on both diagonals, empty elsewhere.
    const std::size_t left = 4 + 1 * 68;
    const std::size_t top = 4 + 2 * 68;
    EXPECT_NE(pixel(sheet, left, top), pixel(sheet, left + 10, top));
    EXPECT_EQ(pixel(sheet, left, top), pixel(sheet, left + 63, top));
    EXPECT_EQ(pixel(sheet, left + 20, top + 20), pixel(sheet, left + 43, top + 20));
    EXPECT_EQ(pixel(sheet, left + 10, top), std::string("\xff\xff\xff", 3));
}

TEST(Sheet, NoPetNoSheet) {
    PetFolder folder;
    folder.write("broken.ZRV", plain_pet().substr(0, 1000));
    expect_unchanged(folder, petkit({"sheet", "broken.ZRV", "sheet.png"}),
                     message_line("broken.ZRV: neither a folder nor a pet data file; no sheet "
                                  "written"),
                     1);
}

TEST(Sheet, ScaleOutOfRangeIsAUsageError) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    for (const char* scale : {"0", "17", "two"}) {
        SCOPED_TRACE(scale);
        const RunResult result = folder.run(petkit({"sheet", ".", "s.png", "--scale", scale}));
        EXPECT_EQ(result.status, 2);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "s.png"));
    }
}

}  // namespace
}  // namespace pet::test
