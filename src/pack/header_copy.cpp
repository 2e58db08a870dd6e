#include "pack/header_copy.hpp"

#include "files/pet_files.hpp"

namespace petpack {

std::optional<Failure> copy_header(const pet::InputFile& template_file, pet::OutputFile& output,
                                   pet::Lead& lead) {
    // The whole lead is found, reading the template once, before any of it
    // is written: a template without a marker or a terminator writes
    // nothing, however long it is. The system then copies it, so that its
    // bytes pass through this process only the once.
    lead = pet::find_lead(template_file);
    switch (lead.problem) {
        case pet::Lead::Problem::none:
            break;
        case pet::Lead::Problem::no_marker:
        case pet::Lead::Problem::no_terminator:
            return Failure::template_malformed;
        case pet::Lead::Problem::read_error:
            return Failure::template_unreadable;
    }
    const pet::CopyResult copied = output.copy_from(template_file, 0, lead.size);
    if (copied.error) {
        return copied.reading ? Failure::template_unreadable : Failure::write_failed;
    }
    return std::nullopt;
}

}  // namespace petpack
