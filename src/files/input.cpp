#include "files/input.hpp"

#include <sys/stat.h>

#include <cstring>

namespace petpack {

std::FILE* open_input(const char* name) {
    std::FILE* input = std::fopen(name, "rb");
    if (input == nullptr) {
        return nullptr;
    }
    struct stat status {};
    if (fstat(fileno(input), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(input);
        return nullptr;
    }
    return input;
}

bool read_block(std::FILE* input, unsigned char* buffer, std::size_t size) {
    const std::size_t got = std::fread(buffer, 1, size, input);
    std::memset(buffer + got, 0, size - got);
    return std::ferror(input) == 0;
}

}  // namespace petpack
