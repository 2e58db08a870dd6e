#include "petpack/header_copy.hpp"

#include <algorithm>
#include <cstdint>

#include "files/input.hpp"
#include "format/lead.hpp"

namespace petpack {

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

    constexpr std::size_t kCopyBlockSize = 64 * 1024;
    std::array<unsigned char, kCopyBlockSize> block;
    for (std::uint64_t left = lead.size; left != 0;) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (std::fread(block.data(), 1, size, template_stream) != size) {
            return std::ferror(template_stream) != 0 ? Status::template_unreadable
                                                     : Status::template_malformed;
        }
        if (std::fwrite(block.data(), size, 1, output) != 1) {
            return Status::write_failed;
        }
        left -= size;
    }

    // The terminator and the three bytes after it are frame prefix 0, which
    // frame assembly writes.
    if (!read_block(template_stream, transfer_buffer.data(), kPrefixSize)) {
        return Status::template_unreadable;
    }
    return Status::packed;
}

}  // namespace petpack
