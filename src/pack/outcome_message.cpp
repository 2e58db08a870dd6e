#include "pack/outcome_message.hpp"

#include <cstdio>

namespace petpack {
namespace {

// Each message as its bytes (the Japanese ones Shift_JIS, as they stand) and
// as UTF-8.
struct Text {
    const char* bytes;
    const char* unicode;
};

// "org.binがありません。" (org.bin does not exist.)
constexpr Text kTemplateMissing = {
    "org.bin\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42",
    "org.bin\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82"};
constexpr Text kOutputUnavailable = {"OUT FILE OPEN ERROR", "OUT FILE OPEN ERROR"};
constexpr Text kTemplateMalformed = {"org.bin FORMAT ERROR", "org.bin FORMAT ERROR"};
constexpr Text kWriteFailed = {"OUT FILE WRITE ERROR", "OUT FILE WRITE ERROR"};
// "画像ファイルの%d番目がありません。" (Image file number %d does not exist.)
constexpr Text kFrameMissing = {
    "\x89\xe6\x91\x9c\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
    "%d"
    "\x94\xd4\x96\xda\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42",
    "\xe7\x94\xbb\xe5\x83\x8f\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\xae"
    "%d"
    "\xe7\x95\xaa\xe7\x9b\xae\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82"
    "\x93\xe3\x80\x82"};

// Room for the longest message with its number.
constexpr std::size_t kMessageSize = 96;

std::string fill(const char* text, std::size_t frame) {
    char filled[kMessageSize];
    std::snprintf(filled, sizeof filled, text, static_cast<int>(frame));
    return filled;
}

}  // namespace

std::optional<OutcomeMessage> outcome_message(const Outcome& outcome) {
    Text text{};
    switch (outcome.status) {
        case Status::packed:
            return std::nullopt;
        case Status::template_unreadable:
            text = kTemplateMissing;
            break;
        case Status::output_unavailable:
            text = kOutputUnavailable;
            break;
        case Status::template_malformed:
            text = kTemplateMalformed;
            break;
        case Status::frame_missing:
            text = kFrameMissing;
            break;
        case Status::write_failed:
            text = kWriteFailed;
            break;
    }
    // Only the missing frame's message has a number to fill in.
    return OutcomeMessage{fill(text.bytes, outcome.frame), fill(text.unicode, outcome.frame)};
}

}  // namespace petpack
