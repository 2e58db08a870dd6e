#include "pack/frames.hpp"

#include <algorithm>

#include "files/input.hpp"

namespace petpack {

using namespace pet;
namespace {

bool write_buffer(std::size_t size, std::FILE* output) {
    return std::fwrite(transfer_buffer.data(), size, 1, output) == 1;
}

// Copies the payload of one frame image: the bytes after its bitmap file
// header. A short image leaves 00 in the bytes it does not supply, so every
// record keeps its full length.
Status copy_payload(std::FILE* image, std::FILE* output) {
    if (!read_block(image, transfer_buffer.data(), kImageHeaderSize)) {
        return Status::frame_missing;
    }
    for (std::size_t done = 0; done < kPayloadSize; done += kBlockSize) {
        const std::size_t size = std::min(kBlockSize, kPayloadSize - done);
        if (!read_block(image, transfer_buffer.data(), size)) {
            return Status::frame_missing;
        }
        if (!write_buffer(size, output)) {
            return Status::write_failed;
        }
    }
    return Status::packed;
}

}  // namespace

Outcome pack_frames(std::FILE* template_stream, std::FILE* output) {
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        if (frame != 0 && !read_block(template_stream, transfer_buffer.data(), kPrefixSize)) {
            return {Status::template_unreadable};
        }
        if (!write_buffer(kPrefixSize, output)) {
            return {Status::write_failed};
        }
        std::FILE* image = open_input(std::string(frame_file(frame)));
        if (image == nullptr) {
            return {Status::frame_missing, frame};
        }
        const Status status = copy_payload(image, output);
        std::fclose(image);
        if (status != Status::packed) {
            return {status, frame};
        }
    }
    return {};
}

}  // namespace petpack
