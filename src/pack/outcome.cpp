/*
 * Turns an Outcome into catalog messages. failure_message maps the failure to its message and adds
 * the frame number only for a missing frame. warning_messages gives one line for the template
 * warning, then one for each frame warning.
 */
#include "pack/outcome.hpp"

#include "format/layout.hpp"
#include "messages/findings.hpp"

namespace petpack {

using messages::Id;
using messages::message_of;

std::optional<messages::Message> failure_message(const Outcome& outcome) {
    if (!outcome.failure) {
        return std::nullopt;
    }
    switch (*outcome.failure) {
        case Failure::template_unreadable:
            return message_of(Id::petpack_template_missing);
        case Failure::output_unavailable:
            return message_of(Id::petpack_output_unavailable);
        case Failure::template_malformed:
            return message_of(Id::petpack_template_malformed);
        case Failure::frame_missing:
            return message_of(Id::petpack_frame_missing, outcome.frame);
        // write_failed leaves the switch, as any value outside the listed ones would, and ends at
        // the write-failure message below.
        case Failure::write_failed:
            break;
    }
    return message_of(Id::petpack_write_failed);
}

std::vector<messages::Message> warning_messages(const Outcome& outcome) {
    std::vector<messages::Message> warnings;
    if (outcome.template_warning) {
        warnings.push_back(message_of(Id::pack_warning_template, pet::kTemplateName,
                                      messages::template_fault(*outcome.template_warning)));
    }
    // The frame warnings come in the order pack_frames noted them, which is ascending frame order.
    for (const FrameWarning& warning : outcome.frame_warnings) {
        warnings.push_back(message_of(Id::pack_warning_frame, pet::frame_file(warning.frame),
                                      messages::frame_fault_found(warning.fault)));
    }
    return warnings;
}

}  // namespace petpack
