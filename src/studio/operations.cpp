/*
 * Answers the page's requests that change the pet's folder (a frame, a picture, a sheet, a
 * drawing, a mirrored row, the palettes, the author, the pack), and undo, the remembered choices
 * and the animation. Each changing handler first refuses when the folder was removed, then has kit
 * build a plan, answers its refusals with 422, and for sheets and mirrors asks first which files
 * would be replaced, keeping the plan for the confirmation. Only then are the files written
 * through served.undo(), which keeps the change for undo before the folder is touched. Answers are
 * JSON with "done", "refused" and related keys, each sentence put in the request's language.
 */
#include "studio/operations.hpp"

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "files/errors.hpp"
#include "format/layout.hpp"
#include "kit/actions/author.hpp"
#include "kit/actions/frame.hpp"
#include "kit/actions/make_frames.hpp"
#include "kit/actions/mirror.hpp"
#include "kit/actions/palette.hpp"
#include "kit/actions/split.hpp"
#include "kit/animate.hpp"
#include "kit/background.hpp"
#include "kit/check.hpp"
#include "kit/frames.hpp"
#include "kit/phrases.hpp"
#include "messages/findings.hpp"
#include "messages/text.hpp"
#include "pack/outcome.hpp"
#include "pack/packer.hpp"
#include "studio/answer.hpp"
#include "studio/watch.hpp"

