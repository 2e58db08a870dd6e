#include "files/errors.hpp"

#include <algorithm>
#include <cctype>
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
            case FileError::name_end:
                return "a name that ends in a dot or a space";
            case FileError::name_device:
                return "a device's name";
            case FileError::name_colon:
                return "a name with a colon";
        }
        return "unknown";
    }
};

}  // namespace

std::error_code windows_name_fault(std::string_view name) {
    if (!name.empty() && (name.back() == '.' || name.back() == ' ') && name != "." &&
        name != "..") {
        return make_error_code(FileError::name_end);
    }
    if (name.find(':') != std::string_view::npos) {
        return make_error_code(FileError::name_colon);
    }
    // A device's name is one whatever follows its first dot, in any case.
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (char& c : stem) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The ports are numbered with a digit, 0 among them, or with a
    // superscript one, two or three (¹ ² ³, in UTF-8 C2 B9, C2 B2, C2 B3).
    const std::string_view number =
        std::string_view(stem).substr(std::min<std::size_t>(3, stem.size()));
    const bool port = stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0;
    const bool numbered =
        port && ((number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
                 number == "\xc2\xb9" || number == "\xc2\xb2" || number == "\xc2\xb3");
    if (numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
        return make_error_code(FileError::name_device);
    }
    return {};
}

const std::error_category& file_error_category() {
    static const FileErrorCategory category;
    return category;
}

// Windows' codes, where they mean what a POSIX error means, as that error,
// so that the reasons a message gives are the same on every system. The
// compiler's own table does not translate them.
#ifdef _WIN32
std::error_code windows_error(unsigned long error) {
    struct Same {
        DWORD windows;
        std::errc posix;
    };
    static constexpr Same kSame[] = {
        {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
        {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
        {ERROR_ACCESS_DENIED, std::errc::permission_denied},
        {ERROR_DISK_FULL, std::errc::no_space_on_device},
        {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
        {ERROR_WRITE_PROTECT, std::errc::read_only_file_system},
        {ERROR_FILE_EXISTS, std::errc::file_exists},
        {ERROR_ALREADY_EXISTS, std::errc::file_exists},
        {ERROR_DIRECTORY, std::errc::not_a_directory},
        {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long},
    };
    for (const Same& same : kSame) {
        if (same.windows == error) {
            return std::make_error_code(same.posix);
        }
    }
    return {static_cast<int>(error), std::system_category()};
}
#endif

std::error_code last_system_error() {
#ifdef _WIN32
    return windows_error(GetLastError());
#else
    return {errno, std::generic_category()};
#endif
}

}  // namespace pet
