// The file commands of the Win32 result lists under wine: rename in place never overwriting,
// the Recycle Bin and deleting for good through the shell, where the selection goes after a
// delete, the list's keys, shortcuts, sorting by the name order and the view modes.
#include "ShellTestSupport.h"

#include "engine/NameOrder.h"
#include "settings/platform/windows/WideText.h"

#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The freedesktop Trash that the shell's Recycle Bin is under wine: XDG_DATA_HOME, which the
// test run points at a folder of its own, as a Windows path.
std::string TrashFolder() {
    wchar_t unixPath[1024] = {};
    if (GetEnvironmentVariableW(L"XDG_DATA_HOME", unixPath, 1024) == 0)
        return std::string();
    std::wstring path = L"Z:" + std::wstring(unixPath) + L"\\Trash\\";
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return Utf8Text(path);
}

bool InTrash(const std::string& name) {
    const std::string trash = TrashFolder();
    return !trash.empty() &&
           GetFileAttributesW(Wide(trash + "files\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES &&
           GetFileAttributesW(Wide(trash + "info\\" + name + ".trashinfo").c_str()) !=
               INVALID_FILE_ATTRIBUTES;
}

// The files the clipboard holds (CF_HDROP).
std::vector<std::string> ClipboardFiles() {
    std::vector<std::string> files;
    if (!OpenClipboard(nullptr))
        return files;
    if (HANDLE data = GetClipboardData(CF_HDROP)) {
        auto drop = static_cast<HDROP>(GlobalLock(data));
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t name[1024] = {};
            DragQueryFileW(drop, i, name, 1024);
            files.push_back(Utf8Text(name));
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return files;
}

void AddFiles(CFileListView& list, const TempTree& tree, const std::vector<std::string>& files) {
    for (const std::string& file : files)
        list.AddFileRecord(tree.Record(file), tree.Root());
}

std::wstring Joined(const std::vector<std::wstring>& texts) {
    std::wstring all;
    for (const std::wstring& text : texts)
        all += text + L"\n---\n";
    return all;
}

bool Mentions(const std::vector<std::wstring>& texts, const std::wstring& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::wstring& text) {
        return text.find(part) != std::wstring::npos;
    });
}

// Types `text` into the rename editor of `list` and ends the edit with `key` (Enter or Esc).
void EditName(ListHost& host, CFileListView& list, const std::wstring& text, WPARAM key) {
    list.EditSelectedLabel();
    HWND editor = ListView_GetEditControl(list.GetSafeHwnd());
    ASSERT_NE(editor, nullptr);
    SetWindowTextW(editor, text.c_str());
    PostMessageW(editor, WM_KEYDOWN, key, 0);
    ASSERT_TRUE(
        PumpUntil(host, [&] { return ListView_GetEditControl(list.GetSafeHwnd()) == nullptr; }));
    PumpPending(host);
}

struct RenameCase {
    const char* what;
    const wchar_t* typed;
    WPARAM key;
    const char* nameAfter; // the item's name, and the one file that holds "A"
    bool refused;          // a box tells why
};

} // namespace

TEST(ListRename, NeverOverwritesAndRenamesOnlyWhenAsked) {
    const RenameCase cases[] = {
        {"a new name", L"c.txt", VK_RETURN, "c.txt", false},
        {"letter case alone", L"A.TXT", VK_RETURN, "A.TXT", false},
        {"Cyrillic", L"отчёт.txt", VK_RETURN, "отчёт.txt", false},
        {"the name of another file", L"b.txt", VK_RETURN, "a.txt", true},
        {"the other file's name in other letter case", L"B.TXT", VK_RETURN, "a.txt", true},
        {"a name no file can have", L"a:b.txt", VK_RETURN, "a.txt", true},
        {"the same name", L"a.txt", VK_RETURN, "a.txt", false},
        {"Esc", L"d.txt", VK_ESCAPE, "a.txt", false},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree("rename");
        tree.File("a.txt", "A");
        tree.File("b.txt", "B");
        ListHost host;
        BoxAnswerer boxes;
        CFileListView& list = host.lists[0];
        AddFiles(list, tree, {"a.txt", "b.txt"});
        list.SelectIndices({0});
        EditName(host, list, c.typed, c.key);
        if (c.refused) {
            ASSERT_TRUE(PumpUntil(host, [&] { return !boxes.Seen().empty(); }));
        }
        EXPECT_EQ(list.RecordAt(0).name, c.nameAfter);
        bool exists = false;
        EXPECT_EQ(tree.Read(c.nameAfter, &exists), "A");
        EXPECT_TRUE(exists);
        EXPECT_EQ(tree.Read("b.txt"), "B");
        EXPECT_EQ(list.GetItemPath(0), tree.Root() + c.nameAfter);
        const std::vector<std::wstring> seen = boxes.Seen();
        EXPECT_EQ(seen.empty(), !c.refused) << Utf8Text(Joined(seen));
        if (c.refused && std::wstring(c.typed).find(L':') == std::wstring::npos) {
            EXPECT_TRUE(Mentions(seen, L"уже существует")) << Utf8Text(Joined(seen));
        }
    }
}

