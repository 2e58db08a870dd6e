#include "format/frame_header.hpp"

#include <algorithm>

#include "format/little_endian.hpp"

namespace petpack {
namespace {

// Offsets of the fields, in the file header and in the information header.
constexpr std::size_t kSignatureAt = 0;
constexpr std::size_t kFileSizeAt = 2;
constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kInfoSizeAt = 0;
constexpr std::size_t kWidthAt = 4;
constexpr std::size_t kHeightAt = 8;
constexpr std::size_t kPlanesAt = 12;
constexpr std::size_t kBitsAt = 14;
constexpr std::size_t kCompressionAt = 16;
constexpr std::size_t kPixelSizeAt = 20;
constexpr std::size_t kResolutionAt = 24;
constexpr std::size_t kColoursUsedAt = 32;
static_assert(kColoursUsedAt + 8 == kInfoHeaderSize);

constexpr char kSignature[] = "BM";
constexpr std::uint16_t kBitsPerPixel = 8;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

std::string quoted_signature(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
        }
    }
    return "\"" + text + "\"";
}

// The names of the information headers a bitmap may have, by their size.
std::string header_name(std::uint32_t size) {
    switch (size) {
        case 12:
            return " (OS/2 1.x BITMAPCOREHEADER)";
        case 16:
        case 64:
            return " (OS/2 2.x)";
        case 40:
            return " (BITMAPINFOHEADER)";
        case 52:
            return " (BITMAPV2INFOHEADER)";
        case 56:
            return " (BITMAPV3INFOHEADER)";
        case 108:
            return " (BITMAPV4HEADER)";
        case 124:
            return " (BITMAPV5HEADER)";
        default:
            return "";
    }
}

std::string compression_name(std::uint32_t compression) {
    switch (compression) {
        case 1:
            return " (RLE8)";
        case 2:
            return " (RLE4)";
        case 3:
            return " (bit fields)";
        case 4:
            return " (JPEG)";
        case 5:
            return " (PNG)";
        case 6:
            return " (alpha bit fields)";
        default:
            return "";
    }
}

// The information header's findings, for the fields the bytes reach.
void judge_info_header(const InfoHeader& info, Findings& findings) {
    if (info.available < 4) {
        return;
    }
    if (info.size != kInfoHeaderSize) {
        // A larger header (V4, V5) would move the colour table; a smaller one
        // lays out its fields otherwise, so they are not judged.
        findings.push_back("information header of " + std::to_string(info.size) + " bytes" +
                           header_name(info.size) + "; a frame needs 40 (BITMAPINFOHEADER)");
        if (info.size < kInfoHeaderSize) {
            return;
        }
    }
    if (info.available >= kHeightAt + 4) {
        if (info.width != static_cast<std::int32_t>(kImageWidth)) {
            findings.push_back("width " + std::to_string(info.width) + "; a frame needs " +
                               std::to_string(kImageWidth));
        }
        if (info.height == -static_cast<std::int32_t>(kImageHeight)) {
            findings.push_back("height " + std::to_string(info.height) +
                               ": rows stored top-down; a frame needs " +
                               std::to_string(kImageHeight) + " (rows bottom-up)");
        } else if (info.height != static_cast<std::int32_t>(kImageHeight)) {
            findings.push_back("height " + std::to_string(info.height) + "; a frame needs " +
                               std::to_string(kImageHeight));
        }
    }
    if (info.available >= kPlanesAt + 2 && info.planes != 1) {
        findings.push_back(std::to_string(info.planes) + " planes; a frame needs 1");
    }
    if (info.available >= kBitsAt + 2 && info.bits_per_pixel != kBitsPerPixel) {
        findings.push_back(std::to_string(info.bits_per_pixel) +
                           " bits per pixel; a frame needs 8 (256 colours)");
    }
    if (info.available >= kCompressionAt + 4 && info.compression != 0) {
        findings.push_back("compression " + std::to_string(info.compression) +
                           compression_name(info.compression) + "; a frame needs 0 (none)");
    }
    if (info.available >= kColoursUsedAt + 4 && info.colours_used != 0 &&
        info.colours_used != kColourCount) {
        findings.push_back("colour table of " + std::to_string(info.colours_used) +
                           " colours; a frame needs all 256 (colour count 0 or 256)");
    }
}

}  // namespace

