#include "studio/workspace.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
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
#include "kit/author.hpp"
#include "kit/check.hpp"
#include "kit/import.hpp"
#include "kit/png_writer.hpp"
#include "kit/split.hpp"
#include "kit/words.hpp"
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

std::string messages_json(const std::vector<Message>& list, Language language) {
    std::string out = "[";
    for (const Message& message : list) {
        out += (out.size() > 1 ? "," : "") + json(message, language);
    }
    return out + "]";
}

Answer done(const Message& message, Language language) {
    return {200, "{\"done\":" + json(message, language) + "}"};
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
    if (error == std::errc::file_too_large) {
        return {500, "{\"refused\":" +
                         json(say(Id::studio_too_large_to_keep, name, kLargestKeptMiB), language) +
                         "}"};
    }
    return failed_write(name, error, language);
}

std::string names_json(const std::vector<std::string>& names) {
    std::string out = "[";
    for (const std::string& name : names) {
        out += (out.size() > 1 ? "," : "") + json_string(name);
    }
    return out + "]";
}

// The frame a picture's name names, by its stem: "R02.gif" is r02.bmp.
std::optional<std::size_t> frame_named(std::string_view name) {
    const auto stem_text = fs::u8path(name).stem().u8string();
    std::string stem(stem_text.begin(), stem_text.end());
    for (char& c : stem) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        if (fs::path(pet::frame_file(frame)).stem().string() == stem) {
            return frame;
        }
    }
    return std::nullopt;
}

std::optional<pet::Colour> background_of(std::string_view text) {
    return text.empty() ? std::nullopt : kit::parse_colour(text);
}

}  // namespace

Workspace::Workspace(fs::path folder) : folder_(std::move(folder)) {}

std::string Workspace::marker() const {
    // FNV-1a over what tells each file apart from the one before it, or its
    // absence.
    std::uint64_t hash = 0xcbf29ce484222325;
    const auto mix = [&hash](std::uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            hash = (hash ^ ((value >> shift) & 0xff)) * 0x100000001b3;
        }
    };
    for (const std::string_view name : pet::file_names) {
        const fs::path path = folder_ / fs::u8path(name);
#ifdef _WIN32
        std::error_code error;
        const auto size = fs::file_size(path, error);
        mix(error ? ~std::uint64_t{0} : size);
        const auto time = fs::last_write_time(path, error);
        mix(error ? 0 : static_cast<std::uint64_t>(time.time_since_epoch().count()));
#else
        // A file put in place by a rename is a new inode, and a rewrite
        // moves its change time, even where the size and the modification
        // time come out the same.
        struct stat status {};
        if (stat(path.c_str(), &status) != 0) {
            mix(~std::uint64_t{0});
            continue;
        }
        for (const auto value :
             {static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
              static_cast<std::uint64_t>(status.st_mtim.tv_sec),
              static_cast<std::uint64_t>(status.st_mtim.tv_nsec),
              static_cast<std::uint64_t>(status.st_ctim.tv_sec),
              static_cast<std::uint64_t>(status.st_ctim.tv_nsec)}) {
            mix(value);
        }
#endif
    }
    mix(undo_steps_.load());
    char text[sizeof "0123456789abcdef"];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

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
    std::string out =
        "{\"marker\":" + json_string(marker()) +
        ",\"folder\":" + json_string(messages::shown_path(folder_)) +
        ",\"undo\":" + std::to_string(undo_steps_.load()) +
        ",\"template\":{\"verdict\":" + json_string(verdict_name(report.template_report.verdict)) +
        ",\"findings\":" + messages_json(report.template_report.findings, language) +
        ",\"author\":" + (report.author_text ? json_string(*report.author_text) : "null") +
        "},\"frames\":[";
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        const kit::InputReport& input = report.frames[frame];
        out += std::string(frame == 0 ? "" : ",") + "{\"frame\":" + std::to_string(frame) +
               ",\"name\":" + json_string(pet::frame_file(frame)) +
               ",\"row\":" + json_string(pet::kRowNames[frame / pet::kStepsPerRow]) +
               ",\"verdict\":" + json_string(verdict_name(input.verdict)) +
               ",\"findings\":" + messages_json(input.findings, language) + "}";
    }
    return {200, out + "]}"};
}

std::optional<std::string> Workspace::frame_png(std::size_t frame) const {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder || frame >= pet::kFrameCount) {
        return std::nullopt;
    }
    const pet::FrameFile image = pet::read_frame_file(folder, pet::frame_file(frame));
    if (image.error || !pet::judge_frame_image(image.bytes, image.size).empty()) {
        return std::nullopt;
    }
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

