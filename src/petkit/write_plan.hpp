// What every petkit command that writes into a pet's folder does with the
// plan its kit action made: the refusals and the pictures waiting for a
// background said, then the files written together, never over a file
// that is there unless --force says so.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/folder.hpp"
#include "kit/plan.hpp"

namespace petkit {

// How a refusal to replace names the files: as the files of a folder the
// command names ("out already holds f02.bmp and b04.bmp"), or each by its
// path ("out/l01.bmp and out/l03.bmp are already there").
enum class Naming { in_folder, as_paths };

// Removes the temporary files that runs killed outright left in the folder a
// command is about to write into, and says so in one line where there were
// any.
void tidy_folder(const pet::Folder& folder);

// Says that the pictures want a background none could be found for.
void say_wanting_background(const std::vector<std::string>& pictures);

// Writes the plan's files into the folder at `path` together: the open
// `folder`, or where it is not open, the folder the path names, made where
// it is missing. Where a file is there already and `force` is not given,
// or where they cannot be written, says why, writes nothing and returns
// false.
bool write_plan(const kit::Plan& plan, const pet::Folder& folder, const std::filesystem::path& path,
                bool force, Naming naming);

}  // namespace petkit
