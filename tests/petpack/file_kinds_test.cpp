// Inputs and outputs that are not regular files: FIFOs, sockets and devices.
// An input of such a kind is missing; pet.ZRV of such a kind is written
// straight into and never replaced.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <future>
#include <string>

#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

struct KindCase {
    const char* name;
    // Puts a file of the kind at the name; false where the process may not.
    bool (*make)(const PetFolder& folder, const std::string& name);
};

const KindCase kKinds[] = {
    // Opening a FIFO for reading waits for a writer: the run must not.
    {"FIFO",
     [](const PetFolder& f, const std::string& name) {
         f.make_fifo(name);
         return true;
     }},
    {"socket",
     [](const PetFolder& f, const std::string& name) {
         f.make_socket(name);
         return true;
     }},
    // Linux's zero device, which would read as endless 00 bytes.
    {"character device",
     [](const PetFolder& f, const std::string& name) { return f.make_device(name, 1, 5); }}};

TEST(FileKinds, InputThatIsNoRegularFileIsMissing) {
    const std::pair<const char*, std::string> inputs[] = {
        {"org.bin", std::string(kNoTemplate)},
        {"f03.bmp", no_frame_message(2)},
        {"f14.bmp", no_frame_message(19)},
    };
    for (const KindCase& kind : kKinds) {
        for (const auto& [name, message] : inputs) {
            SCOPED_TRACE(std::string(kind.name) + " as " + name);
            PetFolder folder;
            folder.write_inputs(make_template(kPlainLead));
            folder.write("pet.ZRV", "earlier pet");
            folder.remove(name);
            if (!kind.make(folder, name)) {
                GTEST_SKIP() << "this process may not make a " << kind.name;
            }
            expect_failure(folder, message);
        }
    }
}

TEST(FileKinds, DeviceAsPetIsWrittenIntoAndKept) {
    // The null device, at pet.ZRV and behind a link as "ln -s /dev/null"
    // would make it.
    const std::pair<const char*, const char*> devices[] = {
        {"pet.ZRV", nullptr},
        {"dev/null", "pet.ZRV"},
    };
    for (const auto& [device, link] : devices) {
        SCOPED_TRACE(link == nullptr ? "device at pet.ZRV" : "link to a device");
        PetFolder folder;
        folder.write_inputs(make_template(kPlainLead));
        folder.make_directory("dev");
        if (!folder.make_device(device, 1, 3)) {
            GTEST_SKIP() << "this process may not make a device";
        }
        if (link != nullptr) {
            ASSERT_TRUE(folder.link(link, device));
        }
        expect_success(folder, folder.snapshot());

        struct stat status {};
        ASSERT_EQ(stat((folder.path() / device).c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
        EXPECT_EQ(status.st_rdev, makedev(1, 3));
    }
}

TEST(FileKinds, FifoAsPetReceivesThePet) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.make_fifo("pet.ZRV");
    const Snapshot before = folder.snapshot();

    // The reader opens the FIFO and reads it to its end, when petpack closes it.
    auto received = std::async(std::launch::async, [&folder] { return folder.read("pet.ZRV"); });
    expect_success(folder, before);
    // Should petpack not have opened the FIFO, this releases the reader.
    close(open((folder.path() / "pet.ZRV").c_str(), O_WRONLY | O_NONBLOCK));
    EXPECT_TRUE(same_bytes(plain_pet(), received.get()));
}

TEST(FileKinds, SocketAsPetCannotBeOpened) {
    PetFolder folder;
    folder.write_inputs(make_template(kPlainLead));
    folder.make_socket("pet.ZRV");
    expect_failure(folder, kOutputOpenError);
}

}  // namespace
}  // namespace pet::test

#endif
