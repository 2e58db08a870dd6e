#include "pack/packer.hpp"

#include <cstdio>
#include <cstdlib>

#include "files/console.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "format/layout.hpp"
#include "pack/frames.hpp"
#include "pack/header_copy.hpp"

namespace petpack {

using namespace pet;

namespace {

// Each message as its bytes (the Japanese ones Shift_JIS, as they stand) and
// as UTF-8, for a terminal that shows Unicode.
struct Message {
    const char* bytes;
    const char* unicode;
};

// "org.binがありません。" (org.bin does not exist.)
constexpr Message kTemplateMissing = {
    "org.bin\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42",
    "org.bin\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82"};
constexpr Message kOutputUnavailable = {"OUT FILE OPEN ERROR", "OUT FILE OPEN ERROR"};
constexpr Message kTemplateMalformed = {"org.bin FORMAT ERROR", "org.bin FORMAT ERROR"};
constexpr Message kWriteFailed = {"OUT FILE WRITE ERROR", "OUT FILE WRITE ERROR"};
// "画像ファイルの%d番目がありません。" (Image file number %d does not exist.)
constexpr Message kFrameMissing = {
    "\x89\xe6\x91\x9c\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
    "%d"
    "\x94\xd4\x96\xda\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42",
    "\xe7\x94\xbb\xe5\x83\x8f\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\xae"
    "%d"
    "\xe7\x95\xaa\xe7\x9b\xae\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82"
    "\x93\xe3\x80\x82"};

// Room for the longest message with its number.
constexpr std::size_t kMessageSize = 96;

int report(const Outcome& outcome) {
    Message message{};
    switch (outcome.status) {
        case Status::packed:
            return EXIT_SUCCESS;
        case Status::template_unreadable:
            message = kTemplateMissing;
            break;
        case Status::output_unavailable:
            message = kOutputUnavailable;
            break;
        case Status::template_malformed:
            message = kTemplateMalformed;
            break;
        case Status::frame_missing:
            message = kFrameMissing;
            break;
        case Status::write_failed:
            message = kWriteFailed;
            break;
    }
    // Only the missing frame's message has a number to fill in.
    char bytes[kMessageSize];
    char unicode[kMessageSize];
    const int frame = static_cast<int>(outcome.frame);
    std::snprintf(bytes, sizeof bytes, message.bytes, frame);
    std::snprintf(unicode, sizeof unicode, message.unicode, frame);
    write_line({bytes, unicode});
    keep_window_for_message();
    return EXIT_FAILURE;
}

}  // namespace

int run_packer() {
    std::FILE* template_stream = open_input(std::string(kTemplateName));
    if (template_stream == nullptr) {
        return report({Status::template_unreadable});
    }
    OutputFile output;
    if (!output.open(std::string(kPetName))) {
        std::fclose(template_stream);
        return report({Status::output_unavailable});
    }

    Outcome outcome{copy_header(template_stream, output.stream())};
    if (outcome.status == Status::packed) {
        outcome = pack_frames(template_stream, output.stream());
    }
    std::fclose(template_stream);

    if (outcome.status != Status::packed) {
        output.discard();
    } else {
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
