/*
 * Turns the format layer's frame and template faults into catalog messages, built as data and not
 * rendered. For a frame fault, frame_fault_found says what was read and the private need says what
 * a frame must have; both switch on the same fault kind, so each kind is paired. Where a found
 * number has a known name (a header size, a compression code), the named variant of the message is
 * chosen. file_size is handled after each switch rather than inside it, so the functions return a
 * message for any kind value. The format's constants fill in the expected values.
 */
#include "messages/findings.hpp"

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "messages/text.hpp"

namespace messages {
namespace {

using Kind = pet::FrameFault::Kind;

// The name of a bitmap's information header, by its size; empty where it
// has none.
std::string header_name(std::int64_t size) {
    // Maps the header size a frame declared to a name, for example 40 to "BITMAPINFOHEADER"; 16
    // and 64 share one name. Any other size gives the empty string, which frame_fault_found tests
    // to fall back to the unnamed message.
    switch (size) {
        case 12:
            return "OS/2 1.x BITMAPCOREHEADER";
        case 16:
        case 64:
            return "OS/2 2.x";
        case 40:
            return "BITMAPINFOHEADER";
        case 52:
            return "BITMAPV2INFOHEADER";
        case 56:
            return "BITMAPV3INFOHEADER";
        case 108:
            return "BITMAPV4HEADER";
        case 124:
            return "BITMAPV5HEADER";
        default:
            return "";
    }
}

// What a bitmap's compression is called: a name, or words.
std::optional<Value> compression_name(std::int64_t compression) {
    // Codes 3 and 6 are named by catalog messages, so their words follow the user's language; the
    // others have fixed names. Code 0 and unknown codes give nothing, and the caller then uses the
    // plain message.
    switch (compression) {
        case 1:
            return value("RLE8");
        case 2:
            return value("RLE4");
        case 3:
            return value(message_of(Id::bmp_bit_fields));
        case 4:
            return value("JPEG");
        case 5:
            return value("PNG");
        case 6:
            return value(message_of(Id::bmp_alpha_bit_fields));
        default:
            return std::nullopt;
    }
}

// The signature's two bytes, the first in the low byte of `found`, quoted.
Value quoted_signature(std::int64_t found) {
    // The low byte is shown first, in file order. Printable ASCII (0x20 to 0x7e) is kept as a
    // character and any other byte becomes \xNN; for example, low byte 0x41 and high byte 0x00
    // give "A\x00". The result is marked quoted, as a text the user supplied.
    std::string text;
    for (const auto byte : {static_cast<unsigned char>(found & 0xff),
                            static_cast<unsigned char>((found >> 8) & 0xff)}) {
        text += byte >= 0x20 && byte < 0x7f ? std::string(1, static_cast<char>(byte))
                                            : escaped_byte(byte);
    }
    Value quoted = value(text);
    quoted.quoted = true;
    return quoted;
}

Message need(const pet::FrameFault& fault) {
    switch (fault.kind) {
        case Kind::signature:
            return message_of(Id::need_signature);
        case Kind::info_header_size:
            return message_of(Id::need_info_header_size, pet::kInfoHeaderSize);
        case Kind::width:
            return message_of(Id::need_width, pet::kImageWidth);
        case Kind::height:
            // A height equal to the negative frame height means the rows are stored top-down. In
            // that case the need asks for bottom-up order instead of a different height;
            // frame_fault_found makes the same test, so the two halves agree.
            return fault.found == -static_cast<std::int64_t>(pet::kImageHeight)
                       ? message_of(Id::need_bottom_up, pet::kImageHeight)
                       : message_of(Id::need_height, pet::kImageHeight);
        case Kind::planes:
            return message_of(Id::need_planes, 1);
        case Kind::bits_per_pixel:
            return message_of(Id::need_bits_per_pixel, pet::kFrameBitsPerPixel, pet::kColourCount);
        case Kind::compression:
            return message_of(Id::need_compression);
        case Kind::colour_count:
            return message_of(Id::need_colour_count, pet::kColourCount);
        case Kind::pixel_offset:
            return message_of(Id::need_pixel_offset, pet::kPixelDataOffset);
        // Breaking out sends file_size, and any value outside the listed kinds, to the return
        // below the switch.
        case Kind::file_size:
            break;
    }
    return message_of(Id::need_file_size, pet::kImageFileSize);
}

}  // namespace

Message frame_fault_found(const pet::FrameFault& fault) {
    switch (fault.kind) {
        case Kind::signature:
            return message_of(Id::fault_signature, quoted_signature(fault.found));
        case Kind::info_header_size:
            // If no name is known, the number is reported alone; otherwise both the number and the
            // name are passed.
            return header_name(fault.found).empty()
                       ? message_of(Id::fault_info_header_size, fault.found)
                       : message_of(Id::fault_info_header_named, fault.found,
                                    header_name(fault.found));
        case Kind::width:
            return message_of(Id::fault_width, fault.found);
        case Kind::height:
            return fault.found == -static_cast<std::int64_t>(pet::kImageHeight)
                       ? message_of(Id::fault_top_down, fault.found)
                       : message_of(Id::fault_height, fault.found);
        case Kind::planes:
            return message_of(Id::fault_planes, fault.found);
        case Kind::bits_per_pixel:
            return message_of(Id::fault_bits_per_pixel, fault.found);
        case Kind::compression:
            // When a name exists, it is passed after the number as the second value of the named
            // message.
            if (auto name = compression_name(fault.found)) {
                return message_of(Id::fault_compression_named, fault.found, std::move(*name));
            }
            return message_of(Id::fault_compression, fault.found);
        case Kind::colour_count:
            return message_of(Id::fault_colour_count, fault.found);
        case Kind::pixel_offset:
            return message_of(Id::fault_pixel_offset, fault.found);
        case Kind::file_size:
            break;
    }
    return message_of(Id::fault_file_size, fault.found);
}

Message frame_fault(const pet::FrameFault& fault) {
    // The found message and the need message are nested as values and rendered in place inside
    // fault_with_need.
    return message_of(Id::fault_with_need, frame_fault_found(fault), need(fault));
}

Message template_fault(const pet::TemplateFault& fault) {
    using TemplateKind = pet::TemplateFault::Kind;
    switch (fault.kind) {
        case TemplateKind::no_marker:
            return message_of(Id::template_no_marker);
        case TemplateKind::no_terminator:
            return message_of(Id::template_no_terminator);
        case TemplateKind::unreadable:
            return message_of(Id::template_unreadable);
        case TemplateKind::short_prefix_run:
            break;
    }
    // The values are the bytes found, the expected run size, how many whole prefixes the found
    // bytes hold (integer division, truncated), and the frame count less one.
    return message_of(Id::template_short_prefix_run, fault.found, pet::kPrefixRunSize,
                      fault.found / pet::kPrefixSize, pet::kFrameCount - 1);
}

Message row_words(std::size_t row) {
    // The order must follow the format's row order. The static_assert fails the build if the row
    // count changes without this table. The row argument must be below kRowCount, as it indexes
    // the array directly.
    static constexpr Id kRows[] = {Id::page_row_front, Id::page_row_right, Id::page_row_left,
                                   Id::page_row_back, Id::page_row_front2};
    static_assert(std::size(kRows) == pet::kRowCount);
    return message_of(kRows[row]);
}

Message frame_good() {
    return message_of(Id::frame_good, pet::kImageWidth, pet::kImageHeight, pet::kFrameBitsPerPixel,
                      pet::kColourCount);
}

}  // namespace messages