namespace studio {
namespace {

using messages::Id;
using messages::Language;
using messages::Message;
using messages::message_of;

// A change is made only in the folder the studio opened: one removed since
// is named, and nothing is written anywhere else.
std::optional<Response> folder_gone(const ServedFolder& served, Language language) {
    // A folder still there lets the handler go on; a removed one is answered as a cannot-write on
    // the folder's own shown path with "no such file or directory".
    if (!served.folder().removed()) {
        return std::nullopt;
    }
    return cannot_write(messages::shown_path(served.path()),
                        std::make_error_code(std::errc::no_such_file_or_directory), language);
}

// A change is made only to a file whose bytes can be kept to undo it.
Response not_kept(const NotKept& file, Language language) {
    // A file too large to keep gets its own sentence naming the limit in MiB; any other reason is
    // told as a file that cannot be written.
    if (file.error == std::errc::file_too_large) {
        return json_response(
            500,
            {{"refused", said(message_of(Id::studio_too_large_to_keep, file.name, kLargestKeptMiB),
                              language)}});
    }
    return cannot_write(file.name, file.error, language);
}

// A change not written as a file it was made of, or one it replaces,
// changed meanwhile: said in one line, and what that file holds now waits
// (a frame's picture stays newer than its frame).
std::optional<Response> changed_meanwhile(const Undo::Written& written, Language language) {
    // Nothing changed since it was read means no answer here; otherwise 409 with an empty "done"
    // and one sentence listing every changed file.
    if (written.changed.empty()) {
        return std::nullopt;
    }
    return json_response(
        409,
        {{"done", Json::array()},
         {"refused",
          Json::array({said(message_of(Id::studio_changed_while_made, kit::listed(written.changed)),
                            language)})}});
}

// Writes a plan's files as one change of that kind; the answer where that
// fails.
std::optional<Response> write(ServedFolder& served, const kit::Plan& plan, ChangeKind kind,
                              const ChangeRequest& asked, const std::string& source = {}) {
    // The lambda lets the undo journal ask, when it is ready to write, whether any file the plan
    // read changed since it was read; source is empty except for a drawing's change.
    const Undo::Written written = served.undo().write(
        plan.files, kind, asked.action,
        [&] { return kit::changed_since_read(served.folder(), plan.read); }, source);
    // Checked in this order: a file that could not be kept, then files changed meanwhile, then an
    // error writing the set; nothing returned means the change was written and the caller goes on.
    if (written.not_kept) {
        return not_kept(*written.not_kept, asked.language);
    }
    if (auto changed = changed_meanwhile(written, asked.language)) {
        return *changed;
    }
    if (written.set.error) {
        return json_response(
            500, {{"refused",
                   said(kit::set_not_written(written.set, ".", plan.files), asked.language)}});
    }
    return std::nullopt;
}

// Each refusal of a plan as the page says it: of a frame of the folder, or
// of a picture by its name, or as it stands.
std::vector<Message> refusals(const kit::Plan& plan) {
    std::vector<Message> said;
    for (const kit::Refusal& refusal : plan.refused) {
        // A refusal with a frame is told as that frame's finding; with no frame and no source its
        // reason stands alone; otherwise the source's name is put before the reason.
        said.push_back(refusal.frame ? kit::frame_finding(*refusal.frame, refusal.why)
                       : refusal.source.empty()
                           ? refusal.why
                           : message_of(Id::name_predicate, refusal.source, refusal.why));
    }
    return said;
}

// The frames made of pictures of their own, the pictures refused, and those
// that want a background, as one change.
Response frames_made(ServedFolder& served, const kit::Plan& plan, const ChangeRequest& asked) {
    Json done = Json::array();
    // Refusals do not stop the frames that could be made: when any were made, they are written as
    // one change even if others were refused.
    if (!plan.made.empty()) {
        if (auto failed = write(served, plan, ChangeKind::frames, asked)) {
            return *failed;
        }
        // The background and what the frames were read from are remembered only once the write
        // succeeded, so a failed write leaves both as they were.
        served.remember(asked.background);
        served.made_of(plan.read);
        for (const kit::FrameMade& made : plan.made) {
            done.push_back(
                said(kit::with_background(
                         message_of(Id::studio_picture_became, made.source,
                                    kit::frame_subject(pet::frame_index(made.target)), made.how),
                         made.over_background ? plan.background : std::nullopt),
                     asked.language));
        }
    }
    const std::vector<Message> refused = refusals(plan);
    Json out = {{"done", done}, {"refused", said(refused, asked.language)}};
    // Names of pictures that need a background go back as a list, with a question the page asks
    // before trying again.
    if (!plan.wanting_background.empty()) {
        out["wants_background"] = plan.wanting_background;
        out["ask"] =
            said(message_of(Id::studio_wants_background, kit::listed(plan.wanting_background),
                            plan.wanting_background.size()),
                 asked.language);
    }
    // 422 only when nothing was made and something was refused or waits for a background: two
    // frames made and one refused gives 200, and an empty plan with nothing refused also gives 200
    // with an empty "done".
    const bool none_made =
        plan.made.empty() && (!refused.empty() || !plan.wanting_background.empty());
    return json_response(none_made ? 422 : 200, out);
}

// Asked before a change that replaces files (confirm=0): which files it
// would replace, and the plan kept for the confirmation. A folder where a
// file goes is in the way before it is confirmed, not only once it is.
Response replaces(ServedFolder& served, kit::Plan plan, const Confirmation& confirmation,
                  Language language) {
    // A folder standing where a file would go is refused now, so the user is not asked to confirm
    // a change that cannot be written.
    for (const std::string& name : plan.replaces) {
        if (served.folder().stamp(name).folder) {
            return cannot_write(name, pet::make_error_code(pet::FileError::folder), language);
        }
    }
    // The names are copied out before the plan is moved into the kept store, which leaves the plan
    // empty.
    const Json names = plan.replaces;
    // The plan is kept under the request and the folder's marker, so a confirmation finds it only
    // while the folder is as it was.
    served.kept_plan().keep(confirmation.request, marker(served), std::move(plan));
    return json_response(200, {{"replaces", names}});
}

// The plan the question made, where the confirmation finds it kept and the
// folder as it was; else a plan made again.
kit::Plan planned(ServedFolder& served, const Confirmation& confirmation,
                  const std::function<kit::Plan()>& plan) {
    // A kept plan is taken only for a confirmed request whose marker still matches; a question, a
    // lost plan or a changed folder all plan again from the folder as it is now.
    if (confirmation.confirmed) {
        if (auto kept = served.kept_plan().take(confirmation.request, marker(served))) {
            return std::move(*kept);
        }
    }
    return plan();
}

// An editor saves by rewriting its file in place, or by writing another
// and renaming it over: a file read while it is written is cut short, or
// holds some of each save. The drawing is read until it held still while it
// was read; a refusal stands once it has held still a while since, and a
// file that never holds still is taken as last read (the write then finds
// it changed, and writes nothing).
constexpr std::chrono::milliseconds kHoldStill{250};
constexpr std::chrono::milliseconds kLookAgain{20};
constexpr std::chrono::seconds kLongestSave{5};

// The drawing is the first file the plan read, so the plan must read at least one file. A plan
// with no refusal read from a still file returns at once. A refusal is watched for 250 ms in 20 ms
// looks; if the drawing stayed the same it stands, else the plan is made again. After 5 s the last
// plan is returned whatever it holds.
kit::Plan settled_plan(const pet::Folder& folder, const std::function<kit::Plan()>& plan_of) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point given_up = Clock::now() + kLongestSave;
    for (;;) {
        kit::Plan plan = plan_of();
        const kit::FileRead& read = plan.read.front();
        const auto still = [&] { return folder.stamp(read.name) == read.stamp; };
        bool held = still();
        // A clean plan from a file that held still needs no waiting.
        if (held && plan.refused.empty()) {
            return plan;
        }
        if (held) {
            const Clock::time_point until = Clock::now() + kHoldStill;
            while (held && Clock::now() < until) {
                std::this_thread::sleep_for(kLookAgain);
                held = still();
            }
        } else {
            // A file changed under the read is planned again after one short look, not held for
            // the full 250 ms.
            std::this_thread::sleep_for(kLookAgain);
        }
        // A refusal the file held still through stands; a file still changing after 5 s is taken
        // as last read.
        if (held || Clock::now() >= given_up) {
            return plan;
        }
    }
}

Response done(const Message& message, Language language) {
    return json_response(200, {{"done", said(message, language)}});
}

// Why the packing run did not pack, in the page's words: the file it stopped
// at, and what is wrong with it.
Message pack_failure(const petpack::Outcome& outcome) {
    // Each failure names the file petpack stopped at; the output's own failures fall through to a
    // cannot-write on the pet's file.
    switch (*outcome.failure) {
        case petpack::Failure::template_unreadable:
            return message_of(Id::name_predicate, pet::kTemplateName,
                              kit::read_failure_predicate(outcome.error));
        case petpack::Failure::template_malformed:
            return message_of(Id::subject_finding, pet::kTemplateName,
                              message_of(Id::template_no_marker_or_terminator));
        case petpack::Failure::frame_missing:
            return message_of(Id::name_predicate, pet::frame_file(outcome.frame),
                              kit::read_failure_predicate(outcome.error));
        case petpack::Failure::output_unavailable:
        case petpack::Failure::write_failed:
            break;
    }
    // Reached for output_unavailable and write_failed, which both break out of the switch.
    return message_of(Id::cannot_write, pet::kPetName, kit::write_failure(outcome.error));
}

}  // namespace

