// Safe in a shared folder: links another user planted, outputs that are no
// regular files, runs that overlap, a folder swapped mid-run, signals, names
// that could drive a terminal, and files far larger than they look.
#include <fstream>
#include <string>
#include <vector>

#include "support/images.hpp"
#include "support/pet_folder.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace pet::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

#ifndef _WIN32

// Both ids are passed as user and group alike to lchown in own, so each user here has a group of
// the same number; kRunner is also the user that options.user makes petkit run as.
constexpr unsigned kRunner = 1000;    // the user who runs petkit
constexpr unsigned kStranger = 2000;  // another user of the shared folder

// A sticky folder anyone may write to, as /tmp is, owned by root.
void make_shared_folder(const PetFolder& folder, const std::string& name) {
    folder.make_directory(name);
    // Mode 01777 sets the sticky bit and gives everyone read, write and search; the refusals below
    // hold only for a link sitting in such a folder.
    ASSERT_EQ(chmod((folder.path() / name).c_str(), 01777), 0);
}

void own(const PetFolder& folder, const std::string& name, unsigned user) {
    // lchown changes the link itself, not what it names, so a link can be given any owner; a
    // failed ASSERT records the name and returns from this helper only, not from the test.
    ASSERT_EQ(lchown((folder.path() / name).c_str(), user, user), 0) << name;
}

// The runner's own file, outside the shared folder, at home/notes.txt.
void make_runners_file(const PetFolder& folder) {
    folder.make_directory("home");
    folder.write("home/notes.txt", "the runner's own file");
    // The runner owns both home and notes.txt, so a link that is followed lets the run write there
    // under its own rights.
    own(folder, "home", kRunner);
    own(folder, "home/notes.txt", kRunner);
}

TEST(SharedFolder, LinksAreFollowedOnlyWhereTheKernelWould) {
    // Running as kRunner needs the right to switch users; without it the test is skipped, not
    // failed.
    if (!can_switch_user()) {
        GTEST_SKIP() << "needs root, to run petkit as one user among links of another";
    }
    struct Row {
        const char* name;
        unsigned link_owner;
        bool followed;
    };
    // The three owners test the kernel's rule for links in a sticky, world-writable folder: one is
    // followed only if its owner is the follower or the folder's owner, here user 0.
    const Row rows[] = {
        {"another user's link", kStranger, false},
        {"the runner's own link", kRunner, true},
        {"the folder owner's link", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.ZRV", plain_pet());
        make_runners_file(folder);
        make_shared_folder(folder, "shared");
        // The target is relative to shared/, so the link names home/notes.txt and stands where
        // unpack writes frame 0.
        ASSERT_TRUE(folder.link("shared/f01.bmp", "../home/notes.txt"));
        own(folder, "shared/f01.bmp", row.link_owner);
        const Snapshot before = folder.snapshot();

        RunOptions options = petkit({"unpack", "pet.ZRV", "shared", "--force"});
        options.user = kRunner;
        const RunResult result = folder.run(options);
        if (row.followed) {
            EXPECT_EQ(result.status, 0) << result.err;
            // A followed link shows as notes.txt now holding a bitmap, which begins with BM, while
            // shared/f01.bmp stays a link.
            EXPECT_EQ(folder.read("home/notes.txt").substr(0, 2), "BM");
            EXPECT_TRUE(fs::is_symlink(folder.path() / "shared/f01.bmp"));
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err,
                      message_line("cannot write shared/f01.bmp: it is a link in a shared folder "
                                   "that another user made, which petkit does not follow; "
                                   "nothing was changed"));
            // The snapshot covers notes.txt too, so this proves nothing was written through the
            // link.
            EXPECT_TRUE(same_folder(before, folder.snapshot()));
        }
    }
}

