/*
 * Builds a tab control and two page dialogs as siblings under one parent and keeps them in step.
 * Create makes the tab control, then the pages, and labels the tabs with the pages' captions;
 * MoveTo lays both pages over the tab's display area. SetActivePage is the one place that changes
 * the page shown, for callers and tab clicks alike. The active index stays -1 until it is first
 * called, so the owner has to choose the opening page after Create.
 */
#include "PXPropertySheet.h"

#include "win32/base/ResourceText.h"

#include <commctrl.h>

namespace {

// The pages' area in dialog units: the folder page's template, and the options page's lowest
// row (its log field ends at 106).
constexpr int kPageWidth = kPageLayoutWidth;
constexpr int kPageHeight = 108;

} // namespace

bool CPXPropertySheet::Create(HWND parent) {
    m_hTab = CreateWindowExW(0, WC_TABCONTROLW, L"",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0,
                             parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_hTab == nullptr)
        return false;
    // A control made with CreateWindowExW starts with the system font, so it is given the parent's
    // font explicitly.
    SendMessageW(m_hTab, WM_SETFONT, SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
    if (!m_pageFolders.Create(parent) || !m_pageOptions.Create(parent))
        return false;
    // The tabs read the pages' captions, in the order the pages were added.
    for (int index = 0; index < 2; ++index) {
        std::wstring caption = GetWindowTextString(Page(index)->GetSafeHwnd());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(m_hTab, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        // Above the tab control, so that the page is drawn over its display area.
        SetWindowPos(Page(index)->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return true;
}

void CPXPropertySheet::MoveTo(const RECT& rect) {
    MoveWindow(m_hTab, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    RECT display = rect;
    // FALSE turns the control's rectangle into its display area below the tabs. The pages share
    // the tab control's parent, so the result needs no conversion.
    SendMessageW(m_hTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (int index = 0; index < 2; ++index)
        MoveWindow(Page(index)->GetSafeHwnd(), display.left, display.top,
                   display.right - display.left, display.bottom - display.top, TRUE);
}

void CPXPropertySheet::SetActivePage(int index) {
    if (index < 0 || index > 1)
        return;
    m_nActive = index;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so this call does not come back through OnNotify.
    SendMessageW(m_hTab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowWindow(Page(index)->GetSafeHwnd(), SW_SHOW);
    ShowWindow(Page(1 - index)->GetSafeHwnd(), SW_HIDE);
}

bool CPXPropertySheet::OnNotify(const NMHDR* header) {
    // The notification code is a negative constant held in an unsigned field, hence the cast.
    if (header->hwndFrom != m_hTab || header->code != static_cast<UINT>(TCN_SELCHANGE))
        return false;
    SetActivePage(static_cast<int>(SendMessageW(m_hTab, TCM_GETCURSEL, 0, 0)));
    return true;
}

CDialogWindow* CPXPropertySheet::Page(int index) {
    if (index == 0)
        return &m_pageFolders;
    return &m_pageOptions;
}

SIZE CPXPropertySheet::GetNaturalSize() const {
    RECT page = {0, 0, kPageWidth, kPageHeight};
    // With a font base of 8 by 16 pixels, 248 by 108 units become 496 by 216 pixels.
    // TCM_ADJUSTRECT with TRUE then adds the tabs and borders, which can move left and top below
    // 0, so the size is taken from differences.
    MapDialogRect(m_pageFolders.GetSafeHwnd(), &page);
    SendMessageW(m_hTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&page));
    return SIZE{page.right - page.left, page.bottom - page.top};
}

RECT CPXPropertySheet::GetWindowRectIn(HWND parent) const {
    RECT rect{};
    GetWindowRect(m_hTab, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool CPXPropertySheet::PreTranslateMessage(const MSG& message) {
    // A page gets the key only while it is active and holds the focus; with the focus on the tabs
    // the result is false and the key stays with the caller.
    const HWND focus = GetFocus();
    if (m_nActive == 0 && IsChild(m_pageFolders.GetSafeHwnd(), focus))
        return m_pageFolders.PreTranslateMessage(message);
    if (m_nActive == 1 && IsChild(m_pageOptions.GetSafeHwnd(), focus))
        return m_pageOptions.PreTranslateMessage(message);
    return false;
}
