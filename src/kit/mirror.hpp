// A row's frames flipped left to right, as the frames of another row: what
// petkit mirror writes, four frame images written together.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/file_set.hpp"
#include "files/folder.hpp"
#include "format/frame.hpp"
#include "messages/message.hpp"

namespace kit {

// The picture flipped left to right: each row's indices in the other
// order, the palette as it was.
pet::Picture flipped(const pet::Picture& picture);

struct Mirrored {
    // The frames of the row flipped that are missing or not right, each
    // named; nothing else then.
    std::vector<messages::Message> problems;
    // The other row's four frame images, each its step of the row flipped.
    std::vector<pet::FileToWrite> files;
    // Which of those are there already.
    std::vector<std::string> existing;
};
Mirrored mirror_row(const pet::Folder& folder, std::size_t from, std::size_t to);

}  // namespace kit