TEST(SharedFolder, PetpackFollowsNoStrangersLink) {
    if (!can_switch_user()) {
        GTEST_SKIP() << "needs root, to run petpack as one user among links of another";
    }
    PetFolder folder;
    make_shared_folder(folder, "shared");
    folder.write("shared/org.bin", make_template(kPlainLead));
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        folder.write("shared/" + std::string(frame_file(frame)), default_frames()[frame]);
    }
    make_runners_file(folder);
    ASSERT_TRUE(folder.link("shared/pet.ZRV", "../home/notes.txt"));
    own(folder, "shared/pet.ZRV", kStranger);
    const Snapshot before = folder.snapshot();
    // With no petkit arguments the run is petpack in the shared folder, which writes pet.ZRV
    // there; the stranger's link in its place must not be opened, and petpack reports
    // kOutputOpenError.
    RunOptions options;
    options.directory = "shared";
    options.user = kRunner;
    const RunResult result = folder.run(options);
    EXPECT_EQ(result.out, message_line(kOutputOpenError));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_folder(before, folder.snapshot()));
}

// A link planted among the inputs would copy whatever it names, a file only
// the runner may read, into a pet that anyone may read.
TEST(SharedFolder, InputsAreReadThroughNoStrangersLink) {
    if (!can_switch_user()) {
        GTEST_SKIP() << "needs root, to run the programs as one user among links of another";
    }
    struct Row {
        const char* name;
        RunOptions options;
        std::string out;
    };
    // With --quiet, check prints only the bad input and the sum; the 21 inputs are the 20 frames
    // and org.bin.
    RunOptions check = petkit({"check", "--quiet"});
    const Row rows[] = {
        {"petpack", RunOptions{}, message_line(no_frame_message(4))},
        {"petkit check", check,
         message_line("BAD  r01.bmp (frame 4): a link in a shared folder that another user made, "
                      "which petkit does not follow") +
             message_line("1 of 21 inputs has problems")},
    };
    // Each row is taken by value so its options can be given the folder and user without touching
    // the const rows.
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        make_shared_folder(folder, "shared");
        folder.write("shared/org.bin", make_template(kPlainLead));
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            folder.write("shared/" + std::string(frame_file(frame)), default_frames()[frame]);
        }
        // r01.bmp, frame 4, is removed so the stranger's link can take its name.
        folder.remove("shared/r01.bmp");
        make_runners_file(folder);
        // Mode 0600 leaves notes.txt readable by its owner alone; reading it through the link
        // would copy it into output others may read.
        ASSERT_EQ(chmod((folder.path() / "home/notes.txt").c_str(), 0600), 0);
        ASSERT_TRUE(folder.link("shared/r01.bmp", "../home/notes.txt"));
        own(folder, "shared/r01.bmp", kStranger);
        const Snapshot before = folder.snapshot();
        row.options.directory = "shared";
        row.options.user = kRunner;
        const RunResult result = folder.run(row.options);
        EXPECT_EQ(result.out, row.out);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

