// The settings store's rules, on real INI files in a temp folder: the same table on every
// system (the faults only one system has are in ProfileStoreLinuxTest and
// ProfileStoreWindowsTest).

#include "ProfileStoreFixture.h"

#include "settings/LeadingInt.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Only a dot in the last component starts an extension, and the last such dot counts: "tool.x.y"
// becomes "tool.x.INI", while "/opt/a.b/tool" has no extension and gets ".INI" added.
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
    // Without a default argument, a missing string reads as empty.
    EXPECT_EQ(GetProfileString("Compare files", "LogFileName"), "");
    EXPECT_FALSE(Exists(m_ini));
}

TEST_F(ProfileStoreTest, FirstWriteCreatesFileSectionAndKey) {
    // A new file gets the system's line ends: CR LF on Windows, LF on Linux.
    ASSERT_TRUE(WriteProfileInt("Window", "Left", 10));
    EXPECT_EQ(ReadFile(m_ini), NewLines({"[Window]", "Left=10"}));
    ASSERT_TRUE(WriteProfileString("Window", "Top", "20"));
    ASSERT_TRUE(WriteProfileString("Compare files", "LogFileName", "/tmp/a b/Compare.log"));
    // A new section goes at the end of the file with no blank line before it, and a value with
    // blanks is written without quotes.
    EXPECT_EQ(ReadFile(m_ini), NewLines({"[Window]", "Left=10", "Top=20", "[Compare files]",
                                         "LogFileName=/tmp/a b/Compare.log"}));
    EXPECT_EQ(GetProfileInt("Window", "Top", 0), 20);
    EXPECT_EQ(GetProfileString("Compare files", "LogFileName"), "/tmp/a b/Compare.log");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"}); // no temp file left
}

TEST_F(ProfileStoreTest, NamesIgnoreCaseAndSectionsAreIndependent) {
    WriteFile(m_ini, "[Window]\nLeft=1\n[Compare files]\nleft=2\n");
    EXPECT_EQ(GetProfileInt("WINDOW", "LEFT", 0), 1);
    EXPECT_EQ(GetProfileInt("compare FILES", "Left", 0), 2);
    EXPECT_EQ(GetProfileInt("Window", "Top", 5), 5);
    // "Left list" is no section of this file; names are compared whole, so a key called Left
    // elsewhere does not help.
    EXPECT_EQ(GetProfileInt("Left list", "Left", 9), 9);

    ASSERT_TRUE(WriteProfileInt("window", "LEFT", 3));
    // Only the value changes: the file keeps its own spelling of the section and the key, and the
    // other section's "left" stays as it was.
    EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=3\n[Compare files]\nleft=2\n");
}

TEST_F(ProfileStoreTest, ParsingRules) {
    // Blanks around section names, keys and values are dropped while inner blanks, quotes and
    // percent signs stay. A line that starts with a semicolon is a comment and cannot be reached
    // even by asking for "; Commented". Of two equal keys the first wins.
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
    // An empty section name does not give access to the lines before the first header.
    EXPECT_EQ(GetProfileString("", "Stray", "<default>"), "<default>");
}

TEST_F(ProfileStoreTest, Integers) {
    WriteFile(m_ini, "[N]\nneg=-42\nplus=+7\nmixed=12abc\nword=abc\nempty=\nbig=99999999999\n"
                     "small=-99999999999\nspaced= 5 \nhex=0x1F\nmax=2147483647\nmin=-2147483648\n");
    // The default stands in for a missing or an empty value only: "word" holds text without
    // leading digits and gives 0, not 99. Parsing stops at the first character that does not fit,
    // so "12abc" is 12 and "0x1F" is 0, and numbers beyond the range of int are held at its ends.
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
    // Read as text as well, so that a wrongly written number cannot hide behind the reader's
    // saturation, which would also turn a smaller one into INT_MIN.
    EXPECT_EQ(GetProfileString("N", "round"), std::to_string(INT_MIN));
}

// The one reader of numbers: the settings' values and the ignore entries' identifiers.
TEST(LeadingInt, SignDigitsBlanksAndSaturation) {
    // Leading spaces and tabs are skipped but a line feed is not, and one sign may follow. The
    // zeros before 12 must not count towards an overflow, so a limit on the number of digits would
    // be wrong. The negative range reaches one further: -2147483648 is exact, while 2147483648 is
    // already capped.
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
    // The 9 characters of "Left = 10" become "Left = -3": the blanks around the equals sign belong
    // to the line and survive.
    expected.replace(expected.find("Left = 10"), 9, "Left = -3");
    EXPECT_EQ(ReadFile(m_ini), expected);

    // A new key joins its section after its last line, before the blank separator; the
    // file's own line end is used.
    ASSERT_TRUE(WriteProfileInt("Window", "State", 2));
    // "Top=20\r\n" is 8 characters long, so the new line is expected directly behind it and ahead
    // of the blank line.
    expected.insert(expected.find("Top=20\r\n") + 8, "State=2\r\n");
    EXPECT_EQ(ReadFile(m_ini), expected);

    ASSERT_TRUE(WriteProfileInt("Compare files", "BySize", 0));
    expected += "\r\nBySize=0\r\n"; // the last line gets its end only now
    EXPECT_EQ(ReadFile(m_ini), expected);
    EXPECT_EQ(GetProfileInt("Compare files", "ByDate", 0), 1);
}

