// A fresh folder per test case, in which the built petpack runs as its users
// run it, and checks of the whole outcome: what it printed on standard output
// and standard error, its exit status, and every file left in the folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pet_inputs.hpp"

namespace pet::test {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or 128 + the signal that ended it
};

struct RunOptions {
    std::string program = PETPACK_EXE;
    std::vector<std::string> arguments;
    // Where the run starts, below the folder; the folder itself by default.
    std::string directory;
    // POSIX: variables ("NAME=value") set for the run, and whether its
    // standard output is a terminal (one that passes bytes unchanged) instead
    // of a pipe.
    std::vector<std::string> environment;
    bool terminal = false;
    // POSIX: a file to take the run's standard output instead (/dev/full).
    std::string output_file;
    // POSIX: the user and group to run as; the tests must run as root.
    std::optional<unsigned> user;
    // Where set, writes beyond this many bytes of a file fail with EFBIG; at
    // the limit the process dies of SIGXFSZ instead if die_at_limit is set.
    // Windows has no such limit and ignores it.
    std::optional<std::uint64_t> file_size_limit;
    bool die_at_limit = false;
    // POSIX: where set, how many files the run may hold open at once.
    std::optional<unsigned> open_files_limit;
    // POSIX: the run yields the processor to the test, which must catch it
    // in the act even on a machine busy with other tests.
    bool low_priority = false;
};

// Every entry below the folder, by relative path: "file:" and the bytes of a
// regular file, "dir" for a directory, "link:" and the target of a link,
// "special" for a FIFO, a socket or a device.
using Snapshot = std::map<std::string, std::string>;

// A program left running while a test talks to it; ended when it goes.
class Running {
public:
    Running();
    ~Running();
    Running(Running&& other) noexcept;
    Running& operator=(Running&& other) noexcept;
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // The first line it wrote on standard output, without its newline; empty
    // if none came within ten seconds.
    std::string first_line();
#ifndef _WIN32
    // The line after those read so far, as first_line() reads it.
    std::string next_line() { return first_line(); }
    // Its process id, while it runs.
    [[nodiscard]] int pid() const;
#endif
    // Waits, at most ten seconds, for it to end by itself: whether it did.
    bool ended_by_itself();
    // Asks it to end (SIGTERM), as Ctrl-C or closing its window would.
    void stop();
    // Ends it at once, with no chance to tidy up (SIGKILL; on Windows every
    // stop is such).
    void kill_now();

private:
    friend class PetFolder;
    struct State;
    void end_with(int signal_number);
    std::unique_ptr<State> state_;
};

class PetFolder {
public:
    PetFolder();
    ~PetFolder();
    PetFolder(const PetFolder&) = delete;
    PetFolder& operator=(const PetFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return folder_; }

    void write(const std::string& name, std::string_view bytes) const;
    // Writes org.bin and the twenty frame images.
    void write_inputs(std::string_view template_bytes,
                      const Frames& frames = default_frames()) const;
    void make_directory(const std::string& name) const;
    void remove(const std::string& name) const;
    // Makes a symbolic link; false where the platform lets the process make
    // none (Windows without the privilege).
    [[nodiscard]] bool link(const std::string& name, const std::string& target) const;
    [[nodiscard]] std::string read(const std::string& name) const;
#ifndef _WIN32
    void make_fifo(const std::string& name) const;
    void make_socket(const std::string& name) const;
    // A character device; false where the process may not make one.
    [[nodiscard]] bool make_device(const std::string& name, unsigned major_number,
                                   unsigned minor_number) const;
#endif
    // Starts petpack, and sends it the signal as soon as ready() holds. On
    // Windows the process is terminated, with 128 + the signal's number as
    // its exit status.
    [[nodiscard]] RunResult run_interrupted(int signal_number, const std::function<bool()>& ready,
                                            const RunOptions& options = {}) const;
    // Starts a run and, as soon as ready() holds, stops it, does
    // `meanwhile`, and lets it go on. POSIX only.
    [[nodiscard]] RunResult run_paused(const RunOptions& options,
                                       const std::function<bool()>& ready,
                                       const std::function<void()>& meanwhile) const;
    [[nodiscard]] Snapshot snapshot() const;

