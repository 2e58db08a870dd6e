#include "pack/header_copy.hpp"

#include "files/input.hpp"
#include "format/lead.hpp"

namespace petpack {

using namespace pet;

Status copy_header(std::FILE* template_stream, std::FILE* output) {
    // The whole lead is found before any of it is written, so that a
    // template without a marker or a terminator writes nothing, however long
    // it is. The template is then read again from its start.
    const Lead lead = find_lead(template_stream);
    switch (lead.problem) {
        case Lead::Problem::none:
            break;
        case Lead::Problem::no_marker:
        case Lead::Problem::no_terminator:
            return Status::template_malformed;
        case Lead::Problem::read_error:
            return Status::template_unreadable;
    }
    if (std::fseek(template_stream, 0, SEEK_SET) != 0) {
        return Status::template_unreadable;
    }

    switch (copy_bytes(template_stream, output, lead.size)) {
        case Copy::done:
            break;
        case Copy::ended_early:
            return Status::template_malformed;
        case Copy::read_failed:
            return Status::template_unreadable;
        case Copy::write_failed:
            return Status::write_failed;
    }

    // The terminator and the three bytes after it are frame prefix 0, which
    // frame assembly writes.
    if (!read_block(template_stream, transfer_buffer.data(), kPrefixSize)) {
        return Status::template_unreadable;
    }
    return Status::packed;
}

}  // namespace petpack
