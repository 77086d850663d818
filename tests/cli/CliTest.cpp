// pairview-cli, run as the real binary on small trees built here.

#include "CliProcess.h"

#include "TempTree.h"
#if !defined(_WIN32) // paths deeper than a path can name: Windows has its own test
#include "tests/engine/DeepFolders.h"
#endif

#include "cli/CliOptions.h"
#include "cli/CliTexts.h"
#include "engine/IgnoreSequence.h"
#include "engine/PathSeparator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#if !defined(_WIN32) // FIFOs, /proc, /dev/full, terminals, locales
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kTime = 1600000000;

/// Whether a name may hold a line feed (not on Windows).
#if defined(_WIN32)
constexpr bool kLineFeedsInNames = false;
#else
constexpr bool kLineFeedsInNames = true;
#endif

/// Two trees with one pair for each way a pair can pass or fail, plus entries on one side only.
///   L: a.txt b.txt c.txt d.txt e.txt "g h.txt" i.txt "n\nl" sub/f.txt
///   R: a.txt b.txt c.txt d.txt "g h.txt" i.txt "n\nl" r.txt other/f.txt sub/
/// b differs in content only, c in size, d in date only, i by a CR that --ignore %0D skips;
/// f.txt pairs by name across different subfolders. Where names hold no line feed, "n\nl" is
/// left out of the trees and of every expected output.
class CliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = std::make_unique<TempTree>();
        base = tree->Root();
        for (const char* side : {"L/", "R/"}) {
            File(side + std::string("a.txt"), "same");
            File(side + std::string("g h.txt"), "g");
            if (kLineFeedsInNames)
                File(side + std::string("n\nl"), "n");
        }
        File("L/b.txt", "abc");
        File("R/b.txt", "abd");
        File("L/c.txt", "12");
        File("R/c.txt", "345");
        File("L/d.txt", "x");
        File("R/d.txt", "x", kTime + 100);
        File("L/e.txt", "e");
        File("L/i.txt", "one\r\ntwo");
        File("R/i.txt", "one\ntwo");
        File("R/r.txt", "r");
        File("L/sub/f.txt", "f");
        File("R/other/f.txt", "f");
        tree->Folder("R/sub");
        for (const char* dir : {"L/sub", "R/sub", "R/other"})
            tree->Time(dir, kTime);
        File("plain-file", "not a folder");
#if !defined(_WIN32) // wine makes no links
        tree->Link("loop", "loop");
#endif
        tree->Folder("scratch");
    }
    static void TearDownTestSuite() {
        tree.reset();
    }

    /// A file of the fixture's tree with the fixture's date unless told otherwise.
    static void File(const std::string& rel, const std::string& bytes, std::time_t when = kTime) {
        tree->File(rel, bytes, when);
    }

    /// Replaces {L}, {R} and {B} (the fixture's folder) and {S} (the system's separator) in
    /// each argument.
    static std::vector<std::string> Expand(const std::vector<std::string>& args) {
        std::vector<std::string> out;
        for (std::string arg : args) {
            for (const auto& [key, value] : {std::pair{"{L}", (base / "L").string()},
                                             {"{R}", (base / "R").string()},
                                             {"{B}", base.string()},
                                             {"{S}", std::string(1, kPathSeparator)}}) {
                for (std::size_t at; (at = arg.find(key)) != std::string::npos;)
                    arg.replace(at, 3, value);
            }
            out.push_back(arg);
        }
        return out;
    }

    /// A record's path below its side ('/' between names) with the system's separators.
    static std::string Below(const std::string& root, const std::string& rel) {
        std::string path = rel;
        std::replace(path.begin(), path.end(), '/', kPathSeparator);
        return WithTrailingSlash(root) + path;
    }

    /// The expected output of records written as "L sub/f.txt" or "R a.txt". Line-ended
    /// records quote a path with a line feed as a shell reads it back ('a'$'\n''b'); NUL-ended
    /// ones keep it raw.
    static std::string Records(const std::vector<std::string>& records, char end = '\n') {
        std::string out;
        for (const std::string& record : records) {
            if (!kLineFeedsInNames && record.find('\n') != std::string::npos)
                continue;
            const char side = record[0];
            out += side;
            out += '\t';
            out += PathAsPrinted(
                Below((base / (side == 'L' ? "L" : "R")).string(), record.substr(2)), end);
            out += end;
        }
        return out;
    }

    /// A path as a record shows it: a line feed in it is quoted in line-ended records.
    static std::string PathAsPrinted(const std::string& path, char end = '\n') {
        const std::size_t feed = path.find('\n');
        if (end != '\n' || feed == std::string::npos)
            return path;
        return "'" + path.substr(0, feed) + "'$'\\n''" + path.substr(feed + 1) + "'";
    }

    static CliOutcome Run(const std::vector<std::string>& args) {
        return RunCli(Expand(args), (base / "scratch").string());
    }

    static inline std::unique_ptr<TempTree> tree;
    static inline fs::path base;
};

