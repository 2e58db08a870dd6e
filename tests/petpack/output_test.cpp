// The output file: a run replaces pet.ZRV only with a complete file, and a
// failed run leaves the folder exactly as it was.
#include <string>

#include "support/pet_folder.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace petpack::test {
namespace {

const std::string kEarlierPet = "the pet the user already has";

TEST(Output, ReplacesAnEarlierPet) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet + std::string(200000, 'x'));
    expect_packed(folder, plain_pet());
}

TEST(Output, IgnoresTheCommandLine) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    RunOptions options;
    options.arguments = {"--help", "other.ZRV", "f01.bmp"};
    expect_packed(folder, plain_pet(), options);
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
        GTEST_SKIP() << "creating symbolic links needs a privilege on Windows";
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
            folder.link(name, target);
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

TEST(Output, LockedPetIsNotOpened) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet);
    const HANDLE lock = CreateFileW((folder.path() / "pet.ZRV").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    expect_failure(folder, kOutputOpenError);
    CloseHandle(lock);
}

bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(Output, ReadOnlyPetIsNotOpened) {
    if (under_wine()) {
        GTEST_SKIP()
            << "wine keeps the read-only attribute as Unix permissions, which root ignores";
    }
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet);
    const auto path = folder.path() / "pet.ZRV";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    expect_failure(folder, kOutputOpenError);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

#endif

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::string receiver;                                    // the file that receives the pet
    bool absolute = false;  // the first link's target is an absolute path
};

const LinkCase kLinks[] = {
    {"link to a file in a subfolder", {{"pet.ZRV", "pets/real.ZRV"}}, "pets/real.ZRV"},
    {"absolute link", {{"pet.ZRV", "pets/real.ZRV"}}, "pets/real.ZRV", true},
    {"link to a file not there yet", {{"pet.ZRV", "pets/new.ZRV"}}, "pets/new.ZRV"},
    {"link to a link", {{"pet.ZRV", "chain.ZRV"}, {"chain.ZRV", "pets/real.ZRV"}}, "pets/real.ZRV"},
    {"link relative to the link's own folder",
     {{"pet.ZRV", "pets/hop.ZRV"}, {"pets/hop.ZRV", "real.ZRV"}},
     "pets/real.ZRV"},
};

TEST(Output, SymbolicLinkStaysALink) {
    if (kOnWindows) {
        GTEST_SKIP() << "creating symbolic links needs a privilege on Windows";
    }
    for (const LinkCase& row : kLinks) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.make_directory("pets");
        folder.write("pets/real.ZRV", kEarlierPet);
        for (const auto& [name, target] : row.links) {
            const bool absolute = row.absolute && name == row.links.front().first;
            folder.link(name, absolute ? (folder.path() / target).string() : target);
        }
        Snapshot expected = folder.snapshot();
        expected[row.receiver] = file_entry(plain_pet());
        expect_success(folder, expected);
    }
}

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

    SCOPED_TRACE("a limit the pet just fits");
    PetFolder folder;
    folder.write_inputs(template_bytes);
    RunOptions options;
    options.file_size_limit = pet.size();
    expect_packed(folder, pet, options);
}

TEST(Output, FileLeftByAnInterruptedRunBlocksNothing) {
    if (kOnWindows) {
        GTEST_SKIP() << "the run is interrupted by a file size limit, which Windows lacks";
    }
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.write("pet.ZRV", kEarlierPet);
    const Snapshot before = folder.snapshot();

    RunOptions killed;
    killed.file_size_limit = 50000;
    killed.die_at_limit = true;
    ASSERT_NE(folder.run(killed).status, 0);
    ASSERT_EQ(folder.snapshot().size(), before.size() + 1)
        << "the killed run left no temporary file";

    // The leftover stays as it is: it may belong to a run still going on.
    expect_packed(folder, plain_pet());
}

}  // namespace
}  // namespace petpack::test
