#include "kit/direction_tags.hpp"

#include <algorithm>

#include "kit/phrases.hpp"
#include "messages/findings.hpp"
#include "messages/text.hpp"

namespace kit {
namespace {

using pet::kStepsPerRow;

// Each direction's names, as they compare (see `compared`), by row.
constexpr std::array<std::array<std::string_view, 3>, pet::kRowCount> kDirectionNames = {{
    {"front", "正面", ""},
    {"right", "右", ""},
    {"left", "左", ""},
    {"back", "後ろ", "うしろ"},
    {"front2", "正面2", ""},
}};

// How many tag names a line lists before it says how many more, and how
// many bytes of each name it shows.
constexpr std::size_t kNamesListed = 5;
constexpr std::size_t kNameBytesShown = 40;

// A name as it compares: ASCII letters in lower case, full-width forms
// (U+FF01 to U+FF5E, three bytes in UTF-8) as their ASCII, and spaces
// (the ideographic one too), '_' and '-' left out.
std::string compared(std::string_view name) {
    constexpr char32_t kFullWidthFirst = 0xFF01;
    constexpr char32_t kFullWidthLast = 0xFF5E;
    constexpr char32_t kFullWidthOffset = 0xFEE0;
    constexpr std::string_view kIdeographicSpace = "\u3000";
    std::string out;
    for (std::size_t at = 0; at < name.size(); ++at) {
        auto c = static_cast<unsigned char>(name[at]);
        if (name.substr(at, kIdeographicSpace.size()) == kIdeographicSpace) {
            at += kIdeographicSpace.size() - 1;
            continue;
        }
        if ((c & 0xF0) == 0xE0 && at + 2 < name.size()) {
            const auto second = static_cast<unsigned char>(name[at + 1]);
            const auto third = static_cast<unsigned char>(name[at + 2]);
            const char32_t point = (char32_t{c} & 0x0F) << 12 | (char32_t{second} & 0x3F) << 6 |
                                   (char32_t{third} & 0x3F);
            if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80 && point >= kFullWidthFirst &&
                point <= kFullWidthLast) {
                c = static_cast<unsigned char>(point - kFullWidthOffset);
                at += 2;
            }
        }
        if (c == ' ' || c == '\t' || c == '_' || c == '-') {
            continue;
        }
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

// A name as a line shows it, quoted: its first bytes, cut between
// characters, its control characters escaped.
messages::Value shown_name(std::string_view name) {
    std::string shown(name.substr(0, kNameBytesShown));
    if (shown.size() < name.size()) {
        while (!shown.empty() && (static_cast<unsigned char>(name[shown.size()]) & 0xC0) == 0x80) {
            shown.pop_back();
        }
        shown += "...";
    }
    messages::Value value = messages::value(messages::shown_utf8(shown));
    value.quoted = true;
    return value;
}

// "walk", "idle" and "run", or the first few and how many more. Each name
// is a message of its own, so that Japanese sets no space between its
// quotes and the words beside them.
Message tag_names(const std::vector<std::string>& names) {
    std::vector<messages::Value> shown;
    for (std::size_t i = 0; i < names.size() && i < kNamesListed; ++i) {
        shown.push_back(messages::value(message_of(Id::text, shown_name(names[i]))));
    }
    if (names.size() > kNamesListed) {
        shown.push_back(messages::value(message_of(Id::tags_more, names.size() - kNamesListed)));
    }
    return listed(shown);
}

}  // namespace

std::optional<std::size_t> tag_direction(std::string_view name) {
    const std::string key = compared(name);
    for (std::size_t row = 0; row < kDirectionNames.size() && !key.empty(); ++row) {
        const auto& names = kDirectionNames[row];
        if (std::find(names.begin(), names.end(), key) != names.end()) {
            return row;
        }
    }
    return std::nullopt;
}

DirectionTags direction_tags(const std::vector<FrameTag>& tags, std::size_t frame_count) {
    DirectionTags found;
    std::array<const FrameTag*, pet::kRowCount> named_by{};
    for (const FrameTag& tag : tags) {
        const auto row = tag_direction(tag.name);
        if (!row) {
            found.unused.push_back(tag.name);
            continue;
        }
        if (!tag.from || !tag.to || *tag.to < *tag.from || *tag.to >= frame_count) {
            found.refusal = message_of(Id::aseprite_bad_tag, messages::shown_utf8(tag.name));
            return found;
        }
        if (*tag.to - *tag.from + 1 != kStepsPerRow) {
            found.refusal = message_of(Id::aseprite_tag_frames, messages::shown_utf8(tag.name),
                                       *tag.to - *tag.from + 1, kStepsPerRow);
            return found;
        }
        if (named_by[*row] != nullptr) {
            found.refusal = message_of(Id::tags_direction_twice, messages::row_words(*row),
                                       shown_name(named_by[*row]->name), shown_name(tag.name));
            return found;
        }
        named_by[*row] = &tag;
        found.first[*row] = tag.from;
    }
    for (std::size_t row = 0; row < pet::kRowCount; ++row) {
        if (!found.first[row]) {
            found.missing.push_back(row);
        }
    }
    return found;
}

ChosenFrames choose_frames(const DirectionTags& tags, std::size_t frame_count,
                           std::optional<std::size_t> row) {
    ChosenFrames chosen;
    const auto direction = [&chosen](std::size_t row_number, std::size_t first) {
        for (std::size_t step = 0; step < kStepsPerRow; ++step) {
            chosen.frames.emplace_back(first + step, row_number * kStepsPerRow + step);
        }
    };
    const bool any_direction = tags.missing.size() < pet::kRowCount;
    if (row) {
        if (tags.first[*row]) {
            direction(*row, *tags.first[*row]);
            return chosen;
        }
        // Four frames in order are the direction's only where no tag says
        // they are another's.
        if (frame_count != kStepsPerRow || any_direction) {
            chosen.refusal =
                message_of(Id::aseprite_no_direction, frame_count, messages::row_words(*row));
            return chosen;
        }
        direction(*row, 0);
    } else if (any_direction) {
        for (std::size_t row_number = 0; row_number < pet::kRowCount; ++row_number) {
            if (tags.first[row_number]) {
                direction(row_number, *tags.first[row_number]);
            }
        }
        for (const std::size_t missing : tags.missing) {
            chosen.notes.push_back(
                message_of(Id::tags_direction_missing, messages::row_words(missing),
                           pet::frame_file(missing * kStepsPerRow),
                           pet::frame_file(missing * kStepsPerRow + kStepsPerRow - 1)));
        }
    } else if (!tags.unused.empty()) {
        chosen.refusal = message_of(Id::tags_name_no_direction, tags.unused.size(),
                                    tag_names(tags.unused), pet::kFrameCount);
        return chosen;
    } else if (frame_count == pet::kFrameCount) {
        for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
            chosen.frames.emplace_back(frame, frame);
        }
    } else {
        chosen.refusal = message_of(Id::aseprite_frame_count, frame_count, pet::kFrameCount);
        return chosen;
    }
    if (!tags.unused.empty()) {
        chosen.notes.push_back(
            message_of(Id::tags_not_used, tags.unused.size(), tag_names(tags.unused)));
    }
    return chosen;
}

}  // namespace kit
