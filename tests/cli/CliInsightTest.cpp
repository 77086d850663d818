// pairview-cli --explain, --folders and --folders-only, run as the real binary on a small tree.

#include "CliProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the real program on small trees of files and checks its exit status, its standard output
// and, in one test, its error text. The fixture builds one tree per test, with a check side L and
// a search side R, and its Run method adds both roots to the options a test passes. Expected lines
// are assembled from those same root strings, so they hold wherever the tree is created. The last
// test builds a separate tree for renamed files. File times are this constant or a few seconds
// past it, so the date relation of two files is fixed by the tree.
constexpr std::time_t kTime = 1600000000;

/// L: f.txt x/b x/y/d z/e     R: eq/f.txt newer/f.txt diff/f.txt fifo/f.txt b d e
class CliInsightTest : public ::testing::Test {
protected:
    // The files are chosen so that a pair differs in one respect at a time, which lets a test tell
    // which criterion gave a verdict.
    void SetUp() override {
        tree.File("L/f.txt", "same", kTime);
        tree.File("R/eq/f.txt", "same", kTime);
        // Same bytes as the left file but five seconds later: it still matches by content, where
        // the date plays no part.
        tree.File("R/newer/f.txt", "same", kTime + 5);
        // "sane" has the four bytes of length that "same" has, so only reading the content tells
        // the two apart.
        tree.File("R/diff/f.txt", "sane", kTime);
        tree.Fifo("R/fifo/f.txt");
        tree.File("L/x/b", "b", kTime);
        tree.File("R/b", "b", kTime);
        tree.File("L/x/y/d", "d", kTime);
        tree.File("R/d", "d", kTime);
        // Four bytes here against five in R/e, with equal times: size and content differ, the date
        // does not.
        tree.File("L/z/e", "left", kTime);
        tree.File("R/e", "right", kTime);
        // Lies beside L and R, not inside them, so files written there during a test never enter
        // the comparison.
        tree.Folder("scratch");
    }

    // The roots go last and in this order: the check folder, then the search folder. The vector is
    // taken by value, so the caller's list is not changed.
    CliOutcome Run(std::vector<std::string> args) {
        args.push_back(l);
        args.push_back(r);
        return RunCli(args, (base / "scratch").string());
    }

    // Members are initialised in the order of declaration: base needs tree, and l and r need base.
    // Moving tree below them would make them read an object not yet built.
    TempTree tree;
    const fs::path base = tree.Root();
    // The closing slash is part of the expected output: a path is tested as l + "f.txt", and a
    // folder line ends with the root itself.
    const std::string l = (base / "L").string() + "/";
    const std::string r = (base / "R").string() + "/";
};

TEST_F(CliInsightTest, ExplainPrintsEveryCandidateUnderItsResult) {
    // The mask leaves one file on the left and four on the right, so the first result should take
    // five lines: its own and one per candidate.
    const CliOutcome got = Run({"--by", "content", "--explain", "--mask", "f.txt"});
    // The FIFO cannot be read: the run says so and exits 2, after its results.
    EXPECT_EQ(got.status, 2) << got.err;
    EXPECT_EQ(got.err, "pairview-cli: cannot read " + r + "fifo/f.txt: not a regular file\n");
    // Candidates of one name keep the run's order, which the scan decides: compare as a set
    // under each result line.
    std::vector<std::string> lines;
    // Splits at newlines, so lines[0] is the left result and lines[1] to lines[4] are its
    // candidates.
    std::stringstream in(got.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "L\t" + l + "f.txt");
    // The upper bound is capped at the number of lines, so a short output gives a shorter list and
    // a readable failure, not a range past the end.
    const std::vector<std::string> under(lines.begin() + 1,
                                         lines.begin() + std::min<std::size_t>(5, lines.size()));
    const std::string fifo = r + "fifo/f.txt";
    for (const std::string& want :
         {"R\t" + r + "eq/f.txt\tdate=-\tsize=-\tcontent=equal",
          "R\t" + r + "newer/f.txt\tdate=-\tsize=-\tcontent=equal",
          "R\t" + r + "diff/f.txt\tdate=-\tsize=-\tcontent=different",
          "R\t" + fifo + "\tdate=-\tsize=-\tcontent=not read (" + fifo + ": not a regular file)"}) {
        // Compares only the end of the line, since the verdict in front varies. The line must be
        // longer than the wanted text because a tab and the verdict precede it.
        const auto it = std::find_if(under.begin(), under.end(), [&](const std::string& line) {
            return line.size() > want.size() &&
                   line.compare(line.size() - want.size(), want.size(), want) == 0;
        });
        ASSERT_NE(it, under.end()) << want << "\n" << got.out;
        EXPECT_EQ((*it)[0], '\t');
        // Takes the text between the first two tabs: in "\tfails\tR" the second tab is at 6, so
        // five characters are taken from position 1.
        const std::string verdict = it->substr(1, it->find('\t', 1) - 1);
        if (want.find("different") != std::string::npos ||
            want.find("not read") != std::string::npos)
            EXPECT_EQ(verdict, "fails");
        else
            EXPECT_TRUE(verdict == "decides" || verdict == "passes") << *it;
    }
    // Two copies are equal, yet just one may be marked as deciding; the other has to say "passes".
    EXPECT_EQ(
        std::count_if(under.begin(), under.end(),
                      [](const std::string& line) { return line.rfind("\tdecides\t", 0) == 0; }),
        1);
    // Each right result has the left file as its one candidate.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[5].substr(0, 2), "R\t");
    // Ten characters cover the tab, "decides", the next tab and the side letter.
    EXPECT_EQ(lines[6].substr(0, 10), "\tdecides\tL");
}

