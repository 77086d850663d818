// The parts of the engine tests' support that need Linux: child processes and other users.
#include "EngineTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

std::string RunUnprivileged(const std::function<std::string()>& body) {
    if (geteuid() != 0)
        return body();
    return RunInChild([&body] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return std::string("<no-unprivileged-user>");
        return body();
    });
}

std::string RunInChild(const std::function<std::string()>& body, bool* exited) {
    int fds[2];
    if (pipe(fds) != 0)
        return "<no pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string out = body();
        const bool ok = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (exited != nullptr)
        *exited = WIFEXITED(status);
    return out;
}
