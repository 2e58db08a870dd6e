/*
 * Builds petpack's test inputs and the pet file it should make from them. Each frame bitmap is
 * generated once and shared. A template is lead bytes, a run of frame prefixes and any unread
 * tail. The expected pet is the lead followed, frame by frame, by that frame's prefix from the
 * template and its bitmap's payload.
 */
#include "support/pet_inputs.hpp"

#include "support/bitmap.hpp"

namespace pet::test {
namespace {

// Bytes from offset `from` of `bytes`, `size` of them, with 00 for any that
// lie past its end.
std::string slice(std::string_view bytes, std::size_t from, std::size_t size) {
    std::string out(size, '\0');
    if (from < bytes.size()) {
        // substr stops at the end of bytes, so a short slice keeps trailing zeros: 10 bytes, from
        // 8, size 4 gives two bytes and two 00.
        bytes.substr(from, size).copy(out.data(), size);
    }
    return out;
}

std::string frame_bitmap(std::size_t frame) {
    bitmap::Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(frame),
                      static_cast<std::uint8_t>(255 - i)};
    }
    bitmap::Pixels pixels{};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Values wrap modulo 256 and differ per frame: frame 1 starts at 31.
        pixels[i] = static_cast<std::uint8_t>(i * 7 + frame * 31 + i / 256);
    }
    return bitmap::encode(pixels, palette);
}

}  // namespace

const Frames& default_frames() {
    // Built on the first call only, so every caller gets the same frames.
    static const Frames frames = [] {
        Frames made;
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            made[frame] = frame_bitmap(frame);
        }
        return made;
    }();
    return frames;
}

std::string default_prefix_run() {
    std::string run;
    for (std::size_t i = 0; i < kPrefixRunSize; ++i) {
        run += static_cast<char>(i * 3 + 1);
    }
    run.front() = '\0';
    run[kPrefixRunSize / 2 + 1] = '\0';  // inside frame prefix 10
    run.back() = '\xff';
    return run;
}

std::string make_template(std::string_view lead, std::string_view prefix_run,
                          std::string_view unread) {
    std::string bytes(lead);
    bytes += prefix_run;
    bytes += unread;
    return bytes;
}

std::string make_template(std::string_view lead) {
    return make_template(lead, default_prefix_run());
}

std::string expected_pet(std::string_view template_bytes, std::size_t lead_size,
                         const Frames& frames) {
    std::string pet(template_bytes.substr(0, lead_size));
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        // Frame 2's prefix starts at lead_size + 2 * kPrefixSize, zero-padded past the template's
        // end.
        pet += slice(template_bytes, lead_size + frame * kPrefixSize, kPrefixSize);
        pet += slice(frames[frame], kImageHeaderSize, kPayloadSize);
    }
    return pet;
}

std::string plain_pet() {
    return expected_pet(make_template(kPlainLead), kPlainLead.size(), default_frames());
}

}  // namespace pet::test
