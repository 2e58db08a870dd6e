#include "kit/gif_decoder.hpp"

#include <algorithm>
#include <array>

#include "format/little_endian.hpp"

namespace kit::gif {
namespace {

constexpr std::size_t kScreenSize = 13;  // the signature and the logical screen
constexpr std::size_t kScreenFlags = 10;
constexpr std::size_t kDescriptorSize = 10;  // 2C, left, top, width, height, flags
constexpr std::size_t kDescriptorFlags = 9;
constexpr unsigned char kImage = 0x2c;
constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kGraphicControl = 0xf9;
constexpr std::size_t kGraphicControlSize = 4;  // flags, delay, see-through index
constexpr unsigned char kHasTable = 0x80;
constexpr unsigned char kInterlaced = 0x40;
constexpr std::size_t kEntrySize = 3;  // red, green, blue

const unsigned char* at(std::string_view file, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(file.data()) + offset;
}

// The bytes of the colour table that flags announce: 2 to 256 entries.
std::size_t table_size(unsigned char flags) {
    return (flags & kHasTable) != 0 ? kEntrySize * (std::size_t{2} << (flags & 0x07)) : 0;
}

// Where the sub-blocks that begin at `place` end, past the one of length 0;
// past the file's end where they are cut short.
std::size_t past_sub_blocks(std::string_view file, std::size_t place) {
    while (place < file.size() && *at(file, place) != 0) {
        place += 1 + std::size_t{*at(file, place)};
    }
    return place + 1;
}

Disposal disposal_of(unsigned method) {
    switch (method) {
        case 2:
            return Disposal::background;
        case 3:
        case 4:
            return Disposal::previous;
        default:
            return Disposal::keep;
    }
}

// LZW codes, packed from the low bit up, read from a raster's sub-blocks.
class CodeReader {
public:
    explicit CodeReader(std::string_view sub_blocks) : bytes_(sub_blocks) {}

    // The next code of `size` bits; nothing where the sub-blocks end first.
    std::optional<std::uint32_t> next(unsigned size) {
        while (count_ < size) {
            if (block_left_ == 0) {
                if (place_ >= bytes_.size() || bytes_[place_] == 0) {
                    return std::nullopt;
                }
                block_left_ = static_cast<unsigned char>(bytes_[place_++]);
            }
            if (place_ >= bytes_.size()) {
                return std::nullopt;
            }
            bits_ |= std::uint32_t{static_cast<unsigned char>(bytes_[place_++])} << count_;
            count_ += 8;
            --block_left_;
        }
        const std::uint32_t code = bits_ & ((1u << size) - 1);
        bits_ >>= size;
        count_ -= size;
        return code;
    }

private:
    std::string_view bytes_;
    std::size_t place_ = 0;
    std::size_t block_left_ = 0;
    std::uint32_t bits_ = 0;
    unsigned count_ = 0;
};

// Where an image's pixels go, in the order its codes give them: row by row,
// or, interlaced, every eighth row from 0, every eighth from 4, every
// fourth from 2, then every second from 1.
class RowOrder {
public:
    RowOrder(std::size_t height, bool interlaced) : height_(height), interlaced_(interlaced) {}

    [[nodiscard]] std::size_t row() const { return row_; }

    void advance() {
        if (!interlaced_) {
            ++row_;
            return;
        }
        row_ += kPasses[pass_].step;
        while (row_ >= height_ && pass_ + 1 < std::size(kPasses)) {
            row_ = kPasses[++pass_].first;
        }
    }

private:
    struct Pass {
        std::size_t first;
        std::size_t step;
    };
    static constexpr Pass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    std::size_t height_;
    bool interlaced_;
    std::size_t pass_ = 0;
    std::size_t row_ = 0;
};

// Draws an image's pixels over the screen, each where the descriptor and
// the row order put it, and only those that fall on the screen; a
// see-through one leaves what is there.
class Painter {
public:
    Painter(const ImageBlock& image, Image& screen)
        : image_(image), screen_(screen), rows_(image.height, image.interlaced) {}

    [[nodiscard]] bool done() const { return given_ == image_.width * image_.height; }