struct RunCase {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> records; // in output order
};

const std::vector<std::string> kMatchAll = {
    "L a.txt",   "R a.txt", "L sub/f.txt", "R other/f.txt", "L g h.txt",
    "R g h.txt", "L n\nl",  "R n\nl",      "L sub",         "R sub"};
const std::vector<std::string> kDifferAll = {"L b.txt", "R b.txt", "L c.txt", "R c.txt",
                                             "L d.txt", "R d.txt", "L e.txt", "L i.txt",
                                             "R i.txt", "R other", "R r.txt"};

const RunCase kRunCases[] = {
    {"defaults: match by date, size and content", {"{L}", "{R}"}, kMatchAll},
    {"--match is the default", {"--match", "{L}", "{R}"}, kMatchAll},
    {"the last mode wins", {"--differ", "--match", "{L}", "{R}"}, kMatchAll},
    {"--differ", {"--differ", "{L}", "{R}"}, kDifferAll},
    {"options after the folders", {"{L}", "{R}", "--differ"}, kDifferAll},
    {"explicit full criteria", {"--by", "date,size,content", "{L}", "{R}"}, kMatchAll},
    {"by size only",
     {"--differ", "--by", "size", "{L}", "{R}"},
     {"L c.txt", "R c.txt", "L e.txt", "L i.txt", "R i.txt", "R other", "R r.txt"}},
    {"by size, --by=LIST form",
     {"--by=size", "{L}", "{R}"},
     {"L a.txt", "R a.txt", "L b.txt", "R b.txt", "L d.txt", "R d.txt", "L sub/f.txt",
      "R other/f.txt", "L g h.txt", "R g h.txt", "L n\nl", "R n\nl", "L sub", "R sub"}},
    {"by date only",
     {"--differ", "--by", "date", "{L}", "{R}"},
     {"L d.txt", "R d.txt", "L e.txt", "R other", "R r.txt"}},
    {"by content only",
     {"--differ", "--by", "content", "{L}", "{R}"},
     {"L b.txt", "R b.txt", "L c.txt", "R c.txt", "L e.txt", "L i.txt", "R i.txt", "R other",
      "R r.txt"}},
    {"criteria in any order",
     {"--differ", "--by", "content,date", "{L}", "{R}"},
     {"L b.txt", "R b.txt", "L c.txt", "R c.txt", "L d.txt", "R d.txt", "L e.txt", "L i.txt",
      "R i.txt", "R other", "R r.txt"}},
    {"no criterion: names alone",
     {"--by", "none", "{L}", "{R}"},
     {"L a.txt", "R a.txt", "L b.txt", "R b.txt", "L c.txt", "R c.txt", "L d.txt", "R d.txt",
      "L sub/f.txt", "R other/f.txt", "L g h.txt", "R g h.txt", "L i.txt", "R i.txt", "L n\nl",
      "R n\nl", "L sub", "R sub"}},
    {"no criterion, differ",
     {"--differ", "--by", "none", "{L}", "{R}"},
     {"L e.txt", "R other", "R r.txt"}},
    {"ignored CR makes i.txt equal",
     {"--differ", "--by", "content", "--ignore", "%0D", "{L}", "{R}"},
     {"L b.txt", "R b.txt", "L c.txt", "R c.txt", "L e.txt", "R other", "R r.txt"}},
    {"repeated --ignore, lower-case hex",
     {"--by=content", "--ignore", "zz", "--ignore=100%%", "--ignore", "%0d", "{L}", "{R}"},
     {"L a.txt", "R a.txt", "L d.txt", "R d.txt", "L sub/f.txt", "R other/f.txt", "L g h.txt",
      "R g h.txt", "L i.txt", "R i.txt", "L n\nl", "R n\nl", "L sub", "R sub"}},
    {"longest allowed --ignore",
     {"--ignore", std::string(kMaxIgnoreSequenceLength, 'q'), "{L}", "{R}"},
     kMatchAll},
    {"--no-subfolders",
     {"--no-subfolders", "{L}", "{R}"},
     {"L a.txt", "R a.txt", "L g h.txt", "R g h.txt", "L n\nl", "R n\nl", "L sub", "R sub"}},
    {"--subfolders after --no-subfolders",
     {"--no-subfolders", "--subfolders", "{L}", "{R}"},
     kMatchAll},
    {"--no-subfolders, differ",
     {"--differ", "--no-subfolders", "{L}", "{R}"},
     {"L b.txt", "R b.txt", "L c.txt", "R c.txt", "L d.txt", "R d.txt", "L e.txt", "L i.txt",
      "R i.txt", "R other", "R r.txt"}},
    {"mask, letter case ignored, found in subfolders",
     {"--mask", "?.TXT", "{L}", "{R}"},
     {"L a.txt", "R a.txt", "L sub/f.txt", "R other/f.txt"}},
    {"mask matching nothing", {"--mask", "nothing*", "{L}", "{R}"}, {}},
    {"empty mask means every name", {"--mask", "", "{L}", "{R}"}, kMatchAll},
    {"roots after --", {"--differ", "--", "{L}", "{R}"}, kDifferAll},
    {"one reader thread", {"--threads", "1", "--differ", "{L}", "{R}"}, kDifferAll},
    {"many reader threads", {"--threads=16", "{L}", "{R}"}, kMatchAll},
    {"many reader threads, ignore list",
     {"--threads", "7", "--differ", "--by", "content", "--ignore", "%0D", "{L}", "{R}"},
     {"L b.txt", "R b.txt", "L c.txt", "R c.txt", "L e.txt", "R other", "R r.txt"}},
};

