// The desktop's keys in a result list: F2 renames, Enter opens, Delete moves to the Recycle
// Bin, Shift+Delete deletes for good. They are taken before the window's accelerators (where
// Shift+Delete is "cut") and its dialog keys (where Enter is Start).
#include "FileListView.h"

namespace {

enum class ListKey { None, Rename, Open, Trash, DeleteForGood };

bool Down(int key) {
    return GetKeyState(key) < 0;
}

ListKey KeyCommand(WPARAM key) {
    const bool shift = Down(VK_SHIFT);
    const bool other = Down(VK_CONTROL) || Down(VK_MENU);
    if (other)
        return ListKey::None;
    switch (key) {
    case VK_F2:
        return shift ? ListKey::None : ListKey::Rename;
    case VK_RETURN:
        return shift ? ListKey::None : ListKey::Open;
    case VK_DELETE:
        return shift ? ListKey::DeleteForGood : ListKey::Trash;
    default:
        return ListKey::None;
    }
}

} // namespace

bool CFileListView::PreTranslateMessage(MSG& message) {
    if (m_hWnd == nullptr)
        return false;
    // The rename editor gets its keys itself: Enter ends the edit, Esc cancels it.
    const HWND editor = ListView_GetEditControl(m_hWnd);
    if (editor != nullptr && message.hwnd == editor) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        return true;
    }
    if (message.hwnd != m_hWnd || message.message != WM_KEYDOWN)
        return false;
    switch (KeyCommand(message.wParam)) {
    case ListKey::None:
        return false;
    case ListKey::Rename:
        EditSelectedLabel();
        return true;
    case ListKey::Open:
        OpenSelectedItems();
        return true;
    case ListKey::Trash:
        DeleteSelectedFiles();
        return true;
    case ListKey::DeleteForGood:
        DeleteSelectedPermanently();
        return true;
    }
    return false;
}
