/*
 * Locates a file's lead by scanning it block by block, and reads a lead's author text, a frame
 * image's first bytes and a pet's records. find_lead walks only the file's data stretches: it asks
 * where data starts and ends, hands a hole's length to the scan as zeros, and passes what the scan
 * takes on to the optional sink. read_pet first tests the file's tail to narrow how far find_lead
 * may read. It then reads the records that follow the lead.
 */
#include "files/pet_files.hpp"

#include <algorithm>
#include <array>

#include "format/frame_header.hpp"

namespace pet {

Lead find_lead(const InputFile& input, std::uint64_t limit, LeadSink* sink) {
    std::array<unsigned char, kLeadBlockSize> block;
    // No read goes past the smaller of the caller's limit and the file's size.
    const std::uint64_t end = std::min(limit, input.size());
    LeadScan scan;
    Lead lead;
    // The stretch of data being read ends at data_end; only there is the
    // file asked where the next one begins.
    std::uint64_t data_end = 0;
    for (std::uint64_t at = 0; at < end && !scan.complete();) {
        if (at >= data_end) {
            // When data starts beyond `at`, the stretch up to it is a hole and is scanned as zeros
            // without reading.
            const std::uint64_t data = std::min(input.data_from(at), end);
            if (data > at) {
                // Only the zeros the scan took reach the sink, but `at` still jumps to the data's
                // start.
                const std::uint64_t taken = scan.scan_zeros(data - at);
                if (sink != nullptr && taken != 0) {
                    sink->zeros(taken);
                }
                at = data;
                continue;
            }
            data_end = std::min(input.data_until(at), end);
        }
        const auto step =
            static_cast<std::size_t>(std::min<std::uint64_t>(data_end - at, block.size()));
        const InputFile::Read read = input.read_at(at, block.data(), step);
        if (read.error) {
            lead.problem = Lead::Problem::read_error;
            return lead;
        }
        if (read.got == 0) {
            // The file is shorter than it was when opened: it changed.
            lead.problem = Lead::Problem::read_error;
            return lead;
        }
        // The scan may take fewer bytes than were read; the sink gets only those, though `at`
        // moves past the whole read.
        const std::size_t taken = scan.scan(block.data(), read.got);
        if (sink != nullptr && taken != 0) {
            sink->bytes(block.data(), taken);
        }
        at += read.got;
    }
    return scan.result();
}

std::string read_author_text(const InputFile& input, const Lead& lead, std::size_t at_most) {
    std::error_code error;
    const auto size =
        static_cast<std::size_t>(std::min<std::uint64_t>(lead.author_size(), at_most));
    std::string text = input.read_string(lead.header_size, size, error);
    // Any read error yields an empty string rather than a partial text.
    return error ? std::string() : text;
}

FrameFile read_frame_file(const Folder& folder, std::string_view name, std::size_t how_much) {
    FrameFile frame;
    const InputFile input = InputFile::open(folder, name);
    if (!input) {
        frame.error = input.error();
        return frame;
    }
    frame.size = input.size();
    frame.bytes = input.read_string(0, how_much, frame.error);
    return frame;
}

Pet read_pet(const InputFile& input) {
    Pet pet;
    pet.size = input.size();
    std::uint64_t limit = std::min(pet.size, kLeadSearchLimit);
    if (pet.size >= kSmallestPetSize) {
        // The last record's information header is read as well, so that a
        // file that cannot be read there is found before any scan.
        const std::uint64_t records_at = first_record_at(pet.size);
        unsigned char terminator = 0xff;
        std::array<unsigned char, kInfoHeaderSize> last_header{};
        std::error_code error = input.read_exactly(records_at, &terminator, 1);
        if (!error) {
            error =
                input.read_exactly(pet.size - kPayloadSize, last_header.data(), last_header.size());
        }
        if (error) {
            pet.lead.problem = Lead::Problem::read_error;
            return pet;
        }
        if (may_be_pet(pet.size, terminator)) {
            // The lead ends at that 00 at the latest.
            limit = records_at + 1;
        }
    }
    pet.lead = find_lead(input, limit);
    if (pet.lead.problem != Lead::Problem::none) {
        return pet;
    }
    std::error_code error;
    // The records start right after the lead.
    pet.records = input.read_string(pet.lead.size, kAllRecordsSize, error);
    if (error) {
        pet.lead.problem = Lead::Problem::read_error;
        pet.records.clear();
    }
    return pet;
}

}  // namespace pet
