/*
 * Extends QListView with throttled appends, optional text beside the icon, and a repeated layout
 * for views first laid out while hidden. doItemsLayout records whether the view was visible, and
 * the resize and show events check that record.
 */
#include "lists/IconListView.h"

#include "lists/LayoutThrottle.h"

#include <QStyleOptionViewItem>

CIconListView::CIconListView(QWidget* parent)
    : QListView(parent), m_pThrottle(new CLayoutThrottle(this)) {}

void CIconListView::FlushPendingLayout() {
    m_pThrottle->Flush();
}

void CIconListView::doItemsLayout() {
    QListView::doItemsLayout();
    m_bLaidOutShown = isVisible();
}

void CIconListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    LayOutIfMadeHidden();
}

void CIconListView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    LayOutIfMadeHidden();
}

// Without this a list set up before it was shown keeps a layout for the wrong width: its icons
// in one column, its list in one row.
void CIconListView::LayOutIfMadeHidden() {
    // The repeated layout runs while visible and so sets the flag, which keeps later resizes from
    // coming here again.
    if (!m_bLaidOutShown && isVisible() && model() != nullptr)
        doItemsLayout();
}

void CIconListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    // A deferred append skips QListView's handling but still needs the base class's; the throttle
    // calls doItemsLayout later.
    if (m_pThrottle->Defer(parent, start, end))
        QAbstractItemView::rowsInserted(parent, start, end);
    else
        QListView::rowsInserted(parent, start, end);
}

void CIconListView::SetTextBesideIcon(bool beside) {
    m_bTextBeside = beside;
}

void CIconListView::MoveItem(const QModelIndex& index, const QPoint& position) {
    setPositionForIndex(position, index);
}

void CIconListView::initViewItemOption(QStyleOptionViewItem* option) const {
    QListView::initViewItemOption(option);
    if (m_bTextBeside) {
        option->decorationPosition = QStyleOptionViewItem::Left;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}
