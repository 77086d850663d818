#pragma once

#include <QEvent>

/// The worker's wake-up call to the main window: results are waiting in its CResultPoster.
/// Posted with QCoreApplication::postEvent only when the poster's batch goes from empty to
/// non-empty, so a flood of results costs a few events instead of one per result. The event
/// carries nothing: the records stay with the poster until the window takes them, and the
/// poster frees whatever is never taken.
class CResultEvent : public QEvent {
public:
    /// The event type of a result message (WM_COMPARE_RESULT here).
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1);

    CResultEvent();
    ~CResultEvent() override;
};
