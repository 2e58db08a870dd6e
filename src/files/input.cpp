/*
 * Reads a regular file at given offsets without moving any shared file position, using pread and
 * preadv on POSIX and positioned ReadFile on Windows. Every read is clamped to the size taken at
 * open, so bytes added later are never seen. open rejects folders and anything that is not a
 * regular file, and leaves the reason in error_; an InputFile that was never opened, or was moved
 * from, carries FileError::missing. read_exactly and read_string are built on read_at, and
 * data_from and data_until find where data and holes lie, so that on POSIX a sparse file's holes
 * can be skipped, while on Windows the whole file counts as data.
 */
#include "files/input.hpp"

#include <algorithm>
#include <utility>

#include "files/errors.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#endif

namespace pet {

namespace fs = std::filesystem;

std::error_code InputFile::make_unopened() { return make_error_code(FileError::missing); }

InputFile::~InputFile() { close(); }

InputFile::InputFile(InputFile&& other) noexcept { *this = std::move(other); }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        close();
        // The source is left as an unopened file of size 0 that holds nothing.
        error_ = std::exchange(other.error_, make_unopened());
        size_ = std::exchange(other.size_, 0);
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
    }
    return *this;
}

std::error_code InputFile::read_exactly(std::uint64_t offset, void* buffer,
                                        std::size_t size) const {
    const Read read = read_at(offset, buffer, size);
    if (read.error) {
        return read.error;
    }
    // Any short read is FileError::changed: with a size of 100 at open, reading 10 bytes at offset
    // 95 gets only 5, and fails.
    return read.got == size ? std::error_code() : make_error_code(FileError::changed);
}

std::string InputFile::read_string(std::uint64_t offset, std::size_t size,
                                   std::error_code& error) const {
    std::string bytes(size, '\0');
    const Read read = read_at(offset, bytes.data(), bytes.size());
    error = read.error;
    // The string is cut to what was read, so it can be short, and `error` may be set beside the
    // bytes that did arrive.
    bytes.resize(read.got);
    return bytes;
}

#ifdef _WIN32

namespace {

InputFile::Read read_handle(HANDLE handle, std::uint64_t offset, void* buffer, DWORD size) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // The offset goes into OVERLAPPED on every call, so no file position is used; ERROR_HANDLE_EOF
    // counts as the end of the file, not as an error.
    if (ReadFile(handle, buffer, size, &got, &at) == 0 && GetLastError() != ERROR_HANDLE_EOF) {
        return {got, last_system_error()};
    }
    return {got, {}};
}

}  // namespace

InputFile InputFile::open(const Folder& folder, std::string_view name) {
    return open(folder.full_path(name));
}

// A folder opens only with backup semantics, so its open fails; what is at
// the name is then asked.
InputFile InputFile::open(const fs::path& path) {
    InputFile input;
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            input.error_ = make_error_code(FileError::folder);
        } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            input.error_ = make_error_code(FileError::missing);
        } else {
            input.error_ = windows_error(error);
        }
        return input;
    }
    LARGE_INTEGER size{};
    // A pipe, console or other device is not a disk file and is refused.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        input.error_ = make_error_code(FileError::not_regular_file);
    } else if (GetFileSizeEx(handle, &size) == 0) {
        input.error_ = last_system_error();
    } else {
        input.error_.clear();
        input.size_ = static_cast<std::uint64_t>(size.QuadPart);
        input.handle_ = handle;
        return input;
    }
    CloseHandle(handle);
    return input;
}

InputFile::Read InputFile::read_at(std::uint64_t offset, void* buffer, std::size_t size) const {
    Read read;
    auto* bytes = static_cast<unsigned char*>(buffer);
    // An offset at or past the size taken at open reads nothing: with a size of 100 and an offset
    // of 95, at most 5 bytes are asked for.
    std::size_t want =
        offset >= size_ ? 0
                        : static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
    while (read.got < want) {
        // ReadFile takes its size as a DWORD, so a large read is made in steps of at most 1 GiB.
        constexpr DWORD kMostAtOnce = 1u << 30;
        const auto step = static_cast<DWORD>(std::min<std::size_t>(want - read.got, kMostAtOnce));
        const Read part = read_handle(handle_, offset + read.got, bytes + read.got, step);
        read.got += part.got;
        // Reading nothing with no error means the file ended sooner than its size at open; the
        // loop stops, and the short count tells the caller.
        if (part.error || part.got == 0) {
            read.error = part.error;
            break;
        }
    }
    return read;
}

InputFile::Read InputFile::read_parts(std::uint64_t offset, const Part* parts,
                                      std::size_t count) const {
    Read read;
    for (std::size_t i = 0; i < count && !read.error; ++i) {
        const Read part = read_at(offset + read.got, parts[i].bytes, parts[i].size);
        read.got += part.got;
        read.error = part.error;
        // A part that came back short ends the reading: the file has ended, and later parts would
        // be read at the wrong place.
        if (part.got < parts[i].size) {
            break;
        }
    }
    return read;
}

