// A message as data: an identifier from the catalog and its values. Lower
// layers and commands build messages; the edge renders them in the user's
// language, as a console line or, with its key, as JSON for the studio's page.
//
//   Message line = message_of(Id::frame_from_picture, target, source, how);
//   write(render(line, language));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "messages/catalog.hpp"

namespace messages {

struct Message;

// A value of a message: a number, a text (UTF-8, already safe to show), or
// another message rendered in its place.
struct Value {
    enum class Kind { number, text, message };
    Kind kind = Kind::number;
    std::int64_t number = 0;
    std::string text;
    // Where set, the bytes a console that takes no UTF-8 gets in place of
    // `text`: a Shift_JIS author text as the template holds it.
    std::string legacy_text;
    bool has_legacy_text = false;
    // A text the user gave, shown in quotes: "like this" in English and
    // 「このように」 in Japanese.
    bool quoted = false;
    std::vector<Message> message;  // one, for Kind::message
};

struct Message {
    Id id = Id::none;
    std::vector<Value> values;
};

inline Value value(const Message& message) {
    Value v;
    v.kind = Value::Kind::message;
    v.message.push_back(message);
    return v;
}
inline Value value(std::string text) {
    Value v;
    v.kind = Value::Kind::text;
    v.text = std::move(text);
    return v;
}
inline Value value(std::string_view text) { return value(std::string(text)); }
inline Value value(const char* text) { return value(std::string(text)); }
inline Value value(Value v) { return v; }
template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number>>>
Value value(Number number) {
    Value v;
    v.number = static_cast<std::int64_t>(number);
    return v;
}

// A text shown as `text` where UTF-8 is shown, and as `legacy` elsewhere.
inline Value text_with_legacy(std::string text, std::string legacy) {
    Value v = value(std::move(text));
    v.legacy_text = std::move(legacy);
    v.has_legacy_text = true;
    return v;
}

// The message of that identifier with these values, built and not yet
// rendered: nothing is printed or sent until the edge renders it.
template <typename... Values>
Message message_of(Id id, Values&&... values) {
    Message message{id, {}};
    message.values.reserve(sizeof...(values));
    (message.values.push_back(value(std::forward<Values>(values))), ...);
    return message;
}

enum class Language { english, japanese };

// A message rendered: as UTF-8, and as the bytes for a console that takes
// no UTF-8 (the same text, but for values with a legacy form).
struct Rendered {
    std::string utf8;
    std::string legacy;
};

Rendered render(const Message& message, Language language);
inline std::string text(const Message& message, Language language) {
    return render(message, language).utf8;
}

// The id's own name, by which the studio's page knows a message:
// "frame_made".
std::string_view key(Id id);

// The message as the studio's page shows it: a line that names a console
// command has the page's own words.
Message on_page(Message message);

// The catalog's texts whose keys begin with the prefix, as they stand: the
// studio page's own words, "page_".
std::vector<std::pair<std::string, std::string>> words_with_prefix(std::string_view prefix,
                                                                   Language language);

}  // namespace messages
