/*
 * Gives each test a folder of its own, a "pet" folder under a fresh temporary root, where it
 * writes inputs, takes snapshots and runs programs as child processes, collecting standard output,
 * standard error and exit status. On POSIX a run is forked and exec'd with pipes (or a terminal,
 * or a given file) for its output, a rebuilt environment, default signals and optional limits. On
 * Windows it is started with CreateProcessW, its output captured in files under the root. run,
 * run_together and run_interrupted start every child before finishing each in turn, while Running
 * holds one started child until stop or kill_now ends it, which its destructor and move assignment
 * also call. The expect_ helpers snapshot the folder before a run and compare it after with
 * same_folder.
 */
#include "support/pet_folder.hpp"

#ifdef _WIN32
#include "support/holder.hpp"
#endif

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#endif

namespace pet::test {
namespace {

namespace fs = std::filesystem;

// Reads in 64 KiB blocks until a read comes up short. The last, short block is kept too, since
// read fails on it yet gcount holds its length. A file that cannot be opened reads as an empty
// string.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    std::error_code error;
    const auto size = fs::file_size(path, error);  // none for a FIFO
    bytes.reserve(error ? 0 : static_cast<std::size_t>(size));
    std::array<char, 64 * 1024> block;
    while (file.read(block.data(), block.size()) || file.gcount() > 0) {
        bytes.append(block.data(), static_cast<std::size_t>(file.gcount()));
    }
    return bytes;
}

// Names are "petkit-test-" style hex draws of a 64-bit generator. create_directory returns false
// when the name exists, so the loop draws again, and any other failure throws.
fs::path make_unique_directory() {
    // Static, so it is seeded once per process and every later call draws the next name.
    static std::mt19937_64 random{std::random_device{}()};
    for (;;) {
        std::ostringstream name;
        name << "petpack-test-" << std::hex << random();
        fs::path path = fs::temp_directory_path() / name.str();
        if (fs::create_directory(path)) {
            return path;
        }
    }
}

#ifdef _WIN32

// Where one run's standard output and standard error are captured.
struct Capture {
    fs::path out;
    fs::path err;
};

// The index keeps runs started together apart: run 2 writes stdout2 and stderr2 under the root.
Capture capture_paths(const fs::path& root, std::size_t index) {
    const std::string n = std::to_string(index);
    return {root / ("stdout" + n), root / ("stderr" + n)};
}

// Both captures are read before they are removed.
RunResult collect(const Capture& capture, int status) {
    RunResult result{read_file(capture.out), read_file(capture.err), status};
    fs::remove(capture.out);
    fs::remove(capture.err);
    return result;
}

// Inheritable, so the child gets the handle through CreateProcessW's inherit flag. Shared for
// reading and writing, so the test can read a capture while the run still writes it.
HANDLE inheritable_file(const fs::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A started run and where its output goes.
struct Child {
    PROCESS_INFORMATION process{};
    Capture capture;
};

// Each argument is converted from UTF-8 and wrapped in double quotes after the quoted program
// path.
Child start(const fs::path& root, const fs::path& folder, std::size_t index,
            const RunOptions& options) {
    const std::wstring program = fs::path(options.program).make_preferred().wstring();
    std::wstring command_line = L"\"" + program + L"\"";
    for (const std::string& argument : options.arguments) {
        command_line += L" \"" + fs::u8path(argument).wstring() + L"\"";
    }

    Child child;
    child.capture = capture_paths(root, index);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritable_file(child.capture.out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritable_file(child.capture.err, GENERIC_WRITE, CREATE_ALWAYS);
    const fs::path start_folder =
        options.directory.empty() ? folder : folder / fs::u8path(options.directory);
    // wine now and then fails to start one of several processes started at
    // once, with ERROR_INTERNAL_ERROR; another try succeeds.
    BOOL started = FALSE;
    // Starts as ERROR_INTERNAL_ERROR so the first attempt is made; the loop stops once started,
    // after five attempts, or on any other error.
    DWORD error = ERROR_INTERNAL_ERROR;
    for (int attempt = 0; attempt < 5 && !started && error == ERROR_INTERNAL_ERROR; ++attempt) {
        // A fresh copy for each attempt, since CreateProcessW may write into the command line
        // buffer it is given.
        std::wstring arguments = command_line;
        started = CreateProcessW(program.c_str(), arguments.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, start_folder.c_str(), &startup, &child.process);
        error = GetLastError();
    }
    // The child has its own inherited copies by now; the parent's are closed.
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    if (!started) {
        ADD_FAILURE() << "cannot start " << fs::path(program).string() << ": error " << error;
        // A null process marks a run never started: finish then gives status -1 and has_ended
        // reports it ended.
        child.process.hProcess = nullptr;
    }
    return child;
}

RunResult finish(const Child& child) {
    DWORD status = static_cast<DWORD>(-1);
    if (child.process.hProcess != nullptr) {
        WaitForSingleObject(child.process.hProcess, INFINITE);
        GetExitCodeProcess(child.process.hProcess, &status);
        CloseHandle(child.process.hProcess);
        CloseHandle(child.process.hThread);
    }
    return collect(child.capture, static_cast<int>(status));
}

bool has_ended(const Child& child) {
    return child.process.hProcess == nullptr ||
           WaitForSingleObject(child.process.hProcess, 0) == WAIT_OBJECT_0;
}

// Windows ends a process without a signal; the status it is given stands for
// the signal.
void interrupt(const Child& child, int signal_number) {
    // The status is 128 plus the signal, as the POSIX finish reports a signalled run: SIGINT's 2
    // gives 130.
    TerminateProcess(child.process.hProcess, static_cast<UINT>(128 + signal_number));
}

// Every run is started before any is waited for, so they run at once.
std::vector<RunResult> run_petpack(const fs::path& root, const fs::path& folder, std::size_t count,
                                   const RunOptions& options) {
    std::vector<Child> children;
    for (std::size_t i = 0; i < count; ++i) {
        children.push_back(start(root, folder, i, options));
    }
    std::vector<RunResult> results;
    for (const Child& child : children) {
        results.push_back(finish(child));
    }
    return results;
}

#else

// A started run: its process and the read ends of the pipes that carry its
// standard output and standard error. Pipes, not files, so that a file size
// limit set for the run does not cut what it prints.
struct Child {
    // -1 marks a run that was never started; finish then reports status -1 and reads nothing.
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

// The child's alarm: SIGALRM's default action ends a run still going after this many seconds, and
// finish reports 128 plus its number.
constexpr unsigned kHangGuardSeconds = 60;
// The nice value of a run that yields to the test.
constexpr int kLowestPriority = 19;

// The program, its arguments and its environment, as execve takes them.
class Command {
public:
    // argv starts with the program path itself. The environment keeps every entry except those
    // starting with LC_ or LANG (LANGUAGE goes too), then adds LANG=C.UTF-8. Each variable of the
    // options then replaces any entry of its name, so "LANG=fr_FR.UTF-8" removes "LANG=C.UTF-8"
    // before it is appended.
    explicit Command(const RunOptions& options) : arguments_{options.program} {
        arguments_.insert(arguments_.end(), options.arguments.begin(), options.arguments.end());
        // The programs speak English in a UTF-8 locale unless a case says
        // otherwise, whatever the machine running the tests is set to.
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view entry(*variable);
            if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG", 0) != 0) {
                environment_.emplace_back(entry);
            }
        }
        environment_.emplace_back("LANG=C.UTF-8");
        for (const std::string& variable : options.environment) {
            // The name keeps its '=', so "PATH=" does not also remove "PATHEXT=...".
            const std::string name = variable.substr(0, variable.find('=') + 1);
            environment_.erase(std::remove_if(environment_.begin(), environment_.end(),
                                              [&name](const std::string& existing) {
                                                  return existing.compare(0, name.size(), name) ==
                                                         0;
                                              }),
                               environment_.end());
            environment_.push_back(variable);
        }
        // The pointer lists point into the strings' own buffers, so both string vectors must not
        // change after this.
        argv_ = pointers(arguments_);
        envp_ = pointers(environment_);
    }
    // Not copyable, since a copy's pointer lists would still point into this object's strings.
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    [[nodiscard]] char* const* argv() const { return argv_.data(); }
    [[nodiscard]] char* const* envp() const { return envp_.data(); }

private:
    // execve needs a list ended by a null pointer.
    static std::vector<char*> pointers(std::vector<std::string>& strings) {
        std::vector<char*> list;
        for (std::string& string : strings) {
            list.push_back(string.data());
        }
        list.push_back(nullptr);
        return list;
    }

    std::vector<std::string> arguments_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// A terminal for a run's standard output: the run writes to `run_end`, the
// test reads `test_end`. It passes bytes as they are, without turning a
// newline into CR LF.
bool open_terminal(int& test_end, int& run_end) {
    // O_NOCTTY on both ends keeps the terminal from becoming the test process's controlling
    // terminal.
    test_end = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (test_end < 0 || grantpt(test_end) != 0 || unlockpt(test_end) != 0) {
        return false;
    }
    run_end = open(ptsname(test_end), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (run_end < 0 || tcgetattr(run_end, &settings) != 0) {
        return false;
    }
    // With ONLCR cleared, "x\n" reaches the test as "x\n", not "x\r\n".
    settings.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    return tcsetattr(run_end, TCSANOW, &settings) == 0;
}

// Runs in the child between fork and exec, so it calls only functions that
// are safe there.
[[noreturn]] void exec_program(const char* folder, int out, int err, const Command& command,
                               const RunOptions& options) {
    // A failure here exits 126, which finish reports as the run's status.
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder) != 0) {
        _exit(126);
    }
    // The group is set before the user, since after dropping root setgid would no longer be
    // allowed; failing exits 125.
    if (options.user && (setgid(*options.user) != 0 || setuid(*options.user) != 0)) {
        _exit(125);
    }
    // A signal the tests' own process ignores or blocks (a script that
    // started it with `&` ignores SIGINT) would stay so across exec: the run
    // starts with every signal at its default, as from a terminal.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    // SIGKILL and SIGSTOP refuse a new action, which leaves them at their default anyway.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        sigaction(signal_number, &default_action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    // Signal masks also survive exec, so every signal is unblocked too.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // A run that hangs ends here instead of holding up the whole suite.
    alarm(kHangGuardSeconds);
    // Soft and hard limits are equal so the run cannot raise them, and no core is dumped. With
    // SIGXFSZ at its default, passing the limit ends the run; ignored, the write fails with EFBIG
    // instead.
    if (options.file_size_limit) {
        const rlimit size{*options.file_size_limit, *options.file_size_limit};
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_FSIZE, &size);
        setrlimit(RLIMIT_CORE, &no_core);
        std::signal(SIGXFSZ, options.die_at_limit ? SIG_DFL : SIG_IGN);
    }
    if (options.low_priority) {
        // Nice 19, so the run yields the processor to the test watching it.
        setpriority(PRIO_PROCESS, 0, kLowestPriority);
    }
    if (options.open_files_limit) {
        const rlimit files{*options.open_files_limit, *options.open_files_limit};
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // The path is taken as given, with no PATH search; exit status 127 means exec failed.
    execve(command.argv()[0], command.argv(), command.envp());
    _exit(127);
}

// The pipes are O_CLOEXEC: the dup2 copies on descriptors 1 and 2 do not keep that flag, so only
// they survive the exec.
Child start(const char* folder, const Command& command, const RunOptions& options) {
    int out[2];
    int err[2];
    bool opened = false;
    // The given file must already exist, since it is opened without O_CREAT, and it is not
    // truncated.
    if (!options.output_file.empty()) {
        // The test's end reads nothing: an empty pipe stands in for it.
        int unused[2];
        opened = pipe2(unused, O_CLOEXEC) == 0;
        out[0] = unused[0];
        // With its write end closed at once, the pipe reads as empty: drain sees end of file
        // straight away.
        close(unused[1]);
        out[1] = open(options.output_file.c_str(), O_WRONLY | O_CLOEXEC);
        opened = opened && out[1] >= 0;
    } else {
        opened = options.terminal ? open_terminal(out[0], out[1]) : pipe2(out, O_CLOEXEC) == 0;
    }
    // On failure an empty Child (pid -1) is returned, which finish reports with status -1 and no
    // output.
    if (!opened || pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make the run's standard output";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // exec_program never returns in the child.
        exec_program(folder, out[1], err[1], command, options);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
    }
    // The parent drops the write ends so that drain sees end of file once the run and any process
    // holding its copies are gone.
    close(out[1]);
    close(err[1]);
    return {pid, out[0], err[0]};
}

// A terminal's end reports EIO once the run has ended and its output is read.
std::string drain(int fd) {
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    // The loop ends at end of file (0) or an error (-1), EIO from a terminal included.
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return bytes;
}

// petpack prints one short line at most, far less than a pipe holds, so the
// pipes are read only once the run has ended.
RunResult finish(const Child& child) {
    // Status is the exit code, or 128 plus the signal that ended the run (SIGTERM's 15 gives 143);
    // -1 if there was no run or waitpid failed.
    int status = -1;
    if (child.pid > 0 && waitpid(child.pid, &status, 0) == child.pid) {
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    RunResult result;
    result.out = drain(child.out);
    result.err = drain(child.err);
    result.status = status;
    return result;
}

// WNOWAIT leaves the child to be reaped, so finish still gets its status. With WNOHANG, si_pid
// stays 0 while the run goes on. An error from waitid, such as no such child, counts as ended.
bool has_ended(const Child& child) {
    siginfo_t ended{};
    return waitid(P_PID, static_cast<id_t>(child.pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           ended.si_pid != 0;
}

// The run is stopped at once, so that it cannot finish before the signal
// reaches it; the signal then acts when it goes on.
void interrupt(const Child& child, int signal_number) {
    // Stopped first, the run cannot exit between the two kills; SIGCONT then lets the pending
    // signal act.
    kill(child.pid, SIGSTOP);
    kill(child.pid, signal_number);
    kill(child.pid, SIGCONT);
}

// The program as another user can reach it: the build's own may lie in a
// folder only root may enter (a checkout in a folder made by mktemp -d), so
// such a run gets a copy beside the test's folder.
std::string reachable_program(const fs::path& root, const std::string& program) {
    // The copy sits in root/programs under the program's file name and is made once per test root.
    // Later runs reuse it. Errors are ignored, so a copy that fails shows up as exec's status 127.
    const fs::path copy = root / "programs" / fs::path(program).filename();
    std::error_code ignored;
    fs::create_directories(copy.parent_path(), ignored);
    if (!fs::exists(copy, ignored)) {
        fs::copy_file(program, copy, ignored);
    }
    return copy.string();
}

// The state folder is put first, so a variable of the same name in the case's options, handled
// later by Command, replaces it.
Child start(const fs::path& root, const fs::path& folder, std::size_t /*index*/,
            const RunOptions& options) {
    RunOptions reachable = options;
    if (options.user) {
        reachable.program = reachable_program(root, options.program);
    }
    // What a program keeps between runs (the studio's undo journal) stays
    // in the test's own folder, unless the case says where.
    reachable.environment.insert(reachable.environment.begin(),
                                 "XDG_STATE_HOME=" + (root / "state").string());
    const Command command(reachable);
    const fs::path start_folder =
        options.directory.empty() ? folder : folder / fs::u8path(options.directory);
    // The limits and output choices come from the caller's options, and only the program and
    // environment come from the adjusted copy.
    return start(start_folder.c_str(), command, options);
}

// All runs are started before the first is waited for, so they overlap; results keep the order of
// starting.
std::vector<RunResult> run_petpack(const fs::path& root, const fs::path& folder, std::size_t count,
                                   const RunOptions& options) {
    std::vector<Child> children;
    children.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        children.push_back(start(root, folder, i, options));
    }
    std::vector<RunResult> results;
    results.reserve(count);
    for (const Child& child : children) {
        results.push_back(finish(child));
    }
    return results;
}

#endif

// The length of the common prefix: "abc" and "abd" give 2, and "ab" and "abc" give 2, the
// shorter's size.
std::size_t first_difference(std::string_view a, std::string_view b) {
    std::size_t offset = 0;
    while (offset < a.size() && offset < b.size() && a[offset] == b[offset]) {
        ++offset;
    }
    return offset;
}

}  // namespace

// create_directory throws if the pet folder cannot be made.
PetFolder::PetFolder() : root_(make_unique_directory()), folder_(root_ / "pet") {
    fs::create_directory(folder_);
#ifdef _WIN32
    // What a program keeps between runs (the studio's undo journal) stays in
    // the test's own folder: the programs started from here inherit it.
    SetEnvironmentVariableW(L"LOCALAPPDATA", (root_ / "state").c_str());
#endif
}

// Takes an error code, so tearing down never throws; anything it cannot remove stays behind.
PetFolder::~PetFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// ASSERT_TRUE returns from this function only; the failure is recorded and the calling test goes
// on.
void PetFolder::write(const std::string& name, std::string_view bytes) const {
    std::ofstream file(folder_ / fs::u8path(name), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << "cannot write " << name;
}

// The template is written first, then each of the kFrameCount frames under its frame_file name.
void PetFolder::write_inputs(std::string_view template_bytes, const Frames& frames) const {
    write(std::string(kTemplateName), template_bytes);
    for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
        write(std::string(frame_file(frame)), frames[frame]);
    }
}

// Makes any missing parent folders too; a folder that exists already is no error.
void PetFolder::make_directory(const std::string& name) const {
    fs::create_directories(folder_ / fs::u8path(name));
}

// Removes a file or a whole tree; a name that does not exist removes nothing.
void PetFolder::remove(const std::string& name) const {
    fs::remove_all(folder_ / fs::u8path(name));
}

#ifdef _WIN32

// Only wine's ntdll exports wine_get_version, so finding it tells wine from Windows.
bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// wine's CreateSymbolicLinkW reports success and makes no link.
bool PetFolder::link(const std::string& name, const std::string& target) const {
    const fs::path link = folder_ / fs::u8path(name);
    if (under_wine()) {
        return false;
    }
    // The directory flag is chosen by whether the target, taken relative to the link's own folder,
    // is a directory now; a missing target makes a file link.
    const DWORD directory =
        fs::is_directory(link.parent_path() / target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    return CreateSymbolicLinkW(link.c_str(), fs::path(target).make_preferred().c_str(),
                               directory | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
}

#else

// The target is stored as given, so a relative one resolves from the link's folder. A failure is
// recorded with EXPECT and also returned.
bool PetFolder::link(const std::string& name, const std::string& target) const {
    std::error_code error;
    fs::create_symlink(target, folder_ / name, error);
    EXPECT_FALSE(error) << "cannot link " << name << " to " << target << ": " << error.message();
    return !error;
}

#endif

std::string PetFolder::read(const std::string& name) const {
    return read_file(folder_ / fs::u8path(name));
}

#ifndef _WIN32

// Mode 0644, less the process's umask.
void PetFolder::make_fifo(const std::string& name) const {
    ASSERT_EQ(mkfifo((folder_ / name).c_str(), 0644), 0) << "cannot make the FIFO " << name;
}

// The socket file stays after the descriptor is closed, with nothing listening on it. The path
// must be shorter than sun_path so the zeroed address keeps its terminating zero.
void PetFolder::make_socket(const std::string& name) const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder_ / name).string();
    ASSERT_LT(path.size(), sizeof address.sun_path) << "socket path too long: " << path;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(fd);
    ASSERT_EQ(bound, 0) << "cannot bind the socket " << name;
}

// Returns false rather than failing, since mknod of a character device needs privileges the test
// may lack.
bool PetFolder::make_device(const std::string& name, unsigned major_number,
                            unsigned minor_number) const {
    return mknod((folder_ / name).c_str(), S_IFCHR | 0666, makedev(major_number, minor_number)) ==
           0;
}

#endif

// Keys are paths relative to the pet folder with '/' separators. The iterator does not descend
// through links, which are recorded by their target text. Regular files are recorded by file_entry
// of their bytes and anything else as "special".
Snapshot PetFolder::snapshot() const {
    Snapshot entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        // Copied through iterators, since generic_u8string gives char8_t text under C++20.
        const auto relative = entry.path().lexically_relative(folder_).generic_u8string();
        const std::string name(relative.begin(), relative.end());
        switch (entry.symlink_status().type()) {
            case fs::file_type::symlink:
                entries[name] = "link:" + fs::read_symlink(entry.path()).generic_string();
                break;
            case fs::file_type::directory:
                entries[name] = "dir";
                break;
            case fs::file_type::regular:
                entries[name] = file_entry(read_file(entry.path()));
                break;
            default:
                entries[name] = "special";  // a FIFO, a socket or a device
                break;
        }
    }
    return entries;
}

namespace {

#ifdef __linux__

// While it lives, the calling thread watches a run closely: it, and any run
// it starts, keep to the processor it is on, and it goes before every
// ordinary program there (where it may; the tests run as root). A run then
// moves only while the thread sleeps between looks, and cannot get through
// the step the thread watches for while the thread waits its turn on a busy
// machine. The run itself starts as an ordinary program.
class CloseWatch {
public:
    // If the current affinity cannot be read, the thread is left unpinned. SCHED_FIFO at priority
    // 1 fails without privilege, leaving first_ false. SCHED_RESET_ON_FORK makes a forked run
    // start under normal scheduling, while the pinning is inherited.
    CloseWatch() {
        saved_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
        const int processor = sched_getcpu();
        if (saved_ && processor >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(processor, &one);
            sched_setaffinity(0, sizeof one, &one);
        }
        sched_param first{};
        first.sched_priority = 1;
        first_ = sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &first) == 0;
    }
    // Only what the constructor changed is put back: scheduling first, then the saved processor
    // set.
    ~CloseWatch() {
        if (first_) {
            const sched_param normal{};
            sched_setscheduler(0, SCHED_OTHER, &normal);
        }
        if (saved_) {
            sched_setaffinity(0, sizeof before_, &before_);
        }
    }
    CloseWatch(const CloseWatch&) = delete;
    CloseWatch& operator=(const CloseWatch&) = delete;

private:
    cpu_set_t before_{};
    bool saved_ = false;
    bool first_ = false;
};

#else

struct CloseWatch {};

#endif

}  // namespace

// The run starts at low priority; ready is polled every 200 µs. If the run ends first, a failure
// is recorded and its result returned uninterrupted.
RunResult PetFolder::run_interrupted(int signal_number, const std::function<bool()>& ready,
                                     const RunOptions& options) const {
    [[maybe_unused]] CloseWatch watch;
    RunOptions yielding = options;
    yielding.low_priority = true;
    const auto child = start(root_, folder_, 0, yielding);
    while (!ready()) {
        if (has_ended(child)) {
            ADD_FAILURE() << "the run ended before it could be interrupted";
            return finish(child);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    interrupt(child, signal_number);
    return finish(child);
}

#ifndef _WIN32

// Only root can switch the run's user with setgid and setuid.
bool can_switch_user() { return geteuid() == 0; }

// Like run_interrupted, but the run is held stopped while meanwhile runs, then continued and
// finished.
RunResult PetFolder::run_paused(const RunOptions& options, const std::function<bool()>& ready,
                                const std::function<void()>& meanwhile) const {
    [[maybe_unused]] CloseWatch watch;
    RunOptions yielding = options;
    yielding.low_priority = true;
    const auto child = start(root_, folder_, 0, yielding);
    while (!ready()) {
        if (has_ended(child)) {
            ADD_FAILURE() << "the run ended before it could be paused";
            return finish(child);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child.pid, SIGSTOP);
    meanwhile();
    kill(child.pid, SIGCONT);
    return finish(child);
}

#endif

// One run, as index 0.
RunResult PetFolder::run(const RunOptions& options) const {
    return run_petpack(root_, folder_, 1, options).front();
}

// count runs of default options, all started before any is finished.
std::vector<RunResult> PetFolder::run_together(std::size_t count) const {
    return run_petpack(root_, folder_, count, {});
}

// decltype does not evaluate runs.front(), so an empty list is fine and gives no results.
std::vector<RunResult> PetFolder::run_together(const std::vector<RunOptions>& runs) const {
    std::vector<decltype(start(root_, folder_, 0, runs.front()))> children;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        children.push_back(start(root_, folder_, i, runs[i]));
    }
    std::vector<RunResult> results;
    for (const auto& child : children) {
        results.push_back(finish(child));
    }
    return results;
}

#ifdef _WIN32

struct Running::State {
    Child child;
    std::size_t read = 0;
};

// Reads the whole capture file again on each look, up to 200 looks 50 ms apart, about ten seconds.
// The first line is returned without its CR LF; an empty string means none came.
std::string Running::first_line() {
    for (int tries = 0; tries < 200 && state_; ++tries) {
        const std::string out = read_file(state_->child.capture.out);
        const std::size_t end = out.find('\n');
        if (end != std::string::npos) {
            return out.substr(0, end > 0 && out[end - 1] == '\r' ? end - 1 : end);
        }
        Sleep(50);
    }
    return {};
}

// Waits up to ten seconds for the process to end by itself.
bool Running::ended_by_itself() {
    return state_ && state_->child.process.hProcess != nullptr &&
           WaitForSingleObject(state_->child.process.hProcess, 10000) == WAIT_OBJECT_0;
}

// Terminated with status 1, then finished, which waits and removes the captures. Resetting state
// makes a later stop do nothing.
void Running::stop() {
    if (!state_) {
        return;
    }
    if (state_->child.process.hProcess != nullptr) {
        TerminateProcess(state_->child.process.hProcess, 1);
    }
    finish(state_->child);
    state_.reset();
}

void Running::kill_now() { stop(); }

// Counting from 1000 keeps launched runs' capture files apart from those of run and run_together,
// which count from 0. The counter is atomic, so launches from several threads still get distinct
// numbers.
Running PetFolder::launch(const RunOptions& options) const {
    // Each program left running writes its output to files of its own: two
    // may run at once, and Windows keeps a file open for writing from being
    // made again.
    static std::atomic<std::size_t> launched{0};
    constexpr std::size_t kFirstLaunchCapture = 1000;
    Running running;
    running.state_ = std::make_unique<Running::State>();
    running.state_->child = start(root_, folder_, kFirstLaunchCapture + launched++, options);
    return running;
}

#else

struct Running::State {
    Child child;
};

// Reads one byte at a time so nothing after the newline is taken from the pipe. Each byte is
// waited for up to ten seconds. A timeout, end of file or error gives an empty string, even after
// part of a line.
std::string Running::first_line() {
    std::string line;
    constexpr int kWaitMilliseconds = 10000;
    while (state_) {
        pollfd ready{state_->child.out, POLLIN, 0};
        if (poll(&ready, 1, kWaitMilliseconds) <= 0) {
            return {};
        }
        char c = 0;
        if (read(state_->child.out, &c, 1) != 1) {
            return {};
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    return line;
}

// -1 when no run is held.
int Running::pid() const { return state_ ? static_cast<int>(state_->child.pid) : -1; }

// Up to 1000 looks 10 ms apart, about ten seconds; the run is not reaped, so end_with still
// collects it.
bool Running::ended_by_itself() {
    for (int tries = 0; tries < 1000 && state_; ++tries) {
        if (has_ended(state_->child)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Signals only a run that is still going, then finish reaps it and closes its pipes. Resetting
// state makes later calls do nothing.
void Running::end_with(int signal_number) {
    if (!state_) {
        return;
    }
    if (!has_ended(state_->child)) {
        kill(state_->child.pid, signal_number);
    }
    finish(state_->child);
    state_.reset();
}

void Running::stop() { end_with(SIGTERM); }

void Running::kill_now() { end_with(SIGKILL); }

Running PetFolder::launch(const RunOptions& options) const {
    Running running;
    running.state_ = std::make_unique<Running::State>();
    running.state_->child = start(root_, folder_, 0, options);
    return running;
}

#endif

Running::Running() = default;
// A run still held when Running is destroyed gets SIGTERM, or is terminated on Windows.
Running::~Running() { stop(); }
// The moved-from object is left without state, so its destructor ends nothing.
Running::Running(Running&& other) noexcept = default;
Running& Running::operator=(Running&& other) noexcept {
    if (this != &other) {
        // The run this object held is ended before it takes the other's.
        stop();
        state_ = std::move(other.state_);
    }
    return *this;
}

// The frame's number in decimal, placed between two fixed byte strings kept as raw bytes.
std::string no_frame_message(std::size_t frame) {
    return "\x89\xe6\x91\x9c\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc" + std::to_string(frame) +
           "\x94\xd4\x96\xda\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
}

// On Windows, "a\nb" becomes "a\r\nb\r\n", and a newline that already follows a CR is left alone.
std::string message_line(std::string_view text) {
#ifdef _WIN32
    // The console's text mode ends every line of a message, not only its last, with CR LF.
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            line += '\r';
        }
        line += text[i];
    }
    return line + "\r\n";
#else
    return std::string(text) + "\n";
#endif
}

#ifdef _WIN32
struct HeldAsLive::State {
    Holder holder;
};

HeldAsLive::HeldAsLive(const fs::path& file)
    : state_(std::make_unique<State>(State{Holder::hold(file, "rw")})) {
    EXPECT_TRUE(state_->holder) << "no holder of " << file;
}
#else
struct HeldAsLive::State {
    int fd = -1;
};

// An exclusive, non-blocking flock on a read-only descriptor, held until the destructor closes it.
// A file that cannot be opened or locked records a failure.
HeldAsLive::HeldAsLive(const fs::path& file) : state_(std::make_unique<State>()) {
    state_->fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(state_->fd >= 0 ? flock(state_->fd, LOCK_EX | LOCK_NB) : -1, 0)
        << "cannot hold " << file;
}
#endif

HeldAsLive::~HeldAsLive() {
#ifndef _WIN32
    if (state_->fd >= 0) {
        close(state_->fd);
    }
#endif
}

// The petkit built with the tests, given these arguments.
RunOptions petkit(std::vector<std::string> arguments) {
    RunOptions options;
    options.program = PETKIT_EXE;
    options.arguments = std::move(arguments);
    return options;
}

#ifdef PETPACK_KILL_AT_EXE
// ("rename", 2, ".tmp") makes "rename:2:.tmp". The kill-at program then runs in the original's
// place, with the original's path as its second argument, followed by the original arguments.
RunOptions killed_at(RunOptions options, std::string_view call, unsigned count,
                     std::string_view name) {
    std::string at = std::string(call) + ":" + std::to_string(count);
    if (!name.empty()) {
        at += ":" + std::string(name);
    }
    options.arguments.insert(options.arguments.begin(), {at, options.program});
    options.program = PETPACK_KILL_AT_EXE;
    return options;
}
#endif

// The snapshot is taken before the run, so any change the run makes to the pet folder fails the
// check.
void expect_unchanged(const PetFolder& folder, const RunOptions& options, std::string_view out,
                      int status, std::string_view err) {
    const Snapshot expected = folder.snapshot();
    const RunResult result = folder.run(options);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.status, status);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

// A success prints nothing on standard output, exactly the given warnings on standard error, exits
// 0, and leaves the folder as expected.
void expect_success(const PetFolder& folder, const Snapshot& expected, const RunOptions& options,
                    std::string_view warnings) {
    const RunResult result = folder.run(options);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, warnings);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

// Expects the folder as it was, plus the pet file holding exactly these bytes.
void expect_packed(const PetFolder& folder, std::string_view pet, const RunOptions& options,
                   std::string_view warnings) {
    Snapshot expected = folder.snapshot();
    expected[std::string(kPetName)] = file_entry(pet);
    expect_success(folder, expected, options, warnings);
}

// The template's warning only points to petkit check, while a frame's also says the pet will show
// that frame wrong.
std::string warning_line(std::string_view input, std::string_view found) {
    return message_line(std::string(input) + ": " + std::string(found) +
                        (input == kTemplateName
                             ? ". petkit check says more."
                             : "; the pet will show this frame wrong. petkit check says more."));
}

// A failure prints its message on standard output, nothing on standard error, exits 1, and leaves
// the folder as it was.
void expect_failure(const PetFolder& folder, std::string_view message, const RunOptions& options) {
    const Snapshot expected = folder.snapshot();
    const RunResult result = folder.run(options);
    EXPECT_EQ(result.out, message_line(message));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_folder(expected, folder.snapshot()));
}

// On a mismatch, reports both sizes and the offset of the first differing byte.
testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual) {
    if (expected == actual) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "expected " << expected.size() << " bytes, got " << actual.size()
           << "; first difference at offset " << first_difference(expected, actual);
}

// Gathers every missing, changed and unexpected entry into one failure, so a test shows all the
// differences at once.
testing::AssertionResult same_folder(const Snapshot& expected, const Snapshot& actual) {
    std::ostringstream report;
    for (const auto& [name, entry] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) {
            report << "\n  missing: " << name;
        } else if (found->second != entry) {
            report << "\n  changed: " << name << " (" << same_bytes(entry, found->second).message()
                   << ")";
        }
    }
    for (const auto& [name, entry] : actual) {
        if (expected.count(name) == 0) {
            report << "\n  unexpected: " << name;
        }
    }
    if (report.str().empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the folder differs:" << report.str();
}

}  // namespace pet::test
