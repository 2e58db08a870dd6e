/*
 * Plans mirroring one direction's row of frames onto another. It reads each step's frame in the
 * `from` row, reverses every pixel row, and writes the result to the same step in the `to` row. If
 * any frame is refused, every planned write is dropped, so the row is written whole or not at all.
 */
#include "kit/actions/mirror.hpp"

#include <algorithm>
#include <string>

#include "format/layout.hpp"
#include "kit/frames.hpp"

namespace kit {

using pet::kImageWidth;
using pet::kStepsPerRow;

pet::Picture flipped(const pet::Picture& picture) {
    pet::Picture out = picture;
    // This steps one image width at a time, so it relies on the pixel count being a whole number
    // of rows.
    for (auto row = out.pixels.begin(); row != out.pixels.end(); row += kImageWidth) {
        std::reverse(row, row + kImageWidth);
    }
    return out;
}

Plan plan_mirror(const pet::Folder& folder, std::size_t from, std::size_t to) {
    Plan plan;
    for (std::size_t step = 0; step < kStepsPerRow; ++step) {
        // With four steps a row, from = 2 reads frames 8 to 11, and to = 3 writes them as frames
        // 12 to 15.
        const std::size_t frame = from * kStepsPerRow + step;
        plan.reads(folder, pet::frame_file(frame));
        FolderFrame read = read_good_frame(folder, frame);
        if (!read.picture) {
            plan.refused.push_back({{}, frame, std::move(read.fault)});
            continue;
        }
        plan.writes(folder, std::string(pet::frame_file(to * kStepsPerRow + step)),
                    pet::encode_frame(flipped(*read.picture)));
    }
    // The reads and refusals stay in the plan; only the writes are dropped.
    if (!plan.refused.empty()) {
        plan.files.clear();
        plan.replaces.clear();
    }
    return plan;
}

}  // namespace kit
