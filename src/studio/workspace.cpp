/*
 * Answers the page's requests with an Answer of HTTP status and JSON body, reading the pet folder
 * afresh each time. Every change (frames from pictures, a sheet, a mirrored row, unified palettes,
 * the author text, a pack) writes through a hook that keeps a Change in the journal, holding each
 * file's bytes before and after, once all files are written and before any replaces the old one. A
 * failure after that hook forgets or trims the kept entry. undo() walks the journal back one step,
 * and summarize_undo() republishes the step count under summary_mutex_ for state() and marker().
 */
#include "studio/workspace.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

#include "files/errors.hpp"
#include "files/file_set.hpp"
#include "files/folder.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "files/pet_files.hpp"
#include "format/frame.hpp"
#include "format/frame_header.hpp"
#include "format/layout.hpp"
#include "kit/animate.hpp"
#include "kit/aseprite.hpp"
#include "kit/author.hpp"
#include "kit/background.hpp"
#include "kit/check.hpp"
#include "kit/import.hpp"
#include "kit/mirror.hpp"
#include "kit/palette.hpp"
#include "kit/png_writer.hpp"
#include "kit/split.hpp"
#include "kit/words.hpp"
#include "messages/findings.hpp"
#include "messages/shift_jis.hpp"
#include "messages/text.hpp"
#include "messages/utf8.hpp"
#include "pack/outcome.hpp"
#include "pack/packer.hpp"

namespace studio {
namespace {

namespace fs = std::filesystem;
using messages::Id;
using messages::json;
using messages::json_string;
using messages::Language;
using messages::Message;
using messages::say;

// Gives the word the page's JSON uses for a verdict; any value the switch does not name falls
// through to "missing", like Verdict::missing itself.
const char* verdict_name(kit::Verdict verdict) {
    switch (verdict) {
        case kit::Verdict::good:
            return "ok";
        case kit::Verdict::bad:
            return "bad";
        case kit::Verdict::missing:
            break;
    }
    return "missing";
}

// Joins the messages into a JSON array: a comma goes before every item but the first, which is
// recognised by out still holding only the opening bracket.
std::string messages_json(const std::vector<Message>& list, Language language) {
    std::string out = "[";
    for (const Message& message : list) {
        out += (out.size() > 1 ? "," : "") + json(message, language);
    }
    return out + "]";
}

std::string names_json(const std::vector<std::string>& names) {
    std::string out = "[";
    for (const std::string& name : names) {
        out += (out.size() > 1 ? "," : "") + json_string(name);
    }
    return out + "]";
}

Answer refused(const Message& message, Language language) {
    return {422, "{\"refused\":" + json(message, language) + "}"};
}

Answer failed_write(std::string_view name, const std::error_code& error, Language language) {
    return {500, "{\"refused\":" + json(say(Id::cannot_write, name, kit::reason(error)), language) +
                     "}"};
}

// A change is made only to a file whose bytes can be kept to undo it.
Answer cannot_keep(std::string_view name, const std::error_code& error, Language language) {
    // read() gives file_too_large when a file exceeds kLargestKept, so the page names the limit in
    // MiB; any other error reads as a plain write failure.
    if (error == std::errc::file_too_large) {
        return {500, "{\"refused\":" +
                         json(say(Id::studio_too_large_to_keep, name, kLargestKeptMiB), language) +
                         "}"};
    }
    return failed_write(name, error, language);
}

// The frame a picture's name names, by its stem: "R02.gif" is r02.bmp.
std::optional<std::size_t> frame_named(std::string_view name) {
    // The stem is lowercased byte by byte and asked about as a .bmp name, so "R02.gif" becomes
    // "r02.bmp"; an index at or past kFrameCount means the name names no frame.
    std::string stem = messages::path_utf8(fs::u8path(name).stem());
    for (char& c : stem) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t frame = pet::frame_index(stem + ".bmp");
    return frame < pet::kFrameCount ? std::optional<std::size_t>(frame) : std::nullopt;
}

// Whole seconds since the epoch, stored as a change's time and shown through clock_time.
std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "12:04", in the machine's own time.
std::string clock_time(std::int64_t time) {
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
#ifdef _WIN32
    // localtime_s and localtime_r take the same two arguments in opposite orders.
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // Room for five characters and the terminator; the modulo keeps each field to two digits, so
    // snprintf never truncates.
    char text[sizeof "00:00"];
    std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(local.tm_hour) % 24u,
                  static_cast<unsigned>(local.tm_min) % 60u);
    return text;
}

// What a change took back by undo is: "the pack at 12:04".
Message what_changed(const Change& change, std::size_t files) {
    const std::string at = clock_time(change.time);
    switch (change.kind) {
        case ChangeKind::frames:
            return say(Id::undo_what_frames, files, at);
        case ChangeKind::sheet:
            return say(Id::undo_what_sheet, at);
        case ChangeKind::author:
            return say(Id::undo_what_author, at);
        case ChangeKind::pack:
            return say(Id::undo_what_pack, at);
        case ChangeKind::mirror:
            return say(Id::undo_what_mirror, at);
        case ChangeKind::palette:
            // The palette case, and any value the switch does not name, falls through to the
            // palette wording.
            break;
    }
    return say(Id::undo_what_palette, at);
}

// The newest changes that make one step of undo: those of the page's last
// action, or the newest change alone where it names none.
std::size_t newest_step(const std::vector<Change>& changes) {
    // An empty journal gives 0, which undo() takes as nothing to take back and summarize_undo()
    // never reaches.
    if (changes.empty()) {
        return 0;
    }
    const std::string& action = changes.back().action;
    std::size_t count = 1;
    // Grows the step backwards while earlier changes carry the same non-empty action: actions [a,
    // b, b] give 2, while [b, "", ""] give 1, since an empty action never joins the changes before
    // it.
    while (!action.empty() && count < changes.size() &&
           changes[changes.size() - 1 - count].action == action) {
        ++count;
    }
    return count;
}

// How many files the newest `step` changes changed, each counted once
// however many of them changed it.
std::size_t files_changed(const std::vector<Change>& changes, std::size_t step) {
    std::vector<std::string> names;
    // Needs step to be at most changes.size(). A name is counted the first time any change in the
    // step names it, so a step that writes r00 and then r00 and r01 counts 2.
    for (std::size_t i = changes.size() - step; i < changes.size(); ++i) {
        for (const Saved& saved : changes[i].files) {
            if (std::find(names.begin(), names.end(), saved.name) == names.end()) {
                names.push_back(saved.name);
            }
        }
    }
    return names.size();
}

// Why the packing run did not pack, in the page's words: the file it stopped
// at, and what is wrong with it.
Message pack_failure(const petpack::Outcome& outcome) {
    // failure is read without a check, so this is called only for a run that did not pack, as
    // pack() does when packed() is false.
    switch (*outcome.failure) {
        case petpack::Failure::template_unreadable:
            return say(Id::name_predicate, pet::kTemplateName, kit::predicate(outcome.error));
        case petpack::Failure::template_malformed:
            return say(Id::subject_finding, pet::kTemplateName,
                       say(Id::template_no_marker_or_terminator));
        case petpack::Failure::frame_missing:
            return say(Id::name_predicate, pet::frame_file(outcome.frame),
                       kit::predicate(outcome.error));
        case petpack::Failure::output_unavailable:
        // A missing or unwritable output is said as the pet file not being written, with the
        // error's reason.
        case petpack::Failure::write_failed:
            break;
    }
    return say(Id::cannot_write, pet::kPetName, kit::reason(outcome.error));
}

}  // namespace