// With --format json the candidates are a member of each result's object and the folders
// objects of their own: every line is read back by Python's json module.
TEST_F(CliInsightTest, JsonCarriesTheCandidatesAndTheFolders) {
    const CliOutcome got =
        Run({"--by", "content", "--explain", "--folders", "--format", "json", "--mask", "f.txt"});
    EXPECT_EQ(got.status, 2) << "the FIFO could not be read: " << got.err;
    const fs::path out = base / "scratch" / "out.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(out, std::ios::binary) << got.out;
    const std::string reader = base.string() + "/scratch/read.py";
    std::ofstream(reader) << R"(import json, sys
for line in sys.stdin:
    o = json.loads(line)
    if "folder" in o:
        print("folder", o["folder"], o["covered"], o["total"], o["percent"])
        continue
    for c in o["candidates"]:
        why = c["not_read"]["reason"] if "not_read" in c else ""
        print(o["side"], o["path"], "|", c["verdict"], c["side"], c["path"], c["date"], c["content"], why)
)";
    // Errors are merged into the output, so a Python traceback appears in the failure message.
    const std::string command = "python3 " + reader + " < " + out.string() + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    // Reads to the end before pclose, so the child cannot block on a full pipe while the test
    // waits for it.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // A line that is not valid JSON makes json.loads raise, and Python then exits with a status
    // other than 0.
    ASSERT_EQ(::pclose(pipe), 0) << text;
    // The equal copies keep the scan's order: either may be the one that decides.
    const std::string left = "left " + l + "f.txt | ";
    const auto has = [&text](const std::string& line) {
        return text.find(line) != std::string::npos;
    };
    for (const char* copy : {"eq/", "newer/"}) {
        // Python prints a JSON null as None: the date was no criterion. The blank before the
        // newline comes from print, which still puts a separator before the empty reason.
        const std::string tail = " right " + r + copy + "f.txt None equal \n";
        EXPECT_TRUE(has(left + "decides" + tail) || has(left + "passes" + tail)) << copy << "\n"
                                                                                 << text;
        EXPECT_TRUE(has("right " + r + copy + "f.txt | decides left " + l + "f.txt None equal \n"))
            << text;
    }
    for (const std::string& want :
         {left + "fails right " + r + "diff/f.txt None different \n",
          left + "fails right " + r + "fifo/f.txt None not read not a regular file\n",
          "folder " + l + " 1 1 100\n"})
        EXPECT_TRUE(has(want)) << want << "\n" << text;
    std::size_t decides = 0;
    // Moves one character past each hit, so the same hit is not counted twice.
    for (std::size_t at = 0; (at = text.find(left + "decides", at)) != std::string::npos; ++at)
        ++decides;
    EXPECT_EQ(decides, 1u) << text;
}

TEST_F(CliInsightTest, ExplainInDifferModeShowsWhyEachCandidateFails) {
    const CliOutcome got = Run({"--differ", "--by", "date,size", "--explain", "--mask", "e"});
    EXPECT_EQ(got.status, 1) << got.err;
    // The relation is that of the candidate to the result above it: R/e with five bytes is larger
    // than z/e with four, and the second block shows the same pair the other way round.
    EXPECT_EQ(got.out, "L\t" + l +
                           "z/e\n"
                           "\tfails\tR\t" +
                           r +
                           "e\tdate=equal\tsize=larger\tcontent=-\n"
                           "R\t" +
                           r +
                           "e\n"
                           "\tfails\tL\t" +
                           l + "z/e\tdate=equal\tsize=smaller\tcontent=-\n");
}

