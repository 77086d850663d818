// The Win32 main window in this process under wine on a virtual display: real windows, real
// messages (button clicks, keys posted to the focused control, drops), a real settings file
// and real folders. Message boxes and the folder browser are closed by a watcher thread, which
// notes what they said.

#include "TempTree.h"
#include "WindowTestSupport.h"
#include "engine/run/CompareWorker.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsLocation.h"
#include "win32/frame/CompareProgram.h"
#include "win32/frame/PXMainFrame.h"
#include "win32/res/ResourceIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Text of a window or control, cut at 2047 characters. For a combo box this is the text of its
// edit field, whether or not that text is an entry of the list.
std::wstring TextOf(HWND window) {
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    return text;
}

// Reads from this executable's own resources, so the test binary has to carry the program's string
// table. An unknown id gives an empty string, not an error.
std::wstring ResourceText(UINT id) {
    wchar_t text[1024] = {};
    LoadStringW(GetModuleHandleW(nullptr), id, text, 1024);
    return text;
}

// `text` with its first "%s" replaced by `value`.
std::wstring WithPath(UINT id, const std::string& value) {
    std::wstring text = ResourceText(id);
    // The string has to hold a "%s": without one, find returns npos and replace throws
    // std::out_of_range.
    text.replace(text.find(L"%s"), 2, Wide(value));
    return text;
}

// Binary mode keeps "\r\n" as the two bytes that were written, which the log checks compare. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(Wide(path)), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test works on its own temporary tree and settings file. The usual order is Settings, Open,
// Click(IDC_START), RunEnded, then the checks. A test of what is kept between sessions calls Close
// and Open again, since the settings are read when the frame opens and the placement is written
// when it closes.
class WindowTest : public ::testing::Test {
protected:
    // Runs once per suite, on the thread that later creates the windows: OLE has to be initialized
    // on that thread for the shell's folder browser. StartChecks inherits this, so it runs again
    // for that suite, which both calls allow.
    static void SetUpTestSuite() {
        const INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX),
                                               ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        OleInitialize(nullptr);
    }

    // The settings file and the default log are moved into the tree before a frame exists, so no
    // test touches the user's own. The tree holds one equal pair, same.txt, and one odd file on
    // each side. only-left.txt has the same five bytes of size and the same date as same.txt, so
    // those two properties do not tell them apart.
    void SetUp() override {
        m_ini = m_tree.Path("pairview.INI");
        SetProfileFileName(m_ini);
        SetDefaultResultsLogPath(m_tree.Path("Compare.log"));
        m_tree.File("check/same.txt", "same\n", 1700000000);
        m_tree.File("search/same.txt", "same\n", 1700000000);
        m_tree.File("check/only-left.txt", "left\n", 1700000000);
        m_tree.File("search/sub/other.txt", "other\n", 1700000000);
        m_check = m_tree.Path("check");
        m_search = m_tree.Path("search");
    }

    // Runs after a failed ASSERT too. The window has to close while m_tree still exists, because
    // closing writes into the settings file there.
    void TearDown() override { Close(); }

    // Writes `lines` as the settings file, before the frame reads it.
    void Settings(const std::string& lines) {
        // Replaces the whole file, so a test gives all its sections in one call. Binary mode
        // leaves the "\r\n" of `lines` as they are.
        std::ofstream out(std::filesystem::path(Wide(m_ini)), std::ios::binary);
        out << lines;
    }

    // Empty arguments leave the folder fields to the settings file or the defaults. The pump lets
    // the messages left over from creation finish, so the caller finds a settled window.
    CPXMainFrame& Open(const std::string& check = {}, const std::string& search = {}) {
        m_frame = std::make_unique<CPXMainFrame>();
        EXPECT_TRUE(m_frame->Create(check, search));
        PumpPending(*m_frame);
        return *m_frame;
    }

    // Closes the window as its close box does and deletes the frame.
    void Close() {
        // Tests call Close themselves and TearDown calls it again, so having no frame is a normal
        // case.
        if (!m_frame)
            return;
        // There is no handle when Create failed or the window is already destroyed; the frame
        // object still has to be deleted then.
        if (m_frame->GetSafeHwnd() != nullptr)
            SendMessageW(m_frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
        // Messages left by the closing are handled while the frame object is still alive, and only
        // then is it deleted.
        PumpPending(*m_frame);
        m_frame.reset();
    }

    // The reference belongs to the current frame, so it must not be kept across Close and Open.
    CPXPageSelectFolder& Folders() { return m_frame->GetDialogBar().m_sheet.m_pageFolders; }
    CPXPageAdditional& Options() { return m_frame->GetDialogBar().m_sheet.m_pageOptions; }
    HWND Button(int id) { return m_frame->GetDialogBar().Item(id); }

    // Changes only the edit text of a combo box: no history entry is added or selected by it. That
    // happens at Start, as HistoriesAreReadAndWrittenAtStart checks.
    void SetField(int id, const std::string& text) {
        SetWindowTextW(Folders().Item(id), Wide(text).c_str());
    }

    // Clicks a panel button as the mouse does.
    void Click(int id) {
        // BM_CLICK is sent, so a modal box opened by the button keeps this call from returning
        // until the box is closed. A test that expects a box must create its CDialogWatcher before
        // the click.
        SendMessageW(Button(id), BM_CLICK, 0, 0);
        PumpPending(*m_frame);
    }

    // Waits by pumping, because the frame handles its messages, Stop included, on this thread. It
    // is also true at once when no run was started, so a test that must prove a run took place
    // needs a second check, such as the visible splitter.
    bool RunEnded() {
        return PumpUntil(*m_frame, [this] { return m_frame->IsRunIdle(); });
    }

    // Reads the file and not the controls. The "<missing>" default tells an absent key from one
    // with an empty value.
    std::string IniValue(const char* section, const char* key) {
        return GetProfileString(section, key, "<missing>");
    }

    // Declared before m_frame and so destroyed after it: the folders outlast the window that uses
    // them.
    TempTree m_tree;
    std::string m_ini;
    std::string m_check;
    std::string m_search;
    // Null before Open and after Close. The helpers above, apart from Settings, Close and
    // IniValue, use it unchecked, so they need an open frame.
    std::unique_ptr<CPXMainFrame> m_frame;
};

// A run that keeps scanning until it is asked to stop, then ends as a stopped engine does.
int RunUntilStopped(CCompareEngine* engine, IResultTarget* target) {
    // The state moves to ScanCheck only from Idle. If Stop was requested before the worker got
    // here, the exchange fails and the request is kept, so the loop below ends at once.
    int expected = Idle;
    engine->state.compare_exchange_strong(expected, ScanCheck);
    // Nothing but a stop request ends this loop. A test using this worker has to press Stop before
    // it waits for the end of the run.
    while (engine->state.load() != StopRequested)
        Sleep(1);
    target->PostResult(kResultEnd, nullptr);
    engine->Reset();
    return 0;
}

} // namespace

// --- Start's checks --------------------------------------------------------------------------

struct StartCheckCase {
    // Also the last part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    const char* check;  ///< folder to check, below the tree ("" empty, "-" missing)
    const char* search; ///< folder to search in, likewise
    // Text of the settings file. "LOG" in it is replaced by a log path whose folder does not
    // exist.
    const char* settings;
    // 0 is the folders page, 1 the options page.
    int page;  ///< the page shown after the box
    // 0 means that the focus is not checked.
    int field; ///< the control with the focus after the box
};

