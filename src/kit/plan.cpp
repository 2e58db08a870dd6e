#include "kit/plan.hpp"

#include <utility>

#include "files/input.hpp"

namespace kit {

std::uint64_t content_digest(std::string_view bytes) {
    // FNV-1a of 64 bits: a change of content, not a defence against anyone.
    constexpr std::uint64_t kOffset = 0xcbf29ce484222325;
    constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t value = kOffset;
    for (const char c : bytes) {
        value = (value ^ static_cast<unsigned char>(c)) * kPrime;
    }
    return value;
}

std::vector<std::string> changed_since_read(const pet::Folder& folder,
                                            const std::vector<FileRead>& read) {
    std::vector<std::string> changed;
    for (const FileRead& file : read) {
        bool same = folder.stamp(file.name) == file.stamp;
        if (same && file.digest) {
            const pet::InputFile input = pet::InputFile::open(folder, file.name);
            std::error_code error;
            const std::string bytes =
                input ? input.read_string(0, static_cast<std::size_t>(input.size()), error)
                      : std::string();
            same = input && !error && content_digest(bytes) == *file.digest;
        }
        if (!same) {
            changed.push_back(file.name);
        }
    }
    return changed;
}

void Plan::reads(const pet::Folder& folder, std::string_view name) {
    read.push_back({std::string(name), folder.stamp(name), std::nullopt, {}});
}

void Plan::writes(const pet::Folder& folder, pet::FileToWrite file) {
    if (folder.holds(file.name)) {
        replaces.push_back(file.name);
    }
    files.push_back(std::move(file));
}

void Plan::writes(const pet::Folder& folder, std::string name, std::string bytes) {
    writes(folder, {std::move(name), [bytes = std::move(bytes)](pet::OutputFile& output) {
                        return output.write(bytes);
                    }});
}

}  // namespace kit
