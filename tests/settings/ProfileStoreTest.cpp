#include "TempTree.h"

#include "settings/LeadingInt.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

/// A fresh temp folder with the store pointed at "<folder>/tool.INI".
class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFileName(m_ini); }
    void TearDown() override {
        SetProfileReadFunction(nullptr);
        SetProfileNamedTempFiles(false);
        SetProfileWriteFailureHandler(nullptr);
    }

    void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool Exists(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    }
    /// Names in the folder, for spotting stray temp files.
    std::vector<std::string> FolderEntries() {
        std::vector<std::string> names;
        const std::string cmd = "ls -A '" + m_folder + "'";
        FILE* pipe = popen(cmd.c_str(), "r");
        char line[512];
        while (pipe && fgets(line, sizeof line, pipe))
            names.emplace_back(line, strcspn(line, "\n"));
        if (pipe)
            pclose(pipe);
        return names;
    }

    const TempTree m_tree;
    const std::string m_folder = m_tree.Root();
    const std::string m_ini = m_folder + "/tool.INI";
};

TEST(ProfilePath, ExtensionOfTheLastComponentIsReplaced) {
    const struct {
        const char* exe;
        const char* ini;
    } cases[] = {
        {"/opt/tools/tool.exe", "/opt/tools/tool.INI"},
        {"/opt/tools/tool", "/opt/tools/tool.INI"},
        {"/opt/a.b/tool", "/opt/a.b/tool.INI"},
        {"/opt/a.b/tool.x.y", "/opt/a.b/tool.x.INI"},
        {"/opt/tools/tool.", "/opt/tools/tool.INI"},
        {"/opt/tools/.hidden", "/opt/tools/.hidden.INI"}, // a leading dot is part of the name
        {"/opt/tools/.hidden.bin", "/opt/tools/.hidden.INI"},
        {"tool.exe", "tool.INI"},
        {"tool", "tool.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfilePathForExecutable(c.exe), c.ini) << c.exe;
}

TEST_F(ProfileStoreTest, MissingFileGivesDefaultsAndIsNotCreatedByReads) {
    EXPECT_EQ(GetProfileFileName(), m_ini);
    EXPECT_EQ(GetProfileInt("Window", "Left", -7), -7);
    EXPECT_EQ(GetProfileString("Compare files", "LogFileName", "x.log"), "x.log");
    EXPECT_EQ(GetProfileString("Compare files", "LogFileName"), "");
    EXPECT_FALSE(Exists(m_ini));
}

TEST_F(ProfileStoreTest, FirstWriteCreatesFileSectionAndKey) {
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 10));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=10\n");
    ASSERT_TRUE(WriteProfileString("Window", "Top", "20"));
    ASSERT_TRUE(WriteProfileString("Compare files", "LogFileName", "/tmp/a b/Compare.log"));
    EXPECT_EQ(ReadFile(m_ini),
              "[Window]\nLeft=10\nTop=20\n[Compare files]\nLogFileName=/tmp/a b/Compare.log\n");
    EXPECT_EQ(GetProfileInt("Window", "Top", 0), 20);
    EXPECT_EQ(GetProfileString("Compare files", "LogFileName"), "/tmp/a b/Compare.log");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"}); // no temp file left
}

TEST_F(ProfileStoreTest, NamesIgnoreCaseAndSectionsAreIndependent) {
    WriteFile(m_ini, "[Window]\nLeft=1\n[Compare files]\nleft=2\n");
    EXPECT_EQ(GetProfileInt("WINDOW", "LEFT", 0), 1);
    EXPECT_EQ(GetProfileInt("compare FILES", "Left", 0), 2);
    EXPECT_EQ(GetProfileInt("Window", "Top", 5), 5);
    EXPECT_EQ(GetProfileInt("Left list", "Left", 9), 9);

    ASSERT_TRUE(WriteProfileInt("window", "LEFT", 3));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=3\n[Compare files]\nleft=2\n");
}

