#pragma once

#include <QBasicTimer>
#include <QObject>

class QAbstractItemView;
class QModelIndex;

/// Spaces out the full re-layouts of a large item view while rows are appended. Qt's list and
/// tree views lay out every row again after each insertion, which makes filling a list with a
/// million results in batches quadratic. For large lists the view skips its own re-layout on
/// an append and this object lays it out later, waiting a few times as long as the last
/// layout took (a tenth of a second at least); until then the appended rows are simply not
/// shown yet.
class CLayoutThrottle : public QObject {
public:
    /// A throttle for `view`, which must call Defer from its rowsInserted.
    explicit CLayoutThrottle(QAbstractItemView* view);

    /// True when rows [start, end] appended at the top level can wait for a later layout;
    /// the view then skips its own re-layout. Schedules that layout.
    bool Defer(const QModelIndex& parent, int start, int end);
    /// Runs a pending layout now (before the view's geometry is used).
    void Flush();

protected:
    /// Runs the pending layout when its time has come.
    void timerEvent(QTimerEvent* event) override;

private:
    void RunLayout();

    QAbstractItemView* m_pView;
    QBasicTimer m_timer;
    qint64 m_nLastLayoutMs = 0;
};
