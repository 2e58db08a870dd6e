// The user's action "split": the twenty frames of one picture that holds
// them (a sheet, a strip, an animated GIF; see split.hpp), or with a row the
// four of one direction; or those an Aseprite sheet's JSON gives, from the
// picture it names. petkit split writes them into a folder; the studio, of a
// sheet dropped on the page.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "files/folder.hpp"
#include "format/frame.hpp"
#include "kit/plan.hpp"

namespace kit {

struct SheetToSplit {
    GivenFile file;
    // Whether the file is an Aseprite sheet's JSON; then `picture_named`
    // gives the picture it names, by that name.
    bool json = false;
    std::function<GivenFile(const std::string& name)> picture_named;
};

// The sheet is read once: a refusal of the whole is Plan::refused with no
// frame; of a part, with the frame it was for. Where every part refused was
// refused for pixels that are not opaque alone and no colour was named, the
// question is asked once; where it gives none, the sheet waits for a colour
// (Plan::wanting_background). Plan::how says what the sheet was read as.
// The folder may be one that is not there yet: then no file stands there.
Plan plan_split(const pet::Folder& folder, const SheetToSplit& sheet,
                std::optional<std::size_t> row, const std::optional<pet::Colour>& named,
                const BackgroundQuestion& ask);

}  // namespace kit