    // Gives the next pixel its index; false where its colour table has no
    // such entry.
    bool put(std::uint8_t index) {
        const std::size_t x = image_.left + column_;
        const std::size_t y = image_.top + rows_.row();
        if (++column_ == image_.width) {
            column_ = 0;
            rows_.advance();
        }
        ++given_;
        if (image_.see_through == index) {
            return true;
        }
        if (std::size_t{index} * kEntrySize >= image_.colours.size()) {
            return false;
        }
        if (x < screen_.width && y < screen_.height) {
            const unsigned char* entry = at(image_.colours, index * kEntrySize);
            screen_.pixels[y * screen_.width + x] = {entry[0], entry[1], entry[2], 255};
        }
        return true;
    }

private:
    const ImageBlock& image_;
    Image& screen_;
    RowOrder rows_;
    std::size_t column_ = 0;
    std::size_t given_ = 0;
};

// Decodes an image's codes and draws its pixels. After a clear code the
// table holds one string for each index (the literals, up to the clear code
// itself) and the clear and end codes; each code after the first then adds
// a string, the previous code's with the first index of this one's (or,
// where this one is the string being added, of the previous one's), until
// the table holds 4,096. Codes are literal size + 1 bits wide at first, one
// more whenever the table reaches the next power of two, at most 12.
std::optional<Fault> draw_image(const ImageBlock& image, Image& screen) {
    constexpr unsigned kWidestCode = 12;
    constexpr std::size_t kTableSize = std::size_t{1} << kWidestCode;
    // An index is a byte; a picture of two colours has a literal size of 2
    // all the same.
    constexpr unsigned kNarrowestLiteral = 2;
    constexpr unsigned kWidestLiteral = 8;
    Painter painter(image, screen);
    if (painter.done()) {
        return std::nullopt;
    }
    const unsigned literal_size = static_cast<unsigned char>(image.raster.front());
    if (literal_size < kNarrowestLiteral || literal_size > kWidestLiteral) {
        return Fault::damaged;
    }
    const std::uint32_t clear = 1u << literal_size;
    const std::uint32_t end = clear + 1;
    struct Entry {
        std::uint16_t prefix;  // the code of the string this one extends
        std::uint8_t last;     // the index it adds
        std::uint8_t first;    // the first index of the whole string
        std::uint16_t length;
    };
    std::vector<Entry> table(kTableSize);
    for (std::uint32_t literal = 0; literal < clear; ++literal) {
        const auto index = static_cast<std::uint8_t>(literal);
        table[literal] = {0, index, index, 1};
    }
    std::array<std::uint8_t, kTableSize> string{};
    CodeReader codes(image.raster.substr(1));
    unsigned code_size = literal_size + 1;
    std::uint32_t available = end + 1;
    constexpr std::uint32_t kNone = kTableSize;  // no code before this one
    std::uint32_t previous = kNone;
    while (!painter.done()) {
        const std::optional<std::uint32_t> code = codes.next(code_size);
        if (!code || *code == end) {
            return Fault::cut_short;
        }
        if (*code == clear) {
            code_size = literal_size + 1;
            available = end + 1;
            previous = kNone;
            continue;
        }
        if (*code > available || (*code == available && previous == kNone)) {
            return Fault::damaged;
        }
        if (previous != kNone && available < kTableSize) {
            const Entry& before = table[previous];
            const std::uint8_t added = *code < available ? table[*code].first : before.first;
            table[available] = {static_cast<std::uint16_t>(previous), added, before.first,
                                static_cast<std::uint16_t>(before.length + 1)};
            ++available;
            if (available == (std::size_t{1} << code_size) && code_size < kWidestCode) {
                ++code_size;
            }
        }
        // The string ends with the index of its entry: it is spelt backwards.
        const Entry& entry = table[*code];
        std::uint32_t link = *code;
        for (std::size_t place = entry.length; place-- > 0;) {
            string[place] = table[link].last;
            link = table[link].prefix;
        }
        for (std::size_t place = 0; place < entry.length && !painter.done(); ++place) {
            if (!painter.put(string[place])) {
                return Fault::past_table;
            }
        }
        previous = *code;
    }
    return std::nullopt;
}

// The part of the screen an image covers.
struct Area {
    std::size_t left, top, right, bottom;
};

Area area_of(const ImageBlock& image, const Image& screen) {
    return {std::min(image.left, screen.width), std::min(image.top, screen.height),
            std::min(image.left + image.width, screen.width),
            std::min(image.top + image.height, screen.height)};
}

// Copies an area's pixels from one picture of the screen's size to another.
void copy_area(const Image& from, Image& to, const Area& area) {
    for (std::size_t y = area.top; y < area.bottom; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y * from.width);
        std::copy(from.pixels.begin() + row + static_cast<std::ptrdiff_t>(area.left),
                  from.pixels.begin() + row + static_cast<std::ptrdiff_t>(area.right),
                  to.pixels.begin() + row + static_cast<std::ptrdiff_t>(area.left));
    }
}

}  // namespace