TEST(ListDelete, RecycleBinTakesTheFilesAndTheSelectionGoesToTheNextItem) {
    TempTree tree("trash");
    for (const char* name : {"f1.txt", "f2.txt", "f3.txt", "f4.txt"})
        tree.File(name, name);
    ListHost host;
    BoxAnswerer boxes;
    CFileListView& list = host.lists[0];
    AddFiles(list, tree, {"f1.txt", "f2.txt", "f3.txt", "f4.txt"});

    // The shell asks first; "No" deletes nothing.
    list.SelectIndices({0});
    boxes.Answer(IDNO);
    list.DeleteSelectedFiles();
    EXPECT_EQ(boxes.Seen().size(), 1U);
    EXPECT_TRUE(tree.Exists("f1.txt"));
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"f1.txt", "f2.txt", "f3.txt", "f4.txt"}));
    EXPECT_EQ(list.SelectedIndices(), std::vector<int>{0});

    // "Yes" moves them into the Recycle Bin; the item now in the first one's place is selected.
    list.SelectIndices({1, 2});
    boxes.Answer(IDYES);
    list.DeleteSelectedFiles();
    EXPECT_EQ(boxes.Seen().size(), 2U);
    EXPECT_FALSE(tree.Exists("f2.txt"));
    EXPECT_FALSE(tree.Exists("f3.txt"));
    EXPECT_TRUE(InTrash("f2.txt")) << TrashFolder();
    EXPECT_TRUE(InTrash("f3.txt"));
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"f1.txt", "f4.txt"}));
    EXPECT_EQ(list.SelectedIndices(), std::vector<int>{1});

    // With the last item gone, the one before it is selected.
    boxes.Answer(IDYES);
    list.DeleteSelectedFiles();
    EXPECT_EQ(ItemNames(list), std::vector<std::string>{"f1.txt"});
    EXPECT_EQ(list.SelectedIndices(), std::vector<int>{0});
    EXPECT_TRUE(InTrash("f4.txt"));
}

TEST(ListDelete, ItemsOfFilesThatStayKeepTheirPlaceAndSelection) {
    TempTree tree("vanished");
    for (const char* name : {"k1.txt", "k2.txt", "k3.txt"})
        tree.File(name, name);
    ListHost host;
    CFileListView& list = host.lists[1];
    AddFiles(list, tree, {"k1.txt", "k2.txt", "k3.txt"});
    list.SelectIndices({0, 2});
    // One of the selected files goes outside the program; the other stays selected.
    DeleteFileW(Wide(tree.Root() + "k3.txt").c_str());
    list.RemoveVanishedItems({0, 2});
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"k1.txt", "k2.txt"}));
    EXPECT_EQ(list.SelectedIndices(), std::vector<int>{0});
}