Response put_frame(ServedFolder& served, std::size_t frame, std::string_view name,
                   std::string picture, const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    // The picture comes with the request, not from the folder: it is judged
    // here, and written as one change like any other.
    const kit::Plan plan = kit::plan_frames(served.folder(),
                                            {{{messages::shown_utf8(name), std::move(picture), {}},
                                              std::string(pet::frame_file(frame))}},
                                            asked.background, served.ask_background());
    return frames_made(served, plan, asked);
}

Response put_picture(ServedFolder& served, std::string_view name, std::string picture,
                     const ChangeRequest& asked) {
    // Only a name that looks like a frame's says which frame the picture is for; any other name is
    // refused with 422 before the folder is read.
    const auto frame = kit::frame_named_like(name);
    if (!frame) {
        return json_response(
            422,
            {{"done", Json::array()},
             {"refused",
              Json::array({said(message_of(Id::studio_not_a_frame_name, messages::shown_utf8(name)),
                                asked.language)})}});
    }
    return put_frame(served, *frame, name, std::move(picture), asked);
}

Response put_sheet(ServedFolder& served, std::string_view body, std::size_t json_size,
                   std::optional<std::size_t> row, const Confirmation& confirmation,
                   const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    // The body holds the sheet's JSON first, json_size bytes long, then the picture: a 1000-byte
    // body with json_size 200 has 200 bytes of JSON and an 800-byte picture. A json_size of 0
    // means the whole body is the JSON with no separate picture, and one larger than the body is
    // refused as not JSON.
    if (json_size > body.size()) {
        return json_response(
            422,
            {{"refused", Json::array({said(message_of(Id::aseprite_not_json), asked.language)})}});
    }
    const kit::Plan plan = planned(served, confirmation, [&] {
        const kit::SheetToSplit sheet{
            {{}, std::string(json_size != 0 ? body.substr(0, json_size) : body), {}},
            json_size != 0,
            [picture = body.substr(json_size)](const std::string& name) {
                return kit::GivenFile{messages::shown_utf8(name), std::string(picture), {}};
            }};
        return kit::plan_split(served.folder(), sheet, row, asked.background,
                               served.ask_background());
    });
    // A sheet is one picture, so the question asks for one background with no list of names.
    if (!plan.wanting_background.empty()) {
        return json_response(
            422, {{"refused", Json::array()},
                  {"wants_background", true},
                  {"ask", said(message_of(Id::studio_wants_background, message_of(Id::text, ""), 1),
                               asked.language)}});
    }
    // Each refusal of a frame is told as that part of the sheet; the others stand as they are.
    if (!plan.refused.empty()) {
        Json reasons = Json::array();
        for (const kit::Refusal& refusal : plan.refused) {
            reasons.push_back(said(
                refusal.frame
                    ? message_of(Id::sheet_part, kit::frame_subject(*refusal.frame), refusal.why)
                    : refusal.why,
                asked.language));
        }
        return json_response(422, {{"refused", reasons}});
    }
    // Unconfirmed, the files it would replace are asked about and the plan kept; only a confirmed
    // request writes.
    if (!confirmation.confirmed) {
        return replaces(served, plan, confirmation, asked.language);
    }
    if (auto failed = write(served, plan, ChangeKind::sheet, asked)) {
        return *failed;
    }
    served.remember(asked.background);
    return json_response(
        200, {{"done", said(kit::with_background(
                                message_of(Id::studio_sheet_written, plan.files.size(), *plan.how),
                                plan.background),
                            asked.language)},
              {"notes", said(plan.notes, asked.language)}});
}

