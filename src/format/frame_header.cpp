#include "format/frame_header.hpp"

#include <algorithm>

#include "format/little_endian.hpp"

namespace pet {
namespace {

using namespace bitmap_field;

constexpr char kBitmapSignature[] = "BM";
constexpr std::uint16_t kFrameBitsPerPixel = 8;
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
    if (info.available >= kHeight + 4) {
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
    if (info.available >= kPlanes + 2 && info.planes != 1) {
        findings.push_back(std::to_string(info.planes) + " planes; a frame needs 1");
    }
    if (info.available >= kBitsPerPixel + 2 && info.bits_per_pixel != kFrameBitsPerPixel) {
        findings.push_back(std::to_string(info.bits_per_pixel) +
                           " bits per pixel; a frame needs 8 (256 colours)");
    }
    if (info.available >= kCompression + 4 && info.compression != 0) {
        findings.push_back("compression " + std::to_string(info.compression) +
                           compression_name(info.compression) + "; a frame needs 0 (none)");
    }
    if (info.available >= kColoursUsed + 4 && info.colours_used != 0 &&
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
    info.size = field32(kInfoSize);
    info.width = static_cast<std::int32_t>(field32(kWidth));
    info.height = static_cast<std::int32_t>(field32(kHeight));
    info.planes = field16(kPlanes);
    info.bits_per_pixel = field16(kBitsPerPixel);
    info.compression = field32(kCompression);
    info.colours_used = field32(kColoursUsed);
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
    if (header.size() >= 2 && header.substr(kSignature, 2) != kBitmapSignature) {
        findings.push_back("signature " + quoted_signature(header.substr(0, 2)) +
                           "; a bitmap begins with \"BM\"");
    }
    if (header.size() >= kPixelOffset + 4) {
        const std::uint32_t offset =
            load_le32(reinterpret_cast<const unsigned char*>(header.data()) + kPixelOffset);
        if (offset != kPixelDataOffset) {
            findings.push_back("pixel data at byte " + std::to_string(offset) +
                               "; a frame has it at " + std::to_string(kPixelDataOffset) +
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
           std::to_string(kFrameBitsPerPixel) + " bits per pixel, " + std::to_string(kColourCount) +
           " colours, rows bottom-up";
}

std::array<unsigned char, kImageHeaderSize> standard_file_header() {
    std::array<unsigned char, kImageHeaderSize> header{};
    header[kSignature] = kBitmapSignature[0];
    header[kSignature + 1] = kBitmapSignature[1];
    store_le32(header.data() + kFileSize, kImageFileSize);
    store_le32(header.data() + kPixelOffset, kPixelDataOffset);
    return header;
}

std::array<unsigned char, kInfoHeaderSize> standard_info_header() {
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
