/*
 * Supplies the behaviour a page gets once its constructor has registered controls through
 * WatchEnterKey and AnchorToRightEdge. Enter then arrives in the event filter, and resizes replay
 * the stored anchors with their fixed gaps. The template size is worked out from the current font
 * at every call.
 */
#include "PXPage.h"

#include "DialogUnits.h"
#include "RightEdgeLayout.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>

CPXPage::CPXPage(int width, int height, QWidget* parent)
    : QWidget(parent), m_nLayoutWidth(width), m_nLayoutHeight(height) {}

QSize CPXPage::sizeHint() const {
    const DialogUnits du(font());
    return QSize(du.X(m_nLayoutWidth), du.Y(m_nLayoutHeight));
}

QSize CPXPage::minimumSizeHint() const {
    return sizeHint();
}

void CPXPage::WatchEnterKey(QWidget* control) {
    control->installEventFilter(this);
    // Only an editable combo box has a line edit, so it must be editable before this call.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

void CPXPage::AnchorToRightEdge(QWidget* child, int gap, EdgeAnchor how) {
    m_anchors.push_back({child, gap, how});
}

bool CPXPage::OnEnterKey(QObject*) {
    return false;
}

void CPXPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int cx = event->size().width();
    // Skipping loses nothing: the gaps are stored, so the next real width places the controls.
    if (cx == 0)
        return;
    for (const Anchor& anchor : m_anchors) {
        if (anchor.how == EdgeAnchor::Stretch)
            StretchToRight(this, anchor.child, cx, anchor.gap);
        else
            MoveKeepRight(this, anchor.child, cx, anchor.gap);
    }
}

bool CPXPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (!OnEnterKey(watched))
        Q_EMIT startRequested();
    // The key is consumed, so the control itself does not act on it too.
    return true;
}
