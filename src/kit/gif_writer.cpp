#include "kit/gif_writer.hpp"

#include <array>

namespace kit {
namespace {

// The image data is LZW-coded from a table that starts with a code for each
// of the 256 indices, then the clear code and the end code; each string of
// indices the coder meets gets the next free code. Codes are written 9 bits
// wide at first, least significant bit first, and widen by a bit whenever
// the table holds a code that would not fit, up to 12 bits (4,096 codes).
constexpr unsigned kIndexBits = 8;
constexpr std::uint32_t kClearCode = 1u << kIndexBits;
constexpr std::uint32_t kEndCode = kClearCode + 1;
constexpr std::uint32_t kFirstFreeCode = kEndCode + 1;
constexpr unsigned kWidestCode = 12;
constexpr std::uint32_t kCodeLimit = 1u << kWidestCode;

// Image data and extensions are given in sub-blocks of at most 255 bytes,
// each after its size, and end with an empty one.
constexpr std::size_t kSubBlockSize = 255;
// Bytes are handed to the sink once this many are ready.
constexpr std::size_t kSinkStep = std::size_t{64} * 1024;

// The graphic control extension's fields: the frame is left in place when
// the next comes (disposal method 1), and no colour is transparent.
constexpr unsigned char kLeaveInPlace = 1 << 2;

void append_le16(std::string& out, std::size_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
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

    std::uint32_t next = kFirstFreeCode;
    unsigned width = kIndexBits + 1;
    bool matching = false;    // whether a string is being matched
    std::uint32_t match = 0;  // its code
    std::uint32_t bits = 0;   // bits not yet in a byte, the first in the lowest
    unsigned bit_count = 0;
    std::string block;  // the sub-block being filled
    std::string out;    // whole sub-blocks, ready for the sink

    void start_table() {
        keys.fill(0);
        next = kFirstFreeCode;
        width = kIndexBits + 1;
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
            put_code(kClearCode);
            start_table();
        }
        match = index;
    }

    void end() {
        if (matching) {
            put_code(match);
        }
        put_code(kEndCode);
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

GifWriter::GifWriter(Sink sink, std::size_t width, std::size_t height)
    : sink_(std::move(sink)), width_(width), height_(height) {
    // The logical screen: width and height, then no global colour table
    // with colours of 8 bits a channel (70), background colour 0 and no
    // pixel aspect ratio.
    std::string head = "GIF89a";
    append_le16(head, width);
    append_le16(head, height);
    head += {'\x70', '\0', '\0'};
    // NETSCAPE2.0: sub-block 1 holds the loop count, 0 for ever.
    head += "\x21\xff\x0bNETSCAPE2.0\x03\x01";
    append_le16(head, 0);
    head += '\0';
    error_ = sink_(head);
}

GifWriter::~GifWriter() = default;

std::error_code GifWriter::begin_frame(const pet::Palette& colours, std::uint16_t delay) {
    if (error_) {
        return error_;
    }
    // The graphic control extension: 4 bytes, its fields, the delay, the
    // transparent colour's index (none), and the end of its sub-blocks.
    std::string head = "\x21\xf9\x04";
    head += static_cast<char>(kLeaveInPlace);
    append_le16(head, delay);
    head += {'\0', '\0'};
    // The image: its place and size on the screen, and a local colour
    // table (80) of 2^(7 + 1) = 256 entries, red, green and blue.
    head += '\x2c';
    append_le16(head, 0);
    append_le16(head, 0);
    append_le16(head, width_);
    append_le16(head, height_);
    head += '\x87';
    for (const pet::Colour& colour : colours) {
        head += {static_cast<char>(colour.red), static_cast<char>(colour.green),
                 static_cast<char>(colour.blue)};
    }
    head += static_cast<char>(kIndexBits);
    error_ = sink_(head);
    codes_ = std::make_unique<Codes>();
    codes_->start_table();
    codes_->put_code(kClearCode);
    return error_;
}

std::error_code GifWriter::write_row(const std::uint8_t* indices) {
    if (error_) {
        return error_;
    }
    for (std::size_t x = 0; x < width_; ++x) {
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
