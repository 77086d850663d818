// pairview-cli on a run that fails: with no thread left to this user the worker cannot start;
// the run is reported as failed on stderr, nothing is printed as a result, and it exits 2.

#include "CliProcess.h"
#include "TempTree.h"
#include "Unprivileged.h"

#include "cli/ExitCodes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CliOutcome, AWorkerThatCannotStartFailsTheRun) {
    if (std::system("command -v prlimit >/dev/null && command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "prlimit and setpriv are needed";
    if (const std::string why = WhyNoUnprivilegedRun(); !why.empty())
        GTEST_SKIP() << why;
    // Its folders are readable by the unprivileged user the run drops to, and so is the program
    // it runs (a copy of it when the build folder is closed to other users).
    const TempTree tree;
    const std::string program = ProgramOthersCanRun(PAIRVIEW_CLI, tree.Path("bin"));
    const std::filesystem::path base = tree.Root();
    for (const std::string side : {"l", "r"})
        tree.File(side + "/same", "1");
    // Root ignores the process limit; the run drops to "nobody" first.
    const std::string drop =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The leak checker of a sanitizer build needs a thread of its own at exit: not here.
    const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                                drop + "prlimit --nproc=0 -- '" + program + "' '" +
                                (base / "l").string() + "' '" + (base / "r").string() + "' >'" +
                                (base / "out").string() + "' 2>'" + (base / "err").string() +
                                "' </dev/null";
    const int status = std::system(command.c_str());
    const std::string out = ReadAll(base / "out");
    const std::string err = ReadAll(base / "err");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CliExit::Failure) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("pairview-cli: the run failed: ", 0), 0u) << err;
    EXPECT_NE(err.find("cannot start the worker thread"), std::string::npos) << err;
}

// A checkout in a folder only its owner may enter (under /root): the user the tests drop to
// cannot start the program there, so it runs a copy it can reach, and the run works.
TEST(CliOutcome, AProgramInAFolderClosedToOthersRunsFromACopy) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    if (const std::string why = WhyNoUnprivilegedRun(); !why.empty())
        GTEST_SKIP() << why;
    const TempTree tree;
    tree.Folder("closed/build");
    const std::string closed = tree.Path("closed/build/pairview-cli");
    std::filesystem::copy_file(PAIRVIEW_CLI, closed);
    tree.Chmod("closed", 0700);
    EXPECT_FALSE(WhyOthersCannotReach(closed).empty());
    const std::string program = ProgramOthersCanRun(closed, tree.Path("bin"));
    EXPECT_NE(program, closed);
    EXPECT_EQ(WhyOthersCannotReach(program), "");
    EXPECT_EQ(ProgramOthersCanRun(program, tree.Path("other")), program) << "already reachable";
    for (const std::string& run : {closed, program}) {
        // Started by a process of that user (as prlimit does above), not by setpriv itself.
        const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "
                                    "'exec \"$0\" --version' '" +
                                    run + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), run == program ? 0 : 126) << run;
    }
}

} // namespace
