/*
 * Runs the packing steps in order against one output: open the template, open pet.ZRV, copy the
 * header, pack the frames, then commit. Once the output is open, any failure discards it.
 */
#include "pack/packer.hpp"

#include "files/errors.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "format/layout.hpp"
#include "pack/frames.hpp"
#include "pack/header_copy.hpp"

namespace petpack {

Outcome run_packer(const pet::Folder& folder, const pet::OutputOptions& output_options) {
    Outcome outcome;
    // Opening the template first means a missing org.bin fails before any output is opened.
    const pet::InputFile template_file = pet::InputFile::open(folder, pet::kTemplateName);
    if (!template_file) {
        outcome.failure = Failure::template_unreadable;
        outcome.error = template_file.error();
        return outcome;
    }
    pet::OutputFile output;
    if (const auto error = output.open(folder, pet::kPetName, output_options)) {
        outcome.failure = Failure::output_unavailable;
        outcome.error = error;
        return outcome;
    }

    pet::Lead lead;
    outcome.failure = copy_header(template_file, output, lead);
    if (outcome.packed()) {
        // Replaces the whole outcome, which holds no failure or warning at this point.
        outcome = pack_frames(template_file, lead.size, folder, output);
    }
    if (!outcome.packed()) {
        output.discard();
        return outcome;
    }
    if (const auto error = output.commit()) {
        // A busy output counts as unavailable, and any other commit error counts as a write
        // failure.
        outcome.failure =
            error == pet::FileError::busy ? Failure::output_unavailable : Failure::write_failed;
        outcome.error = error;
        return outcome;
    }
    // Size and template warning are set only after a successful commit; the size is the lead plus
    // all the frame records.
    outcome.size = lead.size + pet::kAllRecordsSize;
    outcome.template_warning = pet::judge_template(lead, template_file.size());
    return outcome;
}

}  // namespace petpack
