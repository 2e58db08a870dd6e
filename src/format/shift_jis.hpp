// Author texts are Shift_JIS as Windows writes it (code page 932): a
// character is one byte, or two where the first is a lead byte.
#pragma once

namespace pet {

constexpr bool is_shift_jis_lead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

}  // namespace pet
