#include <algorithm>
#include <vector>

#include "kit/aseprite_sprite.hpp"
#include "kit/inflater.hpp"

namespace kit::aseprite {
namespace {

using messages::Id;
using messages::message_of;

// x·y/255, rounded, for x and y of 0 to 255.
int times(int x, int y) {
    const int t = x * y + 0x80;
    return ((t >> 8) + t) >> 8;
}

Rgba over(const Rgba& below, const Rgba& pixel, int opacity) {
    // An opaque pixel laid whole is itself: Sa = Ra = 255.
    if (pixel.alpha == 255 && opacity == 255) {
        return pixel;
    }
    const int sa = times(pixel.alpha, opacity);
    if (below.alpha == 0) {
        return {pixel.red, pixel.green, pixel.blue, static_cast<std::uint8_t>(sa)};
    }
    if (pixel.alpha == 0) {
        return below;
    }
    const int ra = sa + below.alpha - times(below.alpha, sa);
    const auto channel = [sa, ra](int b, int s) {
        return static_cast<std::uint8_t>(b + (s - b) * sa / ra);
    };
    return {channel(below.red, pixel.red), channel(below.green, pixel.green),
            channel(below.blue, pixel.blue), static_cast<std::uint8_t>(ra)};
}

// A cel's pixels as stored, raw: inflated, where they are compressed, into
// exactly the bytes its size takes.
std::optional<messages::Message> cel_bytes(const Cel& cel, ColourMode mode,
                                           std::vector<unsigned char>& bytes) {
    const std::size_t size = cel.width * cel.height * bytes_per_pixel(mode);
    if (!cel.compressed) {
        bytes.assign(cel.pixels.begin(), cel.pixels.begin() + static_cast<std::ptrdiff_t>(size));
        return std::nullopt;
    }
    bytes.resize(size);
    Inflater inflater({cel.pixels});
    if (!inflater.read(bytes.data(), size)) {
        return message_of(Id::picture_damaged);
    }
    if (inflater.end() == Inflater::End::more) {
        return message_of(Id::picture_bad_data);
    }
    return std::nullopt;
}

// The part of the canvas a cel covers.
struct Span {
    std::size_t left, top, right, bottom;
};

// Of no pixels where the cel lies wholly off the canvas.
Span covered(const Cel& cel, const Sprite& sprite) {
    const auto clip = [](std::int64_t at, std::size_t most) {
        return static_cast<std::size_t>(std::clamp<std::int64_t>(at, 0, std::int64_t(most)));
    };
    Span span{clip(cel.x, sprite.width), clip(cel.y, sprite.height),
              clip(std::int64_t{cel.x} + std::int64_t(cel.width), sprite.width),
              clip(std::int64_t{cel.y} + std::int64_t(cel.height), sprite.height)};
    if (span.left == span.right || span.top == span.bottom) {
        span.bottom = span.top;
    }
    return span;
}

// A cel in its place in the order cels are laid: its layer's place plus its
// z-index, then its z-index alone; or a group laid in its place, as a cel of
// its own.
struct Placed {
    const Cel* cel = nullptr;
    std::size_t group = 0;  // where cel is null
    std::int64_t order = 0;
    std::int32_t z = 0;
};

void sort_laid(std::vector<Placed>& placed) {
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.order < b.order || (a.order == b.order && a.z < b.z);
    });
}

Placed placed_cel(const Cel& cel) { return {&cel, 0, std::int64_t(cel.layer) + cel.z, cel.z}; }

class Compositor {
public:
    Compositor(const Sprite& sprite, std::size_t frame) : sprite_(sprite), frame_(frame) {}

    std::optional<messages::Message> colours(Image& out) {
        out.pixels.assign(sprite_.width * sprite_.height, Rgba{0, 0, 0, 0});
        if (!sprite_.composite_groups) {
            return lay_all(in_order(), out);
        }
        std::vector<Placed> background;
        held_ = holdings(background);
        if (auto damage = lay_all(background, out)) {
            return damage;
        }
        return lay_group(sprite_.layers.size(), out);
    }

    std::optional<messages::Message> indices(Image& out) {
        const std::vector<Rgba>& palette = sprite_.palettes[sprite_.palette_of_frame[frame_]];
        const std::uint8_t clear = sprite_.transparent_index;
        out.indices.assign(sprite_.width * sprite_.height, clear);
        for (const Placed& each : in_order()) {
            // The sprite was judged to have no opacity but whole or none.
            if (each.cel->opacity == 0 || sprite_.silenced[each.cel->layer]) {
                continue;
            }
            if (auto damage = cel_bytes(*each.cel, sprite_.mode, bytes_)) {
                return damage;
            }
            const Cel& cel = *each.cel;
            const Span span = covered(cel, sprite_);
            for (std::size_t y = span.top; y < span.bottom; ++y) {
                const unsigned char* row =
                    bytes_.data() + std::size_t(std::int64_t(y) - cel.y) * cel.width;
                for (std::size_t x = span.left; x < span.right; ++x) {
                    const std::uint8_t index = row[std::size_t(std::int64_t(x) - cel.x)];
                    if (index != clear && index < palette.size()) {
                        out.indices[y * sprite_.width + x] = index;
                    }
                }
            }
        }
        const bool background = sprite_.shows_background();
        out.pixels.resize(out.indices.size());
        for (std::size_t i = 0; i < out.indices.size(); ++i) {
            const std::uint8_t index = out.indices[i];
            const bool through = index == clear && !background;
            out.pixels[i] = through || index >= palette.size() ? Rgba{0, 0, 0, 0} : palette[index];
        }
        return std::nullopt;
    }

private:
    // The cels the frame draws, in the order they are laid: the background
    // layer's first, then the rest.
    [[nodiscard]] std::vector<Placed> in_order() const {
        std::vector<Placed> background;
        std::vector<Placed> placed;
        for (const Cel& cel : sprite_.frames[frame_]) {
            if (sprite_.drawn(cel.layer)) {
                (sprite_.layers[cel.layer].background ? background : placed)
                    .push_back(placed_cel(cel));
            }
        }
        sort_laid(placed);
        background.insert(background.end(), placed.begin(), placed.end());
        return background;
    }