TEST(ListKeys, TheListsKeysComeBeforeTheWindowsOwn) {
    TempTree tree("keys");
    tree.File("one.pvx", "1");
    tree.File("two.pvx", "2");
    tree.File("gone.pvx", "3");
    for (int i = 0; i < 11; ++i)
        tree.File("many\\m" + std::to_string(i) + ".pvx", "m");
    ListHost host;
    BoxAnswerer boxes;
    CFileListView& list = host.lists[0];
    AddFiles(list, tree, {"one.pvx", "two.pvx", "gone.pvx"});
    list.SelectIndices({0});
    ASSERT_TRUE(FocusList(host, list));

    // F2 opens the rename editor on the selected item; Esc closes it with nothing renamed.
    PressKey(VK_F2);
    ASSERT_TRUE(
        PumpUntil(host, [&] { return ListView_GetEditControl(list.GetSafeHwnd()) != nullptr; }));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(
        PumpUntil(host, [&] { return ListView_GetEditControl(list.GetSafeHwnd()) == nullptr; }));
    EXPECT_TRUE(tree.Exists("one.pvx"));

    // Enter opens the selection; no program is set for the type here, which is said in a box.
    ASSERT_TRUE(FocusList(host, list));
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil(host, [&] { return boxes.Seen().size() == 1; }));
    EXPECT_TRUE(Mentions(boxes.Seen(), L"Не удалось открыть")) << Utf8Text(Joined(boxes.Seen()));

    // Delete asks through the shell and moves the file to the Recycle Bin.
    list.SelectIndices({2});
    boxes.Answer(IDYES);
    ASSERT_TRUE(FocusList(host, list)); // a closed box gives the focus back where wine puts it
    PressKey(VK_DELETE);
    ASSERT_TRUE(PumpUntil(host, [&] { return !tree.Exists("gone.pvx"); }));
    PumpPending(host);
    EXPECT_TRUE(InTrash("gone.pvx"));
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"one.pvx", "two.pvx"}));

    // Shift+Delete (the window's "cut" elsewhere) deletes for good after the shell's question.
    list.SelectIndices({1});
    boxes.Answer(IDYES);
    ASSERT_TRUE(FocusList(host, list));
    PressKey(VK_DELETE, {VK_SHIFT});
    ASSERT_TRUE(PumpUntil(host, [&] { return !tree.Exists("two.pvx"); }));
    PumpPending(host);
    EXPECT_FALSE(InTrash("two.pvx"));
    EXPECT_EQ(ItemNames(list), std::vector<std::string>{"one.pvx"});
    EXPECT_EQ(boxes.Seen().size(), 3U);

    // Enter on more than ten items asks first; "No" opens none of them.
    CFileListView& many = host.lists[1];
    for (int i = 0; i < 11; ++i)
        many.AddFileRecord(tree.Record("many\\m" + std::to_string(i) + ".pvx"), tree.Root());
    many.SelectAllItems();
    ASSERT_TRUE(FocusList(host, many));
    boxes.Answer(IDNO);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil(host, [&] { return boxes.Seen().size() == 4; }));
    PumpPending(host);
    Sleep(300); // a box that should not come would come now
    PumpPending(host);
    EXPECT_EQ(boxes.Seen().size(), 4U) << Utf8Text(Joined(boxes.Seen()));
    EXPECT_TRUE(Mentions(boxes.Seen(), L"Открыть 11 объектов?"));
}

TEST(ListVerbs, ShortcutsAreMadeBesideTheFilesWithoutReplacingAny) {
    TempTree tree("link");
    tree.File("x.pvx", "x");
    ListHost host;
    CFileListView& list = host.lists[0];
    AddFiles(list, tree, {"x.pvx"});
    list.SelectIndices({0});
    EXPECT_TRUE(list.InvokeVerbOnSelection("link"));
    EXPECT_TRUE(tree.Exists("x.pvx - ярлык.lnk"));
    const std::string first = tree.Read("x.pvx - ярлык.lnk");
    EXPECT_TRUE(list.InvokeVerbOnSelection("link"));
    EXPECT_TRUE(tree.Exists("x.pvx - ярлык (2).lnk"));
    EXPECT_EQ(tree.Read("x.pvx - ярлык.lnk"), first);
    EXPECT_EQ(tree.Read("x.pvx"), "x");
    EXPECT_EQ(ItemNames(list), std::vector<std::string>{"x.pvx"});
}

