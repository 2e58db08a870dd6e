/*
 * Reads each of a row's frames, flips each picture's rows of pixel indices, and queues its encoded
 * bytes under the matching frame name of the target row. If any frame cannot be read, every file
 * is dropped; otherwise the targets already on disk are noted.
 */
#include "kit/mirror.hpp"

#include <algorithm>
#include <filesystem>

#include "format/layout.hpp"
#include "kit/frames.hpp"
#include "kit/words.hpp"

namespace kit {

using pet::kImageWidth;
using pet::kStepsPerRow;

pet::Picture flipped(const pet::Picture& picture) {
    pet::Picture out = picture;
    for (auto row = out.pixels.begin(); row != out.pixels.end(); row += kImageWidth) {
        std::reverse(row, row + kImageWidth);
    }
    return out;
}

Mirrored mirror_row(const pet::Folder& folder, std::size_t from, std::size_t to) {
    Mirrored mirrored;
    std::vector<std::filesystem::path> targets;
    for (std::size_t step = 0; step < kStepsPerRow; ++step) {
        Message why_not;
        const auto picture = read_folder_frame(folder, from * kStepsPerRow + step, why_not);
        if (!picture) {
            mirrored.problems.push_back(std::move(why_not));
            continue;
        }
        const std::string name(pet::frame_file(to * kStepsPerRow + step));
        targets.push_back(folder.path() / name);
        // The lambda holds the encoded bytes by value, so writing later needs neither the picture
        // nor the folder.
        mirrored.files.push_back({name, [bytes = pet::encode_frame(flipped(*picture))](
                                            pet::OutputFile& out) { return out.write(bytes); }});
    }
    if (!mirrored.problems.empty()) {
        mirrored.files.clear();
        return mirrored;
    }
    for (const std::size_t index : pet::already_there(targets)) {
        // The indices from already_there point into targets, which lines up with files because
        // both grew together.
        mirrored.existing.push_back(mirrored.files[index].name);
    }
    return mirrored;
}

}  // namespace kit
