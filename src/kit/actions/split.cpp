/*
 * Plans writing the frames held in one picture, or in an Aseprite JSON sheet and the picture it
 * names. The file is read once, and any failure in reading, judging or decoding returns a plan
 * with a single refusal naming its source. The picture is then split over the named colour. If the
 * split fails only for want of a background, the question is asked once and the split is tried
 * again over the answer. A failed split lists its whole-sheet and per-frame refusals. A successful
 * one writes its frames in frame order and passes on its text and notes.
 */
#include "kit/actions/split.hpp"

#include <algorithm>
#include <utility>

#include "kit/aseprite.hpp"
#include "kit/phrases.hpp"
#include "kit/split.hpp"

namespace kit {

Plan plan_split(const pet::Folder& folder, const SheetToSplit& sheet,
                std::optional<std::size_t> row, const std::optional<pet::Colour>& named,
                const BackgroundQuestion& ask) {
    Plan plan;
    // The lambda moves the plan out as its return value, so each call to it must be returned at
    // once.
    const auto refuse = [&plan](std::string source, Message why) {
        plan.refused.push_back({std::move(source), std::nullopt, std::move(why)});
        return std::move(plan);
    };
    if (!sheet.file.bytes) {
        return refuse(sheet.file.shown, sheet.file.why_not);
    }
    // The picture is read once, then split over the colour named; where its
    // parts want a colour, over the one the question gives.
    std::optional<AsepriteSheet> aseprite;
    PictureRead read;
    // The JSON way runs in a fixed order: parse the sheet, fetch the picture it names, judge the
    // sheet against `row`, then read the picture with the sheet.
    if (sheet.json) {
        AsepriteRead json = read_aseprite(*sheet.file.bytes);
        if (!json.sheet) {
            return refuse(sheet.file.shown, std::move(json.refusal));
        }
        aseprite = std::move(json.sheet);
        const GivenFile picture = sheet.picture_named(aseprite->image);
        if (!picture.bytes) {
            return refuse(picture.shown, picture.why_not);
        }
        if (auto refusal = judge_aseprite(*aseprite, row)) {
            return refuse(sheet.file.shown, std::move(*refusal));
        }
        read = read_aseprite_picture(*aseprite, *picture.bytes);
    } else {
        read = read_sheet(*sheet.file.bytes, row);
    }
    if (!read.picture) {
        return refuse(sheet.file.shown, std::move(read.refusal));
    }
    const auto split_over = [&](const std::optional<pet::Colour>& colour) {
        // Both ways split the same picture that was read once. Only the splitter changes, and
        // split_aseprite also gets the parsed sheet.
        return aseprite ? split_aseprite(*aseprite, *read.picture, colour, row)
                        : split_picture(*read.picture, colour, row);
    };
    Split split = split_over(named);
    // The question is asked only when the first split failed, it wants a background, and no colour
    // was named. The answer is kept in plan.background.
    if (!split.done() && split.wants_background && !named) {
        plan.background = ask ? ask() : std::nullopt;
        if (!plan.background) {
            plan.wanting_background.push_back(sheet.file.shown);
            return plan;
        }
        split = split_over(plan.background->colour);
    }
    // Refusals of the whole sheet come first and carry no frame; refusals of parts follow, each
    // with its frame.
    if (!split.done()) {
        for (Message& refusal : split.text) {
            plan.refused.push_back({sheet.file.shown, std::nullopt, std::move(refusal)});
        }
        for (auto& [frame, refusal] : split.refused_parts) {
            plan.refused.push_back({sheet.file.shown, frame, std::move(refusal)});
        }
        return plan;
    }
    // The split may hand frames back in any order; sorting by frame number makes the writes go in
    // frame order.
    std::sort(split.frames.begin(), split.frames.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, picture] : split.frames) {
        plan.writes(folder, std::string(pet::frame_file(frame)), pet::encode_frame(picture));
    }
    // Plan::how takes the first text of the successful split.
    plan.how = split.text.front();
    plan.notes = std::move(split.notes);
    return plan;
}

}  // namespace kit
