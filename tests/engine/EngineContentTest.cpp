#include "ContentCases.h"
#include "EngineTestSupport.h"
#include "TempTree.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using Seqs = std::vector<std::string>;

// A block large enough to hold every file of these tests whole: the comparison then never
// refills, and serves as the reference for the block-size independence tests.
constexpr std::size_t kWholeFileBlock = std::size_t{1} << 22;

struct Comparison {
    bool equal;
    bool unreadable;
};

class ContentFixture : public ::testing::Test {
protected:
    Comparison ComparePaths(const std::string& l, const std::string& r, const Seqs& ignore,
                            std::size_t blockSize) {
        RunOptions o;
        o.byContent = true;
        o.ignore = ignore;
        ConfigureEngine(engine, o, tree.Root(), tree.Root());
        engine.SetBlockSize(blockSize);
        Comparison c{};
        c.equal = engine.CompareContent(l, r, c.unreadable);
        return c;
    }
    void Write(const std::string& left, const std::string& right) {
        tree.File("left", left);
        tree.File("right", right);
    }
    // Compares the files last written.
    bool Equal(const Seqs& ignore, std::size_t blockSize) {
        const Comparison c = ComparePaths(tree.Path("left"), tree.Path("right"), ignore, blockSize);
        EXPECT_FALSE(c.unreadable);
        return c.equal;
    }
    bool Equal(const std::string& left, const std::string& right, const Seqs& ignore,
               std::size_t blockSize) {
        Write(left, right);
        return Equal(ignore, blockSize);
    }
    // Block sizes from the smallest allowed (the longest sequence) up to whole files.
    static std::vector<std::size_t> BlockSizes(const Seqs& ignore) {
        std::size_t longest = 1;
        for (const std::string& s : ignore)
            longest = std::max(longest, s.size());
        std::vector<std::size_t> sizes{longest,
                                       longest + 1,
                                       longest + 3,
                                       2 * longest + 1,
                                       64,
                                       4096,
                                       CCompareEngine::kDefaultBlockSize,
                                       kWholeFileBlock};
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        return sizes;
    }

    TempTree tree;
    CCompareEngine engine;
};

TEST_F(ContentFixture, VerdictsAtEveryBlockSize) {
    for (const ContentCase& c : kContentCases) {
        Write(c.left, c.right);
        for (std::size_t block : BlockSizes(c.ignore))
            EXPECT_EQ(Equal(c.ignore, block), c.equal) << c.what << ", block " << block;
    }
}

// A sequence that starts a few bytes before a block ends is found all the same, whichever file
// holds it and wherever the block boundary falls.
TEST_F(ContentFixture, SequencesStraddlingBlockEnds) {
    const Seqs ignore{kIgn, "~"};
    for (std::size_t block : {std::size_t{5}, std::size_t{8}, std::size_t{64}}) {
        for (std::size_t k = block >= 8 ? block - 8 : 0; k <= 2 * block + 2; ++k) {
            const std::string head = Pattern(k, 7);
            const std::string tail = Pattern(3 * block, 8);
            EXPECT_TRUE(Equal(head + kIgn + tail, head + tail, ignore, block)) << block << "/" << k;
            EXPECT_TRUE(Equal(head + tail, head + kIgn + tail, ignore, block)) << block << "/" << k;
            EXPECT_TRUE(Equal(head + kIgn + "~" + tail, head + "~" + tail, ignore, block))
                << block << "/" << k;
            EXPECT_FALSE(Equal(head + kIgn + "#" + tail, head + tail, ignore, block))
                << block << "/" << k;
            EXPECT_TRUE(Equal(head + kIgn, head, ignore, block)) << block << "/" << k;
        }
    }
}

// Generated files and ignore lists: the verdict at every block size is the one reached with the
// whole files in one block.
TEST_F(ContentFixture, VerdictDoesNotDependOnTheBlockSize) {
    std::mt19937 rng(42);
    const auto text = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s)
            c = "abc"[rng() % 3];
        return s;
    };
    const auto sprinkle = [&](std::string s, const Seqs& seqs) {
        for (int n = static_cast<int>(rng() % 4); n > 0; --n)
            s.insert(rng() % (s.size() + 1), seqs[rng() % seqs.size()]);
        return s;
    };
    int equalCount = 0;
    for (int round = 0; round < 400; ++round) {
        Seqs seqs;
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n)
            seqs.push_back(text(1 + rng() % 4));
        const std::string base = text(rng() % 40);
        std::string left = sprinkle(base, seqs);
        std::string right = sprinkle(base, seqs);
        if (rng() % 4 == 0 && !right.empty())
            right[rng() % right.size()] = "abc"[rng() % 3];
        const bool reference = Equal(left, right, seqs, kWholeFileBlock);
        equalCount += reference ? 1 : 0;
        for (std::size_t block : BlockSizes(seqs))
            ASSERT_EQ(Equal(seqs, block), reference)
                << "round " << round << " block " << block << " left '" << left << "' right '"
                << right << "'";
    }
    EXPECT_GT(equalCount, 40) << "the generator should give both verdicts";
    EXPECT_LT(equalCount, 360) << "the generator should give both verdicts";
}

