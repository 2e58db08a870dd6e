// The output file on Windows: full paths, a temporary file held open and
// marked for deletion, and a rename through that handle to commit.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "files/errors.hpp"
#include "files/output_file.hpp"
#include "files/temp_file.hpp"

namespace pet {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBlockSize = std::size_t{64} * 1024;

// Windows refuses to open, rename or replace a file while another process
// holds it in a conflicting way, even for a moment: a concurrent run, a virus
// scanner, an indexer. Such refusals are retried for half a second before
// they count.
constexpr int kBusyRetries = 50;
constexpr DWORD kBusyWaitMilliseconds = 10;

bool is_busy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

bool wait_a_moment() {
    Sleep(kBusyWaitMilliseconds);
    return true;
}

// `wait` runs between attempts; where it fails, the retries end.
template <typename Attempt, typename Wait = bool (*)()>
bool retry_while_busy(Attempt attempt, Wait wait = wait_a_moment) {
    for (int retry = 0;; ++retry) {
        if (attempt()) {
            return true;
        }
        if (retry == kBusyRetries || !is_busy(GetLastError()) || !wait()) {
            return false;
        }
    }
}

std::error_code system_error(DWORD error) { return windows_error(error); }

// The attributes a new file takes from the file it replaces. Read-only is
// not among them: a read-only target is refused.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// What Windows 10 1607 added for a rename through a handle. mingw-w64
// declares FileRenameInfoEx only for a later _WIN32_WINNT than it targets,
// and its FILE_RENAME_INFO has the flags only for some settings, so they
// are spelled out here as the Windows SDK has them.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;

struct RenameInfo {
    union {
        BOOLEAN replace_if_exists;  // FileRenameInfo
        DWORD flags;                // FileRenameInfoEx
    } how;
    HANDLE root;
    DWORD name_length;  // in bytes, without the terminating 00
    WCHAR name[1];
};
static_assert(sizeof(RenameInfo) == sizeof(FILE_RENAME_INFO) &&
                  offsetof(RenameInfo, root) == offsetof(FILE_RENAME_INFO, RootDirectory) &&
                  offsetof(RenameInfo, name) == offsetof(FILE_RENAME_INFO, FileName),
              "RenameInfo is laid out as FILE_RENAME_INFO");

// A rename of the open file to a new name, with room for the name.
class RenameRequest {
public:
    RenameRequest(HANDLE file, const std::wstring& name)
        : file_(file),
          words_(
              (offsetof(RenameInfo, name) + (name.size() + 1) * sizeof(WCHAR) + sizeof(Word) - 1) /
              sizeof(Word)) {
        // The words are zeros: the name's terminating 00 is there already.
        info().root = nullptr;
        info().name_length = static_cast<DWORD>(name.size() * sizeof(WCHAR));
        std::memcpy(reinterpret_cast<char*>(words_.data()) + offsetof(RenameInfo, name),
                    name.data(), name.size() * sizeof(WCHAR));
    }

    // With POSIX semantics the name is taken over even from a file that
    // others hold open with delete sharing.
    bool rename_ex(bool replace) {
        info().how.flags = kRenamePosixSemantics | (replace ? kRenameReplaceIfExists : 0);
        return set(kFileRenameInfoEx);
    }

    bool rename(bool replace) {
        info().how.flags = 0;
        info().how.replace_if_exists = replace ? TRUE : FALSE;
        return set(FileRenameInfo);
    }

private:
    using Word = ULONGLONG;

    RenameInfo& info() { return *reinterpret_cast<RenameInfo*>(words_.data()); }

    bool set(FILE_INFO_BY_HANDLE_CLASS kind) {
        return SetFileInformationByHandle(file_, kind, words_.data(),
                                          static_cast<DWORD>(words_.size() * sizeof(Word))) != 0;
    }

