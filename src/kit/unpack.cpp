/*
 * Turns a parsed pet back into petpack's inputs. unpack_refusal() decides first whether the pet
 * may be taken apart. unpacked_files() then returns writers for the template and for each leading
 * frame with a whole record; these are lambdas that hold references to the pet and its input. Once
 * they have run, salvage_notes() reads the count of frame files written and says what a short pet
 * lost.
 */
#include "kit/unpack.hpp"

#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "kit/phrases.hpp"

namespace kit {

using pet::kFrameCount;

bool is_template(const pet::Pet& pet) {
    // A lead problem rules the file out first; a size that reaches a whole record makes it a short
    // pet instead, which is refused by its size.
    return pet.lead.problem == pet::Lead::Problem::none &&
           pet.size >= pet.lead.size + pet::kPrefixRunSize &&
           pet.size < pet.lead.size + pet::kRecordSize;
}

std::optional<Message> unpack_refusal(const pet::Pet& pet, bool salvage) {
    switch (pet.lead.problem) {
        case pet::Lead::Problem::none:
            break;
        case pet::Lead::Problem::no_marker:
            return message_of(Id::reason_no_marker);
        case pet::Lead::Problem::no_terminator:
            return message_of(Id::reason_no_terminator);
        case pet::Lead::Problem::read_error:
            return message_of(Id::file_unreadable);
    }
    // With salvage, any size passes once the lead is found; without it, a template gets its own
    // reason ahead of the byte count.
    if (!pet.whole() && !salvage) {
        if (is_template(pet)) {
            return message_of(Id::reason_is_template);
        }
        return message_of(Id::reason_size, pet.size, pet.lead.size, pet.whole_size());
    }
    return std::nullopt;
}

std::vector<pet::FileToWrite> unpacked_files(const pet::InputFile& input, const pet::Pet& pet) {
    std::vector<pet::FileToWrite> files;
    files.push_back({std::string(pet::kTemplateName), [&input, &pet](pet::OutputFile& output) {
                         std::string prefix_run;
                         for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
                             std::string prefix(pet.prefix(frame));
                             // Cut or padded with 00 bytes to exactly kPrefixSize, so every frame
                             // keeps its own slot in the run.
                             prefix.resize(pet::kPrefixSize, '\0');
                             prefix_run += prefix;
                         }
                         if (auto error = output.copy_from(input, 0, pet.lead.size).error) {
                             return error;
                         }
                         return output.write(prefix_run);
                     }});
    // Stops at the first frame without a whole record, so the frame files run from frame 0 with no
    // gap, as salvage_notes() assumes of frames_written.
    for (std::size_t frame = 0; frame < kFrameCount && pet.has_record(frame); ++frame) {
        files.push_back(
            {std::string(pet::frame_file(frame)), [&pet, frame](pet::OutputFile& output) {
                 const auto file_header = pet::standard_file_header();
                 std::string image(file_header.begin(), file_header.end());
                 image += pet.payload(frame);
                 return output.write(image);
             }});
    }
    return files;
}

std::vector<Message> salvage_notes(const pet::Pet& pet, std::size_t frames_written) {
    std::vector<Message> notes;
    if (frames_written == kFrameCount) {
        return notes;
    }
    std::vector<std::string> lost;
    std::vector<std::string> made_up;
    for (std::size_t frame = frames_written; frame < kFrameCount; ++frame) {
        lost.emplace_back(pet::frame_file(frame));
        if (pet.prefix(frame).size() < pet::kPrefixSize) {
            made_up.emplace_back(pet::frame_file(frame));
        }
    }
    notes.push_back(message_of(Id::unpack_not_recovered, listed(lost)));
    if (!made_up.empty()) {
        notes.push_back(
            message_of(Id::unpack_prefixes_made_up, listed(made_up), pet::kTemplateName));
    }
    return notes;
}

}  // namespace kit
