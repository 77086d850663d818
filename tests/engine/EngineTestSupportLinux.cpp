// The parts of the engine tests' support that need Linux: child processes and other users.
#include "EngineTestSupport.h"
#include "TempTree.h"
#include "Unprivileged.h"

#include <cstdio>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

std::string RunUnprivileged(const std::function<std::string()>& body) {
    if (geteuid() != 0)
        return body();
    // The tests' trees are made under the temp folder: that user must reach it.
    if (const std::string why = WhyOthersCannotReachTempTrees(); !why.empty()) {
        std::fprintf(stderr, "not run as an unprivileged user: %s\n", why.c_str());
        return "<no-unprivileged-user>";
    }
    return RunInChild([&body] {
        if (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)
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
        // The child must end here whatever happens: an exception caught by the test framework
        // would go on to run the remaining tests in this process too.
        std::string out;
        try {
            out = body();
        } catch (const std::exception& e) {
            out = std::string("<exception: ") + e.what() + ">";
        } catch (...) {
            out = "<exception>";
        }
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

// A FIFO is never opened by the engine: it is noted as what it is.
struct UnreadableEntry::Hold {};

UnreadableEntry::UnreadableEntry(const TempTree& tree, const std::string& rel) {
    tree.Fifo(rel);
}

UnreadableEntry::~UnreadableEntry() = default;

std::string UnreadableEntry::Reason() {
    return "not a regular file";
}