std::optional<Layout> read_layout(std::string_view file, std::size_t kept) {
    if (file.size() < kScreenSize) {
        return std::nullopt;
    }
    Layout layout;
    layout.width = pet::load_le16(at(file, 6));
    layout.height = pet::load_le16(at(file, 8));
    const std::size_t global_size = table_size(*at(file, kScreenFlags));
    const std::string_view global = file.substr(kScreenSize, global_size);
    std::size_t place = kScreenSize + global_size;
    ImageBlock next;  // what a graphic control says of the next image
    while (place < file.size()) {
        const unsigned char block = *at(file, place);
        if (block == kImage && file.size() - place >= kDescriptorSize) {
            const unsigned char* descriptor = at(file, place);
            const unsigned char flags = descriptor[kDescriptorFlags];
            const std::size_t own_size = table_size(flags);
            const std::size_t raster = place + kDescriptorSize + own_size;
            place = past_sub_blocks(file, raster + 1);  // past the LZW code size
            if (layout.image_count++ < kept) {
                ImageBlock image = next;
                image.left = pet::load_le16(descriptor + 1);
                image.top = pet::load_le16(descriptor + 3);
                image.width = pet::load_le16(descriptor + 5);
                image.height = pet::load_le16(descriptor + 7);
                image.interlaced = (flags & kInterlaced) != 0;
                image.whole = place <= file.size();
                if (image.whole) {
                    image.colours =
                        own_size != 0 ? file.substr(raster - own_size, own_size) : global;
                    image.raster = file.substr(raster, place - raster);
                }
                layout.images.push_back(image);
            }
            next = ImageBlock{};
        } else if (block == kExtension && file.size() - place >= 2) {
            const std::size_t data = place + 2;
            if (*at(file, place + 1) == kGraphicControl &&
                file.size() - data > kGraphicControlSize &&
                *at(file, data) >= kGraphicControlSize) {
                const unsigned char flags = *at(file, data + 1);
                next.disposal = disposal_of((flags >> 2) & 0x07u);
                next.delay = pet::load_le16(at(file, data + 2));
                next.see_through.reset();
                if ((flags & 0x01) != 0) {
                    next.see_through = *at(file, data + 4);
                }
            }
            place = past_sub_blocks(file, data);
        } else {
            break;
        }
    }
    if (layout.image_count == 0) {
        return std::nullopt;
    }
    return layout;
}

std::optional<Fault> play(const Layout& layout, std::vector<Image>& frames) {
    frames.reserve(frames.size() + layout.images.size());
    Image saved;  // of an image that puts back what was before it
    for (std::size_t k = 0; k < layout.images.size(); ++k) {
        const ImageBlock& image = layout.images[k];
        if (image.width > layout.width || image.height > layout.height) {
            return Fault::larger_than_screen;
        }
        if (!image.whole) {
            return Fault::cut_short;
        }
        if (k == 0) {
            frames.push_back({layout.width, layout.height,
                              std::vector<Rgba>(layout.width * layout.height, Rgba{0, 0, 0, 0})});
        } else {
            frames.push_back(frames.back());
            const ImageBlock& before = layout.images[k - 1];
            Image& screen = frames.back();
            if (before.disposal == Disposal::background) {
                const Area area = area_of(before, screen);
                for (std::size_t y = area.top; y < area.bottom; ++y) {
                    std::fill_n(screen.pixels.begin() +
                                    static_cast<std::ptrdiff_t>(y * screen.width + area.left),
                                area.right - area.left, Rgba{0, 0, 0, 0});
                }
            } else if (before.disposal == Disposal::previous) {
                copy_area(saved, screen, area_of(before, screen));
            }
        }
        Image& screen = frames.back();
        if (image.disposal == Disposal::previous && k + 1 < layout.images.size()) {
            saved.width = screen.width;
            saved.pixels.resize(screen.pixels.size());
            copy_area(screen, saved, area_of(image, screen));
        }
        if (auto fault = draw_image(image, screen)) {
            frames.pop_back();
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace kit::gif
