#pragma once

#include "PXPageAdditional.h"
#include "PXPageSelectFolder.h"

#include <windows.h>

/// The width in dialog units the pages are laid out for: the folder page's template is 242 wide,
/// but its browse buttons end at 243 and the options page's group box at 246.
inline constexpr int kPageLayoutWidth = 248;

/// The two-page sheet of the panel: a tab control whose tabs carry the pages' captions, and
/// the pages, shown one at a time over its display area. The pages are children of the sheet's
/// parent, so that the panel's dialog keyboard reaches their controls.
class CPXPropertySheet {
public:
    CPXPropertySheet() = default;
    CPXPropertySheet(const CPXPropertySheet&) = delete;
    CPXPropertySheet& operator=(const CPXPropertySheet&) = delete;

    /// Creates the tab control and both pages inside `parent`.
    bool Create(HWND parent);
    /// Places the sheet at `rect` (parent's client coordinates) and its pages inside.
    void MoveTo(const RECT& rect);
    /// Shows page `index` (0 folders, 1 options) and selects its tab.
    void SetActivePage(int index);
    /// The page shown.
    int GetActiveIndex() const { return m_nActive; }
    /// The tab control's notifications; true when handled.
    bool OnNotify(const NMHDR* header);
    /// The sheet's size for its larger page (the folder page's template, with room for the
    /// options page's lowest row) and the tabs, in pixels.
    SIZE GetNaturalSize() const;
    /// The tab control's window rectangle in `parent`'s client coordinates.
    RECT GetWindowRectIn(HWND parent) const;
    /// Enter on the page shown; true when the page handled it.
    bool PreTranslateMessage(const MSG& message);

    CPXPageSelectFolder m_pageFolders;
    CPXPageAdditional m_pageOptions;

private:
    CDialogWindow* Page(int index);

    HWND m_hTab = nullptr;
    int m_nActive = -1;
};
