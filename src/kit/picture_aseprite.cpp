// An Aseprite file (.aseprite, .ase), little-endian throughout: a header of
// 128 bytes (the file's size, the magic A5E0, its frames, width, height,
// bits a pixel, flags, the transparent index of an indexed sprite, its
// colour count), then each frame: a header of 16 bytes (the frame's size,
// the magic F1FA, its chunk count) and its chunks, each a size that counts
// its own 6-byte head, a type, and its data. petkit reads the layers (in
// the first frame, bottom to top, a group before the layers it holds, each
// with its depth in that tree), the cels (a layer's picture in one frame:
// raw, zlib-compressed, or a link to the cel of an earlier frame), the
// palette (its own chunk, or FLI's two older ones) and the tags; it skips
// the rest.
//
// Every size is judged from the headers before anything is inflated: the
// canvas and its frames, each chunk within its frame and each field within
// its chunk, each cel against the largest picture petkit reads, and the
// cels to be laid in all; a cel inflates to exactly its size or is refused.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "format/little_endian.hpp"
#include "kit/aseprite_sprite.hpp"
#include "kit/picture_formats.hpp"
#include "messages/text.hpp"

namespace kit::formats {
namespace {

using aseprite::Cel;
using aseprite::ColourMode;
using aseprite::Layer;
using aseprite::LayerKind;
using aseprite::Sprite;
using messages::Id;
using messages::Message;
using messages::message_of;

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kFrameHeaderSize = 16;
constexpr std::size_t kChunkHeadSize = 6;
constexpr std::uint16_t kFrameMagic = 0xF1FA;

// Where the fields petkit reads lie, in the file's header and in a
// frame's, and in a chunk's head.
namespace at_header {
constexpr std::size_t file_size = 0, frames = 6, width = 8, height = 10, depth = 12, flags = 14,
                      transparent_index = 28, colours = 32;
}
namespace at_frame {
constexpr std::size_t size = 0, magic = 4, chunks = 6, more_chunks = 12;
}
namespace at_chunk {
constexpr std::size_t size = 0, type = 4;
}
static_assert(at_header::colours + 2 <= kHeaderSize &&
              at_frame::more_chunks + 4 == kFrameHeaderSize &&
              at_chunk::type + 2 == kChunkHeadSize);
// A frame of more chunks than this many says so, and how many in a field
// of its own.
constexpr std::size_t kManyChunks = 0xFFFF;
// The entries of an indexed sprite's palette its pixels can name.
constexpr std::size_t kMostColours = 256;

enum Chunk : std::uint16_t {
    old_palette = 0x0004,
    old_palette_six_bits = 0x0011,
    layer_chunk = 0x2004,
    cel_chunk = 0x2005,
    tags_chunk = 0x2018,
    palette_chunk = 0x2019,
};

enum HeaderFlag : std::uint32_t { layer_opacity = 1, group_opacity = 2 };
enum LayerFlag : unsigned { visible = 1, background = 8, reference = 64 };
enum CelKind : unsigned { raw = 0, linked = 1, compressed = 2, tilemap_cel = 3 };

// More layers or cels than any drawing of a pet has; their records take
// memory beyond what the file does.
constexpr std::size_t kMostLayers = 1024;
constexpr std::size_t kMostCels = std::size_t{1} << 20;

// Blend modes but Normal, by their numbers from 1.
constexpr Id kBlendNames[] = {Id::blend_multiply,   Id::blend_screen,     Id::blend_overlay,
                              Id::blend_darken,     Id::blend_lighten,    Id::blend_color_dodge,
                              Id::blend_color_burn, Id::blend_hard_light, Id::blend_soft_light,
                              Id::blend_difference, Id::blend_exclusion,  Id::blend_hue,
                              Id::blend_saturation, Id::blend_color,      Id::blend_luminosity,
                              Id::blend_addition,   Id::blend_subtract,   Id::blend_divide};

Message blend_name(unsigned blend) {
    return blend - 1 < std::size(kBlendNames) ? message_of(kBlendNames[blend - 1])
                                              : message_of(Id::blend_unknown, blend);
}

// The fields of a chunk, read in turn: once one runs past the chunk's end,
// every later one reads as 0 and the chunk is short.
class Fields {
public:
    explicit Fields(std::string_view data) : data_(data) {}