// Where a background came from: the page, the pet's frames, or the user's
// earlier choice for this folder.
struct Workspace::Background {
    pet::Colour colour;
    // The message that wraps the import's own text to say which background the frame was laid
    // over, together with the colour.
    Id how = Id::none;  // what is said of it, of the how of the frame made
};

// The Journal is built in the member initializer from a Folder opened on folder_, so folder_ has
// to be initialized before journal_; the open's error is dropped here, and set_aside_ is handed to
// the journal as well.
Workspace::Workspace(fs::path folder)
    : folder_(std::move(folder)), journal_([this] {
          std::error_code error;
          return Journal(pet::Folder::open(folder_, error), set_aside_);
      }()) {
    // Summarizes at once, so that state() and marker() show the steps the journal already held
    // before this run.
    summarize_undo();
}

namespace {

// FNV-1a, over 64-bit values.
class Fnv {
public:
    void mix(std::uint64_t value) {
        // Mixes the eight bytes of the value lowest first, each one XORed in and then multiplied
        // by the prime, so a value hashes the same on any byte order.
        for (int shift = 0; shift < 64; shift += 8) {
            hash_ = (hash_ ^ ((value >> shift) & 0xff)) * 0x100000001b3;
        }
    }
    [[nodiscard]] std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325;
};

std::string hex(std::uint64_t value) {
    // Always sixteen zero-padded lowercase hex digits, so every marker and version has the same
    // length.
    char text[sizeof "0123456789abcdef"];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// What tells a file apart from the one before it at its name, or its absence.
std::uint64_t stamp(const fs::path& path) {
    Fnv hash;
#ifdef _WIN32
    // On Windows a failed size mixes all bits set and a failed time mixes zero, so a missing file
    // still hashes to a fixed value.
    std::error_code error;
    const auto size = fs::file_size(path, error);
    hash.mix(error ? ~std::uint64_t{0} : size);
    const auto time = fs::last_write_time(path, error);
    hash.mix(error ? 0 : static_cast<std::uint64_t>(time.time_since_epoch().count()));
#else
    // A file put in place by a rename is a new inode, and a rewrite moves
    // its change time, even where the size and the modification time come
    // out the same.
    struct stat status {};
    // A file that cannot be stat'ed hashes all bits set alone; a present one hashes six fields, so
    // the two can never be confused.
    if (stat(path.c_str(), &status) != 0) {
        hash.mix(~std::uint64_t{0});
        return hash.value();
    }
    for (const auto value :
         {static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
          static_cast<std::uint64_t>(status.st_mtim.tv_sec),
          static_cast<std::uint64_t>(status.st_mtim.tv_nsec),
          static_cast<std::uint64_t>(status.st_ctim.tv_sec),
          static_cast<std::uint64_t>(status.st_ctim.tv_nsec)}) {
        hash.mix(value);
    }
#endif
    return hash.value();
}

// Whether the picture beside a frame waits to be made into it: its frame is
// missing, or older than it (the picture was saved again since).
bool picture_newer(const fs::path& folder, std::size_t frame, const std::string& picture) {
    // A frame whose time cannot be read counts as missing, so its picture waits. A picture whose
    // time cannot be read gets the minimum file time from the standard library, which is never
    // newer than anything, so it does not wait.
    std::error_code missing;
    const auto made = fs::last_write_time(folder / fs::u8path(pet::frame_file(frame)), missing);
    std::error_code unreadable;
    return missing || fs::last_write_time(folder / fs::u8path(picture), unreadable) > made;
}

std::optional<pet::Colour> named_background(const Asked& asked) {
    // An empty field means no colour was named; a field that does not parse is also treated as
    // none named.
    return asked.background.empty() ? std::nullopt : kit::parse_colour(asked.background);
}

}  // namespace

// Differs from studio::marker in that it stats each file itself. Pictures are left out when the
// folder cannot open, and a frame without a picture mixes 0 to keep positions.
std::string Workspace::marker() const {
    Fnv hash;
    for (const std::string_view name : pet::file_names) {
        hash.mix(stamp(folder_ / fs::u8path(name)));
    }
    // A picture saved again beside its frame shows too.
    std::error_code error;
    if (const pet::Folder folder = pet::Folder::open(folder_, error)) {
        for (const auto& picture : kit::frame_pictures(folder)) {
            hash.mix(picture ? stamp(folder_ / fs::u8path(*picture)) : 0);
        }
    }
    {
        // summary_ is rewritten by the thread of changes, so the step count is read only under the
        // mutex.
        const std::lock_guard<std::mutex> lock(summary_mutex_);
        hash.mix(summary_.steps);
    }
    return hex(hash.value());
}

// Builds the page's whole view in one object: the marker, the folder, undo's count and next step,
// the background a frame would fall back on, the template's verdict and author, one object per
// frame, the count of pictures waiting, the chosen language, and where the journal was set aside
// when it was.
Answer Workspace::state(Language language) const {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return {500, "{\"refused\":" +
                         json(say(Id::cannot_read, messages::shown_path(folder_), kit::fact(error)),
                              language) +
                         "}"};
    }
    const kit::FolderReport report = kit::judge_folder(folder);
    const kit::FramePictures pictures = kit::frame_pictures(folder);
    UndoSummary undo;
    {
        // The copy is taken inside this block, so the lock is released before marker() takes the
        // same std::mutex again; holding it across that call would deadlock.
        const std::lock_guard<std::mutex> lock(summary_mutex_);
        undo = summary_;
    }
    const auto background = fallback_background();
    std::string out =
        "{\"marker\":" + json_string(marker()) +
        ",\"folder\":" + json_string(messages::shown_path(folder_)) +
        ",\"undo\":" + std::to_string(undo.steps) +
        ",\"undo_next\":" + (undo.next ? json(*undo.next, language) : "null") + ",\"background\":" +
        (background ? json_string(kit::colour_hex(background->colour)) : "null") +
        ",\"template\":{\"verdict\":" + json_string(verdict_name(report.template_report.verdict)) +
        ",\"findings\":" + messages_json(report.template_report.findings, language) +
        ",\"author\":" + (report.author_text ? json_string(*report.author_text) : "null") +
        "},\"frames\":[";
    std::size_t waiting = 0;
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        const kit::InputReport& input = report.frames[frame];
        const fs::path frame_path = folder_ / fs::u8path(pet::frame_file(frame));
        // Only a frame that has a picture beside it can wait, and each waiting frame adds one to
        // "waiting".
        const bool newer = pictures[frame] && picture_newer(folder_, frame, *pictures[frame]);
        waiting += newer ? 1 : 0;
        // A frame's row name is found by dividing its index by kStepsPerRow; "version" hashes the
        // frame file itself, so the page can tell which images it has to fetch again.
        out += std::string(frame == 0 ? "" : ",") + "{\"frame\":" + std::to_string(frame) +
               ",\"name\":" + json_string(pet::frame_file(frame)) +
               ",\"row\":" + json_string(pet::kRowNames[frame / pet::kStepsPerRow]) +
               ",\"verdict\":" + json_string(verdict_name(input.verdict)) +
               ",\"version\":" + json_string(hex(stamp(frame_path))) +
               ",\"source\":" + (pictures[frame] ? json_string(*pictures[frame]) : "null") +
               ",\"source_newer\":" + (newer ? "true" : "false") +
               ",\"findings\":" + messages_json(input.findings, language) + "}";
    }
    // A language never chosen is sent as null.
    const auto chosen = journal_.language();
    out += "],\"waiting\":" + std::to_string(waiting) +
           ",\"language\":" + (chosen ? json_string(*chosen) : "null");
    if (set_aside_) {
        out += ",\"journal_set_aside\":" +
               json(say(Id::studio_journal_set_aside, messages::shown_path(*set_aside_)), language);
    }
    return {200, out + "}"};
}

