#include "files/errors.hpp"

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pet {
namespace {

class FileErrorCategory : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "pet file"; }
    [[nodiscard]] std::string message(int condition) const override {
        switch (static_cast<FileError>(condition)) {
            case FileError::missing:
                return "missing";
            case FileError::folder:
                return "a folder";
            case FileError::not_regular_file:
                return "not a regular file";
            case FileError::not_folder:
                return "not a folder";
            case FileError::exists:
                return "already there";
            case FileError::link_refused:
                return "a link that may not be followed";
            case FileError::busy:
                return "held by another program";
            case FileError::changed:
                return "changed while it was read";
        }
        return "unknown";
    }
};

}  // namespace

const std::error_category& file_error_category() {
    static const FileErrorCategory category;
    return category;
}

std::error_code last_system_error() {
#ifdef _WIN32
    return {static_cast<int>(GetLastError()), std::system_category()};
#else
    return {errno, std::generic_category()};
#endif
}

}  // namespace pet
