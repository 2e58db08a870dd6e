/*
 * Judges a pet folder's template and frames, a whole pet data file, or one file by its extension,
 * each input becoming an InputReport with a verdict, findings and an optional hint. Folder judging
 * opens the template first, then each frame in turn, reading of a frame only its headers and the
 * colour table's entry 0; only after every frame is judged does it compare those entries across
 * the good frames. It also finds a picture or drawing-program file that could make a missing
 * frame, and whether the drawing was saved after the frames. Pet judging stops at the first fault
 * that keeps the file from being read as a pet, and otherwise judges each frame's payload.
 */
#include "kit/check.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "files/errors.hpp"
#include "files/input.hpp"
#include "files/pet_files.hpp"
#include "format/frame_header.hpp"
#include "format/template.hpp"
#include "kit/palette.hpp"
#include "kit/picture.hpp"
#include "kit/phrases.hpp"
#include "messages/findings.hpp"
#include "messages/shift_jis.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"

namespace kit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;
using pet::Lead;

// The pictures people draw, by the extensions of the kinds petkit frame
// reads.
constexpr std::string_view kPictureExtensions[] = {".png", ".gif", ".tga", ".ppm", ".pgm", ".pnm"};

// The drawing programs' own files, of all the pet's frames.
constexpr std::string_view kDrawingExtensions[] = {".aseprite", ".ase", ".piskel"};

// All the inputs of a folder: the template and the frames.
constexpr std::size_t kInputs = kFrameCount + 1;

// The extension must already be lower case with its dot: ".PNG" matches nothing here.
bool is_picture_extension(const std::string& extension) {
    return std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), extension) !=
           std::end(kPictureExtensions);
}

// judge_pet calls this only for a problem other than none; a read error falls through to the
// general unreadable message.
Message pet_lead_fault(Lead::Problem problem) {
    switch (problem) {
        case Lead::Problem::no_marker:
            return message_of(Id::pet_no_marker);
        case Lead::Problem::no_terminator:
            return message_of(Id::pet_no_terminator);
        case Lead::Problem::read_error:
        case Lead::Problem::none:
            break;
    }
    return message_of(Id::pet_unreadable);
}

// The text is cut to kShownAuthorText bytes for showing, while the author text's full size is
// passed beside it.
messages::Value author_text(const pet::InputFile& input, const Lead& lead) {
    return messages::author_text(pet::read_author_text(input, lead, messages::kShownAuthorText),
                                 lead.author_size());
}

// Only FileError::missing makes an input missing; every other read error makes it bad, with that
// error as its sole finding.
InputReport unreadable(Message subject, const std::error_code& error) {
    return {error == pet::FileError::missing ? Verdict::missing : Verdict::bad,
            std::move(subject),
            {read_failure(error)},
            std::nullopt};
}

// A frame with no faults keeps the given good description as its one finding; otherwise it turns
// bad with one finding per fault, in the faults' order.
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

// A read error ends the judging first; what is left goes to the header judge unless its signature
// names another picture kind.
InputReport judge_frame_file(const pet::FrameFile& image, Message subject) {
    if (image.error) {
        return unreadable(std::move(subject), image.error);
    }
    // A picture of another kind saved under a frame's name is that, not a
    // bitmap with every header field wrong.
    if (image.bytes.compare(0, pet::kBitmapSignatureSize, pet::kBitmapSignature) != 0) {
        if (const auto kind = signed_kind_name(image.bytes)) {
            return {Verdict::bad,
                    std::move(subject),
                    {message_of(Id::frame_is_other_picture, *kind)},
                    std::nullopt};
        }
    }
    Message good = messages::frame_good();
    // Bytes past kImageFileSize leave the frame good but are counted: a file 10 bytes over gets a
    // good line naming 10 and the expected size.
    if (image.size > pet::kImageFileSize) {
        good = message_of(Id::frame_good_with_tail, good, image.size - pet::kImageFileSize,
                          pet::kImageFileSize);
    }
    return judged_frame(std::move(subject), pet::judge_frame_image(image.bytes, image.size),
                        std::move(good));
}

// Where author is given and the template passes, it receives the whole author text converted from
// Shift_JIS to UTF-8; an unreadable or faulty template leaves it untouched.
InputReport judge_template_file(const pet::InputFile& input, Message subject,
                                std::optional<std::string>* author = nullptr) {
    if (!input) {
        return unreadable(std::move(subject), input.error());
    }
    const Lead lead = pet::find_lead(input);
    // A template fault is reported alone, and the author text is then never read.
    if (const auto fault = pet::judge_template(lead, input.size())) {
        return {Verdict::bad, std::move(subject), {messages::template_fault(*fault)}, std::nullopt};
    }
    if (author != nullptr) {
        const std::string text = pet::read_author_text(input, lead, lead.author_size());
        *author = messages::shift_jis_to_utf8(text);
    }
    return {Verdict::good,
            std::move(subject),
            {message_of(Id::template_good, lead.header_size, author_text(input, lead),
                        lead.author_size(), pet::kPrefixRunSize)},
            std::nullopt};
}

}  // namespace

