// An Aseprite sheet's JSON, as Aseprite exports it beside its picture: the
// picture's name ("meta.image", which may name the folder it was written
// to as well), each frame's place in it ("frames", a hash by file name or an
// array, in order), and the tags that name a run of frames
// ("meta.frameTags"). A trimmed frame lies in the picture without its
// see-through border; "spriteSourceSize" says where it sat in the frame of
// "sourceSize" it was cut from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/direction_tags.hpp"
#include "messages/message.hpp"

namespace kit {

struct AsepriteFrame {
    std::size_t x = 0;  // in the picture
    std::size_t y = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t source_width = 0;  // of the frame it was cut from
    std::size_t source_height = 0;
    std::size_t at_x = 0;  // where it sat in that frame
    std::size_t at_y = 0;
};

struct AsepriteSheet {
    // The picture's file name, read beside the JSON: the last part of
    // "meta.image", whose folder is never followed.
    std::string image;
    std::string image_as_named;  // "meta.image" whole
    std::vector<AsepriteFrame> frames;
    DirectionTags tags;
};

struct AsepriteRead {
    std::optional<AsepriteSheet> sheet;
    messages::Message refusal;  // the words that follow the JSON's name
};

AsepriteRead read_aseprite(std::string_view text);

// Whether a file is JSON rather than a picture: its first byte, after any
// white space, opens an object.
bool is_json(std::string_view bytes);

}  // namespace kit