Answer Workspace::choose_language(Language language) {
    // Any language but Japanese is remembered as "en".
    const std::string name = language == Language::japanese ? "ja" : "en";
    journal_.remember_language(name);
    return {200, "{\"language\":" + json_string(name) + "}"};
}

std::optional<std::string> Workspace::frame_png(std::size_t frame) const {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    // Gives nothing for an unopenable folder, an out-of-range frame, an unreadable file, or a file
    // with any finding, so only well-formed frames are decoded.
    if (!folder || frame >= pet::kFrameCount) {
        return std::nullopt;
    }
    const pet::FrameFile image = pet::read_frame_file(folder, pet::frame_file(frame));
    if (image.error || !pet::judge_frame_image(image.bytes, image.size).empty()) {
        return std::nullopt;
    }
    // The payload begins kImageHeaderSize bytes into the file; each pixel's palette index becomes
    // its colour, fully opaque.
    const pet::Picture picture =
        pet::decode_payload(std::string_view(image.bytes).substr(pet::kImageHeaderSize));
    kit::Image shown;
    shown.width = pet::kImageWidth;
    shown.height = pet::kImageHeight;
    for (const std::uint8_t index : picture.pixels) {
        const pet::Colour& colour = picture.palette[index];
        shown.pixels.push_back({colour.red, colour.green, colour.blue, 255});
    }
    return kit::encode_png(shown);
}

