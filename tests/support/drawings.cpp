/*
 * Builds, byte by byte, the files two drawing programs save (Aseprite's binary sprites and
 * Piskel's JSON) from plain descriptions of a sprite, along with the base64 and pixel-byte helpers
 * they need. aseprite assembles chunks for each frame behind a 128-byte header; palette, layers
 * and tags appear only in frame 0, followed by cels. piskel lays each layer's frames into PNG
 * strips and nests each layer's JSON inside a string. frame_of turns shown RGBA pixels into the
 * indexed bitmap a packed frame is expected to be. pet_aseprite and pet_piskel produce one-layer
 * pets whose frames come from frame_pixels.
 */
#include "support/drawings.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace pet::test::drawings {
namespace {

// Appends the lowest `bytes` bytes of value, least significant first, and drops the higher bytes:
// put(out, 0x1234, 1) writes only 0x34.
void put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Writes a length-prefixed string: a 16-bit byte count, then the bytes with no terminator. A
// length above 0xFFFF is truncated in the prefix.
void put_text(std::string& out, const std::string& text) {
    put(out, static_cast<std::uint32_t>(text.size()), 2);
    out += text;
}

// A chunk: its size (counting its own size and type), type and data.
std::string chunk(std::uint16_t type, const std::string& data) {
    std::string out;
    // The size counts the 4-byte size field and the 2-byte type, so a chunk with 10 data bytes
    // records 16.
    put(out, static_cast<std::uint32_t>(6 + data.size()), 4);
    put(out, type, 2);
    return out + data;
}

std::string palette_chunk(const AseSprite& sprite) {
    std::string data;
    const auto count = static_cast<std::uint32_t>(sprite.palette.size());
    // This form needs a non-empty palette, because count - 1 is the last index; aseprite calls it
    // only when the palette has entries. Each entry is a zero 16-bit flag field followed by red,
    // green, blue and alpha.
    if (sprite.palette_chunk == PaletteChunk::current) {
        put(data, count, 4);
        put(data, 0, 4);
        put(data, count - 1, 4);
        data += std::string(8, '\0');
        for (const Rgba& c : sprite.palette) {
            put(data, 0, 2);
            data += {static_cast<char>(c.red), static_cast<char>(c.green),
                     static_cast<char>(c.blue), static_cast<char>(c.alpha)};
        }
        return chunk(0x2019, data);
    }
    // One packet of every entry.
    const bool six_bits = sprite.palette_chunk == PaletteChunk::old_six_bits;
    // Writes one packet that skips no entries. Its colour count is a single byte, so a full
    // 256-entry palette is written as 0.
    put(data, 1, 2);
    put(data, 0, 1);
    put(data, count == 256 ? 0 : count, 1);
    for (const Rgba& c : sprite.palette) {
        for (const std::uint8_t channel : {c.red, c.green, c.blue}) {
            // The six-bit form keeps the top six bits of each channel, so 255 becomes 63 and 200
            // becomes 50. Neither old form carries alpha.
            put(data, six_bits ? channel >> 2 : channel, 1);
        }
    }
    return chunk(six_bits ? 0x0011 : 0x0004, data);
}

std::string layer_chunk(const AseLayer& layer) {
    std::string data;
    // Bit 2 is always set; visible, background and reference add 1, 8 and 64, so a visible
    // background layer gets 11.
    put(data, (layer.visible ? 1 : 0) | 2 | (layer.background ? 8 : 0) | (layer.reference ? 64 : 0),
        2);
    put(data, layer.kind, 2);
    put(data, layer.level, 2);
    put(data, 0, 4);  // a default width and height
    put(data, layer.blend, 2);
    put(data, layer.opacity, 1);
    data += std::string(3, '\0');
    put_text(data, layer.name);
    // Only layers of kind 2 get an extra 4-byte tileset index after the name.
    if (layer.kind == 2) {
        put(data, 0, 4);  // its tileset
    }
    return chunk(0x2004, data);
}

std::string cel_chunk(const AseCel& cel) {
    std::string data;
    put(data, static_cast<std::uint32_t>(cel.layer), 2);
    // Position and z are cast to 16 bits, so negative values are written in two's complement: -1
    // goes out as 0xFFFF.
    put(data, static_cast<std::uint16_t>(cel.x), 2);
    put(data, static_cast<std::uint16_t>(cel.y), 2);
    put(data, cel.opacity, 1);
    put(data, static_cast<std::uint16_t>(cel.kind), 2);
    put(data, static_cast<std::uint16_t>(cel.z), 2);
    data += std::string(5, '\0');
    // A linked cel carries only the frame it points to. Every other kind carries width and height,
    // then the pixels: as given for raw cels, wrapped by images::zlib_stored otherwise.
    if (cel.kind == CelKind::linked) {
        put(data, static_cast<std::uint32_t>(cel.linked), 2);
    } else {
        put(data, static_cast<std::uint32_t>(cel.width), 2);
        put(data, static_cast<std::uint32_t>(cel.height), 2);
        data += cel.kind == CelKind::raw ? cel.pixels : images::zlib_stored(cel.pixels);
    }
    return chunk(0x2005, data);
}

std::string tags_chunk(const std::vector<AseTag>& tags) {
    std::string data;
    put(data, static_cast<std::uint32_t>(tags.size()), 2);
    data += std::string(8, '\0');
    for (const AseTag& tag : tags) {
        // Each tag spends 2 + 2 + 9 + 4 bytes before its name: first and last frame, nine zero
        // bytes, then four fixed bytes.
        put(data, static_cast<std::uint32_t>(tag.first), 2);
        put(data, static_cast<std::uint32_t>(tag.last), 2);
        data += std::string(1 + 2 + 6, '\0');      // forward, no repeats, reserved
        data += std::string("\x20\x40\x60\0", 4);  // an old colour, and a byte
        put_text(data, tag.name);
    }
    return chunk(0x2018, data);
}

// Escapes only quotes and backslashes; every other character, control characters included, is
// copied unchanged.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The frames from `first`, `count` of them, as Piskel lays a chunk: columns
// of `rows` frames; and the layout that says so.
std::pair<std::string, std::string> chunk_of(const Piskel& drawing, const PiskelLayer& layer,
                                             std::size_t first, std::size_t count,
                                             std::size_t rows) {
    // Frames fill each column from top to bottom before the next column starts. With first 0,
    // count 6 and rows 2 there are 3 columns, the layout is [[0,1],[2,3],[4,5]], and frame 3 is
    // drawn at x = width, y = height.
    const std::size_t columns = (count + rows - 1) / rows;
    Truecolour strip{
        columns * drawing.width, rows * drawing.height,
        std::vector<Rgba>(columns * drawing.width * rows * drawing.height, Rgba{0, 0, 0, 0})};
    std::string layout = "[";
    for (std::size_t column = 0; column < columns; ++column) {
        layout += column == 0 ? "[" : ",[";
        for (std::size_t row = 0; row < rows; ++row) {
            const std::size_t frame = first + column * rows + row;
            layout += (row == 0 ? "" : ",") + std::to_string(frame);
            const Truecolour& picture = layer.frames[frame];
            for (std::size_t y = 0; y < drawing.height; ++y) {
                std::copy_n(&picture.pixels[y * drawing.width], drawing.width,
                            &strip.pixels[(row * drawing.height + y) * strip.width +
                                          column * drawing.width]);
            }
        }
        layout += "]";
    }
    // The picture is the strip encoded as an RGBA PNG, then base64-encoded into a data URL.
    return {layout + "]",
            "data:image/png;base64," + base64(images::png(strip, images::PngColours::rgba))};
}

}  // namespace

