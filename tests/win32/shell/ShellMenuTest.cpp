// The shell's context menu of the Win32 result lists under wine: built for the selection from
// its common folder, with the shell's own commands; a right-click over empty space shows none;
// a dismissed menu changes nothing; a verb the menu lacks invokes nothing.
#include "ShellTestSupport.h"

#include "settings/platform/windows/WideText.h"
#include "shell/CommonFolder.h"
#include "win32/shell/ItemPropMenu.h"
#include "win32/shell/ItemVerbMenu.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Checks the shell menu in two ways: built directly through CItemPropMenu and CItemVerbMenu and
// read item by item, or opened by the list, through OnContextMenu or the Menu key. An open menu
// holds the thread in its own loop, so a MenuCloser or MenuChooser must be set up first; its timer
// ticks inside that loop and closes the menu or picks an item. Their counts are static, as a timer
// callback gets no object, so one helper of a kind can live at a time. Where the shell cannot take
// files of several subfolders, the tests accept a refusal and check how it is reported.
struct MenuItems {
    std::set<std::string> verbs;
    std::vector<std::wstring> texts;
};

// Reads a popup that is filled but never shown. The menu must have been built before.
MenuItems ItemsOf(CItemPropMenu& menu) {
    MenuItems items;
    HMENU popup = CreatePopupMenu();
    // EXPECT and not ASSERT, which needs a function returning void; after a failure the popup is
    // still destroyed below.
    EXPECT_TRUE(menu.FillMenu(popup));
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        if (text[0] != L'\0')
            items.texts.push_back(text);
        const UINT id = GetMenuItemID(popup, i);
        // An id of 0 stands for no command, and GetMenuItemID gives -1 for an item that opens a
        // submenu: such items can add a text but are not asked for a verb.
        if (id != 0 && id != static_cast<UINT>(-1)) {
            const std::string verb = menu.GetVerb(id);
            if (!verb.empty())
                items.verbs.insert(verb);
        }
    }
    DestroyMenu(popup);
    return items;
}

// Text for failure messages, verbs first and in the set's order: the verbs copy and cut with one
// text "Копировать" give "copy cut | Копировать ".
std::string Listed(const MenuItems& items) {
    std::string all;
    for (const std::string& verb : items.verbs)
        all += verb + " ";
    for (const std::wstring& text : items.texts)
        all += "| " + Utf8Text(text) + " ";
    return all;
}

// Counts the menus shown while it lives and closes each at once.
class MenuCloser {
public:
    // The count starts again from 0 with each closer. The owner window must outlive the closer,
    // whose destructor stops the timer through it.
    explicit MenuCloser(HWND owner) : m_owner(owner) {
        s_shown = 0;
        SetTimer(owner, kTimer, 50, &MenuCloser::OnTimer);
    }
    ~MenuCloser() { KillTimer(m_owner, kTimer); }
    int Shown() const { return s_shown; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        // #32768 is the system's window class for popup menus. A menu still visible at the next
        // tick would be counted twice, so the exact counts in the tests rest on EndMenu taking
        // effect within 50 ms.
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (menu != nullptr && IsWindowVisible(menu)) {
            ++s_shown;
            EndMenu();
        }
    }
    // Differs from the chooser's id: a second SetTimer with the same window and id would replace
    // the first timer.
    static constexpr UINT_PTR kTimer = 77;
    static inline int s_shown = 0;
    HWND m_owner;
};

