// The Win32 window's candidate panel, folder view and export, as real windows under wine on a
// virtual display: real runs of the engine on temp trees fill real result lists, real list
// messages select items, and what the windows show is held against pairview-cli run on the
// same trees.

#include "CliProcess.h"
#include "EngineTestSupport.h"
#include "TempTree.h"

#include "report/ResultsExportText.h"
#include "settings/platform/windows/WideText.h"
#include "win32/insight/ListInsight.h"
#include "win32/insight/ResultsExport.h"
#include "win32/lists/FileListView.h"
#include "win32/res/ResourceIds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

// After <windows.h>, whose macros of these names it takes back.
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr time_t kDate = 1700000000;

// Holds a file open the way most Windows programs do: sharing nothing with anyone.
class Locked {
public:
    explicit Locked(const std::string& path) {
        h = CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr);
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

// A top-level window holding the two result lists, as the frame does; the lists' notifications
// go to the insight as the frame passes them on.
class CTestFrame {
public:
    CTestFrame() {
        static const bool registered = [] {
            INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
            InitCommonControlsEx(&controls);
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &CTestFrame::Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"PairviewInsightTest";
            return RegisterClassExW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        // The frame's menu as the resource script has it: "Файл" with Exit after a separator,
        // "Правка", "Вид".
        menu = CreateMenu();
        const HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 1, L"Открыть содер&жащую объект папку");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_STRING, 2, L"&Закрыть");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&Файл");
        const HMENU edit = CreatePopupMenu();
        AppendMenuW(edit, MF_STRING, 3, L"&Копировать\tCtrl+C");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"&Правка");
        const HMENU view = CreatePopupMenu();
        AppendMenuW(view, MF_STRING, 4, L"Только &файлы");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&Вид");
        hwnd = CreateWindowExW(0, L"PairviewInsightTest", L"Pairview", WS_OVERLAPPEDWINDOW, 0, 0,
                               900, 600, nullptr, menu, GetModuleHandleW(nullptr), this);
        EXPECT_NE(hwnd, nullptr);
        for (int side = 0; side < 2; ++side)
            EXPECT_TRUE(lists[side].Create(hwnd, 2001 + side));
        insight = std::make_unique<CListInsight>(lists[0], lists[1]);
        EXPECT_TRUE(insight->Create(hwnd, nullptr));
        RECT client{};
        GetClientRect(hwnd, &client);
        listsArea = insight->PlacePanel(client, true);
    }
    ~CTestFrame() {
        insight.reset();
        DestroyWindow(hwnd);
    }

    // A real run of the engine on the two roots, its results in the lists (each side's root
    // in front of its folders, as the frame adds them), its end handed to the insight.
    void Run(const RunOptions& options, const std::string& check, const std::string& search) {
        CCompareEngine engine;
        run = RunKeepingSnapshot(engine, options, check, search);
        std::vector<const FileRecord*> sides[2];
        for (const ResultItem& item : run.results)
            sides[item.wParam == kResultLeft ? 0 : 1].push_back(item.record.get());
        insight->OnListsCleared();
        for (int side = 0; side < 2; ++side) {
            lists[side].DeleteAllItems();
            lists[side].AddFileRecords(sides[side], (side == 0 ? check : search) + "\\");
            lists[side].ShowAllItems();
        }
        insight->OnRunEnded(run.outcome);
    }

    // Selects item `row` of list `side` alone, through the list's own messages.
    void Select(int side, std::size_t row) {
        const HWND view = lists[side].GetSafeHwnd();
        ListView_SetItemState(view, -1, 0, LVIS_SELECTED);
        ListView_SetItemState(view, static_cast<int>(row), LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        Pump();
    }

    std::size_t RowOf(int side, const std::string& name) const {
        for (std::size_t row = 0; row < lists[side].GetItemCount(); ++row)
            if (lists[side].GetRecord(row).name == name)
                return row;
        ADD_FAILURE() << "no " << name << " in list " << side;
        return 0;
    }

    // Handles messages until `done` says so; false when it has not after a generous while.
    template <typename Done> static bool PumpUntil(Done done) {
        for (int waited = 0; waited < 20000; waited += 20) {
            Pump();
            if (done())
                return true;
            Sleep(20);
        }
        return false;
    }

    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    HWND hwnd = nullptr;
    HMENU menu = nullptr;
    CFileListView lists[2];
    std::unique_ptr<CListInsight> insight;
    CompletedRun run;
    RECT listsArea{}; ///< what the panel left of the client area at the last layout

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<CTestFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // The panel takes its height from below the lists, as in the frame.
        if (message == WM_SIZE && self != nullptr && self->insight) {
            const RECT area{0, 0, LOWORD(lParam), HIWORD(lParam)};
            self->listsArea = self->insight->PlacePanel(area, true);
            return 0;
        }
        if (message == WM_NOTIFY && self != nullptr) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            LRESULT result = 0;
            for (CFileListView& list : self->lists)
                if (list.OnNotify(header, result))
                    return result;
            if (self->insight)
                self->insight->OnListNotify(header);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

std::string Utf8(const std::wstring& text) {
    return Utf8Text(text);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(WidePath(path).c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RunOptions ByContent(bool matchMode) {
    RunOptions options;
    options.matchMode = matchMode;
    options.byContent = true;
    return options;
}

// What the test types into the save dialog the export opens: the file type (1-based, as the
// dialog counts them) and the name, then Save. Answered from a thread timer, which the dialog's
// own message loop runs.
struct SaveAnswer {
    int fileType = 1;
    std::wstring name;
    bool answered = false;
};
SaveAnswer* g_pSaveAnswer = nullptr;

HWND FindSaveDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(hwnd, name, 16);
            if (std::wstring(name) != L"#32770" || !IsWindowVisible(hwnd))
                return TRUE;
            *reinterpret_cast<HWND*>(data) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK AnswerSaveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = FindSaveDialog();
    if (dialog == nullptr || g_pSaveAnswer == nullptr)
        return;
    KillTimer(nullptr, timer);
    constexpr int kFileTypes = 0x470; // cmb1
    constexpr int kFileName = 0x47c;  // cmb13
    const HWND types = GetDlgItem(dialog, kFileTypes);
    SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(g_pSaveAnswer->fileType - 1), 0);
    // As a choice made with the mouse: the selection changes, then is confirmed.
    for (const WORD code : {WORD{CBN_SELCHANGE}, WORD{CBN_SELENDOK}})
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypes, code),
                     reinterpret_cast<LPARAM>(types));
    SetDlgItemTextW(dialog, kFileName, g_pSaveAnswer->name.c_str());
    g_pSaveAnswer->answered = true;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

} // namespace

