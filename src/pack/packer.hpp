// The packing run: packs org.bin and the twenty frame images of the current
// directory into pet.ZRV.
//
// run_packer() is the one place that decides what the run prints and what it
// cleans up: the steps below it only report how they ended.
#pragma once

namespace petpack {

// Ignores the command line and returns the process exit status.
int run_packer();

}  // namespace petpack
