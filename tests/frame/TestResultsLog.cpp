// The results log's blocks and its failure paths, the checks of Start (shared with the command
// line) and the lookup of the external comparison program, on real files in a temporary folder.

#include "TempFolder.h"

#include "engine/run/RunChecks.h"
#include "frame/CompareTool.h"
#include "frame/ResultsLog.h"
#include "res/Strings.h"
#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The last line feed ends a line rather than starting another, so "a\n" gives one entry, while an
// empty line at the front or in the middle stays as "". The line counts checked below rest on
// this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The stream is a temporary, closed at the end of the statement, so the data is in the file before
// the caller goes on. Whatever the file held before is replaced.
void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

} // namespace

TEST(ResultsLog, BlockLayoutForEachMode) {
    TempFolder temp;
    const std::string name = temp / "run.log";
    for (bool matchMode : {true, false}) {
        // Open appends to an existing file, so without this the second pass would find the first
        // pass's block in front of its own and the count and indexes below would not fit.
        fs::remove(name);
        CResultsLog log;
        // Open takes the search folder before the check folder, while the head line names the
        // check folder first. Two different names make a swap show up.
        ASSERT_TRUE(log.Open(name, "/search/", "/check/", matchMode, std::time(nullptr)));
        log.WriteRecord("10:11:12", "/check/a/one.txt");
        log.WriteRecord("10:11:13", "/search/two.txt");
        log.Finish();
        EXPECT_FALSE(log.IsOpen());

        const std::string text = ReadAll(name);
        EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end with LF only";
        const std::vector<std::string> lines = Lines(text);
        // An empty line, the start time, the folders with the mode, the results heading, two
        // results and the closing line make seven.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], "");
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(lines[1].rfind(std::string(Str::LogBegin) + " ", 0), 0u);
        EXPECT_GT(lines[1].size(), std::string(Str::LogBegin).size() + 1)
            << "the start time follows";
        EXPECT_EQ(lines[2], std::string("Сравниваем /check/ с /search/ ") +
                                (matchMode ? "на совпадение" : "на различие"));
        EXPECT_EQ(lines[3], "Результаты:");
        EXPECT_EQ(lines[4], "10:11:12\t/check/a/one.txt");
        EXPECT_EQ(lines[5], "10:11:13\t/search/two.txt");
        EXPECT_EQ(lines[6], "Конец сравнения");
    }
}

TEST(ResultsLog, RunsAppendBlocksSeparatedByAnEmptyLine) {
    TempFolder temp;
    const std::string name = temp / "run.log";
    WriteFile(name, "kept\n");
    CResultsLog log;
    ASSERT_TRUE(log.Open(name, "/s/", "/c/", true, 0));
    log.Finish(); // a run that finds nothing
    // The same object is opened again after Finish, and the text already in the file has to stay.
    ASSERT_TRUE(log.Open(name, "/s/", "/c/", false, 0));
    log.WriteRecord("00:00:01", "/c/x");
    log.Finish();

    const std::vector<std::string> lines = Lines(ReadAll(name));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "kept");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[4], "Результаты:");
    EXPECT_EQ(lines[5], "Конец сравнения");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[10], "00:00:01\t/c/x");
    EXPECT_EQ(lines[11], "Конец сравнения");
}

TEST(ResultsLog, PathsAreWrittenAsTheirBytes) {
    TempFolder temp;
    const std::string name = temp / "bytes.log";
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text, so a conversion to text and back on
    // the way to the file would change them. The tab is the same character that separates the time
    // from the path, and it too has to stay as it is.
    const std::string odd = std::string("/c/tab\there/\xff\xfe name \"q\"");
    CResultsLog log;
    ASSERT_TRUE(log.Open(name, "/s/", "/c/", true, 0));
    log.WriteRecord("01:02:03", odd);
    log.Finish();
    EXPECT_NE(ReadAll(name).find("01:02:03\t" + odd + "\n"), std::string::npos);
}