TEST_F(ProfileStoreTest, ParsingRules) {
    WriteFile(m_ini, "Stray=before any section\n"
                     "[ Spaced ]\n"
                     "  Key  =  value with  inner  blanks \t\n"
                     "; Commented=1\n"
                     "NoEquals\n"
                     "Quoted=\"kept as is\"\n"
                     "Pct=100%% %0D\n"
                     "Empty=\n"
                     "Dup=first\n"
                     "Dup=second\n"
                     "[spaced]\n"
                     "Other=in the second copy\n");
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Key", "value with  inner  blanks"},
        {"Commented", "<default>"},
        {"; Commented", "<default>"},
        {"NoEquals", "<default>"},
        {"Quoted", "\"kept as is\""},
        {"Pct", "100%% %0D"},
        {"Empty", ""},
        {"Dup", "first"},
        {"Other", "<default>"}, // the first of two same-named sections wins
        {"Stray", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetProfileString("Spaced", c.key, "<default>"), c.expected) << c.key;
    EXPECT_EQ(GetProfileString("", "Stray", "<default>"), "<default>");
}

TEST_F(ProfileStoreTest, Integers) {
    WriteFile(m_ini, "[N]\nneg=-42\nplus=+7\nmixed=12abc\nword=abc\nempty=\nbig=99999999999\n"
                     "small=-99999999999\nspaced= 5 \nhex=0x1F\nmax=2147483647\nmin=-2147483648\n");
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"neg", -42},  {"plus", 7},      {"mixed", 12},      {"word", 0},
        {"empty", 99}, {"big", INT_MAX}, {"small", INT_MIN}, {"spaced", 5},
        {"hex", 0},    {"max", INT_MAX}, {"min", INT_MIN},   {"missing", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetProfileInt("N", c.key, 99), c.expected) << c.key;

    for (int value : {0, -1, INT_MAX, INT_MIN}) {
        ASSERT_TRUE(WriteProfileInt("N", "round", value));
        EXPECT_EQ(GetProfileInt("N", "round", 99), value);
    }
    EXPECT_EQ(GetProfileString("N", "round"), std::to_string(INT_MIN));
}

// The one reader of numbers: the settings' values and the ignore entries' identifiers.
TEST(LeadingInt, SignDigitsBlanksAndSaturation) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"+-5", 0},
        {"-0", 0},
        {" \t-7x", -7},
        {"\n5", 0},
        {"1 2", 1},
        {"0000000000000000000012", 12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(ProfileStoreTest, ReplacingAValueKeepsEverythingElseByteForByte) {
    const std::string before = "; settings\r\n"
                               "\r\n"
                               "[Window]\r\n"
                               "Left = 10\r\n"
                               "  ; keep me\r\n"
                               "Top=20\r\n"
                               "\r\n"
                               "[Compare files]\r\n"
                               "ByDate=1"; // no line end at the end of the file
    WriteFile(m_ini, before);
    ASSERT_TRUE(WriteProfileInt("Window", "Left", -3));
    std::string expected = before;
    expected.replace(expected.find("Left = 10"), 9, "Left = -3");
    EXPECT_EQ(ReadFile(m_ini), expected);

    // A new key joins its section after its last line, before the blank separator; the
    // file's own line end is used.
    ASSERT_TRUE(WriteProfileInt("Window", "State", 2));
    expected.insert(expected.find("Top=20\r\n") + 8, "State=2\r\n");
    EXPECT_EQ(ReadFile(m_ini), expected);

    ASSERT_TRUE(WriteProfileInt("Compare files", "BySize", 0));
    expected += "\r\nBySize=0\r\n"; // the last line gets its end only now
    EXPECT_EQ(ReadFile(m_ini), expected);
    EXPECT_EQ(GetProfileInt("Compare files", "ByDate", 0), 1);
}

TEST_F(ProfileStoreTest, UnwritableInputIsRefusedAndChangesNothing) {
    WriteFile(m_ini, "[A]\nk=v\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "k", "two\nlines"}, {"A", "k", "cr\rhere"}, {"A", "a=b", "v"},  {"A", "", "v"},
        {"", "k", "v"},           {"A]", "k", "v"},       {"A\nB", "k", "v"}, {"A", " ", "v"},
        {"A", ";k", "v"},         {"A", " [k", "v"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(ReadFile(m_ini), "[A]\nk=v\n");
    }
}

TEST_F(ProfileStoreTest, GarbageFilesReadWithoutHarm) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 7919) & 0xFF));
    binary += std::string("\0[Real]\0\nk=\0v\n", 14);
    const std::string hugeLine =
        "[Big]\nLong=" + std::string(10 * 1024 * 1024, 'x') + "\nAfter=1\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"binary with NUL bytes", binary},  {"only NUL bytes", std::string(1000, '\0')},
        {"no sections", "Left=1\nTop=2\n"}, {"unclosed section", "[Window\nLeft=1\n"},
        {"10 MB line", hugeLine},           {"empty file", ""},
        {"lone CRs", "[Window]\rLeft=1\r"},
    };
    for (const auto& c : cases) {
        WriteFile(m_ini, c.bytes);
        EXPECT_EQ(GetProfileInt("Window", "Left", -1), -1) << c.what;
        EXPECT_EQ(GetProfileString("Window", "Left", "d"), "d") << c.what;
        // A write keeps whatever else the file held.
        ASSERT_TRUE(WriteProfileInt("Window", "Left", 5)) << c.what;
        EXPECT_EQ(GetProfileInt("Window", "Left", -1), 5) << c.what;
        EXPECT_EQ(ReadFile(m_ini).substr(0, c.bytes.size()), c.bytes) << c.what;
    }
    WriteFile(m_ini, hugeLine);
    EXPECT_EQ(GetProfileString("Big", "Long").size(), 10u * 1024 * 1024);
    EXPECT_EQ(GetProfileInt("Big", "After", 0), 1);
}

