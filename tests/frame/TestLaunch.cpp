// The external comparison program's command line: shell-like splitting without a shell, the
// lookup of a bare name in PATH, the file arguments, and a detached start that hands every
// argument over as its exact bytes, on real scripts in a temporary folder.

#include "TempFolder.h"

#include "frame/CommandLine.h"
#include "frame/DetachedProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// Creates missing parent folders. The temporary stream is closed at the end of its statement,
// which matters for scripts: Linux refuses to execute a file that is still open for writing. The
// permissions are set afterwards and replace the mode entirely, whatever the umask is.
void WriteFile(const std::string& path, const std::string& data, fs::perms perms) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
    fs::permissions(path, perms);
}

void WriteScript(const std::string& path, const std::string& body) {
    WriteFile(path, "#!/bin/sh\n" + body, fs::perms::owner_all);
}

// A script that writes argument 0 and each argument, each ended by a NUL byte, into `log` (by
// a rename, so the file appears complete).
void WriteArgumentLogger(const std::string& script, const std::string& log) {
    // Both paths are put between single quotes in the script, so they must not contain one
    // themselves.
    WriteScript(script, "for a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done > '" + log +
                            ".tmp'\nmv '" + log + ".tmp' '" + log + "'\n");
}

// Each word ends at its NUL, so empty words are kept: "a\0\0b\0" gives "a", "" and "b". Bytes
// after the last NUL are dropped.
Words NulSeparated(const std::string& text) {
    Words words;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\0', begin)) != std::string::npos; begin = end + 1)
        words.push_back(text.substr(begin, end - begin));
    return words;
}

bool WaitForFile(const std::string& path) {
    // A detached program is no child of the test and cannot be waited for, so the file is polled:
    // 2000 times 10 ms, about 20 seconds at most.
    for (int i = 0; i < 2000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

} // namespace

TEST(SplitCommandLine, SplitsAsAShellWouldWithoutExpanding) {
    struct Case {
        const char* text;
        Words words;
    };
    // Quoted and plain pieces that touch form one word, and empty quotes still make a word. A
    // backslash before a line break removes both. Bytes that are not valid UTF-8 pass through
    // unchanged.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"meld", {"meld"}},
        {"  meld  --diff\t-a  ", {"meld", "--diff", "-a"}},
        {"'/opt/my tools/diff' -x", {"/opt/my tools/diff", "-x"}},
        {"\"/opt/my tools/diff\" -x", {"/opt/my tools/diff", "-x"}},
        {"/opt/my\\ tools/diff", {"/opt/my tools/diff"}},
        {"a'b c'\"d e\"f", {"ab cd ef"}},
        {"'' \"\" x", {"", "", "x"}},
        {"'it''s'", {"its"}},
        {"'a\\b' \"a\\b\"", {"a\\b", "a\\b"}},        // a backslash stays in quotes before b
        {"\"a\\\"b\\\\c\\$d\\`e\"", {"a\"b\\c$d`e"}}, // and escapes only " \ $ `
        {"'a\"b' \"a'b\"", {"a\"b", "a'b"}},
        {"\\'x \\\"y", {"'x", "\"y"}},
        {"$HOME ~ *.txt `id` $(id) ; | & > <",
         {"$HOME", "~", "*.txt", "`id`", "$(id)", ";", "|", "&", ">", "<"}},
        {"tool --left=%1 --right=\"%2\"", {"tool", "--left=%1", "--right=%2"}},
        {"a\\\nb", {"ab"}},
        {"x \\\n y", {"x", "y"}},
        {"\xff\xfe 'x\xff'", {"\xff\xfe", "x\xff"}},
    };
    for (const Case& c : cases) {
        const auto words = SplitCommandLine(c.text);
        // An empty line gives an empty list of words, which is a result; no value at all is kept
        // for unfinished input. The check has to stop the test before the value is read.
        ASSERT_TRUE(words.has_value()) << c.text;
        EXPECT_EQ(*words, c.words) << c.text;
    }
}

TEST(SplitCommandLine, UnfinishedQuotesAndEscapesGiveNothing) {
    // In the third text the escaped quote does not close the string, and in the fifth 'a' is
    // complete but a new quote opens before b.
    for (const char* text : {"'open", "tool \"open", "tool \"a\\\"", "tool \\", "'a''b", "\""})
        EXPECT_FALSE(SplitCommandLine(text).has_value()) << text;
}

