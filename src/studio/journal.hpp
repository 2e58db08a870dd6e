// The studio's undo journal: every change the page made to the folder, with
// what each file held before it and what the change left in it, so that
// undo can put back the one and tell by the other a file changed since.
//
// It lives in the user's own state folder ($XDG_STATE_HOME or
// ~/.local/state, %LOCALAPPDATA% on Windows; then petkit/studio/ and a name
// made of the pet folder's path), never in the pet's folder, so that undo
// outlives the studio: closed, killed, or the machine restarted. Each change
// is a folder numbered in the order of the changes, holding each file's
// content before and after it, then change.json, which names them with their
// sizes and CRCs. The entry is put on the disk as one, before the change
// touches the pet's folder: each file synced once as it is written,
// change.json last, then the entry's folder and the folder that holds it
// (which its making changed). A change without its change.json was never
// made. Beside it, `committed` lists each file as it takes its name in the
// pet's folder, so that undo after a crash knows a file the change never
// wrote from one a person changed since; an entry kept before there was
// such a list has every file written. A journal that is damaged, or that
// was kept for another folder of that name, is set aside, never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "files/folder.hpp"

namespace studio {

// A file's content as kept for undo: its bytes, or nothing where there is
// no file; or why it cannot be kept (it cannot be read, is no regular
// file, or is larger than the studio keeps).
struct Content {
    std::error_code error;
    std::optional<std::string> bytes;

    [[nodiscard]] bool same_as(const Content& other) const {
        return !error && !other.error && bytes == other.bytes;
    }
};

// A file as it was before a change and as the change left it.
struct Saved {
    std::string name;
    Content before;
    Content after;
    bool committed = false;  // the change's write of it took its name
};

enum class ChangeKind { frames, sheet, author, pack, mirror, palette, drawing, last = drawing };

struct Change {
    std::string action;  // the page's name for the user's action it is part of
    ChangeKind kind = ChangeKind::frames;
    std::int64_t time = 0;  // when it was made, in seconds since 1970
    std::vector<Saved> files;
    // The drawing program's file the frames were made of (a drawing's
    // change alone), by its name in the pet's folder.
    std::string source;
};

// All that the changes kept may hold: hundreds of changes of frames and pets
// of the usual sizes. The oldest go past it; the newest stays.
inline constexpr std::size_t kMostKeptMiB = 64;
inline constexpr std::size_t kMostKept = kMostKeptMiB * 1024 * 1024;

class Journal {
public:
    // The journal of the pet's folder, opened or made; kept in memory alone
    // where no state folder can be had. A journal that cannot be trusted is
    // set aside, and `set_aside` says where it went.
    Journal(const pet::Folder& pet_folder, std::optional<std::filesystem::path>& set_aside);

    // Keeps a change, on the disk and synced, before it is made. Nothing
    // is kept, and the change must not be made, where this fails.
    [[nodiscard]] std::error_code add(Change change);

    [[nodiscard]] const std::vector<Change>& changes() const { return changes_; }  // newest last

    // Notes that the newest change's file of that index was written: it took
    // its name in the pet's folder. Not synced: the pet's folder is, after
    // its renames, and a note lost to a power cut is made good by undo,
    // which finds the file as the change left it.
    void note_committed(std::size_t file);

    // Forgets the newest change, once undone; or keeps only the files of it
    // still to undo.
    void forget_newest();
    [[nodiscard]] std::error_code keep_newest(std::vector<Saved> files);

    // What the user chose for the folder: the colour pixels that are not
    // opaque are laid over (RRGGBB), the page's language ("ja" or "en"), and
    // whether the frames are made again at each save of its drawing.
    // Read by the thread that answers while the thread of changes may set
    // them.
    [[nodiscard]] std::optional<std::string> background() const;
    void remember_background(const std::string& colour);
    [[nodiscard]] std::optional<std::string> language() const;
    void remember_language(const std::string& language);
    [[nodiscard]] bool follow() const;
    void remember_follow(bool on);

private:
    [[nodiscard]] std::error_code write_entry(std::uint64_t number, const Change& change) const;
    void remove_entry(std::uint64_t number) const;
    [[nodiscard]] std::size_t kept_size() const;
    [[nodiscard]] std::optional<std::string> chosen(const std::optional<std::string>& kept) const;
    void choose(std::optional<std::string>& kept, const char* file, const std::string& value);

    std::optional<std::filesystem::path> root_;  // on the disk, where it is
    std::vector<Change> changes_;
    std::vector<std::uint64_t> numbers_;  // of each change's folder
    std::uint64_t next_number_ = 1;
    mutable std::mutex chosen_mutex_;
    std::optional<std::string> background_;
    std::optional<std::string> language_;
    std::optional<std::string> follow_;
};

}  // namespace studio