// Joins the window fixture with the case table: the helpers come from the first base, GetParam
// from the second.
class StartChecks : public WindowTest, public ::testing::WithParamInterface<StartCheckCase> {};

// Each case has exactly one thing wrong. The test works out the message from the case, presses
// Start, and checks the box, the page and field shown after it, and that no run began.
TEST_P(StartChecks, ReportInABoxAndStartNothing) {
    const StartCheckCase& c = GetParam();
    const auto folder = [this](const char* given) {
        const std::string text = given;
        if (text.empty())
            return std::string();
        return text == "-" ? m_tree.Path("missing") : m_tree.Path(text);
    };
    const std::string check = folder(c.check);
    const std::string search = folder(c.search);
    std::string settings = c.settings;
    // The search minds the case: "LogFileName" does not match, so the hit is the value after the
    // "=". `slot` stays npos in the other cases and later decides which message is expected.
    const std::size_t slot = settings.find("LOG");
    if (slot != std::string::npos)
        settings.replace(slot, 3, m_tree.Path("no-such-folder\\run.log"));
    Settings(settings);
    // Opened without arguments, so the fields hold defaults. SetField then overwrites both of
    // them, with an empty text where the case asks for it.
    Open();
    SetField(IDC_CHECK_FOLDER, check);
    SetField(IDC_SEARCH_FOLDER, search);
    std::vector<SeenDialog> seen;
    {
        // Has to be running before the click, which returns only after the watcher's thread has
        // closed the box. The notes are copied out because they are needed after the watcher is
        // gone.
        CDialogWatcher watcher;
        Click(IDC_START);
        seen = watcher.Seen();
    }
    // Stops the test here if there was no box, since seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, TextOf(m_frame->GetSafeHwnd()));
    // Expected for the two empty-folder cases. The branches below replace it in the others: the
    // missing folder is named with a closing backslash although it was typed without one, and a
    // missing log folder is named without the file, so "no-such-folder\run.log" is reported as
    // "no-such-folder\".
    std::wstring expected = ResourceText(IDS_NO_FOLDER);
    if (std::string(c.check) == "-")
        expected = WithPath(IDS_FOLDER_MISSING, m_tree.Path("missing") + "\\");
    else if (std::string(c.search) == "-")
        expected = WithPath(IDS_FOLDER_MISSING, m_tree.Path("missing") + "\\");
    else if (slot != std::string::npos)
        expected = WithPath(IDS_FOLDER_MISSING, m_tree.Path("no-such-folder") + "\\");
    else if (std::string(c.settings).find("[Compare]") != std::string::npos)
        expected = L"Неверное значение в файле настроек \"" + Wide(m_ini) +
                   L"\": [Compare] TimeWindow=soon. Исправьте его и повторите попытку.";
    // back() needs at least one element. The message is the last text the watcher noted for the
    // box.
    ASSERT_FALSE(seen[0].texts.empty());
    EXPECT_EQ(seen[0].texts.back(), expected);
    EXPECT_EQ(m_frame->GetDialogBar().m_sheet.GetActiveIndex(), c.page);
    // The two pages have different types. Casting one to the common base lets the conditional
    // yield a reference to either page without copying it.
    const CDialogWindow& page = c.page == 0 ? static_cast<CDialogWindow&>(Folders()) : Options();
    if (c.field != 0) {
        // A combo box hands the focus to its edit field.
        EXPECT_TRUE(GetFocus() == page.Item(c.field) || IsChild(page.Item(c.field), GetFocus()));
    }
    // Nothing was started: the window stays collapsed and idle.
    EXPECT_TRUE(m_frame->IsRunIdle());
    EXPECT_FALSE(m_frame->GetDialogBar().IsSplitterVisible());
    EXPECT_FALSE(m_frame->GetStatusBar().IsVisible());
}

// Each case shows up under its own name, for example
// Window/StartChecks.ReportInABoxAndStartNothing/EmptyCheck. MissingLogFolder needs SaveResults=1
// for the log path to matter; BadCompareSetting turns saving off, so that the TimeWindow value is
// the only thing wrong.
INSTANTIATE_TEST_SUITE_P(
    Window, StartChecks,
    ::testing::Values(
        StartCheckCase{"EmptyCheck", "", "search", "", 0, IDC_CHECK_FOLDER},
        StartCheckCase{"EmptySearch", "check", "", "", 0, IDC_SEARCH_FOLDER},
        StartCheckCase{"MissingCheck", "-", "search", "", 0, IDC_CHECK_FOLDER},
        StartCheckCase{"MissingSearch", "check", "-", "", 0, IDC_SEARCH_FOLDER},
        StartCheckCase{"MissingLogFolder", "check", "search",
                       "[Compare files]\r\nSaveResults=1\r\nLogFileName=LOG\r\n", 1, IDC_LOG_FILE},
        StartCheckCase{"BadCompareSetting", "check", "search",
                       "[Compare files]\r\nSaveResults=0\r\n[Compare]\r\nTimeWindow=soon\r\n", 1,
                       0}),
    [](const ::testing::TestParamInfo<StartCheckCase>& param) { return param.param.name; });

// --- A run, Stop and Reset -------------------------------------------------------------------

TEST_F(WindowTest, RunFillsBothListsTheLogAndTheCounts) {
    // The log lies beside the two compared folders and not inside them, so the run does not come
    // across its own log.
    const std::string log = m_tree.Path("run.log");
    Settings("[Compare files]\r\nSaveResults=1\r\nLogFileName=" + log +
             "\r\nFindEqual=1\r\nByDate=1\r\nBySize=1\r\nByContent=1\r\n");
    Open(m_check, m_search);
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    CPXDialogBar& bar = m_frame->GetDialogBar();
    // same.txt matches on both sides.
    EXPECT_EQ(bar.GetListPane(0).GetItemCount(), 1u);
    EXPECT_EQ(bar.GetListPane(1).GetItemCount(), 1u);
    EXPECT_EQ(bar.GetListPane(0).GetItemPath(0), m_check + "\\same.txt");
    // The count is of files, not pairs: same.txt on the left and same.txt on the right make 2.
    // After a run both panes show the same text.
    EXPECT_EQ(m_frame->GetStatusBar().GetMessage(), ResourceText(IDS_FOUND_COUNT) + L"2");
    EXPECT_EQ(m_frame->GetStatusBar().GetCounts(), ResourceText(IDS_FOUND_COUNT) + L"2");
    // Expanded: the lists and the status bar are shown, the window is as tall as they need.
    EXPECT_TRUE(bar.IsSplitterVisible());
    EXPECT_TRUE(m_frame->GetStatusBar().IsVisible());
    RECT window{};
    GetWindowRect(m_frame->GetSafeHwnd(), &window);
    // The window was collapsed when opened, so this height comes from the run having expanded it.
    EXPECT_GE(window.bottom - window.top, m_frame->GetMinTrackHeight());
    EXPECT_EQ(GetFocus(), Button(IDC_START));
    // A menu writes its prompts and then the idle text into the message pane; the counts stay.
    SendMessageW(m_frame->GetSafeHwnd(), WM_MENUSELECT, MAKEWPARAM(ID_SAVE_RESULTS, MF_HILITE),
                 reinterpret_cast<LPARAM>(GetMenu(m_frame->GetSafeHwnd())));
    EXPECT_EQ(m_frame->GetStatusBar().GetMessage(), L"");
    SendMessageW(m_frame->GetSafeHwnd(), WM_EXITMENULOOP, FALSE, 0);
    EXPECT_EQ(m_frame->GetStatusBar().GetMessage(), L" ");
    EXPECT_EQ(m_frame->GetStatusBar().GetCounts(), ResourceText(IDS_FOUND_COUNT) + L"2");
    // Without stored widths the lists share the width they were first given.
    const int c0 = bar.GetSplitter().GetColumnWidth(0);
    const int c1 = bar.GetSplitter().GetColumnWidth(1);
    EXPECT_GT(c0, 0);
    // The widths may differ by the bar, if it is taken off one side, and by one pixel of rounding:
    // 801 pixels halve into 400 and 401.
    EXPECT_LE(std::abs(c0 - c1), CListSplitter::kBarWidth + 1);
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find(m_check + "\\same.txt\r\n"), std::string::npos);
    EXPECT_NE(text.find(m_search + "\\same.txt\r\n"), std::string::npos);
    // The closing line has 17 bytes: 5 for the first word, a space, 9 for the second word and 2
    // for "\r\n". It is compared as bytes because the log is not in the encoding of this source.
    EXPECT_EQ(text.substr(text.size() - 17),
              "\xca\xee\xed\xe5\xf6 \xf1\xf0\xe0\xe2\xed\xe5\xed\xe8\xff\r\n");
}

