#include "kit/aseprite.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "kit/json_input.hpp"
#include "kit/phrases.hpp"
#include "messages/text.hpp"

namespace kit {
namespace {

using nlohmann::json;

// An Aseprite sheet's JSON as Aseprite writes it: some 250 bytes a frame,
// so that 512 KiB holds some 2,000 frames with their tags, layers and
// slices (a pet's twenty take 6 KB). Its deepest part, a slice's key's
// bounds, lies seven deep, counting the whole as one: one level more is
// left for what Aseprite may add.
constexpr JsonBounds kSheetBounds{std::size_t{512} * 1024, 8};

// A field of an object, if it is one and has it.
const json* field(const json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found != object.end() ? &*found : nullptr;
}

// A whole number of a JSON object's field, in range; nothing if it is not.
std::optional<std::size_t> whole_number(const json& object, const char* name) {
    const json* found = field(object, name);
    if (found == nullptr || !found->is_number_integer()) {
        return std::nullopt;
    }
    const auto value = found->get<std::int64_t>();
    constexpr auto kLargest = std::int64_t{1} << 20;
    if (value < 0 || value > kLargest) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(value);
}

struct Rectangle {
    std::size_t x = 0, y = 0, width = 0, height = 0;
};

std::optional<Rectangle> rectangle(const json& object, const char* name, bool placed) {
    const json* found = field(object, name);
    if (found == nullptr) {
        return std::nullopt;
    }
    const json& part = *found;
    const auto x = placed ? whole_number(part, "x") : std::optional<std::size_t>(0);
    const auto y = placed ? whole_number(part, "y") : std::optional<std::size_t>(0);
    const auto width = whole_number(part, "w");
    const auto height = whole_number(part, "h");
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return Rectangle{*x, *y, *width, *height};
}

AsepriteRead refused(Message why) { return {std::nullopt, std::move(why)}; }

}  // namespace

bool is_json(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

AsepriteRead read_aseprite(std::string_view text) {
    // A hash of frames lists them by name, in the order of the text: the
    // names are recorded as they are met, since the object keeps its keys
    // sorted.
    std::vector<std::string> frame_names;
    std::string outer_key;
    const auto keys = [&](std::size_t depth, const std::string& key) {
        if (depth == 1) {
            outer_key = key;
        } else if (depth == 2 && outer_key == "frames") {
            frame_names.push_back(key);
        }
    };
    Message why_not;
    const std::optional<json> parsed =
        read_json(text, kSheetBounds, Id::aseprite_not_json, why_not, keys);
    if (!parsed) {
        return refused(std::move(why_not));
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        return refused(message_of(Id::aseprite_not_json));
    }
    const json* meta = field(root, "meta");
    const json* image = meta != nullptr ? field(*meta, "image") : nullptr;
    if (image == nullptr || !image->is_string()) {
        return refused(message_of(Id::aseprite_no_picture));
    }
    AsepriteSheet sheet;
    // The picture beside the JSON, whatever folder Aseprite wrote it to,
    // never one elsewhere that the file could steer petkit to: the last
    // part of its name, after either separator, which must name a file.
    sheet.image_as_named = image->get<std::string>();
    sheet.image = sheet.image_as_named.substr(sheet.image_as_named.find_last_of("/\\") + 1);
    if (sheet.image.empty() || sheet.image == "." || sheet.image == ".." ||
        std::any_of(sheet.image.begin(), sheet.image.end(),
                    [](char c) { return c == ':' || static_cast<unsigned char>(c) < ' '; })) {
        return refused(
            message_of(Id::aseprite_picture_elsewhere, messages::shown_utf8(sheet.image_as_named)));
    }
    const json* frames = field(root, "frames");
    if (frames == nullptr || !(frames->is_object() || frames->is_array()) || frames->empty()) {
        return refused(message_of(Id::aseprite_no_frames));
    }
    std::vector<const json*> listed;
    if (frames->is_array()) {
        for (const json& frame : *frames) {
            listed.push_back(&frame);
        }
    } else {
        // A name given twice is one frame, as the object holds it.
        std::set<const json*> seen;
        for (const std::string& name : frame_names) {
            const json* frame = field(*frames, name.c_str());
            if (frame != nullptr && seen.insert(frame).second) {
                listed.push_back(frame);
            }
        }
    }
    for (const json* each : listed) {
        const json& frame = *each;
        const std::size_t number = sheet.frames.size();
        const json* rotated = field(frame, "rotated");
        if (rotated != nullptr && rotated->is_boolean() && rotated->get<bool>()) {
            return refused(message_of(Id::aseprite_rotated, number));
        }
        const auto place = rectangle(frame, "frame", true);
        const auto source = rectangle(frame, "sourceSize", false);
        const auto at = rectangle(frame, "spriteSourceSize", true);
        if (!place) {
            return refused(message_of(Id::aseprite_bad_frame, number));
        }
        AsepriteFrame read{
            place->x, place->y, place->width, place->height, place->width, place->height, 0, 0};
        if (source && at) {
            read.source_width = source->width;
            read.source_height = source->height;
            read.at_x = at->x;
            read.at_y = at->y;
        }
        if (read.at_x + read.width > read.source_width ||
            read.at_y + read.height > read.source_height) {
            return refused(message_of(Id::aseprite_bad_frame, number));
        }
        sheet.frames.push_back(read);
    }
    std::vector<FrameTag> tags;
    const json* listed_tags = field(*meta, "frameTags");
    if (listed_tags != nullptr && listed_tags->is_array()) {
        for (const json& tag : *listed_tags) {
            const json* name = field(tag, "name");
            if (name != nullptr && name->is_string()) {
                tags.push_back(
                    {name->get<std::string>(), whole_number(tag, "from"), whole_number(tag, "to")});
            }
        }
    }
    sheet.tags = direction_tags(tags, sheet.frames.size());
    if (sheet.tags.refusal) {
        return refused(std::move(*sheet.tags.refusal));
    }
    return {std::move(sheet), {}};
}

}  // namespace kit
