// petkit unpack: the twenty-one files from which petpack rebuilds a pet byte
// for byte, refusals that leave everything as it was, and writes that fail.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/bitmap.hpp"
#include "support/holder.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using namespace std::string_literals;

// What unpack must write, worked out from the pet's layout: org.bin is the
// lead and the twenty prefixes; a frame image is the standard 14-byte file
// header and the record's payload.
std::string expected_template(std::string_view pet, std::size_t lead_size) {
    std::string bytes(pet.substr(0, lead_size));
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        bytes += pet.substr(lead_size + frame * 5164, 4);
    }
    return bytes;
}

std::string expected_image(std::string_view pet, std::size_t lead_size, std::size_t frame) {
    std::string image = "BM"s + std::string(12, '\0');
    bitmap::put32(image, 2, 5174);
    bitmap::put32(image, 10, 1078);
    return image + std::string(pet.substr(lead_size + frame * 5164 + 4, 5160));
}

// The folder as it was, with the unpacked files added under `prefix`.
Snapshot with_unpacked(Snapshot folder, std::string_view pet, std::size_t lead_size,
                       const std::string& prefix = "") {
    folder[prefix + "org.bin"] = file_entry(expected_template(pet, lead_size));
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        folder[prefix + std::string(frame_file(frame))] =
            file_entry(expected_image(pet, lead_size, frame));
    }
    return folder;
}

// A pet of random bytes: a header without the marker's first letter, the
// marker, an author text without 00, and records whose first prefix begins
// with the terminator.
std::string random_pet(std::mt19937& random, std::size_t& lead_size) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    std::string pet;
    for (std::size_t i = length(random); i > 0; --i) {
        const char c = static_cast<char>(byte(random));
        pet += c == 'A' ? 'a' : c;
    }
    pet += "AUTHOR";
    for (std::size_t i = length(random); i > 0; --i) {
        pet += static_cast<char>(1 + byte(random) % 255);
    }
    lead_size = pet.size();
    std::string records(103280, '\0');
    for (char& c : records) {
        c = static_cast<char>(byte(random));
    }
    records[0] = '\0';
    return pet + records;
}

RunResult expect_unpacked(const PetFolder& folder, const std::vector<std::string>& arguments,
                          const Snapshot& expected, const std::string& said) {
    const RunResult result = folder.run(petkit(arguments));
    EXPECT_EQ(result.out, message_line(said));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    return result;
}

TEST(Unpack, PetpackRebuildsEveryPetByteForByte) {
    std::mt19937 random(20261213);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("random pet " + std::to_string(round));
        std::size_t lead_size = 0;
        const std::string pet = random_pet(random, lead_size);
        PetFolder folder;
        folder.write("old.ZRV", pet);
        const Snapshot expected = with_unpacked(folder.snapshot(), pet, lead_size);
        expect_unpacked(folder, {"unpack", "old.ZRV"}, expected,
                        "unpacked old.ZRV into .: org.bin and 20 frame images");

        // Random records make frames that will not show right: petpack
        // names each one.
        const RunResult packed = folder.run();
        EXPECT_EQ(packed.status, 0);
        EXPECT_EQ(packed.out, "");
        EXPECT_TRUE(same_bytes(pet, folder.read("pet.ZRV")));
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            EXPECT_NE(packed.err.find(std::string(frame_file(frame)) + ": "), std::string::npos)
                << packed.err;
        }
    }
}

TEST(Unpack, MakesTheFolderAndItsParents) {
    PetFolder folder;
    folder.write("pet.ZRV", plain_pet());
    Snapshot expected = with_unpacked(folder.snapshot(), plain_pet(), kPlainLead.size(), "a/b/");
    expected["a"] = "dir";
    expected["a/b"] = "dir";
    expect_unpacked(folder, {"unpack", "pet.ZRV", "a/b"}, expected,
                    "unpacked pet.ZRV into a/b: org.bin and 20 frame images");
}