std::uint64_t InputFile::data_from(std::uint64_t offset) const { return offset; }

std::uint64_t InputFile::data_until(std::uint64_t /*offset*/) const { return size_; }

void InputFile::close() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
}

#else

namespace {

InputFile::Read read_descriptor(int fd, std::uint64_t offset, unsigned char* bytes,
                                std::size_t size) {
    InputFile::Read read;
    while (read.got < size) {
        // The offset moves by what each pread got, so a partial read goes on exactly where it
        // stopped.
        const ssize_t got =
            pread(fd, bytes + read.got, size - read.got, static_cast<off_t>(offset + read.got));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            read.error = last_system_error();
            break;
        }
        // A read of 0 means the file ended before `size` bytes; the loop stops without an error,
        // and the short count tells the caller.
        if (got == 0) {
            break;
        }
        read.got += static_cast<std::size_t>(got);
    }
    return read;
}

}  // namespace

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is
// then judged on the open descriptor.
InputFile InputFile::open(const Folder& folder, std::string_view name) {
    InputFile input;
    // Links are followed only where the shared-folder rule lets them be.
    const int fd = open_path(folder.fd(), std::string(name),
                             O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, input.error_);
    if (fd < 0) {
        // Only "no such file" becomes FileError::missing; a refused link and other errors are kept
        // as they are.
        if (input.error_ == std::errc::no_such_file_or_directory) {
            input.error_ = make_error_code(FileError::missing);
        }
        return input;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        input.error_ = last_system_error();
    } else if (S_ISDIR(status.st_mode)) {
        input.error_ = make_error_code(FileError::folder);
    } else if (!S_ISREG(status.st_mode)) {
        input.error_ = make_error_code(FileError::not_regular_file);
    } else {
        input.error_.clear();
        input.size_ = static_cast<std::uint64_t>(status.st_size);
        input.fd_ = fd;
        return input;
    }
    ::close(fd);
    return input;
}

// A relative path is taken from the current folder, and an absolute one from "/", both through the
// same link rule.
InputFile InputFile::open(const fs::path& path) { return open(Folder::current(), path.string()); }

InputFile::Read InputFile::read_at(std::uint64_t offset, void* buffer, std::size_t size) const {
    // An offset at or past the size taken at open reads nothing; otherwise at most size_ - offset
    // bytes are asked for.
    const std::size_t want =
        offset >= size_ ? 0
                        : static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
    return read_descriptor(fd_, offset, static_cast<unsigned char*>(buffer), want);
}

InputFile::Read InputFile::read_parts(std::uint64_t offset, const Part* parts,
                                      std::size_t count) const {
    // One preadv call takes at most eight parts, and any after the eighth are not read; EINTR is
    // retried, but a short count is returned as it is, for the caller to act on.
    constexpr std::size_t kMostParts = 8;
    std::array<iovec, kMostParts> vectors{};
    const std::size_t used = std::min(count, kMostParts);
    for (std::size_t i = 0; i < used; ++i) {
        vectors[i] = {parts[i].bytes, parts[i].size};
    }
    Read read;
    for (;;) {
        const ssize_t got =
            preadv(fd_, vectors.data(), static_cast<int>(used), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            read.error = last_system_error();
        } else {
            read.got = static_cast<std::size_t>(got);
        }
        return read;
    }
}

std::uint64_t InputFile::data_from(std::uint64_t offset) const {
    if (offset >= size_) {
        return size_;
    }
    // With data at 0 to 4096 and 1 MiB to 2 MiB, an offset of 5000 gives 1 MiB, the start of the
    // next data.
    const off_t data = lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0) {
        // ENXIO: nothing but a hole from here to the end, or a file cut
        // shorter since it was opened, which a read must then find.
        const bool beyond_data = errno == ENXIO;
        struct stat status {};
        const bool cut = beyond_data && fstat(fd_, &status) == 0 &&
                         static_cast<std::uint64_t>(status.st_size) < size_;
        // ENXIO with the size unchanged means only a hole is left, so all of it can be skipped; a
        // file cut shorter, or any other failure, gives back the offset itself, so that the read
        // there finds what happened.
        return beyond_data && !cut ? size_ : offset;
    }
    return std::min(static_cast<std::uint64_t>(data), size_);
}

std::uint64_t InputFile::data_until(std::uint64_t offset) const {
    if (offset >= size_) {
        return size_;
    }
    const off_t hole = lseek(fd_, static_cast<off_t>(offset), SEEK_HOLE);
    // Every file ends in a hole at its size, so this never passes size_; where the call fails, the
    // rest of the file counts as data.
    return hole < 0 ? size_ : std::min(static_cast<std::uint64_t>(hole), size_);
}

void InputFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

#endif

}  // namespace pet
