#include "kit/frames.hpp"

#include <string_view>

#include "files/pet_files.hpp"
#include "format/frame_header.hpp"
#include "kit/words.hpp"
#include "messages/findings.hpp"

namespace kit {

std::optional<pet::Picture> read_folder_frame(const pet::Folder& folder, std::size_t frame,
                                              Message& why_not) {
    const pet::FrameFile image = pet::read_frame_file(folder, pet::frame_file(frame));
    if (image.error) {
        why_not = say(Id::subject_finding, frame_subject(frame), fact(image.error));
        return std::nullopt;
    }
    const auto faults = pet::judge_frame_image(image.bytes, image.size);
    if (!faults.empty()) {
        why_not =
            say(Id::subject_finding, frame_subject(frame), messages::frame_fault(faults.front()));
        return std::nullopt;
    }
    return pet::decode_payload(std::string_view(image.bytes).substr(pet::kImageHeaderSize));
}

}  // namespace kit
