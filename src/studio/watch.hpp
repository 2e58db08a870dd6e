// What tells the page that the folder changed, cheaply enough to poll: a
// file's version, and the folder's marker.
#pragma once

#include <string>
#include <string_view>

#include "files/folder.hpp"
#include "studio/served_folder.hpp"

namespace studio {

// Changes whenever the file at the name does, or its absence.
std::string version(const pet::Folder& folder, std::string_view name);

// Changes whenever any of the files the page shows changes, the pictures
// beside the frames and the drawing too, or the steps of undo.
std::string marker(const ServedFolder& served);

}  // namespace studio