    std::uint32_t u8() { return take(1) ? *at(data_, at_ - 1) : 0; }
    std::uint32_t u16() { return take(2) ? pet::load_le16(at(data_, at_ - 2)) : 0; }
    std::uint32_t u32() { return take(4) ? pet::load_le32(at(data_, at_ - 4)) : 0; }
    std::int32_t s16() { return static_cast<std::int16_t>(u16()); }
    void skip(std::size_t count) { take(count); }
    std::string text() {
        const std::size_t length = u16();
        return take(length) ? std::string(data_.substr(at_ - length, length)) : std::string();
    }
    std::string_view rest() {
        const std::string_view rest = short_ ? std::string_view() : data_.substr(at_);
        at_ = data_.size();
        return rest;
    }
    [[nodiscard]] bool is_short() const { return short_; }

private:
    bool take(std::size_t count) {
        if (short_ || data_.size() - at_ < count) {
            short_ = true;
            return false;
        }
        at_ += count;
        return true;
    }

    std::string_view data_;
    std::size_t at_ = 0;
    bool short_ = false;
};

class Reader {
public:
    Reader(std::string_view file, Sprite& sprite, std::size_t frames, std::uint32_t flags,
           std::size_t colours)
        : file_(file),
          sprite_(sprite),
          frames_(frames),
          flags_(flags),
          palette_(std::min(colours, kMostColours), Rgba{0, 0, 0, 255}),
          size_(colours) {}

    // Walks every frame and its chunks into the sprite.
    Refusal walk() {
        std::size_t at = kHeaderSize;
        for (frame_ = 0; frame_ < frames_; ++frame_) {
            if (file_.size() - at < kFrameHeaderSize) {
                return message_of(Id::picture_cut_short);
            }
            const unsigned char* header = formats::at(file_, at);
            const std::size_t size = pet::load_le32(header + at_frame::size);
            if (size < kFrameHeaderSize ||
                pet::load_le16(header + at_frame::magic) != kFrameMagic) {
                return message_of(Id::aseprite_frame_damaged, frame_);
            }
            if (size > file_.size() - at) {
                return message_of(Id::picture_cut_short);
            }
            const std::size_t count = pet::load_le16(header + at_frame::chunks);
            const std::size_t more = pet::load_le32(header + at_frame::more_chunks);
            const std::size_t chunks = count == kManyChunks && more != 0 ? more : count;
            sprite_.frames.emplace_back();
            if (auto refusal = walk_chunks(
                    file_.substr(at + kFrameHeaderSize, size - kFrameHeaderSize), chunks)) {
                return refusal;
            }
            if (sprite_.palettes.empty() || sprite_.palettes.back() != palette_) {
                sprite_.palettes.push_back(palette_);
            }
            sprite_.palette_of_frame.push_back(sprite_.palettes.size() - 1);
            at += size;
        }
        return std::nullopt;
    }

private:
    Refusal walk_chunks(std::string_view frame, std::size_t chunks) {
        std::size_t at = 0;
        for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
            if (frame.size() - at < kChunkHeadSize) {
                return message_of(Id::aseprite_chunk_overruns, frame_);
            }
            const std::size_t size = pet::load_le32(formats::at(frame, at + at_chunk::size));
            if (size < kChunkHeadSize || size > frame.size() - at) {
                return message_of(Id::aseprite_chunk_overruns, frame_);
            }
            const unsigned type = pet::load_le16(formats::at(frame, at + at_chunk::type));
            Fields fields(frame.substr(at + kChunkHeadSize, size - kChunkHeadSize));
            if (auto refusal = read_chunk(type, fields)) {
                return refusal;
            }
            if (fields.is_short()) {
                return message_of(Id::aseprite_chunk_short, frame_);
            }
            at += size;
        }
        return std::nullopt;
    }