TEST(Unpack, JapaneseNamesWork) {
    // "ペット.ZRV" into the folder "猫の絵", then checked there.
    PetFolder folder;
    folder.write("ペット.ZRV", plain_pet());
    const Snapshot expected =
        with_unpacked(folder.snapshot(), plain_pet(), kPlainLead.size(), "猫の絵/");
    Snapshot with_folder = expected;
    with_folder["猫の絵"] = "dir";
    expect_unpacked(folder, {"unpack", "ペット.ZRV", "猫の絵"}, with_folder,
                    "unpacked ペット.ZRV into 猫の絵: org.bin and 20 frame images");
    const RunResult checked = folder.run(petkit({"check", "猫の絵"}));
    EXPECT_EQ(checked.status, 0) << checked.out;
}

TEST(Unpack, ForceReplacesOnlyItsOwnFiles) {
    PetFolder folder;
    folder.write("pet.ZRV", plain_pet());
    folder.write("org.bin", "an earlier template");
    folder.write("f01.bmp", "an earlier frame");
    folder.write("notes.txt", "the user's own file");
    const Snapshot expected = with_unpacked(folder.snapshot(), plain_pet(), kPlainLead.size());
    expect_unpacked(folder, {"unpack", "pet.ZRV", "--force"}, expected,
                    "unpacked pet.ZRV into .: org.bin and 20 frame images");
}

struct Refusal {
    const char* name;
    void (*prepare)(const PetFolder& folder);
    std::vector<std::string> arguments;
    std::vector<std::string> errors;  // the lines on standard error
};

const Refusal kRefusals[] = {
    {"pet missing",
     [](const PetFolder&) {},
     {"unpack", "nothing.ZRV"},
     {"cannot read nothing.ZRV: missing"}},
    {"pet is a folder",
     [](const PetFolder& f) { f.make_directory("dir.ZRV"); },
     {"unpack", "dir.ZRV"},
     {"cannot read dir.ZRV: a folder, not a file"}},
    {"no marker",
     [](const PetFolder& f) { f.write("x.ZRV", std::string(103300, 'x')); },
     {"unpack", "x.ZRV"},
     {"x.ZRV is no pet data file: no marker \"AUTHOR\""}},
    {"no terminator",
     [](const PetFolder& f) { f.write("x.ZRV", "AUTHOR" + std::string(9, 't')); },
     {"unpack", "x.ZRV"},
     {"x.ZRV is no pet data file: the author text has no end"}},
    {"one byte short",
     [](const PetFolder& f) { f.write("x.ZRV", plain_pet().substr(0, plain_pet().size() - 1)); },
     {"unpack", "x.ZRV"},
     {"x.ZRV is no pet data file: 103,304 bytes, where its lead of 25 bytes makes 103,305",
      "petkit unpack x.ZRV --salvage unpacks it as far as it goes"}},
    {"a template",
     [](const PetFolder& f) { f.write("org.bin", make_template(kPlainLead)); },
     {"unpack", "org.bin", "out"},
     {"org.bin is no pet data file: it is a template, which holds no frames"}},
    // One whole record is a pet cut short, not a template.
    {"cut after its first record",
     [](const PetFolder& f) { f.write("x.ZRV", plain_pet().substr(0, kPlainLead.size() + 5164)); },
     {"unpack", "x.ZRV"},
     {"x.ZRV is no pet data file: 5189 bytes, where its lead of 25 bytes makes 103,305",
      "petkit unpack x.ZRV --salvage unpacks it as far as it goes"}},
    {"one byte over",
     [](const PetFolder& f) { f.write("x.ZRV", plain_pet() + "!"); },
     {"unpack", "x.ZRV", "out"},
     {"x.ZRV is no pet data file: 103,306 bytes, where its lead of 25 bytes makes 103,305",
      "petkit unpack x.ZRV --salvage unpacks it as far as it goes"}},
    {"files already there",
     [](const PetFolder& f) {
         f.write("x.ZRV", plain_pet());
         f.write("out/org.bin", "an earlier template");
         f.make_directory("out/r02.bmp");
     },
     {"unpack", "x.ZRV", "out"},
     {"out already holds org.bin and r02.bmp; --force replaces them"}},
    {"folder is a file",
     [](const PetFolder& f) {
         f.write("x.ZRV", plain_pet());
         f.remove("out");
         f.write("out", "a file");
     },
     {"unpack", "x.ZRV", "out"},
     {"cannot unpack into out: not a folder"}},
    // Every file is opened and written before the first is put in place:
    // a folder where a frame goes leaves org.bin and f01.bmp as they were.
    {"a folder where a frame goes, with --force",
     [](const PetFolder& f) {
         f.write("x.ZRV", plain_pet());
         f.write("out/org.bin", "an earlier template");
         f.write("out/f01.bmp", "an earlier frame");
         f.make_directory("out/f02.bmp");
     },
     {"unpack", "x.ZRV", "out", "--force"},
     {"cannot write out/f02.bmp: a folder is in the way; nothing was changed"}},
};

