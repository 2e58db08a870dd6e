// Several files written together or not at all: each is opened and written
// in full before the first is put in place, so that a file that cannot be
// written is found while nothing has changed. When putting one in place
// fails, the new files put in place before it are removed again; the files
// they replaced cannot be had back, and are named.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "files/folder.hpp"
#include "files/output_file.hpp"

namespace pet {

struct FileToWrite {
    std::string name;
    // Writes the file's whole content into its output.
    std::function<std::error_code(OutputFile& output)> write;
    // Where set, every byte written is kept here too (see OutputOptions).
    std::string* record = nullptr;
};

struct SetWritten {
    std::error_code error;
    std::size_t failed = 0;             // the file that could not be written
    std::vector<std::size_t> replaced;  // files it had replaced already
    std::vector<std::size_t> kept;      // new files it could not remove again
};

// `before_commit`, where given, is called once every file is written and on
// the disk, before the first takes its name; its error fails them all, and
// nothing is changed. `committed`, where given, is called with each file's
// index as soon as it has taken its name. The folder is synced once, after
// the last rename, not after each.
SetWritten write_together(const Folder& folder, const std::vector<FileToWrite>& files,
                          const OutputOptions& options,
                          const std::function<std::error_code()>& before_commit = nullptr,
                          const std::function<void(std::size_t)>& committed = nullptr);
// The same into the folder at `path`, made (with any missing parents) where
// it is missing, and removed again unless the files are written.
SetWritten write_together(const std::filesystem::path& path, const std::vector<FileToWrite>& files,
                          const OutputOptions& options);

}  // namespace pet