Content Workspace::read(std::string_view name) const {
    Content content;
    // A folder that will not open leaves its error in content.error and no bytes.
    const pet::Folder folder = pet::Folder::open(folder_, content.error);
    if (!folder) {
        return content;
    }
    const pet::InputFile input = pet::InputFile::open(folder, name);
    if (!input) {
        // A missing file is no error: no bytes and no error means that there was no file, which
        // undo later turns back into removing the file.
        if (input.error() != pet::FileError::missing) {
            content.error = input.error();
        }
        return content;
    }
    // The size is checked before any read, so that a file too large to keep is never loaded at
    // all.
    if (input.size() > kLargestKept) {
        content.error = std::make_error_code(std::errc::file_too_large);
        return content;
    }
    content.bytes = input.read_string(0, static_cast<std::size_t>(input.size()), content.error);
    // A read that fails partway drops its bytes, so partial contents are never kept.
    if (content.error) {
        content.bytes.reset();
    }
    return content;
}

// The before state is what the file holds now; after stays empty until the written bytes are
// known.
Saved Workspace::save(std::string_view name) const { return {std::string(name), read(name), {}}; }

// The pet's own background in the folder comes first, then the colour remembered in the journal; a
// remembered colour that no longer parses is passed over.
std::optional<Workspace::Background> Workspace::fallback_background() const {
    std::error_code error;
    if (const pet::Folder folder = pet::Folder::open(folder_, error)) {
        if (const auto colour = kit::folder_background(folder)) {
            return Background{*colour, Id::how_over_pet_background};
        }
    }
    if (const auto chosen = journal_.background()) {
        if (const auto colour = kit::parse_colour(*chosen)) {
            return Background{*colour, Id::how_over_chosen_background};
        }
    }
    return std::nullopt;
}

// A colour the user chose is remembered for the folder once frames were made
// with it, not when the picture it came with was refused.
void Workspace::remember(const std::optional<pet::Colour>& chosen) {
    // Only a colour the page named is remembered, never a fallback, and this is called only after
    // the write succeeded.
    if (chosen) {
        journal_.remember_background(kit::colour_hex(*chosen));
    }
}

kit::Imported Workspace::import_frame(std::string_view picture,
                                      const std::optional<pet::Colour>& named,
                                      std::optional<std::optional<Background>>& fallback) const {
    // The first try uses the named colour, if any; the fallback is looked up only when the picture
    // asks for a background.
    kit::Imported imported = kit::import_picture(picture, named);
    if (imported.picture || !imported.wants_background) {
        return imported;
    }
    // The outer optional records whether the lookup ran and the inner whether a background exists,
    // so one request looks it up at most once across all its pictures.
    if (!fallback) {
        fallback = fallback_background();
    }
    if (const std::optional<Background>& background = *fallback) {
        imported = kit::import_picture(picture, background->colour);
        if (imported.picture) {
            // A success over the fallback says which background was used and its colour, wrapped
            // around the import's own text.
            imported.text =
                say(background->how, imported.text, kit::colour_text(background->colour));
        }
    }
    return imported;
}

std::error_code Workspace::keep(Change change) {
    // The time is set here, so every change kept shares one clock; the summary is redone even when
    // adding fails, so the page matches whatever the journal holds.
    change.time = now();
    const std::error_code error = journal_.add(std::move(change));
    summarize_undo();
    return error;
}

void Workspace::summarize_undo() {
    UndoSummary summary;
    // Peels steps off a copy, newest first, counting them; only the first step peeled describes
    // what the next undo takes back. For actions [a, b, b] this gives 2 steps, and next describes
    // the b pair.
    std::vector<Change> changes = journal_.changes();
    while (!changes.empty()) {
        const std::size_t step = newest_step(changes);
        if (summary.steps == 0) {
            summary.next = say(Id::studio_undo_next,
                               what_changed(changes.back(), files_changed(changes, step)));
        }
        ++summary.steps;
        changes.resize(changes.size() - step);
    }
    // The summary is built outside the lock and moved in under it, so readers never wait on the
    // walk.
    const std::lock_guard<std::mutex> lock(summary_mutex_);
    summary_ = std::move(summary);
}

