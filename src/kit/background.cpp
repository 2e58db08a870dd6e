#include "kit/background.hpp"

#include <cstdio>

#include "files/pet_files.hpp"
#include "format/frame_header.hpp"

namespace kit {

std::optional<pet::Colour> folder_background(const pet::Folder& folder) {
    std::optional<pet::Colour> agreed;
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        const pet::FrameFile image = pet::read_frame_file(folder, pet::frame_file(frame));
        if (image.error || !pet::judge_frame_image(image.bytes, image.size).empty()) {
            continue;
        }
        const pet::Colour entry =
            pet::decode_payload(std::string_view(image.bytes).substr(pet::kImageHeaderSize))
                .palette[0];
        if (agreed && *agreed != entry) {
            return std::nullopt;
        }
        agreed = entry;
    }
    return agreed;
}

std::string colour_hex(const pet::Colour& colour) {
    char text[sizeof "RRGGBB"];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace kit
