#include "studio/undo.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

#include "files/errors.hpp"
#include "files/input.hpp"
#include "files/output_file.hpp"
#include "kit/phrases.hpp"
#include "messages/text.hpp"

namespace studio {
namespace {

using messages::Id;
using messages::Message;
using messages::message_of;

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
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[sizeof "00:00"];
    std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(local.tm_hour) % 24u,
                  static_cast<unsigned>(local.tm_min) % 60u);
    return text;
}

// What a change taken back by undo is: "the pack at 12:04".
Message what_changed(const Change& change, std::size_t files) {
    const std::string at = clock_time(change.time);
    switch (change.kind) {
        case ChangeKind::frames:
            return message_of(Id::undo_what_frames, files, at);
        case ChangeKind::sheet:
            return message_of(Id::undo_what_sheet, at);
        case ChangeKind::author:
            return message_of(Id::undo_what_author, at);
        case ChangeKind::pack:
            return message_of(Id::undo_what_pack, at);
        case ChangeKind::mirror:
            return message_of(Id::undo_what_mirror, at);
        case ChangeKind::palette:
            return message_of(Id::undo_what_palette, at);
        case ChangeKind::drawing:
            break;
    }
    return message_of(Id::undo_what_drawing, change.source, at);
}

// The newest changes before `end` (all of them by default) that make one
// step of undo: those of one action of the page's, or the newest change
// alone where it names none.
std::size_t newest_step(const std::vector<Change>& changes, std::size_t end = SIZE_MAX) {
    end = std::min(end, changes.size());
    if (end == 0) {
        return 0;
    }
    const std::string& action = changes[end - 1].action;
    std::size_t count = 1;
    while (!action.empty() && count < end && changes[end - 1 - count].action == action) {
        ++count;
    }
    return count;
}

// How many files the newest `step` changes before `end` changed, each
// counted once however many of them changed it.
std::size_t files_changed(const std::vector<Change>& changes, std::size_t step,
                          std::size_t end = SIZE_MAX) {
    end = std::min(end, changes.size());
    std::vector<std::string> names;
    for (std::size_t i = end - step; i < end; ++i) {
        for (const Saved& saved : changes[i].files) {
            if (std::find(names.begin(), names.end(), saved.name) == names.end()) {
                names.push_back(saved.name);
            }
        }
    }
    return names.size();
}

}  // namespace

// A change the last run was killed in before any of its files took its name
// is no step to undo: it is forgotten. (A file that holds what the change
// left took its name, whatever the note of it says.)
Undo::Undo(const pet::Folder& folder, std::optional<std::filesystem::path>& set_aside)
    : folder_(folder), journal_(folder, set_aside) {
    const auto never_made = [this](const Change& change) {
        return std::none_of(change.files.begin(), change.files.end(), [this](const Saved& saved) {
            return saved.committed || read(saved.name).same_as(saved.after);
        });
    };
    if (!journal_.changes().empty() && never_made(journal_.changes().back())) {
        journal_.forget_newest();
    }
    summarize();
}

Undo::Summary Undo::summary() const {
    const std::lock_guard<std::mutex> lock(summary_mutex_);
    return summary_;
}

