#include "pack/frames.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace petpack {
namespace {

using pet::kPayloadSize;
using pet::kPrefixSize;
using pet::kRecordSize;

// The twenty records of a run, put together in their places, each frame
// prefix and payload, and written with one call.
using Records = std::vector<unsigned char>;

unsigned char* record(Records& records, std::size_t frame) {
    return records.data() + frame * kRecordSize;
}

// The prefix run, read at once; bytes the template does not supply are 00.
bool read_prefixes(const pet::InputFile& template_file, std::uint64_t lead_size, Records& records) {
    std::array<unsigned char, pet::kPrefixRunSize> run{};
    if (template_file.read_at(lead_size, run.data(), run.size()).error) {
        return false;
    }
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        std::memcpy(record(records, frame), run.data() + frame * kPrefixSize, kPrefixSize);
    }
    return true;
}

// Reads one frame image's payload into its record, with its file header
// beside it, in one call; bytes a short image does not supply are 00, so
// that every record keeps its full length.
bool read_payload(const pet::InputFile& image, std::size_t frame, Records& records,
                  std::vector<FrameWarning>& warnings) {
    std::array<unsigned char, pet::kImageHeaderSize> file_header{};
    unsigned char* const payload = record(records, frame) + kPrefixSize;
    const pet::InputFile::Part parts[] = {{file_header.data(), file_header.size()},
                                          {payload, kPayloadSize}};
    const pet::InputFile::Read read = image.read_parts(0, parts, std::size(parts));
    if (read.error) {
        return false;
    }
    const std::size_t payload_got =
        read.got > file_header.size() ? read.got - file_header.size() : 0;
    std::fill(
        file_header.begin() + static_cast<std::ptrdiff_t>(std::min(read.got, file_header.size())),
        file_header.end(), 0);
    std::memset(payload + payload_got, 0, kPayloadSize - payload_got);

    std::array<char, pet::kFrameHeaderSize> header{};
    std::memcpy(header.data(), file_header.data(), file_header.size());
    std::memcpy(header.data() + file_header.size(), payload, pet::kInfoHeaderSize);
    const std::size_t judged = std::min<std::size_t>(read.got, header.size());
    const pet::FrameFaults faults =
        pet::judge_frame_image(std::string_view(header.data(), judged), image.size());
    if (!faults.empty()) {
        warnings.push_back({frame, faults.front()});
    }
    return true;
}

}  // namespace

Outcome pack_frames(const pet::InputFile& template_file, std::uint64_t lead_size,
                    const pet::Folder& folder, pet::OutputFile& output) {
    Outcome outcome;
    Records records(pet::kAllRecordsSize);
    if (!read_prefixes(template_file, lead_size, records)) {
        outcome.failure = Failure::template_unreadable;
        return outcome;
    }
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        const pet::InputFile image = pet::InputFile::open(folder, pet::frame_file(frame));
        if (!image || !read_payload(image, frame, records, outcome.frame_warnings)) {
            outcome.failure = Failure::frame_missing;
            outcome.frame = frame;
            outcome.error = image.error();
            return outcome;
        }
    }
    const std::string_view bytes(reinterpret_cast<const char*>(records.data()), records.size());
    if (const auto error = output.write(bytes)) {
        outcome.failure = Failure::write_failed;
        outcome.error = error;
    }
    return outcome;
}

}  // namespace petpack
