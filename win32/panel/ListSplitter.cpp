/*
 * Lays two list windows side by side with a draggable bar between them. Ideal widths are requests
 * and actual widths are the result: RecalcLayout turns the first into the second and moves the
 * windows, so a new ideal shows only after it runs. Attach must precede any layout. A drag is the
 * same path, with each mouse move setting the left ideal and laying out again.
 */
#include "ListSplitter.h"

#include <windowsx.h>

ListWidths SplitByShare(double share, int total) {
    // A share of 0.125 of 100 gives 12 and 87, and the left is raised to 20. The sum can thus
    // differ from the total, which RecalcLayout settles in the left column's favour.
    const int left = static_cast<int>(static_cast<double>(total) * share);
    const int right = static_cast<int>(static_cast<double>(total) * (1.0 - share));
    return ListWidths{left < kMinListWidth ? kMinListWidth : left,
                      right < kMinListWidth ? kMinListWidth : right};
}

void CListSplitter::Attach(HWND parent, HWND left, HWND right) {
    m_hParent = parent;
    m_hList[0] = left;
    m_hList[1] = right;
}

void CListSplitter::Show(bool show) {
    m_bVisible = show;
    for (HWND list : m_hList)
        ShowWindow(list, show ? SW_SHOW : SW_HIDE);
    InvalidateRect(m_hParent, &m_rect, TRUE);
}

void CListSplitter::MoveTo(const RECT& rect) {
    m_rect = rect;
    RecalcLayout();
}

int CListSplitter::GetColumnWidth(int column) const {
    return m_nActual[column == 0 ? 0 : 1];
}

void CListSplitter::SetColumnInfo(int column, int ideal) {
    m_nIdeal[column == 0 ? 0 : 1] = ideal < kMinListWidth ? kMinListWidth : ideal;
}

void CListSplitter::RecalcLayout() {
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (width <= 0 || height <= 0) {
        m_nActual[0] = m_nActual[1] = 0;
        return;
    }
    // The left column gets its ideal width as far as the room allows; the right one the rest.
    int left = m_nIdeal[0];
    // With an ideal of 200, a width of 300 gives 200 and 95, while a width of 100 gives 95 and 0.
    if (left > width - kBarWidth)
        left = width - kBarWidth > 0 ? width - kBarWidth : 0;
    const int right = width - kBarWidth - left > 0 ? width - kBarWidth - left : 0;
    m_nActual[0] = left;
    m_nActual[1] = right;
    MoveWindow(m_hList[0], m_rect.left, m_rect.top, left, height, TRUE);
    MoveWindow(m_hList[1], m_rect.left + left + kBarWidth, m_rect.top, right, height, TRUE);
}

bool CListSplitter::IsOverBar(POINT client) const {
    const int barLeft = m_rect.left + m_nActual[0];
    return m_bVisible && client.x >= barLeft && client.x < barLeft + kBarWidth &&
           client.y >= m_rect.top && client.y < m_rect.bottom;
}

bool CListSplitter::OnMouseMessage(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_SETCURSOR: {
        // WM_SETCURSOR carries no pointer position, so it is asked for. While dragging, the cursor
        // is kept even off the bar.
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(m_hParent, &point);
        if (!IsOverBar(point) && !m_bDragging)
            return false;
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32644))); // IDC_SIZEWE
        return true;
    }
    case WM_LBUTTONDOWN: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!IsOverBar(point))
            return false;
        m_bDragging = true;
        // Keeps the grabbed point under the pointer: a bar at 120 pressed at 123 gives 3, and a
        // move to 150 puts the bar at 147.
        m_nDragOffset = point.x - (m_rect.left + m_nActual[0]);
        SetCapture(m_hParent);
        return true;
    }
    case WM_MOUSEMOVE:
        if (!m_bDragging)
            return false;
        SetColumnInfo(0, GET_X_LPARAM(lParam) - m_nDragOffset - m_rect.left);
        RecalcLayout();
        // Only after the layout is the right column's remaining width known.
        SetColumnInfo(1, m_nActual[1]);
        return true;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (!m_bDragging)
            return false;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here at once; that
        // nested call must find no drag.
        m_bDragging = false;
        if (message == WM_LBUTTONUP)
            ReleaseCapture();
        return true;
    default:
        return false;
    }
}