std::string aseprite(const AseSprite& sprite) {
    std::string frames;
    // Palette, layer and tag chunks go only into frame 0, in that order and before its cels; later
    // frames hold cels only.
    for (std::size_t frame = 0; frame < sprite.frames.size(); ++frame) {
        std::vector<std::string> chunks;
        if (frame == 0) {
            if (!sprite.palette.empty()) {
                chunks.push_back(palette_chunk(sprite));
            }
            for (const AseLayer& layer : sprite.layers) {
                chunks.push_back(layer_chunk(layer));
            }
            if (!sprite.tags.empty()) {
                chunks.push_back(tags_chunk(sprite.tags));
            }
        }
        for (const AseCel& cel : sprite.frames[frame]) {
            chunks.push_back(cel_chunk(cel));
        }
        std::string body;
        for (const std::string& each : chunks) {
            body += each;
        }
        // Writes the 16-byte frame header: the size (counting the header itself), the magic
        // number, a 16-bit chunk count capped at 0xFFFF, a duration of 100, two zero bytes and the
        // full 32-bit chunk count.
        put(frames, static_cast<std::uint32_t>(16 + body.size()), 4);
        put(frames, 0xF1FA, 2);
        put(frames, static_cast<std::uint32_t>(std::min<std::size_t>(chunks.size(), 0xFFFF)), 2);
        put(frames, 100, 2);  // its duration
        put(frames, 0, 2);
        put(frames, static_cast<std::uint32_t>(chunks.size()), 4);
        frames += body;
    }
    std::string header;
    // The file size counts the 128-byte header, which is padded with zeros after its last field.
    put(header, static_cast<std::uint32_t>(128 + frames.size()), 4);
    put(header, 0xA5E0, 2);
    put(header, static_cast<std::uint32_t>(sprite.frames.size()), 2);
    put(header, static_cast<std::uint32_t>(sprite.width), 2);
    put(header, static_cast<std::uint32_t>(sprite.height), 2);
    put(header, static_cast<std::uint16_t>(sprite.depth), 2);
    put(header, sprite.flags, 4);
    put(header, 100, 2);  // a speed, no longer read
    put(header, 0, 8);
    put(header, sprite.transparent_index, 1);
    put(header, 0, 3);
    // An empty palette is announced as 256 colours.
    put(header, static_cast<std::uint32_t>(sprite.palette.empty() ? 256 : sprite.palette.size()),
        2);
    put(header, 0x0101, 2);  // square pixels
    put(header, 0, 4);       // where the grid is
    put(header, 0x00100010, 4);
    header += std::string(128 - header.size(), '\0');
    return header + frames;
}

