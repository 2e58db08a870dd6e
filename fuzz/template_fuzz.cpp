// Hostile bytes as a template: the lead found over an open file, in blocks
// with holes skipped, must be the lead found over the same bytes in memory;
// and the author text that a check shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/pet_files.hpp"
#include "format/lead.hpp"
#include "format/template.hpp"
#include "messages/text.hpp"
#include "stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pet::fuzz::MemoryFile file(data, size);
    const pet::InputFile input = file.open();
    const pet::Lead in_memory = pet::find_lead(bytes);
    const pet::Lead from_file = pet::find_lead(input);
    if (in_memory.problem != from_file.problem || in_memory.size != from_file.size ||
        in_memory.header_size != from_file.header_size) {
        std::abort();
    }
    pet::judge_template(from_file, input.size());
    if (from_file.problem == pet::Lead::Problem::none) {
        messages::author_text(pet::read_author_text(input, from_file, messages::kShownAuthorText),
                              from_file.author_size());
    }
    return 0;
}
