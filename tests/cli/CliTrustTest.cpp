// What pairview-cli must never claim: a folder with something unread below it is never shown
// as wholly covered, and what could not be read never counts as matching. Run as the real
// binary on small trees; the cases that need something unreadable run as "nobody".

#include "CliProcess.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <cctype>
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

// Whatever the address space left to it, the program ends by itself: with its results, or
// saying that the run failed; never by a signal.
TEST(CliTrust, AnyAddressSpaceLimitEndsTheRunOrFailsIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need far more address space than the limits leave";
#else
    if (::access("/usr/bin/prlimit", X_OK) != 0)
        GTEST_SKIP() << "prlimit is needed";
    TempTree t;
    for (int d = 0; d < 20; ++d) {
        for (int f = 0; f < 20; ++f) {
            const std::string rel = "d" + std::to_string(d) + "/f" + std::to_string(f);
            t.File("L/" + rel, rel, kTime);
            t.File("R/" + rel, rel, kTime);
        }
    }
    t.Folder("scratch");
    bool completed = false;
    for (const int megabytes : {8, 16, 24, 32, 40, 48, 64, 96, 128, 256, 1024}) {
        const CliOutcome got =
            RunCliUnder({"/usr/bin/prlimit", "--as=" + std::to_string(megabytes << 20), "--"},
                        {"--threads", "8", "--explain", "--folders", t.Path("L"), t.Path("R")},
                        t.Path("scratch"));
        if (got.status == 127 || got.err.find("error while loading") != std::string::npos)
            continue; // the program could not even be loaded
        EXPECT_EQ(got.signal, 0) << megabytes << " MB: " << got.err;
        EXPECT_TRUE(got.status == 1 ||
                    (got.status == 2 && got.err.find("the run failed") != std::string::npos))
            << megabytes << " MB: status " << got.status << ", " << got.err;
        completed = completed || got.status == 1;
    }
    EXPECT_TRUE(completed) << "with plenty of memory the run completes";
#endif
}

// No name reaches the terminal raw: the candidate lines of --explain, the --folders lines and
// the messages that echo an option's value or a root are quoted as the result lines are.
TEST(CliTrust, NamesOutsideTheResultLinesAreQuotedToo) {
    TempTree t;
    const std::string odd = "esc\x1b]0;owned\a bell\nline";
    t.File("L/" + odd + "/f.txt", "f", kTime);
    t.File("R/" + odd + "/f.txt", "f", kTime);
    t.Folder("scratch");
    const auto rawControl = [](const std::string& text) {
        return text.find('\x1b') != std::string::npos || text.find('\a') != std::string::npos;
    };
    // The odd folder's path below a root, quoted as a shell reads it back, up to its '/'.
    const auto quoted = [](const std::string& root) {
        return "'" + root + "/esc'$'\\033'']0;owned'$'\\a'' bell'$'\\n''line";
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string shows; // a piece of stdout or stderr, as the program quotes it
    };
    const Case cases[] = {
        {{"--explain", "--mask", "f.txt", t.Path("L"), t.Path("R")},
         1,
         "\tR\t" + quoted(t.Path("R")) + "/f.txt'\tdate="},
        {{"--folders-only", t.Path("L"), t.Path("R")},
         1,
         "1/1\t100\t" + quoted(t.Path("L")) + "/'\n"},
        {{"--by", "\x1b[2J", t.Path("L"), t.Path("R")}, 2, "criterion $'\\033''[2J' (use"},
        {{"--threads", "\n", t.Path("L"), t.Path("R")}, 2, "--threads: $'\\n' is not"},
        {{"--time-window=\a", t.Path("L"), t.Path("R")}, 2, "--time-window: $'\\a' is not"},
        {{"--\x1b", t.Path("L"), t.Path("R")}, 2, "unknown option '--'$'\\033' ("},
        {{t.Path("L") + "/\x1b-missing", t.Path("R")}, 2, "$'\\033''-missing/'"},
    };
    for (const Case& c : cases) {
        const CliOutcome got = RunCli(c.args, t.Path("scratch"));
        EXPECT_EQ(got.status, c.status) << got.err;
        EXPECT_FALSE(rawControl(got.out)) << got.out;
        EXPECT_FALSE(rawControl(got.err)) << got.err;
        EXPECT_NE((got.out + got.err).find(c.shows), std::string::npos) << c.shows << "\n"
                                                                        << got.out << got.err;
        // Every line holds one record: no line feed of a name splits one.
        for (std::size_t at = 0, end; (end = got.out.find('\n', at)) != std::string::npos;
             at = end + 1) {
            const char first = got.out[at];
            EXPECT_TRUE(first == 'L' || first == 'R' || first == '\t' ||
                        std::isdigit(static_cast<unsigned char>(first)))
                << got.out.substr(at, end - at);
        }
    }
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
