// What one of the user's actions would do to a pet's folder, found before
// anything is written: the files it would write and which of them stand
// there already, what it made of what, what it refused and why, and the
// folder's files it read. Each action of actions/ makes one; petkit's
// command prints it and writes it, the studio answers it as JSON and writes
// it with undo. A plan writes nothing itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_set.hpp"
#include "files/folder.hpp"
#include "format/frame.hpp"
#include "messages/message.hpp"

namespace kit {

// The colour pixels that are not opaque are laid over where none was
// named, and what is said of it after the line that tells what was made
// (Id::how_over_pet_background: "...; ... laid over the pet's background").
struct Background {
    pet::Colour colour;
    messages::Id how = messages::Id::none;
};

// Asked at most once in an action, when a picture with pixels that are not
// opaque is met and no colour was named: the colour to lay them over, or
// nothing where none can be had.
using BackgroundQuestion = std::function<std::optional<Background>()>;

// A file given to an action: its name as it is said, and its bytes, or why
// it could not be read (the words that follow its name).
struct GivenFile {
    std::string shown;
    std::optional<std::string> bytes;
    messages::Message why_not;
};

// What an action refused, and why.
struct Refusal {
    // The file refused, as shown; empty for the action's own source or the
    // folder's frames.
    std::string source;
    // The frame it concerns: the part of a source of several that was to
    // be it, or the folder's frame that is missing or not right.
    std::optional<std::size_t> frame;
    // The words that follow the file's name, or the frame's, where one is
    // named; else the whole refusal.
    messages::Message why;
};

// A frame made of a picture of its own.
struct FrameMade {
    std::string target;     // the frame image's name in the folder
    std::string source;     // the picture's name, as shown
    messages::Message how;  // how its pixels and colours were kept
    // Whether its pixels that are not opaque were laid over the colour the
    // background question gave (Plan::background).
    bool over_background = false;
};

// A file of the folder an action read, as it was when read: what is written
// was made of it, so it must be so still when the plan is written.
struct FileRead {
    std::string name;
    pet::Stamp stamp;
    // A digest of its bytes, where the action read it whole: a rewrite
    // within one tick of the clock, to the same size, shows too.
    std::optional<std::uint64_t> digest;
    // The file made of it alone, where only one is (a frame of its picture);
    // empty where the whole plan is made of it.
    std::string made_into;
};

// A digest of bytes, to tell one content from another that replaced it.
std::uint64_t content_digest(std::string_view bytes);

// The files read that are no longer as they were read: what was made of
// them is not what they hold now.
std::vector<std::string> changed_since_read(const pet::Folder& folder,
                                            const std::vector<FileRead>& read);

struct Plan {
    std::vector<pet::FileToWrite> files;  // written together, each in full
    std::vector<std::string> replaces;    // those of them that stand there already
    std::vector<FrameMade> made;          // where the frames are of pictures of their own
    // What the action does as a whole, where it says so: the shape a sheet
    // was read as, the palette the frames now share.
    std::optional<messages::Message> how;
    // What the user is told beside it, each a line of its own: a direction
    // no tag names, tags not used, colours kept apart from palette entry 0.
    std::vector<messages::Message> notes;
    std::vector<Refusal> refused;
    // Pictures refused for pixels that are not opaque alone, for which no
    // colour was named and the question found none, as shown.
    std::vector<std::string> wanting_background;
    // The colour the question gave, where it was asked and answered.
    std::optional<Background> background;
    std::vector<FileRead> read;

    // Notes that the action reads the file of that name: called before it
    // is read, so that a change made while it is read shows.
    void reads(const pet::Folder& folder, std::string_view name);
    // Adds a file to write, noting whether it replaces one.
    void writes(const pet::Folder& folder, pet::FileToWrite file);
    void writes(const pet::Folder& folder, std::string name, std::string bytes);
};

}  // namespace kit
