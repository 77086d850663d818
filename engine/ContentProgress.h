#pragma once

#include <atomic>
#include <cstdint>

/// How far the content comparison of a run got: files and bytes done of those a comparison
/// needs (the files that some file of the other side of their name passes every other
/// criterion with, and their sizes; known once both scans are complete). All 0 before that,
/// and in runs that compare no content. A comparison that stops at a first difference reads
/// less than the file's size; the rest counts as done once its group is decided.
struct ContentProgress {
    std::uint64_t filesDone = 0;
    std::uint64_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
};

/// The counters the readers of a run add to, from any thread (relaxed: they only show progress).
struct ContentCounters {
    std::atomic<std::uint64_t> filesTotal{0};
    std::atomic<std::uint64_t> bytesTotal{0};
    std::atomic<std::uint64_t> filesDone{0};
    std::atomic<std::uint64_t> bytesRead{0};    ///< every byte read
    std::atomic<std::uint64_t> bytesSkipped{0}; ///< bytes of decided groups left unread

    /// What the counters say now; done never exceeds the total.
    ContentProgress Now() const noexcept {
        ContentProgress p;
        p.filesTotal = filesTotal.load(std::memory_order_relaxed);
        p.bytesTotal = bytesTotal.load(std::memory_order_relaxed);
        p.filesDone = filesDone.load(std::memory_order_relaxed);
        p.bytesDone = bytesRead.load(std::memory_order_relaxed) +
                      bytesSkipped.load(std::memory_order_relaxed);
        if (p.filesDone > p.filesTotal)
            p.filesDone = p.filesTotal;
        if (p.bytesDone > p.bytesTotal)
            p.bytesDone = p.bytesTotal;
        return p;
    }
    /// Back to zero, for the next run.
    void Clear() noexcept {
        for (std::atomic<std::uint64_t>* c :
             {&filesTotal, &bytesTotal, &filesDone, &bytesRead, &bytesSkipped})
            c->store(0, std::memory_order_relaxed);
    }
};
