// Writes a sample pet for a first run: a synthetic org.bin and twenty
// 64 x 64, 256-colour frame images of a small round pet facing front, right,
// left and back, then waving. Usage: petpack_sample [directory]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "format/frame.hpp"
#include "format/layout.hpp"

namespace {

using pet::kImageHeight;
using pet::kImageWidth;
using pet::Pixels;

enum Ink : std::uint8_t { kPaper, kLine, kFur, kBelly, kEye, kCheek, kShadow };

enum class Facing { front, right, left, back, waving };

// Frames come in groups of four steps, in the order of the file-name table.
constexpr Facing kGroups[] = {Facing::front, Facing::right, Facing::left, Facing::back,
                              Facing::waving};
constexpr int kStepsPerGroup = 4;
static_assert(std::size(kGroups) * kStepsPerGroup == pet::kFrameCount);

pet::Palette make_palette() {
    pet::Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto grey = static_cast<std::uint8_t>(i);
        palette[i] = {grey, grey, grey};
    }
    palette[kPaper] = {255, 255, 255};
    palette[kLine] = {48, 40, 40};
    palette[kFur] = {246, 166, 60};
    palette[kBelly] = {255, 232, 188};
    palette[kEye] = {24, 24, 32};
    palette[kCheek] = {250, 128, 150};
    palette[kShadow] = {200, 200, 205};
    return palette;
}

void ellipse(Pixels& pixels, int cx, int cy, int rx, int ry, Ink ink) {
    for (int y = 0; y < static_cast<int>(kImageHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kImageWidth); ++x) {
            const long dx = x - cx;
            const long dy = y - cy;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= long{rx} * rx * ry * ry) {
                pixels[static_cast<std::size_t>(y) * kImageWidth + static_cast<std::size_t>(x)] =
                    ink;
            }
        }
    }
}

void outlined(Pixels& pixels, int cx, int cy, int rx, int ry, Ink ink) {
    ellipse(pixels, cx, cy, rx + 1, ry + 1, kLine);
    ellipse(pixels, cx, cy, rx, ry, ink);
}

// Draws the pet facing right (or front, back, waving); facing left is the
// right-facing picture mirrored.
Pixels draw(Facing facing, int step) {
    Pixels pixels{};
    pixels.fill(kPaper);
    const int bob = step % 2;
    const bool side = facing == Facing::right || facing == Facing::left;
    const int head_x = side ? 34 : 32;

    ellipse(pixels, 32, 60, 15, 2, kShadow);
    const int left_lift = step == 1 ? 2 : 0;
    const int right_lift = step == 3 ? 2 : 0;
    outlined(pixels, side ? 27 : 25, 55 - left_lift, 4, 3, kFur);
    outlined(pixels, side ? 37 : 39, 55 - right_lift, 4, 3, kFur);
    if (side) {
        outlined(pixels, 16, 42 - bob, 4, 3, kFur);  // tail
    }
    outlined(pixels, 32, 44 - bob, 13, 11, kFur);
    if (facing == Facing::front || facing == Facing::waving) {
        ellipse(pixels, 32, 46 - bob, 8, 7, kBelly);
    }
    outlined(pixels, head_x - 11, 11 - bob, 4, 5, kFur);  // ears
    outlined(pixels, head_x + 11, 11 - bob, 4, 5, kFur);
    outlined(pixels, head_x, 24 - bob, 16, 13, kFur);
    if (facing == Facing::waving) {
        outlined(pixels, 48, step % 2 == 0 ? 33 : 39, 3, 5, kFur);  // paw
    }

    switch (facing) {
        case Facing::front:
        case Facing::waving:
            ellipse(pixels, 26, 23 - bob, 2, 3, kEye);
            ellipse(pixels, 38, 23 - bob, 2, 3, kEye);
            ellipse(pixels, 22, 29 - bob, 2, 1, kCheek);
            ellipse(pixels, 42, 29 - bob, 2, 1, kCheek);
            ellipse(pixels, 32, 30 - bob, 2, 1, kLine);
            break;
        case Facing::right:
        case Facing::left:
            ellipse(pixels, 42, 23 - bob, 2, 3, kEye);
            ellipse(pixels, 45, 29 - bob, 2, 1, kCheek);
            ellipse(pixels, 50, 27 - bob, 1, 1, kLine);  // nose
            break;
        case Facing::back:
            outlined(pixels, 32, 52 - bob, 3, 3, kFur);  // tail
            break;
    }

    if (facing == Facing::left) {
        for (std::size_t row = 0; row < kImageHeight; ++row) {
            auto* first = pixels.data() + row * kImageWidth;
            std::reverse(first, first + kImageWidth);
        }
    }
    return pixels;
}

// A template for the sample: a short header with the opaque bytes a real one
// may hold, the marker, the author text, the prefix run that begins with the
// author text's terminator, and bytes that are never read.
std::string make_template() {
    std::string bytes = "PETPACK SAMPLE TEMPLATE\r\n";
    bytes += std::string("\x00\x01\xfe\xff", 4);
    bytes += pet::kMarker;
    bytes += "petpack sample";
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        bytes += static_cast<char>(frame);  // 00 for frame 0: the terminator
        bytes += static_cast<char>(0x80 + frame);
        bytes += static_cast<char>(0xff);
        bytes += '\0';
    }
    bytes += "not read: bytes after the prefix run\n";
    return bytes;
}

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path directory = argc > 1 ? argv[1] : ".";
    pet::Picture picture;
    picture.palette = make_palette();

    bool written = write_file(directory / pet::kTemplateName, make_template());
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        picture.pixels =
            draw(kGroups[frame / kStepsPerGroup], static_cast<int>(frame % kStepsPerGroup));
        written =
            write_file(directory / pet::frame_file(frame), pet::encode_frame(picture)) && written;
    }
    if (!written) {
        std::fprintf(stderr, "petpack_sample: cannot write the sample into %s\n",
                     directory.string().c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
