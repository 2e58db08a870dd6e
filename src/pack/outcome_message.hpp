// The message with which a packing run ends, as petpack has always printed
// it: one line, the Japanese ones Shift_JIS, and nothing after success.
#pragma once

#include <optional>
#include <string>

#include "pack/step.hpp"

namespace petpack {

struct OutcomeMessage {
    std::string bytes;    // as petpack prints them
    std::string unicode;  // the same text in UTF-8
};

std::optional<OutcomeMessage> outcome_message(const Outcome& outcome);

}  // namespace petpack
