// FNV-1a of 64 bits: the studio's short digests, of what tells the folder's
// files apart (the marker), of a folder's path (the journal's name), and of
// a request (a plan kept for its confirmation). Not a defence against
// anyone who would make two things digest alike: nothing here needs one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages/text.hpp"

namespace studio {

class Digest {
public:
    Digest& mix(std::string_view bytes) {
        for (const char c : bytes) {
            mix_byte(static_cast<unsigned char>(c));
        }
        return *this;
    }
    // Its eight bytes, the lowest first.
    Digest& mix(std::uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            mix_byte(static_cast<unsigned char>(value >> shift));
        }
        return *this;
    }
    [[nodiscard]] std::uint64_t value() const { return value_; }
    // Its sixteen hexadecimal digits.
    [[nodiscard]] std::string hex() const { return messages::hex(value_, kHexDigits); }

private:
    static constexpr std::uint64_t kOffset = 0xcbf29ce484222325;
    static constexpr std::uint64_t kPrime = 0x100000001b3;
    static constexpr std::size_t kHexDigits = 16;

    void mix_byte(unsigned char byte) { value_ = (value_ ^ byte) * kPrime; }

    std::uint64_t value_ = kOffset;
};

}  // namespace studio
