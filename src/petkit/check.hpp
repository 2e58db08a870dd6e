// petkit check as data: the judging of a folder's inputs, which the check
// command prints and the studio shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/folder.hpp"
#include "format/layout.hpp"
#include "messages/message.hpp"

namespace petkit {

enum class Verdict { good, bad, missing };

// What was found of one input: a good one has one finding, its
// description; a bad one a finding for each fault, the cause first; a
// missing one why it could not be read.
struct InputReport {
    Verdict verdict = Verdict::good;
    messages::Message subject;
    std::vector<messages::Message> findings;
    std::optional<messages::Message> hint;  // how to mend it
};

struct FolderReport {
    InputReport template_report;
    std::optional<std::string> author_text;  // the template's, in UTF-8, where it has one
    std::array<InputReport, pet::kFrameCount> frames;

    [[nodiscard]] std::size_t bad_inputs() const;
};

// Judges the inputs petpack would read in the folder, in petpack's order.
FolderReport judge_folder(const pet::Folder& folder);

}  // namespace petkit