    // The cels the frame draws by the group that holds them at once (the
    // top, by the number of layers, last), each with the groups in it that
    // hold any, in the order they are laid; and the background layer's.
    [[nodiscard]] std::vector<std::vector<Placed>> holdings(std::vector<Placed>& background) const {
        const std::size_t top = sprite_.layers.size();
        std::vector<std::vector<Placed>> held(top + 1);
        std::vector<bool> holds(top, false);
        for (const Cel& cel : sprite_.frames[frame_]) {
            const Layer& layer = sprite_.layers[cel.layer];
            if (!sprite_.drawn(cel.layer)) {
                continue;
            }
            if (layer.background) {
                background.push_back(placed_cel(cel));
                continue;
            }
            held[layer.parent.value_or(top)].push_back(placed_cel(cel));
            for (auto group = layer.parent; group && !holds[*group];
                 group = sprite_.layers[*group].parent) {
                holds[*group] = true;
                held[sprite_.layers[*group].parent.value_or(top)].push_back(
                    {nullptr, *group, std::int64_t(*group), 0});
            }
        }
        for (std::vector<Placed>& placed : held) {
            sort_laid(placed);
        }
        return held;
    }

    std::optional<messages::Message> lay_all(const std::vector<Placed>& placed, Image& out) {
        for (const Placed& each : placed) {
            const int opacity = times(each.cel->opacity, sprite_.layers[each.cel->layer].opacity);
            if (auto damage = lay(*each.cel, opacity, out)) {
                return damage;
            }
        }
        return std::nullopt;
    }

    // The cels a group holds laid over one another on a canvas of their own,
    // and that over what lies below, at the group's opacity.
    std::optional<messages::Message> lay_group(std::size_t group, Image& out) {
        for (const Placed& each : held_[group]) {
            if (each.cel != nullptr) {
                const int opacity =
                    times(each.cel->opacity, sprite_.layers[each.cel->layer].opacity);
                if (auto damage = lay(*each.cel, opacity, out)) {
                    return damage;
                }
                continue;
            }
            Image own{sprite_.width,
                      sprite_.height,
                      std::vector<Rgba>(sprite_.width * sprite_.height, Rgba{0, 0, 0, 0}),
                      {}};
            if (auto damage = lay_group(each.group, own)) {
                return damage;
            }
            const int opacity = sprite_.layers[each.group].opacity;
            for (std::size_t i = 0; i < own.pixels.size(); ++i) {
                if (own.pixels[i] != Rgba{0, 0, 0, 0}) {
                    out.pixels[i] = over(out.pixels[i], own.pixels[i], opacity);
                }
            }
        }
        return std::nullopt;
    }

    std::optional<messages::Message> lay(const Cel& cel, int opacity, Image& out) {
        if (auto damage = cel_bytes(cel, sprite_.mode, bytes_)) {
            return damage;
        }
        const Span span = covered(cel, sprite_);
        const bool grey = sprite_.mode == ColourMode::grey;
        const std::size_t step = bytes_per_pixel(sprite_.mode);
        for (std::size_t y = span.top; y < span.bottom; ++y) {
            const unsigned char* stored =
                bytes_.data() + (std::size_t(std::int64_t(y) - cel.y) * cel.width +
                                 std::size_t(std::int64_t(span.left) - cel.x)) *
                                    step;
            Rgba* below = &out.pixels[y * sprite_.width + span.left];
            for (std::size_t x = span.left; x < span.right; ++x, stored += step, ++below) {
                const Rgba pixel = grey ? Rgba{stored[0], stored[0], stored[0], stored[1]}
                                        : Rgba{stored[0], stored[1], stored[2], stored[3]};
                // A pixel 0 throughout is none.
                if (pixel != Rgba{0, 0, 0, 0}) {
                    *below = over(*below, pixel, opacity);
                }
            }
        }
        return std::nullopt;
    }

    const Sprite& sprite_;
    std::size_t frame_;
    std::vector<std::vector<Placed>> held_;  // by group, where groups count
    std::vector<unsigned char> bytes_;       // the cel being laid, raw
};

}  // namespace

void Sprite::find_shown() {
    shown.assign(layers.size(), false);
    silenced.assign(layers.size(), false);
    // A group comes before the layers it holds.
    for (std::size_t at = 0; at < layers.size(); ++at) {
        const Layer& layer = layers[at];
        shown[at] = layer.visible && (!layer.parent || shown[*layer.parent]);
        silenced[at] = layer.opacity == 0 || (layer.parent && silenced[*layer.parent]);
    }
}

bool Sprite::drawn(std::size_t layer) const {
    return layers[layer].kind != LayerKind::group && !layers[layer].reference && shown[layer];
}

bool Sprite::shows_background() const {
    return !layers.empty() && layers.front().background && layers.front().visible &&
           !layers.front().parent;
}

std::optional<messages::Message> composite_frame(const Sprite& sprite, std::size_t frame,
                                                 Image& out) {
    out.width = sprite.width;
    out.height = sprite.height;
    Compositor compositor(sprite, frame);
    return sprite.mode == ColourMode::indexed ? compositor.indices(out) : compositor.colours(out);
}

}  // namespace kit::aseprite