    Refusal read_chunk(unsigned type, Fields& fields) {
        const bool indexed = sprite_.mode == ColourMode::indexed;
        switch (type) {
            case layer_chunk:
                return read_layer(fields);
            case cel_chunk:
                return read_cel(fields);
            case tags_chunk:
                return read_tags(fields);
            case palette_chunk:
                new_palette_seen_ = true;
                return indexed ? read_palette(fields) : std::nullopt;
            case old_palette:
            case old_palette_six_bits:
                return indexed && !new_palette_seen_ ? read_old_palette(fields, type)
                                                     : std::nullopt;
            default:
                return std::nullopt;
        }
    }

    // A layer lies in the group before it where its depth is greater than
    // that layer's, beside that layer where it is the same, and in a group
    // that many levels up where it is less.
    Refusal read_layer(Fields& fields) {
        if (sprite_.layers.size() == kMostLayers) {
            return message_of(Id::aseprite_too_many_parts, kMostLayers, kMostCels);
        }
        Layer layer;
        const unsigned flags = fields.u16();
        const unsigned kind = fields.u16();
        const std::int64_t level = fields.u16();
        fields.skip(4);  // a default width and height, unused
        const unsigned blend = fields.u16();
        const std::uint8_t opacity = static_cast<std::uint8_t>(fields.u8());
        fields.skip(3);
        layer.name = fields.text();
        if (kind > static_cast<unsigned>(LayerKind::tilemap)) {
            return message_of(Id::aseprite_layer_kind, messages::shown_utf8(layer.name), kind);
        }
        layer.kind = static_cast<LayerKind>(kind);
        layer.visible = (flags & visible) != 0;
        layer.background = (flags & background) != 0;
        layer.reference = (flags & reference) != 0;
        const bool group = layer.kind == LayerKind::group;
        if (!layer.background && (!group || (flags_ & group_opacity) != 0)) {
            layer.blend = blend;
            if ((flags_ & (group ? group_opacity : layer_opacity)) != 0) {
                layer.opacity = opacity;
            }
        }
        if (previous_) {
            const Layer& before = sprite_.layers[*previous_];
            if (level > level_) {
                if (before.kind != LayerKind::group) {
                    return message_of(Id::aseprite_layer_tree, messages::shown_utf8(layer.name));
                }
                layer.parent = previous_;
            } else {
                layer.parent = before.parent;
                for (std::int64_t up = level; up < level_ && layer.parent; ++up) {
                    layer.parent = sprite_.layers[*layer.parent].parent;
                }
            }
        }
        previous_ = sprite_.layers.size();
        level_ = level;
        sprite_.layers.push_back(std::move(layer));
        return std::nullopt;
    }

