// Frame assembly: twenty records at their offsets, missing frame images, and
// frame images of odd sizes and shapes.
#include <string>

#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

TEST(Frames, RecordsFollowTheAuthorTextAtFixedOffsets) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    expect_packed(folder, plain_pet());

    const std::string pet = folder.read("pet.ZRV");
    ASSERT_EQ(pet.size(), kPlainLead.size() + 103280);
    const std::size_t checked[] = {0, 1, 8, 19};
    for (const std::size_t frame : checked) {
        SCOPED_TRACE("frame record " + std::to_string(frame));
        const std::size_t record = kPlainLead.size() + 5164 * frame;
        EXPECT_EQ(pet.substr(record, 4), default_prefix_run().substr(4 * frame, 4));
        EXPECT_TRUE(same_bytes(default_frames()[frame].substr(14), pet.substr(record + 4, 5160)));
    }
}

TEST(Frames, MissingFrameImageIsReportedWithItsFrameNumber) {
    // f01.bmp is frame 0, l01.bmp frame 8 and f14.bmp frame 19: the number
    // printed is the image's zero-based place in the file table.
    const std::pair<const char*, std::size_t> rows[] = {
        {"f01.bmp", 0},  {"f04.bmp", 3},  {"r01.bmp", 4},  {"l01.bmp", 8},
        {"b04.bmp", 15}, {"f11.bmp", 16}, {"f14.bmp", 19},
    };
    for (const auto& [name, frame] : rows) {
        SCOPED_TRACE(name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.remove(name);
        expect_failure(folder, no_frame_message(frame));
    }
}

TEST(Frames, FirstMissingFrameImageIsTheOneReported) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.remove("r02.bmp");
    folder.remove("b01.bmp");
    folder.remove("f13.bmp");
    expect_failure(folder, no_frame_message(5));
}

TEST(Frames, DirectoryInPlaceOfAFrameImageIsMissing) {
    // fopen opens a directory on some platforms; only reading it fails.
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.remove("r03.bmp");
    folder.make_directory("r03.bmp");
    expect_failure(folder, no_frame_message(6));
}

TEST(Frames, FrameImageThatFailsToReadIsMissing) {
    if (kOnWindows) {
        GTEST_SKIP() << "needs a file whose reads fail: Linux's /proc/self/mem";
    }
    // Reading the start of a process's own memory fails with EIO.
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.remove("r03.bmp");
    ASSERT_TRUE(folder.link("r03.bmp", "/proc/self/mem"));
    expect_failure(folder, no_frame_message(6));
}

TEST(Frames, FrameImagesOfAnySizeGiveFullRecords) {
    const std::string bitmap = default_frames()[5];
    struct Row {
        const char* name;
        std::string image;
        std::string found;  // what the warning says, if the frame will show wrong
    };
    // The payload is image bytes 14 to 5,173, whatever the image holds; bytes
    // a short image lacks are 00, never what an earlier block left behind.
    const Row rows[] = {
        {"empty", "", "0 bytes"},
        {"shorter than the file header", bitmap.substr(0, 10), "10 bytes"},
        {"file header only", bitmap.substr(0, 14), "14 bytes"},
        {"ends inside the first block", bitmap.substr(0, 500), "500 bytes"},
        {"ends on a block boundary", bitmap.substr(0, 14 + 2048), "2062 bytes"},
        {"ends inside the last block", bitmap.substr(0, 5150), "5150 bytes"},
        {"one byte short", bitmap.substr(0, 5173), "5173 bytes"},
        {"longer than a bitmap", bitmap + "bytes after the payload", ""},
        {"twice as long", bitmap + bitmap, ""},
        {"not a bitmap", "XX" + bitmap.substr(2), "the first two bytes are \"XX\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        Frames frames = default_frames();
        frames[5] = row.image;
        const std::string template_bytes = make_template(kPlainLead);
        folder.write_inputs(template_bytes, frames);
        expect_packed(folder, expected_pet(template_bytes, kPlainLead.size(), frames), {},
                      row.found.empty() ? "" : warning_line("r02.bmp", row.found));
    }
}

}  // namespace
}  // namespace pet::test
