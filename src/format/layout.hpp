// The files a pet is made of, and the byte layout of pet.ZRV.
//
// pet.ZRV is the template's header (any bytes, ending with the marker
// "AUTHOR"), its author text (bytes other than 00), and then twenty frame
// records with nothing between them:
//
//   frame record k = frame prefix k (4 bytes from the template)
//                  + image payload k (5,160 bytes of frame image k)
//
// In the template, the author text is followed by an 80-byte prefix run: the
// twenty frame prefixes, the first of which begins with the 00 byte that ends
// the author text. In a frame image, the payload is the 5,160 bytes that
// follow the 14-byte bitmap file header. Nothing else is interpreted.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pet {

inline constexpr std::size_t kFrameCount = 20;

// The frames come in five rows of four steps: front, right, left, back, and
// a second front set.
inline constexpr std::size_t kStepsPerRow = 4;
inline constexpr std::size_t kRowCount = kFrameCount / kStepsPerRow;
static_assert(kRowCount * kStepsPerRow == kFrameCount);

// The rows by name, in frame order, as petkit's commands and the studio's
// page name them: frame k is in row k / kStepsPerRow.
inline constexpr std::array<std::string_view, kRowCount> kRowNames = {"front", "right", "left",
                                                                      "back", "front2"};

// The row of that name; kRowCount for any other name.
constexpr std::size_t row_named(std::string_view name) {
    std::size_t row = 0;
    while (row < kRowCount && kRowNames[row] != name) {
        ++row;
    }
    return row;
}

// The file-name table: the frame images in frame order (frame number k is
// an image's position), then the template, then the pet data file.
inline constexpr std::array<std::string_view, kFrameCount + 2> file_names = {
    "f01.bmp", "f02.bmp", "f03.bmp", "f04.bmp",  // front
    "r01.bmp", "r02.bmp", "r03.bmp", "r04.bmp",  // right
    "l01.bmp", "l02.bmp", "l03.bmp", "l04.bmp",  // left
    "b01.bmp", "b02.bmp", "b03.bmp", "b04.bmp",  // back
    "f11.bmp", "f12.bmp", "f13.bmp", "f14.bmp",  // front, second set
    "org.bin",                                   // template
    "pet.ZRV",                                   // pet data file
};
inline constexpr std::string_view kTemplateName = file_names[kFrameCount];
inline constexpr std::string_view kPetName = file_names[kFrameCount + 1];

// The name of frame image k.
constexpr std::string_view frame_file(std::size_t frame) { return file_names[frame]; }

// The frame number of a frame image's name; kFrameCount for any other name.
constexpr std::size_t frame_index(std::string_view name) {
    std::size_t frame = 0;
    while (frame < kFrameCount && file_names[frame] != name) {
        ++frame;
    }
    return frame;
}

inline constexpr char kMarker[] = "AUTHOR";
inline constexpr std::size_t kMarkerSize = sizeof(kMarker) - 1;

inline constexpr std::size_t kPrefixSize = 4;
inline constexpr std::size_t kPrefixRunSize = kFrameCount * kPrefixSize;

// The payload is laid out for a 64 x 64, 256-colour bitmap: its 40-byte
// information header, a colour table of 256 four-byte entries and one byte
// per pixel. Images of any other shape are copied all the same.
inline constexpr std::size_t kImageHeaderSize = 14;
inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kColourCount = 256;
inline constexpr std::size_t kColourEntrySize = 4;  // blue, green, red, 0
inline constexpr std::size_t kColourTableSize = kColourCount * kColourEntrySize;
inline constexpr std::size_t kImageWidth = 64;
inline constexpr std::size_t kImageHeight = 64;
inline constexpr std::size_t kPixelDataSize = kImageWidth * kImageHeight;
inline constexpr std::size_t kPayloadSize = kInfoHeaderSize + kColourTableSize + kPixelDataSize;
inline constexpr std::size_t kImageFileSize = kImageHeaderSize + kPayloadSize;

inline constexpr std::size_t kRecordSize = kPrefixSize + kPayloadSize;
inline constexpr std::size_t kAllRecordsSize = kFrameCount * kRecordSize;

// The smallest lead is the marker alone, with an empty author text.
inline constexpr std::size_t kSmallestPetSize = kMarkerSize + kAllRecordsSize;

static_assert(kMarkerSize == 6);
static_assert(kPrefixRunSize == 80);
static_assert(kPayloadSize == 5160);
static_assert(kImageFileSize == 5174);
static_assert(kRecordSize == 5164);
static_assert(kAllRecordsSize == 103280);

}  // namespace pet
