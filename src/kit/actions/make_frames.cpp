/*
 * Plans the studio's frame making from pictures that stand beside the frames, or from one drawing
 * file. plan_make_frames walks every frame index and picks those to make, either from the list or,
 * with no list, by timestamp through picture_newer. It records each read with its stamp and
 * content digest and then hands the pictures to plan_frames. Its own refusals and reads are placed
 * ahead of what plan_frames returns. plan_drawing_frames reads the drawing whole and passes it to
 * plan_split as a sheet that is not JSON.
 */
#include "kit/actions/make_frames.hpp"

#include <algorithm>
#include <utility>

#include "format/layout.hpp"
#include "kit/actions/frame.hpp"
#include "kit/actions/split.hpp"
#include "kit/check.hpp"
#include "kit/import.hpp"
#include "kit/phrases.hpp"
#include "messages/text.hpp"

namespace kit {

bool picture_newer(const pet::Folder& folder, std::size_t frame, const std::string& picture) {
    const pet::Stamp made = folder.stamp(pet::frame_file(frame));
    const pet::Stamp drawn = folder.stamp(picture);
    // A missing frame always waits to be made. A missing picture beside an existing frame never
    // does, and equal stamps do not count as newer.
    return !made.exists() || (drawn.exists() && drawn.modified > made.modified);
}

Plan plan_make_frames(const pet::Folder& folder, const std::vector<std::size_t>& frames,
                      const std::optional<pet::Colour>& named, const BackgroundQuestion& ask) {
    const FramePictures beside = frame_pictures(folder);
    std::vector<Refusal> refused;
    std::vector<FileRead> read;
    std::vector<PictureToFrame> pictures;
    // The loop covers every frame index, not the list, so a listed frame with no picture can be
    // refused. Listed numbers at or past kFrameCount match nothing and are passed over without a
    // word.
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        const bool listed = std::find(frames.begin(), frames.end(), frame) != frames.end();
        if (!beside[frame]) {
            if (listed) {
                refused.push_back({{},
                                   std::nullopt,
                                   message_of(Id::studio_no_picture_beside, frame_subject(frame))});
            }
            continue;
        }
        const std::string& name = *beside[frame];
        // An empty list means frames are made only where the picture is newer. A non-empty list
        // means exactly the listed frames are made, whatever their stamps.
        if (frames.empty() ? picture_newer(folder, frame, name) : listed) {
            const std::string target(pet::frame_file(frame));
            // The read is noted even when the picture cannot be read; a digest is added only once
            // its bytes are in hand.
            read.push_back({name, folder.stamp(name), std::nullopt, target});
            GivenFile picture{messages::shown_utf8(name), std::nullopt, {}};
            picture.bytes = read_picture_file(folder, name, picture.why_not);
            if (picture.bytes) {
                read.back().digest = content_digest(*picture.bytes);
            }
            pictures.push_back({std::move(picture), target});
        }
    }
    Plan plan = plan_frames(folder, pictures, named, ask);
    // Frames refused for a missing picture come first, before the refusals from plan_frames.
    plan.refused.insert(plan.refused.begin(), refused.begin(), refused.end());
    plan.read.insert(plan.read.begin(), read.begin(), read.end());
    return plan;
}

Plan plan_drawing_frames(const pet::Folder& folder, const std::string& drawing,
                         const std::optional<pet::Colour>& named, const BackgroundQuestion& ask) {
    FileRead read{drawing, folder.stamp(drawing), std::nullopt, {}};
    // json is false, so plan_split goes the plain-sheet way and never calls the empty
    // picture_named.
    SheetToSplit sheet{{messages::shown_utf8(drawing), std::nullopt, {}}, false, nullptr};
    sheet.file.bytes = read_picture_file(folder, drawing, sheet.file.why_not);
    if (sheet.file.bytes) {
        read.digest = content_digest(*sheet.file.bytes);
    }
    Plan plan = plan_split(folder, sheet, std::nullopt, named, ask);
    // The drawing's read goes first, ahead of any reads plan_split noted.
    plan.read.insert(plan.read.begin(), std::move(read));
    return plan;
}

}  // namespace kit