// A link to a folder, in the middle of a path, is a link like any other:
// the kernel's rule holds for every link a path passes through.
TEST(SharedFolder, LinksInsideAPathFollowTheSameRule) {
    if (!can_switch_user()) {
        GTEST_SKIP() << "needs root, to run petkit as one user among links of another";
    }
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
    };
    // Each command reaches home through shared/away in a different way: reading a file, writing
    // into a folder, making a folder, writing a named output.
    const Row rows[] = {
        {"check reads through it", {"check", "shared/away/org.bin"}},
        {"author writes through it", {"author", "shared/away", "--set", "someone else"}},
        {"unpack makes a folder through it", {"unpack", "pet.ZRV", "shared/away/new"}},
        {"frame writes through it",
         {"frame", "picture.png", "-o", "shared/away/f01.bmp", "--force"}},
    };
    for (const Row& row : rows) {
        // Each command runs twice: success with the runner's link shows that a refusal with the
        // stranger's link comes from the owner alone.
        for (const unsigned link_owner : {kStranger, kRunner}) {
            SCOPED_TRACE(std::string(row.name) +
                         (link_owner == kRunner ? ", the runner's link" : ", a stranger's link"));
            PetFolder folder;
            folder.write("pet.ZRV", plain_pet());
            folder.write("picture.png",
                         images::png(images::Truecolour{64, 64, std::vector<images::Rgba>(64 * 64)},
                                     images::PngColours::rgb));
            make_runners_file(folder);
            folder.write("home/org.bin", make_template(kPlainLead));
            own(folder, "home/org.bin", kRunner);
            make_shared_folder(folder, "shared");
            // away is a link to the folder ../home, so every path below it passes through that one
            // link, whose owner is set next.
            ASSERT_TRUE(folder.link("shared/away", "../home"));
            own(folder, "shared/away", link_owner);
            const Snapshot before = folder.snapshot();

            RunOptions options = petkit(row.arguments);
            options.user = kRunner;
            const RunResult result = folder.run(options);
            if (link_owner == kRunner) {
                EXPECT_EQ(result.status, 0) << result.out << result.err;
                continue;
            }
            EXPECT_EQ(result.status, 1);
            // The commands may report on either stream, so both are searched for the phrase.
            EXPECT_NE((result.out + result.err)
                          .find("a link in a shared folder that another user "
                                "made, which petkit does not follow"),
                      std::string::npos)
                << result.out << result.err;
            EXPECT_TRUE(same_folder(before, folder.snapshot()));
        }
    }
}

TEST(SharedFolder, OutputsAreRegularFiles) {
    // A FIFO's open would wait for a reader for ever, and a device would
    // take the bytes: both are refused before anything is written, with or
    // without --force.
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string err;
    };
    const Row rows[] = {
        {"template a FIFO",
         {"unpack", "pet.ZRV", "out", "--force"},
         "cannot write out/org.bin: it is a device, a FIFO or a socket, not a regular file; "
         "nothing was changed"},
        {"frame a link to a device",
         {"unpack", "pet.ZRV", "dev", "--force"},
         "cannot write dev/f03.bmp: it is a device, a FIFO or a socket, not a regular file; "
         "nothing was changed"},
        {"frame's own name a FIFO",
         {"frame", "f.png", "-o", "out/org.bin", "--force"},
         "cannot write out/org.bin: it is a device, a FIFO or a socket, not a regular file"},
        {"sheet a FIFO",
         {"sheet", "pet.ZRV", "out/sheet.png", "--force"},
         "cannot write out/sheet.png: it is a device, a FIFO or a socket, not a regular file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write("pet.ZRV", plain_pet());
        folder.write("f.png",
                     images::png(images::Indexed{
                         64, 64, {images::Rgba{1, 2, 3}}, std::vector<std::uint8_t>(64 * 64)}));
        folder.make_directory("out");
        // Both FIFOs stand where outputs go; out/org.bin serves both as unpack's template and as
        // frame's -o target.
        folder.make_fifo("out/org.bin");
        folder.make_fifo("out/sheet.png");
        folder.make_directory("dev");
        // The frame's name is a link to /dev/null, so the check must be on what the name leads to,
        // not on the name itself.
        ASSERT_TRUE(folder.link("dev/f03.bmp", "/dev/null"));
        const Snapshot before = folder.snapshot();
        const RunResult result = folder.run(petkit(row.arguments));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, message_line(row.err));
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

// A pet whose lead is long enough, in real bytes, that its copy takes a
// moment: a run can be caught while it writes.
void write_long_pet(const PetFolder& folder, const std::string& name,
                    const std::string& pet = plain_pet(), std::size_t mebibytes = 64) {
    // Each block is 1 MiB (1 << 20 bytes) of 'h', and the pet's bytes follow them, so 64 blocks
    // add 64 MiB before plain_pet's own lead.
    std::ofstream file(folder.path() / name, std::ios::binary);
    const std::string block(std::size_t{1} << 20, 'h');
    for (std::size_t i = 0; i < mebibytes; ++i) {
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    file << pet;
}

TEST(SharedFolder, OverlappingRunsNeverReplaceEachOther) {
    // Two pets unpacked into one new folder at once, without --force: one
    // run puts all its files there, the other none, however they interleave.
    // Their long leads keep both busy long enough to meet at the commits.
    std::string other = plain_pet();
    // Flipping the lowest bit of one payload byte makes the two pets differ only in frame 0, so
    // f01.bmp shows which run won.
    other[kPlainLead.size() + 100] ^= 1;  // frame 0's payload
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PetFolder folder;
        write_long_pet(folder, "a.ZRV", plain_pet(), 64);
        write_long_pet(folder, "b.ZRV", other, 64);
        const auto results = folder.run_together(
            {petkit({"unpack", "a.ZRV", "out"}), petkit({"unpack", "b.ZRV", "out"})});
        const bool a_won = results[0].status == 0;
        // Exactly one of the two runs must succeed; if both or neither did, this fails and shows
        // both errors.
        EXPECT_NE(results[0].status == 0, results[1].status == 0)
            << results[0].err << results[1].err;
        const RunResult& lost = a_won ? results[1] : results[0];
        EXPECT_EQ(lost.status, 1);
        EXPECT_NE(lost.err.find("already"), std::string::npos) << lost.err;
        const std::string& won_pet = a_won ? plain_pet() : other;
        // A frame file is 5174 bytes; without its 14-byte file header, 5160 remain, which must
        // match the winner's pet from 4 bytes past its lead.
        const std::size_t payload = kPlainLead.size() + 4;
        EXPECT_EQ(folder.read("out/f01.bmp").substr(14), won_pet.substr(payload, 5160));
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path() / "out")) {
            ++files;
        }
        // 21 entries are the 20 frames and org.bin: nothing of the losing run and no temporary
        // file is left beside them.
        EXPECT_EQ(files, 21U);
    }
}