TEST_F(CliInsightTest, FoldersCountCoveredFilesDeepestLastAfterOrInsteadOfTheResults) {
    // Of the four left files only z/e has no equal partner, hence 3/4. The count for x/ includes
    // x/y/d below it, hence 2/2.
    const std::string folders = "3/4\t75\t" + l +
                                "\n"
                                "2/2\t100\t" +
                                l +
                                "x/\n"
                                "0/1\t0\t" +
                                l +
                                "z/\n"
                                "1/1\t100\t" +
                                l + "x/y/\n";
    // The folder lines must be the same in both modes, although the results listed before them
    // differ.
    for (const char* mode : {"--match", "--differ"}) {
        SCOPED_TRACE(mode);
        const CliOutcome only = Run({mode, "--by", "content", "--folders-only", "--no-subfolders"});
        EXPECT_EQ(only.out, "0/1\t0\t" + l + "\n")
            << "only the roots were scanned: f.txt has no match";
        const CliOutcome bare = Run({mode, "--by", "content", "--folders-only"});
        EXPECT_EQ(bare.status, 2) << "the FIFO could not be read: " << bare.err;
        EXPECT_EQ(bare.out, folders);
        const CliOutcome after = Run({mode, "--by", "content", "--folders"});
        ASSERT_GT(after.out.size(), folders.size());
        // Compares only the tail. The size check above keeps the subtraction from wrapping round
        // and leaves at least one byte for the results.
        EXPECT_EQ(after.out.substr(after.out.size() - folders.size()), folders);
        EXPECT_TRUE(after.out[0] == 'L' || after.out[0] == 'R') << "the results come first";
    }
}

TEST_F(CliInsightTest, Print0EndsEveryLineWithNul) {
    const CliOutcome got =
        Run({"--by", "size", "--explain", "--folders", "--print0", "--mask", "b"});
    // The NUL is added as a char: a "\0" literal would be appended as an empty C string and
    // vanish. No line is expected for x/y/, which holds no file named b.
    EXPECT_EQ(got.out, "L\t" + l + "x/b" + '\0' + "\tdecides\tR\t" + r +
                           "b\tdate=-\tsize=equal\tcontent=-" + '\0' + "R\t" + r + "b" + '\0' +
                           "\tdecides\tL\t" + l + "x/b\tdate=-\tsize=equal\tcontent=-" + '\0' +
                           "1/1\t100\t" + l + '\0' + "1/1\t100\t" + l + "x/" + '\0');
}

// --renamed on its own tree: a renamed copy matches and --explain names it; a file of the same
// size and other content does not; a copy with another date only without the date criterion.
TEST(CliRenamedTest, RenamedCopiesMatchAndExplainNamesThem) {
    const TempTree tree;
    const fs::path base = tree.Root();
    const std::string l = (base / "L").string() + "/";
    const std::string r = (base / "R").string() + "/";
    // All six files are ten bytes long, so size never separates them and a match rests on content,
    // or on the date where that is asked for.
    tree.File("L/photo.jpg", "0123456789", kTime);
    tree.File("R/old/IMG_0001.jpg", "0123456789", kTime);
    tree.File("L/draft.txt", "abcdefghij", kTime);
    tree.File("R/notes.txt", "ABCDEFGHIJ", kTime);
    tree.File("L/song.ogg", "la la la!!", kTime);
    tree.File("R/music/track01.ogg", "la la la!!", kTime + 60);
    tree.Folder("scratch");
    const auto run = [&](std::vector<std::string> args) {
        args.push_back(l);
        args.push_back(r);
        return RunCli(args, (base / "scratch").string());
    };
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Expected lines run by file name, not by side: IMG_0001.jpg, photo.jpg, song.ogg,
    // track01.ogg. With the date criterion the song pair drops out, being 60 seconds apart.
    // Without subfolders the renamed copies are out of reach, and the one right file left,
    // notes.txt, equals nothing on the left.
    const Case cases[] = {
        {{"--renamed", "--by", "size,content", "--no-subfolders"}, ""},
        {{"--renamed", "--by", "size,content"},
         "R\t" + r + "old/IMG_0001.jpg\nL\t" + l + "photo.jpg\nL\t" + l + "song.ogg\nR\t" + r +
             "music/track01.ogg\n"},
        {{"--renamed", "--by", "date,content"},
         "R\t" + r + "old/IMG_0001.jpg\nL\t" + l + "photo.jpg\n"},
        {{"--renamed", "--by", "size,content", "--differ", "--mask", "*.txt"},
         "L\t" + l + "draft.txt\nR\t" + r + "notes.txt\n"},
        {{"--by", "size,content"}, ""},
        // Only files the mask selects are searched, on both sides.
        {{"--renamed", "--by", "content", "--mask", "photo.jpg"}, ""},
        {{"--renamed", "--by", "content", "--explain", "--mask", "*.jpg"},
         "R\t" + r + "old/IMG_0001.jpg\n\tdecides\tL\t" + l +
             "photo.jpg\tdate=-\tsize=-\tcontent=equal\trenamed\n" + "L\t" + l +
             "photo.jpg\n\tdecides\tR\t" + r +
             "old/IMG_0001.jpg\tdate=-\tsize=-\tcontent=equal\trenamed\n"},
    };
    for (const Case& c : cases) {
        const CliOutcome got = run(c.args);
        EXPECT_EQ(got.out, c.out) << got.err;
        // The status follows from the expected text: 0 when nothing is listed, 1 when there are
        // results.
        EXPECT_EQ(got.status, c.out.empty() ? 0 : 1) << got.err;
    }
}

} // namespace
