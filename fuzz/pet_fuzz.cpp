// Hostile bytes as a pet data file: its lead, its records and the header of
// each frame in it.
#include <cstddef>
#include <cstdint>

#include "files/pet_files.hpp"
#include "format/frame.hpp"
#include "format/frame_header.hpp"
#include "stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pet::fuzz::MemoryFile file(data, size);
    const pet::Pet pet = pet::read_pet(file.open());
    for (std::size_t frame = 0; frame < pet::kFrameCount; ++frame) {
        pet::judge_payload(pet.payload(frame));
        pet::decode_payload(pet.payload(frame));
        static_cast<void>(pet.prefix(frame));
    }
    return 0;
}
