#pragma once

#include "engine/RunOutcome.h"

#include <mutex>
#include <string>
#include <unordered_set>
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
    /// True when nothing is noted.
    bool Empty();
    /// Whether `path` is noted (the paths are indexed as they are asked for, once each).
    bool Contains(const std::string& path);
    /// Every path noted so far.
    std::unordered_set<std::string> Paths();

private:
    std::mutex lock;
    std::vector<UnreadEntry> entries;        // in the order noted; guarded
    std::unordered_set<std::string> indexed; // paths of entries[0, indexedUpTo); guarded
    std::size_t indexedUpTo = 0;             // guarded
};
