// JSON that comes from outside (an editor's export, a file someone sent),
// judged by its size and its depth before any of it is parsed: a file can
// hold no more than what it is read for needs, and nesting that would run
// the parser's or the value's recursion deep is refused at once.
//
// Values are parsed into plain objects, whose keys are kept sorted: the
// readers never depend on their order, and an object of many keys costs
// their number times its logarithm to build.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "messages/message.hpp"

namespace kit {

struct JsonBounds {
    std::size_t most_bytes = 0;
    std::size_t most_depth = 0;  // of arrays and objects within one another
};

// Each key of an object, with how deep the object lies (the whole is 1).
using JsonKeyWatch = std::function<void(std::size_t depth, const std::string& key)>;

// The value of the text, or else why it was refused, as the words that
// follow its file's name: too large, nested too deep, or no JSON at all
// (`not_json`). `keys`, where given, sees every key in the order of the
// text, for a reader to which an object's order matters. It is told in a
// pass of its own, after the parse: a parse watched as it goes looks through
// an object's members each time one of them that is an object ends, which
// costs the square of their number (47,000 empty objects, 500 KB, took
// half a minute).
std::optional<nlohmann::json> read_json(std::string_view text, const JsonBounds& bounds,
                                        messages::Id not_json, messages::Message& why_not,
                                        const JsonKeyWatch& keys = nullptr);

}  // namespace kit
