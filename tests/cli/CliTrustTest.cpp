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

// The only copy of a file lies in a folder that cannot be read: the root holding it is not
// wholly covered, in the plain lines and in json.
TEST(CliTrust, AFolderWithSomethingUnreadBelowIsNeverWhollyCovered) {
    if (const std::string why = WhyNoUnprivilegedRun(); !why.empty())
        GTEST_SKIP() << why;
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

// A folder that cannot be listed on both sides is never listed as matching; in differ mode it
// is, and --explain says why its counterpart fails.
TEST(CliTrust, AFolderThatCouldNotBeListedFails) {
    if (const std::string why = WhyNoUnprivilegedRun(); !why.empty())
        GTEST_SKIP() << why;
    TempTree t;
    for (const char* side : {"L", "R"}) {
        t.File(std::string(side) + "/shut/x.txt", "x", kTime);
        t.Chmod(std::string(side) + "/shut", 0);
    }
    const std::string l = t.Path("L") + "/";
    const std::string r = t.Path("R") + "/";
    const CliOutcome match = RunWithoutPrivileges({"--by", "size", t.Path("L"), t.Path("R")}, t);
    EXPECT_EQ(match.out, "");
    EXPECT_EQ(match.status, 2) << match.err;
    const CliOutcome differ = RunWithoutPrivileges(
        {"--differ", "--by", "size", "--explain", t.Path("L"), t.Path("R")}, t);
    EXPECT_EQ(differ.out, "L\t" + l + "shut\n\tfails\tR\t" + r +
                              "shut/\tdate=-\tsize=-\tcontent=-\tfolder not read\nR\t" + r +
                              "shut\n\tfails\tL\t" + l +
                              "shut/\tdate=-\tsize=-\tcontent=-\tfolder not read\n");
    EXPECT_EQ(differ.status, 2) << differ.err;
}

// A folder nested in the other, or given twice: allowed, with a warning, and its files are
// never covered by themselves.
TEST(CliTrust, OverlappingRootsWarnAndNoFileCoversItself) {
    TempTree t;
    t.File("A/B/only-copy.txt", "x", kTime);
    t.File("A/B/kept.txt", "k", kTime);
    t.File("A/elsewhere/kept.txt", "k", kTime);
    t.Folder("scratch");
    const std::string a = t.Path("A");
    const std::string b = t.Path("A/B");
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string warning;
    };
    const Case cases[] = {
        {{"--folders-only", a, b},
         "1/3\t33\t" + a + "/\n0/2\t0\t" + a + "/B/\n1/1\t100\t" + a + "/elsewhere/\n",
         b + "/ lies inside " + a + "/"},
        {{"--folders-only", b, a}, "1/2\t50\t" + b + "/\n", b + "/ lies inside " + a + "/"},
        {{"--folders-only", a, a + "/B/.."},
         "2/3\t67\t" + a + "/\n1/2\t50\t" + a + "/B/\n1/1\t100\t" + a + "/elsewhere/\n",
         a + "/ and " + a + "/B/../ are the same folder"},
        {{"--differ", "--mask", "only-copy.txt", b, b},
         "L\t" + b + "/only-copy.txt\nR\t" + b + "/only-copy.txt\n",
         b + "/ and " + b + "/ are the same folder"},
    };
    for (const Case& c : cases) {
        const CliOutcome got = RunCli(c.args, t.Path("scratch"));
        EXPECT_EQ(got.out, c.out) << c.args[1];
        EXPECT_EQ(got.err, "pairview-cli: warning: " + c.warning +
                               ": a file reached from both is never its own copy\n");
        EXPECT_EQ(got.status, 1) << got.err;
    }
}

} // namespace
