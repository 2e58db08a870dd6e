// The format's pure functions: the lead scan, whatever blocks the bytes come
// in, and the judging of a frame image's header.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "format/frame_header.hpp"
#include "format/lead.hpp"
#include "format/little_endian.hpp"

namespace pet {
namespace {

using Problem = Lead::Problem;

std::string said(const Lead& lead) {
    static constexpr const char* kProblems[] = {"none", "no marker", "no terminator", "read error"};
    return std::string(kProblems[static_cast<int>(lead.problem)]) + ", header " +
           std::to_string(lead.header_size) + ", lead " + std::to_string(lead.size);
}

Lead lead_of(Problem problem, std::uint64_t header_size, std::uint64_t size) {
    Lead lead;
    lead.problem = problem;
    lead.header_size = header_size;
    lead.size = size;
    return lead;
}

// Feeds the scan in blocks that end at the given places, and checks that
// it takes, block by block, the bytes of the lead and no more.
Lead scanned_in_blocks(std::string_view bytes, const std::vector<std::size_t>& ends) {
    LeadScan scan;
    std::size_t from = 0;
    std::uint64_t taken = 0;
    for (const std::size_t end : ends) {
        taken += scan.scan(reinterpret_cast<const unsigned char*>(bytes.data()) + from, end - from);
        from = end;
    }
    EXPECT_EQ(taken, scan.lead_size());
    return scan.result();
}

TEST(Lead, IsFoundTheSameWhereverTheBlocksEnd) {
    struct Row {
        const char* name;
        std::string bytes;
        Lead lead;
    };
    using namespace std::string_literals;
    const Row rows[] = {
        {"a header, the marker and an author text", "PET\1AUTHORab\0rest"s,
         lead_of(Problem::none, 10, 12)},
        {"the marker first, no author text", "AUTHOR\0AUTHORx\0"s, lead_of(Problem::none, 6, 6)},
        {"nothing", "", lead_of(Problem::no_marker, 0, 0)},
        {"the marker cut short", "xxAUTHO", lead_of(Problem::no_marker, 0, 7)},
        {"no terminator", "xxAUTHORab", lead_of(Problem::no_terminator, 8, 10)},
        // A byte that breaks a partial match begins none.
        {"a doubled first letter", "AAUTHORx\0"s, lead_of(Problem::no_marker, 0, 9)},
        {"a partial match broken by the first letter", "AUTAUTHOR\0"s,
         lead_of(Problem::no_marker, 0, 10)},
        {"a doubled first letter, then the marker", "AAUTHORxAUTHORab\0"s,
         lead_of(Problem::none, 14, 16)},
        {"a 00 inside the marker", "AUT\0HORAUTHOR\0"s, lead_of(Problem::none, 13, 13)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(said(find_lead(row.bytes)), said(row.lead));
        // Two blocks split at every place, and a byte at a time.
        for (std::size_t split = 0; split <= row.bytes.size(); ++split) {
            SCOPED_TRACE("split at " + std::to_string(split));
            EXPECT_EQ(said(scanned_in_blocks(row.bytes, {split, row.bytes.size()})),
                      said(row.lead));
        }
        std::vector<std::size_t> every_byte;
        for (std::size_t end = 1; end <= row.bytes.size(); ++end) {
            every_byte.push_back(end);
        }
        EXPECT_EQ(said(scanned_in_blocks(row.bytes, every_byte)), said(row.lead));
    }
}

// A hole in a sparse file is scanned as a run of 00 bytes without reading
// them: it breaks a partial match, and ends an author text.
TEST(Lead, HolesAreRunsOfZeros) {
    using namespace std::string_literals;
    using Part = std::variant<std::string, std::uint64_t>;  // bytes, or a hole of that many
    struct Row {
        const char* name;
        std::vector<Part> parts;
        Lead lead;
    };
    const Row rows[] = {
        {"a hole ends the author text",
         {"xAUTHORab"s, std::uint64_t{4096}},
         lead_of(Problem::none, 7, 9)},
        {"a hole before the marker",
         {std::uint64_t{70000}, "AUTHORa\0"s},
         lead_of(Problem::none, 70006, 70007)},
        {"a hole inside the marker",
         {"AUT"s, std::uint64_t{1}, "HOR\0"s},
         lead_of(Problem::no_marker, 0, 8)},
        {"an empty hole", {"AUT"s, std::uint64_t{0}, "HORa\0"s}, lead_of(Problem::none, 6, 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LeadScan scan;
        for (const Part& part : row.parts) {
            if (const auto* bytes = std::get_if<std::string>(&part)) {
                scan.scan(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
            } else {
                scan.scan_zeros(std::get<std::uint64_t>(part));
            }
        }
        EXPECT_EQ(said(scan.result()), said(row.lead));
    }
}

std::string said(const FrameFaults& faults) {
    static constexpr const char* kKinds[] = {
        "signature",  "info header size", "width",        "height",       "planes",
        "bits/pixel", "compression",      "colour count", "pixel offset", "file size"};
    std::string text;
    for (const FrameFault& fault : faults) {
        text += std::string(kKinds[static_cast<int>(fault.kind)]) + " " +
                std::to_string(fault.found) + "; ";
    }
    return text;
}

// The first 54 bytes of a frame image as petkit writes them, with one
// field set otherwise.
std::string frame_header(std::size_t at = 0, std::uint32_t value = 0, std::size_t size = 0) {
    const auto file = standard_file_header();
    const auto info = standard_info_header();
    std::string header(file.begin(), file.end());
    header.append(info.begin(), info.end());
    auto* bytes = reinterpret_cast<unsigned char*>(header.data());
    if (size == 2) {
        store_le16(bytes + at, static_cast<std::uint16_t>(value));
    } else if (size == 4) {
        store_le32(bytes + at, value);
    }
    return header;
}

TEST(FrameHeader, EachFieldIsJudgedAndCausesComeFirst) {
    using namespace bitmap_field;
    constexpr std::size_t kInfo = kImageHeaderSize;
    struct Row {
        const char* name;
        std::string header;
        std::uint64_t file_size;
        std::string faults;
    };
    const Row rows[] = {
        {"a frame", frame_header(), kImageFileSize, ""},
        {"a frame with more after it", frame_header(), kImageFileSize + 100, ""},
        {"another signature", frame_header(kSignature, 'B' | 'A' << 8, 2), kImageFileSize,
         "signature 16706; "},
        {"a V4 header", frame_header(kInfo + kInfoSize, 108, 4), kImageFileSize,
         "info header size 108; "},
        // An OS/2 header lays its fields out otherwise (width, height,
        // planes and bits per pixel of 2 bytes each, then the colour
        // table): they are not judged.
        {"an OS/2 header",
         [] {
             std::string header = frame_header(kInfo + kInfoSize, 12, 4);
             auto* bytes = reinterpret_cast<unsigned char*>(header.data()) + kInfo;
             store_le16(bytes + 4, 64);
             store_le16(bytes + 6, 64);
             store_le16(bytes + 8, 1);
             store_le16(bytes + 10, 8);
             std::fill(bytes + 12, bytes + kInfoHeaderSize, 0);
             return header;
         }(),
         kImageFileSize, "info header size 12; "},
        {"65 wide", frame_header(kInfo + kWidth, 65, 4), kImageFileSize, "width 65; "},
        {"rows top-down", frame_header(kInfo + kHeight, static_cast<std::uint32_t>(-64), 4),
         kImageFileSize, "height -64; "},
        {"two planes", frame_header(kInfo + kPlanes, 2, 2), kImageFileSize, "planes 2; "},
        {"RLE8", frame_header(kInfo + kCompression, 1, 4), kImageFileSize, "compression 1; "},
        {"16 colours", frame_header(kInfo + kColoursUsed, 16, 4), kImageFileSize,
         "colour count 16; "},
        {"colours used 0, all 256", frame_header(kInfo + kColoursUsed, 0, 4), kImageFileSize, ""},
        {"the pixels elsewhere", frame_header(kPixelOffset, 54, 4), kImageFileSize,
         "pixel offset 54; "},
        {"one byte short", frame_header(), kImageFileSize - 1, "file size 5173; "},
        // The header of a 24-bit bitmap: the depth, then what follows from it.
        {"24 bits per pixel",
         [] {
             std::string header = frame_header(kInfo + kBitsPerPixel, 24, 2);
             store_le32(reinterpret_cast<unsigned char*>(header.data()) + kPixelOffset, 54);
             return header;
         }(),
         54 + 64 * 64 * 3, "bits/pixel 24; pixel offset 54; "},
        {"a file of 30 bytes", frame_header().substr(0, 30), 30, "file size 30; "},
        {"a file of 13 bytes", frame_header().substr(0, 13), 13, "file size 13; "},
        {"nothing", "", 0, "file size 0; "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(said(judge_frame_image(row.header, row.file_size)), row.faults);
    }
}

}  // namespace
}  // namespace pet
