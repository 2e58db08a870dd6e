// A file that is written whole or not at all, so that no run ever costs the
// user a file they had.
//
//   OutputFile output;
//   if (auto error = output.open(folder, name, options)) ...   cannot be written
//   output.write(bytes), output.copy_from(input, ...)          each checked
//   output.commit()                                            or discard()
//
// open() finds the target: the name in the folder, or the file a symbolic
// link there finally names, so that a link stays a link. A link is followed
// only where the kernel's protection of shared folders would follow it: in a
// sticky folder that anyone may write to (/tmp, a shared drop folder), only
// a link owned by the user running the program or by the folder's owner.
// That is decided here, whatever the system's own setting.
//
// An existing target must be a writable regular file, and is replaced only
// if the options allow it. A target that is a device or a FIFO is refused,
// or, where the options say so, written straight into as a plain overwrite
// would (petpack's pet.ZRV), and commit() then only closes it.
//
// Otherwise open() creates a temporary file beside the target (see
// temp_file.hpp). When it is to replace a file, the temporary file takes that
// file's permission bits and, where the process may set them, its owner and
// group, before anything is written; on Windows it takes its attributes at
// the commit. commit() then renames it over the target in one step: a file
// with other names (hard links) is replaced under this name only. Where
// replacing is not allowed, the rename refuses to replace a file that has
// appeared meanwhile, so that runs that overlap never replace each other's
// files unasked.
//
// On Windows the temporary file is held open with delete access, shared for
// reading only and marked for deletion, until it is renamed through that very
// handle: no other program can open it in between, keep it alive or stand in
// the way of the rename. A target another program holds open makes the
// rename fail before anything has moved; that is FileError::busy, after half
// a second of retries.
//
// Whenever open() or commit() fails, or the output is discarded, no temporary
// file remains and the target is as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "files/folder.hpp"
#include "files/input.hpp"

namespace pet {

// How a copy ended: its error, and whether reading the input failed (else
// writing the output did).
struct CopyResult {
    std::error_code error;
    bool reading = false;
};

struct OutputOptions {
    bool replace = false;             // an existing target may be replaced
    bool write_into_special = false;  // a device or FIFO target is written into
    // Where set, every byte written is kept here too: what the file holds
    // once committed, without reading it back (another program may have
    // written it since).
    std::string* record = nullptr;
    // Where set, called once the whole file is written and on the disk,
    // before it takes the target's name; its error fails the commit, and
    // nothing is changed.
    std::function<std::error_code()> before_commit = nullptr;
    // Where false, commit() leaves the rename to be put on the disk by the
    // caller's Folder::sync() of the folder it opened with, as a set of
    // files does once after its last rename. A target that a link puts in
    // another folder has that folder synced all the same.
    bool sync_folder = true;
};

class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    [[nodiscard]] std::error_code open(const Folder& folder, std::string_view name,
                                       const OutputOptions& options);
    [[nodiscard]] std::error_code write(std::string_view bytes);
    // Writes `count` 00 bytes, as a hole where the file system keeps one.
    [[nodiscard]] std::error_code skip(std::uint64_t count);
    // Copies `size` bytes of the input from `offset` on. Where both are
    // files, the copy is made by the system (no bytes pass through the
    // process) and a hole in the input stays a hole.
    [[nodiscard]] CopyResult copy_from(const InputFile& input, std::uint64_t offset,
                                       std::uint64_t size);
    // An undoable commit keeps a new file it made armed for removal, by
    // undo() or by a signal, until settle().
    enum class Commit { final, undoable };
    [[nodiscard]] std::error_code commit(Commit kind = Commit::final);
    void discard();

    // Whether a file stood at the target when it was opened.
    [[nodiscard]] bool replaces() const;
    std::error_code undo();
    void settle();

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

// Makes the bytes the whole content of the file, through an OutputFile.
std::error_code write_whole_file(const Folder& folder, std::string_view name,
                                 std::string_view bytes, const OutputOptions& options);
// The same for the file at a path, in the folder it names.
std::error_code write_whole_file(const std::filesystem::path& path, std::string_view bytes,
                                 const OutputOptions& options);

}  // namespace pet