// Chooses the item `text` (its letters, without the "&") of each menu shown while it lives, by
// typing its underlined letter, as the user would; a menu without it is closed.
class MenuChooser {
public:
    MenuChooser(HWND owner, const wchar_t* text) : m_owner(owner) {
        s_text = text;
        s_chosen = 0;
        s_missing = 0;
        SetTimer(owner, kTimer, 50, &MenuChooser::OnTimer);
    }
    ~MenuChooser() { KillTimer(m_owner, kTimer); }
    int Chosen() const { return s_chosen; }
    int Missing() const { return s_missing; }

private:
    // The underlined letter of item `text` of `menu`, or 0.
    static wchar_t Mnemonic(HMENU menu, const std::wstring& text) {
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            wchar_t label[256] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), label, 256, MF_BYPOSITION);
            std::wstring plain;
            wchar_t key = 0;
            for (const wchar_t* at = label; *at != L'\0'; ++at) {
                // Drops the "&" and remembers the letter after it, which the next round copies as
                // usual: "&Удалить" gives the key "У" and the plain text "Удалить".
                if (*at == L'&' && at[1] != L'\0') {
                    key = at[1];
                    continue;
                }
                plain.push_back(*at);
            }
            // An item with the right text but no underlined letter also gives 0, so the caller
            // treats it as missing.
            if (plain == text)
                return key;
        }
        return 0;
    }
    static void CALLBACK OnTimer(HWND hwnd, UINT, UINT_PTR, DWORD) {
        HWND window = FindWindowW(L"#32768", nullptr);
        if (window == nullptr || !IsWindowVisible(window))
            return;
        // Asks the menu's window for the handle of the menu it shows, whose labels can then be
        // read.
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        const wchar_t key = menu != nullptr ? Mnemonic(menu, s_text) : 0;
        // No handle, no such item and no letter all end here. The menu is closed so that its loop
        // does not hold up the test for ever.
        if (key == 0) {
            ++s_missing;
            EndMenu();
            return;
        }
        // Counts letters posted, not commands run. If the menu is still visible at the next tick,
        // the letter is counted and posted again, so the tests ask for at least 1.
        ++s_chosen;
        // Goes to the owner window's queue, where the open menu's loop picks it up as a typed
        // letter.
        PostMessageW(hwnd, WM_CHAR, key, 0);
    }
    static constexpr UINT_PTR kTimer = 78;
    static inline std::wstring s_text;
    static inline int s_chosen = 0;
    static inline int s_missing = 0;
    HWND m_owner;
};

} // namespace

TEST(ShellMenu, TheMenuOfItemsInSubfoldersComesFromTheirCommonFolder) {
    TempTree tree("menu");
    tree.File("sub1\\a.txt", "a");
    tree.File("sub2\\b.txt", "b");
    ListHost host;
    CFileListView& list = host.lists[0];
    list.AddFileRecord(tree.Record("sub1\\a.txt"), tree.Root());
    list.AddFileRecord(tree.Record("sub2\\b.txt"), tree.Root());
    list.SelectAllItems();
    std::vector<std::string> paths;
    ASSERT_TRUE(list.CollectSelection(&paths, nullptr));
    const CommonFolder common = FindCommonFolder(paths);
    // The two files share nothing below the test's root, so each name keeps its subfolder.
    EXPECT_EQ(common.folder, tree.Root());
    EXPECT_EQ(common.names, (std::vector<std::string>{"sub1\\a.txt", "sub2\\b.txt"}));

    CItemPropMenu menu(list.GetSafeHwnd());
    // A shell that reads only the first element of sub1\a.txt would act on sub1 itself (wine's
    // does): the build is refused then, and the menu of such a selection needs Windows.
    if (!menu.BuildForItems(common.folder, common.names)) {
        // Only a refusal over subfolders is accepted; a build that failed for another reason fails
        // the test.
        EXPECT_TRUE(menu.RefusedSubfolders());
        return;
    }
    const MenuItems items = ItemsOf(menu);
    // Verbs do not depend on the display language, so they are looked up apart from the translated
    // texts.
    for (const char* verb : {"cut", "copy", "delete", "properties"})
        EXPECT_TRUE(items.verbs.count(verb)) << verb << ": " << Listed(items);
    // The shell's own, translated texts.
    EXPECT_TRUE(std::count(items.texts.begin(), items.texts.end(), L"&Копировать") ||
                std::count(items.texts.begin(), items.texts.end(), L"Копировать"))
        << Listed(items);
}

