// The output file: a run replaces pet.ZRV only with a complete file, and a
// failed run leaves the folder exactly as it was.
#include <atomic>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/holder.hpp"
#include "support/pet_folder.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace pet::test {
namespace {

const std::string kEarlierPet = "the pet the user already has";

// Inputs whose template has a header long enough to take a while to copy.
// Its bytes are real, not a hole: petpack skips holes without reading them.
void write_inputs_with_long_header(const PetFolder& folder, std::size_t mebibytes = 128) {
    constexpr std::size_t kBlock = 1024 * 1024;
    folder.write_inputs("");
    std::ofstream header(folder.path() / "org.bin", std::ios::binary | std::ios::trunc);
    const std::string block(kBlock, 'h');
    for (std::size_t i = 0; i < mebibytes; ++i) {
        header.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    header << make_template("AUTHORme");
}

TEST(Output, ReplacesAnEarlierPet) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet + std::string(200000, 'x'));
    expect_packed(folder, plain_pet());
}

TEST(Output, IgnoresTheCommandLine) {
    // Only a first argument of exactly --help, -h, /? or --version is
    // answered; batch files that pass anything else still pack.
    const std::vector<std::string> rows[] = {
        {"other.ZRV", "f01.bmp"}, {"--helpme"}, {"-H"}, {"f01.bmp", "--help"}, {""}};
    for (const auto& arguments : rows) {
        SCOPED_TRACE(arguments.front());
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        RunOptions options;
        options.arguments = arguments;
        expect_packed(folder, plain_pet(), options);
    }
}

TEST(Output, HelpAndVersionReadAndWriteNothing) {
    for (const std::string argument : {"--help", "-h", "/?", "--version"}) {
        SCOPED_TRACE(argument);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("pet.ZRV", kEarlierPet);
        const Snapshot before = folder.snapshot();
        RunOptions options;
        options.arguments = {argument};
        const RunResult result = folder.run(options);
        if (argument == "--version") {
            EXPECT_EQ(result.out, message_line("petpack 1.1.0"));
        } else {
            EXPECT_EQ(result.out.rfind("petpack 1.1.0: packs a desktop pet", 0), 0U) << result.out;
            EXPECT_NE(result.out.find("Usage: petpack"), std::string::npos) << result.out;
        }
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
        if (!kOnWindows) {
            // What cannot be written is a failure, not a success.
            options.output_file = "/dev/full";
            EXPECT_EQ(folder.run(options).status, 1);
            EXPECT_TRUE(same_folder(before, folder.snapshot()));
        }
    }
}

struct FailureCase {
    const char* name;
    void (*spoil)(const PetFolder& folder);
    std::string message;
    bool touches_output;  // the case puts something of its own at pet.ZRV
};

const FailureCase kFailures[] = {
    {"no template", [](const PetFolder& f) { f.remove("org.bin"); }, std::string(kNoTemplate),
     false},
    {"template is a directory",
     [](const PetFolder& f) {
         f.remove("org.bin");
         f.make_directory("org.bin");
     },
     std::string(kNoTemplate), false},
    // The template is opened first, so its message wins.
    {"no template and pet.ZRV a directory",
     [](const PetFolder& f) {
         f.remove("org.bin");
         f.make_directory("pet.ZRV");
     },
     std::string(kNoTemplate), true},
    {"pet.ZRV is a directory", [](const PetFolder& f) { f.make_directory("pet.ZRV/inside"); },
     std::string(kOutputOpenError), true},
    {"template without marker", [](const PetFolder& f) { f.write("org.bin", "no marker"); },
     std::string(kFormatError), false},
    {"frame image 8 missing", [](const PetFolder& f) { f.remove("l01.bmp"); }, no_frame_message(8),
     false},
    {"last frame image missing", [](const PetFolder& f) { f.remove("f14.bmp"); },
     no_frame_message(19), false},
};

