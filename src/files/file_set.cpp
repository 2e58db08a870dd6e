/*
 * Writes several files into one folder as a set. Each file is opened and written first, and then
 * an optional before_commit check runs. Only after that is each file renamed into place. If any
 * step fails, the files already committed are undone and the rest are discarded, and SetWritten
 * reports which index failed and which files were replaced or kept.
 */
#include "files/file_set.hpp"

#include <memory>

namespace pet {

SetWritten write_together(const Folder& folder, const std::vector<FileToWrite>& files,
                          const OutputOptions& options,
                          const std::function<std::error_code()>& before_commit,
                          const std::function<void(std::size_t)>& committed_one) {
    SetWritten written;
    std::vector<std::unique_ptr<OutputFile>> outputs;
    for (const FileToWrite& file : files) {
        auto output = std::make_unique<OutputFile>();
        OutputOptions own = options;
        own.record = file.record;
        // The folder is synced once after every rename, not once for each file.
        own.sync_folder = false;
        written.error = output->open(folder, file.name, own);
        if (!written.error) {
            written.error = file.write(*output);
        }
        if (written.error) {
            // Every earlier output was pushed, so this is the failing file's index: a failure on
            // the third file gives 2.
            written.failed = outputs.size();
            return written;
        }
        outputs.push_back(std::move(output));
    }
    if (before_commit) {
        if (auto error = before_commit()) {
            written.error = error;
            return written;
        }
    }
    std::size_t committed = 0;
    for (; committed < outputs.size(); ++committed) {
        OutputFile& output = *outputs[committed];
        // Asked before the commit, so it describes the target as it was before this rename.
        const bool replaces = output.replaces();
        if (auto error = output.commit(OutputFile::Commit::undoable)) {
            written.error = error;
            written.failed = committed;
            break;
        }
        if (replaces) {
            written.replaced.push_back(committed);
        }
        if (committed_one) {
            committed_one(committed);
        }
    }
    // The renames last once the folder is on the disk. Its failure changes
    // nothing of what is now in place, so it is not reported.
    if (committed != 0) {
        (void)folder.sync();
    }
    // Example: with four files where the commit of index 2 fails, committed is 2, so 0 and 1 are
    // undone and 2 and 3 are discarded. kept records each index whose undo() returns true.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!written.error) {
            outputs[i]->settle();
        } else if (i < committed) {
            if (outputs[i]->undo()) {
                written.kept.push_back(i);
            }
        } else {
            outputs[i]->discard();
        }
    }
    return written;
}

SetWritten write_together(const std::filesystem::path& path, const std::vector<FileToWrite>& files,
                          const OutputOptions& options) {
    // Missing folders are made first, and keep() is called only when the whole set was written.
    MadeFolders made;
    SetWritten written;
    written.error = made.make(path);
    Folder folder;
    if (!written.error) {
        folder = Folder::open(path, written.error);
    }
    if (!written.error) {
        written = write_together(folder, files, options);
    }
    if (!written.error) {
        made.keep();
    }
    return written;
}

}  // namespace pet