Response make_frames(ServedFolder& served, const std::vector<std::size_t>& frames,
                     const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    // With no list, every frame the page shows waiting: a picture saved
    // again while its frame was made waits though the frame is newer.
    std::vector<std::size_t> listed = frames;
    if (listed.empty()) {
        const kit::FramePictures pictures = served.pictures();
        for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
            if (pictures[frame] && served.picture_waiting(frame, *pictures[frame])) {
                listed.push_back(frame);
            }
        }
    }
    return frames_made(
        served,
        kit::plan_make_frames(served.folder(), listed, asked.background, served.ask_background()),
        asked);
}

Response make_drawing_frames(ServedFolder& served, const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    // No drawing beside the folder is refused with 422 before anything is planned.
    const auto drawing = kit::drawing_beside(served.folder());
    if (!drawing) {
        return json_response(
            422,
            {{"done", Json::array()},
             {"refused", Json::array({said(message_of(Id::studio_no_drawing), asked.language)})}});
    }
    // The drawing is planned until it held still, since the editor may still be writing it.
    const kit::Plan plan = settled_plan(served.folder(), [&] {
        return kit::plan_drawing_frames(served.folder(), *drawing, asked.background,
                                        served.ask_background());
    });
    const std::string shown = messages::shown_utf8(*drawing);
    if (!plan.wanting_background.empty()) {
        return json_response(422, {{"done", Json::array()},
                                   {"refused", Json::array()},
                                   {"wants_background", plan.wanting_background},
                                   {"ask", said(message_of(Id::studio_wants_background,
                                                           kit::listed(plan.wanting_background), 1),
                                                asked.language)}});
    }
    if (!plan.refused.empty()) {
        Json reasons = Json::array();
        for (const kit::Refusal& refusal : plan.refused) {
            // A refusal of a frame is told as that part of the drawing; one without a frame as the
            // drawing's own.
            reasons.push_back(said(refusal.frame
                                       ? message_of(Id::split_part, shown,
                                                    kit::frame_subject(*refusal.frame), refusal.why)
                                       : message_of(Id::name_predicate, shown, refusal.why),
                                   asked.language));
        }
        return json_response(422, {{"done", Json::array()}, {"refused", reasons}});
    }
    // The drawing's name goes with the change, so undo knows which drawing its frames were made
    // of.
    if (auto failed = write(served, plan, ChangeKind::drawing, asked, *drawing)) {
        return *failed;
    }
    served.remember(asked.background);
    // The drawing as it was read is remembered once its frames are written, so the page can tell a
    // later save of it.
    served.drawing_made(plan.read.front());
    return json_response(
        200,
        {{"done",
          Json::array({said(kit::with_background(message_of(Id::studio_drawing_written,
                                                            plan.files.size(), shown, *plan.how),
                                                 plan.background),
                            asked.language)})},
         {"refused", Json::array()},
         {"notes", said(plan.notes, asked.language)}});
}

