// A file that is written whole or not at all, so that a failed run never
// costs the user the file they already have.
//
//   OutputFile output;
//   if (!output.open(name)) ...       the file cannot be written
//   write to output.stream(), checking each write
//   output.commit()                   or discard(), or let it go out of scope
//
// open() follows symbolic links from the name to the file they finally name
// (the target), so that a link stays a link. An existing target must be
// writable, and a folder never is. It then creates a temporary file in the
// target's folder, exclusively (never opening an existing file or following a
// link) and under a short name of its own, so that neither a concurrent run
// nor one left over by an interrupted run is touched and a long target name
// leaves room for it. When it is to replace a file, the temporary file gets
// that file's permission bits and, where the process may set them, its owner
// and group, before anything is written to it. commit() flushes and closes it,
// checking both, and renames it over the target in one step. A file with
// other names (hard links) is thus replaced under this name only.
//
// A target that exists and is no regular file (a device, a FIFO) is not
// replaced: it is opened and written straight into, as a plain overwrite
// would, and commit() only flushes and closes it.
//
// When open() or commit() fails, or the output is discarded, no temporary
// file remains and the target is as it was. A signal that ends the process
// (SIGHUP, SIGINT, SIGTERM) removes the temporary file first. On Windows the
// temporary file is held marked for deletion until the commit, so it goes with
// the process however that ends.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace pet {

class OutputFile {
public:
    enum class Commit {
        done,
        write_failed,
        target_busy,  // Windows: another program holds the target open
    };

    OutputFile() = default;
    ~OutputFile() { discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    [[nodiscard]] bool open(const std::filesystem::path& name);
    [[nodiscard]] std::FILE* stream() const { return stream_; }
    [[nodiscard]] Commit commit();
    void discard();

private:
    void remove_temp();

    std::FILE* stream_ = nullptr;
    bool direct_ = false;    // writing straight into a target that is no regular file
    bool replaces_ = false;  // a file stands at the target
    std::filesystem::path target_;
    std::filesystem::path temp_;
    int directory_ = -1;  // POSIX: the target's folder, open, in which temp_ is named
    int pending_ = -1;    // POSIX: the slot through which a signal removes temp_
};

// Makes the bytes the whole content of the file named, through an
// OutputFile; false, with the file as it was, if that cannot be done.
bool write_whole_file(const std::filesystem::path& name, std::string_view bytes);

}  // namespace pet
