// The lists' commands through the main window: its menu commands reach both lists, a command
// its table disables does nothing, Ctrl+C is the accelerator's copy, and Shift+Delete in a list
// is the list's own delete for good rather than the accelerator's cut.
#include "ShellTestSupport.h"

#include "win32/frame/PXMainFrame.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>

// After the system's headers: the store drops their macros.
#include "settings/ProfileStore.h"

namespace {

// The program's loop: the frame's keys and accelerators first.
bool FramePumpUntil(CPXMainFrame& frame, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (frame.TranslateFrameMessage(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

void Command(CPXMainFrame& frame, UINT id) {
    SendMessageW(frame.GetSafeHwnd(), WM_COMMAND, id, 0);
}

bool FocusFrameList(CPXMainFrame& frame, HWND list) {
    return FramePumpUntil(frame, [&] {
        if (GetForegroundWindow() != frame.GetSafeHwnd())
            SetForegroundWindow(frame.GetSafeHwnd());
        if (GetFocus() != list)
            SetFocus(list);
        return GetForegroundWindow() == frame.GetSafeHwnd() && GetFocus() == list;
    });
}

} // namespace

TEST(FrameListCommands, TheMenuAndTheKeysReachTheLists) {
    TempTree tree("frame");
    tree.File("check\\l1.txt", "1");
    tree.File("check\\l2.txt", "2");
    tree.File("search\\r1.txt", "3");
    SetProfileFileName(tree.Root() + "pairview.INI");
    WriteProfileString("Compare files", "FindEqual", "0");
    WriteProfileString("Compare files", "BySize", "1");
    WriteProfileString("Compare files", "SaveResults", "0");
    BoxAnswerer boxes;
    CPXMainFrame frame;
    ASSERT_TRUE(frame.Create(tree.Root() + "check", tree.Root() + "search"));
    CFileListView(&lists)[2] = frame.GetDialogBar().m_lists;
    Command(frame, IDC_START);
    ASSERT_TRUE(FramePumpUntil(frame, [&] { return frame.IsRunIdle(); }));
    ASSERT_EQ(lists[0].GetItemCount(), 2U);
    ASSERT_EQ(lists[1].GetItemCount(), 1U);

    // The view commands act on both lists.
    Command(frame, ID_VIEW_LARGEICON);
    EXPECT_EQ(lists[0].GetViewMode(), CFileListView::ModeIcon);
    EXPECT_EQ(lists[1].GetViewMode(), CFileListView::ModeIcon);
    Command(frame, ID_VIEW_DETAILS);
    EXPECT_EQ(lists[0].GetViewMode(), CFileListView::ModeReport);
    EXPECT_EQ(lists[1].GetViewMode(), CFileListView::ModeReport);

    // Select all, then invert: nothing is selected; Delete is then disabled and asks nothing.
    Command(frame, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(lists[0].SelectedIndices().size(), 2U);
    EXPECT_EQ(lists[1].SelectedIndices().size(), 1U);
    Command(frame, ID_EDIT_INVERT_SELECTION);
    EXPECT_TRUE(lists[0].SelectedIndices().empty());
    EXPECT_TRUE(lists[1].SelectedIndices().empty());
    EXPECT_FALSE(frame.IsCommandEnabled(ID_FILE_DELETE));
    Command(frame, ID_FILE_DELETE);
    FramePumpUntil(frame, [] { return true; });
    EXPECT_TRUE(boxes.Seen().empty());

    // Ctrl+C in the left list copies its selected file to the clipboard.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    lists[0].SelectIndices({0});
    EXPECT_TRUE(frame.IsCommandEnabled(ID_EDIT_COPY));
    ASSERT_TRUE(FocusFrameList(frame, lists[0].GetSafeHwnd()));
    PressKey('C', {VK_CONTROL});
    ASSERT_TRUE(
        FramePumpUntil(frame, [] { return IsClipboardFormatAvailable(CF_HDROP) != FALSE; }));

    // Shift+Delete there: the shell asks about deleting for good, and the file goes.
    const std::string name = lists[0].RecordAt(0).name;
    boxes.Answer(IDYES);
    ASSERT_TRUE(FocusFrameList(frame, lists[0].GetSafeHwnd()));
    PressKey(VK_DELETE, {VK_SHIFT});
    ASSERT_TRUE(FramePumpUntil(frame, [&] { return !tree.Exists("check\\" + name); }));
    FramePumpUntil(frame, [&] { return lists[0].GetItemCount() == 1; });
    EXPECT_EQ(lists[0].GetItemCount(), 1U);
    EXPECT_EQ(boxes.Seen().size(), 1U);
    SendMessageW(frame.GetSafeHwnd(), WM_CLOSE, 0, 0);
    FramePumpUntil(frame, [&] { return frame.GetSafeHwnd() == nullptr; });
    // The frame's end posts the quit message of the program's loop: the next test's modal
    // boxes would take it for theirs.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}
