/*
 * Builds short hex strings the page can poll to notice change. Each file's stamp (its number,
 * size, modified and changed times) is mixed into a Digest, and an absent file mixes all bits set
 * instead. version() digests one file. marker() also digests the pet's files, the pictures beside
 * the frames, the drawing beside the folder and the count of undo steps, so a save, a new picture
 * or drawing, or an undo moves it.
 */
#include "studio/watch.hpp"

#include <cstdint>

#include "format/layout.hpp"
#include "kit/check.hpp"
#include "studio/digest.hpp"

namespace studio {
namespace {

void mix(Digest& digest, const pet::Stamp& stamp) {
    if (!stamp.exists()) {
        digest.mix(~std::uint64_t{0});
        return;
    }
    for (const std::uint64_t value :
         {stamp.number, stamp.size, static_cast<std::uint64_t>(stamp.modified),
          static_cast<std::uint64_t>(stamp.changed)}) {
        digest.mix(value);
    }
}

}  // namespace

std::string version(const pet::Folder& folder, std::string_view name) {
    Digest digest;
    mix(digest, folder.stamp(name));
    return digest.hex();
}

std::string marker(const ServedFolder& served) {
    Digest digest;
    for (const std::string_view name : pet::file_names) {
        mix(digest, served.folder().stamp(name));
    }
    // A picture saved again beside its frame shows too.
    for (const auto& picture : served.pictures()) {
        if (picture) {
            mix(digest, served.folder().stamp(*picture));
        } else {
            // A frame with no picture still mixes a value, which keeps later pictures in their
            // positions, so a picture moving between frames changes the marker.
            digest.mix(std::uint64_t{0});
        }
    }
    // So does the drawing the frames are made of, saved again or another.
    if (const auto drawing = kit::drawing_beside(served.folder())) {
        digest.mix(*drawing);
        mix(digest, served.folder().stamp(*drawing));
    } else {
        digest.mix(std::uint64_t{0});
    }
    digest.mix(served.undo().summary().steps);
    return digest.hex();
}

}  // namespace studio
