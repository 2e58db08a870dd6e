// petkit COMMAND [ARGS]: the commands are a table; each lives in a file of
// its own. This is the one file that knows CLI11.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "petkit/commands.hpp"
#include "petkit/sheet_layout.hpp"

#ifdef _WIN32
#include <windows.h>

// The C runtime expands wildcards in the command line, as a Unix shell
// would, so that "petkit frame *.png" works in a Command Prompt.
extern "C" {
int _dowildcard = -1;
}
#endif

namespace petkit {
namespace {

struct Arguments {
    CheckArguments check;
    UnpackArguments unpack;
    FrameArguments frame;
    SheetArguments sheet;
};

// A colour as six hexadecimal digits, red, green and blue.
const CLI::Validator kColour(
    [](const std::string& text) {
        const bool hex = text.size() == 6 &&
                         text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        return hex ? std::string() : "a colour is six hexadecimal digits, RRGGBB";
    },
    "RRGGBB");

struct Command {
    const char* name;
    const char* summary;
    void (*define)(CLI::App& command, Arguments& arguments);
    int (*run)(const Arguments& arguments);
};

const Command kCommands[] = {
    {"check", "Check the inputs petpack would read in a folder, or a pet data file",
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("PATH", arguments.check.path,
                            "a folder (default: the current one) or a pet data file");
     },
     [](const Arguments& arguments) { return check(arguments.check); }},
    {"unpack", "Write the org.bin and frame images from which petpack rebuilds a pet",
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("PET", arguments.unpack.pet, "the pet data file")->required();
         command.add_option("FOLDER", arguments.unpack.folder,
                            "where to write them (default: the current folder; made if missing)");
         command.add_flag("--force", arguments.unpack.force,
                          "replace those of the files that are already there");
     },
     [](const Arguments& arguments) { return unpack(arguments.unpack); }},
    {"frame", "Turn pictures (PNG, BMP, GIF, TGA, PNM, JPEG) into sound frame images",
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("IMAGE", arguments.frame.images, "64×64 pictures; each gives NAME.bmp")
             ->required();
         command
             .add_option("--background", arguments.frame.background,
                         "the colour to put behind pixels that are not opaque")
             ->check(kColour);
     },
     [](const Arguments& arguments) { return frame(arguments.frame); }},
    {"sheet", "Draw the twenty frames of a folder or a pet into one PNG picture",
     [](CLI::App& command, Arguments& arguments) {
         command.add_option("SOURCE", arguments.sheet.source, "a folder of frame images or a pet")
             ->required();
         command.add_option("OUT", arguments.sheet.out, "the PNG file to write")->required();
         command
             .add_option("--scale", arguments.sheet.scale, "how many times their size (default 2)")
             ->check(CLI::Range(std::size_t{1}, kMaxScale));
     },
     [](const Arguments& arguments) { return sheet(arguments.sheet); }},
};

int run(int argc, const char* const* argv) {
    CLI::App app{"petkit: checks petpack's inputs, takes pets apart, makes frames and sheets",
                 "petkit"};
    app.set_version_flag("--version", "petkit " PETPACK_VERSION);
    app.require_subcommand(1);
    Arguments arguments;
    int status = kSound;
    for (const Command& command : kCommands) {
        CLI::App* const subcommand = app.add_subcommand(command.name, command.summary);
        command.define(*subcommand, arguments);
        subcommand->callback([&status, &arguments, &command] { status = command.run(arguments); });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and the version are printed and end the run well; anything
        // else is a usage error.
        return app.exit(error) == 0 ? kSound : kUsage;
    }
    return status;
}

}  // namespace
}  // namespace petkit

#ifdef _WIN32

// The command line is taken as UTF-16, so that any file name arrives whole,
// and handed on as UTF-8.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    std::vector<const char*> pointers;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(argument));
    }
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    return petkit::run(argc, pointers.data());
}

#else

int main(int argc, char** argv) { return petkit::run(argc, argv); }

#endif