class CliRunTest : public CliTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(CliRunTest, PrintsTheReportedEntriesInOrder) {
    const RunCase& c = GetParam();
    const CliOutcome got = Run(c.args);
    EXPECT_EQ(got.out, Records(c.records)) << c.what;
    EXPECT_EQ(got.status, c.records.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(got.err, "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Options, CliRunTest, ::testing::ValuesIn(kRunCases));

TEST_F(CliTest, Print0EndsEachRecordWithNul) {
    for (const char* mode : {"--match", "--differ"}) {
        const CliOutcome got = Run({"--print0", mode, "{L}", "{R}"});
        const bool match = std::string(mode) == "--match";
        EXPECT_EQ(got.out, Records(match ? kMatchAll : kDifferAll, '\0')) << mode;
        EXPECT_EQ(got.status, 1);
    }
}

struct ErrorCase {
    const char* what;
    std::vector<std::string> args;
    std::string message; // part of the one-line message on stderr
};

std::string MissingFolderText(const std::string& folder) {
    return "folder \"" + folder + "\"" + CliText::FolderMissing;
}

const ErrorCase kErrorCases[] = {
    {"no arguments", {}, "two folders are needed"},
    {"one folder", {"{L}"}, "two folders are needed"},
    {"three folders", {"{L}", "{R}", "{R}"}, "too many arguments"},
    {"unknown option", {"--frobnicate", "{L}", "{R}"}, "unknown option '--frobnicate'"},
    {"unknown short option", {"-x", "{L}", "{R}"}, "unknown option '-x'"},
    {"value given to a flag", {"--differ=yes", "{L}", "{R}"}, "unknown option '--differ=yes'"},
    {"missing value", {"{L}", "{R}", "--mask"}, "option '--mask' needs a value"},
    {"bad --by word", {"--by", "date,colour", "{L}", "{R}"}, "unknown criterion 'colour'"},
    {"empty --by", {"--by", "", "{L}", "{R}"}, "unknown criterion ''"},
    {"none mixed with a criterion",
     {"--by", "none,size", "{L}", "{R}"},
     "unknown criterion 'none'"},
    {"bad --time-window", {"--time-window", "2s", "{L}", "{R}"}, "'2s' is not a number of seconds"},
    {"negative --time-window", {"--time-window=-1", "{L}", "{R}"}, "'-1' is not a number"},
    {"signed --time-window", {"--time-window=+1", "{L}", "{R}"}, "'+1' is not a number"},
    {"empty --time-window", {"--time-window=", "{L}", "{R}"}, "'' is not a number"},
    {"huge --time-window", {"--time-window", "2147483648", "{L}", "{R}"}, "'2147483648' is not"},
    {"unknown --format", {"--format", "xml", "{L}", "{R}"}, "unknown format 'xml'"},
    {"--print0 with csv", {"--print0", "--format", "csv", "{L}", "{R}"}, "plain format only"},
    {"--explain with csv", {"--explain", "--format", "csv", "{L}", "{R}"}, "plain or json format"},
    {"--folders-only with tsv",
     {"--folders-only", "--format", "tsv", "{L}", "{R}"},
     "plain or json format"},
    {"empty --exclude", {"--exclude", "/", "{L}", "{R}"}, "'/' names no folder or file"},
    {"value given to --ignore-hour", {"--ignore-hour=1", "{L}", "{R}"}, "unknown option"},
    {"undecodable --ignore", {"--ignore", "%G1", "{L}", "{R}"}, "cannot decode '%G1'"},
    {"--ignore cut short", {"--ignore", "ab%4", "{L}", "{R}"}, "cannot decode 'ab%4'"},
    {"empty --ignore", {"--ignore", "", "{L}", "{R}"}, "the sequence is empty"},
    {"over-long --ignore",
     {"--ignore", std::string(kMaxIgnoreSequenceLength - 1, 'q') + "%%%41", "{L}", "{R}"},
     "257 bytes, more than 256"},
    {"--renamed without content",
     {"--renamed", "--by", "size,date", "{L}", "{R}"},
     "--renamed needs the content criterion"},
    {"--renamed by name alone",
     {"--by", "none", "--renamed", "{L}", "{R}"},
     "--renamed needs the content criterion"},
    {"--renamed with an ignore list",
     {"--renamed", "{L}", "{R}", "--ignore", "%0D"},
     "--renamed does not go with --ignore"},
    {"value given to --renamed", {"--renamed=1", "{L}", "{R}"}, "unknown option '--renamed=1'"},
    {"no reader threads",
     {"--threads", "0", "{L}", "{R}"},
     "--threads: '0' is not a number from 1 to " + std::to_string(kMaxCliThreads)},
    {"too many reader threads",
     {"--threads=" + std::to_string(kMaxCliThreads + 1), "{L}", "{R}"},
     "'" + std::to_string(kMaxCliThreads + 1) + "' is not a number"},
    {"reader threads not a number", {"--threads", "4x", "{L}", "{R}"}, "'4x' is not a number"},
    {"missing folder to check", {"{B}{S}missing", "{R}"}, "{S}missing{S}\" does not exist"},
    {"missing folder to search in",
     {"{L}", "{B}{S}missing{S}{S}"},
     "{S}missing{S}{S}\" does not exist"},
    {"folder to check is a file",
     {"{B}{S}plain-file", "{R}"},
     "{S}plain-file{S}\" is not a folder"},
    {"folder to search in is a file",
     {"{L}", "{B}{S}plain-file"},
     "{S}plain-file{S}\" is not a folder"},
#if defined(_WIN32) // the system says the path is not found, as for a missing folder
    {"a folder below a file",
     {"{B}{S}plain-file{S}sub", "{R}"},
     "{S}plain-file{S}sub{S}\" does not exist"},
#else
    {"a folder below a file",
     {"{B}{S}plain-file{S}sub", "{R}"},
     "{S}plain-file{S}sub{S}\" is not a folder"},
#endif
#if !defined(_WIN32) // wine makes no links
    {"a folder in a link loop",
     {"{L}", "{B}/loop"},
     "folder \"{B}/loop/\" cannot be reached: " + std::string(std::strerror(ELOOP))},
#endif
    {"empty folder to check", {"", "{R}"}, CliText::NoFolderGiven},
    {"empty folder to search in, checked before a missing one",
     {"{B}{S}missing", ""},
     CliText::NoFolderGiven},
};

class CliErrorTest : public CliTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliErrorTest, FailsWithOneLineAndNoOutput) {
    const ErrorCase& c = GetParam();
    const CliOutcome got = Run(c.args);
    EXPECT_EQ(got.status, 2) << c.what;
    EXPECT_EQ(got.out, "") << c.what;
    EXPECT_NE(got.err.find(Expand({c.message})[0]), std::string::npos) << c.what << ": " << got.err;
    EXPECT_EQ(got.err.rfind("pairview-cli: ", 0), 0u) << got.err;
    EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line: " << got.err;
}

INSTANTIATE_TEST_SUITE_P(Usage, CliErrorTest, ::testing::ValuesIn(kErrorCases));

#if !defined(_WIN32) // DeepFolders; Windows' long paths have a test of their own
// A file pair below more folder bytes than any path may hold is found, compared by size and
// printed with its whole path; nothing is reported as unreadable.
TEST_F(CliTest, PairsDeeperThanAPathAreFoundAndPrinted) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back(std::string(200, static_cast<char>('a' + i)));
    const std::string l = (base / "deep-left").string();
    const std::string r = (base / "deep-right").string();
    const DeepFolders left(l, names, "bottom.txt", "same");
    const DeepFolders right(r, names, "bottom.txt", "same");
    const std::string folder = left.Relative();
    const CliOutcome got = Run({"--by", "size", "--mask", "bottom.txt", l, r});
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 1) << "something reported";
    EXPECT_EQ(got.out,
              "L\t" + l + "/" + folder + "bottom.txt\nR\t" + r + "/" + folder + "bottom.txt\n");
}
#endif

