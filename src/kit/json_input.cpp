/*
 * Refuses outside JSON first by size, then by nesting depth found with a cheap scan, and only then
 * parses it without exceptions. Both checks come before the parse, so the parser never sees text
 * beyond the bounds. Where a key watcher is given, a second SAX pass that builds nothing tells it
 * each key with the depth of the object holding it.
 */
#include "kit/json_input.hpp"

#include <algorithm>

namespace kit {
namespace {

using messages::Id;
using messages::message_of;

// How deep arrays and objects lie within one another, counted only until
// it passes `most`: brackets inside strings are text.
std::size_t depth_within(std::string_view text, std::size_t most) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    // The scan stops once deepest passes most, so any result above most already means too deep.
    // With most 2, "[[[[" stops after the third bracket and returns 3.
    for (std::size_t at = 0; at < text.size() && deepest <= most; ++at) {
        const char c = text[at];
        if (in_string) {
            if (c == '\\') {
                // A backslash skips the character after it, so an escaped quote does not end the
                // string.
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

// A pass over JSON that builds nothing and tells each key, with the depth
// of the object that holds it.
class KeyPass : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit KeyPass(const JsonKeyWatch& keys) : keys_(keys) {}

    bool null() override { return true; }
    bool boolean(bool /*value*/) override { return true; }
    bool number_integer(number_integer_t /*value*/) override { return true; }
    bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
    bool string(string_t& /*value*/) override { return true; }
    bool binary(binary_t& /*value*/) override { return true; }
    bool start_object(std::size_t /*elements*/) override {
        // Arrays count toward depth as well, so a key of an object inside a top-level array is
        // told depth 2.
        ++depth_;
        return true;
    }
    bool key(string_t& key) override {
        keys_(depth_, key);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t /*elements*/) override {
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) override {
        return false;
    }

private:
    const JsonKeyWatch& keys_;
    std::size_t depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> read_json(std::string_view text, const JsonBounds& bounds,
                                        Id not_json, messages::Message& why_not,
                                        const JsonKeyWatch& keys) {
    constexpr std::size_t kKiB = 1024;
    if (text.size() > bounds.most_bytes) {
        // The limit is shown in KiB rounded up: a limit of 1,500 bytes shows as 2.
        why_not = message_of(Id::json_too_large, (bounds.most_bytes + kKiB - 1) / kKiB);
        return std::nullopt;
    }
    if (depth_within(text, bounds.most_depth) > bounds.most_depth) {
        why_not = message_of(Id::json_too_deep, bounds.most_depth);
        return std::nullopt;
    }
    // With exceptions off, bad text yields a discarded value instead of throwing.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        why_not = message_of(not_json);
        return std::nullopt;
    }
    if (keys) {
        KeyPass pass(keys);
        // The pass's result is not checked; the same text has already parsed.
        nlohmann::json::sax_parse(text, &pass);
    }
    return value;
}

}  // namespace kit