TEST(Output, FailedRunLeavesTheFolderAsItWas) {
    for (const FailureCase& row : kFailures) {
        for (const bool earlier_pet : {false, true}) {
            if (earlier_pet && row.touches_output) {
                continue;
            }
            SCOPED_TRACE(std::string(row.name) +
                         (earlier_pet ? ", with an earlier pet.ZRV" : ", without pet.ZRV"));
            PetFolder folder;
            folder.write_inputs(make_template(kPlainLead));
            if (earlier_pet) {
                folder.write("pet.ZRV", kEarlierPet);
            }
            row.spoil(folder);
            expect_failure(folder, row.message);
        }
    }
}

TEST(Output, BrokenSymbolicLinkIsNotOpened) {
    if (kOnWindows) {
        GTEST_SKIP() << "wine shows a link to nothing as no file at all";
    }
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, target
    };
    // The temporary file goes beside the file a link names; here it cannot
    // be created.
    const Row rows[] = {
        {"link into a missing folder", {{"pet.ZRV", "missing/pet.ZRV"}}},
        {"link into a regular file", {{"pet.ZRV", "org.bin/pet.ZRV"}}},
        {"link loop", {{"pet.ZRV", "loop.ZRV"}, {"loop.ZRV", "pet.ZRV"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        for (const auto& [name, target] : row.links) {
            ASSERT_TRUE(folder.link(name, target));
        }
        expect_failure(folder, kOutputOpenError);
    }
}

TEST(Output, ConcurrentRunsLeaveOneCompletePet) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    Snapshot expected = folder.snapshot();
    expected["pet.ZRV"] = file_entry(plain_pet());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const RunResult& result : folder.run_together(4)) {
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.status, 0);
        }
        EXPECT_TRUE(same_folder(expected, folder.snapshot()));
    }
}

#ifdef _WIN32

TEST(Output, PetHeldByAnotherProgramIsNotOpened) {
    // What another program lets others do with pet.ZRV while it holds it
    // open. None of these lets it be replaced, which deletes it.
    const std::pair<const char*, DWORD> holders[] = {
        {"shares nothing", 0},
        {"shares reading", FILE_SHARE_READ},
        {"shares reading and writing, as C's fopen does", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const auto& [name, share_mode] : holders) {
        SCOPED_TRACE(name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("pet.ZRV", kEarlierPet);
        const HANDLE holder =
            CreateFileW((folder.path() / "pet.ZRV").c_str(), GENERIC_READ, share_mode, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        expect_failure(folder, kOutputOpenError);
        CloseHandle(holder);
    }
}

TEST(Output, TemporaryFileCannotBeKeptFromGoing) {
    // Another program opens every new file in the folder as soon as it
    // appears, without letting it be deleted, and holds it past the run.
    PetFolder folder;
    write_inputs_with_long_header(folder);
    folder.write("pet.ZRV", kEarlierPet);
    folder.remove("f14.bmp");
    const Snapshot before = folder.snapshot();

    std::atomic<bool> run_over{false};
    std::vector<HANDLE> held;
    std::thread holder([&] {
        while (!run_over) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                if (before.count(entry.path().filename().string()) != 0) {
                    continue;
                }
                const HANDLE file = CreateFileW(entry.path().c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (file != INVALID_HANDLE_VALUE) {
                    held.push_back(file);
                }
            }
        }
    });
    const RunResult result = folder.run();
    run_over = true;
    holder.join();
    for (const HANDLE file : held) {
        CloseHandle(file);
    }
    EXPECT_EQ(result.out, message_line(no_frame_message(19)));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_folder(before, folder.snapshot()));
}

TEST(Output, ReadOnlyPetIsNotOpened) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet);
    const auto path = folder.path() / "pet.ZRV";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    expect_failure(folder, kOutputOpenError);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Other programs in processes of their own. What wine cannot show: it