TEST_F(CliTest, MissingFolderMessageNamesTheFolderAsTypedWithItsSlash) {

    const CliOutcome got = Run({"{L}", "{B}{S}{S}missing"});
    EXPECT_EQ(got.err,
              "pairview-cli: " + MissingFolderText(Expand({"{B}{S}{S}missing{S}"})[0]) + "\n");
}

// The window's Start takes a root as typed and appends one separator when it has none; the
// command line configures the run the same way, so the printed paths begin with the roots as
// typed.
TEST_F(CliTest, RootsAreUsedAsTypedWithOneSlashAppended) {
    const struct {
        std::string left;
        std::string right;
    } cases[] = {
        {"{L}{S}", "{B}{S}{S}R{S}{S}"},
        {"{B}{S}.{S}L", "{B}{S}L{S}..{S}R{S}"},
        {"{B}{S}{S}L", "{B}{S}R"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> roots = Expand({c.left, c.right});
        std::string expected;
        for (const std::string& record : kMatchAll) {
            if (!kLineFeedsInNames && record.find('\n') != std::string::npos)
                continue;
            const std::string& root = record[0] == 'L' ? roots[0] : roots[1];
            expected +=
                record.substr(0, 1) + '\t' + PathAsPrinted(Below(root, record.substr(2))) + '\n';
        }
        const CliOutcome got = Run({c.left, c.right});
        EXPECT_EQ(got.out, expected) << c.left << ' ' << c.right;
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(got.err, "");
    }
}

#if !defined(_WIN32) // /dev/full
TEST_F(CliTest, WriteErrorFailsWithMessage) {
    const CliOutcome got =
        RunCliTo(Expand({"{L}", "{R}"}), "/dev/full", (base / "scratch").string());
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.err, "pairview-cli: cannot write the results: " +
                           std::string(std::strerror(ENOSPC)) + "\n");
}
#endif

