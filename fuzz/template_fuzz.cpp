// Hostile bytes as a template: the lead scan and the author text that a
// check shows.
#include <cstddef>
#include <cstdint>

#include "format/lead.hpp"
#include "format/pet.hpp"
#include "stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* input = pet::fuzz::open_bytes(data, size);
    if (input == nullptr) {
        return 0;
    }
    const pet::Lead lead = pet::find_lead(input);
    if (lead.problem == pet::Lead::Problem::none) {
        pet::read_author_text(input, lead, 60);
    }
    std::fclose(input);
    return 0;
}
