/*
 * Measures a child's distance from its parent's right edge and later restores it by moving or
 * widening the child.
 */
#include "RightEdgeLayout.h"

#include <QWidget>

int GetRightGap(const QWidget* parent, const QWidget* child) {
    const QRect rc = child->frameGeometry();
    return parent->width() - (rc.x() + rc.width());
}

void MoveKeepRight(QWidget* parent, QWidget* child, int cx, int gap) {
    Q_UNUSED(parent);
    const QRect rc = child->frameGeometry();
    child->move(cx - gap - rc.width(), rc.y());
}

void StretchToRight(QWidget* parent, QWidget* child, int cx, int gap) {
    Q_UNUSED(parent);
    const QRect rc = child->geometry();
    const int frameExtra = child->frameGeometry().width() - rc.width();
    // For example, cx 300, left 58, gap 10 and no frame give 300 - 58 - 10 = 232.
    const int width = cx - child->frameGeometry().x() - gap - frameExtra;
    child->resize(qMax(0, width), rc.height());
}
