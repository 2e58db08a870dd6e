/*
 * Plans rewriting every frame with a single shared palette. It first reads all kFrameCount frames
 * and stops with their refusals if any is missing or not right. one_palette_of_frames then works
 * out the shared palette, and may report an entry 0 colour the frames share. Each frame is
 * remapped with in_one_palette, and only those that actually change are written. Plan::how reports
 * how many frames changed, or that the frames already shared one palette.
 */
#include "kit/actions/palette.hpp"

#include <string>
#include <utility>
#include <vector>

#include "format/layout.hpp"
#include "kit/frames.hpp"
#include "kit/palette.hpp"
#include "kit/phrases.hpp"

namespace kit {

using pet::kColourCount;
using pet::kFrameCount;

Plan plan_unified_palette(const pet::Folder& folder) {
    Plan plan;
    std::vector<pet::Picture> pictures;
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        plan.reads(folder, pet::frame_file(frame));
        FolderFrame read = read_good_frame(folder, frame);
        if (read.picture) {
            pictures.push_back(std::move(*read.picture));
        } else {
            plan.refused.push_back({{}, frame, std::move(read.fault)});
        }
    }
    // Nothing is worked out unless all frames were read, so that `pictures[frame]` below lines up
    // with frame numbers.
    if (!plan.refused.empty()) {
        return plan;
    }
    std::optional<CommonEntry0> entry0;
    const OnePalette one = one_palette_of_frames(pictures, entry0);
    // When the palette is already shared, nothing is written and no refusal is added.
    if (one.shared) {
        plan.how = message_of(Id::palette_already_one, kFrameCount);
        return plan;
    }
    if (!one.fits) {
        plan.refused.push_back(
            {{},
             std::nullopt,
             message_of(Id::palette_unify_too_many, kFrameCount, one.colours, kColourCount)});
        return plan;
    }
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        const pet::Picture moved = in_one_palette(pictures[frame], one, frame);
        // A frame is written only if its palette or its pixels differ, so plan.files.size() below
        // counts just the frames that changed.
        if (moved.palette != pictures[frame].palette || moved.pixels != pictures[frame].pixels) {
            plan.writes(folder, std::string(pet::frame_file(frame)), pet::encode_frame(moved));
        }
    }
    // entry0 is filled by one_palette_of_frames through its out-parameter. The message differs
    // depending on whether the frames have an entry 0 colour in common.
    plan.how = entry0 ? message_of(Id::palette_unified, plan.files.size(), one.colours,
                                   colour_text(entry0->colour), entry0->frames, kFrameCount)
                      : message_of(Id::palette_unified_no_entry0, plan.files.size(), one.colours);
    return plan;
}

}  // namespace kit