    HANDLE file_;
    std::vector<Word> words_;
};

// Whether a rename with FileRenameInfoEx failed only because the system or
// the file system does not know it (before Windows 10 1607, some file
// systems, wine).
bool ex_unknown(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED;
}

bool mark_for_deletion(HANDLE file, bool marked) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

std::error_code write_all(HANDLE file, const char* bytes, std::size_t size) {
    while (size != 0) {
        constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
        const auto step = static_cast<DWORD>(std::min(size, kMostAtOnce));
        DWORD written = 0;
        if (WriteFile(file, bytes, step, &written, nullptr) == 0) {
            return last_system_error();
        }
        if (written == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        bytes += written;
        size -= written;
    }
    return {};
}

// What stands at a name, through any symbolic links.
struct Found {
    std::error_code error;
    bool exists = false;
    fs::path path;  // the file a link finally names, or the name itself
    DWORD attributes = 0;
    bool disk_file = true;
};

// The file is opened for its attributes only, which no sharing refuses.
Found find_target(const fs::path& given) {
    Found found;
    found.path = given;
    const HANDLE file = CreateFileW(given.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            found.error = system_error(error);
        } else if (GetFileAttributesW(given.c_str()) != INVALID_FILE_ATTRIBUTES) {
            // A link to nothing: where its file would go is not worth a guess.
            found.error = make_error_code(FileError::missing);
        }
        return found;
    }
    found.exists = true;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(file, &information) == 0) {
        found.error = last_system_error();
    } else {
        found.attributes = information.dwFileAttributes;
        found.disk_file = GetFileType(file) == FILE_TYPE_DISK;
        // Where the final path cannot be had (wine past 255 characters), the
        // full path as given serves.
        std::wstring final_path(32768, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(file, final_path.data(),
                                                       static_cast<DWORD>(final_path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length != 0 && length < final_path.size()) {
            final_path.resize(length);
            found.path = final_path;
        }
    }
    CloseHandle(file);
    return found;
}

// A replace deletes the old file, so it must be open to writing and
// deletion: a program that holds it open without sharing those (as C's
// fopen does) would make the rename fail at the end. The system's error, or
// ERROR_SUCCESS.
DWORD probe_replace(const fs::path& target) {
    DWORD error = ERROR_SUCCESS;
    const bool opened = retry_while_busy([&target, &error] {
        const HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            return false;
        }
        CloseHandle(probe);
        return true;
    });
    return opened ? ERROR_SUCCESS : error;
}

// Others may read the temporary file but neither write nor delete nor rename
// it, so nothing keeps it from going; it is marked for deletion at once, so
// that it goes with the process however that ends.
HANDLE create_temp(const fs::path& folder, fs::path& temp, std::error_code& error) {
    TempNames names;
    for (int attempt = 0; attempt < kMaxTempNameAttempts; ++attempt) {
        temp = folder / names.next();
        const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) {
                continue;
            }
            error = last_system_error();
            break;
        }
        if (!mark_for_deletion(file, true)) {
            error = last_system_error();
            CloseHandle(file);
            DeleteFileW(temp.c_str());
            break;
        }
        return file;
    }
    if (!error) {
        error = system_error(ERROR_FILE_EXISTS);
    }
    temp.clear();
    return INVALID_HANDLE_VALUE;
}

}  // namespace

struct OutputFile::Platform {
    OutputOptions options;
    fs::path target;  // the target's full path
    fs::path temp;    // the temporary file's, while there is one
    // The temporary file, marked for deletion until the commit; after an
    // undoable commit of a new file, that file.
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD old_attributes = 0;
    bool replaces = false;  // a file stood at the target
    bool committed = false;

    ~Platform() { close_all(); }

    void close_all() {
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
        temp.clear();
    }

    // Marks the temporary file for deletion again and closes it, which
    // removes it; where the mark cannot be set, it is removed by name.
    void abandon_temp() {
        const bool marked = mark_for_deletion(file, true);
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        if (!marked) {
            retry_while_busy([this] { return DeleteFileW(temp.c_str()) != 0; });
        }
        temp.clear();
    }

    // The new file keeps the attributes of the old one; what it has already
    // is left alone.
    std::error_code take_attributes() const {
        FILE_BASIC_INFO basic{};
        if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) == 0) {
            return last_system_error();
        }
        // FILE_ATTRIBUTE_NORMAL stands for no attributes at all, and only
        // alone; 0 would leave them as they are.
        const DWORD has = basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);
        const DWORD wanted = (has & ~kKeptAttributes) | (old_attributes & kKeptAttributes);
        if (wanted == has) {
            return {};
        }
        FILE_BASIC_INFO change{};  // times of 0 stay as they are
        change.FileAttributes = wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL;
        if (SetFileInformationByHandle(file, FileBasicInfo, &change, sizeof change) == 0) {
            return last_system_error();
        }
        return {};
    }

    // Renames the temporary file over the target through its handle. While
    // it waits to try again, it is marked for deletion, so that a process
    // ended meanwhile takes it along.
    std::error_code rename_over_target() {
        RenameRequest request(file, target.wstring());
        const bool replace = options.replace;
        bool ex = true;
        DWORD error = ERROR_SUCCESS;
        const auto attempt = [&] {
            if (ex && request.rename_ex(replace)) {
                return true;
            }
            if (ex && !ex_unknown(GetLastError())) {
                error = GetLastError();
                return false;
            }
            ex = false;
            const bool done = request.rename(replace);
            error = done ? ERROR_SUCCESS : GetLastError();
            return done;
        };
        const auto wait_marked = [&] {
            if (!mark_for_deletion(file, true)) {
                return false;
            }
            Sleep(kBusyWaitMilliseconds);
            if (!mark_for_deletion(file, false)) {
                error = GetLastError();
                return false;
            }
            return true;
        };
        const bool renamed = retry_while_busy(attempt, wait_marked);
        if (renamed) {
            return {};
        }
        if (is_busy(error)) {
            return make_error_code(FileError::busy);
        }
        if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
            return make_error_code(FileError::exists);
        }
        return system_error(error);
    }
};

