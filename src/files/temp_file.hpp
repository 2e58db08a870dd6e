// Temporary files, what a signal must remove, and what a run killed
// outright left.
//
// A temporary file has a short name of its own, petpack-<8 hex digits>.tmp,
// in the folder of the file it will become, so that neither a concurrent run
// nor one left over by an interrupted run is touched, and a long target name
// leaves room for it. It is created exclusively: an existing name, or a link
// at it, is never opened.
//
// A run holds its temporary file for as long as the file has that name, and
// the system lets go of it with the process however that ends, so that a
// later run can tell a file a killed run left from one a live run is
// writing, and remove the first alone. On POSIX systems the hold is an
// exclusive flock() taken before the file is written: a lock of the open
// file, which no other close in the process drops (as a POSIX record lock
// would be) and no other process shares. On Windows the file is held open
// without delete sharing, so that no other process can open it to delete
// it.
//
// On POSIX systems a signal that ends the process (SIGHUP, SIGINT, SIGTERM)
// first removes every file and folder that is armed for removal: temporary
// files, and what a run has created and would undo; and SIGXFSZ is ignored,
// so that a write past the file size limit fails as any write can. On
// Windows a temporary
// file is held marked for deletion instead, so it goes with the process
// however that ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/folder.hpp"

#ifndef _WIN32
#include <csignal>
#endif

namespace pet {

// How many names a create tries: only an existing file of that name makes
// it try the next.
inline constexpr int kMaxTempNameAttempts = 100;

// The first name comes from the process id and the clock, so that runs at
// the same moment try different names; each later one steps on by an odd
// constant, which visits every 32-bit suffix before repeating one.
class TempNames {
public:
    TempNames();
    std::string next();

private:
    static constexpr std::uint32_t kStep = 0x9e3779b9;
    std::uint32_t number_;
};

// Whether the name is one TempNames gives.
bool is_temp_name(std::string_view name);

// Removes the temporary files in the folder that no live process holds:
// those of runs that were killed outright (SIGKILL, a power cut). How many
// it removed.
std::size_t remove_left_temp_files(const Folder& folder);

#ifndef _WIN32

// A file or folder, named in an open folder, that a signal removes while it
// is armed. Armed removals form a list that the signal handler walks, newest
// first; it is changed only with those signals blocked, so the handler sees
// it whole, and it has no limit.
class PendingRemoval {
public:
    PendingRemoval() = default;
    ~PendingRemoval() { disarm(); }
    PendingRemoval(const PendingRemoval&) = delete;
    PendingRemoval& operator=(const PendingRemoval&) = delete;

    // The folder descriptor must stay open while armed.
    void arm(int folder, std::string name, bool is_folder);
    void disarm();

private:
    friend struct PendingList;
    int folder_ = -1;
    std::string name_;
    bool is_folder_ = false;
    bool armed_ = false;
    PendingRemoval* next_ = nullptr;
    PendingRemoval* previous_ = nullptr;
};

// Holds back the signals that end the process for as long as it lives, so
// that a step and the arming of what undoes it happen as one.
class SignalsBlocked {
public:
    SignalsBlocked();
    ~SignalsBlocked();
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_{};
};

// Creates a new file in the folder under a temporary name, which is set in
// `name`, and arms `pending` to remove it. -1 with errno set if it cannot.
int create_temp(int folder, std::string& name, PendingRemoval& pending);

#endif

}  // namespace pet
