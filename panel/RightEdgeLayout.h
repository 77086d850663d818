#pragma once

class QWidget;

// Keeping controls anchored to the right edge of their parent while it is resized. Rectangles
// are the widgets' frame geometry in the parent's coordinates; `cx` is the parent's new width.
// A gap is measured once, while the controls still have their designed places, and kept.

/// Value of a gap that has not been measured yet.
inline constexpr int kGapNotMeasured = -1;

/// The parent's width minus the right edge of the child (x + width).
int GetRightGap(const QWidget* parent, const QWidget* child);

/// Keeps the child's size and top and moves it so that its right edge ends at cx − gap.
void MoveKeepRight(QWidget* parent, QWidget* child, int cx, int gap);

/// Keeps the child's left edge, top and height and makes it cx − left − gap wide (at least 0).
void StretchToRight(QWidget* parent, QWidget* child, int cx, int gap);
