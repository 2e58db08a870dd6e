// petkit check: judges the inputs petpack would read in a folder, a pet
// data file, a frame image or a template, one line for each input or
// finding, verdict first.
#include "petkit/check.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "files/errors.hpp"
#include "files/input.hpp"
#include "files/pet_files.hpp"
#include "format/frame_header.hpp"
#include "format/template.hpp"
#include "messages/findings.hpp"
#include "messages/shift_jis.hpp"
#include "messages/text.hpp"
#include "petkit/commands.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;
using pet::Lead;

// The pictures people draw, by the extensions of the kinds petkit frame
// reads.
constexpr std::string_view kPictureExtensions[] = {".png", ".gif", ".tga", ".ppm", ".pgm", ".pnm"};

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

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

InputReport unreadable(Message subject, const std::error_code& error) {
    return {error == pet::FileError::missing ? Verdict::missing : Verdict::bad,
            std::move(subject),
            {fact(error)},
            std::nullopt};
}

InputReport judged_frame(Message subject, const pet::FrameFaults& faults, Message good) {
    InputReport report{Verdict::good, std::move(subject), {}, std::nullopt};
    if (faults.empty()) {
        report.findings.push_back(std::move(good));
        return report;
    }
    report.verdict = Verdict::bad;
    for (const pet::FrameFault& fault : faults) {
        report.findings.push_back(messages::frame_fault(fault));
    }
    return report;
}

InputReport judge_frame_file(const pet::FrameFile& image, Message subject) {
    if (image.error) {
        return unreadable(std::move(subject), image.error);
    }
    Message good = messages::frame_good();
    if (image.size > pet::kImageFileSize) {
        good = say(Id::frame_good_with_tail, good, image.size - pet::kImageFileSize,
                   pet::kImageFileSize);
    }
    return judged_frame(std::move(subject), pet::judge_frame_image(image.bytes, image.size),
                        std::move(good));
}

InputReport judge_template_file(const pet::InputFile& input, Message subject,
                                std::optional<std::string>* author = nullptr) {
    if (!input) {
        return unreadable(std::move(subject), input.error());
    }
    const Lead lead = pet::find_lead(input);
    if (const auto fault = pet::judge_template(lead, input.size())) {
        return {Verdict::bad, std::move(subject), {template_fault(*fault)}, std::nullopt};
    }
    if (author != nullptr) {
        const std::string text = pet::read_author_text(input, lead, lead.author_size());
        *author = messages::shift_jis_to_utf8(text);
    }
    return {Verdict::good,
            std::move(subject),
            {say(Id::template_good, lead.header_size, author_text(input, lead), lead.author_size(),
                 pet::kPrefixRunSize)},
            std::nullopt};
}

// A picture beside a missing frame, of its name, from which petkit frame
// makes it; the first by name where there are several.
std::optional<std::string> picture_beside(const pet::Folder& folder, std::size_t frame) {
    const fs::path stem = fs::path(pet::frame_file(frame)).stem();
    std::optional<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder.path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        const std::string extension = lower_case(path.extension().string());
        if (lower_case(path.stem().string()) == stem.string() &&
            std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), extension) !=
                std::end(kPictureExtensions) &&
            (!found || display(path.filename()) < *found)) {
            found = display(path.filename());
        }
    }
    return found;
}

void print(const InputReport& input) {
    for (const Message& finding : input.findings) {
        report(input.verdict == Verdict::good, input.subject, finding);
    }
    if (input.hint) {
        hint(*input.hint);
    }
}

// Prints a folder's report and its sum.
int print(const FolderReport& folder) {
    constexpr std::size_t kInputs = kFrameCount + 1;
    print(folder.template_report);
    for (const InputReport& frame : folder.frames) {
        print(frame);
    }
    const std::size_t bad = folder.bad_inputs();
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
        if (short_of) {
            hint(say(Id::hint_salvage, name));
        }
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
        const InputReport judged =
            judged_frame(frame_label, pet::judge_payload(payload), messages::frame_good());
        print(judged);
        problems += judged.verdict == Verdict::good ? 0 : 1;
    }
    if (problems == 0) {
        say_line(say(Id::pet_summary_good, name));
        return kSound;
    }
    say_line(say(Id::pet_summary_problems, name, problems));
    return kProblem;
}

bool has_extension(const fs::path& path, std::string_view extension) {
    return lower_case(path.extension().string()) == extension;
}

}  // namespace

std::size_t FolderReport::bad_inputs() const {
    const auto bad = [](const InputReport& input) { return input.verdict != Verdict::good; };
    return (bad(template_report) ? 1 : 0) +
           static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), bad));
}

FolderReport judge_folder(const pet::Folder& folder) {
    FolderReport report;
    report.template_report =
        judge_template_file(pet::InputFile::open(folder, pet::kTemplateName),
                            say(Id::text, pet::kTemplateName), &report.author_text);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const std::string_view name = pet::frame_file(frame);
        InputReport& input = report.frames[frame];
        const pet::FrameFile image = pet::read_frame_file(folder, name, pet::kFrameHeaderSize);
        input = judge_frame_file(image, frame_subject(frame));
        if (input.verdict == Verdict::missing) {
            if (const auto picture = picture_beside(folder, frame)) {
                input.findings = {say(Id::missing_with_picture, *picture)};
            }
        } else if (input.verdict == Verdict::bad && !image.error) {
            input.hint = say(Id::hint_remake, name);
        }
    }
    return report;
}

int check(const CheckArguments& arguments) {
    const fs::path path = from_utf8(arguments.path);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        const pet::Folder folder = pet::Folder::open(path, error);
        if (!folder) {
            report(false, say(Id::text, display(path)), fact(error));
            return kProblem;
        }
        return print(judge_folder(folder));
    }
    // A single file: a frame image by its extension, a template likewise,
    // and anything else as a pet data file.
    const Message subject = say(Id::text, display(path));
    if (has_extension(path, ".bmp")) {
        const std::string name = path.filename().string();
        pet::FrameFile image;
        const pet::Folder folder = pet::Folder::open(
            path.has_parent_path() ? path.parent_path() : fs::path("."), image.error);
        if (folder) {
            image = pet::read_frame_file(folder, name, pet::kFrameHeaderSize);
        }
        InputReport judged = judge_frame_file(image, subject);
        print(judged);
        return judged.verdict == Verdict::good ? kSound : kProblem;
    }
    if (has_extension(path, ".bin")) {
        const InputReport judged = judge_template_file(pet::InputFile::open(path), subject);
        print(judged);
        return judged.verdict == Verdict::good ? kSound : kProblem;
    }
    const std::string extension = lower_case(path.extension().string());
    if (std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), extension) !=
        std::end(kPictureExtensions)) {
        report(false, subject, say(Id::check_picture));
        hint(say(Id::hint_make_frame, display(path)));
        return kProblem;
    }
    return check_pet(path);
}

}  // namespace petkit
