// Hostile bytes as an open file, for the readers that take one: a file in
// memory (memfd), opened by its /proc name as any input is.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/input.hpp"

namespace pet::fuzz {

class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : fd_(memfd_create("fuzz", MFD_CLOEXEC)) {
        if (fd_ >= 0 && size != 0) {
            const auto written = ::write(fd_, data, size);
            static_cast<void>(written);
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    [[nodiscard]] InputFile open() const {
        return InputFile::open("/proc/self/fd/" + std::to_string(fd_));
    }

private:
    int fd_;
};

}  // namespace pet::fuzz
