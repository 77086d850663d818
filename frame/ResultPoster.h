#pragma once

#include "engine/CompareWorker.h"

class QObject;

/// The worker's result target: posts every result to one receiver as a CResultEvent. Thread
/// safe; never blocks. The receiver must outlive the worker (the main window joins the worker
/// before it goes away).
class CResultPoster : public IResultTarget {
public:
    /// Posts to `receiver`.
    explicit CResultPoster(QObject* receiver);
    /// Posts one result; always delivered to the event queue, so always true.
    bool PostResult(int wParam, FileRecord* record) noexcept override;

private:
    QObject* m_pReceiver;
};
