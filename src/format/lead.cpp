/*
 * Implements LeadScan's marker and terminator search over blocks, keeping the partial match, the
 * phase and the byte count between calls, so that a marker split across two blocks is still found.
 */
#include "format/lead.hpp"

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
            // The byte that starts a match is consumed here, and a byte that breaks one is
            // consumed below, so neither is compared again: in AAUTHOR the second A only resets
            // the match.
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
        // The terminator is left out of the count: for xAUTHORab then 00, header_size is 7 and 9
        // bytes are taken.
        if (at != end) {
            phase_ = Phase::complete;
        }
    }
    const auto taken = static_cast<std::size_t>(at - bytes);
    scanned_ += taken;
    return taken;
}

std::uint64_t LeadScan::scan_zeros(std::uint64_t count) {
    if (count == 0 || phase_ == Phase::complete) {
        return 0;
    }
    // A 00 in the author text is its terminator, so the lead ends without taking it.
    if (phase_ == Phase::author_text) {
        phase_ = Phase::complete;
        return 0;
    }
    matched_ = 0;
    scanned_ += count;
    return count;
}

Lead find_lead(std::string_view bytes) {
    LeadScan scan;
    scan.scan(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return scan.result();
}

}  // namespace pet