OutputFile::OutputFile() : platform_(std::make_unique<Platform>()) {}

OutputFile::~OutputFile() { discard(); }

std::error_code OutputFile::open(const Folder& folder, std::string_view name,
                                 const OutputOptions& options) {
    discard();
    if (auto fault = windows_name_fault(name)) {
        return fault;
    }
    Platform& p = *platform_;
    p.options = options;
    const Found found = find_target(folder.full_path(name));
    std::error_code error = found.error;
    p.target = found.path;
    bool exists = found.exists;
    if (!error && exists) {
        if ((found.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            error = make_error_code(FileError::folder);
        } else if (!found.disk_file) {
            // Windows has no devices or FIFOs among files in folders.
            error = make_error_code(FileError::not_regular_file);
        } else if (!options.replace) {
            error = make_error_code(FileError::exists);
        } else if ((found.attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            error = system_error(ERROR_ACCESS_DENIED);
        } else if (const DWORD probed = probe_replace(p.target); probed == ERROR_FILE_NOT_FOUND) {
            exists = false;  // gone since it was found
        } else if (probed != ERROR_SUCCESS) {
            error = is_busy(probed) ? make_error_code(FileError::busy) : system_error(probed);
        }
    }
    if (!error) {
        p.replaces = exists;
        p.old_attributes = found.attributes;
        p.file = create_temp(p.target.parent_path(), p.temp, error);
    }
    if (error) {
        discard();
    }
    return error;
}

std::error_code OutputFile::write(std::string_view bytes) {
    if (platform_->options.record != nullptr) {
        platform_->options.record->append(bytes);
    }
    return write_all(platform_->file, bytes.data(), bytes.size());
}

std::error_code OutputFile::skip(std::uint64_t count) {
    const std::string zeros(
        static_cast<std::size_t>(std::min<std::uint64_t>(count, kCopyBlockSize)), '\0');
    for (std::uint64_t left = count; left != 0;) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
        if (auto error = write(std::string_view(zeros).substr(0, step))) {
            return error;
        }
        left -= step;
    }
    return {};
}

CopyResult OutputFile::copy_from(const InputFile& input, std::uint64_t offset, std::uint64_t size) {
    if (offset > input.size() || input.size() - offset < size) {
        return {make_error_code(FileError::changed), true};
    }
    std::vector<char> block(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, kCopyBlockSize)));
    for (std::uint64_t left = size; left != 0;) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (const auto error = input.read_exactly(offset, block.data(), step)) {
            return {error, true};
        }
        if (const auto error = write(std::string_view(block.data(), step))) {
            return {error, false};
        }
        offset += step;
        left -= step;
    }
    return {};
}

// Nothing is buffered, so nothing is flushed. The temporary file's mark for
// deletion is cleared only just before the rename, set again while a refused
// rename waits to be retried, and set for good if it fails, so that whatever
// fails, the file goes and the target stays as it was.
std::error_code OutputFile::commit(Commit kind) {
    Platform& p = *platform_;
    if (p.file == INVALID_HANDLE_VALUE || p.committed) {
        return system_error(ERROR_INVALID_HANDLE);
    }
    std::error_code error;
    // The new content is on the disk before it takes the target's name, so
    // that a power cut after the rename cannot leave an empty file there.
    if (FlushFileBuffers(p.file) == 0) {
        error = last_system_error();
    }
    if (!error && p.options.before_commit) {
        error = p.options.before_commit();
    }
    if (!error && !mark_for_deletion(p.file, false)) {
        error = last_system_error();
    } else if (!error && p.replaces) {
        error = p.take_attributes();
    }
    if (!error) {
        error = p.rename_over_target();
    }
    if (error) {
        p.abandon_temp();
        discard();
        return error;
    }
    p.temp.clear();
    p.committed = true;
    // A new file made by an undoable commit stays open, so that undo()
    // removes the very file it made.
    if (kind == Commit::final || p.replaces) {
        CloseHandle(p.file);
        p.file = INVALID_HANDLE_VALUE;
    }
    return {};
}

void OutputFile::discard() {
    platform_->close_all();
    platform_->committed = false;
    platform_->replaces = false;
}

bool OutputFile::replaces() const { return platform_->replaces; }

std::error_code OutputFile::undo() {
    Platform& p = *platform_;
    std::error_code error;
    if (p.committed && !p.replaces) {
        if (p.file != INVALID_HANDLE_VALUE ? !mark_for_deletion(p.file, true)
                                           : DeleteFileW(p.target.c_str()) == 0) {
            error = last_system_error();
        }
    }
    discard();
    return error;
}

void OutputFile::settle() {
    Platform& p = *platform_;
    if (p.committed && p.file != INVALID_HANDLE_VALUE) {
        CloseHandle(p.file);
        p.file = INVALID_HANDLE_VALUE;
    }
    p.committed = false;
}

}  // namespace pet
