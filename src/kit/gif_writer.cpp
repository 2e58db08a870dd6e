#include "kit/gif_writer.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace kit {
namespace {

// The image data is LZW-coded from a table that starts with a code for each
// index the colour table can hold (2^root of them), then the clear code and
// the end code; each string of indices the coder meets gets the next free
// code. Codes are written root + 1 bits wide at first, least significant
// bit first, and widen by a bit whenever the table holds a code that would
// not fit, up to 12 bits (4,096 codes). The root is at least 2.
constexpr unsigned kLeastRootBits = 2;
constexpr unsigned kIndexBits = 8;
constexpr unsigned kWidestCode = 12;
constexpr std::uint32_t kCodeLimit = 1u << kWidestCode;

// Image data and extensions are given in sub-blocks of at most 255 bytes,
// each after its size, and end with an empty one.
constexpr std::size_t kSubBlockSize = 255;
// Bytes are handed to the sink once this many are ready.
constexpr std::size_t kSinkStep = std::size_t{64} * 1024;

// The graphic control extension's fields: the frame is left in place when
// the next comes (disposal method 1), and whether an index is transparent.
constexpr unsigned char kLeaveInPlace = 1 << 2;
constexpr unsigned char kHasTransparent = 1;
// A colour table's flag in the screen's and an image's fields; the screen's
// colours have 8 bits a channel (7 + 1, in bits 4 to 6).
constexpr unsigned char kHasColourTable = 0x80;
constexpr unsigned char kEightBitColours = 7 << 4;

void append_le16(std::string& out, std::size_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// A colour table holds 2^bits entries, bits from 1 to 8: the fewest that
// hold these colours.
unsigned table_bits(const GifColours& colours) {
    unsigned bits = 1;
    while ((std::size_t{1} << bits) < colours.size()) {
        ++bits;
    }
    return bits;
}

// The table's entries, red, green and blue; those past its colours black.
void append_table(std::string& out, const GifColours& colours) {
    for (const pet::Colour& colour : colours) {
        out += {static_cast<char>(colour.red), static_cast<char>(colour.green),
                static_cast<char>(colour.blue)};
    }
    out.append(((std::size_t{1} << table_bits(colours)) - colours.size()) * 3, '\0');
}

}  // namespace

std::uint16_t gif_delay(std::size_t fps) {
    return static_cast<std::uint16_t>((100 + fps / 2) / fps);
}

// The LZW coder of one frame's image data, with the bytes it has made.
struct GifWriter::Codes {
    // The table's strings beyond single indices, each found by the code of
    // the string one index shorter and its last index, in a hash table of
    // twice the codes' room, probed in turn. A key is that pair plus one, so
    // that 0 marks a free slot.
    static constexpr std::size_t kSlotBits = kWidestCode + 1;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    std::array<std::uint32_t, kSlots> keys{};
    std::array<std::uint16_t, kSlots> values{};

    const unsigned root;
    const std::uint32_t clear_code;
    const std::uint32_t end_code;
    std::uint32_t next = 0;
    unsigned width = 0;
    bool matching = false;    // whether a string is being matched
    std::uint32_t match = 0;  // its code
    std::uint32_t bits = 0;   // bits not yet in a byte, the first in the lowest
    unsigned bit_count = 0;
    std::string block;  // the sub-block being filled
    std::string out;    // whole sub-blocks, ready for the sink

    explicit Codes(unsigned root_bits)
        : root(root_bits), clear_code(1u << root_bits), end_code(clear_code + 1) {
        start_table();
    }

    void start_table() {
        keys.fill(0);
        next = end_code + 1;
        width = root + 1;
    }

    void put_byte(unsigned char byte) {
        block += static_cast<char>(byte);
        if (block.size() == kSubBlockSize) {
            out += static_cast<char>(kSubBlockSize);
            out += block;
            block.clear();
        }
    }

    void put_code(std::uint32_t code) {
        bits |= code << bit_count;
        bit_count += width;
        while (bit_count >= 8) {
            put_byte(static_cast<unsigned char>(bits & 0xff));
            bits >>= 8;
            bit_count -= 8;
        }
    }

    std::size_t slot_of(std::uint32_t key) const {
        std::size_t slot = static_cast<std::size_t>((key * 2654435761u) >> (32 - kSlotBits));
        while (keys[slot] != 0 && keys[slot] != key) {
            slot = (slot + 1) & (kSlots - 1);
        }
        return slot;
    }

