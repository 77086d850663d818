#pragma once

#include "engine/RunOutcome.h"

#include <mutex>
#include <string>
#include <vector>

/// What a run could not read, noted from any of its threads (the scan's walkers, the content
/// readers) and taken once at the end of the run. Thread-safe.
class CUnreadList {
public:
    /// Notes `path` with the system error that kept it from being read.
    void Note(std::string path, int error);
    /// Takes everything noted, sorted by path, each path once; the list is empty afterwards.
    std::vector<UnreadEntry> Take();
    /// Forgets everything noted, releasing its memory.
    void Clear();

private:
    std::mutex lock;
    std::vector<UnreadEntry> entries; // in the order noted; guarded
};
