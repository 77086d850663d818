// pairview-cli's short answers: --reason in every format (read back by Python's json and csv
// modules), --moved with the counterparts, the bound of --explain=N and its "none" line,
// --folders-only --top and --files-only, run as the real binary on a small tree.

#include "CliProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kTime = 1600000000;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// L: same/a old/m c only f keep/k1 keep/sub/k2 part/p1 part/p2
/// R: same/a new/m c d1/f .. d5/f (d4/f equal to L's f) k1 k2 p1
class CliAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        l = tree.Path("L") + "/";
        r = tree.Path("R") + "/";
        for (const char* side : {"L", "R"})
            tree.File(std::string(side) + "/same/a", "a", kTime);
        tree.File("L/old/m", "m", kTime);
        tree.File("R/new/m", "m", kTime);
        tree.File("L/c", "1", kTime);
        tree.File("R/c", "2", kTime);
        tree.File("L/only", "o", kTime);
        tree.File("L/f", "F", kTime);
        for (const char* d : {"d1", "d2", "d3", "d4", "d5"})
            tree.File(std::string("R/") + d + "/f", std::string(d) == "d4" ? "F" : "G", kTime);
        tree.File("L/keep/k1", "1", kTime);
        tree.File("L/keep/sub/k2", "2", kTime);
        tree.File("R/k1", "1", kTime);
        tree.File("R/k2", "2", kTime);
        tree.File("L/part/p1", "1", kTime);
        tree.File("L/part/p2", "2", kTime);
        tree.File("R/p1", "1", kTime);
        scratch = tree.Path("scratch");
        fs::create_directory(scratch);
    }

    CliOutcome Run(std::vector<std::string> args) {
        args.push_back(l);
        args.push_back(r);
        return RunCli(args, scratch);
    }

    // Feeds `text` to a Python reader of `format` that prints "side reason path [counterpart]"
    // per record, sorted.
    std::string ReadBack(const std::string& format, const std::string& text) {
        const std::string in = scratch + "/records." + format;
        std::ofstream(in, std::ios::binary) << text;
        const std::string reader = scratch + "/read.py";
        std::ofstream(reader) << R"(import csv, json, sys
fmt, path = sys.argv[1], sys.argv[2]
rows = []
with open(path, newline="") as f:
    if fmt == "json":
        rows = [json.loads(line) for line in f]
    else:
        rows = list(csv.DictReader(f, delimiter="\t" if fmt == "tsv" else ","))
out = []
for row in rows:
    words = [row["side"], row["reason"], row["path"]]
    if "counterpart" in row:
        words.append(row["counterpart"])
    out.append(" ".join(words))
print("\n".join(sorted(out)))
)";
        const std::string outPath = scratch + "/read.out";
        const std::string command =
            "python3 " + reader + " " + format + " " + in + " > " + outPath + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream back(outPath);
        return std::string(std::istreambuf_iterator<char>(back), {});
    }

    TempTree tree;
    std::string l, r, scratch;
};

TEST_F(CliAnswersTest, ReasonInThePlainFormat) {
    const CliOutcome differ = Run({"--differ", "--reason", "--files-only", "--mask", "c;only;m"});
    EXPECT_EQ(differ.status, 1) << differ.err;
    EXPECT_EQ(differ.out,
              "L\tcontent\t" + l + "c\nR\tcontent\t" + r + "c\nL\tmissing\t" + l + "only\n");
    const CliOutcome match = Run({"--reason", "--files-only", "--mask", "a;m"});
    EXPECT_EQ(match.out, "L\tequal\t" + l + "same/a\nR\tequal\t" + r + "same/a\nL\tmoved\t" + l +
                             "old/m\nR\tmoved\t" + r + "new/m\n");
}

// Every table format carries the reason (and with --moved the counterpart) as a column that a
// real reader finds by its header.
TEST_F(CliAnswersTest, EveryFormatIsReadBackWithItsReason) {
    const std::string expected =
        "left content " + l + "c\nleft missing " + l + "only\nright " + "content " + r + "c\n";
    for (const char* format : {"tsv", "csv", "json"}) {
        SCOPED_TRACE(format);
        const CliOutcome got =
            Run({"--differ", "--reason", "--files-only", "--format", format, "--mask", "c;only"});
        EXPECT_EQ(got.status, 1) << got.err;
        EXPECT_EQ(ReadBack(format, got.out), expected);
        const CliOutcome moved = Run({"--moved", "--reason", "--format", format, "--mask", "m;a"});
        EXPECT_EQ(ReadBack(format, moved.out), "left moved " + l + "old/m " + r +
                                                   "new/m\nright moved " + r + "new/m " + l +
                                                   "old/m\n");
    }
}