    void code_index(std::uint8_t index) {
        if (!matching) {
            matching = true;
            match = index;
            return;
        }
        const std::uint32_t key = (match << kIndexBits | index) + 1;
        const std::size_t slot = slot_of(key);
        if (keys[slot] == key) {
            match = values[slot];
            return;
        }
        put_code(match);
        if (next < kCodeLimit) {
            keys[slot] = key;
            values[slot] = static_cast<std::uint16_t>(next);
            // A reader makes each string's code one code later than the
            // writer, and widens its codes once it has made the code 2^width;
            // the writer's next code may be that very string, so it widens
            // as it makes it.
            if (next == (1u << width) && width < kWidestCode) {
                ++width;
            }
            ++next;
        } else {
            // The table is full: a clear code starts it afresh for the
            // reader as for the writer.
            put_code(clear_code);
            start_table();
        }
        match = index;
    }

    void end() {
        if (matching) {
            put_code(match);
        }
        put_code(end_code);
        if (bit_count > 0) {
            put_byte(static_cast<unsigned char>(bits & 0xff));
        }
        if (!block.empty()) {
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
    }
};

GifWriter::GifWriter(Sink sink, std::size_t width, std::size_t height, const GifColours& global)
    : sink_(std::move(sink)), global_bits_(global.empty() ? 0 : table_bits(global)) {
    // The logical screen: width and height, its fields (a global colour
    // table's flag and size, 2^(n + 1) entries), background colour 0 and
    // no pixel aspect ratio; then the global table.
    std::string head = "GIF89a";
    append_le16(head, width);
    append_le16(head, height);
    head += static_cast<char>(kEightBitColours |
                              (global.empty() ? 0 : kHasColourTable | (global_bits_ - 1)));
    head += {'\0', '\0'};
    if (!global.empty()) {
        append_table(head, global);
    }
    // NETSCAPE2.0: sub-block 1 holds the loop count, 0 for ever.
    head += "\x21\xff\x0bNETSCAPE2.0\x03\x01";
    append_le16(head, 0);
    head += '\0';
    error_ = sink_(head);
}

GifWriter::~GifWriter() = default;

std::error_code GifWriter::begin_frame(const GifColours& local, std::uint16_t delay,
                                       const Area& area, std::optional<std::uint8_t> see_through) {
    if (error_) {
        return error_;
    }
    // The graphic control extension: 4 bytes, its fields, the delay, the
    // transparent index (0 where there is none), and the end of its
    // sub-blocks.
    std::string head = "\x21\xf9\x04";
    head += static_cast<char>(kLeaveInPlace | (see_through ? kHasTransparent : 0));
    append_le16(head, delay);
    head += {static_cast<char>(see_through.value_or(0)), '\0'};
    // The image: its place and size on the screen, its fields (a local
    // colour table's flag and size, as the screen's), the local table, and
    // the codes' root size.
    const unsigned bits = local.empty() ? global_bits_ : table_bits(local);
    head += '\x2c';
    append_le16(head, area.left);
    append_le16(head, area.top);
    append_le16(head, area.width);
    append_le16(head, area.height);
    head += static_cast<char>(local.empty() ? 0 : kHasColourTable | (bits - 1));
    if (!local.empty()) {
        append_table(head, local);
    }
    const unsigned root = std::max(bits, kLeastRootBits);
    head += static_cast<char>(root);
    error_ = sink_(head);
    row_width_ = area.width;
    codes_ = std::make_unique<Codes>(root);
    codes_->put_code(codes_->clear_code);
    return error_;
}

std::error_code GifWriter::write_row(const std::uint8_t* indices) {
    if (error_) {
        return error_;
    }
    for (std::size_t x = 0; x < row_width_; ++x) {
        codes_->code_index(indices[x]);
    }
    if (codes_->out.size() >= kSinkStep) {
        error_ = sink_(codes_->out);
        codes_->out.clear();
    }
    return error_;
}

std::error_code GifWriter::finish_frame() {
    if (!error_) {
        codes_->end();
        error_ = sink_(codes_->out);
    }
    codes_.reset();
    return error_;
}

std::error_code GifWriter::finish() {
    if (!error_) {
        error_ = sink_("\x3b");
    }
    return error_;
}

}  // namespace kit