Workspace::Content Workspace::read(std::string_view name) const {
    Content content;
    const pet::Folder folder = pet::Folder::open(folder_, content.error);
    if (!folder) {
        return content;
    }
    const pet::InputFile input = pet::InputFile::open(folder, name);
    if (!input) {
        if (input.error() != pet::FileError::missing) {
            content.error = input.error();
        }
        return content;
    }
    if (input.size() > kLargestKept) {
        content.error = std::make_error_code(std::errc::file_too_large);
        return content;
    }
    content.bytes = input.read_string(0, static_cast<std::size_t>(input.size()), content.error);
    if (content.error) {
        content.bytes.reset();
    }
    return content;
}

Workspace::Saved Workspace::save(std::string_view name) const {
    return {std::string(name), read(name), {}};
}

void Workspace::remember(Change change) {
    changes_.push_back(std::move(change));
    // The oldest changes go once all that is kept passes the limit: they
    // can no longer be undone, and the newest always can.
    while (changes_.size() > 1 && kept_size() > kMostKeptInAll) {
        changes_.erase(changes_.begin());
    }
    undo_steps_ = changes_.size();
}

std::size_t Workspace::kept_size() const {
    std::size_t size = 0;
    for (const Change& change : changes_) {
        for (const Saved& saved : change) {
            size += (saved.before.bytes ? saved.before.bytes->size() : 0) +
                    (saved.after.bytes ? saved.after.bytes->size() : 0);
        }
    }
    return size;
}

Answer Workspace::put_frame(std::size_t frame, std::string_view picture,
                            std::string_view background, Language language) {
    if (frame >= pet::kFrameCount) {
        return {404, "{}"};
    }
    const kit::Imported imported = kit::import_picture(picture, background_of(background));
    if (!imported.picture) {
        return refused(imported.text, language);
    }
    const std::string_view name = pet::frame_file(frame);
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    Saved saved = save(name);
    if (saved.before.error) {
        return cannot_keep(name, saved.before.error, language);
    }
    const std::string written = pet::encode_frame(*imported.picture);
    if (!error) {
        error = pet::write_whole_file(folder, name, written, {true, false});
    }
    if (error) {
        return failed_write(name, error, language);
    }
    saved.after.bytes = written;
    remember({std::move(saved)});
    return done(say(Id::studio_frame_written, name, imported.text), language);
}

Answer Workspace::put_picture(std::string_view name, std::string_view picture,
                              std::string_view background, Language language) {
    const auto frame = frame_named(name);
    if (!frame) {
        return refused(say(Id::studio_not_a_frame_name, messages::shown_path(fs::u8path(name))),
                       language);
    }
    return put_frame(*frame, picture, background, language);
}

Answer Workspace::put_sheet(std::string_view picture, std::string_view background, bool confirmed,
                            Language language) {
    const kit::Split split = kit::split_picture(picture, background_of(background));
    if (!split.done()) {
        std::string reasons = "[";
        for (const Message& text : split.text) {
            reasons += (reasons.size() > 1 ? "," : "") + json(text, language);
        }
        for (const auto& [frame, text] : split.refused_parts) {
            reasons += (reasons.size() > 1 ? "," : "") +
                       json(say(Id::subject_finding, kit::frame_subject(frame), text), language);
        }
        return {422, "{\"refused\":" + reasons + "]}"};
    }
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, language);
    }
    std::vector<fs::path> targets;
    std::vector<pet::FileToWrite> files;
    for (const auto& [frame, made] : split.frames) {
        targets.push_back(folder_ / pet::frame_file(frame));
        files.push_back({std::string(pet::frame_file(frame)), [&made = made](pet::OutputFile& out) {
                             return out.write(pet::encode_frame(made));
                         }});
    }
    if (!confirmed) {
        std::vector<std::string> replaces;
        for (const std::size_t frame : pet::already_there(targets)) {
            if (fs::is_directory(targets[frame], error)) {
                return failed_write(files[frame].name,
                                    pet::make_error_code(pet::FileError::folder), language);
            }
            replaces.emplace_back(files[frame].name);
        }
        return {200, "{\"replaces\":" + names_json(replaces) + "}"};
    }
    Change change;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::string& name = files[index].name;
        change.push_back(save(name));
        if (change.back().before.error) {
            return cannot_keep(name, change.back().before.error, language);
        }
        change.back().after.bytes = pet::encode_frame(split.frames[index].second);
    }
    const pet::SetWritten written = pet::write_together(folder, files, {true, false});
    if (written.error) {
        // The frames replaced before the failure hold the sheet's now: their
        // earlier bytes are kept, so that an undo brings them back.
        Change replaced;
        for (const std::size_t index : written.replaced) {
            replaced.push_back(std::move(change[index]));
        }
        if (!replaced.empty()) {
            remember(std::move(replaced));
        }
        return {500,
                "{\"refused\":" + json(kit::set_not_written(written, ".", files), language) + "}"};
    }
    remember(std::move(change));
    return done(say(Id::studio_sheet_written, split.text.front()), language);
}

