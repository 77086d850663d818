#pragma once

#include "engine/run/ResultQueue.h"

#include <memory>
#include <thread>
#include <vector>

/// The records of a run that the lists have taken what they need from, kept until the run's
/// worker has finished. Memory freed by another thread than the one that allocated it takes
/// that thread's allocator lock: freeing each result as it is shown would make the window and
/// the worker take turns at one lock for every result. Kept until the run is over and then
/// freed on a thread of their own, they hold neither up. User interface thread only.
class CSpentResults {
public:
    CSpentResults() = default;
    /// Frees whatever is still kept and waits for an earlier release to finish.
    ~CSpentResults();
    CSpentResults(const CSpentResults&) = delete;
    CSpentResults& operator=(const CSpentResults&) = delete;

    /// Keeps the records of `batch` (the end entry has none) and empties it.
    void Keep(std::vector<ResultItem>& batch);
    /// Call once the run's worker has finished: frees what was kept, on a thread of its own
    /// (here when no thread can be made).
    void Release();
    /// Number of records kept now.
    std::size_t Size() const { return m_kept.size(); }

private:
    std::vector<std::unique_ptr<FileRecord>> m_kept;
    std::thread m_freeing;
};
