#pragma once

#include <windows.h>

/// Smallest width either result list is given.
inline constexpr int kMinListWidth = 20;

/// Ideal widths of the two result lists.
struct ListWidths {
    int left;  ///< pixels of the left list
    int right; ///< pixels of the right list
};

/// Widths that keep the left share `share` of `total`: total × share and total × (1 − share),
/// each truncated toward zero and at least kMinListWidth.
ListWidths SplitByShare(double share, int total);

/// The static splitter of the panel: one row, two columns holding the result lists, and a bar
/// between them that the mouse drags. It keeps the columns' ideal widths and lays the two list
/// windows out in its rectangle; the right column takes whatever the left one leaves. The panel
/// hands it the mouse messages of its own client area.
class CListSplitter {
public:
    /// The bar's width in pixels.
    static constexpr int kBarWidth = 5;

    /// Takes the two list windows (children of `parent`, the panel).
    void Attach(HWND parent, HWND left, HWND right);
    /// Shows or hides both lists.
    void Show(bool show);
    bool IsVisible() const { return m_bVisible; }
    /// Places the splitter in `rect` (the parent's client coordinates) and lays out its columns.
    void MoveTo(const RECT& rect);
    /// The current width of column 0 or 1 as laid out (0 before the first layout).
    int GetColumnWidth(int column) const;
    /// Sets the ideal width of column 0 or 1 (at least kMinListWidth); RecalcLayout applies it.
    void SetColumnInfo(int column, int ideal);
    /// Lays the columns out again in the current rectangle.
    void RecalcLayout();

    /// The parent's mouse messages: the cursor over the bar, dragging it. True when handled.
    bool OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool IsOverBar(POINT client) const;

    HWND m_hParent = nullptr;
    HWND m_hList[2] = {nullptr, nullptr};
    RECT m_rect{};
    int m_nIdeal[2] = {kMinListWidth, kMinListWidth};
    int m_nActual[2] = {0, 0};
    bool m_bVisible = false;
    bool m_bDragging = false;
    int m_nDragOffset = 0; ///< the pointer's distance from the bar's left edge while dragging
};
