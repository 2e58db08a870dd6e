// Opening and reading input files: the template, the frame images, a pet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace pet {

// Opens a regular file for binary reading. Anything else at the name (a
// folder, a FIFO, a device, a socket) is no input, as a missing file is, and
// yields nullptr; the open never waits, not even for a FIFO's writer.
std::FILE* open_input(const std::filesystem::path& name);

// An input opened by open_input() and closed when it goes.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& name) : stream_(open_input(name)) {}
    ~InputFile() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    [[nodiscard]] std::FILE* get() const { return stream_; }
    explicit operator bool() const { return stream_ != nullptr; }

private:
    std::FILE* stream_;
};

// The size of an open input file.
std::optional<std::uint64_t> input_size(std::FILE* input);

// Reads up to size bytes into buffer and sets the bytes the file did not
// supply, at its end, to 00. Returns false on a read error.
bool read_block(std::FILE* input, unsigned char* buffer, std::size_t size);

enum class Copy { done, ended_early, read_failed, write_failed };

// Copies size bytes from one stream to another, in blocks.
Copy copy_bytes(std::FILE* from, std::FILE* to, std::uint64_t size);

}  // namespace pet