bool holds_temporary_file(const fs::path& folder) {
    // The error_code overloads make a folder that is not there yet, or that vanishes, give false
    // instead of throwing.
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".tmp") {
            return true;
        }
    }
    return false;
}

TEST(SharedFolder, FolderSwappedMidRunIsNotFollowed) {
    // While the run writes into out/, out is renamed and a link to another
    // folder put in its place: the run goes on in the folder it opened.
    PetFolder folder;
    write_long_pet(folder, "long.ZRV");
    folder.make_directory("out");
    folder.make_directory("work");
    folder.write("work/f01.bmp", "the user's other frame");
    // The condition turns true once out holds a .tmp file, that is, while the run is writing
    // there; the swap is done at that moment.
    const RunResult result = folder.run_paused(
        petkit({"unpack", "long.ZRV", "out"}),
        [&folder] { return holds_temporary_file(folder.path() / "out"); },
        [&folder] {
            fs::rename(folder.path() / "out", folder.path() / "out.old");
            // The link's target "work" is relative to its own folder, so out now leads to work.
            fs::create_directory_symlink("work", folder.path() / "out");
        });
    EXPECT_EQ(result.status, 0) << result.err;
    // work still holds only its one file, while the frames went to the renamed folder, checked
    // through f14.bmp and org.bin.
    EXPECT_EQ(folder.read("work/f01.bmp"), "the user's other frame");
    std::size_t work_files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path() / "work")) {
        ++work_files;
    }
    EXPECT_EQ(work_files, 1U);
    EXPECT_TRUE(fs::exists(folder.path() / "out.old/f14.bmp"));
    EXPECT_TRUE(fs::exists(folder.path() / "out.old/org.bin"));
}