TEST_F(ProfileStoreTest, SomethingOtherThanAFileReadsAsMissingAndIsNotReplaced) {
    ASSERT_EQ(mkdir(m_ini.c_str(), 0755), 0);
    EXPECT_EQ(GetProfileInt("Window", "Left", 4), 4);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 1));
    rmdir(m_ini.c_str());

    ASSERT_EQ(mkfifo(m_ini.c_str(), 0644), 0); // must not hang
    EXPECT_EQ(GetProfileInt("Window", "Left", 4), 4);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 1));
    struct stat st {};
    ASSERT_EQ(lstat(m_ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ProfileStoreTest, ReadOnlyFileOrFolderMakesWritesFailQuietly) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    ASSERT_EQ(chmod(m_ini.c_str(), 0444), 0);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
    EXPECT_FALSE(WriteProfileInt("Window", "Top", 2));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);

    ASSERT_EQ(chmod(m_ini.c_str(), 0644), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 3));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");

    // With no file yet, a read-only folder keeps it from being created.
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    ASSERT_EQ(unlink(m_ini.c_str()), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 3));
    EXPECT_FALSE(Exists(m_ini));
    EXPECT_EQ(GetProfileInt("Window", "Left", 7), 7);
}

TEST_F(ProfileStoreTest, WriteKeepsPermissionsAndFollowsSymlinks) {
    const std::string target = m_folder + "/real.ini";
    WriteFile(target, "[Window]\nLeft=1\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.ini", m_ini.c_str()), 0);

    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 2));
    struct stat st {};
    ASSERT_EQ(lstat(m_ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(target), "[Window]\nLeft=2\n");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 2);
}

TEST_F(ProfileStoreTest, LeftoverTempFileFromAKilledWriteIsHarmless) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    // What a write killed before its rename leaves: a partial new file beside the real one.
    const std::string leftover = m_folder + "/.tool.INI.tmp-a1B2c3";
    WriteFile(leftover, "[Window]\nLef");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);
    ASSERT_TRUE(WriteProfileInt("Window", "Top", 2));
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\nTop=2\n");
    EXPECT_EQ(ReadFile(leftover), "[Window]\nLef"); // not ours to remove: it may be in use
}