Answer Workspace::set_author(std::string_view text, Language language) {
    const kit::AuthorBytes bytes = kit::author_bytes(text);
    if (!bytes.shift_jis) {
        return refused(bytes.refusal, language);
    }
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    Saved saved = save(pet::kTemplateName);
    if (saved.before.error) {
        return cannot_keep(pet::kTemplateName, saved.before.error, language);
    }
    std::string written;
    if (!error) {
        error = kit::set_author_text(folder, *bytes.shift_jis, &written);
    }
    if (error == pet::FileError::changed) {
        return refused(say(Id::author_no_text, pet::kTemplateName), language);
    }
    if (error) {
        return failed_write(pet::kTemplateName, error, language);
    }
    saved.after.bytes = std::move(written);
    remember({std::move(saved)});
    // As it now reads: Shift_JIS keeps some characters as their look-alikes.
    return done(say(Id::studio_author_written,
                    messages::value(messages::shift_jis_to_utf8(*bytes.shift_jis))),
                language);
}

Answer Workspace::pack(Language language) {
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(pet::kPetName, error, language);
    }
    Saved saved = save(pet::kPetName);
    if (saved.before.error) {
        return cannot_keep(pet::kPetName, saved.before.error, language);
    }
    // Unlike petpack, the studio writes pet.ZRV only as a regular file: a
    // FIFO's open would hold every other request until it had a reader.
    std::string written;
    const petpack::Outcome outcome = petpack::run_packer(folder, {true, false, &written});
    const std::string warnings = messages_json(petpack::warning_messages(outcome), language);
    if (const auto message = petpack::failure_message(outcome)) {
        return {200, "{\"outcome\":\"failed\",\"message\":" + json(*message, language) +
                         ",\"warnings\":" + warnings + "}"};
    }
    saved.after.bytes = std::move(written);
    remember({std::move(saved)});
    return {200, "{\"outcome\":\"done\",\"message\":" +
                     json(say(Id::studio_pack_done, outcome.size), language) + ",\"size\":" +
                     std::to_string(outcome.size) + ",\"warnings\":" + warnings + "}"};
}

Answer Workspace::undo(Language language) {
    if (changes_.empty()) {
        return {200, "{\"undone\":[]}"};
    }
    std::error_code error;
    const pet::Folder folder = pet::Folder::open(folder_, error);
    if (!folder) {
        return failed_write(messages::shown_path(folder_), error, language);
    }
    Change& change = changes_.back();
    std::vector<std::string> undone;
    std::vector<std::string> kept;
    std::size_t at = 0;
    for (; at < change.size(); ++at) {
        const Saved& saved = change[at];
        // A file that no longer holds what the change left in it was changed
        // since, by hand or by another program: that is newer work, and it
        // stays as it is.
        if (!read(saved.name).same_as(saved.after)) {
            kept.push_back(saved.name);
            continue;
        }
        error = saved.before.bytes
                    ? pet::write_whole_file(folder, saved.name, *saved.before.bytes, {true, false})
                    : folder.remove(saved.name);
        if (error) {
            break;
        }
        undone.push_back(saved.name);
    }
    if (error) {
        // What was undone or kept is done with; the rest may be tried again.
        change.erase(change.begin(), change.begin() + static_cast<std::ptrdiff_t>(at));
        return failed_write(change.front().name, error, language);
    }
    changes_.pop_back();
    undo_steps_ = changes_.size();
    std::string out = "{\"undone\":" + names_json(undone);
    if (!kept.empty()) {
        out += ",\"kept\":" + json(say(Id::studio_undo_kept, kit::listed(kept)), language);
    }
    return {200, out + "}"};
}

}  // namespace studio
