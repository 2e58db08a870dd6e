/*
 * Reads and judges the headers of frame images and payloads, and builds the standard headers a
 * frame is written with. read_info_header turns whatever bytes are present into an InfoHeader,
 * with 0 for each field the bytes do not wholly reach. judge_info_header checks only fields whose
 * bytes were there. judge_frame_image wraps that with the file header's signature, the pixel
 * offset and the file's real size, pushing faults in the order of FrameFault::Kind.
 */
#include "format/frame_header.hpp"

#include <algorithm>

#include "format/little_endian.hpp"

namespace pet {
namespace {

using namespace bitmap_field;
using Kind = FrameFault::Kind;

constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// The information header's faults, for the fields the bytes reach.
void judge_info_header(const InfoHeader& info, FrameFaults& faults) {
    // Fewer than 4 bytes leave even the size field incomplete, so nothing is judged.
    if (info.available < kWidth) {
        return;
    }
    if (info.size != kInfoHeaderSize) {
        // A larger header (V4, V5) would move the colour table; a smaller one
        // lays out its fields otherwise, so they are not judged.
        faults.push_back({Kind::info_header_size, info.size});
        // A 108-byte header still opens with the 40-byte fields and is judged on; a 12-byte OS/2
        // header stops here.
        if (info.size < kInfoHeaderSize) {
            return;
        }
    }
    // Width and height are judged together, and only once the height's 4 bytes, ending at byte 12,
    // are there.
    if (info.available >= kHeight + 4) {
        if (info.width != static_cast<std::int32_t>(kImageWidth)) {
            faults.push_back({Kind::width, info.width});
        }
        if (info.height != static_cast<std::int32_t>(kImageHeight)) {
            faults.push_back({Kind::height, info.height});
        }
    }
    if (info.available >= kPlanes + 2 && info.planes != 1) {
        faults.push_back({Kind::planes, info.planes});
    }
    if (info.available >= kBitsPerPixel + 2 && info.bits_per_pixel != kFrameBitsPerPixel) {
        faults.push_back({Kind::bits_per_pixel, info.bits_per_pixel});
    }
    if (info.available >= kCompression + 4 && info.compression != 0) {
        faults.push_back({Kind::compression, info.compression});
    }
    // A count of 0 means all the colours the depth can index: 256 here.
    if (info.available >= kColoursUsed + 4 && info.colours_used != 0 &&
        info.colours_used != kColourCount) {
        faults.push_back({Kind::colour_count, info.colours_used});
    }
}

}  // namespace

InfoHeader read_info_header(std::string_view bytes) {
    InfoHeader info;
    // A slice shorter than 40 bytes, say 10, yields size and width; height and later fields stay
    // 0, and the available guards keep those zeros from being judged.
    info.available = std::min(bytes.size(), kInfoHeaderSize);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto field32 = [&](std::size_t at) {
        return at + 4 <= info.available ? load_le32(data + at) : 0;
    };
    const auto field16 = [&](std::size_t at) {
        return at + 2 <= info.available ? load_le16(data + at) : std::uint16_t{0};
    };
    info.size = field32(kInfoSize);
    info.width = static_cast<std::int32_t>(field32(kWidth));
    info.height = static_cast<std::int32_t>(field32(kHeight));
    info.planes = field16(kPlanes);
    info.bits_per_pixel = field16(kBitsPerPixel);
    info.compression = field32(kCompression);
    info.colours_used = field32(kColoursUsed);
    return info;
}

FrameFaults judge_frame_image(std::string_view first_bytes, std::uint64_t file_size) {
    FrameFaults faults;
    // Bytes past the 54-byte frame header are ignored; with a shorter slice, each check below runs
    // only where its field's bytes are present.
    const std::string_view header = first_bytes.substr(0, kFrameHeaderSize);
    const auto* data = reinterpret_cast<const unsigned char*>(header.data());
    if (header.size() >= kSignature + kBitmapSignatureSize &&
        header.substr(kSignature, kBitmapSignatureSize) != kBitmapSignature) {
        faults.push_back({Kind::signature, load_le16(data + kSignature)});
    }
    if (header.size() > kImageHeaderSize) {
        judge_info_header(read_info_header(header.substr(kImageHeaderSize)), faults);
    }
    if (header.size() >= kPixelOffset + 4) {
        const std::uint32_t offset = load_le32(data + kPixelOffset);
        if (offset != kPixelDataOffset) {
            faults.push_back({Kind::pixel_offset, offset});
        }
    }
    // Only a file shorter than 5,174 bytes is a fault here; the header's own file-size field is
    // not read, and a longer file passes.
    if (file_size < kImageFileSize) {
        faults.push_back({Kind::file_size, static_cast<std::int64_t>(file_size)});
    }
    return faults;
}

FrameFaults judge_payload(std::string_view payload) {
    FrameFaults faults;
    judge_info_header(read_info_header(payload), faults);
    return faults;
}

std::array<unsigned char, kImageHeaderSize> standard_file_header() {
    // Value-initialised, so both reserved fields stay 0.
    std::array<unsigned char, kImageHeaderSize> header{};
    std::copy_n(kBitmapSignature, kBitmapSignatureSize, header.begin() + kSignature);
    store_le32(header.data() + kFileSize, kImageFileSize);
    store_le32(header.data() + kPixelOffset, kPixelDataOffset);
    return header;
}

std::array<unsigned char, kInfoHeaderSize> standard_info_header() {
    // Zero-initialised, so compression and colours important stay 0.
    std::array<unsigned char, kInfoHeaderSize> header{};
    store_le32(header.data() + kInfoSize, kInfoHeaderSize);
    store_le32(header.data() + kWidth, kImageWidth);
    store_le32(header.data() + kHeight, kImageHeight);  // positive: rows bottom-up
    store_le16(header.data() + kPlanes, 1);
    store_le16(header.data() + kBitsPerPixel, kFrameBitsPerPixel);
    store_le32(header.data() + kPixelSize, kPixelDataSize);
    store_le32(header.data() + kResolution, kPixelsPerMetre);
    store_le32(header.data() + kResolution + 4, kPixelsPerMetre);
    store_le32(header.data() + kColoursUsed, kColourCount);
    return header;
}

}  // namespace pet