// Writes four bytes per pixel: red, green, blue, alpha.
std::string rgba_pixels(const std::vector<Rgba>& pixels) {
    std::string out;
    for (const Rgba& c : pixels) {
        out += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue),
                static_cast<char>(c.alpha)};
    }
    return out;
}

// Writes two bytes per pixel: red stands for the grey level, then alpha; green and blue are not
// written.
std::string grey_pixels(const std::vector<Rgba>& pixels) {
    std::string out;
    for (const Rgba& c : pixels) {
        out += {static_cast<char>(c.red), static_cast<char>(c.alpha)};
    }
    return out;
}

std::string piskel(const Piskel& drawing) {
    std::string layers;
    for (const PiskelLayer& layer : drawing.layers) {
        std::string text = "{\"name\":" + json_string(layer.name);
        // Opacity is written only when the layer sets one.
        if (layer.opacity) {
            text += ",\"opacity\":" + std::to_string(*layer.opacity);
        }
        text += ",\"frameCount\":" + std::to_string(layer.frames.size());
        // The old form puts every frame into one base64PNG with rows = 1, which is a single row of
        // frames side by side, and writes no layout.
        if (layer.old_form) {
            text += ",\"base64PNG\":\"" +
                    chunk_of(drawing, layer, 0, layer.frames.size(), 1).second + "\"}";
        } else {
            // A per_chunk of 0 means one chunk holding all frames. Otherwise 20 frames at 8 per
            // chunk give chunks of 8, 8 and 4, each starting at its own first frame.
            const std::size_t per_chunk =
                layer.per_chunk == 0 ? layer.frames.size() : layer.per_chunk;
            text += ",\"chunks\":[";
            for (std::size_t first = 0; first < layer.frames.size(); first += per_chunk) {
                const auto [layout, picture] =
                    chunk_of(drawing, layer, first,
                             std::min(per_chunk, layer.frames.size() - first), layer.rows);
                text += std::string(first == 0 ? "" : ",") + "{\"layout\":" + layout +
                        ",\"base64PNG\":\"" + picture + "\"}";
            }
            text += "]}";
        }
        // Each layer's object is added as a JSON string rather than an object, so its own quotes
        // come out escaped.
        layers += (layers.empty() ? "" : ",") + json_string(text);
    }
    std::string hidden;
    for (const std::size_t frame : drawing.hidden_frames) {
        hidden += (hidden.empty() ? "" : ",") + std::to_string(frame);
    }
    return "{\"modelVersion\":" + std::to_string(drawing.model_version) +
           ",\"piskel\":{\"name\":\"pet\",\"description\":\"\",\"fps\":12,\"height\":" +
           std::to_string(drawing.height) + ",\"width\":" + std::to_string(drawing.width) +
           ",\"layers\":[" + layers + "],\"hiddenFrames\":[" + hidden + "]}}";
}

