#include "lists/IconListView.h"

#include <QStyleOptionViewItem>

CIconListView::CIconListView(QWidget* parent) : QListView(parent) {}

void CIconListView::SetTextBesideIcon(bool beside)
{
    m_bTextBeside = beside;
}

void CIconListView::MoveItem(const QModelIndex& index, const QPoint& position)
{
    setPositionForIndex(position, index);
}

void CIconListView::initViewItemOption(QStyleOptionViewItem* option) const
{
    QListView::initViewItemOption(option);
    if (m_bTextBeside) {
        option->decorationPosition = QStyleOptionViewItem::Left;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}
