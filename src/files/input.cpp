#include "files/input.hpp"

#include <sys/stat.h>

#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace petpack {

#ifdef _WIN32

// A name in a folder can only be a file or a folder here, but a folder opens
// on some runtimes and fails only when read.
std::FILE* open_input(const std::filesystem::path& name) {
    std::FILE* input = _wfopen(name.c_str(), L"rb");
    if (input == nullptr) {
        return nullptr;
    }
    struct stat status {};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(input)));
    if (fstat(_fileno(input), &status) != 0 || !S_ISREG(status.st_mode) ||
        GetFileType(handle) != FILE_TYPE_DISK) {
        std::fclose(input);
        return nullptr;
    }
    return input;
}

#else

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is
// then judged on the open descriptor, so it is the file that will be read.
std::FILE* open_input(const std::filesystem::path& name) {
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    std::FILE* input = fdopen(fd, "rb");
    if (input == nullptr) {
        close(fd);
    }
    return input;
}

#endif

bool read_block(std::FILE* input, unsigned char* buffer, std::size_t size) {
    const std::size_t got = std::fread(buffer, 1, size, input);
    std::memset(buffer + got, 0, size - got);
    return std::ferror(input) == 0;
}

}  // namespace petpack