// Needs a run that lasts until it is stopped, so the states during the run can be checked without
// a race. The height before the first run is kept to compare with the height after Reset.
TEST_F(WindowTest, StopEndsTheRunAndResetCollapsesTheWindow) {
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    Open(m_check, m_search);
    RECT collapsed{};
    GetWindowRect(m_frame->GetSafeHwnd(), &collapsed);
    // Set before Start, which is what launches the worker. It is taken out again below with an
    // empty function.
    m_frame->GetRunController().SetWorkerProc(RunUntilStopped);
    Click(IDC_START);
    // Makes sure the run is going before the buttons are looked at.
    ASSERT_TRUE(PumpUntil(*m_frame, [this] { return !m_frame->IsRunIdle(); }));
    EXPECT_TRUE(IsWindowEnabled(Button(IDC_STOP)));
    EXPECT_FALSE(IsWindowEnabled(Button(IDC_START)));
    EXPECT_FALSE(IsWindowEnabled(Button(IDC_RESET)));
    // The Esc posted below goes to Stop, the button that holds the focus during a run.
    EXPECT_EQ(GetFocus(), Button(IDC_STOP));
    EXPECT_FALSE(IsWindowEnabled(Folders().Item(IDC_CHECK_FOLDER)));
    // Esc is Stop.
    PostMessageW(Button(IDC_STOP), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(RunEnded());
    // The worker posted no records, so the lists are empty and the count is 0.
    EXPECT_EQ(m_frame->GetDialogBar().GetListPane(0).GetItemCount(), 0u);
    EXPECT_EQ(m_frame->GetStatusBar().GetMessage(), ResourceText(IDS_FOUND_COUNT) + L"0");
    EXPECT_TRUE(IsWindowEnabled(Button(IDC_START)));
    EXPECT_TRUE(IsWindowEnabled(Folders().Item(IDC_CHECK_FOLDER)));
    EXPECT_EQ(GetFocus(), Button(IDC_START));
    // The animation holds the clip of the program's resources: it can be played (ACM_PLAY
    // fails without an open clip).
    const HWND animation = m_frame->GetDialogBar().Item(IDC_ANIMATION);
    // Plays once, from frame 0 to the last one, which 0xFFFF stands for. The clip is stopped again
    // straight after, as only the result of the call matters.
    EXPECT_TRUE(SendMessageW(animation, ACM_PLAY, 1, MAKELPARAM(0, 0xFFFF)));
    SendMessageW(animation, ACM_STOP, 0, 0);
    m_frame->GetRunController().SetWorkerProc({});

    // The mask is changed first, so that its return to "*.*" shows that Reset did it.
    SetField(IDC_MASK, "*.txt");
    Click(IDC_RESET);
    EXPECT_FALSE(m_frame->GetDialogBar().IsSplitterVisible());
    EXPECT_FALSE(m_frame->GetStatusBar().IsVisible());
    RECT window{};
    GetWindowRect(m_frame->GetSafeHwnd(), &window);
    // Only heights are compared: Reset has to undo exactly the growth that Start caused.
    EXPECT_EQ(window.bottom - window.top, collapsed.bottom - collapsed.top);
    EXPECT_EQ(TextOf(Folders().Item(IDC_MASK)), L"*.*");
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), L"C:\\");
    // The settings file keeps what the last Start wrote.
    EXPECT_EQ(IniValue("Compare files", "ComboCheckFolderItem0"), m_check);
}

TEST_F(WindowTest, TabFromTheLastEnabledButtonGoesToTheLeftList) {
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    Open(m_check, m_search);
    // Before the first run the lists are hidden: Tab goes on in the panel.
    SetFocus(Button(IDC_RESET));
    // Posted and not sent, so that the key passes through the message loop, where keyboard
    // handling ahead of the control can see it. A sent message would go straight to the button's
    // window procedure.
    PostMessageW(Button(IDC_RESET), WM_KEYDOWN, VK_TAB, 0);
    PumpPending(*m_frame);
    EXPECT_NE(GetFocus(), m_frame->GetDialogBar().GetListPane(0).GetSafeHwnd());
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    // Compare and Stop are disabled after the run: Reset is the last enabled button.
    SetFocus(Button(IDC_RESET));
    PostMessageW(Button(IDC_RESET), WM_KEYDOWN, VK_TAB, 0);
    PumpPending(*m_frame);
    EXPECT_EQ(GetFocus(), m_frame->GetDialogBar().GetListPane(0).GetSafeHwnd());
}

TEST_F(WindowTest, EnterOnAButtonRunsItsCommandOnlyWhenEnabled) {
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    Open(m_check, m_search);
    // The frame's focus goes to Start while the lists are hidden.
    SetFocus(m_frame->GetSafeHwnd());
    EXPECT_EQ(GetFocus(), Button(IDC_START));
    // A disabled Stop: Enter sent to it as the panel sends it does nothing.
    SendMessageW(m_frame->GetSafeHwnd(), WM_COMMAND, IDC_STOP, 0);
    // The command went to the frame itself and so passed by the disabled button: refusing it is up
    // to the frame.
    EXPECT_TRUE(m_frame->IsRunIdle());
    PostMessageW(Button(IDC_START), WM_KEYDOWN, VK_RETURN, 0);
    PumpPending(*m_frame);
    // This alone would also pass if Enter had done nothing, as an idle frame counts as ended. The
    // splitter check after it proves that a run took place.
    ASSERT_TRUE(RunEnded());
    EXPECT_TRUE(m_frame->GetDialogBar().IsSplitterVisible());
    // With the lists shown, the frame's focus goes to the left list.
    SetFocus(m_frame->GetSafeHwnd());
    const HWND list = m_frame->GetDialogBar().GetListPane(0).GetSafeHwnd();
    EXPECT_EQ(GetFocus(), list);
    // Enter in a list is the list's own key: it starts no run.
    m_frame->GetRunController().SetWorkerProc(RunUntilStopped);
    // The worker set above would keep a run going until stopped, so if this key started one, the
    // idle check below could not pass by the run having ended quickly.
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    PumpPending(*m_frame);
    EXPECT_TRUE(m_frame->IsRunIdle());
    m_frame->GetRunController().SetWorkerProc({});
}