Answer Workspace::write_frames(const std::vector<std::pair<std::size_t, std::string>>& pictures,
                               const Asked& asked, std::vector<Message> refusals) {
    // Each picture as a frame, laid over the background the page named, or
    // else over the pet's own where pixels are not opaque.
    const std::optional<pet::Colour> named = named_background(asked);
    // Shared by all the pictures of the request, so the fallback background is looked up at most
    // once.
    std::optional<std::optional<Background>> fallback;
    struct Made {
        std::size_t frame;
        std::string picture;
        std::string bytes;
        Message how;
    };
    std::vector<Made> made;
    std::vector<std::string> wanting;
    for (const auto& [frame, name] : pictures) {
        Message why_not;
        const std::string shown = messages::shown_utf8(name);
        const auto file = kit::read_picture_file(folder_ / fs::u8path(name), why_not);
        if (!file) {
            refusals.push_back(say(Id::name_predicate, shown, why_not));
            continue;
        }
        const kit::Imported imported = import_frame(*file, named, fallback);
        // A picture that only lacks a background is gathered in wanting, not refused, so that the
        // page can ask for a colour and try again.
        if (!imported.picture && imported.wants_background) {
            wanting.push_back(name);
            continue;
        }
        if (!imported.picture) {
            refusals.push_back(say(Id::name_predicate, shown, imported.text));
            continue;
        }
        // Every frame is encoded before anything is written, so all of them go out together as one
        // change.
        made.push_back({frame, name, pet::encode_frame(*imported.picture), imported.text});
    }
    std::string done = "[";
    if (!made.empty()) {
        std::vector<pet::FileToWrite> files;
        for (const Made& one : made) {
            files.push_back(
                {std::string(pet::frame_file(one.frame)),
                 [&bytes = one.bytes](pet::OutputFile& out) { return out.write(bytes); }});
        }
        // write_change returns an Answer only on failure; with no Answer, every frame was written
        // and kept.
        if (auto failed = write_change(files, ChangeKind::frames, asked)) {
            return *failed;
        }
        remember(named);
        for (const Made& one : made) {
            done += (done.size() > 1 ? "," : "") +
                    json(say(Id::studio_picture_became, messages::shown_utf8(one.picture),
                             kit::frame_subject(one.frame), one.how),
                         asked.language);
        }
    }
    std::string out =
        "{\"done\":" + done + "],\"refused\":" + messages_json(refusals, asked.language);
    if (!wanting.empty()) {
        std::vector<std::string> shown;
        for (const std::string& name : wanting) {
            shown.push_back(messages::shown_utf8(name));
        }
        out += ",\"wants_background\":" + names_json(wanting) + ",\"ask\":" +
               json(say(Id::studio_wants_background, kit::listed(shown), shown.size()),
                    asked.language);
    }
    // The answer is 422 only when nothing was made and something was refused or waits; an empty
    // request answers 200 with empty lists.
    const int status = made.empty() && (!refusals.empty() || !wanting.empty()) ? 422 : 200;
    return {status, out + "}"};
}

Answer Workspace::put_frame(std::size_t frame, std::string_view name, std::string_view picture,
                            const Asked& asked) {
    // An out-of-range frame answers 404 before the picture is looked at.
    if (frame >= pet::kFrameCount) {
        return {404, "{}"};
    }
    // The picture comes with the request, not from the folder: it is
    // judged here, and written as one change like any other.
    const std::optional<pet::Colour> named = named_background(asked);
    const std::string shown = messages::shown_utf8(name);
    std::optional<std::optional<Background>> fallback;
    const kit::Imported imported = import_frame(picture, named, fallback);
    // Answers in the same shape as write_frames, naming the one picture that wants a background.
    if (!imported.picture && imported.wants_background) {
        return {422, "{\"done\":[],\"refused\":[],\"wants_background\":[" +
                         json_string(std::string(name)) + "],\"ask\":" +
                         json(say(Id::studio_wants_background, shown, 1), asked.language) + "}"};
    }
    if (!imported.picture) {
        return {422, "{\"done\":[],\"refused\":[" +
                         json(say(Id::name_predicate, shown, imported.text), asked.language) +
                         "]}"};
    }
    const std::string written = pet::encode_frame(*imported.picture);
    if (auto failed =
            write_change({{std::string(pet::frame_file(frame)),
                           [&written](pet::OutputFile& out) { return out.write(written); }}},
                         ChangeKind::frames, asked)) {
        return *failed;
    }
    remember(named);
    return {200, "{\"done\":[" +
                     json(say(Id::studio_picture_became, shown, kit::frame_subject(frame),
                              imported.text),
                          asked.language) +
                     "],\"refused\":[]}"};
}

Answer Workspace::put_picture(std::string_view name, std::string_view picture, const Asked& asked) {
    // The frame is taken from the picture's name alone; a name that names no frame is refused
    // before any decoding.
    const auto frame = frame_named(name);
    if (!frame) {
        return {422, "{\"done\":[],\"refused\":[" +
                         json(say(Id::studio_not_a_frame_name, messages::shown_utf8(name)),
                              asked.language) +
                         "]}"};
    }
    return put_frame(*frame, name, picture, asked);
}