TEST(ListVerbs, AVerbOnAFileGoneMeanwhileDropsItsItem) {
    TempTree tree("verbgone");
    tree.File("stay.txt", "s");
    tree.File("gone.txt", "g");
    ListHost host;
    CFileListView& list = host.lists[0];
    AddFiles(list, tree, {"stay.txt", "gone.txt"});
    list.SelectIndices({0, 1});
    DeleteFileW(Wide(tree.Root() + "gone.txt").c_str());
    EXPECT_TRUE(list.InvokeVerbOnSelection("copy"));
    EXPECT_EQ(ItemNames(list), std::vector<std::string>{"stay.txt"});
    // The shell's clipboard holds the file that remains, and only it.
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_EQ(ClipboardFiles(), std::vector<std::string>{tree.Root() + "stay.txt"});
}

TEST(ListSort, HeaderClicksSortByTheNameOrderAndNumbers) {
    ListHost host;
    CFileListView& list = host.lists[0];
    const char* names[] = {"b.txt", "A.txt", "Яблоко.txt", "a.txt", "ёлка.txt", "C.txt"};
    std::uint64_t size = 5ULL << 30;
    for (const char* name : names) {
        FileRecord record;
        record.name = name;
        record.size = size;
        size -= 1ULL << 30;
        list.AddFileRecord(record, "Z:\\nowhere\\");
    }
    list.SelectIndices({2}); // "Яблоко.txt"
    HWND header = ListView_GetHeader(list.GetSafeHwnd());
    int clicks = 0;
    auto click = [&](int column) {
        RECT rect{};
        Header_GetItemRect(header, column, &rect);
        // Near the item's left edge (the last ones reach past the list's width), and each click
        // elsewhere than the one before, so that two never make a double-click.
        const int inside = std::min(static_cast<int>(rect.right - rect.left) / 2, 30);
        POINT point = {rect.left + inside + (clicks++ % 2) * 8, (rect.top + rect.bottom) / 2};
        ClientToScreen(header, &point);
        SetForegroundWindow(host.hwnd);
        SetCursorPos(point.x, point.y);
        INPUT clickInput[2] = {};
        clickInput[0].type = clickInput[1].type = INPUT_MOUSE;
        clickInput[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clickInput[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, clickInput, sizeof(INPUT));
        const bool before = list.m_bSortAscending[column];
        wchar_t under[64] = {};
        GetClassNameW(WindowFromPoint(point), under, 64);
        ASSERT_TRUE(PumpUntil(host, [&] { return list.m_bSortAscending[column] != before; }))
            << column << " at " << point.x << "," << point.y << " over " << Utf8Text(under);
        PumpPending(host);
    };
    auto sortedBy = [&](bool ascending) {
        const std::vector<std::string> shown = ItemNames(list);
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const int order = CompareNames(shown[i - 1], shown[i]);
            if (ascending ? order > 0 : order < 0)
                return false;
        }
        return true;
    };
    click(0);
    EXPECT_TRUE(list.m_bSortAscending[0]);
    EXPECT_TRUE(sortedBy(true));
    // Latin letters fold; Cyrillic ones sort by their bytes, after every Latin letter (and "ё",
    // D1 91 in UTF-8, after "Я", D0 AF).
    EXPECT_EQ(ItemNames(list).back(), "ёлка.txt");
    EXPECT_EQ(ItemNames(list)[ItemNames(list).size() - 2], "Яблоко.txt");
    EXPECT_EQ(list.RecordAt(static_cast<std::size_t>(list.FirstSelectedIndex())).name,
              "Яблоко.txt");
    click(0);
    EXPECT_FALSE(list.m_bSortAscending[0]);
    EXPECT_TRUE(sortedBy(false));
    // Sizes as 64-bit numbers: 3 GB before 5 GB.
    click(2);
    EXPECT_EQ(list.RecordAt(0).size, 0ULL);
    EXPECT_EQ(list.RecordAt(list.GetItemCount() - 1).size, 5ULL << 30);
    EXPECT_EQ(list.RecordAt(static_cast<std::size_t>(list.FirstSelectedIndex())).name,
              "Яблоко.txt");
    // A menu sort sets the flag, so the next click on that column sorts descending.
    list.SortByColumn(4, true);
    click(4);
    EXPECT_FALSE(list.m_bSortAscending[4]);
}

