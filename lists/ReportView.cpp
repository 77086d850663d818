/*
 * Grows a tree view in two ways: when the throttle defers an insertion, QTreeView's own handling
 * is bypassed until the throttle catches up.
 */
#include "lists/ReportView.h"

#include "lists/LayoutThrottle.h"

CReportView::CReportView(QWidget* parent)
    : QTreeView(parent), m_pThrottle(new CLayoutThrottle(this)) {}

void CReportView::FlushPendingLayout() {
    m_pThrottle->Flush();
}

void CReportView::rowsInserted(const QModelIndex& parent, int start, int end) {
    if (m_pThrottle->Defer(parent, start, end))
        QAbstractItemView::rowsInserted(parent, start, end);
    else
        QTreeView::rowsInserted(parent, start, end);
}