Answer Workspace::put_sheet(std::string_view body, std::size_t json_size,
                            std::optional<std::size_t> row, bool confirmed, const Asked& asked) {
    const std::optional<pet::Colour> named = named_background(asked);
    std::optional<kit::AsepriteSheet> aseprite;
    // A nonzero json_size means the body begins with that many bytes of a sheet's JSON and the
    // image follows; a size past the body's end is refused.
    if (json_size != 0) {
        if (json_size > body.size()) {
            return {422,
                    "{\"refused\":[" + json(say(Id::aseprite_not_json), asked.language) + "]}"};
        }
        kit::AsepriteRead read = kit::read_aseprite(body.substr(0, json_size));
        if (!read.sheet) {
            return {422, "{\"refused\":[" + json(read.refusal, asked.language) + "]}"};
        }
        aseprite = std::move(read.sheet);
    }
    // Splits the image either by the JSON's frames or as a plain picture, over whatever colour is
    // given, for the one row asked or all rows.
    const auto split_with = [&](const std::optional<pet::Colour>& colour) {
        return aseprite ? kit::split_aseprite(*aseprite, body.substr(json_size), colour, row)
                        : kit::split_picture(body, colour, row);
    };
    kit::Split split = split_with(named);
    std::optional<Background> fallback;
    // The fallback is tried only when no colour was named; a named colour that still leaves the
    // sheet wanting a background falls through to the refusal below.
    if (!split.done() && split.wants_background && !named) {
        fallback = fallback_background();
        if (!fallback) {
            // The sheet has no single picture name, so the question is asked about an empty name
            // with a count of 1.
            return {422, "{\"refused\":[],\"wants_background\":true,\"ask\":" +
                             json(say(Id::studio_wants_background, say(Id::text, ""), 1),
                                  asked.language) +
                             "}"};
        }
        split = split_with(fallback->colour);
    }
    if (!split.done()) {
        // Collects the split's general reasons first, then one reason per refused part, each
        // naming its frame.
        std::string reasons = "[";
        for (const Message& text : split.text) {
            reasons += (reasons.size() > 1 ? "," : "") + json(text, asked.language);
        }
        for (const auto& [frame, text] : split.refused_parts) {
            reasons += (reasons.size() > 1 ? "," : "") +
                       json(say(Id::sheet_part, kit::frame_subject(frame), text), asked.language);
        }
        return {422, "{\"refused\":" + reasons + "]}"};
    }
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, asked.language);
    }
    std::vector<fs::path> targets;
    std::vector<pet::FileToWrite> files;
    for (const auto& [frame, made] : split.frames) {
        targets.push_back(folder_ / pet::frame_file(frame));
        // A structured binding cannot be captured in C++17, so made is bound by init-capture; each
        // frame is encoded only when it is written.
        files.push_back({std::string(pet::frame_file(frame)), [&made = made](pet::OutputFile& out) {
                             return out.write(pet::encode_frame(made));
                         }});
    }
    // Unconfirmed, nothing is written: the answer lists the frames that already exist, so the page
    // can ask before replacing them, and a target that is a folder is refused.
    if (!confirmed) {
        std::vector<std::string> replaces;
        for (const std::size_t index : pet::already_there(targets)) {
            if (fs::is_directory(targets[index], error)) {
                return failed_write(files[index].name, pet::make_error_code(pet::FileError::folder),
                                    asked.language);
            }
            replaces.emplace_back(files[index].name);
        }
        return {200, "{\"replaces\":" + names_json(replaces) + "}"};
    }
    if (auto failed = write_change(files, ChangeKind::sheet, asked)) {
        return *failed;
    }
    remember(named);
    // The split's first text says how it was read; over a fallback it is wrapped to say which
    // background was used.
    Message how = split.text.front();
    if (fallback) {
        how = say(fallback->how, how, kit::colour_text(fallback->colour));
    }
    return {200,
            "{\"done\":" + json(say(Id::studio_sheet_written, files.size(), how), asked.language) +
                ",\"notes\":" + messages_json(split.notes, asked.language) + "}"};
}

Answer Workspace::make_frames(const std::vector<std::size_t>& frames, const Asked& asked) {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, asked.language);
    }
    const kit::FramePictures beside = kit::frame_pictures(folder);
    std::vector<std::pair<std::size_t, std::string>> pictures;
    std::vector<Message> refusals;
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        // An empty frames list means every frame whose picture is newer than it; otherwise exactly
        // the listed frames. A listed frame with no picture is refused, so frames {3} with none
        // beside frame 3 writes nothing and answers 422.
        const bool listed = std::find(frames.begin(), frames.end(), frame) != frames.end();
        if (!beside[frame]) {
            if (listed) {
                refusals.push_back(say(Id::studio_no_picture_beside, kit::frame_subject(frame)));
            }
            continue;
        }
        if (frames.empty() ? picture_newer(folder_, frame, *beside[frame]) : listed) {
            pictures.emplace_back(frame, *beside[frame]);
        }
    }
    return write_frames(pictures, asked, std::move(refusals));
}

std::optional<Answer> Workspace::write_change(std::vector<pet::FileToWrite> files, ChangeKind kind,
                                              const Asked& asked) {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, asked.language);
    }
    // The time is left at 0 here, because keep() sets it.
    Change change{asked.action, kind, 0, {}};
    std::vector<std::string> contents(files.size());
    // Every file's current bytes are read first, so that any file that cannot be kept refuses the
    // whole change before anything is written.
    for (std::size_t index = 0; index < files.size(); ++index) {
        change.files.push_back(save(files[index].name));
        if (change.files.back().before.error) {
            return cannot_keep(files[index].name, change.files.back().before.error, asked.language);
        }
        // Points each file's record at its slot, so that the writer leaves there the bytes it
        // wrote.
        files[index].record = &contents[index];
    }
    bool kept = false;
    // The hook runs once all files are written and before the first replaces anything: it fills in
    // each file's after bytes and keeps the change, and its error stops the replacing.
    const pet::SetWritten written = pet::write_together(folder, files, {true, false}, [&]() {
        for (std::size_t index = 0; index < files.size(); ++index) {
            change.files[index].after.bytes = contents[index];
        }
        const std::error_code failed = keep(change);
        kept = !failed;
        return failed;
    });
    if (written.error) {
        // Entries in written.replaced are indices into files, which line up with change.files.
        if (kept) {
            // What was replaced before the failure is kept to undo.
            Change replaced{asked.action, kind, 0, {}};
            for (const std::size_t index : written.replaced) {
                replaced.files.push_back(std::move(change.files[index]));
            }
            // The full entry is swapped for one holding only the files actually replaced, so undo
            // restores exactly what changed; where nothing was replaced the entry is simply
            // dropped.
            journal_.forget_newest();
            if (!replaced.files.empty()) {
                (void)keep(std::move(replaced));
            }
            // keep() already summarizes, but a dropped entry with no replacement needs it too.
            summarize_undo();
        }
        return Answer{
            500, "{\"refused\":" + json(kit::set_not_written(written, ".", files), asked.language) +
                     "}"};
    }
    return std::nullopt;
}

