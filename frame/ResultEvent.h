#pragma once

#include "engine/FileRecord.h"

#include <QEvent>

#include <memory>

/// One result message from the worker to the main window, posted with
/// QCoreApplication::postEvent. The event owns its record until the receiver takes it, so an
/// event that is discarded undelivered (its receiver died, or it was removed) frees its record.
class CResultEvent : public QEvent {
public:
    /// The event type of a result message (WM_COMPARE_RESULT here).
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1);

    /// Takes ownership of `record` (null for the end message).
    CResultEvent(int wParam, FileRecord* record);
    ~CResultEvent() override;

    /// 0 left, 1 right, -1 end of the run.
    int WParam() const { return m_wParam; }
    /// Hands the record to the caller; the event no longer frees it.
    std::unique_ptr<FileRecord> TakeRecord() { return std::move(m_pRecord); }

private:
    int m_wParam;
    std::unique_ptr<FileRecord> m_pRecord;
};
