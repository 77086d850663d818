// What pairview-cli must never claim: a folder with something unread below it is never shown
// as wholly covered, and what could not be read never counts as matching. Run as the real
// binary on small trees; the cases that need something unreadable run as "nobody".

#include "CliProcess.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr std::time_t kTime = 1700000000;

const std::vector<std::string> kAsNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

// Runs the binary as an unprivileged user when the tests run as root (root reads anything),
// else as this user.
CliOutcome RunWithoutPrivileges(const std::vector<std::string>& args, const TempTree& t) {
    t.Folder("scratch");
    t.Chmod("scratch", 0777);
    if (::geteuid() != 0)
        return RunCli(args, t.Path("scratch"));
    return RunCliUnder(kAsNobody, args, t.Path("scratch"));
}

bool CanDropPrivileges() {
    return ::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) == 0;
}

// The only copy of a file lies in a folder that cannot be read: the root holding it is not
// wholly covered, in the plain lines and in json.
TEST(CliTrust, AFolderWithSomethingUnreadBelowIsNeverWhollyCovered) {
    if (!CanDropPrivileges())
        GTEST_SKIP() << "setpriv is needed to drop root's privileges";
    TempTree t;
    t.File("L/a.txt", "a", kTime);
    t.File("L/locked/only-copy.txt", "only", kTime);
    t.File("L/open/b.txt", "b", kTime);
    t.File("R/a.txt", "a", kTime);
    t.File("R/b.txt", "b", kTime);
    t.Chmod("L/locked", 0);
    const std::string l = t.Path("L") + "/";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"--folders-only"}, "2/2\t99? (1 unread)\t" + l + "\n1/1\t100\t" + l + "open/\n"},
        {{"--differ", "--folders-only"},
         "2/2\t99? (1 unread)\t" + l + "\n1/1\t100\t" + l + "open/\n"},
        {{"--folders-only", "--format", "json"},
         "{\"folder\":\"" + l + "\",\"covered\":2,\"total\":2,\"percent\":99,\"unread\":1}\n" +
             "{\"folder\":\"" + l + "open/\",\"covered\":1,\"total\":1,\"percent\":100," +
             "\"unread\":0}\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(t.Path("L"));
        args.push_back(t.Path("R"));
        const CliOutcome got = RunWithoutPrivileges(args, t);
        EXPECT_EQ(got.status, 2) << got.err;
        EXPECT_EQ(got.out, c.out) << got.err;
        EXPECT_NE(got.err.find("cannot read " + t.Path("L/locked")), std::string::npos) << got.err;
    }
}

} // namespace