// refuses FileRenameInfoEx, so only the plain rename that follows it runs
// here; and it refuses to rename over a file that any other process holds
// open, whatever that process shares, where Windows' rename with POSIX
// semantics takes the name even from a holder that shares deletion. A real
// scanner, which opens files from the kernel, is not shown either.

// A run that ends with the new pet, or where `may_pack` is false or it did
// not, with OUT FILE OPEN ERROR and the pet it found; `expected` is the
// folder before the run and becomes the folder after it.
void expect_packed_or_refused(const PetFolder& folder, const RunResult& result, Snapshot& expected,
                              bool may_pack = true) {
    if (may_pack && result.status == 0) {
        EXPECT_EQ(result.out, "");
        expected["pet.ZRV"] = file_entry(plain_pet());
    } else {
        EXPECT_EQ(result.out, message_line(kOutputOpenError));
        EXPECT_EQ(result.status, 1);
    }
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

TEST(Output, ScannerBesidePetpackNeverCostsThePet) {
    constexpr unsigned kHoldMilliseconds = 2000;
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet);
    Snapshot expected = folder.snapshot();
    const Holder scanner = Holder::scan(folder.path(), kHoldMilliseconds);
    ASSERT_TRUE(scanner);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        expect_packed_or_refused(folder, folder.run(), expected);
    }
}

TEST(Output, PetHeldByAnotherProcessIsReplacedOrKept) {
    struct Row {
        const char* name;
        const char* sharing;
        bool may_pack;  // on Windows, not under wine
    };
    const Row rows[] = {
        {"the holder shares reading", "r", false},
        {"the holder shares reading and writing", "rw", false},
        {"the holder shares reading, writing and deletion", "rwd", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("pet.ZRV", kEarlierPet);
        Snapshot expected = folder.snapshot();
        const Holder holder = Holder::hold(folder.path() / "pet.ZRV", row.sharing);
        ASSERT_TRUE(holder);
        expect_packed_or_refused(folder, folder.run(), expected, row.may_pack);
    }
}

TEST(Output, ReplacedPetKeepsItsAttributes) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    const std::pair<const char*, DWORD> rows[] = {
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
        {"system", FILE_ATTRIBUTE_SYSTEM},
        {"hidden and archive", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& [name, attributes] : rows) {
        SCOPED_TRACE(name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("pet.ZRV", kEarlierPet);
        const auto path = folder.path() / "pet.ZRV";
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
        // wine shows every file as archive: the pet keeps what it was given.
        const DWORD before = GetFileAttributesW(path.c_str()) & kKept;
        ASSERT_EQ(before & attributes, attributes) << "the file system keeps no such attributes";
        expect_packed(folder, plain_pet());
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & kKept, before);
    }
}

#endif

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::string receiver;                                    // the file that receives the pet
    bool absolute = false;        // the first link's target is an absolute path
    bool receiver_exists = true;  // the receiver holds an earlier pet
};

// A file name of 250 bytes, near the 255 that a name may have: a temporary
// file named after it would not fit.
const std::string kLongName = std::string(246, 'n') + ".ZRV";

const LinkCase kLinks[] = {
    {"link to a file in a subfolder", {{"pet.ZRV", "pets/real.ZRV"}}, "pets/real.ZRV"},
    {"absolute link", {{"pet.ZRV", "pets/real.ZRV"}}, "pets/real.ZRV", true},
    {"link to a file not there yet", {{"pet.ZRV", "pets/new.ZRV"}}, "pets/new.ZRV", false, false},
    {"link to a link", {{"pet.ZRV", "chain.ZRV"}, {"chain.ZRV", "pets/real.ZRV"}}, "pets/real.ZRV"},
    {"link relative to the link's own folder",
     {{"pet.ZRV", "pets/hop.ZRV"}, {"pets/hop.ZRV", "real.ZRV"}},
     "pets/real.ZRV"},
    {"link to a file with a long name", {{"pet.ZRV", "pets/" + kLongName}}, "pets/" + kLongName},
};

