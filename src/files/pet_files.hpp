// Reading the files a pet is made of, for the commands that judge, take
// apart or draw them: the lead of a template or a pet, a frame image, and a
// pet data file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "files/folder.hpp"
#include "files/input.hpp"
#include "format/lead.hpp"
#include "format/pet.hpp"

namespace pet {

// The lead is read in blocks of this size; a partial match of the marker, or
// the author text, may span two of them.
inline constexpr std::size_t kLeadBlockSize = std::size_t{128} * 1024;

// What a scan of the lead hands on as it goes, in order: the lead's bytes,
// and the runs of 00 bytes that a sparse file's holes stand for.
class LeadSink {
public:
    virtual ~LeadSink() = default;
    virtual void bytes(const unsigned char* data, std::size_t size) = 0;
    virtual void zeros(std::uint64_t count) = 0;
};

// Finds the lead from the file's start, reading no further than `limit`
// bytes, and a hole in a sparse file not at all; the sink, if any, is given
// the lead as it is found.
Lead find_lead(const InputFile& input,
               std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
               LeadSink* sink = nullptr);

// Up to at_most bytes of the author text of a lead that was found.
std::string read_author_text(const InputFile& input, const Lead& lead, std::size_t at_most);

// A frame image, or as much of it as a frame holds (its first
// kImageFileSize bytes), or its headers alone; and its whole size.
struct FrameFile {
    std::error_code error;  // why it could not be read
    std::uint64_t size = 0;
    std::string bytes;
};
FrameFile read_frame_file(const Folder& folder, std::string_view name,
                          std::size_t how_much = kImageFileSize);

// Reads a pet. A file that fails the cheap tests of a pet (may_be_pet) has
// its lead looked for only in its first kLeadSearchLimit bytes, so that a
// large file that is no pet is not read through to say so.
inline constexpr std::uint64_t kLeadSearchLimit = std::uint64_t{64} * 1024 * 1024;
Pet read_pet(const InputFile& input);

}  // namespace pet
