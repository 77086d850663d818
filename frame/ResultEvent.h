#pragma once

#include <QEvent>

/// The worker's wake-up call to the main window: results are waiting in its run controller.
/// Posted with QCoreApplication::postEvent only when the queue goes from empty to
/// non-empty, so a flood of results costs a few events instead of one per result. The event
/// carries nothing: the records stay in the run's queue until the window takes them, and the
/// queue frees whatever is never taken.
class CResultEvent : public QEvent {
public:
    /// The event type of a result message (WM_COMPARE_RESULT here).
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1);

    CResultEvent();
    ~CResultEvent() override;
};