TEST(SharedFolder, SignalRemovesTheFoldersTheRunMade) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal_number));
        PetFolder folder;
        write_long_pet(folder, "long.ZRV", plain_pet(), 8);
        const Snapshot before = folder.snapshot();
        // The signal is sent once new/a/b holds a temporary file, so the run has already made new,
        // new/a and new/a/b.
        const RunResult result = folder.run_interrupted(
            signal_number, [&folder] { return holds_temporary_file(folder.path() / "new/a/b"); },
            petkit({"unpack", "long.ZRV", "new/a/b"}));
        // The status is 128 plus the signal number, e.g. 130 for SIGINT, which is 2.
        EXPECT_EQ(result.status, 128 + signal_number);
        // Matching the snapshot means all three folders the run made were removed, not only the
        // temporary file.
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

TEST(SharedFolder, DanglingLinksNewFileGoesWhenTheRunFails) {
    // org.bin is a link to a file not there yet; f02.bmp cannot be written.
    PetFolder folder;
    folder.write("pet.ZRV", plain_pet());
    folder.make_directory("outside");
    // A folder named f02.bmp blocks that write, so the run fails after org.bin may already have
    // been written.
    folder.make_directory("out/f02.bmp");
    // The link dangles: writing org.bin would create outside/created-by-unpack, and
    // expect_unchanged requires that file to be gone again.
    ASSERT_TRUE(folder.link("out/org.bin", "../outside/created-by-unpack"));
    expect_unchanged(folder, petkit({"unpack", "pet.ZRV", "out", "--force"}), "", 1,
                     message_line("cannot write out/f02.bmp: a folder is in the way; nothing was "
                                  "changed"));
}

TEST(SharedFolder, NamesCannotDriveTheTerminal) {
    struct Row {
        const char* name;
        std::string file;
        std::vector<std::string> arguments;
        std::string err;
    };
    // Each control byte appears in the message as \x and two hex digits, e.g. ESC as \x1b and the
    // carriage return as \x0d.
    const std::string erasing = "b\x1b[1A\x1b[2K\rok.png";
    // Printed raw, the newline would start a second line that reads like a check report.
    const std::string forging = "x\nOK   fake.ZRV";
    // The bytes c2 9b encode a C1 control in UTF-8, and ff is never valid UTF-8; both are escaped
    // byte by byte.
    const Row rows[] = {
        {"escape sequences",
         erasing,
         {"frame", erasing},
         "b\\x1b[1A\\x1b[2K\\x0dok.png is not a picture petkit can read (PNG, BMP, GIF, TGA, "
         "PNM, Aseprite or Piskel)"},
        {"a newline",
         forging,
         {"unpack", forging},
         "x\\x0aOK   fake.ZRV is no pet data file: no marker \"AUTHOR\""},
        {"C1 control and broken UTF-8",
         "c\xc2\x9b"
         "d\xff.png",
         {"frame",
          "c\xc2\x9b"
          "d\xff.png"},
         "c\\xc2\\x9bd\\xff.png is not a picture petkit can read (PNG, BMP, GIF, TGA, PNM, "
         "Aseprite or Piskel)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write(row.file, "neither a picture nor a pet");
        expect_unchanged(folder, petkit(row.arguments), "", 1, message_line(row.err));
    }
}

TEST(SharedFolder, HugeSparseFileIsJudgedWithoutReadingItThrough) {
    // 64 GiB of nothing: no pet, said at once (a scan would read it all).
    PetFolder folder;
    { std::ofstream big(folder.path() / "big.ZRV", std::ios::binary); }
    // Resizing an empty file to 64 << 30 bytes leaves a hole with nothing written, so both
    // commands must answer without reading it through.
    fs::resize_file(folder.path() / "big.ZRV", std::uint64_t{64} << 30);
    const RunResult checked = folder.run(petkit({"check", "big.ZRV"}));
    EXPECT_EQ(checked.out, message_line("BAD  big.ZRV: no marker \"AUTHOR\": no pet data file"));
    EXPECT_EQ(checked.status, 1);
    const RunResult unpacked = folder.run(petkit({"unpack", "big.ZRV", "out"}));
    EXPECT_EQ(unpacked.err, message_line("big.ZRV is no pet data file: no marker \"AUTHOR\""));
    EXPECT_EQ(unpacked.status, 1);
}

TEST(SharedFolder, HolesInALeadStayHoles) {
    // A pet whose header is mostly a hole of 256 MB: org.bin keeps the
    // hole, and petpack rebuilds the pet from it.
    constexpr std::uint64_t kHole = std::uint64_t{256} << 20;
    PetFolder folder;
    {
        std::ofstream pet(folder.path() / "holey.ZRV", std::ios::binary);
        // Seeking past the end before writing leaves kHole bytes of hole ahead of the pet.
        pet.seekp(static_cast<std::streamoff>(kHole));
        pet << plain_pet();
    }
    const RunResult result = folder.run(petkit({"unpack", "holey.ZRV", "out"}));
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat status {};
    ASSERT_EQ(stat((folder.path() / "out/org.bin").c_str(), &status), 0);
    // The size counts the hole and the plain lead plus 80 bytes, while st_blocks, in units of 512
    // bytes, must stay under 1 MiB: the hole was not filled in.
    EXPECT_EQ(static_cast<std::uint64_t>(status.st_size), kHole + kPlainLead.size() + 80);
    EXPECT_LT(static_cast<std::uint64_t>(status.st_blocks) * 512, std::uint64_t{1} << 20);

    RunOptions pack;
    pack.directory = "out";
    // Default RunOptions run petpack in out, rebuilding out/pet.ZRV from org.bin and the frames.
    const RunResult packed = folder.run(pack);
    EXPECT_EQ(packed.status, 0) << packed.out;
    std::ifstream original(folder.path() / "holey.ZRV", std::ios::binary);
    std::ifstream rebuilt(folder.path() / "out/pet.ZRV", std::ios::binary);
    // The four-iterator std::equal also fails on different lengths, so the rebuilt pet must match
    // byte for byte, hole included.
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(original), {},
                           std::istreambuf_iterator<char>(rebuilt), {}));
}