TEST(FindProgram, PathsAndBareNamesInPath) {
    TempFolder temp;
    // bin1 comes first in the search path, so its entries win wherever they can be run. Its
    // "plain" and "dir" cannot, and the search has to go on to bin2.
    WriteScript(temp / "bin1/tool", "");
    WriteScript(temp / "bin2/tool", "");
    WriteScript(temp / "bin2/other", "");
    WriteFile(temp / "bin1/plain", "", fs::perms::owner_read | fs::perms::owner_write);
    WriteScript(temp / "bin2/plain", "");
    fs::create_directories(temp / "bin1/dir");
    WriteScript(temp / "bin2/dir", "");
    WriteScript(temp / "here/local", "");
    WriteScript(temp / "with space/tool", "");
    // The path starts with a folder that does not exist, which must be passed over and not end the
    // search.
    const std::string path = temp / "missing" + ":" + temp / "bin1" + ":" + temp / "bin2";
    const std::string here = temp / "here";
    struct Case {
        std::string word;
        std::string searchPath;
        std::string program;
    };
    // An empty result means not found. A word with a slash is taken as a path and not searched
    // for; a relative one is joined to `here` as it stands, so "../bin2/other" keeps its "..".
    const Case cases[] = {
        {"tool", path, temp / "bin1/tool"}, // the first folder that has it wins
        {"other", path, temp / "bin2/other"},
        {"plain", path, temp / "bin2/plain"}, // not executable in bin1: skipped
        {"dir", path, temp / "bin2/dir"},     // a folder in bin1: skipped
        {"nothing", path, ""},
        {"local", path, ""},                    // the current folder is not searched ...
        {"local", path + ":", here + "/local"}, // ... unless an empty entry names it
        {"local", ":" + path, here + "/local"},
        {"local", "", here + "/local"},
        {temp / "bin1/tool", "", temp / "bin1/tool"},
        {temp / "with space/tool", "", temp / "with space/tool"},
        {"../bin2/other", "", temp / "here/../bin2/other"},
        {"./local", "", here + "/./local"},
        {temp / "bin1/plain", path, ""},
        {temp / "bin1/dir", path, ""},
        {"", path, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProgram(c.word, c.searchPath, here), c.program)
            << c.word << " in " << c.searchPath;
}

TEST(ExpandFileArguments, PlaceholdersOrAppendedPaths) {
    const std::string left = "/l/a b.txt";
    // Holds quotes, a dollar sign and spaces: the path is put into words that are already split,
    // so none of these may be interpreted.
    const std::string right = "/r/'q' \"w\" $x";
    struct Case {
        const char* name;
        Words words;
        Words arguments;
    };
    // The paths are appended only if no word holds %1 or %2. "%%" stands for a percent sign and is
    // no placeholder, so "%%1" becomes "%1" and both paths still follow. With "%1" alone the right
    // path is not passed at all.
    const Case cases[] = {
        {"no words", {}, {left, right}},
        {"options only", {"-a", "--b"}, {"-a", "--b", left, right}},
        {"both", {"%2", "-x", "%1"}, {right, "-x", left}},
        {"inside words", {"--left=%1", "--right=%2"}, {"--left=" + left, "--right=" + right}},
        {"only one", {"--file=%1"}, {"--file=" + left}},
        {"twice", {"%1%1"}, {left + left}},
        {"percent signs", {"100%", "%%1", "%3", "%"}, {"100%", "%1", "%3", "%", left, right}},
        {"mixed", {"%%", "%1"}, {"%", left}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandFileArguments(c.words, left, right), c.arguments) << c.name;
}

TEST(StartDetachedProcess, ArgumentsArriveAsTheirBytes) {
    TempFolder temp;
    const std::string script = temp / "logargs";
    const std::string log = temp / "args.log";
    WriteArgumentLogger(script, log);
    const Words arguments = {std::string("/data/\xff\xfe name.txt"), "with space", "",
                             "'quotes' \"and\" $HOME `id` *",        "tab\there",  "line\nbreak"};
    ASSERT_EQ(StartDetachedProcess(script, arguments), 0);
    ASSERT_TRUE(WaitForFile(log));
    // The logger writes its $0 first, and for a script started through its "#!" line that is the
    // path of the script.
    Words expected = {script};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(NulSeparated(ReadAll(log)), expected);
}

TEST(StartDetachedProcess, LeavesNoChildBehind) {
    TempFolder temp;
    WriteScript(temp / "quick", "touch \"$1\"\n");
    ASSERT_EQ(StartDetachedProcess(temp / "quick", {temp / "one"}), 0);
    ASSERT_EQ(StartDetachedProcess(temp / "quick", {temp / "two"}), 0);
    // Both files must exist first: they prove that the programs ran, so that finding no child
    // below does not come from a failed start.
    ASSERT_TRUE(WaitForFile(temp / "one"));
    ASSERT_TRUE(WaitForFile(temp / "two"));
    // Both programs were started by a helper that has already been reaped: nothing is ours.
    int status = 0;
    errno = 0;
    // -1 with ECHILD means that there is no child at all; a child still running would give 0.
    // errno is cleared before the call so that an old value cannot pass for the answer.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartDetachedProcess, ReportsWhyItCouldNotStart) {
    TempFolder temp;
    WriteFile(temp / "plain", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(temp / "dir");
    struct Case {
        std::string program;
        int error;
    };
    const Case cases[] = {
        {temp / "missing", ENOENT},
        {temp / "plain", EACCES}, // no execute permission, for root too
        {temp / "dir", EACCES},
    };
    // The reason for a failed start comes back as the return value, an errno code, with 0 meaning
    // started.
    for (const Case& c : cases)
        EXPECT_EQ(StartDetachedProcess(c.program, {"x"}), c.error) << c.program;
    int status = 0;
    // A failed start must leave no child to reap either.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
}

TEST(StartDetachedProcess, TheProgramGetsNoDescriptorOfOurs) {
    TempFolder temp;
    const std::string log = temp / "fds.log";
    const std::string open = temp / "open.txt";
    WriteFile(open, "x", fs::perms::owner_read | fs::perms::owner_write);
    const int fd = ::open(open.c_str(), O_RDONLY); // without close-on-exec, as a stream opens
    // 0 to 2 are the standard streams, which the program may have. The test needs a descriptor
    // beyond them, and it stays open until after the start.
    ASSERT_GE(fd, 3);
    WriteScript(temp / "listfds",
                "ls /proc/self/fd > '" + log + ".tmp'; mv '" + log + ".tmp' '" + log + "'\n");
    ASSERT_EQ(StartDetachedProcess(temp / "listfds", {}), 0);
    ::close(fd);
    ASSERT_TRUE(WaitForFile(log));
    std::istringstream lines(ReadAll(log));
    // ls itself opens /proc/self/fd to list it and gets the lowest free number, 3 after the
    // standard streams. An inherited descriptor would take up a number and push one of the two
    // above 3.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(std::stoi(line), 3) << "descriptor " << line << " reached the program";
}
