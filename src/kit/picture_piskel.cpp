// A Piskel file (.piskel) is JSON: {"modelVersion": 2, "piskel": {"width",
// "height", "layers", "hiddenFrames", ...}}, the layers bottom first, each
// the text of a JSON object of its own: {"name", "opacity" (0 to 1),
// "frameCount", "chunks": [{"layout", "base64PNG"}]}. A chunk is a PNG, as a
// data URL, of frames in a grid: layout[i][j] names the frame in its column
// i and row j, each frame the piskel's width × height. A layer of the older
// form has one "base64PNG" of all its frames side by side instead.
//
// Piskel reads a strip's pixels as see-through or opaque, by their opacity
// rounded, and lays each layer over those below at the layer's opacity (as
// a browser's canvas does, which browsers round in their own ways: petkit
// rounds to the nearest). A frame named in "hiddenFrames" is left out.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "kit/json_input.hpp"
#include "kit/picture_formats.hpp"
#include "messages/text.hpp"

namespace kit::formats {
namespace {

using messages::Id;
using messages::Message;
using messages::message_of;
using nlohmann::json;

constexpr int kModelVersion = 2;
// The whole file, and each layer's JSON within it: a pet's drawing of a few
// dozen frames, even enlarged sixteen times, stored as PNG takes well under
// a megabyte; the deepest part, a chunk's layout, lies five deep.
constexpr JsonBounds kPiskelBounds{std::size_t{16} * 1024 * 1024, 8};
constexpr std::string_view kDataUrl = "data:image/png;base64,";
constexpr std::string_view kVersionKey = "\"modelVersion\"";

// A field of an object, if it is one and has it.
const json* field(const json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found != object.end() ? &*found : nullptr;
}

// A whole number of at least `least`, or nothing.
std::optional<std::size_t> whole(const json* value, std::size_t least) {
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    const auto number = value->get<std::int64_t>();
    if (number < std::int64_t(least) || number > std::int64_t{1} << 32) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(number);
}

// Where in the file a part that is not as Piskel writes it lies.
PictureRead bad(const std::string& where) { return refused(message_of(Id::piskel_bad, where)); }

std::string layer_place(std::size_t layer) {
    return "piskel.layers[" + std::to_string(layer) + "]";
}

// Base64 text, padded, decoded; nothing where it is not.
std::optional<std::string> from_base64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') {
            return c - 'A';
        }
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 26;
        }
        if (c >= '0' && c <= '9') {
            return c - '0' + 52;
        }
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    const std::size_t padding = text.size() >= 2 && text.substr(text.size() - 2) == "==" ? 2
                                : !text.empty() && text.back() == '='                    ? 1
                                                                                         : 0;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const int sextet = value(text[i]);
        if (sextet < 0) {
            return std::nullopt;
        }
        bits = bits << 6 | static_cast<std::uint32_t>(sextet);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<char>(bits >> 16));
            bytes.push_back(static_cast<char>(bits >> 8));
            bytes.push_back(static_cast<char>(bits));
            bits = 0;
        }
    }
    if (padding == 2) {
        bytes.push_back(static_cast<char>(bits >> 4));
    } else if (padding == 1) {
        bytes.push_back(static_cast<char>(bits >> 10));
        bytes.push_back(static_cast<char>(bits >> 2));
    }
    return bytes;
}

// A chunk: its grid of frames, column by column, and its picture.
struct Chunk {
    std::size_t columns = 0;
    std::size_t rows = 0;
    std::vector<std::size_t> frames;  // of column i and row j at i × rows + j
    std::string_view picture;         // a data URL
};

struct PiskelLayer {
    std::string name;
    double opacity = 1;
    std::size_t frames = 0;
    std::vector<Chunk> chunks;
};

