// A pet data file: its lead (the header through the marker, and the author
// text), then twenty frame records of kRecordSize bytes each, a frame prefix
// and a payload, and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/layout.hpp"
#include "format/lead.hpp"

namespace pet {

struct Pet {
    Lead lead;
    std::uint64_t size = 0;  // of the whole file
    std::string records;     // the bytes after the lead, at most kAllRecordsSize of them

    // A whole pet data file is its lead and twenty whole records.
    [[nodiscard]] std::uint64_t whole_size() const { return lead.size + kAllRecordsSize; }
    [[nodiscard]] bool whole() const {
        return lead.problem == Lead::Problem::none && size == whole_size();
    }
    // Frame k's prefix and payload, or as much of them as the file holds.
    [[nodiscard]] std::string_view prefix(std::size_t frame) const {
        return part(frame * kRecordSize, kPrefixSize);
    }
    [[nodiscard]] std::string_view payload(std::size_t frame) const {
        return part(frame * kRecordSize + kPrefixSize, kPayloadSize);
    }
    // Whether frame k's record is whole.
    [[nodiscard]] bool has_record(std::size_t frame) const {
        return records.size() >= (frame + 1) * kRecordSize;
    }

private:
    [[nodiscard]] std::string_view part(std::size_t at, std::size_t size) const {
        return at < records.size() ? std::string_view(records).substr(at, size)
                                   : std::string_view();
    }
};

// A pet is at least its records, and the first of them begins with the 00
// that ends the author text: a file that fails these cheap tests is no pet,
// whatever its lead.
inline constexpr std::uint64_t first_record_at(std::uint64_t size) {
    return size - kAllRecordsSize;
}
inline constexpr bool may_be_pet(std::uint64_t size, unsigned char byte_at_first_record) {
    return size >= kSmallestPetSize && byte_at_first_record == 0;
}

}  // namespace pet
