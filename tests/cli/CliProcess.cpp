#include "CliProcess.h"
#include "Unprivileged.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::vector<char*> MakeArgv(const std::vector<std::string>& args,
                            const std::vector<std::string>& prefix, const std::string& program) {
    std::vector<char*> argv;
    for (const std::string& word : prefix)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

/// Forks and execs the binary with the given descriptors as stdout and stderr.
pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd,
            const std::vector<std::string>& prefix = {},
            const std::string& program = PAIRVIEW_CLI) {
    std::vector<char*> argv = MakeArgv(args, prefix, program);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int nullFd = ::open("/dev/null", O_RDONLY);
    ::dup2(nullFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

void Wait(pid_t pid, CliOutcome& outcome) {
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus))
        outcome.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        outcome.signal = WTERMSIG(wstatus);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Reads until end of file, or until EIO, which is how a pseudo-terminal reports that its
/// other side has closed.
std::string ReadAll(int fd) {
    std::string text;
    char chunk[4096];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0)
            text.append(chunk, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            return text;
    }
}

/// True once the process has a handler for SIGINT (its SigCgt mask in /proc has bit 2).
bool CatchesSigint(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) & (1ULL << (SIGINT - 1))) != 0;
    }
    return false;
}

/// True when the process has ended; leaves it to be waited for.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

} // namespace

CliOutcome RunCli(const std::vector<std::string>& args, const std::string& scratch) {
    CliOutcome outcome = RunCliTo(args, scratch + "/stdout", scratch);
    outcome.out = ReadFile(scratch + "/stdout");
    return outcome;
}

CliOutcome RunCliUnder(const std::vector<std::string>& prefix, const std::vector<std::string>& args,
                       const std::string& scratch) {
    const std::string outPath = scratch + "/stdout";
    const std::string errPath = scratch + "/stderr";
    const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CliOutcome outcome;
    // The user the prefix switches to may not reach the build folder (a checkout under /root).
    const std::string program = ProgramOthersCanRun(PAIRVIEW_CLI, scratch + "/bin");
    const pid_t pid = Spawn(args, outFd, errFd, prefix, program);
    ::close(outFd);
    ::close(errFd);
    Wait(pid, outcome);
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

std::string WhyNoUnprivilegedRun() {
    if (::geteuid() != 0)
        return {};
    if (::access("/usr/bin/setpriv", X_OK) != 0)
        return "setpriv is needed to drop root's privileges";
    return WhyOthersCannotReachTempTrees();
}

CliOutcome RunCliTo(const std::vector<std::string>& args, const std::string& outPath,
                    const std::string& scratch) {
    const std::string errPath = scratch + "/stderr";
    const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CliOutcome outcome;
    const pid_t pid = Spawn(args, outFd, errFd);
    ::close(outFd);
    ::close(errFd);
    Wait(pid, outcome);
    outcome.err = ReadFile(errPath);
    return outcome;
}

CliOutcome RunCliWithTerminal(const std::vector<std::string>& args) {
    int master = -1;
    int slave = -1;
    CliOutcome outcome;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return outcome;
    int outPipe[2];
    if (::pipe(outPipe) != 0)
        return outcome;
    const pid_t pid = Spawn(args, outPipe[1], slave);
    ::close(slave);
    ::close(outPipe[1]);
    std::thread outReader([&] { outcome.out = ReadAll(outPipe[0]); });
    outcome.err = ReadAll(master);
    outReader.join();
    ::close(master);
    ::close(outPipe[0]);
    Wait(pid, outcome);
    return outcome;
}

CliOutcome RunCliInterrupted(const std::vector<std::string>& args) {
    int outPipe[2];
    CliOutcome outcome;
    if (::pipe(outPipe) != 0)
        return outcome;
    ::fcntl(outPipe[0], F_SETPIPE_SZ, 4096);
    const int errFd = ::open("/dev/null", O_WRONLY);
    const pid_t pid = Spawn(args, outPipe[1], errFd);
    ::close(outPipe[1]);
    ::close(errFd);
    // The program cannot finish while its output sits unread in the full pipe, so this wait
    // ends once the handler is in place (or the program has died, which Wait then shows).
    while (!CatchesSigint(pid) && !HasEnded(pid))
        ::usleep(1000);
    ::kill(pid, SIGINT);
    outcome.out = ReadAll(outPipe[0]);
    ::close(outPipe[0]);
    Wait(pid, outcome);
    return outcome;
}
