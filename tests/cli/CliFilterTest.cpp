// pairview-cli's filters: several masks, --exclude, --time-window and --ignore-hour, on small
// trees built here.

#include "CliProcess.h"
#include "TempTree.h"

#include "engine/PathSeparator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#if !defined(_WIN32) // other users
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The date given to both sides, so that a pair differs in date only where a test shifts one of
// them.
constexpr std::time_t kTime = 1700000000;

// Builds the two sides L and R in a temporary tree, runs the program on them and reduces its
// output to short relative lines. The tests compare those lines in order, so they also fix the
// order of the listing.
class CliFilterTest : public ::testing::Test {
protected:
    // The scratch folder lies beside L and R, so nothing written there is compared.
    void SetUp() override { tree.Folder("scratch"); }

    /// The same file (same bytes and date) at `rel` on both sides.
    void Both(const std::string& rel) {
        // The relative path serves as content too, so files at different paths never have equal
        // bytes.
        tree.File("L/" + rel, rel, kTime);
        tree.File("R/" + rel, rel, kTime);
    }

    /// Paths relative to the sides, each as "L rel" or "R rel" with '/' between names, of a
    /// plain run's output.
    std::vector<std::string> Relative(const std::string& out) const {
        std::vector<std::string> lines;
        // Takes only text that ends in a newline; a last line without one would be dropped.
        for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos;
             at = end + 1) {
            const std::string line = out.substr(at, end - at);
            const std::string root =
                (base / (line[0] == 'L' ? "L" : "R")).string() + kPathSeparator;
            // Skips the side letter, the tab and the root: "L", a tab and "<base>/L/sub/d.H"
            // become "sub/d.H". Each line must therefore start with its side's root.
            std::string rel = line.substr(2 + root.size());
            std::replace(rel.begin(), rel.end(), kPathSeparator, '/');
            lines.push_back(line.substr(0, 1) + " " + rel);
        }
        return lines;
    }

    CliOutcome Run(std::vector<std::string> args) const {
        args.push_back((base / "L").string());
        args.push_back((base / "R").string());
        return RunCli(args, (base / "scratch").string());
    }

    TempTree tree;
    // Declared after `tree`, since members are initialised in that order and this one asks the
    // tree for its root.
    const fs::path base = tree.Root();
};

// A mask must cover the whole name, so "*.c" leaves out c.cpp, and case does not count, so "*.h"
// takes d.H.
TEST_F(CliFilterTest, SeveralMasksSeparatedBySemicolons) {
    for (const char* rel : {"a.c", "b.h", "c.cpp", "sub/d.H"})
        Both(rel);
    const CliOutcome got = Run({"--mask", "*.c;*.h"});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_EQ(Relative(got.out), (std::vector<std::string>{"L a.c", "R a.c", "L b.h", "R b.h",
                                                           "L sub/d.H", "R sub/d.H"}));
}

// A bare name excludes the folder at any depth, while "/build/out/" excludes that one path and
// keeps build/in. "*.o" shows that an exclusion wins over a mask that admits the file. Both
// spellings of the option are used.
TEST_F(CliFilterTest, ExcludedNamesAndFolderPathsAreLeftOutOnBothSides) {
    for (const char* rel : {"keep.c", "node_modules/x.c", "web/node_modules/y.c", "build/out/z.c",
                            "build/in/w.c", "x.o"})
        Both(rel);
    const CliOutcome got = Run({"--mask", "*.c;*.o", "--exclude", "node_modules",
                                "--exclude=/build/out/", "--exclude", "*.o"});
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_EQ(Relative(got.out), (std::vector<std::string>{"L keep.c", "R keep.c", "L build/in/w.c",
                                                           "R build/in/w.c"}));
}

#if !defined(_WIN32) // other users
// Run as an unprivileged user, a folder it cannot read would be reported as unread and fail the
// run; excluded, it is never opened and nothing about it is said.
TEST_F(CliFilterTest, AnExcludedUnreadableFolderIsNeverMentioned) {
    if (::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "setpriv is not installed";
    if (const std::string why = WhyNoUnprivilegedRun(); !why.empty())
        GTEST_SKIP() << why;
    Both("a.txt");
    tree.File("L/locked/b.txt", "b", kTime);
    tree.File("L/locked/deep/c.txt", "c", kTime);
    // Comes after the files inside are made, as mode 0 would keep an ordinary user from creating
    // them.
    tree.Chmod("L/locked", 0);
    // Root reads a folder whatever its mode, so the program runs under another user and group with
    // the extra groups dropped.
    const CliOutcome got =
        RunCliUnder({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"},
                    {"--exclude", "locked", (base / "L").string(), (base / "R").string()},
                    (base / "scratch").string());
    EXPECT_EQ(got.status, 1) << got.err;
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(Relative(got.out), (std::vector<std::string>{"L a.txt", "R a.txt"}));
}
#endif

// `apart` is the right file's date minus the left one's in seconds, and `equal` is whether the
// pair must still match.
struct ToleranceCase {
    long apart;
    std::vector<std::string> args;
    bool equal;
};

TEST_F(CliFilterTest, TimeWindowAndHourRuleDecideDates) {
    // The window includes its limit: 2 passes with a window of 2, 3 does not. The hour rule
    // measures the distance from 3600 in either direction, so 3602 and -3598 are both 2 off and
    // pass, while 3603 is 3 off. Without a window the hour must be exact, so 3601 fails.
    const ToleranceCase cases[] = {
        {2, {}, false},
        {2, {"--time-window", "2"}, true},
        {-2, {"--time-window=2"}, true},
        {3, {"--time-window", "2"}, false},
        {3600, {"--time-window", "2"}, false},
        {3600, {"--ignore-hour"}, true},
        {3602, {"--ignore-hour", "--time-window", "2"}, true},
        {-3598, {"--ignore-hour", "--time-window", "2"}, true},
        {3603, {"--ignore-hour", "--time-window", "2"}, false},
        {3601, {"--ignore-hour"}, false},
    };
    for (const ToleranceCase& c : cases) {
        // Size and content stay the same in each case, so the date alone decides.
        tree.File("L/f.txt", "same", kTime);
        tree.File("R/f.txt", "same", kTime + c.apart);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--by", "date,size,content"});
        const CliOutcome got = Run(args);
        // Status 1 goes with listed entries and 0 with an empty list; a match gives one line for
        // each side.
        EXPECT_EQ(got.status, c.equal ? 1 : 0) << c.apart << " s apart: " << got.err;
        EXPECT_EQ(Relative(got.out).size(), c.equal ? 2u : 0u) << c.apart << " s apart";
    }
}

} // namespace
