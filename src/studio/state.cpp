/*
 * Builds what the page shows of the served folder: its state as JSON, and each good frame as a
 * PNG. `state` judges the folder against one reading of the pictures beside its frames. It then
 * adds each frame's verdict, findings and whether its picture waits to be made, along with the
 * undo summary, background, template, drawing and the undo journal's choices. `frame_png` reads
 * one good frame and spells its palette indices out as opaque colours before encoding.
 */
#include "studio/state.hpp"

#include "format/layout.hpp"
#include "kit/actions/make_frames.hpp"
#include "kit/check.hpp"
#include "kit/frames.hpp"
#include "kit/phrases.hpp"
#include "kit/png_writer.hpp"
#include "messages/text.hpp"
#include "studio/answer.hpp"
#include "studio/watch.hpp"

namespace studio {
namespace {

using messages::Id;
using messages::message_of;

// Missing breaks out of the switch to the return below, so any value other than good or bad is
// named "missing".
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

// A value, or null where there is none.
template <typename Value>
Json or_null(const std::optional<Value>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Response state(const ServedFolder& served, messages::Language language) {
    const pet::Folder& folder = served.folder();
    // The pictures are read once, so the report and every frame's "source" and "source_newer" rest
    // on the same list.
    const kit::FramePictures pictures = served.pictures();
    const kit::FolderReport report = kit::judge_folder(folder, pictures);
    const Undo::Summary undo = served.undo().summary();
    const auto background = served.background();
    Json frames = Json::array();
    std::size_t waiting = 0;
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        const kit::InputReport& input = report.frames[frame];
        const std::string_view name = pet::frame_file(frame);
        // A frame counts as waiting only where a picture stands beside it; for example, newer
        // pictures beside two frames give "waiting" 2.
        const bool newer = pictures[frame] && served.picture_waiting(frame, *pictures[frame]);
        waiting += newer ? 1 : 0;
        frames.push_back(
            {{"frame", frame},
             {"name", std::string(name)},
             {"row", std::string(pet::kRowNames[frame / pet::kStepsPerRow])},
             {"verdict", verdict_name(input.verdict)},
             {"version", version(folder, name)},
             {"source", or_null(pictures[frame])},
             {"source_newer", newer},
             {"findings", said(input.findings, language)},
             {"note", report.notes[frame] ? said(*report.notes[frame], language) : Json(nullptr)}});
    }
    // "drawing" starts as null and is filled in below only where the report names a drawing file.
    Json out = {
        {"marker", marker(served)},
        {"folder", served.name()},
        {"undo", undo.steps},
        {"undo_next", undo.next ? said(*undo.next, language) : Json(nullptr)},
        {"background", background ? Json(kit::colour_hex(background->colour)) : Json(nullptr)},
        {"template",
         {{"verdict", verdict_name(report.template_report.verdict)},
          // Where there is none, one line says where it comes from, rather
          // than "missing" beside the verdict that says so already.
          {"findings", report.template_report.verdict == kit::Verdict::missing
                           ? Json::array({said(message_of(Id::studio_no_template), language)})
                           : said(report.template_report.findings, language)},
          {"author", or_null(report.author_text)}}},
        {"frames", frames},
        {"waiting", waiting},
        {"drawing", nullptr},
        {"follow", served.undo().choices().follow()},
        {"language", or_null(served.undo().choices().language())}};
    if (report.drawing) {
        out["drawing"] = {{"name", *report.drawing},
                          {"newer", served.drawing_waiting(*report.drawing)},
                          {"version", version(folder, *report.drawing)}};
    }
    // The key is left out entirely, rather than set to null, unless a journal was set aside.
    if (const auto& aside = served.journal_set_aside()) {
        out["journal_set_aside"] =
            said(message_of(Id::studio_journal_set_aside, messages::shown_path(*aside)), language);
    }
    return json_response(200, out);
}

std::optional<std::string> frame_png(const ServedFolder& served, std::size_t frame) {
    const kit::FolderFrame read = kit::read_good_frame(served.folder(), frame);
    // Where the frame is missing or not good, there is no picture, and the caller decides the
    // answer.
    if (!read.picture) {
        return std::nullopt;
    }
    kit::Image shown;
    shown.width = pet::kImageWidth;
    shown.height = pet::kImageHeight;
    // Each pixel is an index into the frame's palette; alpha is always 255, so the PNG has no
    // transparency.
    for (const std::uint8_t index : read.picture->pixels) {
        const pet::Colour& colour = read.picture->palette[index];
        shown.pixels.push_back({colour.red, colour.green, colour.blue, 255});
    }
    return kit::encode_png(shown);
}

}  // namespace studio