Response mirror(ServedFolder& served, std::size_t from, std::size_t to,
                const Confirmation& confirmation, const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    // A confirmation takes the plan kept by its question when the folder is unchanged; otherwise
    // the mirror is planned again.
    const kit::Plan plan =
        planned(served, confirmation, [&] { return kit::plan_mirror(served.folder(), from, to); });
    if (!plan.refused.empty()) {
        return json_response(422, {{"refused", said(refusals(plan), asked.language)}});
    }
    if (!confirmation.confirmed) {
        return replaces(served, plan, confirmation, asked.language);
    }
    if (auto failed = write(served, plan, ChangeKind::mirror, asked)) {
        return *failed;
    }
    return done(message_of(Id::studio_mirrored, messages::row_words(from), messages::row_words(to)),
                asked.language);
}

Response unify_palettes(ServedFolder& served, const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    const kit::Plan plan = kit::plan_unified_palette(served.folder());
    if (!plan.refused.empty()) {
        return json_response(422, {{"refused", said(refusals(plan), asked.language)}});
    }
    // Palettes already one write nothing and keep no change, yet the plan's sentence is still
    // answered as done.
    if (!plan.files.empty()) {
        if (auto failed = write(served, plan, ChangeKind::palette, asked)) {
            return *failed;
        }
    }
    return done(*plan.how, asked.language);
}

Response set_author(ServedFolder& served, std::string_view text, const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    const kit::Plan plan = kit::plan_author(served.folder(), text);
    if (!plan.refused.empty()) {
        return json_response(422, {{"refused", said(plan.refused.front().why, asked.language)}});
    }
    // Written here rather than through write(), because the author's change answers a changed
    // template as a missing author text with 422, and any other write error as a cannot-write on
    // the template.
    const Undo::Written written =
        served.undo().write(plan.files, ChangeKind::author, asked.action,
                            [&] { return kit::changed_since_read(served.folder(), plan.read); });
    if (written.not_kept) {
        return not_kept(*written.not_kept, asked.language);
    }
    if (auto changed = changed_meanwhile(written, asked.language)) {
        return *changed;
    }
    if (written.set.error == pet::FileError::changed) {
        return json_response(
            422, {{"refused",
                   said(message_of(Id::author_no_text, pet::kTemplateName), asked.language)}});
    }
    if (written.set.error) {
        return cannot_write(pet::kTemplateName, written.set.error, asked.language);
    }
    return done(message_of(Id::studio_author_written, messages::value(*plan.how)), asked.language);
}

