#include "files/temp_file.hpp"

#include <chrono>
#include <cstdio>

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace pet {
namespace {

int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

}  // namespace

TempNames::TempNames() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    number_ = static_cast<std::uint32_t>(process_id()) * kStep ^ static_cast<std::uint32_t>(ticks);
}

std::string TempNames::next() {
    char name[sizeof "petpack-12345678.tmp"];
    std::snprintf(name, sizeof name, "petpack-%08lx.tmp", static_cast<unsigned long>(number_));
    number_ += kStep;
    return name;
}

#ifndef _WIN32

// The list of armed removals, newest first, and the handler that walks it.
struct PendingList {
    static inline PendingRemoval* volatile head = nullptr;

    static void link(PendingRemoval& removal) {
        removal.next_ = head;
        removal.previous_ = nullptr;
        if (head != nullptr) {
            head->previous_ = &removal;
        }
        head = &removal;
    }

    static void unlink(PendingRemoval& removal) {
        if (removal.previous_ != nullptr) {
            removal.previous_->next_ = removal.next_;
        } else {
            head = removal.next_;
        }
        if (removal.next_ != nullptr) {
            removal.next_->previous_ = removal.previous_;
        }
        removal.next_ = removal.previous_ = nullptr;
    }

    static void remove_all() {
        for (const PendingRemoval* at = head; at != nullptr; at = at->next_) {
            unlinkat(at->folder_, at->name_.c_str(), at->is_folder_ ? AT_REMOVEDIR : 0);
        }
    }
};

namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void remove_pending_and_reraise(int signal_number) {
    PendingList::remove_all();
    // The signal is blocked while its handler runs: raised again, it ends the
    // process as it would have without a handler once the handler returns.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// A signal that the process was started to ignore (nohup) stays ignored.
void install_signal_handlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // A write past the file size limit (ulimit -f) then fails with EFBIG,
    // and is reported and cleaned up as any failed write, instead of ending
    // the process with its temporary files in place.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal_number : kEndingSignals) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = remove_pending_and_reraise;
        sigemptyset(&action.sa_mask);
        for (const int blocked : kEndingSignals) {
            sigaddset(&action.sa_mask, blocked);
        }
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

SignalsBlocked::SignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal_number : kEndingSignals) {
        sigaddset(&blocked, signal_number);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

SignalsBlocked::~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void PendingRemoval::arm(int folder, std::string name, bool is_folder) {
    install_signal_handlers();
    const SignalsBlocked blocked;
    if (armed_) {
        PendingList::unlink(*this);
    }
    folder_ = folder;
    name_ = std::move(name);
    is_folder_ = is_folder;
    armed_ = true;
    PendingList::link(*this);
}

void PendingRemoval::disarm() {
    if (!armed_) {
        return;
    }
    const SignalsBlocked blocked;
    PendingList::unlink(*this);
    armed_ = false;
}

// The removal is armed only once the file is there, so that a signal never
// removes another run's file of the same name, and with the signals held
// back until it is.
int create_temp(int folder, std::string& name, PendingRemoval& pending) {
    TempNames names;
    for (int attempt = 0; attempt < kMaxTempNameAttempts; ++attempt) {
        name = names.next();
        // A signal between the create and the arming would leave the file.
        const SignalsBlocked blocked;
        const int fd =
            openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            pending.arm(folder, name, false);
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    name.clear();
    return -1;
}

#endif

}  // namespace pet
