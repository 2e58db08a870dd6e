/*
 * Reads frame k's image from a folder and decodes it into a picture, or gives the reason it
 * cannot. read_good_frame reads the file, judges its bytes, and decodes only what passed;
 * read_folder_frame names that reason with the frame's subject for the caller.
 */
#include "kit/frames.hpp"

#include <string_view>

#include "files/pet_files.hpp"
#include "format/frame_header.hpp"
#include "kit/phrases.hpp"
#include "messages/findings.hpp"

namespace kit {

FolderFrame read_good_frame(const pet::Folder& folder, std::size_t frame) {
    const pet::FrameFile image = pet::read_frame_file(folder, pet::frame_file(frame));
    if (image.error) {
        return {std::nullopt, read_failure(image.error)};
    }
    // Decoding waits for this judgment; of several faults, only the first is reported.
    const auto faults = pet::judge_frame_image(image.bytes, image.size);
    if (!faults.empty()) {
        return {std::nullopt, messages::frame_fault(faults.front())};
    }
    // The picture's payload begins right after the fixed image header.
    return {pet::decode_payload(std::string_view(image.bytes).substr(pet::kImageHeaderSize)), {}};
}

Message frame_finding(std::size_t frame, const Message& finding) {
    return message_of(Id::subject_finding, frame_subject(frame), finding);
}

std::optional<pet::Picture> read_folder_frame(const pet::Folder& folder, std::size_t frame,
                                              Message& why_not) {
    FolderFrame read = read_good_frame(folder, frame);
    if (!read.picture) {
        // why_not is written only on failure and left as it was when a picture is returned.
        why_not = frame_finding(frame, read.fault);
    }
    return std::move(read.picture);
}

}  // namespace kit
