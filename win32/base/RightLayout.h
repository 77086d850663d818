#pragma once

#include <windows.h>

// Keeping controls anchored to their parent's right edge when it is resized. Each window
// measures its gaps once, at its first resize after its controls exist, and keeps them.

/// A gap not yet measured.
inline constexpr int kGapUnmeasured = -1;

/// The parent's window rectangle right minus the child's window rectangle right.
int GetRightGap(HWND parent, HWND child);
/// The gap of `child` when its parent is `width` pixels wide: `width` minus the child's right edge
/// in the parent's client coordinates. For a page whose template is narrower than its controls
/// reach, measured at the width the page is laid out for.
int GetRightGapAtWidth(HWND parent, HWND child, int width);
/// Keeps the child's size and top, and moves it so that its right edge ends at cx - gap (cx:
/// the parent's new client width).
void MoveKeepRight(HWND parent, HWND child, int cx, int gap);
/// Keeps the child's left edge, top and height; its new width is cx - left - gap.
void StretchToRight(HWND parent, HWND child, int cx, int gap);