// A layer's JSON as Piskel writes it, of at most `most_frames`, every frame
// in exactly one place of one chunk; or the place that is not so.
std::optional<Message> read_layer(const json& layer, std::size_t index, std::size_t most_frames,
                                  PiskelLayer& read) {
    const std::string place = layer_place(index);
    const auto bad = [](const std::string& where) { return message_of(Id::piskel_bad, where); };
    if (!layer.is_object()) {
        return bad(place);
    }
    const json* name = field(layer, "name");
    read.name =
        name != nullptr && name->is_string() ? name->get<std::string>() : std::to_string(index + 1);
    // Piskel takes an opacity of 0 to 1, to three decimals, and none other.
    const json* opacity = field(layer, "opacity");
    if (opacity != nullptr && opacity->is_number()) {
        const double value = opacity->get<double>();
        if (value >= 0 && value <= 1) {
            read.opacity = std::round(value * 1000) / 1000;
        }
    }
    const auto frames = whole(field(layer, "frameCount"), 1);
    if (!frames) {
        return bad(place + ".frameCount");
    }
    if (*frames > most_frames) {
        return message_of(Id::drawing_too_many_frames, *frames, most_frames);
    }
    read.frames = *frames;
    const json* chunks = field(layer, "chunks");
    const json* strip = field(layer, "base64PNG");
    if (chunks == nullptr && strip != nullptr) {
        // The older form: every frame side by side.
        if (!strip->is_string()) {
            return bad(place + ".base64PNG");
        }
        Chunk chunk{read.frames, 1, {}, strip->get_ref<const std::string&>()};
        for (std::size_t frame = 0; frame < read.frames; ++frame) {
            chunk.frames.push_back(frame);
        }
        read.chunks.push_back(std::move(chunk));
    } else if (chunks == nullptr || !chunks->is_array()) {
        return bad(place + ".chunks");
    } else {
        for (std::size_t at = 0; at < chunks->size(); ++at) {
            const std::string chunk_place = place + ".chunks[" + std::to_string(at) + "]";
            const json& each = (*chunks)[at];
            const json* layout = field(each, "layout");
            const json* picture = field(each, "base64PNG");
            if (layout == nullptr || !layout->is_array() || layout->empty() ||
                !layout->front().is_array()) {
                return bad(chunk_place + ".layout");
            }
            if (picture == nullptr || !picture->is_string()) {
                return bad(chunk_place + ".base64PNG");
            }
            Chunk chunk{
                layout->size(), layout->front().size(), {}, picture->get_ref<const std::string&>()};
            for (const json& column : *layout) {
                if (!column.is_array() || column.empty() || column.size() != chunk.rows) {
                    return bad(chunk_place + ".layout");
                }
                for (const json& frame : column) {
                    const auto number = whole(&frame, 0);
                    if (!number || *number >= read.frames) {
                        return bad(chunk_place + ".layout");
                    }
                    chunk.frames.push_back(*number);
                }
            }
            read.chunks.push_back(std::move(chunk));
        }
    }
    std::vector<bool> placed(read.frames, false);
    for (const Chunk& chunk : read.chunks) {
        for (const std::size_t frame : chunk.frames) {
            if (placed[frame]) {
                return bad(place + ".chunks");
            }
            placed[frame] = true;
        }
    }
    if (std::find(placed.begin(), placed.end(), false) != placed.end()) {
        return bad(place + ".chunks");
    }
    return std::nullopt;
}

// A pixel of a layer over those below, at the layer's opacity.
Rgba over(const Rgba& below, const Rgba& pixel, double opacity) {
    if (pixel.alpha < 128 || opacity == 0) {
        return below;
    }
    if (opacity == 1) {
        return {pixel.red, pixel.green, pixel.blue, 255};
    }
    const double a = opacity;
    const double b = below.alpha / 255.0;
    const double result = a + b * (1 - a);
    const auto channel = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround((s * a + d * b * (1 - a)) / result));
    };
    return {channel(pixel.red, below.red), channel(pixel.green, below.green),
            channel(pixel.blue, below.blue), static_cast<std::uint8_t>(std::lround(result * 255))};
}

bool is_piskel_json(const json& root) {
    const json* piskel = field(root, "piskel");
    return piskel != nullptr && piskel->is_object();
}

}  // namespace