TEST(Output, SymbolicLinkStaysALink) {
    for (const LinkCase& row : kLinks) {
        if (kOnWindows && !row.receiver_exists) {
            // wine shows a link to nothing as no file at all.
            continue;
        }
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.make_directory("pets");
        if (row.receiver_exists) {
            folder.write(row.receiver, kEarlierPet);
        }
        for (const auto& [name, target] : row.links) {
            const bool absolute = row.absolute && name == row.links.front().first;
            if (!folder.link(name, absolute ? (folder.path() / target).string() : target)) {
                GTEST_SKIP() << "this process may not make symbolic links (under wine, "
                                "tests/wine/under_wine.sh makes them)";
            }
        }
        Snapshot expected = folder.snapshot();
        expected[row.receiver] = file_entry(plain_pet());
        if (kOnWindows) {
            // The folder's listing shows no links here: each reads as the
            // file it finally names, which is the receiver.
            for (const auto& link : row.links) {
                expected[link.first] = file_entry(plain_pet());
            }
        }
        expect_success(folder, expected);
    }
}

#ifndef _WIN32

mode_t mode_of(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(Output, ReplacedPetKeepsItsPermissions) {
    const mode_t modes[] = {0600, 0640, 0604, 0660, 0444};
    for (const mode_t mode : modes) {
        SCOPED_TRACE("mode " + std::to_string(mode >> 6) + std::to_string((mode >> 3) & 7) +
                     std::to_string(mode & 7));
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("pet.ZRV", kEarlierPet);
        ASSERT_EQ(chmod((folder.path() / "pet.ZRV").c_str(), mode), 0);
        expect_packed(folder, plain_pet());
        EXPECT_EQ(mode_of(folder.path() / "pet.ZRV"), mode);
    }
}

TEST(Output, NewPetGetsTheDefaultMode) {
    const mode_t mask = umask(0);
    umask(mask);
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    expect_packed(folder, plain_pet());
    EXPECT_EQ(mode_of(folder.path() / "pet.ZRV"), 0666 & ~mask);
}

TEST(Output, ReplacedPetKeepsItsOwner) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    // Owned by another user and group, as in a folder shared with them.
    constexpr uid_t kOwner = 4321;
    constexpr gid_t kGroup = 8765;
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet);
    const auto pet = folder.path() / "pet.ZRV";
    ASSERT_EQ(chown(pet.c_str(), kOwner, kGroup), 0);
    ASSERT_EQ(chmod(pet.c_str(), 0640), 0);
    expect_packed(folder, plain_pet());

    struct stat status {};
    ASSERT_EQ(stat(pet.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kOwner);
    EXPECT_EQ(status.st_gid, kGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

#endif

#ifdef __linux__

TEST(Output, EarlierPetIsNeverOpened) {
    // A file watcher sees any open of the earlier pet; the run only replaces
    // it.
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet);
    Snapshot expected = folder.snapshot();
    expected["pet.ZRV"] = file_entry(plain_pet());
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(inotify_add_watch(watcher, (folder.path() / "pet.ZRV").c_str(),
                                IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE),
              0);
    const RunResult result = folder.run();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);

    alignas(inotify_event) char events[4096];
    const ssize_t got = read(watcher, events, sizeof events);
    close(watcher);
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        EXPECT_EQ(event->mask & (IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE), 0U)
            << "event mask " << std::hex << event->mask;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

#endif

TEST(Output, InterruptedRunLeavesTheFolderAsItWas) {
    // The run is interrupted once it has begun to write.
#ifdef _WIN32
    // Windows has no signals; the process is terminated.
    const int signals[] = {SIGTERM};
#else
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
    for (const int signal_number : signals) {
        SCOPED_TRACE("signal " + std::to_string(signal_number));
        PetFolder folder;
        write_inputs_with_long_header(folder, 8);
        folder.write("pet.ZRV", kEarlierPet);
        const Snapshot before = folder.snapshot();

        const auto writing = [&folder, &before] {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                const std::string name = entry.path().filename().string();
                std::error_code error;
                if (before.count(name) == 0 && entry.file_size(error) > 0) {
                    return true;
                }
            }
            return false;
        };
        const RunResult result = folder.run_interrupted(signal_number, writing);
        EXPECT_EQ(result.status, 128 + signal_number);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

#ifndef _WIN32

TEST(Output, TemplateCutShortDuringTheRunIsAReadError) {
    // Another program truncates org.bin while petpack reads it: nothing
    // past the size it had is read, and nothing is written.
    PetFolder folder;
    write_inputs_with_long_header(folder);
    folder.write("pet.ZRV", kEarlierPet);
    const RunResult result = folder.run_paused(
        {},
        [&folder] {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                if (entry.path().extension() == ".tmp") {
                    return true;
                }
            }
            return false;
        },
        [&folder] { std::filesystem::resize_file(folder.path() / "org.bin", 1000); });
    EXPECT_EQ(result.out, message_line(kNoTemplate));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(folder.read("pet.ZRV"), kEarlierPet);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_NE(entry.path().extension(), ".tmp");
    }
}

