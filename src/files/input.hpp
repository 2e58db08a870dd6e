// Input files: the template, the frame images, a pet, a picture.
//
// An input is a regular file, opened for reading without waiting (not even
// for a FIFO's writer) and judged on the open file, so that what is judged
// is what is read. Its size is taken once, when it is opened, and nothing
// past that size is ever read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "files/folder.hpp"

namespace pet {

class InputFile {
public:
    // Opens `name` in the folder, or the file at `path`.
    static InputFile open(const Folder& folder, std::string_view name);
    static InputFile open(const std::filesystem::path& path);

    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    explicit operator bool() const { return !error_; }
    // Why it could not be opened: FileError::missing, folder or
    // not_regular_file, or the system's reason.
    [[nodiscard]] const std::error_code& error() const { return error_; }
    [[nodiscard]] std::uint64_t size() const { return size_; }

    struct Read {
        std::size_t got = 0;
        std::error_code error;
    };
    // Reads up to `size` bytes from `offset`; fewer only where the file, as
    // it was opened, ends.
    Read read_at(std::uint64_t offset, void* buffer, std::size_t size) const;
    // Reads into several buffers in turn, from `offset` on, in one call
    // where the system has one, as far as the file goes now: a frame image
    // is read whatever size it claims (the files of /proc claim none).
    struct Part {
        void* bytes;
        std::size_t size;
    };
    Read read_parts(std::uint64_t offset, const Part* parts, std::size_t count) const;
    // Reads exactly `size` bytes from `offset`, or fails with
    // FileError::changed where the file ends sooner than it did when opened.
    std::error_code read_exactly(std::uint64_t offset, void* buffer, std::size_t size) const;
    // Up to `size` bytes from `offset`, as a string.
    std::string read_string(std::uint64_t offset, std::size_t size, std::error_code& error) const;

    // Where the stretch of data that holds `offset` begins and ends: a hole
    // in a sparse file (all 00 bytes, taking no room on disk) lies between
    // such stretches. Where the file system does not tell, all is data.
    [[nodiscard]] std::uint64_t data_from(std::uint64_t offset) const;
    [[nodiscard]] std::uint64_t data_until(std::uint64_t offset) const;

#ifdef _WIN32
    [[nodiscard]] void* handle() const { return handle_; }
#else
    [[nodiscard]] int fd() const { return fd_; }
#endif

private:
    void close();

    std::error_code error_ = make_unopened();
    std::uint64_t size_ = 0;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    static std::error_code make_unopened();
};

}  // namespace pet
