// petkit mirror: a direction's four frames flipped left to right become
// another direction's, each index and every palette byte kept, written
// together or not at all.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

// Pixels begin after the 14-byte file header, the 40-byte info header and a table of 256 four-byte
// colours: 14 + 40 + 1024 = 1078. A whole frame is 5174 bytes, so 4096 bytes, 64 rows of 64
// indices, follow.
constexpr std::size_t kPixelStart = 1078;

// A frame image flipped left to right as the README says: its headers and
// colour table as they are, and each stored row's 64 indices in the other
// order.
std::string flipped(std::string image) {
    // A row of 64 one-byte indices needs no padding to four bytes, so row r starts at 1078 + 64·r.
    // Reversing each row in place flips the picture whatever order the rows are stored in, and
    // leaves every byte before 1078 untouched.
    for (std::size_t row = 0; row < kImageHeight; ++row) {
        const auto first = image.begin() + static_cast<std::ptrdiff_t>(kPixelStart + row * 64);
        std::reverse(first, first + 64);
    }
    return image;
}

// Maps a frame's file name to its frame number. The messages below show r01.bmp is frame 4, so
// "r01.bmp" plus step 2 gives frame 6, r03.bmp.
std::size_t frame_named(const std::string& name) { return frame_index(name); }

// The folder's inputs, and a subfolder "pet" with the same frames.
void write_pet(const PetFolder& f) {
    // The top folder and "pet" hold the same default frames, so a row can run mirror on either
    // folder.
    f.write_inputs(make_template(kPlainLead));
    f.make_directory("pet");
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        f.write("pet/" + std::string(frame_file(frame)), default_frames()[frame]);
    }
}

TEST(Mirror, FlipsEachFrameIntoTheOtherDirection) {
    struct Row {
        const char* name;
        // These files go before the expected snapshot is taken, so they show up there only where
        // mirror is meant to write them.
        std::vector<std::string> remove;  // before the run
        std::vector<std::string> arguments;
        std::string folder;  // where the frames are, "" or "pet/"
        std::string from;    // the first frame of each row, as written
        std::string to;
        std::string out;
    };
    const Row rows[] = {
        {"right into a missing left",
         {"l01.bmp", "l02.bmp", "l03.bmp", "l04.bmp"},
         {"mirror", "right", "left"},
         "",
         "r01.bmp",
         "l01.bmp",
         "wrote l01.bmp, l02.bmp, l03.bmp and l04.bmp: r01.bmp, r02.bmp, r03.bmp and r04.bmp, "
         "flipped left to right"},
        {"front2 over back, in a folder, with --force",
         {"pet/b03.bmp"},
         {"mirror", "front2", "back", "pet", "--force"},
         "pet/",
         "f11.bmp",
         "b01.bmp",
         "wrote pet/b01.bmp, pet/b02.bmp, pet/b03.bmp and pet/b04.bmp: pet/f11.bmp, pet/f12.bmp, "
         "pet/f13.bmp and pet/f14.bmp, flipped left to right"},
        {"front onto itself, with --force",
         {},
         {"mirror", "front", "front", "--force"},
         "",
         "f01.bmp",
         "f01.bmp",
         "wrote f01.bmp, f02.bmp, f03.bmp and f04.bmp: f01.bmp, f02.bmp, f03.bmp and f04.bmp, "
         "flipped left to right"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        write_pet(folder);
        for (const std::string& name : row.remove) {
            folder.remove(name);
        }
        // The expected folder is what was there, with each of the four target frames replaced by
        // the flip of its source. In the "front2 over back" row, pet/b03.bmp is missing and the
        // others exist, so --force must both replace three frames and create one.
        Snapshot expected = folder.snapshot();
        for (std::size_t step = 0; step < 4; ++step) {
            const std::size_t from = frame_named(row.from) + step;
            const std::size_t to = frame_named(row.to) + step;
            expected[row.folder + std::string(frame_file(to))] =
                file_entry(flipped(default_frames()[from]));
        }
        const RunResult result = folder.run(petkit(row.arguments));
        EXPECT_EQ(result.out, message_line(row.out));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

TEST(Mirror, RefusalsWriteNothing) {
    struct Row {
        const char* name;
        std::function<void(const PetFolder&)> spoil;
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
    const Row rows[] = {
        {"left's frames there without --force",
         [](const PetFolder& f) { f.remove("pet/l02.bmp"); },
         {"mirror", "right", "left", "pet"},
         "pet/l01.bmp, pet/l03.bmp and pet/l04.bmp are already there; --force replaces them",
         1},
        {"a frame to flip missing, even with --force",
         [](const PetFolder& f) {
             // With r03.bmp gone the run cannot be done. Taking l01.bmp too leaves a target free,
             // yet nothing may be written there either.
             f.remove("r03.bmp");
             f.remove("l01.bmp");
         },
         {"mirror", "right", "left", "--force"},
         "r03.bmp (frame 6): missing; nothing was changed",
         1},
        {"frames to flip that are not right",
         [](const PetFolder& f) {
             std::string image = default_frames()[4];
             // Offset 28 is the bits-per-pixel field of the info header.
             bitmap::put16(image, 28, 24);  // bits per pixel
             f.write("r01.bmp", image);
             // A second bad source in the same run: both refusals are reported, one line each,
             // before the trailing "nothing was changed".
             f.write("r04.bmp", default_frames()[7].substr(0, 2000));
         },
         {"mirror", "right", "left", "--force"},
         message_line("r01.bmp (frame 4): 24 bits per pixel; a frame must have 8 (256 colours); "
                      "nothing was changed") +
             "r04.bmp (frame 7): 2000 bytes; a frame must be 5174 (petpack fills what is missing "
             "with 00 bytes); nothing was changed",
         1},
        {"no such direction",
         [](const PetFolder&) {},
         {"mirror", "right", "up"},
         message_line("petkit: TO takes a direction (front, right, left, back or front2), not "
                      "\"up\"") +
             "petkit help mirror shows what petkit mirror takes",
         2},
        {"no such folder",
         [](const PetFolder&) {},
         {"mirror", "right", "left", "nowhere"},
         "there is no folder nowhere",
         1},
    };
    // Each row starts from a fresh folder. Refusals of the request exit with 1 and a bad direction
    // exits with 2, and in every case the files stay as they were.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        write_pet(folder);
        row.spoil(folder);
        expect_unchanged(folder, petkit(row.arguments), "", row.status, message_line(row.err));
    }
}

}  // namespace
}  // namespace pet::test