#endif

TEST(Output, FailedWriteAtAnyByteKeepsTheEarlierPet) {
    if (kOnWindows) {
        GTEST_SKIP() << "Windows has no per-process file size limit";
    }
    // A long header makes the first failures fall inside the header copy.
    const std::string lead = std::string(9000, 'h') + "AUTHORsomebody";
    const std::string template_bytes = make_template(lead);
    const std::string pet = expected_pet(template_bytes, lead.size(), default_frames());

    std::vector<std::uint64_t> limits{
        0, 1, 4095, 4096, 4097, lead.size() - 1, lead.size(), lead.size() + 3, pet.size() - 1};
    for (std::uint64_t limit = 997; limit < pet.size(); limit += 997) {
        limits.push_back(limit);
    }
    for (const std::uint64_t limit : limits) {
        SCOPED_TRACE("writes fail after byte " + std::to_string(limit));
        PetFolder folder;
        folder.write_inputs(template_bytes);
        folder.write("pet.ZRV", kEarlierPet);
        RunOptions options;
        options.file_size_limit = limit;
        expect_failure(folder, kWriteError, options);
    }
    // Under ulimit -f the limit's signal is not ignored: it is no different.
    for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{4096}, pet.size() - 1}) {
        SCOPED_TRACE("the limit's signal not ignored, writes fail after byte " +
                     std::to_string(limit));
        PetFolder folder;
        folder.write_inputs(template_bytes);
        folder.write("pet.ZRV", kEarlierPet);
        RunOptions options;
        options.file_size_limit = limit;
        options.die_at_limit = true;
        expect_failure(folder, kWriteError, options);
    }

    SCOPED_TRACE("a limit the pet just fits");
    PetFolder folder;
    folder.write_inputs(template_bytes);
    RunOptions options;
    options.file_size_limit = pet.size();
    expect_packed(folder, pet, options);
}

