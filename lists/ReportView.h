#pragma once

#include <QTreeView>

class CLayoutThrottle;

/// The report (table) view of a result list: a flat tree view whose re-layouts are spaced out
/// while a large list grows (see CLayoutThrottle).
class CReportView : public QTreeView {
    Q_OBJECT

public:
    /// An empty report view.
    explicit CReportView(QWidget* parent = nullptr);
    /// Lays out rows appended since the last layout now.
    void FlushPendingLayout();

protected:
    /// Appends at the end of a large list wait for the throttled layout.
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    CLayoutThrottle* m_pThrottle;
};