TEST_F(ProfileStoreTest, UnwritableInputIsRefusedAndChangesNothing) {
    WriteFile(m_ini, "[A]\nk=v\n");
    // Each row would read back as something else. A line break would split the value or the
    // section name, an equals sign would end the key early, and a bracket would close the section
    // name early. A key of blanks is empty once trimmed, and a key whose first visible character
    // is ";" or "[" would turn into a comment or a header.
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
    // 7919 is odd, so 256 steps in a row give each byte value once. The 4096 bytes hold each value
    // 16 times, line feeds, brackets and equals signs included.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 7919) & 0xFF));
    // The length is passed because the text has NUL bytes inside; without it the string would end
    // at the first one, before any of its 14 bytes.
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
        // No row holds a usable Left in Window. The header without "]" opens no section, and a CR
        // alone does not end a line, so "[Window]\rLeft=1\r" is a single line.
        EXPECT_EQ(GetProfileInt("Window", "Left", -1), -1) << c.what;
        EXPECT_EQ(GetProfileString("Window", "Left", "d"), "d") << c.what;
        // A write keeps whatever else the file held.
        ASSERT_TRUE(WriteProfileInt("Window", "Left", 5)) << c.what;
        EXPECT_EQ(GetProfileInt("Window", "Left", -1), 5) << c.what;
        // The new section lands behind the old bytes, so these must still be the start of the
        // file, unchanged.
        EXPECT_EQ(ReadFile(m_ini).substr(0, c.bytes.size()), c.bytes) << c.what;
    }
    WriteFile(m_ini, hugeLine);
    // The long value comes back whole, and the key after it is still found.
    EXPECT_EQ(GetProfileString("Big", "Long").size(), 10u * 1024 * 1024);
    EXPECT_EQ(GetProfileInt("Big", "After", 0), 1);
}

TEST_F(ProfileStoreTest, LeftoverTempFileFromAKilledWriteIsHarmless) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    // What a write killed before its rename leaves: a partial new file beside the real one.
    const std::string leftover = JoinSettingsPath(m_folder, ".tool.INI.tmp-a1B2c3");
    WriteFile(leftover, "[Window]\nLef");
    EXPECT_EQ(GetProfileInt("Window", "Left", 0), 1);
    // An ordinary write does not sweep the folder; clearing leftovers is the job of
    // RemoveLeftoverProfileCopies, which spares copies that are held.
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
    const std::string other = JoinSettingsPath(m_folder, "other");
    // "six" is as long as "two", so where lines end in LF the size stays at 10 bytes and cannot
    // reveal the change; the rename does put a different file in place.
    WriteFile(other, "[S]\nk=six\n");
    std::filesystem::rename(other, m_ini);
    EXPECT_EQ(GetProfileString("S", "k"), "six");

    // ... or rewrites it in place with a different size.
    WriteFile(m_ini, "[S]\nk=seven\n");
    EXPECT_EQ(GetProfileString("S", "k"), "seven");

    std::filesystem::remove(m_ini);
    EXPECT_EQ(GetProfileString("S", "k", "gone"), "gone");

    // Pointing the store elsewhere reads the other file.
    SetProfileFileName(JoinSettingsPath(m_folder, "second.INI"));
    EXPECT_EQ(GetProfileString("S", "k", "none"), "none");
}

TEST_F(ProfileStoreTest, ByteOrderMarkIsReadAsIfAbsentAndKept) {
    const std::string bom = "\xEF\xBB\xBF";
    WriteFile(m_ini, bom + "[Window]\nLeft=1\n");
    // The mark's three bytes stand before the "[", and unless they are skipped the first line is
    // not recognised as a header.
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
        // The expected text is the input with only "z=1" changed, so the odd line ends have to
        // come through a write unaltered.
        expected.replace(expected.find("z=1"), 3, "z=2");
        EXPECT_EQ(ReadFile(m_ini), expected) << c.what;
        EXPECT_EQ(GetProfileString("S", "k"), "v") << c.what;
        // A key added after a last line that ends in CRs starts on a line of its own.
        ASSERT_TRUE(WriteProfileInt("S", "new", 3)) << c.what;
        EXPECT_EQ(GetProfileString("S", "k"), "v") << c.what;
        EXPECT_EQ(GetProfileInt("S", "new", 0), 3) << c.what;
        // If the added line had been joined to the one before it, one of these three values would
        // come back wrong.
        EXPECT_EQ(GetProfileInt("S", "z", 0), 2) << c.what;
    }
}

