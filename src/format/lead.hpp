// Finding the lead of a template or a pet: the header through the marker
// "AUTHOR" and the author text after it, which ends at the first 00 byte (the
// terminator, not part of the lead).
//
// The marker is found by one rule, the same for petpack and petkit: bytes are
// compared with the marker one at a time, exactly and case-sensitively, and a
// byte that breaks a partial match is not compared with the marker's first
// byte again, so it never begins a new match. "AAUTHOR" holds no marker; in
// "AAUTHORxAUTHOR" the marker is the second one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pet {

// Scans a lead given in blocks of any size; a partial match or the start of
// the author text may span two blocks.
struct Lead;

class LeadScan {
public:
    // Scans the next bytes and returns how many of them belong to the lead:
    // all of them, until the terminator is among them. Once the lead is
    // complete, returns 0.
    std::size_t scan(const unsigned char* bytes, std::size_t size);
    // Scans a run of 00 bytes without looking at them, as a file's hole is:
    // a 00 breaks a partial match and can begin none, and it ends the author
    // text. Returns how many of them belong to the lead.
    std::uint64_t scan_zeros(std::uint64_t count);

    [[nodiscard]] bool marker_found() const { return phase_ != Phase::header; }
    [[nodiscard]] bool complete() const { return phase_ == Phase::complete; }
    // The header's length, through the marker; set once the marker is found.
    [[nodiscard]] std::uint64_t header_size() const { return header_size_; }
    // The lead's length so far, and its whole length once complete.
    [[nodiscard]] std::uint64_t lead_size() const { return scanned_; }
    // The lead as far as the bytes scanned have shown it.
    [[nodiscard]] Lead result() const;

private:
    enum class Phase { header, author_text, complete };
    Phase phase_ = Phase::header;
    std::size_t matched_ = 0;  // marker bytes matched so far
    std::uint64_t scanned_ = 0;
    std::uint64_t header_size_ = 0;
};

struct Lead {
    enum class Problem {
        none,
        no_marker,      // the bytes end before the marker is recognised
        no_terminator,  // the bytes end inside the author text
        read_error,
    };
    Problem problem = Problem::none;
    std::uint64_t header_size = 0;  // through the marker, once found
    std::uint64_t size = 0;         // the header and the author text

    [[nodiscard]] std::uint64_t author_size() const { return size - header_size; }
};

inline Lead LeadScan::result() const {
    Lead lead;
    if (!complete()) {
        lead.problem = marker_found() ? Lead::Problem::no_terminator : Lead::Problem::no_marker;
    }
    lead.header_size = header_size_;
    lead.size = scanned_;
    return lead;
}

// The lead of bytes in memory, found by the same scan.
Lead find_lead(std::string_view bytes);

}  // namespace pet
