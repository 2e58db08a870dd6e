// Why a file could not be read or written, as values: the system's own error
// codes, and the conditions below that are this program's decisions.
#pragma once

#include <string_view>
#include <system_error>

namespace pet {

enum class FileError {
    missing = 1,       // nothing at the name
    folder,            // a folder where a file belongs
    not_regular_file,  // a device, a FIFO or a socket where a file belongs
    not_folder,        // a file where a folder belongs
    exists,            // the target is there, and replacing was not asked for
    link_refused,      // a link another user may have planted (see OutputFile)
    busy,              // another program holds the target
    changed,           // an input changed while it was read
    // Names Windows will not keep as given (see windows_name_fault):
    name_end,     // it ends in a dot or a space
    name_device,  // it names a device: CON, NUL, COM1.txt
    name_colon,   // it holds a ':', which names another stream of a file
};

// Why Windows would not keep `name` as a file's or a folder's name, or
// nothing. Reached by its \\?\ form, such a name is made all the same, but
// Explorer cannot open it, and a device's name is no file at all.
std::error_code windows_name_fault(std::string_view name);

const std::error_category& file_error_category();

inline std::error_code make_error_code(FileError error) {
    return {static_cast<int>(error), file_error_category()};
}

inline std::error_condition make_error_condition(FileError error) {
    return {static_cast<int>(error), file_error_category()};
}

// The error of the last system call that failed: errno, or GetLastError().
std::error_code last_system_error();

#ifdef _WIN32
// A Windows error code, as the POSIX error it means where there is one.
std::error_code windows_error(unsigned long error);
#endif

}  // namespace pet

template <>
struct std::is_error_code_enum<pet::FileError> : std::true_type {};
