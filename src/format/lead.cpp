#include "format/lead.hpp"

#include <array>
#include <cstring>

#include "format/layout.hpp"

namespace pet {
namespace {

const unsigned char* find_byte(const unsigned char* from, const unsigned char* end,
                               unsigned char byte) {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const unsigned char*>(found) : end;
}

}  // namespace

std::size_t LeadScan::scan(const unsigned char* bytes, std::size_t size) {
    const unsigned char* const end = bytes + size;
    const unsigned char* at = bytes;
    while (phase_ == Phase::header && at != end) {
        if (matched_ == 0) {
            // Only the marker's first byte can begin a match: skip to it.
            at = find_byte(at, end, static_cast<unsigned char>(kMarker[0]));
            if (at == end) {
                break;
            }
            matched_ = 1;
        } else {
            matched_ = *at == static_cast<unsigned char>(kMarker[matched_]) ? matched_ + 1 : 0;
        }
        ++at;
        if (matched_ == kMarkerSize) {
            phase_ = Phase::author_text;
            header_size_ = scanned_ + static_cast<std::uint64_t>(at - bytes);
        }
    }
    if (phase_ == Phase::author_text) {
        at = find_byte(at, end, 0);
        if (at != end) {
            phase_ = Phase::complete;
        }
    }
    const auto taken = static_cast<std::size_t>(at - bytes);
    scanned_ += taken;
    return taken;
}

Lead find_lead(std::FILE* input) {
    // The scan reads ahead in blocks; the bytes of the last block from the
    // terminator on are given back by moving the stream to the terminator.
    constexpr std::size_t kScanBlockSize = std::size_t{64} * 1024;
    std::array<unsigned char, kScanBlockSize> block;
    LeadScan scan;
    Lead lead;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), input);
        const std::size_t taken = scan.scan(block.data(), got);
        if (scan.complete()) {
            if (std::fseek(input, -static_cast<long>(got - taken), SEEK_CUR) != 0) {
                lead.problem = Lead::Problem::read_error;
            }
            break;
        }
        if (got < block.size()) {
            if (std::ferror(input) != 0) {
                lead.problem = Lead::Problem::read_error;
            } else {
                lead.problem =
                    scan.marker_found() ? Lead::Problem::no_terminator : Lead::Problem::no_marker;
            }
            break;
        }
    }
    lead.header_size = scan.header_size();
    lead.size = scan.lead_size();
    return lead;
}

}  // namespace pet
