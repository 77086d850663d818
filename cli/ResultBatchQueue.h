#pragma once

#include "engine/CompareWorker.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

/// One result as the worker posted it: the side (kResultLeft, kResultRight or kResultEnd) and
/// the record, owned here (null for the end message).
struct PostedResult {
    int side = kResultEnd;              ///< wParam of the result message.
    std::unique_ptr<FileRecord> record; ///< The worker's heap copy; null for the end.
};

/// First-in first-out hand-over from the worker thread to the printing thread. The worker
/// appends one result per PostResult (never waiting for the reader beyond the short lock); the
/// reader takes everything queued at once, so printing runs in batches.
class CResultBatchQueue final : public IResultTarget {
public:
    /// Worker thread: queues the result and takes ownership of `record`. Returns false, keeping
    /// nothing, only when memory runs out.
    bool PostResult(int wParam, FileRecord* record) noexcept override;

    /// Reader thread: waits up to `timeout` for results, then moves every queued one, in order,
    /// to the end of `batch` (which the caller has emptied). Returns at once when some are queued.
    void TakeAll(std::vector<PostedResult>& batch, std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<PostedResult> m_pending;
};