TEST_F(CliTest, HelpAndVersion) {
    const CliOutcome help = Run({"{L}", "--help", "--frobnicate"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* word : {"--match",
                             "--differ",
                             "--by",
                             "date,size,content",
                             "none",
                             "--subfolders",
                             "--no-subfolders",
                             "--mask",
                             "*.*",
                             "--ignore",
                             "%0D%0A",
                             "100%%",
                             "--print0",
                             "--version",
                             "130",
                             "SIGINT",
                             "--exclude",
                             "--time-window",
                             "--ignore-hour",
                             "--format",
                             "*.c;*.h",
                             "json"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const CliOutcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("pairview-cli ", 0), 0u) << version.out;
}

#if !defined(_WIN32) // terminals, locales, FIFOs, /proc, paths past PATH_MAX, SIGINT
TEST_F(CliTest, ProgressGoesToTheTerminalOnly) {
    const CliOutcome got = RunCliWithTerminal(Expand({"{L}", "{R}"}));
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, Records(kMatchAll));
    EXPECT_NE(got.err.find(std::string(CliText::Reported) + std::to_string(kMatchAll.size())),
              std::string::npos)
        << got.err;
}

// Help, usage errors, the progress line and the messages about the roots are all English, in
// a Russian locale too (the paths here are ASCII, so every byte written to stderr is).
TEST_F(CliTest, TheCommandLineSpeaksEnglishInAnyLocale) {
    const auto ascii = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        ::setenv("LC_ALL", locale, 1);
        const CliOutcome progress = RunCliWithTerminal(Expand({"--mask", "?.txt", "{L}", "{R}"}));
        EXPECT_NE(progress.err.find(CliText::Reported), std::string::npos) << progress.err;
        std::string err = progress.err;
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"{B}/missing", "{R}"}, {"{L}", "{B}/plain-file"}, {"", "{R}"}, {"--by", "x"}})
            err += Run(args).err;
        EXPECT_TRUE(ascii(err)) << locale << ": " << err;
        EXPECT_TRUE(ascii(Run({"--help"}).out)) << locale;
    }
    ::unsetenv("LC_ALL");
}