#endif

// Every command that writes into a folder first removes the temporary files
// that runs killed outright left there, and says so in one line; a live
// run's, held, stays.
TEST(SharedFolder, TemporaryFilesLeftByKilledRunsAreRemovedAndSaid) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
    };
    // Each row is a command that writes into ".", the folder holding both temporary files.
    const Row rows[] = {
        {"frame", {"frame", "f01.bmp", "--output", "new.bmp"}},
        {"mirror", {"mirror", "right", "left", ".", "--force"}},
        {"author", {"author", ".", "--set", "someone"}},
        {"unpack", {"unpack", "pet.ZRV", ".", "--force"}},
        {"sheet", {"sheet", ".", "sheet.png"}},
        {"animate", {"animate", ".", "--output", "pet.png"}},
    };
    // Both names have the same form; only `live` is held while the run goes, so that alone tells
    // them apart.
    const std::string left = "petpack-0badf00d.tmp";
    const std::string live = "petpack-12345678.tmp";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("pet.ZRV", plain_pet());
        folder.write(left, "half written");
        folder.write(live, "being written");
        // The hold lasts until held is destroyed at the end of the iteration, after the run and
        // the snapshot.
        const HeldAsLive held(folder.path() / live);
        const RunResult result = folder.run(petkit(row.arguments));
        EXPECT_EQ(result.status, 0) << result.err;
        // rfind from position 0 returning 0 checks that the output begins with this line; the
        // command's own output may follow.
        EXPECT_EQ(result.out.rfind(message_line("removed 1 temporary file that a run cut short "
                                                "left in ."),
                                   0),
                  0U)
            << result.out;
        const Snapshot after = folder.snapshot();
        EXPECT_EQ(after.count(left), 0U);
        // The held file must survive, so removal is limited to files no live run holds.
        EXPECT_EQ(after.count(live), 1U);
    }
}

}  // namespace
}  // namespace pet::test