// The stem is lower-cased and given a .bmp extension before frame_index looks it up, so "R02.GIF"
// and "r02.png" reach the same frame; an index of kFrameCount or more means no frame.
std::optional<std::size_t> frame_named_like(std::string_view name) {
    const std::string stem = messages::path_utf8(messages::path_from_utf8(name).stem());
    const std::size_t frame = pet::frame_index(messages::ascii_lower_case(stem) + ".bmp");
    return frame < kFrameCount ? std::optional<std::size_t>(frame) : std::nullopt;
}

// For each frame the smallest name by byte comparison wins, so the choice does not depend on the
// order the folder lists its names.
FramePictures frame_pictures(const pet::Folder& folder) {
    FramePictures pictures;
    for (const std::string& name : folder.names()) {
        const auto frame = frame_named_like(name);
        if (frame &&
            is_picture_extension(messages::lower_case_extension(messages::path_from_utf8(name))) &&
            (!pictures[*frame] || name < *pictures[*frame])) {
            pictures[*frame] = name;
        }
    }
    return pictures;
}

// Files named like a frame are skipped since they are that frame's picture; among the rest the
// smallest name wins.
std::optional<std::string> drawing_beside(const pet::Folder& folder) {
    std::optional<std::string> drawing;
    for (const std::string& name : folder.names()) {
        const std::string extension =
            messages::lower_case_extension(messages::path_from_utf8(name));
        if (std::find(std::begin(kDrawingExtensions), std::end(kDrawingExtensions), extension) !=
                std::end(kDrawingExtensions) &&
            !frame_named_like(name) && (!drawing || name < *drawing)) {
            drawing = name;
        }
    }
    return drawing;
}

// Any missing frame makes the drawing newer at once; otherwise it is newer only where it exists
// and was modified strictly later than some frame, equal times not counting.
bool drawing_newer(const pet::Folder& folder, const std::string& drawing) {
    const pet::Stamp drawn = folder.stamp(drawing);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const pet::Stamp made = folder.stamp(pet::frame_file(frame));
        if (!made.exists() || (drawn.exists() && drawn.modified > made.modified)) {
            return true;
        }
    }
    return false;
}

// The template is one input of kFrameCount + 1; missing and bad verdicts both count.
std::size_t FolderReport::bad_inputs() const {
    const auto bad = [](const InputReport& input) { return input.verdict != Verdict::good; };
    return (bad(template_report) ? 1 : 0) +
           static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), bad));
}

// For example a missing template and two bad frames give 3 of kInputs inputs with problems.
Message FolderReport::sum() const {
    const std::size_t bad = bad_inputs();
    return bad == 0 ? message_of(Id::folder_good, kInputs)
                    : message_of(Id::folder_problems, bad, kInputs);
}

FolderReport judge_folder(const pet::Folder& folder) {
    return judge_folder(folder, frame_pictures(folder));
}

FolderReport judge_folder(const pet::Folder& folder, const FramePictures& pictures) {
    FolderReport report;
    report.drawing = drawing_beside(folder);
    // Made once so every missing frame names the drawing alike; left empty only where there is no
    // drawing, when it is never used.
    const std::string drawing_shown = report.drawing ? messages::shown_utf8(*report.drawing) : "";
    bool frame_missing = false;
    report.template_report =
        judge_template_file(pet::InputFile::open(folder, pet::kTemplateName),
                            message_of(Id::text, pet::kTemplateName), &report.author_text);
    // A good frame's colour table follows its headers: entry 0 is its first
    // four bytes, blue, green, red and 0.
    constexpr std::size_t kEntry0 = pet::kFrameHeaderSize;
    std::array<std::optional<pet::Colour>, kFrameCount> entries0;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const std::string_view name = pet::frame_file(frame);
        InputReport& input = report.frames[frame];
        // Only the headers and the first colour entry are read, enough to judge the frame and take
        // its entry 0.
        const pet::FrameFile image =
            pet::read_frame_file(folder, name, kEntry0 + pet::kColourEntrySize);
        input = judge_frame_file(image, frame_subject(frame));
        // A missing frame's read failure is replaced by what could make it: a picture named like
        // it first, else the drawing; with neither, the read failure stays.
        if (input.verdict == Verdict::missing) {
            frame_missing = true;
            if (pictures[frame]) {
                input.findings = {
                    message_of(Id::missing_with_picture, messages::shown_utf8(*pictures[frame]))};
            } else if (report.drawing) {
                input.findings = {message_of(Id::missing_with_drawing, drawing_shown)};
            }
        } else if (input.verdict == Verdict::bad && !image.error) {
            input.hint = message_of(Id::hint_remake, name);
        } else if (input.verdict == Verdict::good) {
            const auto byte = [&image](std::size_t at) {
                return static_cast<std::uint8_t>(image.bytes[kEntry0 + at]);
            };
            // Colour takes red, green, blue, so bytes 2, 1, 0 reverse the table's blue, green, red
            // order.
            entries0[frame] = pet::Colour{byte(2), byte(1), byte(0)};
        }
    }
    // With a frame missing, its findings already name the drawing, so no note is added and
    // drawing_waiting stays false.
    if (report.drawing && !frame_missing) {
        report.drawing_waiting = drawing_newer(folder, *report.drawing);
        report.drawing_note = message_of(
            report.drawing_waiting ? Id::drawing_saved_after : Id::drawing_beside, drawing_shown);
    }
    std::vector<pet::Colour> good_entries0;
    for (const auto& entry0 : entries0) {
        if (entry0) {
            good_entries0.push_back(*entry0);
        }
    }
    // Frames not judged good, and frames matching the common colour, get no note.
    if (const auto common = common_entry0(good_entries0)) {
        for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
            if (entries0[frame] && *entries0[frame] != common->colour) {
                report.notes[frame] = message_of(Id::entry0_differs, colour_text(*entries0[frame]),
                                                 common->frames, colour_text(common->colour));
            }
        }
    }
    return report;
}

