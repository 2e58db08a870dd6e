// The packing run: packs org.bin and the twenty frame images of a folder
// into pet.ZRV there. petpack runs it in the current folder; the studio runs
// the very same code in the folder it serves.
//
// run_packer() decides what the run cleans up; it returns how the run ended,
// and the program that called it says so.
#pragma once

#include "files/folder.hpp"
#include "files/output_file.hpp"
#include "pack/outcome.hpp"

namespace petpack {

// `output` says how pet.ZRV is written: petpack writes into a device or a
// FIFO that stands there, as a plain overwrite would.
Outcome run_packer(const pet::Folder& folder, const pet::OutputOptions& output);

}  // namespace petpack
