// petkit's commands, each in a file of its own, and what each is given from
// the command line. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace petkit {

// The exit statuses of every command.
inline constexpr int kSound = 0;    // the command did its job and found nothing wrong
inline constexpr int kProblem = 1;  // it found a problem, or failed
inline constexpr int kUsage = 2;    // the command line was wrong

struct CheckArguments {
    std::string path = ".";
};
int check(const CheckArguments& arguments);

struct UnpackArguments {
    std::string pet;
    std::string folder = ".";
    bool force = false;
};
int unpack(const UnpackArguments& arguments);

struct FrameArguments {
    std::vector<std::string> images;
    std::optional<std::string> background;  // RRGGBB, hexadecimal
};
int frame(const FrameArguments& arguments);

struct SheetArguments {
    std::string source;
    std::string out;
    std::size_t scale = 2;
};
int sheet(const SheetArguments& arguments);

}  // namespace petkit