    [[nodiscard]] RunResult run(const RunOptions& options = {}) const;
    // Starts a run and leaves it running.
    [[nodiscard]] Running launch(const RunOptions& options) const;
    // Starts `count` runs at once and waits for all of them.
    [[nodiscard]] std::vector<RunResult> run_together(std::size_t count) const;
    // Starts a run of each at once and waits for all of them.
    [[nodiscard]] std::vector<RunResult> run_together(const std::vector<RunOptions>& runs) const;

private:
    std::filesystem::path root_;    // holds the folder and the captured output
    std::filesystem::path folder_;  // where petpack runs
};

// A file held as a live run holds its temporary file, by this process, for
// as long as it lives: its lock taken (flock) on POSIX systems, and on
// Windows held open by another process without delete sharing.
class HeldAsLive {
public:
    explicit HeldAsLive(const std::filesystem::path& file);
    ~HeldAsLive();
    HeldAsLive(const HeldAsLive&) = delete;
    HeldAsLive& operator=(const HeldAsLive&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

#ifdef _WIN32
bool under_wine();
#else
// Whether the tests may run programs as another user: they run as root.
bool can_switch_user();
#endif

// The messages petpack prints, as bytes. The Japanese ones are Shift_JIS.
// "org.binがありません。"
inline constexpr std::string_view kNoTemplate =
    "org.bin\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
inline constexpr std::string_view kOutputOpenError = "OUT FILE OPEN ERROR";
inline constexpr std::string_view kFormatError = "org.bin FORMAT ERROR";
inline constexpr std::string_view kWriteError = "OUT FILE WRITE ERROR";
// "画像ファイルの<frame>番目がありません。"
std::string no_frame_message(std::size_t frame);

// The bytes a message is printed as: its text and the platform's newline.
std::string message_line(std::string_view text);

inline std::string file_entry(std::string_view bytes) { return "file:" + std::string(bytes); }

// Options that run petkit with these arguments.
RunOptions petkit(std::vector<std::string> arguments);

#ifdef PETPACK_KILL_AT_EXE
// The options with a crash put in (support/kill_at.cpp): the run is killed
// with SIGKILL at its `count`th system call of a kind ("rename", "open" or
// "fsync"), counting only those of a file named `name` where one is given,
// before that call is made. Linux only.
RunOptions killed_at(RunOptions options, std::string_view call, unsigned count,
                     std::string_view name = "");
#endif

// Runs the program the options name and expects it to print `out` on
// standard output and `err` on standard error, to end with `status`, and to
// leave the folder exactly as it was.
void expect_unchanged(const PetFolder& folder, const RunOptions& options, std::string_view out,
                      int status, std::string_view err = "");

// Runs petpack in the folder and expects success: nothing on standard
// output, `warnings` on standard error, exit status 0, and the folder as
// `expected` says.
void expect_success(const PetFolder& folder, const Snapshot& expected,
                    const RunOptions& options = {}, std::string_view warnings = "");

// The same, for a folder that is to be as it was but for pet.ZRV, which is to
// hold `pet`.
void expect_packed(const PetFolder& folder, std::string_view pet, const RunOptions& options = {},
                   std::string_view warnings = "");

// The line petpack writes on standard error for an input it packs all the
// same: "f03.bmp: 24 bits per pixel; the pet will ...".
std::string warning_line(std::string_view input, std::string_view found);

// Runs petpack in the folder and expects it to print `message` alone, end
// with exit status 1, and leave the folder exactly as it was.
void expect_failure(const PetFolder& folder, std::string_view message,
                    const RunOptions& options = {});

// Compares long byte strings, reporting the sizes and the first offset at
// which they differ instead of the bytes themselves.
testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual);
testing::AssertionResult same_folder(const Snapshot& expected, const Snapshot& actual);

}  // namespace pet::test
