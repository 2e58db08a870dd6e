#include "kit/json_input.hpp"

#include <algorithm>

namespace kit {
namespace {

using messages::Id;
using messages::say;

// How deep arrays and objects lie within one another, counted only until
// it passes `most`: brackets inside strings are text.
std::size_t depth_within(std::string_view text, std::size_t most) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t at = 0; at < text.size() && deepest <= most; ++at) {
        const char c = text[at];
        if (in_string) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> read_json(std::string_view text, const JsonBounds& bounds,
                                        Id not_json, messages::Message& why_not,
                                        const nlohmann::json::parser_callback_t& watch) {
    constexpr std::size_t kKiB = 1024;
    if (text.size() > bounds.most_bytes) {
        why_not = say(Id::json_too_large, (bounds.most_bytes + kKiB - 1) / kKiB);
        return std::nullopt;
    }
    if (depth_within(text, bounds.most_depth) > bounds.most_depth) {
        why_not = say(Id::json_too_deep, bounds.most_depth);
        return std::nullopt;
    }
    nlohmann::json value = nlohmann::json::parse(text, watch, false);
    if (value.is_discarded()) {
        why_not = say(not_json);
        return std::nullopt;
    }
    return value;
}

}  // namespace kit