Response pack(ServedFolder& served, const ChangeRequest& asked) {
    if (auto gone = folder_gone(served, asked.language)) {
        return *gone;
    }
    // The pet's file is kept for undo before the packing run starts; one that cannot be kept stops
    // the pack before anything is written.
    Undo::Step step(served.undo(), {std::string(pet::kPetName)}, ChangeKind::pack, asked.action);
    if (step.not_kept()) {
        return not_kept(*step.not_kept(), asked.language);
    }
    // Unlike petpack, the studio writes pet.ZRV only as a regular file: a
    // FIFO's open would hold every other request until it had a reader.
    // The pack is kept to undo, with the pet it wrote, before it replaces
    // the one there.
    pet::OutputOptions options{true, false, step.record(0)};
    // The step's check runs just before the new pack replaces the old one, so the step decides
    // whether the replacement goes ahead.
    options.before_commit = [&step] { return step.before_commit(); };
    const petpack::Outcome outcome = petpack::run_packer(served.folder(), options);
    const Json warnings = said(petpack::warning_messages(outcome), asked.language);
    // The pet's file is marked written only when the pack succeeded; otherwise the step is failed
    // with no files, and the answer is still 200, telling the failure in the page's words and
    // petpack's.
    if (outcome.packed()) {
        step.committed(0);
    } else {
        step.failed({});
        // The page's words for it, and petpack's own, as it prints it.
        return json_response(200,
                             {{"outcome", "failed"},
                              {"message", said(pack_failure(outcome), asked.language)},
                              {"petpack", said(*petpack::failure_message(outcome), asked.language)},
                              {"warnings", warnings}});
    }
    return json_response(
        200, {{"outcome", "done"},
              {"message", said(message_of(Id::studio_pack_done, outcome.size), asked.language)},
              {"size", outcome.size},
              {"warnings", warnings}});
}

Response undo(ServedFolder& served, Language language) {
    // A file undo could not write back is answered as a cannot-write on that file.
    const Undo::TakenBack taken = served.undo().take_back();
    if (taken.failed) {
        return cannot_write(taken.failed->name, taken.failed->error, language);
    }
    // Files put back come first, then files removed because the change had made them.
    std::vector<std::string> undone = taken.back;
    undone.insert(undone.end(), taken.gone.begin(), taken.gone.end());
    Json out = {{"undone", undone}};
    // With nothing to name the undone change by, only the list of files is answered, with no
    // sentences.
    if (!taken.what) {
        return json_response(200, out);
    }
    std::vector<Message> told;
    if (!taken.back.empty()) {
        told.push_back(message_of(Id::studio_undone_back, kit::listed(taken.back),
                                  taken.back.size(), *taken.what));
    }
    if (!taken.gone.empty()) {
        told.push_back(message_of(Id::studio_undone_gone, kit::listed(taken.gone),
                                  taken.gone.size(), *taken.what));
    }
    out["said"] = said(told, language);
    // Files undo left as they are are told separately, so the user knows they were not undone.
    if (!taken.kept.empty()) {
        out["kept"] = said(message_of(Id::studio_undo_kept, kit::listed(taken.kept)), language);
    }
    return json_response(200, out);
}

Response choose_language(ServedFolder& served, Language language) {
    // Any language but Japanese is remembered as "en".
    const std::string name = language == Language::japanese ? "ja" : "en";
    served.undo().choices().remember_language(name);
    return json_response(200, {{"language", name}});
}

Response choose_follow(ServedFolder& served, bool on) {
    served.undo().choices().remember_follow(on);
    return json_response(200, {{"follow", on}});
}

// Problems reading the frames, and for a GIF any reason it cannot be made, are refused with 422
// before anything is encoded.
Response animation(const ServedFolder& served, std::optional<std::size_t> row, std::size_t fps,
                   std::size_t scale, bool gif, Language language) {
    const kit::Animation animation = kit::read_animation(served.folder(), row);
    if (!animation.problems.empty()) {
        return json_response(422, {{"refused", said(animation.problems, language)}});
    }
    if (gif) {
        if (auto refusal = kit::gif_refusal(animation)) {
            return json_response(422, {{"refused", Json::array({said(*refusal, language)})}});
        }
    }
    Response response;
    response.content_type = gif ? "image/gif" : "image/png";
    // The whole animation is gathered in the response's body; the sink never fails, so only the
    // encoder can.
    const auto sink = [&response](std::string_view part) {
        response.body += part;
        return std::error_code();
    };
    // An encoder that fails is answered as an input/output error writing "animation", and any
    // bytes it already gave are dropped with the response.
    if (gif ? kit::write_gif(animation, fps, scale, sink)
            : kit::write_apng(animation, fps, scale, sink)) {
        return cannot_write("animation", std::make_error_code(std::errc::io_error), language);
    }
    return response;
}

}  // namespace studio