TEST_F(ProfileStoreTest, IndexStaysRightAcrossManyInsertions) {
    // The traps in this file are a second K0 in another case, two blank lines before [B], and an
    // [a] that repeats [A]. The k1 in [a] must not be taken for the section's own, so writing A/k1
    // adds a new key to the first copy.
    WriteFile(m_ini, "[A]\nk0=0\nK0=dup\n\n\n[B]\nk0=b\n[a]\nk1=second copy\n");
    // Each insertion moves everything behind it, [B] and the second [a] included. A position that
    // was not moved along would show up as a wrong value or a damaged line in the checks below.
    for (int i = 1; i <= 300; ++i)
        ASSERT_TRUE(WriteProfileInt("A", "k" + std::to_string(i), i));
    // Read with the other case in both names, so the lookup has to ignore case for the added keys
    // too.
    for (int i = 0; i <= 300; ++i)
        ASSERT_EQ(GetProfileInt("a", "K" + std::to_string(i), -1), i) << i;
    EXPECT_EQ(GetProfileString("B", "k0"), "b");
    const std::string text = ReadFile(m_ini);
    // New keys go before the blank separator; the second [a] is never written to.
    EXPECT_NE(text.find("k300=300\n\n\n[B]\n"), std::string::npos);
    EXPECT_NE(text.find("[a]\nk1=second copy\n"), std::string::npos);
    EXPECT_NE(text.find("K0=dup\nk1=1\n"), std::string::npos);
}

TEST_F(ProfileStoreTest, AGroupOfWritesReplacesTheFileOnceAtItsEnd) {
    WriteFile(m_ini, "[Window]\nLeft=1\n");
    // The stamp's id tells whether the file was replaced: a write puts a new file in place, so an
    // equal id means that no replacement happened.
    FileStamp before;
    ASSERT_TRUE(ProfileFileStamp(m_ini, before));
    {
        ProfileWriteBatch outer;
        EXPECT_TRUE(WriteProfileInt("Window", "Left", 2));
        {
            ProfileWriteBatch inner;
            EXPECT_TRUE(WriteProfileInt("Window", "Top", 3));
            EXPECT_TRUE(WriteProfileString("Compare files", "LogFileName", "/tmp/x.log"));
        } // an inner group does not write
        // The inner group is closed but the outer one is still open, so the file on disk is the
        // old one.
        EXPECT_EQ(ReadFile(m_ini), "[Window]\nLeft=1\n");
        EXPECT_EQ(GetProfileInt("Window", "Left", 0), 2); // reads see the group's writes
        EXPECT_EQ(GetProfileInt("Window", "Top", 0), 3);
        FileStamp during;
        ASSERT_TRUE(ProfileFileStamp(m_ini, during));
        EXPECT_EQ(during.id, before.id);
    }
    EXPECT_EQ(ReadFile(m_ini),
              "[Window]\nLeft=2\nTop=3\n[Compare files]\nLogFileName=/tmp/x.log\n");
    // After the group has ended, its values still read back, now matching the file.
    EXPECT_EQ(GetProfileString("Compare files", "LogFileName"), "/tmp/x.log");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tool.INI"});

    // A group that changes nothing does not touch the file.
    ASSERT_TRUE(ProfileFileStamp(m_ini, before));
    {
        ProfileWriteBatch same;
        // Left is already 2, so the group has nothing to write. Commit still reports success, and
        // the unchanged id shows that no replacement was made.
        EXPECT_TRUE(WriteProfileInt("Window", "Left", 2));
        EXPECT_TRUE(same.Commit());
    }
    FileStamp after;
    ASSERT_TRUE(ProfileFileStamp(m_ini, after));
    EXPECT_EQ(after.id, before.id);
}

TEST_F(ProfileStoreTest, ASnapshotChecksTheFileOnceAndStillSeesOwnWrites) {
    WriteFile(m_ini, "[S]\nk=one\n");
    {
        ProfileReadSnapshot snapshot;
        EXPECT_EQ(GetProfileString("S", "k"), "one");
        // The file grows, so a read that checked it would notice the change; the old value on the
        // next line shows that the snapshot skips the check.
        WriteFile(m_ini, "[S]\nk=changed outside\n");
        EXPECT_EQ(GetProfileString("S", "k"), "one");
        ASSERT_TRUE(WriteProfileString("S", "j", "mine")); // a write reads the file afresh
        EXPECT_EQ(GetProfileString("S", "j"), "mine");
        // The write was applied to the outside program's text, not to the snapshot's older one, so
        // the foreign change is kept and now visible.
        EXPECT_EQ(GetProfileString("S", "k"), "changed outside");
    }
    WriteFile(m_ini, "[S]\nk=after\n");
    EXPECT_EQ(GetProfileString("S", "k"), "after");
    {
        ProfileReadSnapshot missing; // a file that appears during a snapshot is seen after it
        // The file goes after the snapshot has begun but before its first read, and that read
        // finds it missing: the check is made at the first read. From then on the absence holds,
        // even when the file is back.
        std::filesystem::remove(m_ini);
        EXPECT_EQ(GetProfileString("S", "k", "none"), "none");
        WriteFile(m_ini, "[S]\nk=back\n");
        EXPECT_EQ(GetProfileString("S", "k", "none"), "none");
    }
    EXPECT_EQ(GetProfileString("S", "k", "none"), "back");
}

} // namespace