TEST(ListViews, FourViewModesAndTheSizeText) {
    ListHost host;
    CFileListView& list = host.lists[0];
    for (int mode : {CFileListView::ModeIcon, CFileListView::ModeSmallIcon, CFileListView::ModeList,
                     CFileListView::ModeReport}) {
        list.SetViewMode(mode);
        EXPECT_EQ(list.GetViewMode(), mode);
    }
    list.SetViewMode(7);
    EXPECT_EQ(list.GetViewMode(), CFileListView::ModeReport);
    EXPECT_EQ(FormatListSize(0), L"0 КБ");
    EXPECT_EQ(FormatListSize(1), L"1 КБ");
    EXPECT_EQ(FormatListSize(1024), L"1 КБ");
    EXPECT_EQ(FormatListSize(1025), L"2 КБ");
    EXPECT_EQ(FormatListSize(5ULL << 30), L"5242880 КБ");
}

TEST(ListDeepPaths, ShellCallsThatCannotTakeThemSaySoAndRenameStillWorks) {
    TempTree tree("deep");
    std::string folder;
    while (Wide(folder).size() < 300)
        folder += "глубокая папка\\";
    const std::string deep = folder + "файл.txt";
    tree.File(deep, "d");
    ASSERT_TRUE(tree.Exists(deep));
    ListHost host;
    BoxAnswerer boxes;
    CFileListView& list = host.lists[0];
    list.AddFileRecord(tree.Record(deep), tree.Root());
    ASSERT_GT(Wide(list.GetItemPath(0)).size(), std::size_t(MAX_PATH));
    list.SelectIndices({0});

    // The Recycle Bin through the shell: a box names the path and why, and nothing changes.
    list.DeleteSelectedFiles();
    ASSERT_EQ(boxes.Seen().size(), 1U);
    EXPECT_TRUE(Mentions(boxes.Seen(), L"путь длиннее 259 знаков"))
        << Utf8Text(Joined(boxes.Seen()));
    EXPECT_TRUE(tree.Exists(deep));
    EXPECT_EQ(list.GetItemCount(), 1U);

    // The shell's context menu likewise.
    RECT item{};
    ListView_GetItemRect(list.GetSafeHwnd(), 0, &item, LVIR_LABEL);
    POINT over = {item.left + 4, (item.top + item.bottom) / 2};
    ClientToScreen(list.GetSafeHwnd(), &over);
    list.OnContextMenu(over);
    ASSERT_EQ(boxes.Seen().size(), 2U);
    EXPECT_TRUE(Mentions(boxes.Seen(), L"меню оболочки"));

    // Renaming in place goes past the limit.
    EditName(host, list, L"новое имя.txt", VK_RETURN);
    EXPECT_TRUE(tree.Exists(folder + "новое имя.txt"));
    EXPECT_FALSE(tree.Exists(deep));
    EXPECT_EQ(list.RecordAt(0).name, "новое имя.txt");
    EXPECT_EQ(boxes.Seen().size(), 2U);

    // Deleting for good goes past it too, after the question; "No" keeps the file.
    boxes.Answer(IDNO);
    list.DeleteSelectedPermanently();
    ASSERT_EQ(boxes.Seen().size(), 3U);
    EXPECT_TRUE(Mentions(boxes.Seen(), L"безвозвратно удалить"));
    EXPECT_TRUE(tree.Exists(folder + "новое имя.txt"));
    boxes.Answer(IDYES);
    list.DeleteSelectedPermanently();
    EXPECT_EQ(boxes.Seen().size(), 4U);
    EXPECT_FALSE(tree.Exists(folder + "новое имя.txt"));
    EXPECT_EQ(list.GetItemCount(), 0U);
}

TEST(ListVerbs, PropertiesShowTheShellsOwnSheet) {
    TempTree tree("properties");
    tree.File("props.txt", "p");
    ListHost host;
    BoxAnswerer boxes;
    CFileListView& list = host.lists[0];
    AddFiles(list, tree, {"props.txt"});
    list.SelectIndices({0});
    // The sheet is modal here: the verb returns once it is closed (with OK by the answerer).
    EXPECT_TRUE(list.InvokeVerbOnSelection("properties"));
    ASSERT_EQ(boxes.Seen().size(), 1U);
    EXPECT_TRUE(Mentions(boxes.Seen(), L"props.txt")) << Utf8Text(Joined(boxes.Seen()));
    EXPECT_EQ(ItemNames(list), std::vector<std::string>{"props.txt"});
}