PictureRead read_piskel(std::string_view file, const SizeRule& rule, FramesWanted wanted) {
    Message why_not;
    const std::optional<json> root = read_json(file, kPiskelBounds, Id::piskel_not_json, why_not);
    if (!root) {
        return refused(std::move(why_not));
    }
    if (!is_piskel_json(*root)) {
        return refused(unreadable());
    }
    const json* version = field(*root, "modelVersion");
    if (version == nullptr || !version->is_number_integer() ||
        version->get<std::int64_t>() != kModelVersion) {
        return refused(message_of(Id::piskel_version));
    }
    const json& piskel = *field(*root, "piskel");
    const auto width = whole(field(piskel, "width"), 1);
    const auto height = whole(field(piskel, "height"), 1);
    if (!width || !height) {
        return bad(!width ? "piskel.width" : "piskel.height");
    }
    // Every frame petkit reads is judged against the largest picture.
    if (*width > kLargestPictureSide || *height > kLargestPictureSide) {
        return refused(message_of(Id::picture_too_large, *width, *height, kLargestPictureSide));
    }
    const std::size_t most_frames =
        std::min(kMostDrawingFrames, kLargestPicturePixels / (*width * *height));
    const json* layers = field(piskel, "layers");
    if (layers == nullptr || !layers->is_array() || layers->empty()) {
        return bad("piskel.layers");
    }
    std::vector<json> layer_texts;
    layer_texts.reserve(layers->size());
    std::vector<PiskelLayer> read(layers->size());
    for (std::size_t index = 0; index < layers->size(); ++index) {
        const json& text = (*layers)[index];
        std::optional<json> parsed;
        if (text.is_string()) {
            parsed = read_json(text.get_ref<const std::string&>(), kPiskelBounds,
                               Id::picture_unknown, why_not);
        }
        if (!parsed) {
            return bad(layer_place(index));
        }
        layer_texts.push_back(std::move(*parsed));
        if (auto refusal = read_layer(layer_texts.back(), index, most_frames, read[index])) {
            return refused(std::move(*refusal));
        }
        if (read[index].frames != read.front().frames) {
            return bad(layer_place(index) + ".frameCount");
        }
    }
    const std::size_t frames = read.front().frames;
    std::set<std::size_t> hidden;
    if (const json* listed = field(piskel, "hiddenFrames")) {
        if (!listed->is_array()) {
            return bad("piskel.hiddenFrames");
        }
        for (const json& frame : *listed) {
            if (!frame.is_number_integer()) {
                return bad("piskel.hiddenFrames");
            }
            if (frame.get<std::int64_t>() >= 0 &&
                frame.get<std::int64_t>() < std::int64_t(frames)) {
                hidden.insert(frame.get<std::size_t>());
            }
        }
    }
    // The frames of the pet, in order: those not hidden, or the first alone.
    std::vector<std::size_t> kept;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (hidden.count(frame) == 0) {
            kept.push_back(frame);
        }
    }
    if (kept.empty()) {
        return refused(message_of(Id::drawing_all_hidden, frames));
    }
    if (Refusal refusal = judge_size(std::int64_t(*width), std::int64_t(*height), kept.size(), rule,
                                     SourcePicture::Kind::piskel)) {
        return refused(std::move(*refusal));
    }
    // Every frame of a layer is decoded, the hidden ones too, and laid over
    // the layers below.
    if (read.size() * frames * *width * *height > kMostLaidPixels) {
        return refused(message_of(Id::drawing_too_much_to_lay));
    }
    const std::size_t shown = kept.size();
    if (wanted == FramesWanted::first) {
        kept.resize(1);
    }
    std::vector<std::optional<std::size_t>> slot(frames);
    std::vector<Image> images(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        slot[kept[i]] = i;
        images[i] = {*width, *height, std::vector<Rgba>(*width * *height, Rgba{0, 0, 0, 0}), {}};
    }
    for (const PiskelLayer& layer : read) {
        for (const Chunk& chunk : layer.chunks) {
            if (std::none_of(chunk.frames.begin(), chunk.frames.end(),
                             [&slot](std::size_t frame) { return slot[frame].has_value(); })) {
                continue;
            }
            const std::string name = messages::shown_utf8(layer.name);
            // No PNG of these pixels is larger than twice their bytes
            // stored raw, a filter byte a row, and room for its chunks.
            const std::size_t raw = chunk.rows * *height * (1 + 4 * chunk.columns * *width);
            const std::size_t most_text = (2 * raw + 64 * 1024) / 3 * 4 + 4;
            const std::string_view text = chunk.picture;
            if (text.substr(0, kDataUrl.size()) != kDataUrl ||
                text.size() - kDataUrl.size() > most_text) {
                return refused(message_of(Id::piskel_base64, name));
            }
            const std::optional<std::string> png = from_base64(text.substr(kDataUrl.size()));
            if (!png) {
                return refused(message_of(Id::piskel_base64, name));
            }
            PictureRead strip =
                read_png_of_size(*png, chunk.columns * *width, chunk.rows * *height);
            if (!strip.picture) {
                return refused(message_of(Id::piskel_layer_picture, name, strip.refusal));
            }
            const Image& picture = strip.picture->image;
            for (std::size_t place = 0; place < chunk.frames.size(); ++place) {
                const auto at = slot[chunk.frames[place]];
                if (!at) {
                    continue;
                }
                const std::size_t left = place / chunk.rows * *width;
                const std::size_t top = place % chunk.rows * *height;
                Image& image = images[*at];
                for (std::size_t y = 0; y < *height; ++y) {
                    const Rgba* from = &picture.pixels[(top + y) * picture.width + left];
                    Rgba* to = &image.pixels[y * *width];
                    for (std::size_t x = 0; x < *width; ++x) {
                        to[x] = over(to[x], from[x], layer.opacity);
                    }
                }
            }
        }
    }
    PictureRead result{SourcePicture{}, {}};
    SourcePicture& picture = *result.picture;
    picture.kind = SourcePicture::Kind::piskel;
    picture.frame_count = shown;
    picture.image = std::move(images.front());
    picture.later_frames.assign(std::make_move_iterator(images.begin() + 1),
                                std::make_move_iterator(images.end()));
    return result;
}

}  // namespace kit::formats

namespace kit {

// A Piskel file names its model's version first: one cut short or damaged
// is still told by that.
bool is_drawing(std::string_view bytes) {
    if (formats::is_aseprite(bytes)) {
        return true;
    }
    if (!formats::begins_object(bytes)) {
        return false;
    }
    const std::size_t key = bytes.find('"');
    if (key != std::string_view::npos &&
        bytes.substr(key, formats::kVersionKey.size()) == formats::kVersionKey) {
        return true;
    }
    messages::Message why_not;
    const auto root =
        read_json(bytes, formats::kPiskelBounds, messages::Id::piskel_not_json, why_not);
    return root && formats::is_piskel_json(*root);
}

}  // namespace kit