TEST_F(CliTest, NamesPassThroughAsBytesAndAFifoDoesNotHang) {
    const fs::path odd = base / "odd";
    const std::vector<std::string> names = {"\xff\xfe latin-1", "tab\tname", "new\nline",
                                            " leading space", "quote\"'"};
    for (const std::string side : {"L", "R"}) {
        for (const std::string& name : names)
            File("odd/" + side + "/" + name, "same");
        tree->Fifo("odd/" + side + "/fifo");
        tree->Time("odd/" + side + "/fifo", kTime);
    }
    const CliOutcome got = Run({"--print0", "--mask", "*", "{B}/odd/L", "{B}/odd/R"});
    // Sorted by unsigned bytes; a FIFO cannot be read, so it fails the content criterion, is
    // named on stderr, and the exit status says that the answer is not complete.
    std::string expected;
    for (const std::string name :
         {" leading space", "new\nline", "quote\"'", "tab\tname", "\xff\xfe latin-1"}) {
        for (const char* side : {"L", "R"})
            expected += std::string(side) + "\t" + (odd / side).string() + "/" + name + '\0';
    }
    EXPECT_EQ(got.out, expected);
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.err, "pairview-cli: cannot read " + (odd / "L" / "fifo").string() +
                           ": not a regular file\n"
                           "pairview-cli: cannot read " +
                           (odd / "R" / "fifo").string() + ": not a regular file\n");
}