TEST_F(WindowTest, TheKeyIndicatorsFollowTheirKeys) {
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    Open(m_check, m_search);
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    // SendInput feeds the system's input, which goes to the foreground window and not to a window
    // named in the call.
    SetForegroundWindow(m_frame->GetSafeHwnd());
    PumpPending(*m_frame);
    // The low bit is the toggle state, the high bit would be the key being down. The test may
    // begin with Scroll Lock on, so it checks for a change and not for a fixed state.
    const bool before = (GetKeyState(VK_SCROLL) & 1) != 0;
    // Scroll Lock pressed and released, as the keyboard sends it.
    INPUT keys[2] = {};
    for (int i = 0; i < 2; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = VK_SCROLL;
        keys[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
    }
    ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
    // GetKeyState follows the messages this thread has taken from its queue, so the new state
    // shows up only after pumping.
    ASSERT_TRUE(PumpUntil(*m_frame, [&] { return ((GetKeyState(VK_SCROLL) & 1) != 0) != before; }));
    PumpPending(*m_frame);
    const HWND bar = m_frame->GetStatusBar().GetSafeHwnd();
    wchar_t text[32] = {};
    // Part 6 of the status bar is the Scroll Lock indicator. It is empty while the key is off, so
    // the expected text is the opposite of `before`.
    SendMessageW(bar, SB_GETTEXTW, 6, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::wstring(text), before ? L"" : L"SCRL");
    // Back as it was.
    SendInput(2, keys, sizeof(INPUT));
    // The result is not checked: this only puts the keyboard back for later tests.
    PumpUntil(*m_frame, [&] { return ((GetKeyState(VK_SCROLL) & 1) != 0) == before; });
}

// --- Runs that could not read everything, or failed ------------------------------------------

TEST_F(WindowTest, AFailedRunSaysSoInABoxAndInTheCounts) {
    // The log is off, so the box and the two status panes are the only places where the failure is
    // expected.
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    Open(m_check, m_search);
    m_frame->GetRunController().SetWorkerProc([](CCompareEngine* engine, IResultTarget* target) {
        // One record for each list, which gives the 2 files found below. The worker allocates the
        // records and does not free them: they pass to the receiving side.
        target->PostResult(kResultLeft, new FileRecord{"a", "", 1, "", 1700000000, 0, {}});
        target->PostResult(kResultRight, new FileRecord{"b", "sub\\", 1, "", 1700000000, 0, {}});
        RunOutcome outcome;
        outcome.unread = {UnreadEntry{"C:\\x\\one", 5}, UnreadEntry{"C:\\x\\two", 5}};
        outcome.failure = RunFailure::OutOfMemory;
        // The outcome goes before kResultEnd, so that it has been handed over by the time the end
        // of the run is announced.
        target->PostOutcome(outcome);
        target->PostResult(kResultEnd, nullptr);
        engine->Reset();
        return 0;
    });
    std::vector<SeenDialog> seen;
    {
        CDialogWatcher watcher;
        Click(IDC_START);
        ASSERT_TRUE(RunEnded());
        // The run can already count as ended before the watcher has noted the box, so the box is
        // waited for separately, with the watcher still alive.
        ASSERT_TRUE(PumpUntil(*m_frame, [&] { return !watcher.Seen().empty(); }));
        seen = watcher.Seen();
    }
    const std::wstring failure = L"Сравнение прервано: недостаточно памяти.";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].texts.back(), failure);
    EXPECT_EQ(seen[0].caption, TextOf(m_frame->GetSafeHwnd()));
    // The two panes word the failure differently. The counts end with a short remark, while the
    // message starts with the full sentence from the box and then gives the counts.
    EXPECT_EQ(m_frame->GetStatusBar().GetCounts(),
              L"Найдено файлов: 2, не прочитано: 2, сравнение прервано");
    EXPECT_EQ(m_frame->GetStatusBar().GetMessage(),
              failure + L" Найдено файлов: 2, не прочитано: 2");
    m_frame->GetRunController().SetWorkerProc({});
}

TEST_F(WindowTest, UnreadEntriesAreCountedAndLogged) {
    const std::string log = m_tree.Path("unread.log");
    Settings("[Compare files]\r\nSaveResults=1\r\nLogFileName=" + log + "\r\n");
    Open(m_check, m_search);
    m_frame->GetRunController().SetWorkerProc([](CCompareEngine* engine, IResultTarget* target) {
        RunOutcome outcome;
        // The entry carries kUnreadNotRegularFile where the other test has an error number. The
        // log is expected to put the reason in brackets before the path.
        outcome.unread = {UnreadEntry{"C:\\x\\fifo", kUnreadNotRegularFile}};
        target->PostOutcome(outcome);
        target->PostResult(kResultEnd, nullptr);
        engine->Reset();
        return 0;
    });
    std::vector<SeenDialog> seen;
    {
        CDialogWatcher watcher;
        Click(IDC_START);
        ASSERT_TRUE(RunEnded());
        // Gives a box that comes late the chance to be noted before the list is read; otherwise
        // its absence would prove little.
        PumpPending(*m_frame);
        seen = watcher.Seen();
    }
    EXPECT_TRUE(seen.empty()); // only a failed run has a box
    EXPECT_EQ(m_frame->GetStatusBar().GetCounts(), L"Найдено файлов: 0, не прочитано: 1");
    // "Не прочитано (не обычный файл): C:\x\fifo" in the ANSI code page.
    EXPECT_NE(ReadFile(log).find(": C:\\x\\fifo\r\n"), std::string::npos);
    m_frame->GetRunController().SetWorkerProc({});
}

// --- Histories -------------------------------------------------------------------------------