    Refusal read_cel(Fields& fields) {
        if (cels_ == kMostCels) {
            return message_of(Id::aseprite_too_many_parts, kMostLayers, kMostCels);
        }
        ++cels_;
        Cel cel;
        cel.layer = fields.u16();
        cel.x = fields.s16();
        cel.y = fields.s16();
        cel.opacity = static_cast<std::uint8_t>(fields.u8());
        const unsigned kind = fields.u16();
        cel.z = fields.s16();
        fields.skip(5);
        if (cel.layer >= sprite_.layers.size() ||
            sprite_.layers[cel.layer].kind == LayerKind::group) {
            return message_of(Id::aseprite_cel_layer, frame_);
        }
        const Layer& layer = sprite_.layers[cel.layer];
        switch (kind) {
            case raw:
            case compressed: {
                cel.width = fields.u16();
                cel.height = fields.u16();
                cel.compressed = kind == compressed;
                cel.pixels = fields.rest();
                if (cel.width > kLargestPictureSide || cel.height > kLargestPictureSide ||
                    cel.width * cel.height > kLargestPicturePixels) {
                    return message_of(Id::aseprite_cel_too_large, cel.width, cel.height, frame_,
                               kLargestSheetWidth, kLargestSheetHeight);
                }
                const std::size_t size =
                    cel.width * cel.height * aseprite::bytes_per_pixel(sprite_.mode);
                if (!cel.compressed && cel.pixels.size() < size) {
                    return message_of(Id::aseprite_chunk_short, frame_);
                }
                // A cel of no pixels is none.
                if (cel.width == 0 || cel.height == 0) {
                    return std::nullopt;
                }
                break;
            }
            case linked: {
                const std::size_t to = fields.u16();
                const auto found = to < frame_ ? cel_at_.find({to, cel.layer}) : cel_at_.end();
                if (found == cel_at_.end()) {
                    return message_of(Id::aseprite_link, frame_, to);
                }
                const Cel& source = sprite_.frames[found->second.first][found->second.second];
                cel.width = source.width;
                cel.height = source.height;
                cel.pixels = source.pixels;
                cel.compressed = source.compressed;
                break;
            }
            case tilemap_cel:
                if (layer.kind == LayerKind::tilemap) {
                    // Never drawn: a tilemap that shows is refused.
                    break;
                }
                [[fallthrough]];
            default:
                return message_of(Id::aseprite_cel_kind, frame_, kind);
        }
        if (!cel_at_.insert({{frame_, cel.layer}, {frame_, sprite_.frames.back().size()}}).second) {
            return message_of(Id::aseprite_cel_twice, frame_, messages::shown_utf8(layer.name));
        }
        sprite_.frames.back().push_back(cel);
        return std::nullopt;
    }

    Refusal read_tags(Fields& fields) {
        const std::size_t count = fields.u16();
        fields.skip(8);
        for (std::size_t tag = 0; tag < count && !fields.is_short(); ++tag) {
            FrameTag read;
            const std::size_t first = fields.u16();
            const std::size_t last = fields.u16();
            fields.skip(13);  // direction, repeats, reserved bytes, an old colour
            read.name = fields.text();
            if (fields.is_short()) {
                break;
            }
            if (first > last || last >= frames_) {
                return message_of(Id::aseprite_tag, messages::shown_utf8(read.name));
            }
            read.from = first;
            read.to = last;
            sprite_.tags.push_back(std::move(read));
        }
        return std::nullopt;
    }

    // The palette's size, then the entries from `first` to `last` it sets,
    // each flags (1: a name follows), red, green, blue and opacity.
    Refusal read_palette(Fields& fields) {
        const std::uint32_t size = fields.u32();
        const std::uint32_t first = fields.u32();
        const std::uint32_t last = fields.u32();
        fields.skip(8);
        if (size != 0) {
            size_ = size;
            palette_.resize(std::min<std::size_t>(size, kMostColours), Rgba{0, 0, 0, 255});
        }
        if (std::uint64_t{last} + 1 < first || last >= size_) {
            return message_of(Id::aseprite_palette);
        }
        for (std::uint64_t entry = first; entry <= last && !fields.is_short(); ++entry) {
            const unsigned flags = fields.u16();
            const Rgba colour{
                static_cast<std::uint8_t>(fields.u8()), static_cast<std::uint8_t>(fields.u8()),
                static_cast<std::uint8_t>(fields.u8()), static_cast<std::uint8_t>(fields.u8())};
            if ((flags & 1) != 0) {
                fields.text();
            }
            if (entry < palette_.size()) {
                palette_[entry] = colour;
            }
        }
        return std::nullopt;
    }