TEST_F(ProfileStoreTest, ReadsSeeEveryChangeOfTheFile) {
    ASSERT_TRUE(WriteProfileString("S", "k", "one"));
    EXPECT_EQ(GetProfileString("S", "k"), "one");
    ASSERT_TRUE(WriteProfileString("S", "k", "two"));
    EXPECT_EQ(GetProfileString("S", "k"), "two");

    // Another program replaces the file with one of the same size.
    const std::string other = m_folder + "/other";
    WriteFile(other, "[S]\nk=six\n");
    ASSERT_EQ(rename(other.c_str(), m_ini.c_str()), 0);
    EXPECT_EQ(GetProfileString("S", "k"), "six");

    // ... or rewrites it in place with a different size.
    WriteFile(m_ini, "[S]\nk=seven\n");
    EXPECT_EQ(GetProfileString("S", "k"), "seven");

    unlink(m_ini.c_str());
    EXPECT_EQ(GetProfileString("S", "k", "gone"), "gone");

    // Pointing the store elsewhere reads the other file.
    SetProfileFileName(m_folder + "/second.INI");
    EXPECT_EQ(GetProfileString("S", "k", "none"), "none");
}

TEST_F(ProfileStoreTest, ByteOrderMarkIsReadAsIfAbsentAndKept) {
    const std::string bom = "\xEF\xBB\xBF";
    WriteFile(m_ini, bom + "[Window]\nLeft=1\n");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);
    ASSERT_TRUE(WriteProfileInt("Window", "Top", 2));
    EXPECT_EQ(ReadFile(m_ini), bom + "[Window]\nLeft=1\nTop=2\n"); // no second [Window]
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 3));
    EXPECT_EQ(ReadFile(m_ini), bom + "[Window]\nLeft=3\nTop=2\n");
}

TEST_F(ProfileStoreTest, CarriageReturnsAtALineEndAreNotPartOfTheValue) {
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"CR LF", "[S]\r\nk=v\r\nz=1\r\n"},
        {"CR CR LF", "[S]\nk=v\r\r\nz=1\n"},
        {"CR at the end of the file", "[S]\nz=1\nk=v\r"},
        {"CRs at the end of the file", "[S]\nz=1\nk=v\r\r"},
        {"CR after the section name", "[S]\r\r\nk=v\nz=1\n"},
    };
    for (const auto& c : cases) {
        WriteFile(m_ini, c.bytes);
        EXPECT_EQ(GetProfileString("S", "k"), "v") << c.what;
        // An unrelated write keeps the value and every byte around it.
        ASSERT_TRUE(WriteProfileInt("S", "z", 2)) << c.what;
        std::string expected = c.bytes;
        expected.replace(expected.find("z=1"), 3, "z=2");
        EXPECT_EQ(ReadFile(m_ini), expected) << c.what;
        EXPECT_EQ(GetProfileString("S", "k"), "v") << c.what;
        // A key added after a last line that ends in CRs starts on a line of its own.
        ASSERT_TRUE(WriteProfileInt("S", "new", 3)) << c.what;
        EXPECT_EQ(GetProfileString("S", "k"), "v") << c.what;
        EXPECT_EQ(GetProfileInt("S", "new", 0), 3) << c.what;
        EXPECT_EQ(GetProfileInt("S", "z", 0), 2) << c.what;
    }
}

TEST_F(ProfileStoreTest, IndexStaysRightAcrossManyInsertions) {
    WriteFile(m_ini, "[A]\nk0=0\nK0=dup\n\n\n[B]\nk0=b\n[a]\nk1=second copy\n");
    for (int i = 1; i <= 300; ++i)
        ASSERT_TRUE(WriteProfileInt("A", "k" + std::to_string(i), i));
    for (int i = 0; i <= 300; ++i)
        ASSERT_EQ(GetProfileInt("a", "K" + std::to_string(i), -1), i) << i;
    EXPECT_EQ(GetProfileString("B", "k0"), "b");
    const std::string text = ReadFile(m_ini);
    // New keys go before the blank separator; the second [a] is never written to.
    EXPECT_NE(text.find("k300=300\n\n\n[B]\n"), std::string::npos);
    EXPECT_NE(text.find("[a]\nk1=second copy\n"), std::string::npos);
    EXPECT_NE(text.find("K0=dup\nk1=1\n"), std::string::npos);
}

