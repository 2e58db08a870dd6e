/*
 * Turns each given picture into a frame image, written under its target name, and collects in one
 * Plan what was made, what was refused and what waits for a background. Each picture is read once
 * and imported over the named colour. The background question is asked at most once for the whole
 * list, and its answer is reused for every later picture that needs one.
 */
#include "kit/actions/frame.hpp"

#include <utility>

#include "kit/import.hpp"
#include "kit/phrases.hpp"

namespace kit {

Plan plan_frames(const pet::Folder& folder, const std::vector<PictureToFrame>& pictures,
                 const std::optional<pet::Colour>& named, const BackgroundQuestion& ask) {
    Plan plan;
    // This has three states. Empty means not asked yet. An empty inner value means it was asked
    // and gave no colour. Otherwise it holds the answer.
    std::optional<std::optional<Background>> answered;
    for (const auto& [picture, target] : pictures) {
        if (!picture.bytes) {
            plan.refused.push_back({picture.shown, std::nullopt, picture.why_not});
            continue;
        }
        const PictureRead read = read_picture(*picture.bytes, judge_frame_size);
        if (!read.picture) {
            plan.refused.push_back({picture.shown, std::nullopt, read.refusal});
            continue;
        }
        Imported imported = import_picture(*read.picture, named);
        bool over_background = false;
        // The question is put only where a colour alone stands in the way and none was named.
        if (!imported.picture && imported.wants_background && !named) {
            if (!answered) {
                // With no question to ask, the answer counts as none, so such pictures wait in
                // wanting_background.
                answered = ask ? ask() : std::nullopt;
                plan.background = *answered;
            }
            if (!*answered) {
                plan.wanting_background.push_back(picture.shown);
                continue;
            }
            // The second import uses the answered colour. over_background is true only if that
            // import produced a picture.
            imported = import_picture(*read.picture, (*answered)->colour);
            over_background = imported.picture.has_value();
        }
        if (!imported.picture) {
            plan.refused.push_back({picture.shown, std::nullopt, std::move(imported.text)});
            continue;
        }
        plan.writes(folder, target, pet::encode_frame(*imported.picture));
        plan.made.push_back({target, picture.shown, std::move(imported.text), over_background});
    }
    return plan;
}

}  // namespace kit