// A line break in a name would split its result over two lines, the second passing for a line
// of its own; such names (and paths beginning with a single quote, as quoted ones do) are
// quoted as the command-line program quotes them, in result lines, unread lines and the head.
TEST(ResultsLog, NamesThatWouldBreakALineAreQuoted) {
    struct Case {
        const char* what;
        std::string path;
        // The expected form in result and unread lines. Where it equals the path, the name needs
        // no quoting.
        std::string logged;
    };
    // Plain stretches go in single quotes and the special bytes in $'...': a, line feed, b.txt
    // becomes 'a'$'\n''b.txt'. The two bytes c2 85 are the UTF-8 form of U+0085 and come out in
    // octal as \302\205. A tab alone asks for no quoting, but once a line break has caused it, the
    // tab in the same name is escaped as well, as the forged line shows.
    const std::vector<Case> cases = {
        {"line feed", "/c/a\nb.txt", "'/c/a'$'\\n''b.txt'"},
        {"forged line", "/c/x\n10:00:00\t/etc/passwd", "'/c/x'$'\\n''10:00:00'$'\\t''/etc/passwd'"},
        {"carriage return", "/c/a\rb", "'/c/a'$'\\r''b'"},
        {"leading single quote", "'q'/x", "\\''q'\\''/x'"},
        {"single quote inside", "/c/it's", "/c/it's"},
        {"next line (C1)", "/c/a\xc2\x85z", "'/c/a'$'\\302\\205''z'"},
        {"tab only", "/c/a\tb", "/c/a\tb"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = temp / "quoted.log";
        fs::remove(name);
        CResultsLog log;
        // The path also serves as the search folder, with a '/' added, so one case covers the head
        // line as well as the two kinds of line below it.
        ASSERT_TRUE(log.Open(name, c.path + "/", "/check/", true, 0));
        log.WriteRecord("01:02:03", c.path);
        log.WriteUnread("reason", c.path);
        log.Finish();
        const std::vector<std::string> lines = Lines(ReadAll(name));
        // Five fixed lines, one result and one unread line. A raw line feed let through in any of
        // them would raise the count.
        ASSERT_EQ(lines.size(), 7u);
        // The head must hold the raw folder exactly when the name needs no quoting, which is so
        // for the inner single quote and the lone tab. In the other cases finding the raw text
        // there is the failure.
        EXPECT_EQ(lines[2].find(" " + c.path + "/ ") != std::string::npos, c.path == c.logged)
            << lines[2];
        EXPECT_EQ(lines[4], "01:02:03\t" + c.logged);
        EXPECT_EQ(lines[5], std::string(Str::LogUnread) + " (reason): " + c.logged);
        EXPECT_EQ(lines[6], Str::LogEnd);
    }
}

TEST(ResultsLog, NamesThatCannotBeOpenedGiveNoLog) {
    TempFolder temp;
    fs::create_directory(temp / "folder");
    fs::create_directory(temp / "locked");
    ::chmod((temp / "locked").c_str(), 0500);
    const std::string cases[] = {temp / "folder", temp / "folder/", temp / "missing/run.log",
                                 temp / "locked/run.log"};
    for (const std::string& name : cases) {
        CResultsLog log;
        // Permission bits do not stop root, so for root the log in the folder of mode 0500 would
        // open and the expectation would not hold.
        const bool lockedButRoot = name.find("locked") != std::string::npos && ::geteuid() == 0;
        if (lockedButRoot)
            continue; // root writes into read-only folders
        EXPECT_FALSE(log.Open(name, "/s/", "/c/", true, 0)) << name;
        EXPECT_FALSE(log.IsOpen()) << name;
        log.WriteRecord("00:00:00", "/c/x"); // ignored, no crash
        log.Finish();
    }
    // Neither spelling of the folder's name, with or without the slash, may leave a file inside
    // it.
    EXPECT_TRUE(fs::is_empty(temp / "folder"));
    ::chmod((temp / "locked").c_str(), 0700);
}

// The log is only ever a regular file: a FIFO, with or without a reader, a device or a folder
// is refused at once, never waited for and never written to.
TEST(ResultsLog, OnlyRegularFilesAreOpened) {
    TempFolder temp;
    const std::string fifo = temp / "fifo";
    const std::string readFifo = temp / "read-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(readFifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open without waiting for a writer. With a reader present,
    // opening the FIFO for writing would succeed, so a failed open cannot be what refuses this
    // one: the kind of file has to be looked at.
    const int reader = ::open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_directory(temp / "folder");
    fs::create_symlink(fifo, temp / "link-to-fifo");
    for (const std::string& name :
         {fifo, readFifo, temp / "link-to-fifo", temp / "folder", std::string("/dev/null")}) {
        CResultsLog log;
        EXPECT_FALSE(log.Open(name, "/s/", "/c/", true, 0)) << name;
        EXPECT_FALSE(log.IsOpen()) << name;
        log.Finish();
    }
    char byte = 0;
    // The read gives 0 when no writer is there and -1 when one is but has sent nothing. A result
    // of 1 would mean that a log line got in.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
    ::close(reader);

    // A link to a regular file is that file.
    WriteFile(temp / "real.log", "old\n");
    fs::create_symlink(temp / "real.log", temp / "link.log");
    CResultsLog log;
    ASSERT_TRUE(log.Open(temp / "link.log", "/s/", "/c/", true, 0));
    log.Finish();
    // The old text is kept and the block's leading empty line follows it, hence two line feeds in
    // a row.
    EXPECT_EQ(ReadAll(temp / "real.log").rfind("old\n\n", 0), 0u);
}

// Once the file cannot grow any more, the rest of the run, its last line included, is dropped,
// and the file is still closed.
TEST(ResultsLog, FailedWriteDropsTheRestOfTheRun) {
    TempFolder temp;
    const std::string name = temp / "full.log";
    // A result line here takes 26 to 29 bytes, so 5000 of them come to at least 130,000 bytes, far
    // past this limit of 16,384.
    constexpr rlim_t kLimit = 16 * 1024;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it leaves the write to fail with an error that the log can notice.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard one stays, so that the process may raise the limit
    // back without special rights.
    limited.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    CResultsLog log;
    const bool opened = log.Open(name, "/s/", "/c/", true, 0);
    for (int i = 0; opened && i < 5000; ++i)
        log.WriteRecord("00:00:00", "/c/folder/file-" + std::to_string(i));
    // Asked before Finish: the failure has to be noticed while results are being written, not only
    // at closing.
    const bool failed = log.HasFailed();
    log.Finish();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    // These checks wait until the limit and the signal handler are back. A failed ASSERT leaves
    // the function at once, and both settings belong to the whole process, so later tests would
    // run under them.
    ASSERT_TRUE(opened);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(log.IsOpen());
    const std::string text = ReadAll(name);
    EXPECT_LE(text.size(), kLimit);
    EXPECT_EQ(text.find("Конец сравнения"), std::string::npos);

    // The next run starts afresh on a file that can grow again.
    const std::string next = temp / "next.log";
    // The object that failed is used again, so nothing of the failure may carry over into this
    // run.
    ASSERT_TRUE(log.Open(next, "/s/", "/c/", true, 0));
    log.Finish();
    EXPECT_NE(ReadAll(next).find("Конец сравнения"), std::string::npos);
}

TEST(ResultsLog, TimeTextsFollowTheirFormat) {
    const std::time_t when = 86400 * 365;
    const std::string clock = CResultsLog::FormatTime("%H:%M:%S", when);
    // Only the length and the colons are checked, since the digits can depend on the time zone.
    ASSERT_EQ(clock.size(), 8u);
    EXPECT_EQ(clock[2], ':');
    EXPECT_EQ(clock[5], ':');
    // strftime, whose codes these are, returns 0 both for an empty result and for a buffer that is
    // too small, so an empty format needs a definite answer of its own.
    EXPECT_EQ(CResultsLog::FormatTime("", when), "");
}

TEST(RunChecks, TrailingSlashAndLogFolder) {
    struct Case {
        const char* text;
        const char* withSlash;
        const char* logFolder;
    };
    // An empty text stays empty rather than turning into "/", the root folder. The log folder is
    // everything up to and including the last '/', so "logs/Compare.log" gives "logs/", and a name
    // without any slash gives "./".
    const Case cases[] = {
        {"", "", "./"},
        {"/", "/", "/"},
        {"/tmp", "/tmp/", "/"},
        {"/tmp/", "/tmp/", "/tmp/"},
        {"Compare.log", "Compare.log/", "./"},
        {"logs/Compare.log", "logs/Compare.log/", "logs/"},
        {"/a b/c d/run.log", "/a b/c d/run.log/", "/a b/c d/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithTrailingSlash(c.text), c.withSlash) << c.text;
        EXPECT_EQ(LogFolderOf(c.text), c.logFolder) << c.text;
    }
}

TEST(RunChecks, LogNamesMustBeRegularFilesOrNew) {
    TempFolder temp;
    WriteFile(temp / "old.log", "x");
    fs::create_directory(temp / "folder");
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
    fs::create_symlink(temp / "old.log", temp / "link.log");
    fs::create_symlink(temp / "fifo", temp / "link-fifo");
    struct Case {
        std::string name;
        bool usable;
    };
    // Links are judged by what they lead to. A slash at the end asks for a folder, so "new/" is
    // refused though nothing of that name exists. An empty name is refused here, while
    // CheckRunInputs accepts it as a run without a log.
    const Case cases[] = {
        {temp / "old.log", true},
        {temp / "new.log", true},
        {temp / "link.log", true},
        {temp / "folder", false},
        {temp / "folder/", false},
        {temp / "fifo", false},
        {temp / "link-fifo", false},
        {temp / "new/", false},
        {"/dev/null", false},
        {temp / "old.log/x", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableLogName(c.name), c.usable) << c.name;
}

TEST(RunChecks, OnlyExistingDirectoriesExist) {
    TempFolder temp;
    fs::create_directory(temp / "empty");
    fs::create_directory(temp / "full");
    WriteFile(temp / "full/file", "x");
    fs::create_directory_symlink(temp / "full", temp / "link");
    fs::create_symlink(temp / "gone", temp / "dangling");
    struct Case {
        std::string path;
        bool exists;
    };
    // A link to a folder counts as one, a link to nothing does not, and a slash after a file's
    // name does not make it a folder. The empty path is not taken for the current folder.
    const Case cases[] = {
        {temp / "empty", true},     {temp / "empty/", true},     {temp / "full/", true},
        {temp / "link/", true},     {temp / "full/file", false}, {temp / "full/file/", false},
        {temp / "missing/", false}, {temp / "dangling/", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderExists(c.path), c.exists) << c.path;
}

// Start's checks, shared by both programs: their order, the path each fault names, and the
// roots given their '/' but otherwise kept as typed.
TEST(RunChecks, RunInputsAreCheckedInStartOrder) {
    TempFolder temp;
    fs::create_directory(temp / "dir");
    WriteFile(temp / "file", "x");
    const std::string dir = temp / "dir";
    const std::string file = temp / "file";
    const std::string missing = temp / "missing";
    struct Case {
        std::string check;
        std::string search;
        std::string log;
        RunInputFault fault;
        std::string path;
        // The two After fields hold what the roots passed in must have become; `path` is the one
        // named by the result.
        std::string checkAfter;
        std::string searchAfter;
    };
    // With several faults the first in order wins: an empty root, the check folder, the search
    // folder, the log's folder, then the log itself. In the third row both roots are bad, yet only
    // the check folder is reported, and both still get their '/'. The last row keeps its double
    // slashes and its "..", so roots are not normalised.
    const Case cases[] = {
        {"", dir, "", RunInputFault::NoFolder, "", "", dir},
        {missing, "", "", RunInputFault::NoFolder, "", missing, ""},
        {missing, file, "", RunInputFault::CheckFolderMissing, missing + "/", missing + "/",
         file + "/"},
        {dir, file, "", RunInputFault::SearchFolderMissing, file + "/", dir + "/", file + "/"},
        {dir, dir, missing + "/x.log", RunInputFault::LogFolderMissing, missing + "/", dir + "/",
         dir + "/"},
        {dir, dir, dir, RunInputFault::LogNotAFile, dir, dir + "/", dir + "/"},
        {dir, dir, dir + "/new.log", RunInputFault::None, "", dir + "/", dir + "/"},
        {temp.path().string() + "//dir//", dir + "/../dir", "", RunInputFault::None, "",
         temp.path().string() + "//dir//", dir + "/../dir/"},
    };
    for (const Case& c : cases) {
        // CheckRunInputs changes the roots in place, so it gets copies and the table keeps the
        // typed text for the messages.
        std::string check = c.check;
        std::string search = c.search;
        const RunInputCheck got = CheckRunInputs(check, search, c.log);
        EXPECT_EQ(got.fault, c.fault) << c.check << " | " << c.search << " | " << c.log;
        EXPECT_EQ(got.path, c.path) << c.check << " | " << c.search << " | " << c.log;
        // With a root left empty, what becomes of the two strings is not checked, so the After
        // values of those rows are not compared.
        if (c.fault != RunInputFault::NoFolder) {
            EXPECT_EQ(check, c.checkAfter);
            EXPECT_EQ(search, c.searchAfter);
        }
    }
}

// "Run" is a command line: quoted or escaped paths with spaces, options after the program,
// bare names found in PATH; an unquoted path with spaces still names its program as a whole.
TEST(CompareTool, RunValueIsACommandLine) {
    TempFolder temp;
    // Makes an executable script, with its parent folders, and returns its full path. The execute
    // permission is what sets it apart from the file "plain" below, which must not be accepted.
    const auto script = [&temp](const std::string& name) {
        fs::create_directories(fs::path(temp / name).parent_path());
        WriteFile(temp / name, "#!/bin/sh\n");
        fs::permissions(temp / name, fs::perms::owner_all);
        return temp / name;
    };
    const std::string tool = script("tool");
    const std::string spaced = script("with space/tool");
    const std::string inPath = script("bin/meld");
    WriteFile(temp / "plain", "#!/bin/sh\n");
    fs::create_directory(temp / "dir");
    struct Case {
        std::string run;
        // Empty when the value leads to no program; `words` is then empty too.
        std::string program;
        std::vector<std::string> words;
    };
    // Two spaces between options give no empty word, and %1 and %2 pass through unreplaced. The
    // unquoted path with a space would split into ".../with" and "space/tool"; as the whole value
    // names a program, it is taken undivided and without options.
    const Case cases[] = {
        {tool, tool, {}},
        {tool + " -a  -b", tool, {"-a", "-b"}},
        {" " + tool + " ", tool, {}},
        {"'" + spaced + "' -x", spaced, {"-x"}},
        {"\"" + spaced + "\" %1 %2", spaced, {"%1", "%2"}},
        {temp / "with\\ space/tool", spaced, {}},
        {spaced, spaced, {}}, // unquoted: the whole value is the program
        {"meld", inPath, {}},
        {"meld --diff '%1' \"%2\"", inPath, {"--diff", "%1", "%2"}},
        {"'" + tool, "", {}}, // an unclosed quote
        {"nothing-like-it", "", {}},
        {temp / "plain", "", {}}, // not executable
        {temp / "dir", "", {}},
        {temp / "missing", "", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const CompareCommand command = CompareCommandFromRunValue(c.run, temp / "bin", temp.path());
        EXPECT_EQ(command.program, c.program) << c.run;
        EXPECT_EQ(command.words, c.words) << c.run;
    }
}

TEST(CompareTool, ReadFromTheSettingsWithPathAndCurrentFolder) {
    TempFolder temp;
    WriteFile(temp / "tool", "#!/bin/sh\n");
    fs::create_directory(temp / "bin");
    WriteFile(temp / "bin/meld", "#!/bin/sh\n");
    fs::permissions(temp / "tool", fs::perms::owner_all);
    fs::permissions(temp / "bin/meld", fs::perms::owner_all);
    // Points the settings at a file in the temporary folder, so the values written below go there.
    SetProfileFileName(temp / "pairview.INI");
    const fs::path before = fs::current_path();
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The current folder and PATH belong to the whole process. All four readings are taken while
    // they are changed, and the checks come only after both are restored.
    fs::current_path(temp.path());
    ::setenv("PATH", (temp / "bin").c_str(), 1);
    WriteProfileString("windiff", "Run", "tool --flag");
    const CompareCommand bare = ReadCompareCommand();
    WriteProfileString("windiff", "Run", "./tool --flag");
    const CompareCommand relative = ReadCompareCommand();
    WriteProfileString("windiff", "Run", "meld %2 %1");
    const CompareCommand fromPath = ReadCompareCommand();
    WriteProfileString("windiff", "Run", "missing");
    const CompareCommand missing = ReadCompareCommand();
    ::setenv("PATH", savedPath.c_str(), 1);
    fs::current_path(before);

    // An executable "tool" does lie in the current folder at that moment, so only the rule about
    // bare names keeps it from being found.
    EXPECT_EQ(bare.program, "") << "a bare name is looked up in PATH only";
    // The folder is put in front as it is and the "./" stays in the path.
    EXPECT_EQ(relative.program, temp / "./tool")
        << "a relative path is fixed against the folder of now";
    EXPECT_EQ(relative.words, std::vector<std::string>{"--flag"});
    EXPECT_EQ(fromPath.program, temp / "bin/meld");
    // The placeholders keep the order in which the setting gives them, right before left here.
    EXPECT_EQ(fromPath.words, (std::vector<std::string>{"%2", "%1"}));
    EXPECT_EQ(missing.program, "");
}
