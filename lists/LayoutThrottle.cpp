#include "lists/LayoutThrottle.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QTimerEvent>

#include <algorithm>

namespace {

// Below this many rows a full layout is cheap and the view keeps Qt's own behaviour.
constexpr int LargeList = 20000;
// The wait is this many times the last layout's duration, so layouts take at most a fifth
// of the time, and never longer than the cap, so new rows show up promptly. Each layout also
// repaints the list and its scroll bar: ten times a second is as often as anyone can follow.
constexpr qint64 WaitFactor = 4;
constexpr qint64 MinWaitMs = 100;
constexpr qint64 MaxWaitMs = 400;

} // namespace

CLayoutThrottle::CLayoutThrottle(QAbstractItemView* view) : QObject(view), m_pView(view) {}

bool CLayoutThrottle::Defer(const QModelIndex& parent, int start, int end) {
    const QAbstractItemModel* model = m_pView->model();
    if (model == nullptr || parent.isValid() || start == 0 || end != model->rowCount() - 1 ||
        model->rowCount() <= LargeList)
        return false;
    if (!m_timer.isActive())
        m_timer.start(int(std::clamp(m_nLastLayoutMs * WaitFactor, MinWaitMs, MaxWaitMs)), this);
    return true;
}

void CLayoutThrottle::Flush() {
    if (m_timer.isActive())
        RunLayout();
}

void CLayoutThrottle::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        RunLayout();
    else
        QObject::timerEvent(event);
}

void CLayoutThrottle::RunLayout() {
    m_timer.stop();
    QElapsedTimer clock;
    clock.start();
    m_pView->doItemsLayout();
    m_nLastLayoutMs = clock.elapsed();
}
