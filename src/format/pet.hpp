// Reading a pet data file: its lead (the header through the marker, and the
// author text), then twenty frame records of kRecordSize bytes each, a
// frame prefix and a payload, and nothing else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "format/layout.hpp"
#include "format/lead.hpp"

namespace pet {

struct Pet {
    Lead lead;
    std::uint64_t size = 0;  // of the whole file
    std::string records;     // the bytes after the lead, at most kAllRecordsSize of them

    // A pet data file is its lead and twenty whole records.
    [[nodiscard]] std::uint64_t sound_size() const { return lead.size + kAllRecordsSize; }
    [[nodiscard]] bool sound() const {
        return lead.problem == Lead::Problem::none && size == sound_size();
    }
    // Frame k's prefix and payload, or as much of them as the file holds.
    [[nodiscard]] std::string_view prefix(std::size_t frame) const {
        return part(frame * kRecordSize, kPrefixSize);
    }
    [[nodiscard]] std::string_view payload(std::size_t frame) const {
        return part(frame * kRecordSize + kPrefixSize, kPayloadSize);
    }

private:
    [[nodiscard]] std::string_view part(std::size_t at, std::size_t size) const {
        return at < records.size() ? std::string_view(records).substr(at, size)
                                   : std::string_view();
    }
};

// Reads a pet from input, standing at its start, whose whole size is given.
// A lead with a problem leaves the records empty; a read error is such a
// problem.
Pet read_pet(std::FILE* input, std::uint64_t size);

// Up to at_most bytes of the author text, read from the start of the lead.
std::string read_author_text(std::FILE* input, const Lead& lead, std::size_t at_most);

}  // namespace pet
