#pragma once

#include <windows.h>

// Keeping controls anchored to their parent's right edge when it is resized. Each window
// measures its gaps once, at its first resize after its controls exist, and keeps them.

/// A gap not yet measured.
inline constexpr int kGapUnmeasured = -1;

/// The parent's window rectangle right minus the child's window rectangle right.
int GetRightGap(HWND parent, HWND child);
/// Keeps the child's size and top, and moves it so that its right edge ends at cx - gap (cx:
/// the parent's new client width).
void MoveKeepRight(HWND parent, HWND child, int cx, int gap);
/// Keeps the child's left edge, top and height; its new width is cx - left - gap.
void StretchToRight(HWND parent, HWND child, int cx, int gap);