    // Packets, each a count of entries to skip and a count to set (0 for
    // 256), then those entries' red, green and blue: of 0 to 255, or of 0 to
    // 63 in the older of the two.
    Refusal read_old_palette(Fields& fields, unsigned type) {
        const std::size_t packets = fields.u16();
        std::size_t entry = 0;
        for (std::size_t packet = 0; packet < packets && !fields.is_short(); ++packet) {
            entry += fields.u8();
            std::size_t count = fields.u8();
            count = count == 0 ? kMostColours : count;
            for (std::size_t i = 0; i < count && !fields.is_short(); ++i, ++entry) {
                std::uint32_t channels[3] = {fields.u8(), fields.u8(), fields.u8()};
                if (type == old_palette_six_bits) {
                    for (std::uint32_t& channel : channels) {
                        channel = (channel << 2 | channel >> 4) & 0xff;
                    }
                }
                // FLI's palettes are of 256 colours, whatever the header says.
                if (entry >= kMostColours) {
                    return message_of(Id::aseprite_palette);
                }
                if (entry >= palette_.size()) {
                    palette_.resize(entry + 1, Rgba{0, 0, 0, 255});
                    size_ = std::max(size_, palette_.size());
                }
                palette_[entry] = {static_cast<std::uint8_t>(channels[0]),
                                   static_cast<std::uint8_t>(channels[1]),
                                   static_cast<std::uint8_t>(channels[2]), 255};
            }
        }
        return std::nullopt;
    }

