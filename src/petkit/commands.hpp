// petkit's commands, each in a file of its own, and what each is given from
// the command line. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kit/animate.hpp"
#include "kit/sheet_layout.hpp"

namespace petkit {

// The exit statuses of every command.
inline constexpr int kGood = 0;     // the command did its job and found nothing wrong
inline constexpr int kProblem = 1;  // it found a problem, or failed
inline constexpr int kUsage = 2;    // the command line was wrong

struct CheckArguments {
    std::string path = ".";
};

struct AuthorArguments {
    std::string folder = ".";
    std::optional<std::string> text;  // to set, in UTF-8
};
int author(const AuthorArguments& arguments);
int check(const CheckArguments& arguments);

struct UnpackArguments {
    std::string pet;
    std::string folder = ".";
    bool force = false;
    bool salvage = false;  // a pet cut short: as far as it goes
};
int unpack(const UnpackArguments& arguments);

struct FrameArguments {
    std::vector<std::string> images;
    std::optional<std::string> background;  // RRGGBB or #RRGGBB, hexadecimal
    std::optional<std::string> output;      // for a single picture: the frame's name
    bool force = false;
};
int frame(const FrameArguments& arguments);

struct SplitArguments {
    std::string sheet;
    std::string folder = ".";
    std::optional<std::string> background;
    std::optional<std::size_t> row;  // one direction's four frames, by its row
    bool force = false;
};
int split(const SplitArguments& arguments);

struct SheetArguments {
    std::string source;
    std::string out;
    std::size_t scale = kit::kDefaultScale;
    bool force = false;
};
int sheet(const SheetArguments& arguments);

struct MirrorArguments {
    std::string from;  // directions, as pet::kRowNames names them
    std::string to;
    std::string folder = ".";
    bool force = false;
};
int mirror(const MirrorArguments& arguments);

struct PaletteArguments {
    std::string folder = ".";
    bool unify = false;  // rewrite the frames with one palette
    bool force = false;
};
int palette(const PaletteArguments& arguments);

struct AnimateArguments {
    std::string folder = ".";
    std::string output;              // a .gif or .png file
    std::optional<std::string> row;  // one direction alone; else the five side by side
    std::size_t fps = kit::kDefaultFps;
    std::size_t scale = kit::kDefaultScale;
    bool force = false;
};
int animate(const AnimateArguments& arguments);

struct StudioArguments {
    std::string folder = ".";
    bool no_open = false;  // only print the address
};
int studio(const StudioArguments& arguments);

// The folder the program itself stands in, for a double-clicked petkit.exe.
std::string program_folder();

}  // namespace petkit