Content Undo::read(std::string_view name) const {
    Content content;
    const pet::InputFile input = pet::InputFile::open(folder_, name);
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

std::error_code Undo::keep(Change change) {
    change.time = now();
    const std::error_code error = journal_.add(std::move(change));
    summarize();
    return error;
}

// Counts the steps in the journal where it stands, copying none of it: a
// change's kept contents may be megabytes, and the journal tens of them.
void Undo::summarize() {
    Summary summary;
    const std::vector<Change>& changes = journal_.changes();
    for (std::size_t end = changes.size(); end != 0;) {
        const std::size_t step = newest_step(changes, end);
        if (summary.steps == 0) {
            summary.next = message_of(Id::studio_undo_next,
                                      what_changed(changes.back(), files_changed(changes, step)));
        }
        ++summary.steps;
        end -= step;
    }
    const std::lock_guard<std::mutex> lock(summary_mutex_);
    summary_ = std::move(summary);
}

Undo::Step::Step(Undo& undo, const std::vector<std::string>& names, ChangeKind kind,
                 const std::string& action, const std::string& source)
    : undo_(undo), change_{action, kind, 0, {}, source}, contents_(names.size()) {
    for (const std::string& name : names) {
        stamps_.push_back(undo.folder_.stamp(name));
        change_.files.push_back({name, undo.read(name), {}});
        if (change_.files.back().before.error) {
            not_kept_ = NotKept{name, change_.files.back().before.error};
            return;
        }
    }
}

std::error_code Undo::Step::before_commit(std::vector<std::string> changed) {
    for (std::size_t index = 0; index < change_.files.size(); ++index) {
        const std::string& name = change_.files[index].name;
        if (undo_.folder_.stamp(name) != stamps_[index] &&
            std::find(changed.begin(), changed.end(), name) == changed.end()) {
            changed.push_back(name);
        }
    }
    if (!changed.empty()) {
        changed_ = std::move(changed);
        return pet::make_error_code(pet::FileError::changed);
    }
    for (std::size_t index = 0; index < change_.files.size(); ++index) {
        change_.files[index].after.bytes = contents_[index];
    }
    const std::error_code failed = undo_.keep(change_);
    kept_ = !failed;
    return failed;
}

void Undo::Step::failed(const std::vector<std::size_t>& replaced) {
    if (!kept_) {
        return;
    }
    // What was replaced before the failure is kept to undo.
    Change kept{change_.action, change_.kind, 0, {}, change_.source};
    for (const std::size_t index : replaced) {
        kept.files.push_back(std::move(change_.files[index]));
        kept.files.back().committed = true;
    }
    undo_.journal_.forget_newest();
    if (!kept.files.empty()) {
        (void)undo_.keep(std::move(kept));
    }
    undo_.summarize();
}

void Undo::Step::committed(std::size_t file) {
    if (kept_) {
        undo_.journal_.note_committed(file);
    }
}

Undo::Written Undo::write(std::vector<pet::FileToWrite> files, ChangeKind kind,
                          const std::string& action, const ChangedSources& changed_sources,
                          const std::string& source) {
    std::vector<std::string> names;
    for (const pet::FileToWrite& file : files) {
        names.push_back(file.name);
    }
    Step step(*this, names, kind, action, source);
    if (step.not_kept()) {
        return {step.not_kept(), {}, {}};
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        files[index].record = step.record(index);
    }
    Written written;
    written.set = pet::write_together(
        folder_, files, {true, false},
        [&] {
            return step.before_commit(changed_sources ? changed_sources()
                                                      : std::vector<std::string>());
        },
        [&step](std::size_t file) { step.committed(file); });
    if (written.set.error) {
        step.failed(written.set.replaced);
    }
    written.changed = step.changed();
    return written;
}

Undo::TakenBack Undo::take_back() {
    TakenBack taken;
    const std::size_t step = newest_step(journal_.changes());
    if (step == 0) {
        return taken;
    }
    // A file two changes of the step changed is named once, as the older
    // left it.
    const auto settle = [&taken](std::vector<std::string>& fate, const std::string& name) {
        for (auto* list : {&taken.back, &taken.gone, &taken.kept}) {
            list->erase(std::remove(list->begin(), list->end(), name), list->end());
        }
        fate.push_back(name);
    };
    for (std::size_t done = 0; done < step; ++done) {
        const Change& change = journal_.changes().back();
        if (!taken.what) {
            taken.what = what_changed(change, files_changed(journal_.changes(), step));
        }
        for (std::size_t at = change.files.size(); at-- > 0;) {
            const Saved& saved = change.files[at];
            // A file that no longer holds what the change left in it was
            // changed since, by hand or by another program: that is newer
            // work, and it stays as it is. Unless the change never wrote
            // it, cut short before its rename: then it is no one's change
            // to undo or to name. (A file that holds what the change left is
            // put back even where the note of its rename was lost.)
            if (!read(saved.name).same_as(saved.after)) {
                if (saved.committed) {
                    settle(taken.kept, saved.name);
                }
                continue;
            }
            const std::error_code error =
                saved.before.bytes
                    ? pet::write_whole_file(folder_, saved.name, *saved.before.bytes, {true, false})
                    : folder_.remove(saved.name);
            if (error) {
                // What was undone or kept is done with; the rest may be
                // tried again.
                taken.failed = NotKept{saved.name, error};
                (void)journal_.keep_newest(
                    {change.files.begin(),
                     change.files.begin() + static_cast<std::ptrdiff_t>(at) + 1});
                summarize();
                return taken;
            }
            settle(saved.before.bytes ? taken.back : taken.gone, saved.name);
        }
        journal_.forget_newest();
    }
    summarize();
    std::sort(taken.back.begin(), taken.back.end());
    std::sort(taken.gone.begin(), taken.gone.end());
    std::sort(taken.kept.begin(), taken.kept.end());
    return taken;
}

}  // namespace studio