InfoHeader read_info_header(std::string_view bytes) {
    InfoHeader info;
    info.available = std::min(bytes.size(), kInfoHeaderSize);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto field32 = [&](std::size_t at) {
        return at + 4 <= info.available ? load_le32(data + at) : 0;
    };
    const auto field16 = [&](std::size_t at) {
        return at + 2 <= info.available ? load_le16(data + at) : std::uint16_t{0};
    };
    info.size = field32(kInfoSizeAt);
    info.width = static_cast<std::int32_t>(field32(kWidthAt));
    info.height = static_cast<std::int32_t>(field32(kHeightAt));
    info.planes = field16(kPlanesAt);
    info.bits_per_pixel = field16(kBitsAt);
    info.compression = field32(kCompressionAt);
    info.colours_used = field32(kColoursUsedAt);
    return info;
}

std::string byte_count(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

Findings judge_frame_image(std::string_view first_bytes, std::uint64_t file_size) {
    Findings findings;
    const std::string_view header = first_bytes.substr(0, kFrameHeaderSize);
    if (file_size < kImageFileSize) {
        findings.push_back(byte_count(file_size) + "; a frame needs " +
                           std::to_string(kImageFileSize) +
                           " (petpack packs 00 bytes for the rest)");
    }
    if (header.size() >= 2 && header.substr(kSignatureAt, 2) != kSignature) {
        findings.push_back("signature " + quoted_signature(header.substr(0, 2)) +
                           "; a bitmap begins with \"BM\"");
    }
    if (header.size() >= kPixelOffsetAt + 4) {
        const std::uint32_t offset =
            load_le32(reinterpret_cast<const unsigned char*>(header.data()) + kPixelOffsetAt);
        if (offset != kPixelOffset) {
            findings.push_back("pixel data at byte " + std::to_string(offset) +
                               "; a frame has it at " + std::to_string(kPixelOffset) +
                               ", after the whole colour table");
        }
    }
    if (header.size() > kImageHeaderSize) {
        judge_info_header(read_info_header(header.substr(kImageHeaderSize)), findings);
    }
    return findings;
}

Findings judge_payload(std::string_view payload) {
    Findings findings;
    judge_info_header(read_info_header(payload), findings);
    return findings;
}

std::string describe_sound_frame() {
    return std::to_string(kImageWidth) + "\xc3\x97" + std::to_string(kImageHeight) + ", " +
           std::to_string(kBitsPerPixel) + " bits per pixel, " + std::to_string(kColourCount) +
           " colours, rows bottom-up";
}

std::array<unsigned char, kImageHeaderSize> standard_file_header() {
    std::array<unsigned char, kImageHeaderSize> header{};
    header[kSignatureAt] = kSignature[0];
    header[kSignatureAt + 1] = kSignature[1];
    store_le32(header.data() + kFileSizeAt, kImageFileSize);
    store_le32(header.data() + kPixelOffsetAt, kPixelOffset);
    return header;
}

std::array<unsigned char, kInfoHeaderSize> standard_info_header() {
    std::array<unsigned char, kInfoHeaderSize> header{};
    store_le32(header.data() + kInfoSizeAt, kInfoHeaderSize);
    store_le32(header.data() + kWidthAt, kImageWidth);
    store_le32(header.data() + kHeightAt, kImageHeight);  // positive: rows bottom-up
    store_le16(header.data() + kPlanesAt, 1);
    store_le16(header.data() + kBitsAt, kBitsPerPixel);
    store_le32(header.data() + kPixelSizeAt, kPixelDataSize);
    store_le32(header.data() + kResolutionAt, kPixelsPerMetre);
    store_le32(header.data() + kResolutionAt + 4, kPixelsPerMetre);
    store_le32(header.data() + kColoursUsedAt, kColourCount);
    return header;
}

}  // namespace petpack