TEST(ShellMenu, OneFileHasItsOwnMenuAndAVerbItLacksInvokesNothing) {
    TempTree tree("single");
    tree.File("Отчёт.txt", "r");
    CItemPropMenu menu(nullptr);
    ASSERT_TRUE(menu.BuildForItems(tree.Root(), {"Отчёт.txt"}));
    const MenuItems items = ItemsOf(menu);
    EXPECT_TRUE(items.verbs.count("copy")) << Listed(items);
    EXPECT_TRUE(items.verbs.count("properties")) << Listed(items);

    CItemVerbMenu verbs(nullptr);
    ASSERT_TRUE(verbs.BuildMenu({tree.Root() + "Отчёт.txt"}));
    // 0 is a valid result here, as only -1 means that the verb was not found.
    EXPECT_GE(verbs.FindVerbCommand("copy"), 0);
    EXPECT_EQ(verbs.FindVerbCommand("no-such-verb"), -1);
    EXPECT_FALSE(verbs.InvokeVerb("no-such-verb"));
    // A file that does not exist gives no menu.
    EXPECT_FALSE(menu.BuildForItems(tree.Root(), {"missing.txt"}));
    // This object held a good menu a moment ago; after the failed build it must not show that one.
    EXPECT_FALSE(menu.TrackMenu(0, 0));
}

