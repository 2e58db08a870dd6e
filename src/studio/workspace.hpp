// The folder the studio serves, and what the page may do to it: the same
// operations as petkit's commands and petpack, each answered as JSON in the
// page's language, and every change kept in the undo journal so that it can
// be undone. The changes are made one at a time on a thread of their own;
// state(), marker() and frame_png() are answered on another meanwhile.
//
// The workspace writes only the folder's twenty frame files, org.bin and
// pet.ZRV, by the names it knows, through the safe output file, and only
// where what it replaces can be kept to undo the change.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_set.hpp"
#include "format/frame.hpp"
#include "kit/import.hpp"
#include "messages/message.hpp"
#include "studio/journal.hpp"

namespace studio {

// An answer: its HTTP status and its JSON body.
struct Answer {
    int status = 200;
    std::string json;
};

// What a request that changes the folder brings beside its body.
struct Asked {
    messages::Language language = messages::Language::english;
    // The page's name for the user's action the request is part of: the
    // requests of one action are undone as one.
    std::string action;
    // RRGGBB, the colour to lay pixels that are not opaque over, or empty.
    std::string background;
};

// The largest file whose bytes the studio keeps to undo a change to it:
// many times a pet of the largest templates in use.
inline constexpr std::size_t kLargestKeptMiB = 16;
inline constexpr std::size_t kLargestKept = kLargestKeptMiB * 1024 * 1024;

class Workspace {
public:
    explicit Workspace(std::filesystem::path folder);

    // Where an undo journal that could not be trusted was set aside.
    [[nodiscard]] const std::optional<std::filesystem::path>& journal_set_aside() const {
        return set_aside_;
    }

    // Changes whenever any of the files the page shows changes, the
    // pictures beside the frames too, or the undo steps; cheap enough to
    // poll.
    [[nodiscard]] std::string marker() const;

    Answer state(messages::Language language) const;
    // Frame k as a PNG, if it is a good frame.
    [[nodiscard]] std::optional<std::string> frame_png(std::size_t frame) const;

    // A picture for frame k; its file's name, for what is said of it.
    Answer put_frame(std::size_t frame, std::string_view name, std::string_view picture,
                     const Asked& asked);
    // A picture for the frame its name names (f01.png, R02.GIF).
    Answer put_picture(std::string_view name, std::string_view picture, const Asked& asked);
    // A picture of all twenty frames, or of the four of the direction
    // `row`; or, where `json_size` is not 0, an Aseprite sheet's JSON (its
    // first json_size bytes) and its picture. Unconfirmed, it says which
    // files it would replace and writes nothing.
    Answer put_sheet(std::string_view body, std::size_t json_size, std::optional<std::size_t> row,
                     bool confirmed, const Asked& asked);
    // The frames of the pictures beside them (f01.png), those listed or all
    // whose frames are missing or older than their pictures.
    Answer make_frames(const std::vector<std::size_t>& frames, const Asked& asked);
    // Each of the direction `from`'s four frames flipped left to right, as
    // the direction `to`'s. Unconfirmed, it says which files it would
    // replace and writes nothing.
    Answer mirror(std::size_t from, std::size_t to, bool confirmed, const Asked& asked);
    // The twenty frames in one palette, every pixel keeping its colour.
    Answer unify_palettes(const Asked& asked);
    // The frames as an animated GIF or APNG, one direction's or all five
    // side by side; or why not, as an answer.
    struct Animation {
        std::optional<std::string> bytes;
        Answer refusal;
    };
    Animation animation(std::optional<std::size_t> row, std::size_t fps, std::size_t scale,
                        bool gif, messages::Language language) const;
    Answer set_author(std::string_view text, const Asked& asked);
    Answer pack(const Asked& asked);
    Answer undo(messages::Language language);
    // The page's language the user chose, kept for the folder's next runs.
    Answer choose_language(messages::Language language);

private:
    struct Background;
    [[nodiscard]] Content read(std::string_view name) const;
    [[nodiscard]] Saved save(std::string_view name) const;
    // The colour pictures that are not opaque are laid over where the page
    // named none: the pet's own, or the one chosen for this folder before.
    [[nodiscard]] std::optional<Background> fallback_background() const;
    void remember(const std::optional<pet::Colour>& chosen);
    // A picture as a frame, laid over the colour the page named; where it
    // has pixels that are not opaque and none was named, over the folder's
    // background, sought once for all the pictures of a request in
    // `fallback`. `wants_background` stays set where there is none.
    [[nodiscard]] kit::Imported import_frame(
        std::string_view picture, const std::optional<pet::Colour>& named,
        std::optional<std::optional<Background>>& fallback) const;
    // Keeps a change in the journal, before it is made.
    [[nodiscard]] std::error_code keep(Change change);
    // Writes frames from pictures as one change, answering also for
    // `refusals`, what was refused before any picture was read.
    Answer write_frames(const std::vector<std::pair<std::size_t, std::string>>& pictures,
                        const Asked& asked, std::vector<messages::Message> refusals = {});
    // Writes a set of files as one change of that kind, kept with what they
    // hold in the journal before the first replaces anything; the answer
    // where it fails.
    std::optional<Answer> write_change(std::vector<pet::FileToWrite> files, ChangeKind kind,
                                       const Asked& asked);
    void summarize_undo();

    std::filesystem::path folder_;
    std::optional<std::filesystem::path> set_aside_;
    Journal journal_;  // the thread of changes' alone
    // What the thread that answers the page reads of the journal.
    struct UndoSummary {
        std::size_t steps = 0;
        std::optional<messages::Message> next;  // what the next undo takes back
    };
    mutable std::mutex summary_mutex_;
    UndoSummary summary_;
};

}  // namespace studio