std::string base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of up to three bytes becomes four digits. A short last group is zero-filled and
    // its unused digits become '='. For example, the single byte 0x4D gives bits 0x4D0000, digits
    // 19 and 16, and so "TQ==".
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t bits = 0;
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        for (std::size_t i = 0; i < 3; ++i) {
            bits = bits << 8 | (i < count ? static_cast<std::uint8_t>(bytes[at + i]) : 0);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            out += i <= count ? kDigits[(bits >> (18 - 6 * i)) & 0x3f] : '=';
        }
    }
    return out;
}

ExpectedFrame frame_of(const std::vector<Rgba>& shown, std::optional<Rgba> background) {
    bitmap::Palette palette{};
    bitmap::Pixels pixels{};
    std::map<std::array<std::uint8_t, 3>, std::uint8_t> index_of;
    std::map<std::array<std::uint8_t, 3>, bool> seen_colours;
    const Rgba under = background.value_or(Rgba{});
    // A background always takes palette index 0, even when no pixel shows it. It counts toward the
    // returned colour count only if some pixel blends to it.
    if (background) {
        index_of[{under.red, under.green, under.blue}] = 0;
        palette[0] = {under.red, under.green, under.blue};
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Rgba& c = shown[i];
        // Blends a channel over the one below in proportion to alpha, rounded to nearest: 200 at
        // alpha 128 over 0 gives (25600 + 127) / 255 = 100.
        const auto mix = [&c](std::uint8_t colour, std::uint8_t below) {
            return static_cast<std::uint8_t>((colour * c.alpha + below * (255 - c.alpha) + 127) /
                                             255);
        };
        const std::array<std::uint8_t, 3> seen = {mix(c.red, under.red), mix(c.green, under.green),
                                                  mix(c.blue, under.blue)};
        // A colour not seen before gets the next free index, which is the number of colours
        // indexed so far; insert leaves an existing index untouched.
        const auto [found, added] =
            index_of.insert({seen, static_cast<std::uint8_t>(index_of.size())});
        if (added) {
            palette[found->second] = seen;
        }
        // shown is copied in order into pixels, so it must hold at most kPixelDataSize pixels, top
        // row first.
        pixels[i] = found->second;
        seen_colours[seen] = true;
    }
    return {bitmap::encode(pixels, palette), seen_colours.size()};
}

std::vector<Rgba> frame_pixels(std::size_t seed, std::size_t frame, std::size_t side) {
    std::vector<Rgba> pixels;
    for (std::size_t y = 0; y < side; ++y) {
        for (std::size_t x = 0; x < side; ++x) {
            // Stripes four pixels wide and eight tall cycle through three shades: red 30, 100, 170
            // and blue 220, 170, 120 as k is 0, 1, 2. Green is fixed for each frame; seed 1 and
            // frame 2 give (37 + 22) % 256 = 59. Every pixel is opaque.
            const std::size_t k = (x / 4 + y / 8 + frame + seed) % 3;
            pixels.push_back({static_cast<std::uint8_t>(30 + 70 * k),
                              static_cast<std::uint8_t>((seed * 37 + frame * 11) % 256),
                              static_cast<std::uint8_t>(220 - 50 * k), 255});
        }
    }
    return pixels;
}

std::string pet_aseprite(std::size_t seed, std::size_t frames, std::size_t side) {
    AseSprite sprite;
    sprite.width = side;
    sprite.height = side;
    AseLayer layer;
    // Makes one layer and one cel per frame, each cel covering the whole side × side frame as RGBA
    // bytes; all other fields keep their defaults.
    layer.name = "Layer 1";
    sprite.layers = {layer};
    for (std::size_t frame = 0; frame < frames; ++frame) {
        AseCel cel;
        cel.width = side;
        cel.height = side;
        cel.pixels = rgba_pixels(frame_pixels(seed, frame, side));
        sprite.frames.push_back({cel});
    }
    return aseprite(sprite);
}

std::string pet_piskel(std::size_t seed, std::size_t frames, std::size_t side) {
    Piskel drawing;
    drawing.width = side;
    drawing.height = side;
    PiskelLayer layer;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Each frame is a side × side picture; the layer and drawing keep their default name,
        // chunking and version.
        layer.frames.push_back({side, side, frame_pixels(seed, frame, side)});
    }
    drawing.layers = {layer};
    return piskel(drawing);
}

}  // namespace pet::test::drawings