TEST_F(WindowTest, HistoriesAreReadAndWrittenAtStart) {
    // The mask history has a hole at item 1, and the folder to check has an unselected entry at
    // item 1. The search folder has a stored selection but no items.
    Settings("[Compare files]\r\nSaveResults=0\r\nComboNameSelected=1\r\nComboNameItem0=*.c\r\n"
             "ComboNameItem1=\r\nComboNameItem2=*.h\r\nComboCheckFolderSelected=0\r\n"
             "ComboCheckFolderItem0=" +
             m_tree.Path("old") + "\r\nComboCheckFolderItem1=" + m_check +
             "\r\nComboFindFolderSelected=0\r\n");
    Open();
    const HWND mask = Folders().Item(IDC_MASK);
    // Gaps are closed, the stored selection is shown.
    ASSERT_EQ(SendMessageW(mask, CB_GETCOUNT, 0, 0), 2);
    // The stored selection 1 counts after the hole is closed: *.c is entry 0 and *.h entry 1.
    // Counted before, it would have meant the empty item.
    EXPECT_EQ(TextOf(mask), L"*.h");
    // No entry and an empty field: the default is gone.
    EXPECT_EQ(SendMessageW(Folders().Item(IDC_SEARCH_FOLDER), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(TextOf(Folders().Item(IDC_SEARCH_FOLDER)), L"");
    // A known entry typed in capitals is selected where it is; a new one goes to the top.
    std::string upper = m_check;
    // toupper is defined only for values of unsigned char and EOF, and a plain char can be
    // negative for letters outside ASCII; hence the cast.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SetField(IDC_CHECK_FOLDER, upper);
    SetField(IDC_SEARCH_FOLDER, m_search);
    SetField(IDC_MASK, "*.txt");
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    // The folder typed in capitals matches entry 1 regardless of case. So the order stays, nothing
    // is added as item 2, the selection becomes 1, and the field shows the stored spelling again.
    EXPECT_EQ(IniValue("Compare files", "ComboCheckFolderItem0"), m_tree.Path("old"));
    EXPECT_EQ(IniValue("Compare files", "ComboCheckFolderItem1"), m_check);
    EXPECT_EQ(IniValue("Compare files", "ComboCheckFolderItem2"), "<missing>");
    EXPECT_EQ(IniValue("Compare files", "ComboCheckFolderSelected"), "1");
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), Wide(m_check));
    EXPECT_EQ(IniValue("Compare files", "ComboFindFolderItem0"), m_search);
    EXPECT_EQ(IniValue("Compare files", "ComboFindFolderSelected"), "0");
    // "*.txt" is new, so it becomes entry 0 and is selected, while *.c and *.h move down to 1 and
    // 2.
    EXPECT_EQ(IniValue("Compare files", "ComboNameItem0"), "*.txt");
    EXPECT_EQ(IniValue("Compare files", "ComboNameItem1"), "*.c");
    EXPECT_EQ(IniValue("Compare files", "ComboNameItem2"), "*.h");
    EXPECT_EQ(IniValue("Compare files", "ComboNameSelected"), "0");
    EXPECT_EQ(IniValue("Compare files", "CheckSubfolders"), "1");
}

TEST_F(WindowTest, NoSettingsFileGivesTheDefaults) {
    Open();
    EXPECT_EQ(TextOf(Folders().Item(IDC_MASK)), L"*.*");
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), L"C:\\");
    EXPECT_EQ(TextOf(Folders().Item(IDC_SEARCH_FOLDER)), L"C:\\");
    EXPECT_EQ(IsDlgButtonChecked(Folders().GetSafeHwnd(), IDC_SUBFOLDERS), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(Options().GetSafeHwnd(), IDC_MATCH), BST_CHECKED);
    EXPECT_EQ(TextOf(m_frame->GetSafeHwnd()), L"Сравнение папок на совпадение");
    EXPECT_TRUE(Options().m_bSaveResults);
    EXPECT_TRUE(IsWindowEnabled(Options().Item(IDC_LOG_FILE)));
    EXPECT_EQ(TextOf(Options().Item(IDC_LOG_FILE)), Wide(m_tree.Path("Compare.log")));
    // The options page is on top, and nothing is written before a Start.
    EXPECT_EQ(m_frame->GetDialogBar().m_sheet.GetActiveIndex(), 1);
    Close();
    EXPECT_EQ(GetFileAttributesW(Wide(m_ini).c_str()) == INVALID_FILE_ATTRIBUTES, false)
        << "closing writes the placement";
    // The file exists by now, but closing wrote no history into it: that is left to Start.
    EXPECT_EQ(IniValue("Compare files", "ComboNameItem0"), "<missing>");
}

