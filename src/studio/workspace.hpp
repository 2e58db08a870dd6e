// The folder the studio serves, and what the page may do to it: the same
// operations as petkit's commands and petpack, each answered as JSON in the
// page's language, and every change kept so that it can be undone. The
// changes are made one at a time on a thread of their own; state(),
// marker() and frame_png() are answered on another meanwhile.
//
// The workspace writes only the folder's twenty frame files, org.bin and
// pet.ZRV, by the names it knows, through the safe output file.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "messages/message.hpp"

namespace studio {

// An answer: its HTTP status and its JSON body.
struct Answer {
    int status = 200;
    std::string json;
};

// The largest file whose bytes the studio keeps to undo a change to it:
// many times a pet of the largest templates in use.
inline constexpr std::size_t kLargestKeptMiB = 16;
inline constexpr std::size_t kLargestKept = kLargestKeptMiB * 1024 * 1024;
// All that the changes kept for undo may hold, beyond the newest change:
// hundreds of changes of frames and pets of the usual sizes.
inline constexpr std::size_t kMostKeptInAll = 4 * kLargestKept;

class Workspace {
public:
    explicit Workspace(std::filesystem::path folder);

    // Changes whenever any of the files the page shows changes, by size or
    // time; cheap enough to poll.
    [[nodiscard]] std::string marker() const;

    Answer state(messages::Language language) const;
    // Frame k as a PNG, if it is a good frame.
    [[nodiscard]] std::optional<std::string> frame_png(std::size_t frame) const;

    Answer put_frame(std::size_t frame, std::string_view picture, std::string_view background,
                     messages::Language language);
    Answer put_picture(std::string_view name, std::string_view picture, std::string_view background,
                       messages::Language language);
    Answer put_sheet(std::string_view picture, std::string_view background, bool confirmed,
                     messages::Language language);
    Answer set_author(std::string_view text, messages::Language language);
    Answer pack(messages::Language language);
    Answer undo(messages::Language language);

private:
    // A file's content as kept for undo: its bytes, nothing where there is
    // no file, or why it cannot be kept (it cannot be read, is no regular
    // file, or is larger than kLargestKept).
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
    };
    using Change = std::vector<Saved>;

    [[nodiscard]] Content read(std::string_view name) const;
    [[nodiscard]] Saved save(std::string_view name) const;
    // Keeps a change that was made, with what it left in each file, and
    // lets the oldest go beyond kMostKeptInAll.
    void remember(Change change);
    [[nodiscard]] std::size_t kept_size() const;

    std::filesystem::path folder_;
    // Changed on the thread of changes only; how many there are is read by
    // the thread that answers the page.
    std::vector<Change> changes_;  // newest last
    std::atomic<std::size_t> undo_steps_{0};
};

}  // namespace studio