    std::string_view file_;
    Sprite& sprite_;
    std::size_t frames_;
    std::uint32_t flags_;
    std::size_t frame_ = 0;
    std::optional<std::size_t> previous_;
    std::int64_t level_ = -1;
    std::size_t cels_ = 0;
    // Where the cel of a frame and layer is, for the links to it.
    std::map<std::pair<std::size_t, std::size_t>, std::pair<std::size_t, std::size_t>> cel_at_;
    std::vector<Rgba> palette_;  // as far as the chunks read have set it
    std::size_t size_;
    bool new_palette_seen_ = false;
};

// What the layers a cel lies in ask of the sprite: normal blending, and
// whole or no opacity in an indexed sprite.
Refusal judge_layer(const Sprite& sprite, const Layer& layer, std::uint8_t cel_opacity) {
    if (layer.blend != aseprite::kNormalBlend) {
        return message_of(Id::aseprite_blend, messages::shown_utf8(layer.name), blend_name(layer.blend));
    }
    const auto whole = [](std::uint8_t opacity) { return opacity == 0 || opacity == 255; };
    if (sprite.mode == ColourMode::indexed && !(whole(layer.opacity) && whole(cel_opacity))) {
        return message_of(Id::aseprite_indexed_opacity, messages::shown_utf8(layer.name));
    }
    return std::nullopt;
}

// What the cels laid in the frames read ask of the sprite, judged before any
// is inflated: no tilemap, their layers and the groups that hold them as
// judge_layer asks, and no more pixels in all than petkit lays, a group
// composited on its own laying a canvas of its own.
Refusal judge_cels(const Sprite& sprite, const std::vector<std::size_t>& frames) {
    const bool indexed = sprite.mode == ColourMode::indexed;
    std::size_t pixels = 0;
    std::vector<bool> holds;
    for (const std::size_t frame : frames) {
        holds.assign(sprite.layers.size(), false);
        for (const Cel& cel : sprite.frames[frame]) {
            // An indexed sprite draws nothing at opacity 0.
            if (!sprite.drawn(cel.layer) ||
                (indexed && (cel.opacity == 0 || sprite.silenced[cel.layer]))) {
                continue;
            }
            const Layer& layer = sprite.layers[cel.layer];
            if (layer.kind == LayerKind::tilemap) {
                return message_of(Id::aseprite_tilemap, messages::shown_utf8(layer.name));
            }
            if (Refusal refusal = judge_layer(sprite, layer, cel.opacity)) {
                return refusal;
            }
            pixels += cel.width * cel.height;
            for (auto group = layer.parent; sprite.composite_groups && group && !holds[*group];
                 group = sprite.layers[*group].parent) {
                holds[*group] = true;
                if (Refusal refusal = judge_layer(sprite, sprite.layers[*group], 255)) {
                    return refusal;
                }
                pixels += indexed ? 0 : sprite.width * sprite.height;
            }
            if (pixels > kMostLaidPixels) {
                return message_of(Id::drawing_too_much_to_lay);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool is_aseprite(std::string_view file) {
    constexpr std::string_view kMagic("\xe0\xa5", 2);
    constexpr std::size_t kMagicAt = 4;
    return file.substr(std::min(kMagicAt, file.size()), kMagic.size()) == kMagic;
}

PictureRead read_aseprite_file(std::string_view file, const SizeRule& rule, FramesWanted wanted) {
    if (file.size() < kHeaderSize || pet::load_le32(at(file, at_header::file_size)) > file.size()) {
        return refused(message_of(Id::picture_cut_short));
    }
    const std::size_t frames = pet::load_le16(at(file, at_header::frames));
    const std::size_t width = pet::load_le16(at(file, at_header::width));
    const std::size_t height = pet::load_le16(at(file, at_header::height));
    const unsigned depth = pet::load_le16(at(file, at_header::depth));
    const std::uint32_t flags = pet::load_le32(at(file, at_header::flags));
    const std::size_t colours = pet::load_le16(at(file, at_header::colours));
    Sprite sprite;
    switch (depth) {
        case 32:
            sprite.mode = ColourMode::rgba;
            break;
        case 16:
            sprite.mode = ColourMode::grey;
            break;
        case 8:
            sprite.mode = ColourMode::indexed;
            sprite.transparent_index = *at(file, at_header::transparent_index);
            break;
        default:
            return refused(message_of(Id::aseprite_depth, depth));
    }
    sprite.width = width;
    sprite.height = height;
    sprite.composite_groups = (flags & group_opacity) != 0;
    // Every frame takes its header at least.
    if (frames > (file.size() - kHeaderSize) / kFrameHeaderSize) {
        return refused(message_of(Id::picture_cut_short));
    }
    if (Refusal refusal = judge_size(std::int64_t(width), std::int64_t(height), frames, rule,
                                     SourcePicture::Kind::aseprite)) {
        return refused(std::move(*refusal));
    }
    const bool all = wanted == FramesWanted::all;
    if (all && frames * width * height > kLargestPicturePixels) {
        return refused(message_of(Id::drawing_too_many_pixels, frames, width, height, kLargestSheetWidth,
                           kLargestSheetHeight));
    }
    // An old file's colour count of 0 is 256.
    Reader reader(file, sprite, frames, flags, colours == 0 ? kMostColours : colours);
    if (Refusal refusal = reader.walk()) {
        return refused(std::move(*refusal));
    }
    sprite.find_shown();
    std::vector<std::size_t> read(all ? frames : 1);
    for (std::size_t frame = 0; frame < read.size(); ++frame) {
        read[frame] = frame;
    }
    if (Refusal refusal = judge_cels(sprite, read)) {
        return refused(std::move(*refusal));
    }
    PictureRead result{SourcePicture{}, {}};
    SourcePicture& picture = *result.picture;
    picture.kind = SourcePicture::Kind::aseprite;
    picture.frame_count = frames;
    picture.tags = std::move(sprite.tags);
    picture.later_frames.reserve(read.size() - 1);
    for (const std::size_t frame : read) {
        Image& image = frame == 0 ? picture.image : picture.later_frames.emplace_back();
        if (Refusal damage = aseprite::composite_frame(sprite, frame, image)) {
            return refused(std::move(*damage));
        }
    }
    // An indexed sprite keeps its palette and indices where every frame
    // read has the one palette; frames of palettes of their own are read by
    // their colours, as an animated GIF's are.
    if (sprite.mode == ColourMode::indexed) {
        const std::size_t first = sprite.palette_of_frame.front();
        if (std::all_of(read.begin(), read.end(), [&](std::size_t frame) {
                return sprite.palettes[sprite.palette_of_frame[frame]] == sprite.palettes[first];
            })) {
            picture.palette = sprite.palettes[first];
        } else {
            picture.image.indices.clear();
            for (Image& image : picture.later_frames) {
                image.indices.clear();
            }
        }
    }
    return result;
}

}  // namespace kit::formats