TEST(Unpack, RefusalsLeaveEverythingAsItWas) {
    for (const Refusal& row : kRefusals) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.make_directory("out");
        row.prepare(folder);
        std::string errors;
        for (const std::string& line : row.errors) {
            errors += message_line(line);
        }
        expect_unchanged(folder, petkit(row.arguments), "", 1, errors);
    }
}

// A file that its cheap test says is no pet has its lead looked for in its
// first 64 MB alone: a file of 64 MB and 200,000 bytes, 00 but for a lead
// and an x where a pet's records would begin, written sparse. The file is
// only read, and is not compared byte for byte.
TEST(Unpack, TheLeadOfAFileThatIsNoPetIsLookedForInItsFirst64MiB) {
    constexpr std::uint64_t kSize = (std::uint64_t{64} << 20) + 200000;
    const std::pair<std::uint64_t, std::vector<std::string>> rows[] = {
        // The lead's last byte is the last the search reads.
        {(64 << 20) - 9,
         {"x.ZRV is no pet data file: 67,308,864 bytes, where its lead of 67,108,863 bytes makes "
          "67,212,143",
          "petkit unpack x.ZRV --salvage unpacks it as far as it goes"}},
        {(64 << 20) - 8, {"x.ZRV is no pet data file: the author text has no end"}},
    };
    for (const auto& [at, lines] : rows) {
        SCOPED_TRACE(at);
        PetFolder folder;
        folder.make_directory("out");
        const std::filesystem::path path = folder.path() / "x.ZRV";
        std::ofstream(path, std::ios::binary).close();
        std::filesystem::resize_file(path, kSize);
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(at));
        file << "AUTHORab" << '\0';
        file.seekp(static_cast<std::streamoff>(kSize - 103280));
        file << 'x';
        file.close();
        const RunResult result = folder.run(petkit({"unpack", "x.ZRV", "out"}));
        std::string errors;
        for (const std::string& line : lines) {
            errors += message_line(line);
        }
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, errors);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "out"));
        EXPECT_EQ(std::filesystem::file_size(path), kSize);
    }
}

