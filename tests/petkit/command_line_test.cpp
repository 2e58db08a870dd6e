// petkit's command line: help, the version, and usage errors (exit status 2).
#include <string>

#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

TEST(CommandLine, HelpAndVersionSucceed) {
    PetFolder folder;
    const RunResult version = folder.run(petkit({"--version"}));
    EXPECT_EQ(version.out, message_line("petkit 1.1.0"));
    EXPECT_EQ(version.status, 0);

    const std::vector<std::string> helps[] = {{"--help"}, {"check", "--help"}, {"unpack", "-h"}};
    for (const auto& arguments : helps) {
        SCOPED_TRACE(arguments.front());
        const RunResult help = folder.run(petkit(arguments));
        EXPECT_NE(help.out.find("Usage:"), std::string::npos) << help.out;
        EXPECT_EQ(help.status, 0);
    }
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
    const std::vector<std::string> rows[] = {
        {},                                 // no command
        {"pack"},                           // no such command
        {"check", "a", "b"},                // one PATH at most
        {"unpack"},                         // PET is required
        {"unpack", "pet.ZRV", "--forced"},  // no such option
    };
    for (const auto& arguments : rows) {
        std::string name = "petkit";
        for (const std::string& argument : arguments) {
            name += " " + argument;
        }
        SCOPED_TRACE(name);
        PetFolder folder;
        const Snapshot before = folder.snapshot();
        const RunResult result = folder.run(petkit(arguments));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
        EXPECT_TRUE(same_folder(before, folder.snapshot()));
    }
}

}  // namespace
}  // namespace pet::test