// Selecting a result shows one row per file of its name on the other side, in the name order of
// their paths, with the outcome of each criterion; the first that passes decides (bold), and a
// double-click on it selects it in the other list. The insight's menu items join the frame's.
TEST(InsightWindow, TheCandidatePanelShowsTheCandidatesOfTheSelectedResult) {
    TempTree t;
    t.File("check/docs/report.odt", "the report", kDate);
    t.File("search/report.odt", "the rep0rt", kDate);
    t.File("search/backup/report.odt", "the report", kDate);
    t.File("search/copy/report.odt", "a longer report", kDate);
    t.File("search/old/report.odt", "the report", kDate + 3600);
    t.File("check/same.txt", "same", kDate);
    t.File("search/same.txt", "same", kDate);
    CTestFrame frame;
    RunOptions options;
    options.bySize = true;
    options.byDate = true;
    options.byContent = true;
    frame.Run(options, t.Path("check"), t.Path("search"));
    ASSERT_NE(frame.run.outcome.snapshot, nullptr);
    CCandidatePanel& panel = frame.insight->Panel();
    EXPECT_EQ(Utf8(panel.GetTitle()), "Выделите один файл, чтобы увидеть его кандидатов");

    frame.Select(0, frame.RowOf(0, "report.odt"));
    frame.insight->RefreshPanelNow();
    const std::string searchRoot = t.Path("search") + "\\";
    EXPECT_EQ(Utf8(panel.GetTitle()), "Кандидаты для " + t.Path("check") + "\\docs\\report.odt");
    struct Row {
        std::string verdict, folder, date, size, content;
    };
    const std::vector<Row> expected = {
        {"совпадает, решает", searchRoot + "backup\\", "совпадает", "совпадает", "совпадает"},
        {"не совпадает", searchRoot + "copy\\", "совпадает", "больше", "не сравнивалось"},
        {"не совпадает", searchRoot + "old\\", "новее", "совпадает", "не сравнивалось"},
        {"не совпадает", searchRoot, "совпадает", "совпадает", "различается"},
    };
    ASSERT_EQ(panel.GetRowCount(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Utf8(panel.GetCellText(row, CCandidatePanel::ColVerdict)), expected[row].verdict);
        EXPECT_EQ(Utf8(panel.GetCellText(row, CCandidatePanel::ColFolder)), expected[row].folder);
        EXPECT_EQ(Utf8(panel.GetCellText(row, CCandidatePanel::ColDate)), expected[row].date);
        EXPECT_EQ(Utf8(panel.GetCellText(row, CCandidatePanel::ColSizeOutcome)),
                  expected[row].size);
        EXPECT_EQ(Utf8(panel.GetCellText(row, CCandidatePanel::ColContent)), expected[row].content);
    }
    EXPECT_EQ(panel.GetDecidingRow(), 0);
    EXPECT_EQ(ListView_GetItemCount(panel.GetList()), 4);

    // A header click sorts by the content outcome; the deciding row follows its row.
    panel.SortByColumn(CCandidatePanel::ColContent, true);
    EXPECT_EQ(Utf8(panel.GetCellText(0, CCandidatePanel::ColContent)), "не сравнивалось");
    EXPECT_EQ(Utf8(panel.GetCellText(3, CCandidatePanel::ColVerdict)), "совпадает, решает");
    EXPECT_EQ(panel.GetDecidingRow(), 3);

    // Double-click on the deciding candidate selects it in the right list.
    panel.ActivateRow(3);
    const std::vector<std::size_t> selected = SelectedRows(frame.lists[1]);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(frame.lists[1].GetItemPath(selected[0]), searchRoot + "backup\\report.odt");

    // Nothing selected: the panel follows the list's own notification once the selection
    // has been quiet for a moment. Then two items: nothing to inspect either.
    ListView_SetItemState(frame.lists[1].GetSafeHwnd(), -1, 0, LVIS_SELECTED);
    const std::string selectOne = "Выделите один файл, чтобы увидеть его кандидатов";
    EXPECT_TRUE(CTestFrame::PumpUntil([&] { return Utf8(panel.GetTitle()) == selectOne; }));
    ListView_SetItemState(frame.lists[1].GetSafeHwnd(), -1, LVIS_SELECTED, LVIS_SELECTED);
    CTestFrame::Pump();
    frame.insight->RefreshPanelNow();
    EXPECT_EQ(Utf8(panel.GetTitle()), "Выделите один файл, чтобы увидеть его кандидатов");
    EXPECT_EQ(panel.GetRowCount(), 0u);

    // "Экспорт результатов..." between separators before "Закрыть", the panel's and the folder
    // view's items at the end of "Вид" after a separator; no menu of its own.
    EXPECT_EQ(GetMenuItemCount(frame.menu), 3);
    wchar_t text[64] = {};
    const HMENU file = GetSubMenu(frame.menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    GetMenuStringW(file, 2, text, 64, MF_BYPOSITION);
    EXPECT_EQ(Utf8(text), "&Экспорт результатов...");
    EXPECT_EQ(GetMenuItemID(file, 2), static_cast<UINT>(ID_FILE_EXPORT));
    EXPECT_EQ(GetMenuItemID(file, 4), 2u);
    const HMENU view = GetSubMenu(frame.menu, 2);
    ASSERT_EQ(GetMenuItemCount(view), 5);
    EXPECT_EQ(GetMenuItemID(view, 0), 4u);
    EXPECT_EQ(GetMenuItemID(view, 2), static_cast<UINT>(ID_VIEW_CANDIDATES));
    EXPECT_EQ(GetMenuItemID(view, 3), static_cast<UINT>(ID_VIEW_FOLDERS));
    EXPECT_EQ(GetMenuItemID(view, 4), static_cast<UINT>(ID_VIEW_WHOLE_LEFT));
}

// A file of another name with the same bytes, found as a renamed copy, is the last candidate
// and the deciding one, named by its whole path; a file held open without sharing fails the
// content criterion with the system's reason.
TEST(InsightWindow, TheCandidatePanelNamesARenamedCopyAndAFileNotRead) {
    TempTree t;
    t.File("camera/DCIM/IMG_0001.jpg", "picture bytes", kDate);
    t.File("archive/2019/photo.jpg", "picture bytes", kDate);
    t.File("archive/IMG_0001.jpg", "other bytes!!", kDate);
    t.File("camera/held.txt", "held", kDate);
    t.File("archive/held.txt", "held", kDate);
    const Locked lock(t.Path("archive/held.txt"));
    ASSERT_TRUE(lock.ok());
    CTestFrame frame;
    RunOptions options;
    options.bySize = true;
    options.byContent = true;
    options.findRenamed = true;
    frame.Run(options, t.Path("camera"), t.Path("archive"));
    CCandidatePanel& panel = frame.insight->Panel();

    frame.Select(0, frame.RowOf(0, "IMG_0001.jpg"));
    frame.insight->RefreshPanelNow();
    // In the name order of the paths, the copy's (2019\\photo.jpg) first.
    ASSERT_EQ(panel.GetRowCount(), 2u);
    EXPECT_EQ(Utf8(panel.GetCellText(0, CCandidatePanel::ColVerdict)),
              "совпадает, решает: переименованная копия");
    EXPECT_EQ(Utf8(panel.GetCellText(0, CCandidatePanel::ColFolder)),
              t.Path("archive") + "\\2019\\photo.jpg");
    EXPECT_EQ(Utf8(panel.GetCellText(0, CCandidatePanel::ColContent)), "совпадает");
    EXPECT_EQ(Utf8(panel.GetCellText(1, CCandidatePanel::ColVerdict)), "не совпадает");
    EXPECT_EQ(Utf8(panel.GetCellText(1, CCandidatePanel::ColFolder)), t.Path("archive") + "\\");
    EXPECT_EQ(Utf8(panel.GetCellText(1, CCandidatePanel::ColContent)), "различается");
    EXPECT_EQ(panel.GetDecidingRow(), 0);

    // In match mode the held file is not listed; differ mode lists it.
    frame.Run(ByContent(false), t.Path("camera"), t.Path("archive"));
    frame.Select(0, frame.RowOf(0, "held.txt"));
    frame.insight->RefreshPanelNow();
    ASSERT_EQ(panel.GetRowCount(), 1u);
    EXPECT_EQ(Utf8(panel.GetCellText(0, CCandidatePanel::ColVerdict)), "не совпадает");
    const std::string content = Utf8(panel.GetCellText(0, CCandidatePanel::ColContent));
    EXPECT_EQ(content.rfind("не прочитано: ", 0), 0u) << content;
    EXPECT_GT(content.size(), std::string("не прочитано: ").size()) << content;
}

// The folder view holds the same folders, counts and percentages as pairview-cli --folders,
// with the unread marker where a file could not be read, and so does "Только верхние папки"
// against --top; its marks follow the percentages.
TEST(InsightWindow, TheFolderViewListsWhatTheCliFoldersPrints) {
    TempTree t;
    t.File("check/a.txt", "a", kDate);
    t.File("check/2023/trip/b.txt", "b", kDate);
    t.File("check/2023/trip/c.txt", "c", kDate);
    t.File("check/docs/d.txt", "d", kDate);
    t.File("check/scans/e.txt", "e", kDate);
    t.File("check/held/f.txt", "f", kDate);
    t.File("check/held/g.txt", "g", kDate);
    t.File("search/a.txt", "a", kDate);
    t.File("search/photos/trip/b.txt", "b", kDate);
    t.File("search/c.txt", "c", kDate);
    t.File("search/d.txt", "d", kDate);
    t.File("search/e.txt", "E", kDate);
    t.File("search/f.txt", "f", kDate);
    t.File("search/g.txt", "g", kDate);
    const Locked lock(t.Path("check/held/g.txt"));
    ASSERT_TRUE(lock.ok());
    const TempTree scratch;
    for (const bool top : {false, true}) {
        SCOPED_TRACE(top ? "--top" : "all folders");
        CTestFrame frame;
        frame.Run(ByContent(true), t.Path("check"), t.Path("search"));
        CFolderCoverageView& view = frame.insight->FolderView();
        view.SetTopFoldersOnly(top);
        view.ExpandAll();
        std::vector<std::string> args = {"--by", "content", "--folders-only"};
        if (top)
            args.push_back("--top");
        args.push_back(t.Path("check"));
        args.push_back(t.Path("search"));
        const CliOutcome cli = RunCli(args, scratch.Root());
        EXPECT_EQ(cli.status, 2) << cli.err; // the held file could not be read
        // "covered/total<tab>percent[? (N unread)]<tab>folder" for each folder, in the order
        // the view shows them when sorted by depth.
        std::set<std::string> fromCli;
        for (const std::string& line : Lines(cli.out))
            fromCli.insert(line);
        std::set<std::string> fromView;
        bool sawUnread = false;
        for (std::size_t row = 0; row < view.GetRowCount(); ++row) {
            const std::string percent =
                Utf8(view.GetCellText(row, CFolderCoverageView::ColPercent));
            const bool unread = percent.back() == '?';
            const std::string number = percent.substr(0, percent.find(' '));
            const std::string folder = view.GetRowFolder(row);
            std::size_t unreadCount = 0;
            for (const FolderCoverage& f : frame.insight->Folders())
                if (f.folder == folder)
                    unreadCount = f.unread;
            EXPECT_EQ(unread, view.GetRowMark(row) == CoverageMark::Unread) << percent;
            if (!unread && number == "100") {
                EXPECT_EQ(view.GetRowMark(row), CoverageMark::All) << folder;
            }
            if (!unread && number == "0") {
                EXPECT_EQ(view.GetRowMark(row), CoverageMark::Nothing) << folder;
            }
            sawUnread = sawUnread || unread;
            fromView.insert(Utf8(view.GetCellText(row, CFolderCoverageView::ColCovered)) + "/" +
                            Utf8(view.GetCellText(row, CFolderCoverageView::ColFiles)) + "\t" +
                            number +
                            (unread ? "? (" + std::to_string(unreadCount) + " unread)" : "") +
                            "\t" + t.Path("check") + "\\" + folder);
        }
        EXPECT_TRUE(sawUnread);
        EXPECT_EQ(fromView, fromCli);
        // Sorted by the percentage, highest first: within each folder its subfolders follow
        // that order, each still right below its parent.
        view.SortByColumn(CFolderCoverageView::ColPercent, false);
        for (std::size_t row = 1; row < view.GetRowCount(); ++row) {
            const int indent = view.GetRowIndent(row);
            EXPECT_LE(indent, view.GetRowIndent(row - 1) + 1);
            for (std::size_t before = row; before-- > 0 && view.GetRowIndent(before) >= indent;) {
                if (view.GetRowIndent(before) != indent)
                    continue;
                EXPECT_GE(
                    std::stoi(Utf8(view.GetCellText(before, CFolderCoverageView::ColPercent))),
                    std::stoi(Utf8(view.GetCellText(row, CFolderCoverageView::ColPercent))))
                    << view.GetRowFolder(before) << " before " << view.GetRowFolder(row);
                break;
            }
        }
        view.SortByColumn(CFolderCoverageView::ColFolder, true);
        // Parents come before their subfolders, which are indented below them.
        for (std::size_t row = 1; row < view.GetRowCount(); ++row) {
            const std::string& folder = view.GetRowFolder(row);
            if (!top && folder.find('\\') != folder.size() - 1) {
                EXPECT_GT(view.GetRowIndent(row), 1) << folder;
            }
        }
    }
}

// Double-click on a folder in the folder view leaves only its files in the left list; "Весь
// левый список" brings the others back, in their order.
TEST(InsightWindow, TheFolderViewFiltersTheLeftList) {
    TempTree t;
    for (const char* name : {"a.txt", "sub/b.txt", "sub/deep/c.txt", "other/d.txt"}) {
        t.File(std::string("check/") + name, name, kDate);
        t.File(std::string("search/") + name, name, kDate);
    }
    for (const char* folder : {"sub", "sub/deep", "other"}) {
        t.Time(std::string("check/") + folder, kDate);
        t.Time(std::string("search/") + folder, kDate);
    }
    CTestFrame frame;
    frame.Run(ByContent(true), t.Path("check"), t.Path("search"));
    std::vector<std::string> before;
    for (std::size_t row = 0; row < frame.lists[0].GetItemCount(); ++row)
        before.push_back(frame.lists[0].GetItemPath(row));
    CFolderCoverageView& view = frame.insight->FolderView();
    std::size_t sub = view.GetRowCount();
    for (std::size_t row = 0; row < view.GetRowCount(); ++row)
        if (view.GetRowFolder(row) == "sub\\")
            sub = row;
    ASSERT_LT(sub, view.GetRowCount());
    // The top level is open, deeper levels closed: Right opens the focused folder, Left
    // closes it again.
    auto shown = [&view](const std::string& folder) {
        for (std::size_t row = 0; row < view.GetRowCount(); ++row)
            if (view.GetRowFolder(row) == folder)
                return true;
        return false;
    };
    EXPECT_TRUE(view.HasSubfolders(sub));
    EXPECT_FALSE(shown("sub\\deep\\"));
    const HWND table = view.GetList();
    frame.insight->ShowFolderView();
    ListView_SetItemState(table, static_cast<int>(sub), LVIS_FOCUSED | LVIS_SELECTED,
                          LVIS_FOCUSED | LVIS_SELECTED);
    SendMessageW(table, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(shown("sub\\deep\\"));
    EXPECT_EQ(Utf8(view.GetCellText(sub + 1, CFolderCoverageView::ColFolder)), "deep");
    SendMessageW(table, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_FALSE(shown("sub\\deep\\"));
    // Enter on the focused row does what a double-click does.
    ListView_SetItemState(table, static_cast<int>(sub), LVIS_FOCUSED | LVIS_SELECTED,
                          LVIS_FOCUSED | LVIS_SELECTED);
    SendMessageW(table, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(frame.insight->IsLeftFiltered());
    const std::string root = t.Path("check") + "\\";
    std::set<std::string> files;
    for (std::size_t row = 0; row < frame.lists[0].GetItemCount(); ++row) {
        const std::string path = frame.lists[0].GetItemPath(row);
        EXPECT_EQ(path.rfind(root + "sub\\", 0), 0u) << path;
        if (!frame.lists[0].GetRecord(row).isFolder)
            files.insert(frame.lists[0].GetRecord(row).name);
    }
    EXPECT_EQ(files, (std::set<std::string>{"b.txt", "c.txt"}));
    // Tab goes from the table to the next control, Esc closes the view, through the frame's
    // message loop as the program runs it; "Весь левый список" brings the whole list back.
    auto press = [&frame](HWND to, WPARAM key) {
        MSG message{to, WM_KEYDOWN, key, 0, GetTickCount(), {}};
        if (!frame.insight->PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    };
    SetFocus(table);
    press(table, VK_TAB);
    EXPECT_NE(GetFocus(), table);
    EXPECT_TRUE(IsChild(view.GetSafeHwnd(), GetFocus()));
    press(GetFocus(), VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(view.GetSafeHwnd()));
    frame.insight->OnCommand(ID_VIEW_WHOLE_LEFT);
    EXPECT_FALSE(frame.insight->IsLeftFiltered());
    std::vector<std::string> after;
    for (std::size_t row = 0; row < frame.lists[0].GetItemCount(); ++row)
        after.push_back(frame.lists[0].GetItemPath(row));
    std::vector<std::string> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, sortedBefore);
}

// The export of both lists writes the records pairview-cli writes in the same format: CSV with
// its header, JSON Lines, and JSON as one array of the same objects; with a selection, only the
// selected items.
TEST(InsightWindow, TheExportWritesTheRecordsOfTheCli) {
    TempTree t;
    t.File("check/same.txt", "same", kDate);
    t.File("search/same.txt", "same", kDate);
    t.File("check/Отчёт, итог.txt", "годовой", kDate);
    t.File("search/deep/Отчёт, итог.txt", "годовой", kDate);
    t.File("check/only-left.txt", "alone", kDate);
    CTestFrame frame;
    frame.Run(ByContent(true), t.Path("check"), t.Path("search"));
    const TempTree scratch;
    struct Case {
        ExportFormat format;
        const char* cliFormat;
    };
    for (const Case& c : {Case{ExportFormat::Csv, "csv"}, Case{ExportFormat::JsonLines, "json"},
                          Case{ExportFormat::Json, "json"}}) {
        SCOPED_TRACE(ExportSuffix(c.format));
        const std::string path = scratch.Path(std::string("results.") + ExportSuffix(c.format));
        std::wstring error;
        ASSERT_TRUE(WriteResultsExport(
            path, BuildResultsExport(c.format, frame.lists[0], frame.lists[1], false), error))
            << Utf8(error);
        std::vector<std::string> written = Lines(ReadWhole(path));
        const CliOutcome cli =
            RunCli({"--by", "content", "--format", c.cliFormat, t.Path("check"), t.Path("search")},
                   scratch.Root());
        ASSERT_EQ(cli.status, 1) << cli.err; // something reported
        std::vector<std::string> records = Lines(cli.out);
        ASSERT_FALSE(records.empty());
        if (c.format == ExportFormat::Csv) {
            EXPECT_EQ(written.front(), records.front()); // the header
        } else if (c.format == ExportFormat::Json) {
            ASSERT_GE(written.size(), 2u);
            EXPECT_EQ(written.front(), "[");
            EXPECT_EQ(written.back(), "]");
            written = std::vector<std::string>(written.begin() + 1, written.end() - 1);
            for (std::size_t i = 0; i + 1 < written.size(); ++i) {
                EXPECT_EQ(written[i].back(), ',');
                written[i].pop_back();
            }
        }
        std::sort(written.begin(), written.end());
        std::sort(records.begin(), records.end());
        EXPECT_EQ(written, records);
    }

    // One item selected in the right list: only its record.
    const std::size_t row = frame.RowOf(1, "same.txt");
    frame.Select(1, row);
    const std::string text =
        BuildResultsExport(ExportFormat::Csv, frame.lists[0], frame.lists[1], true);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[1].rfind("right,file," + t.Path("search") + "\\same.txt,4,", 0), 0u)
        << lines[1];

    // A list whose window is gone (the frame closing, a refresh still due) has no selection;
    // its view answering 0 to every question must not read as row 0 again and again.
    DestroyWindow(frame.lists[1].GetSafeHwnd());
    EXPECT_TRUE(SelectedRows(frame.lists[1]).empty());

    // A folder that does not exist: nothing written, the system's reason.
    std::wstring error;
    EXPECT_FALSE(WriteResultsExport(scratch.Path("missing/results.csv"), text, error));
    EXPECT_FALSE(error.empty());
}

// "Экспорт результатов...": the save dialog opens in the folder of the last export; the file
// type chosen gives the format and the suffix of a name typed without one, a suffix typed
// decides over the file type; the folder is remembered in the settings file.
TEST(InsightWindow, TheExportCommandAsksForTheFileAndRemembersItsFolder) {
    TempTree t;
    t.File("check/same.txt", "same", kDate);
    t.File("search/same.txt", "same", kDate);
    const TempTree scratch;
    SetProfileFileName(scratch.Path("pairview.INI"));
    scratch.Folder("exports");
    scratch.Folder("elsewhere");
    const std::string exports = scratch.Path("exports");
    const std::string elsewhere = scratch.Path("elsewhere");
    WriteProfileString(Ini::Export::kSection, Ini::Export::kFolder, exports);
    CTestFrame frame;
    frame.Run(ByContent(true), t.Path("check"), t.Path("search"));
    struct Case {
        int fileType;
        std::wstring typed; // a name goes to the folder the dialog opened in
        std::string written;
        const char* firstLine;
        std::string remembered;
    };
    const Case cases[] = {
        {2, L"out", exports + "\\out.json", "[", exports},
        {1, L"lines.jsonl", exports + "\\lines.jsonl", "{", exports},
        {1, WideText(elsewhere) + L"\\table", elsewhere + "\\table.csv",
         "side,kind,path,size,modified", elsewhere},
        {3, L"again", elsewhere + "\\again.jsonl", "{", elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        SaveAnswer answer;
        answer.fileType = c.fileType;
        answer.name = c.typed;
        g_pSaveAnswer = &answer;
        const UINT_PTR timer = SetTimer(nullptr, 0, 200, &AnswerSaveDialog);
        frame.insight->OnCommand(ID_FILE_EXPORT);
        KillTimer(nullptr, timer);
        g_pSaveAnswer = nullptr;
        EXPECT_TRUE(answer.answered);
        const std::vector<std::string> lines = Lines(ReadWhole(c.written));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().substr(0, std::string(c.firstLine).size()), c.firstLine);
        EXPECT_EQ(GetProfileString(Ini::Export::kSection, Ini::Export::kFolder, ""), c.remembered);
    }
    SetProfileFileName(std::string());
}

// "Вид → Панель кандидатов" hides and shows the panel below the lists, a drag of its top edge
// changes its height, and both are kept in the settings file for the next start.
TEST(InsightWindow, TheCandidatePanelIsShownAndSizedAsTheSettingsFileKeepsIt) {
    const TempTree scratch;
    SetProfileFileName(scratch.Path("pairview.INI"));
    {
        CTestFrame frame;
        const HWND panel = frame.insight->Panel().GetSafeHwnd();
        RECT client{};
        GetClientRect(frame.hwnd, &client);
        RECT shown{};
        GetWindowRect(panel, &shown);
        const int height = shown.bottom - shown.top;
        EXPECT_EQ(frame.listsArea.bottom, client.bottom - height);

        // The grip: pressed at the top edge, dragged 40 pixels up, released.
        SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 2));
        SendMessageW(panel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, -38));
        // The pointer stays where the move left it: at the top edge of the panel, which has moved.
        SendMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(10, 2));
        RECT dragged{};
        GetWindowRect(panel, &dragged);
        EXPECT_EQ(dragged.bottom - dragged.top, height + 40);
        EXPECT_EQ(frame.listsArea.bottom, client.bottom - height - 40);
        EXPECT_EQ(GetProfileInt(Ini::Window::kSection, Ini::Window::kCandidatePanelHeight, 0),
                  height + 40);

        frame.insight->OnCommand(ID_VIEW_CANDIDATES);
        EXPECT_FALSE(frame.insight->IsPanelWanted());
        EXPECT_EQ(frame.listsArea.bottom, client.bottom); // the lists take the room again
        EXPECT_EQ(GetProfileInt(Ini::Window::kSection, Ini::Window::kCandidatePanel, 1), 0);
    }
    {
        // The next start keeps both.
        CTestFrame frame;
        EXPECT_FALSE(frame.insight->IsPanelWanted());
        frame.insight->OnCommand(ID_VIEW_CANDIDATES);
        RECT shown{};
        GetWindowRect(frame.insight->Panel().GetSafeHwnd(), &shown);
        EXPECT_GT(shown.bottom - shown.top, 0);
        RECT client{};
        GetClientRect(frame.hwnd, &client);
        EXPECT_EQ(frame.listsArea.bottom, client.bottom - (shown.bottom - shown.top));
        EXPECT_EQ(GetProfileInt(Ini::Window::kSection, Ini::Window::kCandidatePanel, 0), 1);
    }
    SetProfileFileName(std::string());
}
