// The page's files, embedded in petkit when it is built (page/ and
// embed_page.cmake).
#pragma once

#include <optional>
#include <string_view>

namespace studio {

struct PageFile {
    std::string_view content_type;
    std::string_view bytes;
};

// The file the page serves at this path ("/", "/studio.js"), if any.
std::optional<PageFile> page_file(std::string_view path);

}  // namespace studio