namespace {

int g_readCalls = 0;

ssize_t FailAtOnce(int, void*, std::size_t) {
    errno = EIO;
    return -1;
}

ssize_t FailAfterPart(int fd, void* buffer, std::size_t size) {
    if (g_readCalls++ == 0)
        return read(fd, buffer, std::min<std::size_t>(size, 12));
    errno = EIO;
    return -1;
}

ssize_t EndTooEarly(int fd, void* buffer, std::size_t size) {
    return g_readCalls++ == 0 ? read(fd, buffer, std::min<std::size_t>(size, 12)) : 0;
}

} // namespace

TEST_F(ProfileStoreTest, AReadErrorNeverLeadsToAWrite) {
    const std::string seven = "[Window]\nLeft=1\nTop=2\nRight=3\nBottom=4\nState=1\n"
                              "[Compare files]\nByDate=1\nBySize=0\n";
    const struct {
        const char* what;
        ProfileReadFunction read;
    } cases[] = {
        {"error at once", FailAtOnce},
        {"error after a part", FailAfterPart},
        {"end before the file's size", EndTooEarly},
    };
    for (const auto& c : cases) {
        SetProfileFileName(m_ini); // new file name: re-arms the failure report
        WriteFile(m_ini, seven);
        int reports = 0;
        SetProfileWriteFailureHandler([&](const std::string& path) {
            ++reports;
            EXPECT_EQ(path, m_ini);
        });
        g_readCalls = 0;
        SetProfileReadFunction(c.read);
        EXPECT_EQ(GetProfileInt("Window", "Left", -1), -1) << c.what;
        g_readCalls = 0;
        EXPECT_FALSE(WriteProfileInt("Window", "Left", 9)) << c.what;
        {
            ProfileWriteBatch batch;
            g_readCalls = 0;
            WriteProfileInt("Window", "Top", 9);
            WriteProfileInt("Window", "Right", 9);
            EXPECT_FALSE(batch.Commit()) << c.what;
        }
        EXPECT_EQ(ReadFile(m_ini), seven) << c.what;
        EXPECT_EQ(reports, 1) << c.what;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"}) << c.what;

        SetProfileReadFunction(nullptr);
        EXPECT_EQ(GetProfileInt("Compare files", "BySize", -1), 0) << c.what;
        ASSERT_TRUE(WriteProfileInt("Window", "Left", 5)) << c.what;
        EXPECT_EQ(GetProfileInt("Window", "Bottom", -1), 4) << c.what;
    }
}

