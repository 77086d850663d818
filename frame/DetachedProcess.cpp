#include "DetachedProcess.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// Between fork and exec only async-signal-safe calls are made: the parent has other threads.
[[noreturn]] void ReportAndExit(int reportFd, int error) {
    [[maybe_unused]] const ssize_t written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

[[noreturn]] void RunGrandchild(const char* program, char* const* argv, int reportFd) {
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    // No descriptor of ours (the results log, sockets) reaches the program; the report pipe
    // closes by itself when the exec succeeds.
    ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(program, argv);
    ReportAndExit(reportFd, errno);
}

[[noreturn]] void RunChild(const char* program, char* const* argv, int reportFd) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild < 0)
        ReportAndExit(reportFd, errno);
    if (grandchild == 0)
        RunGrandchild(program, argv, reportFd);
    ::_exit(0);
}

// The error the new process reported, or 0 when the pipe closed without one (exec succeeded).
int ReadReport(int reportFd) {
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(reportFd, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

} // namespace

int StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // Everything the new process needs is built before the fork.
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        ::close(report[0]);
        RunChild(program.c_str(), argv.data(), report[1]);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int error = ReadReport(report[0]);
    ::close(report[0]);
    return error;
}
