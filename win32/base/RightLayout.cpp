/*
 * Measures and keeps the distance between a child window and its parent's right edge. A caller
 * measures a gap once, then passes it with each new width.
 */
#include "RightLayout.h"

namespace {

// The child's window rectangle in the parent's client coordinates.
RECT ChildRect(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // Maps both corners from screen to client coordinates, which MoveWindow expects for a child.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

int GetRightGap(HWND parent, HWND child) {
    RECT parentRect{};
    RECT childRect{};
    GetWindowRect(parent, &parentRect);
    GetWindowRect(child, &childRect);
    return parentRect.right - childRect.right;
}

int GetRightGapAtWidth(HWND parent, HWND child, int width) {
    return width - ChildRect(parent, child).right;
}

void MoveKeepRight(HWND parent, HWND child, int cx, int gap) {
    const RECT rect = ChildRect(parent, child);
    const int width = rect.right - rect.left;
    // With cx 400, gap 10 and width 80, the left edge goes to 310.
    MoveWindow(child, cx - gap - width, rect.top, width, rect.bottom - rect.top, TRUE);
}

void StretchToRight(HWND parent, HWND child, int cx, int gap) {
    const RECT rect = ChildRect(parent, child);
    const int width = cx - rect.left - gap;
    // A parent too narrow for the gap gives width 0, not a negative one.
    MoveWindow(child, rect.left, rect.top, width > 0 ? width : 0, rect.bottom - rect.top, TRUE);
}
