/*
 * Reads a pet data file from an open stream: the lead first, then up to twenty records from
 * wherever the lead search left the stream; the author text is read separately by seeking back to
 * the header's end.
 */
#include "format/pet.hpp"

#include <algorithm>
#include <climits>

namespace pet {

Pet read_pet(std::FILE* input, std::uint64_t size) {
    Pet pet;
    pet.size = size;
    pet.lead = find_lead(input);
    if (pet.lead.problem != Lead::Problem::none) {
        return pet;
    }
    pet.records.resize(kAllRecordsSize);
    // A short file leaves records only as long as what fread returned.
    pet.records.resize(std::fread(pet.records.data(), 1, kAllRecordsSize, input));
    if (std::ferror(input) != 0) {
        pet.lead.problem = Lead::Problem::read_error;
        pet.records.clear();
    }
    return pet;
}

std::string read_author_text(std::FILE* input, const Lead& lead, std::size_t at_most) {
    const auto size =
        static_cast<std::size_t>(std::min<std::uint64_t>(lead.author_size(), at_most));
    std::string text(size, '\0');
    // fseek takes a long: a header beyond its range shows no author text.
    if (lead.header_size > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(input, static_cast<long>(lead.header_size), SEEK_SET) != 0) {
        return {};
    }
    text.resize(std::fread(text.data(), 1, size, input));
    return text;
}

}  // namespace pet
