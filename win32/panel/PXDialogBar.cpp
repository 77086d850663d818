#include "PXDialogBar.h"

#include "ListColumns.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "win32/base/RightLayout.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

namespace Keys = Ini::Window;

namespace {

constexpr int kButtons[] = {IDC_START, IDC_STOP, IDC_RESET, IDC_COMPARE};
// The panel's template size in dialog units.
constexpr int kTemplateWidth = 326;
constexpr int kTemplateHeight = 203;
constexpr const char* kLeftListSection = Ini::ResultList::kLeftSection;
constexpr const char* kRightListSection = Ini::ResultList::kRightSection;

RECT WindowRectIn(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

bool CPXDialogBar::Create(HWND frame) {
    if (!CreateFromTemplate(IDD_DIALOGBAR, frame))
        return false;
    RECT units = {0, 0, kTemplateWidth, kTemplateHeight};
    MapDialogRect(m_hWnd, &units);
    m_szDefault = SIZE{units.right, units.bottom};
    // The sheet and the lists come first in the child order, and so in the Tab order.
    if (!m_sheet.Create(m_hWnd))
        return false;
    const SIZE sheet = m_sheet.GetNaturalSize();
    m_sheet.MoveTo(RECT{kSheetMargins.left, kSheetMargins.top, kSheetMargins.left + sheet.cx,
                        kSheetMargins.top + sheet.cy});
    for (int side = 0; side < 2; ++side) {
        if (!m_lists[side].Create(m_hWnd, side == 0 ? IDC_LEFT_LIST : IDC_RIGHT_LIST))
            return false;
        SetWindowPos(m_lists[side].GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    m_splitter.Attach(m_hWnd, m_lists[0].GetSafeHwnd(), m_lists[1].GetSafeHwnd());
    LoadListColumns(m_lists[0].GetSafeHwnd(), kLeftListSection);
    LoadListColumns(m_lists[1].GetSafeHwnd(), kRightListSection);
    RECT bar{};
    GetWindowRect(m_hWnd, &bar);
    const int half = (bar.right - bar.left) / 2;
    const int left = GetProfileInt(Keys::kSection, Keys::kLeftListWidth, -1);
    const int right = GetProfileInt(Keys::kSection, Keys::kRightListWidth, -1);
    m_bSplitStored = left >= 0 && right >= 0;
    m_splitter.SetColumnInfo(0, left >= 0 ? left : half);
    m_splitter.SetColumnInfo(1, right >= 0 ? right : half);
    // The gaps are those of the template size, which the panel has until the frame places it.
    MeasureGaps();
    // The window opens collapsed, with the options page on top.
    m_sheet.SetActivePage(0);
    m_sheet.SetActivePage(1);
    ShowWindow(m_hWnd, SW_SHOW);
    // The animation shows its first frame from the start.
    PlayAnimation(false);
    return true;
}

void CPXDialogBar::MeasureGaps() {
    RECT bar{};
    GetClientRect(m_hWnd, &bar);
    m_nGapButtons = GetRightGap(m_hWnd, Item(IDC_START));
    m_nGapAnimation = GetRightGap(m_hWnd, Item(IDC_ANIMATION));
    // The sheet reaches up to the buttons, less its own left margin.
    const RECT start = WindowRectIn(m_hWnd, Item(IDC_START));
    m_nGapSheet = bar.right - (start.left - kSheetMargins.left);
}

INT_PTR CPXDialogBar::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The clip comes from the program's own resources; playback waits for a run.
        SendMessageW(Item(IDC_ANIMATION), ACM_OPENW,
                     reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(IDR_ANIMATION)));
        return FALSE;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_SETCURSOR:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (m_splitter.OnMouseMessage(message, wParam, lParam)) {
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        // The buttons' commands are the frame's. Enter on the pages is Start through their own
        // keyboard handling; the dialog's IDOK and IDCANCEL (Enter and Esc elsewhere, in the
        // lists for one) start nothing.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            return TRUE;
        if (HIWORD(wParam) == BN_CLICKED) {
            SendMessageW(GetParent(m_hWnd), WM_COMMAND, LOWORD(wParam), 0);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (m_sheet.OnNotify(header))
            return TRUE;
        // The frame enables Compare by the lists' selections.
        if (header->code == LVN_ITEMCHANGED || header->code == LVN_ODSTATECHANGED)
            PostMessageW(GetParent(m_hWnd), WM_LIST_SELECTION_CHANGED, 0, 0);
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

int CPXDialogBar::GetRequiredHeight() const {
    if (IsSplitterVisible())
        return m_szDefault.cy;
    const SIZE sheet = m_sheet.GetNaturalSize();
    return sheet.cy + kSheetMargins.top + kSheetMargins.bottom;
}

void CPXDialogBar::OnSize(int cx, int cy) {
    if (cx == 0 || m_nGapButtons == kGapUnmeasured)
        return;
    for (int id : kButtons)
        MoveKeepRight(m_hWnd, Item(id), cx, m_nGapButtons);
    MoveKeepRight(m_hWnd, Item(IDC_ANIMATION), cx, m_nGapAnimation);
    const RECT sheet = m_sheet.GetWindowRectIn(m_hWnd);
    const int sheetWidth = cx - sheet.left - m_nGapSheet;
    m_sheet.MoveTo(
        RECT{sheet.left, sheet.top, sheet.left + (sheetWidth > 0 ? sheetWidth : 0), sheet.bottom});
    // The left list's share before the splitter moves; it keeps it whenever the panel is resized.
    const int c0 = m_splitter.GetColumnWidth(0);
    const int c1 = m_splitter.GetColumnWidth(1);
    const double share = c0 + c1 > 0 ? static_cast<double>(c0) / (c0 + c1) : 0.5;
    if (IsSplitterVisible()) {
        const int y =
            kSheetMargins.top + (sheet.bottom - sheet.top) + kSheetMargins.bottom + kListTopMargin;
        m_splitter.MoveTo(RECT{0, y, cx, cy > y ? cy : y});
    }
    const int total = m_splitter.GetColumnWidth(0) + m_splitter.GetColumnWidth(1);
    if (total <= 0)
        return;
    if (m_bColumnsSized && total != c0 + c1) {
        const ListWidths widths = SplitByShare(share, total);
        m_splitter.SetColumnInfo(0, widths.left);
        m_splitter.SetColumnInfo(1, widths.right);
    } else if (!m_bColumnsSized) {
        // The first time, the widths restored from the settings stay as they are; without them
        // the lists share the width they are first given, rather than the panel's template
        // width at creation. An unchanged total keeps the widths, so that they never drift by a
        // rounding.
        m_bColumnsSized = true;
        if (!m_bSplitStored) {
            const ListWidths widths = SplitByShare(0.5, total);
            m_splitter.SetColumnInfo(0, widths.left);
            m_splitter.SetColumnInfo(1, widths.right);
        }
    }
    m_splitter.RecalcLayout();
}

void CPXDialogBar::ShowSplitter(bool show) {
    m_splitter.Show(show);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    OnSize(client.right, client.bottom);
}

void CPXDialogBar::PlayAnimation(bool play) {
    const HWND animation = Item(IDC_ANIMATION);
    if (play) {
        SendMessageW(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
        return;
    }
    SendMessageW(animation, ACM_PLAY, 0, MAKELPARAM(0, 0));
    SendMessageW(animation, ACM_STOP, 0, 0);
}

void CPXDialogBar::SaveLayout() {
    if (m_bColumnsSized) {
        WriteProfileInt(Keys::kSection, Keys::kLeftListWidth, m_splitter.GetColumnWidth(0));
        WriteProfileInt(Keys::kSection, Keys::kRightListWidth, m_splitter.GetColumnWidth(1));
    }
    SaveListColumns(m_lists[0].GetSafeHwnd(), kLeftListSection);
    SaveListColumns(m_lists[1].GetSafeHwnd(), kRightListSection);
}

// The last button of the column that is enabled, counting from Compare upwards.
bool CPXDialogBar::IsLastEnabledButton(HWND focus) const {
    for (int id : {IDC_COMPARE, IDC_RESET, IDC_STOP, IDC_START}) {
        if (focus == Item(id))
            return true;
        if (IsWindowEnabled(Item(id)))
            return false;
    }
    return false;
}

bool CPXDialogBar::PreTranslateMessage(const MSG& message) {
    if (message.message != WM_KEYDOWN)
        return false;
    const HWND focus = GetFocus();
    if (message.wParam == VK_TAB && GetKeyState(VK_SHIFT) >= 0 && IsSplitterVisible() &&
        IsLastEnabledButton(focus)) {
        SetFocus(m_lists[0].GetSafeHwnd());
        return true;
    }
    if (message.wParam != VK_RETURN || GetKeyState(VK_CONTROL) < 0)
        return false;
    // Enter on a button is its command, which the frame runs only when it is enabled.
    for (int id : kButtons) {
        if (focus == Item(id)) {
            SendMessageW(GetParent(m_hWnd), WM_COMMAND, static_cast<WPARAM>(id), 0);
            return true;
        }
    }
    return m_sheet.PreTranslateMessage(message);
}
