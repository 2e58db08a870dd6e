// Hostile bytes as a pet data file: its lead, its records and the header of
// each frame in it.
#include <cstddef>
#include <cstdint>

#include "format/frame.hpp"
#include "format/frame_header.hpp"
#include "format/pet.hpp"
#include "stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* input = pet::fuzz::open_bytes(data, size);
    if (input == nullptr) {
        return 0;
    }
    const pet::Pet pet = pet::read_pet(input, size);
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        pet::judge_payload(pet.payload(frame));
        pet::decode_payload(pet.payload(frame));
        static_cast<void>(pet.prefix(frame));
    }
    std::fclose(input);
    return 0;
}