TEST_F(WindowTest, ASettingsFileThatCannotBeWrittenIsSaidInTheStatusBar) {
    Open();
    // The counterpart: where the settings can be written, the notice pane stays empty.
    EXPECT_EQ(m_frame->GetStatusBar().GetNotice(), L"");
    Close();
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    // Set before the frame opens, because the notice is expected right after opening and not only
    // at the first failed write.
    ASSERT_TRUE(SetFileAttributesW(Wide(m_ini).c_str(), FILE_ATTRIBUTE_READONLY));
    Open(m_check, m_search);
    EXPECT_EQ(m_frame->GetStatusBar().GetNotice(), L"Настройки не сохраняются");
    // The run goes on without its settings.
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    EXPECT_EQ(m_frame->GetStatusBar().GetMessage(), ResourceText(IDS_FOUND_COUNT) + L"2");
    // Closed while the file is still read-only, so the write at closing meets the same obstacle as
    // the one at Start.
    Close();
    // Windows does not delete a read-only file, so the attribute is cleared before the tree is
    // removed.
    SetFileAttributesW(Wide(m_ini).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(IniValue("Compare files", "ComboCheckFolderItem0"), "<missing>");
}

TEST_F(WindowTest, TheOptionsPageFollowsItsSwitches) {
    // "%0D%0A" decodes to the two bytes CR and LF, hence the length 2 below. "%ZZ" has no
    // hexadecimal digits, so entry 2 cannot be decoded.
    Settings("[Compare files]\r\nSaveResults=0\r\n[Ignore]\r\nIgnoreList=1,2,\r\nName1=CR LF\r\n"
             "String1=%0D%0A\r\nIsOn1=1\r\nName2=broken\r\nString2=%ZZ\r\n");
    Open(m_check, m_search);
    const HWND page = Options().GetSafeHwnd();
    const HWND ignore = Options().Item(IDC_IGNORE_LIST);
    // One valid entry, checked as stored; the undecodable one is left out.
    ASSERT_EQ(SendMessageW(ignore, LB_GETCOUNT, 0, 0), 1);
    // The item data holds the check mark: 1 is checked, taken from IsOn1=1.
    EXPECT_EQ(SendMessageW(ignore, LB_GETITEMDATA, 0, 0), 1);
    ASSERT_EQ(Options().GetCheckedIgnoreSequences().size(), 1u);
    EXPECT_EQ(Options().GetCheckedIgnoreSequences()[0].length, 2u);
    // The ignore list only works while contents are compared.
    SendMessageW(GetDlgItem(page, IDC_BY_CONTENT), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(ignore));
    // The second click checks the box again, so the list is usable for the rest of the test.
    SendMessageW(GetDlgItem(page, IDC_BY_CONTENT), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(ignore));
    // The mode names the window.
    SendMessageW(GetDlgItem(page, IDC_DIFFER), BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(m_frame->GetSafeHwnd()), L"Сравнение папок на различие");
    SendMessageW(GetDlgItem(page, IDC_MATCH), BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(m_frame->GetSafeHwnd()), L"Сравнение папок на совпадение");
    // Reset clears the checks in the page only; the next Start writes them.
    Click(IDC_RESET);
    EXPECT_EQ(SendMessageW(ignore, LB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(IniValue("Ignore", "IsOn1"), "1");
    // Reset has put the default folders back. Without these two lines the run would go through
    // C:\.
    SetField(IDC_CHECK_FOLDER, m_check);
    SetField(IDC_SEARCH_FOLDER, m_search);
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    EXPECT_EQ(IniValue("Ignore", "IsOn1"), "0");
}

TEST_F(WindowTest, SaveResultsTogglesTheLogRow) {
    // FindEqual=0 opens the window in the mode for differing files, as the title shows.
    // SaveResults is absent and so counts as on, which makes the command below switch it off.
    Settings("[Compare files]\r\nFindEqual=0\r\n");
    Open();
    EXPECT_EQ(TextOf(m_frame->GetSafeHwnd()), L"Сравнение папок на различие");
    // Sent as a menu choice would arrive, with the command's id and no control handle.
    SendMessageW(m_frame->GetSafeHwnd(), WM_COMMAND, ID_SAVE_RESULTS, 0);
    EXPECT_FALSE(Options().m_bSaveResults);
    EXPECT_FALSE(IsWindowEnabled(Options().Item(IDC_LOG_FILE)));
    EXPECT_FALSE(IsWindowEnabled(Options().Item(IDC_BROWSE_LOG)));
    SetField(IDC_CHECK_FOLDER, m_check);
    SetField(IDC_SEARCH_FOLDER, m_search);
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    EXPECT_EQ(IniValue("Compare files", "SaveResults"), "0");
    EXPECT_EQ(IniValue("Compare files", "FindEqual"), "0");
}

TEST_F(WindowTest, TheMenuMarksItsCommandsWhenItOpens) {
    Open();
    const HMENU menu = GetMenu(m_frame->GetSafeHwnd());
    // Menu positions count from 0: 1 is the edit menu, 2 the view menu and 3 the options menu.
    // Moving a menu in the resource means changing these numbers.
    const HMENU view = GetSubMenu(menu, 2);
    const HMENU options = GetSubMenu(menu, 3);
    // The check and grey marks are brought up to date when a popup is about to open, so that
    // message is sent before the state is read. Reading alone would give the marks of the last
    // opening.
    const auto state = [&](HMENU popup, UINT id) {
        SendMessageW(m_frame->GetSafeHwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        return GetMenuState(popup, id, MF_BYCOMMAND);
    };
    EXPECT_TRUE(state(options, ID_SAVE_RESULTS) & MF_CHECKED);
    EXPECT_FALSE(state(view, ID_FILES_ONLY) & (MF_CHECKED | MF_GRAYED));
    // Results without folder entries: kept in the settings file at once.
    SendMessageW(m_frame->GetSafeHwnd(), WM_COMMAND, ID_FILES_ONLY, 0);
    // Read with the window still open and no run started, so neither Start nor closing can have
    // written it.
    EXPECT_EQ(IniValue("Compare", "FilesOnly"), "1");
    EXPECT_TRUE(state(view, ID_FILES_ONLY) & MF_CHECKED);
    SendMessageW(m_frame->GetSafeHwnd(), WM_COMMAND, ID_SAVE_RESULTS, 0);
    EXPECT_FALSE(state(options, ID_SAVE_RESULTS) & MF_CHECKED);
    // Undo never works; the edit menu shows it grey.
    EXPECT_TRUE(state(GetSubMenu(menu, 1), ID_EDIT_UNDO) & MF_GRAYED);
}

// --- Folders from the command line, dropped, browsed -----------------------------------------

TEST_F(WindowTest, FolderArgumentsFillTheFieldsAndShowTheirPage) {
    Open(m_check, m_search);
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), Wide(m_check));
    EXPECT_EQ(TextOf(Folders().Item(IDC_SEARCH_FOLDER)), Wide(m_search));
    EXPECT_EQ(m_frame->GetDialogBar().m_sheet.GetActiveIndex(), 0);
}

namespace {

// A drop of `paths` at `point` (the page's client coordinates), as the shell hands it over.
HDROP MakeDrop(POINT point, const std::vector<std::wstring>& paths) {
    // Counts every path with its terminator, plus one more zero that ends the list. For "C:\a" and
    // "C:\b" that is 1 + 5 + 5 = 11 characters, or 22 bytes after the header.
    std::size_t chars = 1;
    for (const std::wstring& path : paths)
        chars += path.size() + 1;
    const HGLOBAL memory =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // Offset of the path list from the start of the block: it follows directly on the header.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = point;
    // The point is in client coordinates; TRUE would mean screen coordinates. fWide says that the
    // paths are in UTF-16.
    drop->fNC = FALSE;
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& path : paths) {
        path.copy(text, path.size());
        // Steps over the terminator without writing it, as the block was allocated filled with
        // zeros. The same holds for the last zero of the list.
        text += path.size() + 1;
    }
    GlobalUnlock(memory);
    // The block is not freed here. By the shell's convention the window that handles WM_DROPFILES
    // releases it with DragFinish.
    return static_cast<HDROP>(memory);
}

POINT CentreIn(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // Maps from the screen, given as a null window, to the client area of `parent`. The RECT is
    // passed as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace

TEST_F(WindowTest, AFolderDroppedOntoAFolderFieldFillsIt) {
    Open();
    const HWND page = Folders().GetSafeHwnd();
    // Without folder arguments the options page is on top, so the folders page is brought forward
    // before something is dropped on it.
    m_frame->GetDialogBar().m_sheet.SetActivePage(0);
    const std::wstring file = Wide(m_tree.Path("check\\same.txt"));
    // The first folder of the drop; files are passed over.
    PostMessageW(page, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop(
                     CentreIn(page, Folders().Item(IDC_SEARCH_FOLDER)), {file, Wide(m_search)})),
                 0);
    PumpPending(*m_frame);
    EXPECT_EQ(TextOf(Folders().Item(IDC_SEARCH_FOLDER)), Wide(m_search));
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), L"C:\\");
    // Onto the mask field, or with files alone, nothing changes.
    PostMessageW(page, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(
                     MakeDrop(CentreIn(page, Folders().Item(IDC_MASK)), {Wide(m_check)})),
                 0);
    PostMessageW(page, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(
                     MakeDrop(CentreIn(page, Folders().Item(IDC_CHECK_FOLDER)), {file})),
                 0);
    // Both drops are handled here, and neither may have an effect: the first has a folder but the
    // wrong field, the second the right field but no folder.
    PumpPending(*m_frame);
    EXPECT_EQ(TextOf(Folders().Item(IDC_MASK)), L"*.*");
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), L"C:\\");
    PostMessageW(page, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(
                     MakeDrop(CentreIn(page, Folders().Item(IDC_CHECK_FOLDER)), {Wide(m_check)})),
                 0);
    PumpPending(*m_frame);
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), Wide(m_check));
    // The dropped folder is the field's selected history entry.
    EXPECT_EQ(SendMessageW(Folders().Item(IDC_CHECK_FOLDER), CB_GETCURSEL, 0, 0), 0);
}