TEST_F(ProfileStoreTest, AGroupOfWritesReplacesTheFileOnceAtItsEnd) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    struct stat before {};
    ASSERT_EQ(stat(m_ini.c_str(), &before), 0);
    {
        ProfileWriteBatch outer;
        EXPECT_TRUE(WriteProfileInt("Window", "Left", 2));
        {
            ProfileWriteBatch inner;
            EXPECT_TRUE(WriteProfileInt("Window", "Top", 3));
            EXPECT_TRUE(WriteProfileString("Compare files", "LogFileName", "/tmp/x.log"));
        } // an inner group does not write
        EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
        EXPECT_EQ(GetProfileInt("Window", "Left", 0), 2); // reads see the group's writes
        EXPECT_EQ(GetProfileInt("Window", "Top", 0), 3);
        struct stat during {};
        ASSERT_EQ(stat(m_ini.c_str(), &during), 0);
        EXPECT_EQ(during.st_ino, before.st_ino);
    }
    EXPECT_EQ(ReadFile(m_ini),
              "[Window]\nLeft=2\nTop=3\n[Compare files]\nLogFileName=/tmp/x.log\n");
    EXPECT_EQ(GetProfileString("Compare files", "LogFileName"), "/tmp/x.log");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"});

    // A group that changes nothing does not touch the file.
    ASSERT_EQ(stat(m_ini.c_str(), &before), 0);
    {
        ProfileWriteBatch same;
        EXPECT_TRUE(WriteProfileInt("Window", "Left", 2));
        EXPECT_TRUE(same.Commit());
    }
    struct stat after {};
    ASSERT_EQ(stat(m_ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(ProfileStoreTest, AnUnwritableFileIsReportedOncePerFile) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    std::vector<std::string> reports;
    SetProfileWriteFailureHandler([&](const std::string& path) { reports.push_back(path); });
    EXPECT_FALSE(ProfileFileIsWritable()); // a replacement needs a writable folder
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
    {
        ProfileWriteBatch batch;
        WriteProfileInt("Window", "Top", 2);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(reports, std::vector<std::string>{m_ini});
    // Refused names are the caller's fault and not reported.
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    SetProfileFileName(m_ini);
    EXPECT_TRUE(ProfileFileIsWritable());
    EXPECT_FALSE(WriteProfileString("Window", "a=b", "1"));
    EXPECT_EQ(reports.size(), 1u);
    ASSERT_EQ(chmod(m_ini.c_str(), 0444), 0);
    EXPECT_FALSE(ProfileFileIsWritable());
    EXPECT_FALSE(WriteProfileInt("Window", "Left", 2));
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
}

TEST_F(ProfileStoreTest, StartUpRemovesOnlyCopiesThatNoWriteHolds) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    const std::string dead = m_folder + "/.tool.INI.tmp-a1B2c3";
    const std::string held = m_folder + "/.tool.INI.tmp-Zz9yX8";
    const std::vector<std::string> kept = {".tool.INI.tmp-short", ".other.INI.tmp-a1B2c3",
                                           "tool.INI.tmp-a1B2c3"};
    WriteFile(dead, "[Window]\nLef");
    WriteFile(held, "[Window]\nLeft=");
    for (const std::string& name : kept)
        WriteFile(m_folder + "/" + name, "x");
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0); // as a running write holds its copy

    RemoveLeftoverProfileCopies();
    EXPECT_FALSE(Exists(dead));
    EXPECT_TRUE(Exists(held));
    for (const std::string& name : kept)
        EXPECT_TRUE(Exists(m_folder + "/" + name)) << name;
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
    close(holder);
}

TEST_F(ProfileStoreTest, KilledWritesLeaveTheOldOrTheNewFileAndNoCopies) {
    for (const bool named : {false, true}) {
        SetProfileNamedTempFiles(named);
        const std::string big(200 * 1024, 'x');
        ASSERT_TRUE(WriteProfileString("S", "v", "0"));
        for (int kill = 0; kill < 15; ++kill) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int i = 1;; ++i) {
                    ProfileWriteBatch batch;
                    WriteProfileString("S", "v", std::to_string(i));
                    WriteProfileString("S", "pad", big.substr(0, big.size() - i % 100));
                }
            }
            usleep(static_cast<useconds_t>(2000 + kill * 1500));
            ::kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            // Whatever the moment of the kill, the file is whole.
            EXPECT_GE(GetProfileInt("S", "v", -1), 0) << named << " " << kill;
        }
        RemoveLeftoverProfileCopies();
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"}) << named;
    }
}

TEST_F(ProfileStoreTest, ASnapshotChecksTheFileOnceAndStillSeesOwnWrites) {
    WriteFile(m_ini, "[S]\nk=one\n");
    {
        ProfileReadSnapshot snapshot;
        EXPECT_EQ(GetProfileString("S", "k"), "one");
        WriteFile(m_ini, "[S]\nk=changed outside\n");
        EXPECT_EQ(GetProfileString("S", "k"), "one");
        ASSERT_TRUE(WriteProfileString("S", "j", "mine")); // a write reads the file afresh
        EXPECT_EQ(GetProfileString("S", "j"), "mine");
        EXPECT_EQ(GetProfileString("S", "k"), "changed outside");
    }
    WriteFile(m_ini, "[S]\nk=after\n");
    EXPECT_EQ(GetProfileString("S", "k"), "after");
    {
        ProfileReadSnapshot missing; // a file that appears during a snapshot is seen after it
        unlink(m_ini.c_str());
        EXPECT_EQ(GetProfileString("S", "k", "none"), "none");
        WriteFile(m_ini, "[S]\nk=back\n");
        EXPECT_EQ(GetProfileString("S", "k", "none"), "none");
    }
    EXPECT_EQ(GetProfileString("S", "k", "none"), "back");
}

} // namespace