// What a run killed outright (SIGKILL, a power cut) leaves, a temporary file
// half written, is removed by the next run without a word; one that a live
// run holds stays, and so does whatever only looks like one.
TEST(Output, FileLeftByAKilledRunIsRemovedSilentlyAndALiveRunsKept) {
    const std::string half = plain_pet().substr(0, 50000);
    struct Row {
        const char* name;
        std::string file;
        bool held;
        bool removed;
    };
    const Row rows[] = {
        {"a run's, held by none", "petpack-0badf00d.tmp", false, true},
        {"a run's, held by a live one", "petpack-0badf00d.tmp", true, false},
        {"upper-case digits", "petpack-0BADF00D.tmp", false, false},
        {"seven digits", "petpack-0badf00.tmp", false, false},
        {"another extension", "petpack-0badf00d.bak", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.write("pet.ZRV", kEarlierPet);
        folder.write(row.file, half);
        std::optional<HeldAsLive> held;
        if (row.held) {
            held.emplace(folder.path() / row.file);
        }
        Snapshot expected = folder.snapshot();
        expected["pet.ZRV"] = file_entry(plain_pet());
        if (row.removed) {
            expected.erase(row.file);
        }
        expect_success(folder, expected);
    }
    // Nor is a folder or a link of such a name touched.
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.make_directory("petpack-00000001.tmp");
    const bool linked = folder.link("petpack-00000002.tmp", "org.bin");
    Snapshot expected = folder.snapshot();
    expected["pet.ZRV"] = file_entry(plain_pet());
    expect_success(folder, expected);
    EXPECT_TRUE(linked || kOnWindows);
}

#ifndef _WIN32
// A run that starts while another writes its pet leaves that run's
// temporary file alone: the first run, paused with its file half written,
// still packs.
TEST(Output, ATemporaryFileOfARunGoingOnIsKept) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    const auto writing = [&folder] {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::error_code error;
            if (entry.path().extension() == ".tmp" && entry.file_size(error) > 0) {
                return true;
            }
        }
        return false;
    };
    Snapshot expected = folder.snapshot();
    expected["pet.ZRV"] = file_entry(plain_pet());
    RunResult second;
    const RunResult first =
        folder.run_paused({}, writing, [&folder, &second] { second = folder.run(); });
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}
#endif

// The lead is written as it is scanned: a write that fails before the scan
// is over must not hide that the template has no lead at all.
TEST(Output, TemplateWithoutALeadIsAFormatErrorWhateverTheWritesDo) {
    if (kOnWindows) {
        GTEST_SKIP() << "Windows has no per-process file size limit";
    }
    const struct {
        const char* name;
        std::string template_bytes;
    } kTemplates[] = {
        {"no marker", std::string(300000, 'h') + "AUTHO"},
        {"no terminator", std::string(300000, 'h') + "AUTHOR" + std::string(5000, 't')},
    };
    for (const auto& row : kTemplates) {
        for (const std::uint64_t limit :
             {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{4096}, std::uint64_t{200000}}) {
            for (const bool die_at_limit : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + ", writes fail after byte " +
                             std::to_string(limit) + (die_at_limit ? ", signal not ignored" : ""));
                PetFolder folder;
                folder.write_inputs(row.template_bytes);
                folder.write("pet.ZRV", kEarlierPet);
                RunOptions options;
                options.file_size_limit = limit;
                options.die_at_limit = die_at_limit;
                expect_failure(folder, kFormatError, options);
            }
        }
    }
}

// A template that is a sparse file: its hole is 00 bytes like any others,
// in the header and as the author text's terminator.
TEST(Output, HolesInTheTemplateArePackedAsZeros) {
    constexpr std::size_t kHole = std::size_t{1} << 20;
    const struct {
        const char* name;
        std::string before_hole;
        std::string after_hole;
        std::size_t lead_size;  // of the whole template, hole included
    } kTemplates[] = {
        {"hole in the header", "", "AUTHORme", kHole + 8},
        {"hole ending the author text", "AUTHORme", "\x01\x02\x03", 8},
    };
    for (const auto& row : kTemplates) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(row.before_hole);
        const std::filesystem::path template_path = folder.path() / "org.bin";
        std::filesystem::resize_file(template_path, row.before_hole.size() + kHole);
        {
            std::ofstream out(template_path, std::ios::binary | std::ios::app);
            out << row.after_hole << default_prefix_run();
        }
        const std::string template_bytes = folder.read("org.bin");
        expect_packed(folder, expected_pet(template_bytes, row.lead_size, default_frames()));
    }
}

}  // namespace
}  // namespace pet::test