namespace {

Answer done_answer(const Message& done, Language language) {
    return {200, "{\"done\":" + json(done, language) + "}"};
}

}  // namespace

Answer Workspace::mirror(std::size_t from, std::size_t to, bool confirmed, const Asked& asked) {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, asked.language);
    }
    // Refuses on any problem with the rows before the confirmation step, so the page never asks
    // about a mirror that cannot be made.
    const kit::Mirrored mirrored = kit::mirror_row(folder, from, to);
    if (!mirrored.problems.empty()) {
        return {422, "{\"refused\":" + messages_json(mirrored.problems, asked.language) + "}"};
    }
    // Unconfirmed, the answer lists the files that would be replaced and writes nothing, as
    // put_sheet does.
    if (!confirmed) {
        return {200, "{\"replaces\":" + names_json(mirrored.existing) + "}"};
    }
    if (auto failed = write_change(mirrored.files, ChangeKind::mirror, asked)) {
        return *failed;
    }
    return done_answer(say(Id::studio_mirrored, messages::row_words(from), messages::row_words(to)),
                       asked.language);
}

Answer Workspace::unify_palettes(const Asked& asked) {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, asked.language);
    }
    const kit::Unified unified = kit::unify_palettes(folder);
    if (!unified.problems.empty()) {
        return {422, "{\"refused\":" + messages_json(unified.problems, asked.language) + "}"};
    }
    // Palettes that are already one answer done with no write, so no undo step is added.
    if (unified.already_one) {
        return {200, "{\"done\":" +
                         json(say(Id::palette_already_one, pet::kFrameCount), asked.language) +
                         "}"};
    }
    // More colours than one palette holds are refused with both counts, before any file is
    // touched.
    if (unified.colours > pet::kColourCount) {
        return {422, "{\"refused\":[" +
                         json(say(Id::palette_unify_too_many, pet::kFrameCount, unified.colours,
                                  pet::kColourCount),
                              asked.language) +
                         "]}"};
    }
    // The message is built from unified before writing; the first entry's colour is said only
    // where unify_palettes found one.
    const Message done =
        unified.entry0 ? say(Id::palette_unified, unified.files.size(), unified.colours,
                             kit::colour_text(unified.entry0->colour), unified.entry0->frames,
                             pet::kFrameCount)
                       : say(Id::palette_unified_no_entry0, unified.files.size(), unified.colours);
    if (auto failed = write_change(unified.files, ChangeKind::palette, asked)) {
        return *failed;
    }
    return done_answer(done, asked.language);
}

Workspace::Animation Workspace::animation(std::optional<std::size_t> row, std::size_t fps,
                                          std::size_t scale, bool gif, Language language) const {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return {std::nullopt, failed_write(messages::shown_path(folder_), error, language)};
    }
    const kit::Animation animation = kit::read_animation(folder, row);
    if (!animation.problems.empty()) {
        return {std::nullopt,
                {422, "{\"refused\":" + messages_json(animation.problems, language) + "}"}};
    }
    // A GIF the animation cannot become is refused before encoding.
    if (gif) {
        if (auto refusal = kit::gif_refusal(animation)) {
            return {std::nullopt, {422, "{\"refused\":[" + json(*refusal, language) + "]}"}};
        }
    }
    std::string bytes;
    // The sink appends every part to one string and never fails, so any failure comes from the
    // encoder itself and is said as an I/O error under the name "animation".
    const auto sink = [&bytes](std::string_view part) {
        bytes += part;
        return std::error_code();
    };
    if (gif ? kit::write_gif(animation, fps, scale, sink)
            : kit::write_apng(animation, fps, scale, sink)) {
        return {std::nullopt,
                failed_write("animation", std::make_error_code(std::errc::io_error), language)};
    }
    return {std::move(bytes), {}};
}

Answer Workspace::set_author(std::string_view text, const Asked& asked) {
    const kit::AuthorBytes bytes = kit::author_bytes(text);
    // Text that cannot become Shift_JIS is refused before the folder is touched.
    if (!bytes.shift_jis) {
        return refused(bytes.refusal, asked.language);
    }
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    // The template's current bytes are kept before any change; a template that cannot be kept
    // refuses the change.
    Saved saved = save(pet::kTemplateName);
    if (saved.before.error) {
        return cannot_keep(pet::kTemplateName, saved.before.error, asked.language);
    }
    // The change is kept, with what it writes, once the new template is
    // written whole, before it takes org.bin's name.
    std::string written;
    bool kept = false;
    // A folder that would not open leaves its error set, so set_author_text is skipped and the
    // failure is answered below.
    if (!error) {
        // The hook keeps the change, with the bytes just written, once the new template is whole
        // and before it takes the old one's name.
        error = kit::set_author_text(folder, *bytes.shift_jis, &written, [&]() {
            saved.after.bytes = written;
            const std::error_code failed = keep({asked.action, ChangeKind::author, 0, {saved}});
            kept = !failed;
            return failed;
        });
    }
    // A failure after the hook leaves a journal entry for a change that did not finish, so the
    // entry is forgotten.
    if (error && kept) {
        journal_.forget_newest();
        summarize_undo();
    }
    // FileError::changed is answered with Id::author_no_text rather than as a write failure.
    if (error == pet::FileError::changed) {
        return refused(say(Id::author_no_text, pet::kTemplateName), asked.language);
    }
    if (error) {
        return failed_write(pet::kTemplateName, error, asked.language);
    }
    // As it now reads: Shift_JIS keeps some characters as their look-alikes.
    return {200, "{\"done\":" +
                     json(say(Id::studio_author_written,
                              messages::value(messages::shift_jis_to_utf8(*bytes.shift_jis))),
                          asked.language) +
                     "}"};
}

