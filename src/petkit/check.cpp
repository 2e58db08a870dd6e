// petkit check: judges the inputs petpack would read in a folder, or a pet
// data file, one line for each input or finding, verdict first.
#include <cstdio>
#include <string>
#include <vector>

#include "files/input.hpp"
#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "format/lead.hpp"
#include "format/pet.hpp"
#include "petkit/commands.hpp"
#include "petkit/output.hpp"

namespace petkit {
namespace {

namespace fs = std::filesystem;
using pet::kFrameCount;
using pet::Lead;

constexpr std::string_view kOk = "OK   ";
constexpr std::string_view kBad = "BAD  ";

std::string why_no_lead(Lead::Problem problem) {
    switch (problem) {
        case Lead::Problem::no_marker:
            return "no marker \"AUTHOR\"";
        case Lead::Problem::no_terminator:
            return "the author text has no end (no 00 byte after the marker \"AUTHOR\")";
        case Lead::Problem::read_error:
        case Lead::Problem::none:
            break;
    }
    return "cannot be read";
}

// "header 32 bytes, author text "..." (14 bytes)"
Line& describe_lead(Line& line, std::FILE* input, const Lead& lead) {
    line << "header " << pet::byte_count(lead.header_size) << ", author text ";
    line.author_text(pet::read_author_text(input, lead, kShownAuthorText), lead.author_size());
    return line << " (" << pet::byte_count(lead.author_size()) << ")";
}

// Says what is wrong with an input, or that it is sound; true if sound.
bool report(std::string_view name, const pet::Findings& findings, std::string_view sound) {
    if (findings.empty()) {
        Line line(kOk);
        line << name << ": " << sound;
        line.write();
        return true;
    }
    for (const std::string& finding : findings) {
        Line line(kBad);
        line << name << ": " << finding;
        line.write();
    }
    return false;
}

bool check_template(const fs::path& folder) {
    const std::string name(pet::kTemplateName);
    const pet::InputFile input(folder / name);
    if (!input) {
        say(std::string(kBad) + name + ": " + fact(why_unreadable(folder / name)));
        return false;
    }
    const Lead lead = pet::find_lead(input.get());
    const auto size = pet::input_size(input.get());
    if (lead.problem != Lead::Problem::none || !size) {
        say(std::string(kBad) + name + ": " + why_no_lead(lead.problem) + "; petpack refuses it");
        return false;
    }
    // The prefix run follows the author text from its terminator on; what
    // the template lacks of it, petpack makes up of 00 bytes.
    const std::uint64_t after = *size - lead.size;
    if (after < pet::kPrefixRunSize) {
        const std::uint64_t first_short = after / pet::kPrefixSize;
        say(std::string(kBad) + name + ": only " + pet::byte_count(after) +
            (after == 1 ? " follows" : " follow") + " the author text; the prefix run needs " +
            std::to_string(pet::kPrefixRunSize) + ", so frame prefixes " +
            std::to_string(first_short) + " to " + std::to_string(kFrameCount - 1) +
            " would be made up with 00 bytes");
        return false;
    }
    Line line(kOk);
    line << name << ": ";
    describe_lead(line, input.get(), lead)
        << ", then the prefix run of " << std::to_string(pet::kPrefixRunSize) << " bytes";
    line.write();
    return true;
}

bool check_frame_image(const fs::path& folder, std::size_t frame) {
    const fs::path path = folder / pet::frame_file(frame);
    const pet::InputFile input(path);
    if (!input) {
        say(std::string(kBad) + frame_name(frame) + ": " + fact(why_unreadable(path)));
        return false;
    }
    std::string header(pet::kFrameHeaderSize, '\0');
    header.resize(std::fread(header.data(), 1, header.size(), input.get()));
    const auto size = pet::input_size(input.get());
    if (std::ferror(input.get()) != 0 || !size) {
        say(std::string(kBad) + frame_name(frame) + ": cannot be read");
        return false;
    }
    std::string sound = pet::describe_sound_frame();
    if (*size > pet::kImageFileSize) {
        sound += "; the " + pet::byte_count(*size - pet::kImageFileSize) + " after byte " +
                 std::to_string(pet::kImageFileSize) + " are not packed";
    }
    return report(frame_name(frame), pet::judge_frame_image(header, *size), sound);
}

int check_folder(const fs::path& folder) {
    // In petpack's order: the template, then the frame images.
    constexpr std::size_t kInputs = kFrameCount + 1;
    std::size_t unsound = check_template(folder) ? 0 : 1;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        unsound += check_frame_image(folder, frame) ? 0 : 1;
    }
    if (unsound == 0) {
        say("all " + std::to_string(kInputs) + " inputs are sound");
        return kSound;
    }
    say(std::to_string(unsound) + " of " + std::to_string(kInputs) + " inputs " +
        (unsound == 1 ? "has" : "have") + " problems");
    return kProblem;
}

int check_pet(const fs::path& path) {
    const std::string name = display(path);
    const pet::InputFile input(path);
    if (!input) {
        say(std::string(kBad) + name + ": " + fact(why_unreadable(path)));
        return kProblem;
    }
    const auto size = pet::input_size(input.get());
    const pet::Pet pet = pet::read_pet(input.get(), size.value_or(0));
    if (pet.lead.problem != Lead::Problem::none || !size) {
        say(std::string(kBad) + name + ": " + why_no_lead(pet.lead.problem) + ": no pet data file");
        return kProblem;
    }
    std::size_t problems = 0;
    const std::uint64_t expected = pet.sound_size();
    if (pet.size != expected) {
        const bool short_of = pet.size < expected;
        say(std::string(kBad) + name + ": " + std::to_string(pet.size) +
            " bytes; with its lead of " + std::to_string(pet.lead.size) + " bytes a pet has " +
            std::to_string(expected) + " (" +
            pet::byte_count(short_of ? expected - pet.size : pet.size - expected) +
            (short_of ? " short" : " over") + ")");
        ++problems;
    } else {
        Line line(kOk);
        line << name << ": ";
        describe_lead(line, input.get(), pet.lead)
            << ", then " << std::to_string(kFrameCount) << " frame records";
        line.write();
    }
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const std::string frame_label = pet_frame_name(name, frame);
        const std::string_view payload = pet.payload(frame);
        if (payload.size() < pet::kInfoHeaderSize) {
            say(std::string(kBad) + frame_label + ": the file ends before it");
            ++problems;
            continue;
        }
        problems +=
            report(frame_label, pet::judge_payload(payload), pet::describe_sound_frame()) ? 0 : 1;
    }
    if (problems == 0) {
        say(name + ": a sound pet");
        return kSound;
    }
    say(name + ": " + std::to_string(problems) + (problems == 1 ? " problem" : " problems"));
    return kProblem;
}

}  // namespace

int check(const CheckArguments& arguments) {
    const fs::path path = from_utf8(arguments.path);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return check_folder(path);
    }
    return check_pet(path);
}

}  // namespace petkit