// A regular file whose reads would wait (the kernel's message log waits for the next message)
// is not read: the run ends, naming it, instead of hanging beyond any stop.
TEST_F(CliTest, AFileWhoseReadWouldWaitIsNotReadAndTheRunEnds) {
    const int probe = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0)
        GTEST_SKIP() << "/proc/kmsg cannot be opened here";
    ::close(probe);
    // The other side holds a plain file of the name: a link on both sides would be one file,
    // which is never paired with itself.
    tree->Link("kl/kmsg", "/proc/kmsg");
    File("kr/kmsg", "");
    const CliOutcome got = Run({"--by", "content", "{B}/kl", "{B}/kr"});
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.out, "");
    EXPECT_NE(got.err.find("cannot read " + (base / "kl" / "kmsg").string()), std::string::npos)
        << got.err;
}

// A pair of files below twenty 200-byte folder names, further from the root than a path can
// reach: compared, and printed with its whole path.
TEST_F(CliTest, PairsDeeperThanAPathCanNameAreComparedAndPrinted) {
    std::string deep;
    for (int level = 0; level < 20; ++level)
        deep += std::string(200, static_cast<char>('a' + level)) + "/";
    const std::string name(200, 'z');
    for (const std::string side : {"L", "R"})
        File("deep/" + side + "/" + deep + name, side == "L" ? "left" : "rite");
    ASSERT_GT((base / "deep/L" / deep / name).string().size(), std::size_t{PATH_MAX});
    const CliOutcome differ =
        Run({"--differ", "--by", "size,content", "--mask", "z*", "{B}/deep/L", "{B}/deep/R"});
    EXPECT_EQ(differ.status, 1) << differ.err.substr(0, 300);
    EXPECT_EQ(differ.out, "L\t" + (base / "deep/L" / deep).string() + name + "\nR\t" +
                              (base / "deep/R" / deep).string() + name + "\n");
    EXPECT_EQ(differ.err, "");
    const CliOutcome match =
        Run({"--by", "size,content", "--mask", "z*", "{B}/deep/L", "{B}/deep/R"});
    EXPECT_EQ(match.status, 0) << match.err.substr(0, 300);
    EXPECT_EQ(match.out, "");
}

TEST_F(CliTest, InterruptStopsWith130AfterWholeRecords) {
    // Enough results to fill a small pipe many times over.
    // Two trees: one tree on both sides would match nothing, no file being its own copy.
    for (int i = 0; i < 300; ++i) {
        File("wide/L/file-with-a-longish-name-" + std::to_string(i), "same");
        File("wide/R/file-with-a-longish-name-" + std::to_string(i), "same");
    }
    const fs::path wide = base / "wide";
    const std::vector<std::string> args = {(wide / "L").string(), (wide / "R").string()};
    const CliOutcome full = RunCli(args, (base / "scratch").string());
    ASSERT_EQ(full.status, 1);
    const CliOutcome stopped = RunCliInterrupted(args);
    EXPECT_EQ(stopped.signal, 0);
    EXPECT_EQ(stopped.status, 130);
    // What came out is the start of the complete output, cut after a whole record.
    EXPECT_EQ(full.out.compare(0, stopped.out.size(), stopped.out), 0);
    EXPECT_TRUE(stopped.out.empty() || stopped.out.back() == '\n');
}
#endif

} // namespace