TEST_F(CliAnswersTest, MovedListsEachMoveWithItsCounterpart) {
    const CliOutcome got = Run({"--moved"});
    EXPECT_EQ(got.status, 1) << got.err;
    // f matches only d4/f, in another folder; k1 and k2 lie elsewhere too.
    const std::vector<std::string> lines = Lines(got.out);
    for (const std::string& want :
         {"L\t" + l + "old/m\tR\t" + r + "new/m", "R\t" + r + "new/m\tL\t" + l + "old/m",
          "L\t" + l + "f\tR\t" + r + "d4/f", "R\t" + r + "d4/f\tL\t" + l + "f",
          "L\t" + l + "keep/sub/k2\tR\t" + r + "k2"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want << got.out;
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("same/a"), std::string::npos) << "in place: " << line;
    // With --print0 the paths are raw and each pair ends with NUL; --reason puts its word first.
    const CliOutcome raw = Run({"--moved", "--reason", "--print0", "--mask", "m"});
    EXPECT_EQ(raw.out, "L\tmoved\t" + l + "old/m\tR\t" + r + "new/m" + '\0' + "R\tmoved\t" + r +
                           "new/m\tL\t" + l + "old/m" + '\0');
    // The other mode does not list them; on a terminal the line under the count says how many.
    const CliOutcome note =
        RunCliWithTerminal({"--differ", "--files-only", "--mask", "m;f;k1;k2", l, r});
    EXPECT_NE(note.err.find("Not listed: 4 left and 4 right entries matched only a file at "
                            "another path"),
              std::string::npos)
        << note.err;
    // Moves are matches: the other mode never lists one.
    const CliOutcome differ = Run({"--moved", "--differ"});
    EXPECT_EQ(differ.status, 2);
    EXPECT_NE(differ.err.find("--moved"), std::string::npos) << differ.err;
}

TEST_F(CliAnswersTest, ExplainIsBoundedAndSaysWhenThereIsNoCandidate) {
    const CliOutcome got = Run({"--explain=2", "--mask", "f"});
    const std::vector<std::string> lines = Lines(got.out);
    ASSERT_GE(lines.size(), 4u) << got.out;
    EXPECT_EQ(lines[0], "L\t" + l + "f");
    // Two candidates of five, the deciding one (d4/f, wherever the scan put it) among them.
    EXPECT_EQ(lines[1].substr(0, 1), "\t");
    EXPECT_EQ(lines[2].substr(0, 1), "\t");
    EXPECT_TRUE(lines[1].find("\tdecides\tR\t" + r + "d4/f\t") == 0 ||
                lines[2].find("\tdecides\tR\t" + r + "d4/f\t") == 0)
        << got.out;
    EXPECT_EQ(lines[3], "\tmore\t3 more candidates not shown (--explain=0 shows them all)");
    // --explain alone shows up to 20, --explain=0 all of them: no "more" line for five.
    for (const char* all : {"--explain", "--explain=0"}) {
        const CliOutcome full = Run({all, "--mask", "f"});
        EXPECT_EQ(full.out.find("\tmore\t"), std::string::npos) << full.out;
        // L f with its five candidates, R d4/f with its one.
        EXPECT_EQ(Lines(full.out).size(), 1u + 5 + 1 + 1) << full.out;
    }
    const CliOutcome none = Run({"--differ", "--explain", "--mask", "only"});
    EXPECT_EQ(none.out, "L\t" + l + "only\n\tnone\tno file of this name on the other side\n");
    const CliOutcome json = Run({"--explain=1", "--format", "json", "--mask", "f"});
    EXPECT_NE(json.out.find("\"candidates_more\":4"), std::string::npos) << json.out;
    EXPECT_EQ(Run({"--explain=x", "--mask", "f"}).status, 2);
}

// keep/ is complete with its complete keep/sub/ (only keep/ is listed); part/ is not complete
// and holds its uncovered file itself; the root holds uncovered files of its own.
TEST_F(CliAnswersTest, FoldersOnlyTopKeepsTheFoldersThatMatter) {
    const CliOutcome top = Run({"--folders-only", "--top"});
    std::vector<std::string> folders;
    for (const std::string& line : Lines(top.out))
        folders.push_back(line.substr(line.rfind('\t') + 1));
    EXPECT_EQ(folders,
              (std::vector<std::string>{l, l + "keep/", l + "old/", l + "part/", l + "same/"}))
        << top.out;
    const CliOutcome all = Run({"--folders-only"});
    EXPECT_NE(all.out.find(l + "keep/sub/\n"), std::string::npos) << "the full table stays";
    EXPECT_EQ(Run({"--top"}).status, 2) << "--top goes with the folder lines";
}

TEST_F(CliAnswersTest, FilesOnlyLeavesOutTheFolderEntries) {
    const CliOutcome with = Run({"--differ"});
    const CliOutcome without = Run({"--differ", "--files-only"});
    std::vector<std::string> files;
    for (const std::string& line : Lines(with.out)) {
        if (line.back() != '/' && !fs::is_directory(line.substr(2)))
            files.push_back(line);
    }
    EXPECT_LT(files.size(), Lines(with.out).size()) << "folders differ: " << with.out;
    EXPECT_EQ(Lines(without.out), files);
}

} // namespace