TEST_F(WindowTest, TheFolderBrowserCancelledChangesNothing) {
    Open();
    m_frame->GetDialogBar().m_sheet.SetActivePage(0);
    SetFocus(Folders().Item(IDC_BROWSE_SEARCH));
    std::vector<SeenDialog> seen;
    {
        // Without a path the watcher closes the browser without choosing a folder. Given one, as
        // in the next test, it picks that folder.
        CDialogWatcher watcher;
        // Enter on the button opens the browser for its field.
        PostMessageW(Folders().Item(IDC_BROWSE_SEARCH), WM_KEYDOWN, VK_RETURN, 0);
        // The browser is modal, so this call stays inside it until the watcher's thread has closed
        // it.
        PumpPending(*m_frame);
        seen = watcher.Seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    // The prompt is one of several texts in the browser's window and its position is not fixed, so
    // all of them are searched.
    bool titled = false;
    for (const std::wstring& text : seen[0].texts)
        titled = titled || text == L"Выберите папку:";
    EXPECT_TRUE(titled);
    EXPECT_EQ(TextOf(Folders().Item(IDC_SEARCH_FOLDER)), L"C:\\");
    // Cancelling gives the focus back to the button that opened the browser, which keeps keyboard
    // use going.
    EXPECT_EQ(GetFocus(), Folders().Item(IDC_BROWSE_SEARCH));
}

TEST_F(WindowTest, AFolderChosenInTheBrowserFillsItsField) {
    Open();
    m_frame->GetDialogBar().m_sheet.SetActivePage(0);
    {
        // The path makes the watcher choose this folder in the browser before closing it.
        CDialogWatcher watcher(Wide(m_check));
        SendMessageW(Folders().Item(IDC_BROWSE_CHECK), BM_CLICK, 0, 0);
        PumpPending(*m_frame);
        ASSERT_EQ(watcher.Seen().size(), 1u);
    }
    EXPECT_EQ(TextOf(Folders().Item(IDC_CHECK_FOLDER)), Wide(m_check));
    EXPECT_EQ(SendMessageW(Folders().Item(IDC_CHECK_FOLDER), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(TextOf(Folders().Item(IDC_SEARCH_FOLDER)), L"C:\\");
}

TEST_F(WindowTest, TheLogFileDialogCancelledChangesNothing) {
    Open();
    const std::wstring before = TextOf(Options().Item(IDC_LOG_FILE));
    SetFocus(Options().Item(IDC_BROWSE_LOG));
    {
        CDialogWatcher watcher;
        PostMessageW(Options().Item(IDC_BROWSE_LOG), WM_KEYDOWN, VK_RETURN, 0);
        PumpPending(*m_frame);
        EXPECT_EQ(watcher.Seen().size(), 1u);
    }
    EXPECT_EQ(TextOf(Options().Item(IDC_LOG_FILE)), before);
    // Enter on the button opened the dialog only: no run was started.
    EXPECT_TRUE(m_frame->IsRunIdle());
}

TEST_F(WindowTest, EnterInTheMaskFieldIsStart) {
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    Open(m_check, m_search);
    // A key typed in the mask goes to the edit field inside the combo box and not to the combo
    // box, so the test focuses and addresses that child.
    const HWND edit = GetWindow(Folders().Item(IDC_MASK), GW_CHILD); // the combo box's field
    SetFocus(edit);
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    PumpPending(*m_frame);
    ASSERT_TRUE(RunEnded());
    // Proves that Enter started a run: RunEnded would also hold if nothing had happened.
    EXPECT_TRUE(m_frame->GetDialogBar().IsSplitterVisible());
    EXPECT_EQ(m_frame->GetStatusBar().GetMessage(), ResourceText(IDS_FOUND_COUNT) + L"2");
}

// --- The external comparison program ---------------------------------------------------------

namespace {

// The argument logger built beside the tests.
std::wstring ArgumentLogProgram() {
    // The logger is looked for next to the running test. The cut after the last backslash keeps
    // that backslash, so the name can be appended directly.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"pv_win32_argument_log.exe";
}

// Both flags stand in the state and in the mask, so both are switched on and the other states stay
// as they are. Callers pump afterwards, before they look at the Compare button.
void Select(HWND list, int index) {
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

} // namespace

TEST_F(WindowTest, CompareHandsTheSelectedPairToTheProgramOfTheSettings) {
    // A program in a folder with a space, named in quotes; files whose names need quoting.
    m_tree.Folder("my tools");
    // A copy of the argument logger takes the part of the comparison program. It leaves its
    // arguments in a file named after itself with ".args" added, one on each line.
    const std::string program = m_tree.Path("my tools\\compare.exe");
    ASSERT_TRUE(CopyFileW(ArgumentLogProgram().c_str(), Wide(program).c_str(), FALSE));
    m_tree.File("check/Отчёт за год.txt", "report\n", 1700000000);
    m_tree.File("search/Отчёт за год.txt", "report\n", 1700000000);
    Settings("[Compare files]\r\nSaveResults=0\r\n[windiff]\r\nRun=\"" + program + "\" -q\r\n");
    Open(m_check, m_search);
    // Only the program's path is left of the Run value: the quotes and the "-q" are gone.
    EXPECT_EQ(m_frame->GetCompareTool(), program);
    // The mask keeps same.txt out, so row 0 of each list is the pair with the name that needs
    // quoting.
    SetField(IDC_MASK, "Отчёт*");
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    CPXDialogBar& bar = m_frame->GetDialogBar();
    ASSERT_EQ(bar.GetListPane(0).GetItemCount(), 1u);
    // Compare needs a selection on both sides.
    EXPECT_FALSE(IsWindowEnabled(Button(IDC_COMPARE)));
    Select(bar.GetListPane(0).GetSafeHwnd(), 0);
    PumpPending(*m_frame);
    // A selection on the left alone is not enough.
    EXPECT_FALSE(IsWindowEnabled(Button(IDC_COMPARE)));
    Select(bar.GetListPane(1).GetSafeHwnd(), 0);
    PumpPending(*m_frame);
    ASSERT_TRUE(IsWindowEnabled(Button(IDC_COMPARE)));
    Click(IDC_COMPARE);
    const std::string args = program + ".args";
    // The program runs as a process of its own, so its file appears some time after the click.
    ASSERT_TRUE(PumpUntil(*m_frame, [&] {
        return GetFileAttributesW(Wide(args).c_str()) != INVALID_FILE_ATTRIBUTES;
    }));
    // The first line is the program's own path, followed by the left and the right file. The "-q"
    // of the Run value is not among them.
    EXPECT_EQ(ReadFile(args), program + "\n" + m_check + "\\Отчёт за год.txt\n" + m_search +
                                  "\\Отчёт за год.txt\n");
}

// Each argument comes back whole when the system splits the command line again.
TEST(CompareProgram, QuotedArgumentsSurviveTheSystemsSplitting) {
    // The hard cases are backslashes before a quote, whether the quote is in the argument or
    // closes it. In a quoted "C:\folder with space\" the last backslash would escape the closing
    // quote if it were not doubled.
    const std::wstring cases[] = {L"plain",
                                  L"with space",
                                  L"",
                                  L"C:\\folder\\",
                                  L"C:\\folder with space\\",
                                  L"say \"hi\"",
                                  L"back\\\\\"slash",
                                  L"tab\there",
                                  L"Отчёт за год.txt"};
    for (const std::wstring& argument : cases) {
        // The system splits the first word by rules of its own, meant for a program name, so the
        // argument under test has to be the second.
        const std::wstring line = L"program.exe " + QuoteArgument(argument);
        int count = 0;
        wchar_t** words = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(words, nullptr);
        // Exactly two words: an empty argument left unquoted would give one, and an unquoted "with
        // space" would give three.
        EXPECT_EQ(count, 2) << Narrow(argument);
        if (count == 2) {
            EXPECT_EQ(std::wstring(words[1]), argument);
        }
        // CommandLineToArgvW returns the pointers and the strings in one block, so a single
        // LocalFree releases them all.
        LocalFree(words);
    }
}

TEST_F(WindowTest, ARunValueNamingNoProgramKeepsCompareDisabled) {
    Settings("[Compare files]\r\nSaveResults=0\r\n[windiff]\r\nRun=" + m_tree.Path("none.exe") +
             " -q\r\n");
    Open(m_check, m_search);
    // The file does not exist, so no tool is taken from the Run value.
    EXPECT_EQ(m_frame->GetCompareTool(), "");
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    Select(m_frame->GetDialogBar().GetListPane(0).GetSafeHwnd(), 0);
    Select(m_frame->GetDialogBar().GetListPane(1).GetSafeHwnd(), 0);
    PumpPending(*m_frame);
    // Both lists have a selection, so the missing program is the only reason left for the button
    // to be disabled.
    EXPECT_FALSE(IsWindowEnabled(Button(IDC_COMPARE)));
}

// --- Placement, split and columns ------------------------------------------------------------

TEST_F(WindowTest, PlacementSplitAndColumnsAreSavedAndRestored) {
    Settings("[Compare files]\r\nSaveResults=0\r\n");
    Open(m_check, m_search);
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    CPXDialogBar& bar = m_frame->GetDialogBar();
    const HWND left = bar.GetListPane(0).GetSafeHwnd();
    ListView_SetColumnWidth(left, 0, 123);
    ListView_SetColumnWidth(bar.GetListPane(1).GetSafeHwnd(), 1, 77);
    // The array lists columns by position: column 1 comes first, then column 0. That is why
    // ColumnNameIndex is saved as 1 and ColumnFolderIndex as 0 below.
    int order[] = {1, 0, 2, 3};
    ListView_SetColumnOrderArray(left, 4, order);
    // The splitter's bar dragged 40 pixels to the left with the mouse.
    RECT list{};
    GetWindowRect(left, &list);
    // The mouse messages go to the dialog bar, so the list's rectangle is needed in that window's
    // client coordinates.
    MapWindowPoints(nullptr, bar.GetSafeHwnd(), reinterpret_cast<POINT*>(&list), 2);
    // The middle of the splitter's bar, which begins at the right edge of the left list.
    const int barX = list.right + CListSplitter::kBarWidth / 2;
    const int barY = (list.top + list.bottom) / 2;
    SendMessageW(bar.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barX, barY));
    SendMessageW(bar.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(barX - 40, barY));
    SendMessageW(bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(barX - 40, barY));
    // The list loses exactly the 40 pixels of the drag, wherever on the bar it was grabbed.
    EXPECT_EQ(bar.GetSplitter().GetColumnWidth(0), list.right - list.left - 40);
    // Moved and made taller while restored, then maximized and closed.
    MoveWindow(m_frame->GetSafeHwnd(), 30, 40, 900, 600, TRUE);
    WINDOWPLACEMENT before{};
    // GetWindowPlacement fails unless the length is filled in first.
    before.length = sizeof before;
    GetWindowPlacement(m_frame->GetSafeHwnd(), &before);
    ShowWindow(m_frame->GetSafeHwnd(), SW_MAXIMIZE);
    PumpPending(*m_frame);
    // Read after maximizing, because the split changes with the window's width and the value at
    // closing is the one that is saved.
    const int leftWidth = bar.GetSplitter().GetColumnWidth(0);
    Close();
    EXPECT_EQ(IniValue("Window", "Left"), std::to_string(before.rcNormalPosition.left));
    EXPECT_EQ(IniValue("Window", "Bottom"), std::to_string(before.rcNormalPosition.bottom));
    // 3 is SW_SHOWMAXIMIZED. The saved rectangle is still the restored one, so un-maximizing in
    // the next session gives back the old size.
    EXPECT_EQ(IniValue("Window", "State"), "3");
    EXPECT_EQ(IniValue("Window", "LeftListWidth"), std::to_string(leftWidth));
    EXPECT_EQ(IniValue("Left list", "ColumnNameWidth"), "123");
    EXPECT_EQ(IniValue("Left list", "ColumnNameIndex"), "1");
    EXPECT_EQ(IniValue("Left list", "ColumnFolderIndex"), "0");
    EXPECT_EQ(IniValue("Right list", "ColumnFolderWidth"), "77");

    Open();
    EXPECT_TRUE(IsZoomed(m_frame->GetSafeHwnd()));
    WINDOWPLACEMENT after{};
    after.length = sizeof after;
    GetWindowPlacement(m_frame->GetSafeHwnd(), &after);
    EXPECT_EQ(after.rcNormalPosition.left, before.rcNormalPosition.left);
    EXPECT_EQ(after.rcNormalPosition.top, before.rcNormalPosition.top);
    // The bottom edge is left out: the window opens collapsed and then does not take the saved
    // height, as TheCollapsedWindowKeepsItsHeight checks.
    EXPECT_EQ(after.rcNormalPosition.right, before.rcNormalPosition.right);
    CPXDialogBar& again = m_frame->GetDialogBar();
    EXPECT_EQ(ListView_GetColumnWidth(again.GetListPane(0).GetSafeHwnd(), 0), 123);
    EXPECT_EQ(ListView_GetColumnWidth(again.GetListPane(1).GetSafeHwnd(), 1), 77);
    int restored[4] = {};
    ListView_GetColumnOrderArray(again.GetListPane(0).GetSafeHwnd(), 4, restored);
    EXPECT_EQ(restored[0], 1);
    EXPECT_EQ(restored[1], 0);
    // This frame was opened without folder arguments, and the lists are laid out only once a run
    // expands the window.
    SetField(IDC_CHECK_FOLDER, m_check);
    SetField(IDC_SEARCH_FOLDER, m_search);
    Click(IDC_START);
    ASSERT_TRUE(RunEnded());
    // The lists open with the saved split, then keep its share.
    EXPECT_EQ(again.GetSplitter().GetColumnWidth(0), leftWidth);
}

TEST_F(WindowTest, AWindowClosedMinimizedComesBackRestored) {
    Open();
    ShowWindow(m_frame->GetSafeHwnd(), SW_MINIMIZE);
    PumpPending(*m_frame);
    Close();
    // 1 is SW_SHOWNORMAL: being minimized is not remembered, so the next session does not start as
    // an icon.
    EXPECT_EQ(IniValue("Window", "State"), "1");
    // Never laid out with the lists: no split is written, the columns are.
    EXPECT_EQ(IniValue("Window", "LeftListWidth"), "<missing>");
    EXPECT_NE(IniValue("Left list", "ColumnNameWidth"), "<missing>");
    Open();
    EXPECT_FALSE(IsIconic(m_frame->GetSafeHwnd()));
    EXPECT_FALSE(IsZoomed(m_frame->GetSafeHwnd()));
}

TEST_F(WindowTest, TheCollapsedWindowKeepsItsHeight) {
    Settings("[Window]\r\nLeft=10\r\nTop=20\r\nRight=1000\r\nBottom=900\r\nState=1\r\n");
    Open();
    RECT window{};
    GetWindowRect(m_frame->GetSafeHwnd(), &window);
    EXPECT_EQ(window.left, 10);
    // Right 1000 less left 10. The saved height, 900 less 20 = 880, is the part that is not
    // applied.
    EXPECT_EQ(window.right - window.left, 990);
    // A saved taller height does not apply while only the panel is shown.
    EXPECT_EQ(window.bottom - window.top, m_frame->GetMinTrackHeight());
    MINMAXINFO limits{};
    SendMessageW(m_frame->GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, m_frame->GetMinTrackWidth());
    // The greatest height equals the smallest, so the collapsed window can be made wider but not
    // taller.
    EXPECT_EQ(limits.ptMaxTrackSize.y, m_frame->GetMinTrackHeight());
}
