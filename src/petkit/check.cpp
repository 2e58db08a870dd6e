// petkit check: judges the inputs petpack would read in a folder, or a pet
// data file, one line for each input or finding, verdict first.
#include <string>
#include <vector>

#include "files/input.hpp"
#include "files/pet_files.hpp"
#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "format/lead.hpp"
#include "format/pet.hpp"
#include "format/template.hpp"
#include "messages/findings.hpp"
#include "messages/text.hpp"
#include "petkit/commands.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;
using pet::Lead;

Message template_fault(const pet::TemplateFault& fault) {
    using Kind = pet::TemplateFault::Kind;
    switch (fault.kind) {
        case Kind::no_marker:
            return say(Id::template_no_marker);
        case Kind::no_terminator:
            return say(Id::template_no_terminator);
        case Kind::unreadable:
            return say(Id::template_unreadable);
        case Kind::short_prefix_run:
            break;
    }
    return say(Id::template_short_prefix_run, fault.found, pet::kPrefixRunSize,
               fault.found / pet::kPrefixSize, kFrameCount - 1);
}

Message pet_lead_fault(Lead::Problem problem) {
    switch (problem) {
        case Lead::Problem::no_marker:
            return say(Id::pet_no_marker);
        case Lead::Problem::no_terminator:
            return say(Id::pet_no_terminator);
        case Lead::Problem::read_error:
        case Lead::Problem::none:
            break;
    }
    return say(Id::pet_unreadable);
}

messages::Value author_text(const pet::InputFile& input, const Lead& lead) {
    return messages::author_text(pet::read_author_text(input, lead, messages::kShownAuthorText),
                                 lead.author_size());
}

// Says what is wrong with a frame, or that it is good; true if good.
bool report_frame(const Message& subject, const pet::FrameFaults& faults, const Message& good) {
    if (faults.empty()) {
        report(true, subject, good);
        return true;
    }
    for (const pet::FrameFault& fault : faults) {
        report(false, subject, messages::frame_fault(fault));
    }
    return false;
}

bool check_template(const pet::Folder& folder) {
    const Message subject = say(Id::text, pet::kTemplateName);
    const pet::InputFile input = pet::InputFile::open(folder, pet::kTemplateName);
    if (!input) {
        report(false, subject, fact(input.error()));
        return false;
    }
    const Lead lead = pet::find_lead(input);
    if (const auto fault = pet::judge_template(lead, input.size())) {
        report(false, subject, template_fault(*fault));
        return false;
    }
    report(true, subject,
           say(Id::template_good, lead.header_size, author_text(input, lead), lead.author_size(),
               pet::kPrefixRunSize));
    return true;
}

bool check_frame_image(const pet::Folder& folder, std::size_t frame) {
    const Message subject = frame_subject(frame);
    const pet::FrameFile image = pet::read_frame_file(folder, pet::frame_file(frame));
    if (image.error) {
        report(false, subject, fact(image.error));
        return false;
    }
    Message good = messages::frame_good();
    if (image.size > pet::kImageFileSize) {
        good = say(Id::frame_good_with_tail, good, image.size - pet::kImageFileSize,
                   pet::kImageFileSize);
    }
    return report_frame(subject, pet::judge_frame_image(image.bytes, image.size), good);
}

int check_folder(const pet::Folder& folder) {
    // In petpack's order: the template, then the frame images.
    constexpr std::size_t kInputs = kFrameCount + 1;
    std::size_t bad = check_template(folder) ? 0 : 1;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        bad += check_frame_image(folder, frame) ? 0 : 1;
    }
    if (bad == 0) {
        say_line(say(Id::folder_good, kInputs));
        return kSound;
    }
    say_line(say(Id::folder_problems, bad, kInputs));
    return kProblem;
}

int check_pet(const fs::path& path) {
    const std::string name = display(path);
    const Message subject = say(Id::text, name);
    const pet::InputFile input = pet::InputFile::open(path);
    if (!input) {
        report(false, subject, fact(input.error()));
        return kProblem;
    }
    const pet::Pet pet = pet::read_pet(input);
    if (pet.lead.problem != Lead::Problem::none) {
        report(false, subject, pet_lead_fault(pet.lead.problem));
        return kProblem;
    }
    std::size_t problems = 0;
    const std::uint64_t expected = pet.sound_size();
    if (pet.size != expected) {
        const bool short_of = pet.size < expected;
        report(false, subject,
               say(short_of ? Id::pet_short : Id::pet_over, pet.size, pet.lead.size, expected,
                   short_of ? expected - pet.size : pet.size - expected));
        ++problems;
    } else {
        report(true, subject,
               say(Id::pet_good, pet.lead.header_size, author_text(input, pet.lead),
                   pet.lead.author_size(), kFrameCount));
    }
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const Message frame_label = pet_frame_subject(name, frame);
        const std::string_view payload = pet.payload(frame);
        if (payload.size() < pet::kInfoHeaderSize) {
            report(false, frame_label, say(Id::pet_frame_cut));
            ++problems;
            continue;
        }
        problems +=
            report_frame(frame_label, pet::judge_payload(payload), messages::frame_good()) ? 0 : 1;
    }
    if (problems == 0) {
        say_line(say(Id::pet_summary_good, name));
        return kSound;
    }
    say_line(say(Id::pet_summary_problems, name, problems));
    return kProblem;
}

}  // namespace

int check(const CheckArguments& arguments) {
    const fs::path path = from_utf8(arguments.path);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        const pet::Folder folder = pet::Folder::open(path, error);
        if (!folder) {
            report(false, say(Id::text, display(path)), fact(error));
            return kProblem;
        }
        return check_folder(folder);
    }
    return check_pet(path);
}

}  // namespace petkit
