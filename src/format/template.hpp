// A template, org.bin: its lead, then the prefix run of 80 bytes, from the
// terminator on, whose part the template lacks petpack makes up with 00
// bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "format/layout.hpp"
#include "format/lead.hpp"

namespace pet {

struct TemplateFault {
    enum class Kind {
        no_marker,         // the bytes end before the marker is recognised
        no_terminator,     // the bytes end inside the author text
        unreadable,        // reading it failed
        short_prefix_run,  // found: how many bytes follow the author text
    };
    Kind kind;
    std::uint64_t found = 0;
};

// Judges a template by its lead and its whole size; nothing if it is good.
inline std::optional<TemplateFault> judge_template(const Lead& lead, std::uint64_t size) {
    switch (lead.problem) {
        case Lead::Problem::none:
            break;
        case Lead::Problem::no_marker:
            return TemplateFault{TemplateFault::Kind::no_marker};
        case Lead::Problem::no_terminator:
            return TemplateFault{TemplateFault::Kind::no_terminator};
        case Lead::Problem::read_error:
            return TemplateFault{TemplateFault::Kind::unreadable};
    }
    const std::uint64_t after = size - lead.size;
    if (after < kPrefixRunSize) {
        return TemplateFault{TemplateFault::Kind::short_prefix_run, after};
    }
    return std::nullopt;
}

}  // namespace pet
