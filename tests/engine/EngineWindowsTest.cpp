// What only Windows has: files held open without sharing, reparse points, paths past the old
// 260-character limit and past what one call takes, the read-only attribute, names that UTF-8
// cannot hold, names differing only in case.
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "engine/platform/FolderHandles.h"
#include "engine/platform/windows/WidePath.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Holds a file open the way most Windows programs do: sharing nothing with anyone.
class Locked {
public:
    explicit Locked(const std::string& path) {
        const std::wstring wide = L"\\\\?\\" + std::wstring(path.begin(), path.end());
        h = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~Locked() {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    bool ok() const { return h != INVALID_HANDLE_VALUE; }

private:
    HANDLE h = INVALID_HANDLE_VALUE;
};

RunOptions ByContent(bool matchMode) {
    RunOptions o;
    o.matchMode = matchMode;
    o.byContent = true;
    return o;
}

// A file another program holds open without sharing fails the content criterion and is named
// with the system's reason; on its own thread and on several, and for renamed copies too.
TEST(EngineWindows, AFileHeldOpenWithoutSharingFailsTheContentCriterion) {
    TempTree t;
    t.File("l/held.txt", "same");
    t.File("r/held.txt", "same");
    t.File("l/free.txt", "same");
    t.File("r/free.txt", "same");
    const Locked lock(t.Path("r/held.txt"));
    ASSERT_TRUE(lock.ok());
    for (const unsigned threads : {1u, 4u}) {
        CCompareEngine engine;
        engine.SetThreads(threads);
        ConfigureEngine(engine, ByContent(true), t.Path("l"), t.Path("r"));
        std::vector<UnreadEntry> unread;
        EXPECT_EQ(RunSteps(engine, &unread),
                  (std::vector<Reported>{{'L', "free.txt"}, {'R', "free.txt"}}))
            << threads;
        ASSERT_EQ(unread.size(), 1u) << threads;
        EXPECT_EQ(unread[0].path, t.Path("r/held.txt"));
        EXPECT_EQ(unread[0].error, ERROR_SHARING_VIOLATION);
        ConfigureEngine(engine, ByContent(false), t.Path("l"), t.Path("r"));
        EXPECT_EQ(RunSteps(engine), (std::vector<Reported>{{'L', "held.txt"}, {'R', "held.txt"}}))
            << threads;
    }
}

// A link to a file is compared as its target; a link to a folder is recorded as a folder and
// never entered.
TEST(EngineWindows, ReparsePointsAreTakenAsLinks) {
    TempTree t;
    t.File("l/target.txt", "abc");
    t.File("l/real/inside.txt", "x");
    try {
        t.Link("l/link.txt", "target.txt");
        t.Link("l/dirlink", "real");
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no symbolic links here: " << e.what();
    }
    const std::string link = t.Path("l/link.txt");
    if (GetFileAttributesW(std::wstring(link.begin(), link.end()).c_str()) ==
        INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the link was not made (wine's CreateSymbolicLinkW makes none)";
    t.File("r/link.txt", "abc");
    CCompareEngine engine;
    ConfigureEngine(engine, RunOptions{}, t.Path("l"), t.Path("r"));
    ScanOnly(engine);
    EXPECT_EQ(Listing(engine.leftFiles),
              (std::vector<std::string>{"dirlink/", "link.txt", "real/", "real/inside.txt",
                                        "target.txt"}));
    for (const FileRecord& f : engine.leftFiles) {
        if (f.name == "link.txt") {
            EXPECT_EQ(f.size, 3u) << "the target's size";
        }
    }
    ConfigureEngine(engine, ByContent(true), t.Path("l"), t.Path("r"));
    EXPECT_EQ(RunSteps(engine), (std::vector<Reported>{{'L', "link.txt"}, {'R', "link.txt"}}));
}

// Past 260 characters every path still works: the scan, the readers and the renamed copies.
TEST(EngineWindows, PathsPastTwoHundredSixtyCharacters) {
    TempTree t;
    std::string deep;
    for (int level = 0; level < 6; ++level)
        deep += std::string(100, static_cast<char>('a' + level)) + "/";
    ASSERT_GT(t.Path("l/" + deep).size(), 600u);
    t.File("l/" + deep + "same.txt", "equal");
    t.File("r/" + deep + "same.txt", "equal");
    t.File("l/" + deep + "differs.txt", "left");
    t.File("r/" + deep + "differs.txt", "rite");
    t.File("l/" + deep + "moved.txt", "moved");
    t.File("r/moved-here.txt", "moved");
    for (const unsigned threads : {1u, 4u}) {
        RunOptions o = ByContent(true);
        o.mask = "*.txt";
        o.findRenamed = true;
        CCompareEngine engine;
        engine.SetThreads(threads);
        ConfigureEngine(engine, o, t.Path("l"), t.Path("r"));
        std::vector<UnreadEntry> unread;
        EXPECT_EQ(RunSteps(engine, &unread), (std::vector<Reported>{{'R', "moved-here.txt"},
                                                                    {'L', deep + "moved.txt"},
                                                                    {'L', deep + "same.txt"},
                                                                    {'R', deep + "same.txt"}}))
            << threads;
        EXPECT_TRUE(unread.empty()) << unread.size() << " unread, threads " << threads;
    }
}

// A folder path longer than one relative open takes (32,767 UTF-16 units) is refused with an
// error, never cut short; a root that long gives an empty side and is noted.
TEST(EngineWindows, PathsPastWhatOneCallTakesAreRefused) {
    TempTree t;
    t.Folder("l");
    std::string tooLong;
    while (tooLong.size() < 40000)
        tooLong += std::string(200, 'x') + "\\";
    const std::string root = t.Path("l");
    CFolderHandles handles(root, root);
    int error = 0;
    EXPECT_FALSE(handles.Open(0, tooLong, error).IsOpen());
    EXPECT_NE(error, 0);
    CCompareEngine engine;
    ConfigureEngine(engine, RunOptions{}, t.Path("l") + "\\" + tooLong, t.Path("l"));
    std::vector<UnreadEntry> unread;
    EXPECT_TRUE(RunSteps(engine, &unread).empty());
    EXPECT_EQ(engine.state, Idle);
}

// The read-only attribute keeps nothing from being read.
TEST(EngineWindows, ReadOnlyFilesAreCompared) {
    TempTree t;
    t.File("l/ro.txt", "same");
    t.File("r/ro.txt", "same");
    t.Chmod("l/ro.txt", 0444);
    t.Chmod("r/ro.txt", 0444);
    CCompareEngine engine;
    ConfigureEngine(engine, ByContent(true), t.Path("l"), t.Path("r"));
    std::vector<UnreadEntry> unread;
    EXPECT_EQ(RunSteps(engine, &unread), (std::vector<Reported>{{'L', "ro.txt"}, {'R', "ro.txt"}}));
    EXPECT_TRUE(unread.empty());
    t.Chmod("l/ro.txt", 0644);
    t.Chmod("r/ro.txt", 0644);
}

// A name with an unpaired surrogate (legal on Windows, not in UTF-8) survives the scan as
// WTF-8 and opens again for content comparison.
TEST(EngineWindows, NamesWithAnUnpairedSurrogateSurvive) {
    TempTree t;
    t.Folder("l");
    t.Folder("r");
    for (const char* side : {"l", "r"}) {
        const std::string folder = t.Path(side);
        const std::wstring name =
            L"\\\\?\\" + std::wstring(folder.begin(), folder.end()) + L"\\odd\xD800name.txt";
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            GTEST_SKIP() << "this file system refuses unpaired surrogates";
        DWORD written = 0;
        WriteFile(h, "same", 4, &written, nullptr);
        CloseHandle(h);
    }
    CCompareEngine engine;
    ConfigureEngine(engine, ByContent(true), t.Path("l"), t.Path("r"));
    std::vector<UnreadEntry> unread;
    const std::string wtf8 = "odd\xED\xA0\x80name.txt";
    EXPECT_EQ(RunSteps(engine, &unread), (std::vector<Reported>{{'L', wtf8}, {'R', wtf8}}));
    EXPECT_TRUE(unread.empty());
}

// The conversion between the engine's WTF-8 and the system's UTF-16 keeps every name the
// system can list: unpaired surrogates as their own three bytes, pairs as one code point; a
// path gets the long-path prefix (UNC for a share), '/' turned into '\\'.
TEST(EngineWindows, NamesRoundTripThroughWtf8) {
    struct Case {
        std::wstring wide;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {L"plain.txt", "plain.txt"},
        {L"\x0414\x0430.txt", "\xD0\x94\xD0\xB0.txt"},
        {L"odd\xD800", "odd\xED\xA0\x80"},
        {L"\xDC00lone", "\xED\xB0\x80lone"},
        {L"pair\xD83D\xDE00", "pair\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8FromWide(c.wide.data(), c.wide.size()), c.utf8);
        EXPECT_TRUE(WideFromUtf8(c.utf8) == c.wide) << c.utf8;
    }
    EXPECT_TRUE(WidePath("C:/a/b") == L"\\\\?\\C:\\a\\b");
    EXPECT_TRUE(WidePath("\\\\server\\share\\x") == L"\\\\?\\UNC\\server\\share\\x");
    EXPECT_TRUE(WidePath("C:\\a\\..\\b") == L"\\\\?\\C:\\b");
}

// Names differing only in case within one folder (where the file system keeps both) are two
// entries, each opened as itself.
TEST(EngineWindows, NamesDifferingOnlyInCaseInOneFolder) {
    TempTree t;
    t.File("l/Name.txt", "upper");
    t.File("l/name.txt", "lower");
    t.File("r/name.txt", "lower");
    CCompareEngine engine;
    ConfigureEngine(engine, RunOptions{}, t.Path("l"), t.Path("r"));
    ScanOnly(engine);
    if (engine.leftFiles.size() != 2)
        GTEST_SKIP() << "the file system folds case: one entry";
    ConfigureEngine(engine, ByContent(true), t.Path("l"), t.Path("r"));
    EXPECT_EQ(RunSteps(engine), (std::vector<Reported>{{'L', "name.txt"}, {'R', "name.txt"}}));
}

} // namespace
