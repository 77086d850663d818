/*
 * Puts check boxes on an owner-drawn list box while holding no item data of its own: texts, checks
 * and the count are read back from the window by messages. Attach comes first, as it stores the
 * handle the messages go to. Clicks and the space bar reach SubclassProc, pass through Toggle to
 * SetChecked, and the invalidated row comes back to DrawItem through the owner's WM_DRAWITEM.
 */
#include "CheckListBox.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

constexpr UINT_PTR kSubclassId = 1;

// The check box's square at the left of an item of `height` pixels.
RECT CheckRect(const RECT& item) {
    // An item 16 high at left 0 gets a square of 14 from x 1 to 15; one 5 high gets the minimum of
    // 4. Painting and click testing share this result.
    const int height = item.bottom - item.top;
    const int side = height - 2 > 4 ? height - 2 : 4;
    return RECT{item.left + 1, item.top + (height - side) / 2, item.left + 1 + side,
                item.top + (height - side) / 2 + side};
}

} // namespace

void CCheckListBox::Attach(HWND list) {
    m_hWnd = list;
    // The window keeps this raw pointer, so the object must stay at its address until the list is
    // destroyed.
    SetWindowSubclass(list, &CCheckListBox::SubclassProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

int CCheckListBox::AddItem(const std::wstring& text, bool checked) {
    const int index = static_cast<int>(
        SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // LB_ERR and LB_ERRSPACE are both negative; there is then no item to carry a check.
    if (index >= 0)
        SetChecked(index, checked);
    return index;
}

bool CCheckListBox::IsChecked(int index) const {
    return SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) == 1;
}

void CCheckListBox::SetChecked(int index, bool checked) {
    SendMessageW(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    RECT rect{};
    // Repainted without erasing, because DrawItem fills the row's background itself.
    if (SendMessageW(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
        InvalidateRect(m_hWnd, &rect, FALSE);
}

int CCheckListBox::GetCount() const {
    const LRESULT count = SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

bool CCheckListBox::DrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem != m_hWnd || m_hWnd == nullptr)
        return false;
    const bool enabled = IsWindowEnabled(m_hWnd) != FALSE;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    // An empty list still sends a draw request, with no item to query.
    if (item.itemID == static_cast<UINT>(-1))
        return true;
    RECT check = CheckRect(item.rcItem);
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (IsChecked(static_cast<int>(item.itemID)))
        state |= DFCS_CHECKED;
    if (!enabled)
        state |= DFCS_INACTIVE;
    DrawFrameControl(item.hDC, &check, DFC_BUTTON, state);
    const LRESULT length = SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(item.itemID), 0);
    if (length > 0) {
        // LB_GETTEXT also writes a terminating null, hence the extra character that the resize
        // drops.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(item.itemID),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        RECT textRect = item.rcItem;
        textRect.left = check.right + 3;
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(item.hDC, &item.rcItem);
    return true;
}

void CCheckListBox::Toggle(int index) {
    if (index >= 0 && index < GetCount())
        SetChecked(index, !IsChecked(index));
}

LRESULT CALLBACK CCheckListBox::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CCheckListBox*>(data);
    // A quick second press arrives as a double click, so both messages toggle.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
        // The high word says the point lies outside every item.
        if (HIWORD(hit) == 0) {
            const int index = LOWORD(hit);
            RECT rect{};
            SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&rect));
            const RECT check = CheckRect(rect);
            // With the square ending at 15, x up to 16 toggles and the text starts at 18. The
            // click still goes on to the list box, which selects the item.
            if (GET_X_LPARAM(lParam) < check.right + 2)
                self->Toggle(index);
        }
    } else if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        self->Toggle(static_cast<int>(SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0)));
        // Not passed on, so the list box does not also apply the space bar to its selection.
        return 0;
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &CCheckListBox::SubclassProc, kSubclassId);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
