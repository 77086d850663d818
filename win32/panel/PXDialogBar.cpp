#include "PXDialogBar.h"

#include "win32/base/RightLayout.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

namespace {

constexpr int kButtons[] = {IDC_START, IDC_STOP, IDC_RESET, IDC_COMPARE, IDC_ANIMATION};
// The sheet's place in dialog units: left of the buttons, the height of the folder page.
constexpr RECT kSheetUnits = {4, 4, 256, 136};
constexpr int kListIdBase = 2001;

} // namespace

bool CPXDialogBar::Create(HWND frame) {
    if (!CreateFromTemplate(IDD_DIALOGBAR, frame))
        return false;
    if (!m_sheet.Create(m_hWnd))
        return false;
    for (int side = 0; side < 2; ++side) {
        if (!m_lists[side].Create(m_hWnd, kListIdBase + side))
            return false;
    }
    // The window opens collapsed, with the options page on top.
    m_sheet.SetActivePage(1);
    ShowWindow(m_hWnd, SW_SHOW);
    return true;
}

INT_PTR CPXDialogBar::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_COMMAND:
        // The buttons, and Enter on a page (IDOK), are the frame's commands.
        if (HIWORD(wParam) == BN_CLICKED || LOWORD(wParam) == IDOK) {
            const WPARAM command = LOWORD(wParam) == IDOK ? IDC_START : LOWORD(wParam);
            SendMessageW(GetParent(m_hWnd), WM_COMMAND, command, 0);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (m_sheet.OnNotify(header))
            return TRUE;
        LRESULT result = 0;
        for (CFileListView& list : m_lists) {
            if (list.OnNotify(header, result)) {
                SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
                return TRUE;
            }
            // What a list does not handle itself (selection changes) is the frame's.
            if (header->hwndFrom == list.GetSafeHwnd()) {
                SendMessageW(GetParent(m_hWnd), WM_NOTIFY, wParam, lParam);
                return FALSE;
            }
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

void CPXDialogBar::MoveTo(const RECT& rect) {
    MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

int CPXDialogBar::GetCollapsedHeight() const {
    RECT sheet = kSheetUnits;
    MapDialogRect(m_hWnd, &sheet);
    return sheet.bottom + sheet.top;
}

void CPXDialogBar::Layout(int cx, int cy) {
    if (m_nButtonGap == kGapUnmeasured) {
        // The template places the buttons for its own width; they keep that distance from the
        // right edge.
        RECT units = {0, 0, 326, 203};
        MapDialogRect(m_hWnd, &units);
        RECT button{};
        GetWindowRect(Item(IDC_START), &button);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&button), 2);
        m_nButtonGap = units.right - button.right;
    }
    for (int id : kButtons)
        MoveKeepRight(m_hWnd, Item(id), cx, m_nButtonGap);
    RECT sheet = kSheetUnits;
    MapDialogRect(m_hWnd, &sheet);
    RECT start{};
    GetWindowRect(Item(IDC_START), &start);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&start), 2);
    sheet.right = start.left - sheet.left > sheet.left ? start.left - sheet.left : sheet.right;
    m_sheet.MoveTo(sheet);
    const int top = sheet.bottom + sheet.top;
    const int height = cy - top - sheet.top;
    const int half = (cx - 3 * sheet.left) / 2;
    MoveWindow(m_lists[0].GetSafeHwnd(), sheet.left, top, half, height > 0 ? height : 0, TRUE);
    MoveWindow(m_lists[1].GetSafeHwnd(), 2 * sheet.left + half, top, half, height > 0 ? height : 0,
               TRUE);
}

void CPXDialogBar::ShowSplitter(bool show) {
    m_bSplitterShown = show;
    for (CFileListView& list : m_lists)
        ShowWindow(list.GetSafeHwnd(), show ? SW_SHOW : SW_HIDE);
}

void CPXDialogBar::PlayAnimation(bool play) {
    // The clip comes with the animation resource; without it the control stays blank.
    HWND animation = Item(IDC_ANIMATION);
    if (play)
        SendMessageW(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
    else
        SendMessageW(animation, ACM_STOP, 0, 0);
}
