// A crash at an exact moment, for the tests: runs a program that is killed
// with SIGKILL at the Nth system call it makes of a kind, before that call
// is made.
//
//   petpack_kill_at CALL:N[:NAME] PROGRAM [ARGUMENT...]
//
// CALL is `rename` (rename, renameat, renameat2), `open` (open, openat,
// openat2) or `fsync` (fsync, fdatasync); with NAME, only the calls whose
// file's name (the new name of a rename) ends in that last part count
// (".tmp": every temporary file).
//
// With PETPACK_KILL_AT_SAVE=FROM:TO set, the program is not killed: another
// process, the watcher, writes FROM's bytes over TO then, as a drawing
// program saves a file, and lets the call go on.
//
// The programs are linked statically, so no library can stand in for the C
// library's functions: the system calls themselves are watched, by a
// seccomp filter that hands each of them to a watcher process, which lets
// it go on or kills the program. This process becomes the program (exec),
// so that its process id, output and exit status are the program's own.
// Linux only.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Watched {
    std::vector<unsigned> calls;     // their numbers
    std::vector<int> name_argument;  // of each, which argument is the name, or -1
};

bool watched(const std::string& kind, Watched& out) {
    const auto add = [&out](long call, int name_argument) {
        out.calls.push_back(static_cast<unsigned>(call));
        out.name_argument.push_back(name_argument);
    };
    if (kind == "rename") {
#ifdef SYS_rename
        add(SYS_rename, 1);
#endif
        add(SYS_renameat, 3);
        add(SYS_renameat2, 3);
    } else if (kind == "open") {
#ifdef SYS_open
        add(SYS_open, 0);
#endif
        add(SYS_openat, 1);
        add(SYS_openat2, 1);
    } else if (kind == "fsync") {
        add(SYS_fsync, -1);
        add(SYS_fdatasync, -1);
    }
    return !out.calls.empty();
}

// Every watched call goes to the watcher; every other call is let through.
std::vector<sock_filter> filter_of(const Watched& watched) {
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    const auto count = static_cast<unsigned char>(watched.calls.size());
    for (unsigned char i = 0; i < count; ++i) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, watched.calls[i],
                                  static_cast<unsigned char>(count - i), 0));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    return filter;
}

// A message of one byte with room for a file descriptor beside it: how the
// program hands the watcher what it watches with.
struct Passing {
    char byte = 0;
    iovec part{&byte, 1};
    std::array<char, CMSG_SPACE(sizeof(int))> control{};
    msghdr message{};

    Passing() {
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
    }
    Passing(const Passing&) = delete;
    Passing& operator=(const Passing&) = delete;
};

// The last part of the name at `address` in the calling thread's memory.
std::string last_part_of_name(pid_t thread, std::uint64_t address) {
    const std::string memory = "/proc/" + std::to_string(thread) + "/mem";
    const int fd = open(memory.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::array<char, 4096> bytes{};
    const ssize_t got = pread(fd, bytes.data(), bytes.size() - 1, static_cast<off_t>(address));
    close(fd);
    const std::string name(bytes.data(), got > 0 ? std::strlen(bytes.data()) : 0);
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Writes the bytes of the file FROM over the file TO ("FROM:TO"), in place.
void save_over(const std::string& save) {
    const std::size_t colon = save.find(':');
    const int from = open(save.substr(0, colon).c_str(), O_RDONLY | O_CLOEXEC);
    const int to = open(save.substr(colon + 1).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    std::array<char, 4096> block{};
    ssize_t got = 0;
    while (from >= 0 && to >= 0 && (got = read(from, block.data(), block.size())) > 0) {
        if (write(to, block.data(), static_cast<std::size_t>(got)) != got) {
            break;
        }
    }
    close(from);
    close(to);
}

// The watcher: answers each watched call until the Nth that counts, then
// kills the program. It ends with the program.
[[noreturn]] void watch(int channel, pid_t program, const Watched& watched, unsigned long at,
                        const std::string& name, const std::string& save) {
    const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd = 0; fd < 3; ++fd) {
        dup2(quiet, fd);
    }
    Passing passed;
    if (recvmsg(channel, &passed.message, 0) != 1 || CMSG_FIRSTHDR(&passed.message) == nullptr) {
        _exit(1);
    }
    int listener = -1;
    std::memcpy(&listener, CMSG_DATA(CMSG_FIRSTHDR(&passed.message)), sizeof listener);
    unsigned long seen = 0;
    for (;;) {
        pollfd ready{listener, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 || (ready.revents & (POLLHUP | POLLERR)) != 0) {
            _exit(0);
        }
        seccomp_notif call{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
            continue;  // the caller went meanwhile
        }
        std::size_t which = 0;
        while (which < watched.calls.size() &&
               watched.calls[which] != static_cast<unsigned>(call.data.nr)) {
            ++which;
        }
        const int argument = which < watched.calls.size() ? watched.name_argument[which] : -1;
        const std::string part = argument >= 0 ? last_part_of_name(static_cast<pid_t>(call.pid),
                                                                   call.data.args[argument])
                                               : std::string();
        const bool counts =
            name.empty() || (part.size() >= name.size() &&
                             part.compare(part.size() - name.size(), name.size(), name) == 0);
        if (counts && ++seen == at) {
            if (save.empty()) {
                kill(program, SIGKILL);
                _exit(0);
            }
            save_over(save);
        }
        seccomp_notif_resp answer{};
        answer.id = call.id;
        answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: petpack_kill_at CALL:N[:NAME] PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string asked = argv[1];
    const std::size_t colon = asked.find(':');
    const std::size_t second = asked.find(':', colon + 1);
    Watched calls;
    const unsigned long at = std::strtoul(asked.substr(colon + 1).c_str(), nullptr, 10);
    if (colon == std::string::npos || at == 0 || !watched(asked.substr(0, colon), calls)) {
        std::fprintf(stderr, "petpack_kill_at: %s: no such call to kill at\n", asked.c_str());
        return 2;
    }
    const std::string name = second == std::string::npos ? "" : asked.substr(second + 1);

    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        std::perror("petpack_kill_at: socketpair");
        return 2;
    }
    const pid_t program = getpid();
    const pid_t watcher = fork();
    if (watcher < 0) {
        std::perror("petpack_kill_at: fork");
        return 2;
    }
    if (watcher == 0) {
        close(channel[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != program) {
            _exit(0);
        }
        const char* save = std::getenv("PETPACK_KILL_AT_SAVE");
        watch(channel[1], program, calls, at, name, save != nullptr ? save : "");
    }
    close(channel[1]);
    std::vector<sock_filter> filter = filter_of(calls);
    const sock_fprog program_filter{static_cast<unsigned short>(filter.size()), filter.data()};
    const long listener = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
                              ? -1
                              : syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                        SECCOMP_FILTER_FLAG_NEW_LISTENER, &program_filter);
    if (listener < 0) {
        std::perror("petpack_kill_at: seccomp");
        return 2;
    }
    Passing passing;
    cmsghdr* header = CMSG_FIRSTHDR(&passing.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int sent = static_cast<int>(listener);
    std::memcpy(CMSG_DATA(header), &sent, sizeof sent);
    if (sendmsg(channel[0], &passing.message, 0) != 1) {
        std::perror("petpack_kill_at: sendmsg");
        return 2;
    }
    close(sent);
    close(channel[0]);
    execv(argv[2], argv + 2);
    std::perror("petpack_kill_at: exec");
    return 127;
}
