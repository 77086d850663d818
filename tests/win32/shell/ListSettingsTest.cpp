// The Win32 lists' column settings in a real settings file, and the external comparison
// program of Compare (this test program itself, started with the words of the setting and the
// two selected files, writes down what it got).
#include "ShellTestSupport.h"

#include "settings/platform/windows/WideText.h"
#include "win32/lists/ListCommands.h"
#include "win32/shell/CompareProgram.h"

#include <commctrl.h>

#include <gtest/gtest.h>

// After the system's headers: the store drops their macros.
#include "settings/ProfileStore.h"

namespace {

std::wstring ProgramPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::vector<int> OrderOf(const CFileListView& list) {
    int order[CFileListView::ColumnCount] = {};
    ListView_GetColumnOrderArray(list.GetSafeHwnd(), CFileListView::ColumnCount, order);
    return std::vector<int>(order, order + CFileListView::ColumnCount);
}

} // namespace

TEST(ListSettings, ColumnWidthsAndOrderComeBackAndTheViewStays) {
    TempTree tree("columns");
    SetProfileFileName(tree.Root() + "pairview.INI");
    ListHost host;
    CFileListView& saved = host.lists[0];
    ASSERT_EQ(ListView_GetColumnWidth(saved.GetSafeHwnd(), 0), 120);
    ListView_SetColumnWidth(saved.GetSafeHwnd(), 1, 233);
    ListView_SetColumnWidth(saved.GetSafeHwnd(), 4, 77);
    int order[] = {1, 0, 2, 4, 3};
    ListView_SetColumnOrderArray(saved.GetSafeHwnd(), 5, order);
    saved.SetViewMode(CFileListView::ModeIcon);
    SaveListColumns(host.lists);
    EXPECT_EQ(saved.GetViewMode(), CFileListView::ModeIcon);
    EXPECT_EQ(GetProfileInt("Left list", "ColumnFolderWidth", -1), 233);
    EXPECT_EQ(GetProfileInt("Left list", "ColumnNameIndex", -1), 1);
    // The Qt window's sixth column keeps its place in the file.
    EXPECT_EQ(GetProfileInt("Left list", "ColumnReasonIndex", -1), 5);

    ListHost other;
    LoadListColumns(other.lists);
    EXPECT_EQ(ListView_GetColumnWidth(other.lists[0].GetSafeHwnd(), 1), 233);
    EXPECT_EQ(ListView_GetColumnWidth(other.lists[0].GetSafeHwnd(), 4), 77);
    EXPECT_EQ(OrderOf(other.lists[0]), (std::vector<int>{1, 0, 2, 4, 3}));
    EXPECT_EQ(OrderOf(other.lists[1]), (std::vector<int>{0, 1, 2, 3, 4}));

    // An order that is no permutation is not applied.
    WriteProfileInt("Right list", "ColumnNameIndex", 3);
    LoadListColumns(other.lists);
    EXPECT_EQ(OrderOf(other.lists[1]), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ListCompare, TheProgramOfTheSettingsGetsItsWordsAndBothSelectedFiles) {
    TempTree tree("compare");
    tree.File("left\\l.txt", "l");
    tree.File("right\\r.txt", "r");
    const std::string written = tree.Root() + "arguments.txt";
    SetProfileFileName(tree.Root() + "pairview.INI");
    WriteProfileString("windiff", "Run",
                       "\"" + Utf8Text(ProgramPath()) + "\" --write-arguments \"" + written + "\"");
    ListHost host;
    HWND button = CreateWindowExW(0, L"BUTTON", L"&Сравнить", WS_CHILD | WS_VISIBLE, 0, 560, 80, 24,
                                  host.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    WatchCompareButton(button, host.lists);
    UpdateCompareButton(button, host.lists);
    EXPECT_FALSE(IsWindowEnabled(button));
    host.lists[0].AddFileRecord(tree.Record("left\\l.txt"), tree.Root());
    host.lists[1].AddFileRecord(tree.Record("right\\r.txt"), tree.Root());
    host.lists[0].SelectIndices({0});
    PumpPending(host);
    EXPECT_FALSE(IsWindowEnabled(button)); // the right list has no selection yet
    host.lists[1].SelectIndices({0});
    ASSERT_TRUE(PumpUntil(host, [&] { return IsWindowEnabled(button) != FALSE; }));

    ComparePair(host.lists);
    ASSERT_TRUE(PumpUntil(host, [&] { return tree.Exists("arguments.txt"); }));
    Sleep(200); // the file is written in one go, but may still be open
    EXPECT_EQ(tree.Read("arguments.txt"),
              tree.Root() + "left\\l.txt\n" + tree.Root() + "right\\r.txt\n");

    host.lists[1].DeleteAllItems();
    ASSERT_TRUE(PumpUntil(host, [&] { return IsWindowEnabled(button) == FALSE; }));
}

TEST(ListCompare, TheRunValueNamesAProgramOnlyWhenItExists) {
    const std::wstring self = ProgramPath();
    EXPECT_EQ(CompareProgramFromRunValue(L"\"" + self + L"\" -a -b").program, self);
    EXPECT_EQ(CompareProgramFromRunValue(L"\"" + self + L"\" -a -b").words, L"-a -b");
    EXPECT_EQ(CompareProgramFromRunValue(L"  " + self + L"  ").program, self);
    EXPECT_TRUE(CompareProgramFromRunValue(L"").program.empty());
    EXPECT_TRUE(CompareProgramFromRunValue(L"C:\\no\\such\\tool.exe %1 %2").program.empty());
}