TEST(ShellMenu, RightClicksShowTheMenuOverItemsOnlyAndADismissedMenuChangesNothing) {
    TempTree tree("click");
    tree.File("one.txt", "1");
    tree.File("two.txt", "2");
    ListHost host;
    CFileListView& list = host.lists[0];
    list.AddFileRecord(tree.Record("one.txt"), tree.Root());
    list.AddFileRecord(tree.Record("two.txt"), tree.Root());
    list.SelectIndices({0, 1});
    // Must exist before the first OnContextMenu, which would otherwise wait for a user to close
    // the menu.
    MenuCloser closer(host.hwnd);

    RECT item{};
    ListView_GetItemRect(list.GetSafeHwnd(), 0, &item, LVIR_LABEL);
    // A point on the item's text, 4 pixels in from its left edge and halfway down: a label from 20
    // to 36 gives 28. The rectangle is in client coordinates and OnContextMenu takes screen ones.
    POINT over = {item.left + 4, (item.top + item.bottom) / 2};
    ClientToScreen(list.GetSafeHwnd(), &over);
    list.OnContextMenu(over);
    EXPECT_EQ(closer.Shown(), 1);
    EXPECT_EQ(ItemNames(list), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_TRUE(tree.Exists("one.txt"));
    EXPECT_TRUE(tree.Exists("two.txt"));

    // Below the last item, with items selected: no menu.
    RECT client{};
    GetClientRect(list.GetSafeHwnd(), &client);
    POINT empty = {client.right / 2, client.bottom - 10};
    ClientToScreen(list.GetSafeHwnd(), &empty);
    list.OnContextMenu(empty);
    // The count adds up over the closer's life, so staying at 1 means that no second menu came.
    EXPECT_EQ(closer.Shown(), 1);

    // The Menu key opens it beside the current item.
    ASSERT_TRUE(FocusList(host, list));
    // The key arrives through the message queue, so unlike the direct calls above it needs pumping
    // before the menu shows.
    PressKey(VK_APPS);
    ASSERT_TRUE(PumpUntil(host, [&] { return closer.Shown() == 2; }));
}

TEST(ShellMenu, TheShellsDeleteFromTheMenuRemovesTheDeletedItems) {
    TempTree tree("menudelete");
    tree.File("keep.txt", "k");
    tree.File("sub\\drop1.txt", "1");
    tree.File("sub\\drop2.txt", "2");
    ListHost host;
    BoxAnswerer boxes;
    CFileListView& list = host.lists[0];
    for (const char* name : {"keep.txt", "sub\\drop1.txt", "sub\\drop2.txt"})
        list.AddFileRecord(tree.Record(name), tree.Root());
    // Both files lie in sub, so that is their common folder and their names need no subfolder,
    // which keeps this selection clear of the refusal.
    list.SelectIndices({1, 2});
    RECT item{};
    ListView_GetItemRect(list.GetSafeHwnd(), 1, &item, LVIR_LABEL);
    POINT over = {item.left + 4, (item.top + item.bottom) / 2};
    ClientToScreen(list.GetSafeHwnd(), &over);
    // Set before the menu opens, because the shell's question comes while OnContextMenu is still
    // running.
    boxes.Answer(IDYES);
    {
        // The shell's delete: it asks, then moves the files into the Recycle Bin.
        MenuChooser chooser(host.hwnd, L"Удалить");
        list.OnContextMenu(over);
        EXPECT_GE(chooser.Chosen(), 1);
        EXPECT_EQ(chooser.Missing(), 0);
    }
    EXPECT_FALSE(tree.Exists("sub\\drop1.txt"));
    EXPECT_FALSE(tree.Exists("sub\\drop2.txt"));
    EXPECT_EQ(ItemNames(list), std::vector<std::string>{"keep.txt"});
    // One question covers both files.
    EXPECT_EQ(boxes.Seen().size(), 1U);
}

TEST(ShellMenu, TheShellsRenameFromTheMenuRenamesInTheList) {
    TempTree tree("menurename");
    tree.File("old.txt", "o");
    ListHost host;
    CFileListView& list = host.lists[0];
    list.AddFileRecord(tree.Record("old.txt"), tree.Root());
    list.SelectIndices({0});
    RECT item{};
    ListView_GetItemRect(list.GetSafeHwnd(), 0, &item, LVIR_LABEL);
    POINT over = {item.left + 4, (item.top + item.bottom) / 2};
    ClientToScreen(list.GetSafeHwnd(), &over);
    {
        // The shell's rename would need a folder window; the list's editor opens.
        MenuChooser chooser(host.hwnd, L"Переименовать");
        list.OnContextMenu(over);
        EXPECT_GE(chooser.Chosen(), 1);
        EXPECT_EQ(chooser.Missing(), 0);
    }
    // The editor must already be open when OnContextMenu returns, as nothing is pumped in between.
    HWND editor = ListView_GetEditControl(list.GetSafeHwnd());
    ASSERT_NE(editor, nullptr);
    SetWindowTextW(editor, L"new.txt");
    // Enter is posted to the editor and handled in the pumping below; the editor's going marks the
    // end of the edit, after which the file and the item must both have the new name.
    PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(
        PumpUntil(host, [&] { return ListView_GetEditControl(list.GetSafeHwnd()) == nullptr; }));
    EXPECT_TRUE(tree.Exists("new.txt"));
    EXPECT_FALSE(tree.Exists("old.txt"));
    EXPECT_EQ(list.RecordAt(0).name, "new.txt");
}

TEST(ShellMenu, FilesOfSeveralFoldersAreRefusedWhereTheShellWouldTakeTheirFolders) {
    TempTree tree("spread");
    tree.File("one\\a.txt", "a");
    tree.File("two\\b.txt", "b");
    ListHost host;
    BoxAnswerer boxes;
    CFileListView& list = host.lists[0];
    list.AddFileRecord(tree.Record("one\\a.txt"), tree.Root());
    list.AddFileRecord(tree.Record("two\\b.txt"), tree.Root());
    list.SelectAllItems();
    // Empties the clipboard, so that files found on it later can only come from this test's copy.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    const bool copied = list.InvokeVerbOnSelection("copy");
    CItemVerbMenu verbs(nullptr);
    // Builds a menu for the same two files directly, which tells which of the two outcomes holds
    // under this shell.
    const bool built = verbs.BuildMenu({tree.Root() + "one\\a.txt", tree.Root() + "two\\b.txt"});
    // Either the shell takes the two files whole, or nothing is copied and a box says why.
    EXPECT_EQ(built, !verbs.RefusedSubfolders());
    EXPECT_EQ(copied, built);
    if (!built) {
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
        // The list's call and the direct build are both refused here, yet one box in all is
        // expected.
        ASSERT_EQ(boxes.Seen().size(), 1U);
        EXPECT_NE(boxes.Seen().front().find(L"разных папок"), std::wstring::npos);
    }
    // Holds for either outcome: copying or being refused leaves the files and the list's items
    // alone.
    EXPECT_TRUE(tree.Exists("one\\a.txt"));
    EXPECT_EQ(list.GetItemCount(), 2U);
}