Answer Workspace::pack(const Asked& asked) {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        // A folder that will not open is said as the pet file not being written.
        return failed_write(pet::kPetName, error, asked.language);
    }
    Saved saved = save(pet::kPetName);
    if (saved.before.error) {
        return cannot_keep(pet::kPetName, saved.before.error, asked.language);
    }
    // Unlike petpack, the studio writes pet.ZRV only as a regular file: a
    // FIFO's open would hold every other request until it had a reader.
    // The pack is kept to undo, with the pet it wrote, before it replaces
    // the one there.
    std::string written;
    bool kept = false;
    pet::OutputOptions options{true, false, &written};
    // The packer calls this once the pet is written whole and before it replaces the one there;
    // written then holds the pet's bytes.
    options.before_commit = [&]() {
        saved.after.bytes = written;
        const std::error_code failed = keep({asked.action, ChangeKind::pack, 0, {saved}});
        kept = !failed;
        return failed;
    };
    const petpack::Outcome outcome = petpack::run_packer(folder, options);
    const std::string warnings = messages_json(petpack::warning_messages(outcome), asked.language);
    // A failed run answers 200 with outcome "failed", so the page shows its own words, petpack's,
    // and the warnings; an entry kept before the failure is forgotten.
    if (!outcome.packed()) {
        if (kept) {
            journal_.forget_newest();
            summarize_undo();
        }
        // The page's words for it, and petpack's own, as it prints it.
        return {
            200,
            "{\"outcome\":\"failed\",\"message\":" + json(pack_failure(outcome), asked.language) +
                ",\"petpack\":" + json(*petpack::failure_message(outcome), asked.language) +
                ",\"warnings\":" + warnings + "}"};
    }
    // The size is sent both inside the message and as a plain number.
    return {200, "{\"outcome\":\"done\",\"message\":" +
                     json(say(Id::studio_pack_done, outcome.size), asked.language) + ",\"size\":" +
                     std::to_string(outcome.size) + ",\"warnings\":" + warnings + "}"};
}

Answer Workspace::undo(Language language) {
    // The step is counted once, up front; each pass of the loop then takes the journal's newest
    // change, which forget_newest() moves back by one.
    const std::size_t step = newest_step(journal_.changes());
    if (step == 0) {
        return {200, "{\"undone\":[]}"};
    }
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, language);
    }
    std::vector<std::string> back;
    std::vector<std::string> gone;
    std::vector<std::string> kept;
    std::optional<Message> what;
    // A file two changes of the step changed is named once, as the older
    // left it.
    const auto settle = [&](std::vector<std::string>& fate, const std::string& name) {
        for (auto* list : {&back, &gone, &kept}) {
            list->erase(std::remove(list->begin(), list->end(), name), list->end());
        }
        fate.push_back(name);
    };
    for (std::size_t taken = 0; taken < step; ++taken) {
        const Change& change = journal_.changes().back();
        if (!what) {
            // The step's description and its file count are taken on the first pass, while every
            // change of the step is still in the journal.
            what = what_changed(change, files_changed(journal_.changes(), step));
        }
        std::vector<Saved> left;
        // A change's files are walked in reverse, newest written first.
        for (std::size_t at = change.files.size(); at-- > 0;) {
            const Saved& saved = change.files[at];
            // A file that no longer holds what the change left in it was
            // changed since, by hand or by another program: that is newer
            // work, and it stays as it is.
            if (!read(saved.name).same_as(saved.after)) {
                settle(kept, saved.name);
                continue;
            }
            // A file with no before bytes had not existed, so undoing it removes it.
            error = saved.before.bytes ? pet::write_whole_file(folder, saved.name,
                                                               *saved.before.bytes, {true, false})
                                       : folder.remove(saved.name);
            if (error) {
                // left keeps the files not yet handled together with the failed one: for files [a,
                // b, c] failing at b, c is done and left is [a, b].
                left.assign(change.files.begin(),
                            change.files.begin() + static_cast<std::ptrdiff_t>(at) + 1);
                break;
            }
            settle(saved.before.bytes ? back : gone, saved.name);
        }
        if (error) {
            // What was undone or kept is done with; the rest may be tried
            // again.
            const std::string failed = left.back().name;
            (void)journal_.keep_newest(std::move(left));
            summarize_undo();
            return failed_write(failed, error, language);
        }
        journal_.forget_newest();
    }
    summarize_undo();
    std::sort(back.begin(), back.end());
    std::sort(gone.begin(), gone.end());
    // Lists the files put back first, then the ones removed, each group sorted by name.
    std::vector<std::string> undone = back;
    undone.insert(undone.end(), gone.begin(), gone.end());
    std::vector<Message> said;
    if (!back.empty()) {
        said.push_back(say(Id::studio_undone_back, kit::listed(back), back.size(), *what));
    }
    if (!gone.empty()) {
        said.push_back(say(Id::studio_undone_gone, kit::listed(gone), gone.size(), *what));
    }
    std::string out =
        "{\"undone\":" + names_json(undone) + ",\"said\":" + messages_json(said, language);
    if (!kept.empty()) {
        // Files left as newer work are named in a single message, sorted, apart from what was
        // undone.
        std::sort(kept.begin(), kept.end());
        out += ",\"kept\":" + json(say(Id::studio_undo_kept, kit::listed(kept)), language);
    }
    return {200, out + "}"};
}

}  // namespace studio
