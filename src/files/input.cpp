#include "files/input.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pet {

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

std::optional<std::uint64_t> input_size(std::FILE* input) {
#ifdef _WIN32
    struct _stat64 status {};
    if (_fstat64(_fileno(input), &status) != 0) {
        return std::nullopt;
    }
#else
    struct stat status {};
    if (fstat(fileno(input), &status) != 0) {
        return std::nullopt;
    }
#endif
    return static_cast<std::uint64_t>(status.st_size);
}

Copy copy_bytes(std::FILE* from, std::FILE* to, std::uint64_t size) {
    constexpr std::size_t kCopyBlockSize = std::size_t{64} * 1024;
    std::array<unsigned char, kCopyBlockSize> block;
    for (std::uint64_t left = size; left != 0;) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (std::fread(block.data(), 1, step, from) != step) {
            return std::ferror(from) != 0 ? Copy::read_failed : Copy::ended_early;
        }
        if (std::fwrite(block.data(), step, 1, to) != 1) {
            return Copy::write_failed;
        }
        left -= step;
    }
    return Copy::done;
}

bool read_block(std::FILE* input, unsigned char* buffer, std::size_t size) {
    const std::size_t got = std::fread(buffer, 1, size, input);
    std::memset(buffer + got, 0, size - got);
    return std::ferror(input) == 0;
}

}  // namespace pet
