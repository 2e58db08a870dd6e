/*
 * Reads palette entry 0 from each good frame of the folder and, where all of them agree, offers it
 * as the pet's background through a question asked only when an action needs it.
 */
#include "kit/background.hpp"

#include "kit/frames.hpp"
#include "kit/phrases.hpp"

namespace kit {

std::optional<pet::Colour> folder_background(const pet::Folder& folder) {
    std::optional<pet::Colour> agreed;
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        const FolderFrame read = read_good_frame(folder, frame);
        if (!read.picture) {
            continue;
        }
        const pet::Colour entry = read.picture->palette[0];
        // A single disagreeing frame makes the answer none, however many other frames agree.
        if (agreed && *agreed != entry) {
            return std::nullopt;
        }
        agreed = entry;
    }
    return agreed;
}

BackgroundQuestion ask_the_pet(const pet::Folder& folder) {
    // The question holds the folder by reference, so the folder must outlive every call of it.
    return [&folder]() -> std::optional<Background> {
        const auto colour = folder ? folder_background(folder) : std::nullopt;
        return colour ? std::optional(Background{*colour, Id::how_over_pet_background})
                      : std::nullopt;
    };
}

Message with_background(Message line, const std::optional<Background>& background) {
    return background
               ? message_of(background->how, std::move(line), colour_text(background->colour))
               : line;
}

}  // namespace kit
