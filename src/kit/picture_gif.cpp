// A GIF, read by the kit's own decoder: the size of its screen and the count
// of its images are judged from its blocks before any pixel is decoded, and
// each image it is read for is decoded straight into the frame it shows in.
#include <iterator>
#include <vector>

#include "kit/gif_decoder.hpp"
#include "kit/picture_formats.hpp"

namespace kit::formats {
namespace {

using messages::Id;
using messages::message_of;

messages::Message refusal_of(gif::Fault fault, const gif::Layout& layout,
                             const gif::ImageBlock& image) {
    switch (fault) {
        case gif::Fault::cut_short:
            return message_of(Id::picture_cut_short);
        case gif::Fault::past_table:
            return message_of(Id::picture_bad_index);
        case gif::Fault::larger_than_screen:
            return message_of(Id::picture_gif_frame_larger, image.width, image.height, layout.width,
                              layout.height);
        case gif::Fault::damaged:
            break;
    }
    return message_of(Id::picture_damaged);
}

}  // namespace

PictureRead read_gif(std::string_view file, const SizeRule& rule, FramesWanted frames) {
    std::optional<gif::Layout> layout = gif::read_layout(file, 1);
    if (!layout) {
        return refused(unreadable());
    }
    const std::size_t count = layout->image_count;
    if (auto refusal = judge_size(static_cast<std::int64_t>(layout->width),
                                  static_cast<std::int64_t>(layout->height), count, rule)) {
        return refused(std::move(*refusal));
    }
    if (frames == FramesWanted::all && count > 1) {
        layout = gif::read_layout(file, count);
    }
    std::vector<Image> shown;
    if (auto fault = gif::play(*layout, shown)) {
        return refused(refusal_of(*fault, *layout, layout->images[shown.size()]));
    }
    SourcePicture picture;
    picture.kind = SourcePicture::Kind::gif;
    picture.image = std::move(shown.front());
    picture.later_frames.assign(std::make_move_iterator(shown.begin() + 1),
                                std::make_move_iterator(shown.end()));
    picture.frame_count = count;
    return {std::move(picture), {}};
}

}  // namespace kit::formats