TEST(Unpack, SalvageWritesWhatAShortPetHolds) {
    // The pet ends inside frame 12's record: org.bin and frames 0 to 11
    // are written, the rest named.
    const std::size_t kept = 12;
    const std::string pet = plain_pet().substr(0, kPlainLead.size() + kept * 5164 + 100);
    PetFolder folder;
    folder.write("cut.ZRV", pet);
    Snapshot expected = with_unpacked(folder.snapshot(), plain_pet(), kPlainLead.size());
    for (std::size_t frame = kept; frame < kFrameCount; ++frame) {
        expected.erase(std::string(frame_file(frame)));
    }
    // The prefixes the pet lacks are 00 in org.bin.
    std::string template_bytes = expected_template(plain_pet(), kPlainLead.size());
    for (std::size_t frame = kept + 1; frame < kFrameCount; ++frame) {
        template_bytes.replace(kPlainLead.size() + frame * 4, 4, 4, '\0');
    }
    expected["org.bin"] = file_entry(template_bytes);
    const RunResult result = folder.run(petkit({"unpack", "cut.ZRV", "--salvage"}));
    EXPECT_EQ(
        result.out,
        message_line("unpacked cut.ZRV into .: org.bin and 12 frame images") +
            message_line(
                "the pet data is cut short before the records of b01.bmp, b02.bmp, b03.bmp, "
                "b04.bmp, f11.bmp, f12.bmp, f13.bmp and f14.bmp: they could not be "
                "recovered") +
            message_line("the pet data is cut short before the frame prefixes of b02.bmp, b03.bmp, "
                         "b04.bmp, f11.bmp, f12.bmp, f13.bmp and f14.bmp: org.bin holds 00 "
                         "bytes in their place"));
    EXPECT_EQ(result.err, "");
    // What could be had is written, but the pet is not whole: a problem.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

// Bytes after the twenty records are left out, and said so: the records
// are whole, and petpack rebuilds the pet without them.
TEST(Unpack, SalvageLeavesOutBytesAfterTheRecords) {
    const std::pair<std::string, std::string> rows[] = {
        {"!", "the 1 byte after the twenty records was left out"},
        {"trailing bytes", "the 14 bytes after the twenty records were left out"},
    };
    for (const auto& [tail, said] : rows) {
        SCOPED_TRACE(said);
        PetFolder folder;
        folder.write("x.ZRV", plain_pet() + tail);
        Snapshot expected =
            with_unpacked(folder.snapshot(), plain_pet(), kPlainLead.size(), "out/");
        expected["out"] = "dir";
        const RunResult result = folder.run(petkit({"unpack", "x.ZRV", "out", "--salvage"}));
        EXPECT_EQ(result.out, message_line("unpacked x.ZRV into out: org.bin and 20 frame images") +
                                  message_line(said));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

TEST(Unpack, FailedWriteLeavesTheFolderAsItWas) {
    if (kOnWindows) {
        GTEST_SKIP() << "Windows has no per-process file size limit";
    }
    // org.bin fits under the limit, a frame image does not.
    struct Row {
        const char* name;
        bool earlier_files;  // org.bin and f01.bmp are there already; --force
        bool die_at_limit;   // the limit's signal is not ignored, as under ulimit -f
    };
    for (const Row& row :
         {Row{"into a new folder", false, false}, Row{"replacing files", true, false},
          Row{"into a new folder, the limit's signal not ignored", false, true}}) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.ZRV", plain_pet());
        std::vector<std::string> arguments{"unpack", "pet.ZRV", "new/folder"};
        if (row.earlier_files) {
            folder.write("org.bin", "an earlier template");
            folder.write("f01.bmp", "an earlier frame");
            arguments = {"unpack", "pet.ZRV", "--force"};
        }
        // Every file is written before the first is put in place: a frame
        // that cannot be written leaves org.bin as it was too.
        const Snapshot expected = folder.snapshot();
        RunOptions options = petkit(arguments);
        options.file_size_limit = 5000;
        options.die_at_limit = row.die_at_limit;
        const RunResult result = folder.run(options);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("the file would be too large; nothing was changed"),
                  std::string::npos)
            << result.err;
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

#ifdef _WIN32

TEST(Unpack, FileHeldByAnotherProcessIsReplacedOrKept) {
    // Another process holds one of the files, sharing everything, so that
    // only the rename that replaces it can fail: under wine it does, and the
    // new files committed before it are removed again; on Windows it
    // replaces the held file too.
    const std::string held(frame_file(5));
    PetFolder folder;
    folder.write("pet.ZRV", plain_pet());
    folder.write(held, "an earlier frame");
    const Snapshot before = folder.snapshot();
    const Snapshot after = with_unpacked(before, plain_pet(), kPlainLead.size());
    const Holder holder = Holder::hold(folder.path() / held, "rwd");
    ASSERT_TRUE(holder);
    const RunResult result = folder.run(petkit({"unpack", "pet.ZRV", "--force"}));
    if (result.status == 0) {
        EXPECT_EQ(result.out, message_line("unpacked pet.ZRV into .: org.bin and 20 frame images"));
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(same_folder(after, folder.snapshot()));
    } else {
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, message_line("cannot write r02.bmp: another program holds it open; "
                                           "nothing was changed"));
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

#endif

}  // namespace
}  // namespace pet::test
