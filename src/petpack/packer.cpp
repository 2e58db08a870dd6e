/*
 * Packs a template and its frames into one output file and turns the final status into a printed
 * line and an exit status. run_packer opens the template and the output, copies the header, and
 * packs the frames only if the header was copied. It then discards the output on failure or
 * commits it on success. The commit can still turn a success into a failure. report prints one
 * fixed message per failing status, with the frame number where a frame is missing.
 */
#include "petpack/packer.hpp"

#include <cstdlib>

#include "files/input.hpp"
#include "files/output_file.hpp"
#include "format/layout.hpp"
#include "petpack/frames.hpp"
#include "petpack/header_copy.hpp"

namespace petpack {

namespace {

// The Japanese messages are Shift_JIS bytes, written as they stand.

// "org.binがありません。" (org.bin does not exist.)
constexpr char kTemplateMissing[] =
    "org.bin\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
constexpr char kOutputUnavailable[] = "OUT FILE OPEN ERROR";
constexpr char kTemplateMalformed[] = "org.bin FORMAT ERROR";
constexpr char kWriteFailed[] = "OUT FILE WRITE ERROR";
// "画像ファイルの%d番目がありません。" (Image file number %d does not exist.)
constexpr char kFrameMissing[] =
    "\x89\xe6\x91\x9c\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
    "%d"
    "\x94\xd4\x96\xda\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";

// Only packed returns success. Every other status prints its message with a newline and returns
// failure.
int report(const Outcome& outcome) {
    switch (outcome.status) {
        case Status::packed:
            return EXIT_SUCCESS;
        case Status::template_unreadable:
            std::printf("%s\n", kTemplateMissing);
            break;
        case Status::output_unavailable:
            std::printf("%s\n", kOutputUnavailable);
            break;
        case Status::template_malformed:
            std::printf("%s\n", kTemplateMalformed);
            break;
        case Status::frame_missing:
            // kFrameMissing is a printf format whose %d takes the frame number, cast to int to
            // match.
            std::printf(kFrameMissing, static_cast<int>(outcome.frame));
            std::printf("\n");
            break;
        case Status::write_failed:
            std::printf("%s\n", kWriteFailed);
            break;
    }
    return EXIT_FAILURE;
}

}  // namespace

int run_packer() {
    std::FILE* template_stream = open_input(file_names[kTemplateName]);
    if (template_stream == nullptr) {
        return report({Status::template_unreadable});
    }
    OutputFile output;
    if (!output.open(file_names[kOutputName])) {
        // The template is closed here because this path returns before the common close.
        std::fclose(template_stream);
        return report({Status::output_unavailable});
    }

    // copy_header leaves frame prefix 0 in transfer_buffer and the template positioned after it,
    // which is where pack_frames carries on.
    Outcome outcome{copy_header(template_stream, output.stream())};
    if (outcome.status == Status::packed) {
        outcome = pack_frames(template_stream, output.stream());
    }
    std::fclose(template_stream);

    if (outcome.status != Status::packed) {
        // A failed run never commits, so no partly packed output is put in place.
        output.discard();
    } else {
        // Committing can still fail. target_busy is reported with the same message as an output
        // that could not be opened.
        switch (output.commit()) {
            case OutputFile::Commit::done:
                break;
            case OutputFile::Commit::write_failed:
                outcome.status = Status::write_failed;
                break;
            case OutputFile::Commit::target_busy:
                outcome.status = Status::output_unavailable;
                break;
        }
    }
    return report(outcome);
}

}  // namespace petpack
