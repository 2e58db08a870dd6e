# Turns the page's files into a C++ source file, so that petkit carries its
# page in itself. Takes PAGE (the folder of the page's files) and OUTPUT.
# index.html is served at "/", every other file at "/" and its name.
file(GLOB files RELATIVE ${PAGE} ${PAGE}/*.html ${PAGE}/*.css ${PAGE}/*.js)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(file ${files})
  file(READ ${PAGE}/${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "constexpr unsigned char kFile${index}[] = {${bytes}};\n")
  get_filename_component(extension ${file} LAST_EXT)
  if(extension STREQUAL ".html")
    set(type "text/html; charset=utf-8")
  elseif(extension STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  else()
    set(type "text/javascript; charset=utf-8")
  endif()
  if(file STREQUAL "index.html")
    set(path "/")
  else()
    set(path "/${file}")
  endif()
  string(APPEND entries "    {\"${path}\", \"${type}\", kFile${index}, sizeof kFile${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Made by embed_page.cmake from src/studio/page; not to be edited.
#include \"studio/page.hpp\"

#include <cstddef>

namespace studio {
namespace {

${arrays}
struct Entry {
    std::string_view path;
    std::string_view type;
    const unsigned char* bytes;
    std::size_t size;
};

constexpr Entry kEntries[] = {
${entries}};

}  // namespace

std::optional<PageFile> page_file(std::string_view path) {
    for (const Entry& entry : kEntries) {
        if (entry.path == path) {
            return PageFile{entry.type,
                            {reinterpret_cast<const char*>(entry.bytes), entry.size}};
        }
    }
    return std::nullopt;
}

}  // namespace studio
")
# Only a changed page makes petkit build again.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
