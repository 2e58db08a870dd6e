// The pet data file is never written in place, so a failed run cannot cost
// the user the file they already have.
//
// open_output() follows symbolic links from the given name to the file they
// finally name (the target), so that a link stays a link. An existing target
// must be writable. It then creates a new temporary file beside the target,
// exclusively: under a fresh name, never opening an existing file or following
// a link, so neither a concurrent run nor one left over by an interrupted run
// is touched. The caller writes the whole content to the stream it returns,
// checking each write, and then either
//
//   - commit_output(): flushes and closes the temporary file, checking both,
//     and renames it over the target in one step; or
//   - discard_output(): closes and removes the temporary file.
//
// When open_output() or commit_output() fails, no temporary file remains and
// the target is as it was. discard_output() does nothing when no output is
// open.
#pragma once

#include <cstdio>

namespace petpack {

std::FILE* open_output(const char* name);
bool commit_output();
void discard_output();

}  // namespace petpack
