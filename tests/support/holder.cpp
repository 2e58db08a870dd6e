/*
 * Starts the holder program in a process of its own, passing it its arguments and the base name of
 * two named events, then waits until it signals "ready" or exits. The destructor sets "stop" and
 * waits for the process to end, ending it by force if it does not. `hold` and `scan` differ only
 * in the arguments they pass. Any failure is reported as a test failure and leaves `process_`
 * null, so the object then tests false.
 */
#include "support/holder.hpp"

#ifdef _WIN32

#include <windows.h>

#include <atomic>
#include <utility>

namespace pet::test {
namespace {

namespace fs = std::filesystem;

// Long enough for wine to start a process on a busy machine.
constexpr DWORD kStartMilliseconds = 60000;
// Bounds each wait for the holder to exit, both after "stop" and after a forced end.
constexpr DWORD kStopMilliseconds = 30000;

// The quotes keep a path with spaces as one argument of the command line.
std::wstring in_quotes(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

}  // namespace

Holder Holder::hold(const fs::path& file, const std::string& sharing) {
    Holder holder;
    holder.start(L"hold " + in_quotes(file) + L" " + fs::u8path(sharing).wstring());
    return holder;
}

Holder Holder::scan(const fs::path& folder, unsigned milliseconds) {
    Holder holder;
    holder.start(L"scan " + in_quotes(folder) + L" " + std::to_wstring(milliseconds));
    return holder;
}

// The events are named after this process and a count, so that holders of
// tests run at once never share them.
void Holder::start(const std::wstring& arguments) {
    // An atomic count, so holders started from several threads still get distinct event names.
    static std::atomic<unsigned> count{0};
    const std::wstring events = L"petpack-holder-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(count++);
    // Manual-reset and unset at first, so once the holder sets an event it stays set, whoever
    // waits on it and whenever.
    ready_ = CreateEventW(nullptr, TRUE, FALSE, (events + L".ready").c_str());
    stop_ = CreateEventW(nullptr, TRUE, FALSE, (events + L".stop").c_str());
    if (ready_ == nullptr || stop_ == nullptr) {
        ADD_FAILURE() << "cannot make the holder's events: error " << GetLastError();
        return;
    }
    const std::wstring program = fs::path(HOLDER_EXE).make_preferred().wstring();
    std::wstring command_line = in_quotes(program) + L" " + arguments + L" " + events;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // `CreateProcessW` may write into the command line, hence the mutable buffer rather than a
    // literal.
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &process) == 0) {
        ADD_FAILURE() << "cannot start the holder: error " << GetLastError();
        return;
    }
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    const HANDLE either[] = {ready_, process_};
    // `WAIT_OBJECT_0` means "ready" came first. Any other result (the process exiting first, a
    // timeout or an error) counts as failure.
    if (WaitForMultipleObjects(2, either, FALSE, kStartMilliseconds) != WAIT_OBJECT_0) {
        DWORD status = 0;
        GetExitCodeProcess(process_, &status);
        ADD_FAILURE() << "the holder did not start holding (exit status " << status << ")";
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, kStopMilliseconds);
        CloseHandle(process_);
        process_ = nullptr;
    }
}

// The moved-from holder keeps only null handles, so its destructor neither stops nor closes
// anything.
Holder::Holder(Holder&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)),
      ready_(std::exchange(other.ready_, nullptr)),
      stop_(std::exchange(other.stop_, nullptr)) {}

Holder::~Holder() {
    if (process_ != nullptr) {
        // The events are closed below even when no process was started.
        SetEvent(stop_);
        if (WaitForSingleObject(process_, kStopMilliseconds) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the holder did not stop; it is ended";
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, kStopMilliseconds);
        }
        CloseHandle(process_);
    }
    for (void* event : {ready_, stop_}) {
        if (event != nullptr) {
            CloseHandle(event);
        }
    }
}

}  // namespace pet::test

#endif