// Each early return leaves sum empty: a file that cannot be opened, or whose lead is faulty, gives
// one bad input and one problem, with no frames judged.
PetReport judge_pet(const fs::path& path) {
    PetReport report;
    const std::string name = messages::shown_path(path);
    const Message subject = message_of(Id::text, name);
    const pet::InputFile input = pet::InputFile::open(path);
    if (!input) {
        report.inputs.push_back(
            {Verdict::bad, subject, {read_failure(input.error())}, std::nullopt});
        ++report.problems;
        return report;
    }
    const pet::Pet pet = pet::read_pet(input);
    if (pet.lead.problem != Lead::Problem::none) {
        report.inputs.push_back(
            {Verdict::bad, subject, {pet_lead_fault(pet.lead.problem)}, std::nullopt});
        ++report.problems;
        return report;
    }
    // A wrong size is one problem, yet the frames are still judged as far as the file goes; only a
    // short file gets the salvage hint, and a file 100 bytes short reports 100 as the shortfall.
    const std::uint64_t expected = pet.whole_size();
    if (pet.size != expected) {
        const bool short_of = pet.size < expected;
        report.inputs.push_back(
            {Verdict::bad,
             subject,
             {message_of(short_of ? Id::pet_short : Id::pet_over, pet.size, pet.lead.size, expected,
                         short_of ? expected - pet.size : pet.size - expected)},
             short_of ? std::optional<Message>(message_of(Id::hint_salvage, name)) : std::nullopt});
        ++report.problems;
    } else {
        report.inputs.push_back(
            {Verdict::good,
             subject,
             {message_of(Id::pet_good, pet.lead.header_size, author_text(input, pet.lead),
                         pet.lead.author_size(), kFrameCount)},
             std::nullopt});
    }
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const Message frame_label = pet_frame_subject(name, frame);
        const std::string_view payload = pet.payload(frame);
        // A payload shorter than the info header cannot be judged field by field, so it is
        // reported as cut.
        InputReport judged =
            payload.size() < pet::kInfoHeaderSize
                ? InputReport{Verdict::bad,
                              frame_label,
                              {message_of(Id::pet_frame_cut)},
                              std::nullopt}
                : judged_frame(frame_label, pet::judge_payload(payload), messages::frame_good());
        report.problems += judged.verdict == Verdict::good ? 0 : 1;
        report.inputs.push_back(std::move(judged));
    }
    report.sum = report.problems == 0 ? message_of(Id::pet_summary_good, name)
                                      : message_of(Id::pet_summary_problems, name, report.problems);
    return report;
}

std::optional<InputReport> judge_single_file(const fs::path& path) {
    const Message subject = message_of(Id::text, messages::shown_path(path));
    // The extension is lower-cased first, so ".BMP" and ".Bin" are judged the same way.
    const std::string extension = messages::lower_case_extension(path);
    if (extension == ".bmp") {
        pet::FrameFile image;
        // Where the folder cannot be opened, image keeps only the error open_folder_of leaves in
        // it, and the frame is reported unreadable.
        const pet::Folder folder = pet::open_folder_of(path, image.error);
        if (folder) {
            image = pet::read_frame_file(folder, messages::path_utf8(path.filename()),
                                         pet::kFrameHeaderSize);
        }
        InputReport report = judge_frame_file(image, subject);
        // Only a .bmp that is really another picture kind gets the remake hint here; other bad
        // frames get none, unlike in judge_folder.
        if (!report.findings.empty() && report.findings.front().id == Id::frame_is_other_picture) {
            report.hint = message_of(Id::hint_remake, messages::shown_path(path));
        }
        return report;
    }
    if (extension == ".bin") {
        return judge_template_file(pet::InputFile::open(path), subject);
    }
    // A picture on its own is never a frame, so it is bad, with a hint to make a frame from it.
    if (is_picture_extension(extension)) {
        return InputReport{Verdict::bad,
                           subject,
                           {message_of(Id::is_a_picture)},
                           message_of(Id::hint_make_frame, messages::shown_path(path))};
    }
    return std::nullopt;
}

}  // namespace kit
