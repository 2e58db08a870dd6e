// Reading the template and the frame images.
#pragma once

#include <cstddef>
#include <cstdio>

namespace petpack {

// Opens an input file for binary reading. A directory is no input file,
// though some platforms let fopen open one, so it yields nullptr as a missing
// file does.
std::FILE* open_input(const char* name);

// Reads up to size bytes into buffer and sets the bytes the file did not
// supply, at its end, to 00. Returns false on a read error.
bool read_block(std::FILE* input, unsigned char* buffer, std::size_t size);

}  // namespace petpack
