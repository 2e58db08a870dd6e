// Undo: every change the studio makes is kept in the journal (journal.hpp)
// before it is made, with what its files held before and what it left in
// them, and taken back a step at a time, newest first. A step is the
// changes of one action of the page's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/file_set.hpp"
#include "files/folder.hpp"
#include "messages/message.hpp"
#include "studio/journal.hpp"

namespace studio {

// The largest file whose bytes the studio keeps to undo a change to it:
// many times a pet of the largest templates in use.
inline constexpr std::size_t kLargestKeptMiB = 16;
inline constexpr std::size_t kLargestKept = kLargestKeptMiB * 1024 * 1024;

// A file that cannot be kept to undo a change to it, and why: it cannot be
// read, is no regular file, or is larger than kLargestKept (file_too_large).
struct NotKept {
    std::string name;
    std::error_code error;
};

class Undo {
public:
    // The journal of the folder; `set_aside` says where a journal that could
    // not be trusted went.
    Undo(const pet::Folder& folder, std::optional<std::filesystem::path>& set_aside);

    // What the page shows of undo: the steps, and what the next takes back.
    // Read by the thread that answers while the thread of changes changes it.
    struct Summary {
        std::size_t steps = 0;
        std::optional<messages::Message> next;
    };
    [[nodiscard]] Summary summary() const;

    // What the user chose for the folder, kept beside the journal.
    [[nodiscard]] const Journal& choices() const { return journal_; }
    Journal& choices() { return journal_; }

    // Writes the files together as one change of that kind, kept in the
    // journal, with what they hold before and after, once all are written
    // and before the first replaces anything. Where a file cannot be kept,
    // nothing is written.
    //
    // Just before the first file replaces anything, each file is checked to
    // be as it was when its bytes were kept, and `changed_sources` (where
    // given) names the files the change was made of that changed since they
    // were read: where any did, nothing is written (FileError::changed), and
    // `changed` names them, so that no one's save is overwritten by what
    // was made of what it held before. A drawing's change names the file it
    // was made of (`source`).
    struct Written {
        std::optional<NotKept> not_kept;
        pet::SetWritten set;
        std::vector<std::string> changed;
        [[nodiscard]] bool done() const { return !not_kept && !set.error; }
    };
    using ChangedSources = std::function<std::vector<std::string>()>;
    Written write(std::vector<pet::FileToWrite> files, ChangeKind kind, const std::string& action,
                  const ChangedSources& changed_sources = nullptr, const std::string& source = {});

    // The same for a file something else writes (the packing run): what it
    // holds is read now; `record` and `before_commit` go into its output's
    // options, and failed() is called where the writing fails.
    class Step {
    public:
        Step(Undo& undo, const std::vector<std::string>& names, ChangeKind kind,
             const std::string& action, const std::string& source = {});
        [[nodiscard]] const std::optional<NotKept>& not_kept() const { return not_kept_; }
        std::string* record(std::size_t file) { return &contents_[file]; }
        // Fails (FileError::changed) where a file changed since its bytes
        // were kept, or `changed` names any file: nothing is kept then.
        std::error_code before_commit(std::vector<std::string> changed = {});
        [[nodiscard]] const std::vector<std::string>& changed() const { return changed_; }
        // Notes that the file of that index took its name.
        void committed(std::size_t file);
        // Keeps only what was replaced before the failure, to undo it.
        void failed(const std::vector<std::size_t>& replaced);

    private:
        Undo& undo_;
        Change change_;
        std::vector<std::string> contents_;
        std::vector<pet::Stamp> stamps_;  // each file's, taken before its bytes were kept
        std::vector<std::string> changed_;
        std::optional<NotKept> not_kept_;
        bool kept_ = false;
    };

    // Undoes the newest step: each file back as it was before, or gone
    // again where there was none; a file changed since the change wrote it
    // is newer work, and stays; a file a change cut short never wrote is
    // left as it is, and named nowhere.
    struct TakenBack {
        std::vector<std::string> back;  // sorted
        std::vector<std::string> gone;
        std::vector<std::string> kept;
        std::optional<messages::Message> what;  // what the step was: "the pack at 12:04"
        std::optional<NotKept> failed;          // the file that could not be put back
    };
    TakenBack take_back();

private:
    // What the folder's file holds, as undo keeps it.
    [[nodiscard]] Content read(std::string_view name) const;
    [[nodiscard]] std::error_code keep(Change change);
    void summarize();

    const pet::Folder& folder_;
    Journal journal_;  // the thread of changes' alone, but for the choices
    mutable std::mutex summary_mutex_;
    Summary summary_;
};

}  // namespace studio