TEST_F(ContentFixture, FilesThatCannotBeOpenedSetTheFlag) {
    tree.File("plain", "x");
    tree.Fifo("fifo");
    tree.Folder("folder");
    tree.Link("dangling", "missing");
    for (const char* other : {"missing", "fifo", "folder", "dangling"}) {
        for (const bool otherOnLeft : {true, false}) {
            const std::string a = tree.Path(other);
            const std::string b = tree.Path("plain");
            const Comparison c =
                otherOnLeft ? ComparePaths(a, b, {}, 4096) : ComparePaths(b, a, {}, 4096);
            EXPECT_TRUE(c.unreadable) << other;
            EXPECT_FALSE(c.equal) << other;
        }
    }
    // A read error once both are open: /proc/self/mem is a regular file whose first page is
    // not mapped, so reading it fails with EIO.
    for (const bool memOnLeft : {true, false}) {
        const std::string mem = "/proc/self/mem";
        const Comparison c = memOnLeft ? ComparePaths(mem, tree.Path("plain"), {}, 4096)
                                       : ComparePaths(tree.Path("plain"), mem, {}, 4096);
        EXPECT_TRUE(c.unreadable) << "read error, mem on the left: " << memOnLeft;
        EXPECT_FALSE(c.equal);
    }
    const Comparison same = ComparePaths(tree.Path("plain"), tree.Path("plain"), {}, 4096);
    EXPECT_TRUE(same.equal) << "one file on both sides (overlapping roots)";
    EXPECT_FALSE(same.unreadable);
}

// Opening a FIFO would release a writer waiting for a reader: it is never opened, not even
// briefly. inotify reports every open of the FIFO.
TEST_F(ContentFixture, SpecialFilesAreNeverOpened) {
    tree.File("plain", "x");
    tree.Fifo("fifo");
    tree.Link("fifo-link", "fifo");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, tree.Path("fifo").c_str(), IN_OPEN), 0);
    for (const char* special : {"fifo", "fifo-link"}) {
        const Comparison c = ComparePaths(tree.Path(special), tree.Path("plain"), {}, 4096);
        EXPECT_TRUE(c.unreadable);
    }
    alignas(inotify_event) char buf[4096];
    EXPECT_LT(read(watch, buf, sizeof buf), 0) << "the FIFO was opened";
    // The watch itself works: an open of our own is reported.
    const int fd = open(tree.Path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_GT(read(watch, buf, sizeof buf), 0);
    close(watch);
}

// The same in a whole run: a FIFO (or a link to one) paired by name with a file or another
// FIFO fails the content criterion unread and is noted, and a plain pair beside it is still
// compared.
TEST_F(ContentFixture, SpecialFilesInARunAreNeverOpened) {
    tree.Fifo("l/p");
    tree.Fifo("r/p");
    tree.Fifo("l/q");
    tree.Fifo("elsewhere/q");
    tree.Link("r/q", "../elsewhere/q");
    tree.Fifo("l/x");
    tree.File("r/x", "x");
    tree.File("l/same", "1");
    tree.File("r/same", "1");
    tree.File("l/other", "1");
    tree.File("r/other", "2");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const char* fifo : {"l/p", "r/p", "l/q", "elsewhere/q", "l/x"})
        ASSERT_GE(inotify_add_watch(watch, tree.Path(fifo).c_str(), IN_OPEN), 0);
    RunOptions o;
    o.byContent = true;
    ConfigureEngine(engine, o, tree.Path("l"), tree.Path("r"));
    std::vector<UnreadEntry> unread;
    EXPECT_EQ(RunSteps(engine, &unread), (std::vector<Reported>{{'L', "same"}, {'R', "same"}}));
    std::vector<std::string> paths;
    for (const UnreadEntry& e : unread) {
        paths.push_back(e.path);
        EXPECT_EQ(DescribeUnread(e), "not a regular file") << e.path;
    }
    EXPECT_EQ(paths, (std::vector<std::string>{tree.Path("l/p"), tree.Path("l/q"), tree.Path("l/x"),
                                               tree.Path("r/p"), tree.Path("r/q")}));
    alignas(inotify_event) char buf[4096];
    EXPECT_LT(read(watch, buf, sizeof buf), 0) << "a FIFO was opened";
    close(watch);
}

TEST_F(ContentFixture, FileWithoutReadPermissionSetsTheFlag) {
    tree.File("secret", "x");
    tree.File("plain", "x");
    tree.Chmod("secret", 0);
    const std::string outcome = RunUnprivileged([&] {
        const Comparison c = ComparePaths(tree.Path("secret"), tree.Path("plain"), {}, 4096);
        return std::string(c.unreadable ? "unreadable" : "read") +
               (c.equal ? " equal" : " different");
    });
    if (outcome == "<no-unprivileged-user>")
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(outcome, "unreadable different");
}

// Stopped before or between blocks, a comparison of two (sparse) files far too large to read
// in the test's lifetime returns at once, deciding nothing.
TEST_F(ContentFixture, StopEndsAComparisonBetweenBlocks) {
    for (const char* name : {"huge-left", "huge-right"}) {
        tree.SparseFile(name, std::uint64_t{1} << 40);
    }
    RunOptions o;
    o.byContent = true;
    ConfigureEngine(engine, o, tree.Root(), tree.Root());
    engine.state = Pairing;
    ASSERT_TRUE(engine.RequestStop());
    bool unreadable = true;
    EXPECT_FALSE(
        engine.CompareContent(tree.Path("huge-left"), tree.Path("huge-right"), unreadable));
    EXPECT_FALSE(unreadable);
    engine.Reset();
}

} // namespace
