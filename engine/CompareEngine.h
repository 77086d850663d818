#pragma once

#include "FileRecord.h"
#include "IgnoreSequence.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Run states of CCompareEngine::state.
enum EngineState : int {
    Idle = 0,          ///< No run, or the run has ended; a new run may start.
    ScanCheck = 1,     ///< Scanning the folder to check (left side).
    ScanSearch = 2,    ///< Scanning the folder to search in (right side).
    Pairing = 3,       ///< Both lists sorted; pairs are being compared.
    StopRequested = 4, ///< The user interface asked the run to stop; only Reset leaves this state.
};

/// One comparison run: scans both trees, pairs entries by name and decides each entry by date,
/// size and content. Every call does a small bounded piece of work so that stop requests and
/// progress stay responsive.
///
/// Threads: Reset and Configure run on the user interface thread while no worker exists;
/// Begin, Step and the final Reset run on the worker thread. While a worker runs, the user
/// interface thread only reads `state`, calls RequestStop / WaitUntilNotStopping and
/// GetFoundCount. No locks are taken.
class CCompareEngine {
public:
    /// Leaves the engine exactly as Reset does.
    CCompareEngine();
    /// Releases the arrays, the ignore list and any open folder enumerations.
    ~CCompareEngine();
    CCompareEngine(const CCompareEngine&) = delete;
    CCompareEngine& operator=(const CCompareEngine&) = delete;

    /// Returns to Idle with no data; `state` is set to Idle last, after everything is released.
    void Reset();
    /// Stores the options of one run; does not change `state`. An empty mask means "*.*"; each
    /// root gets one '/' appended unless it ends with one. The ignore list is copied.
    void Configure(bool matchMode, bool byContent, bool bySize, bool byDate, bool withSubfolders,
                   const std::string& mask, const std::string& checkRoot,
                   const std::string& searchRoot, const std::vector<IgnoreSequence>& ignoreList);
    /// Called once by the worker before its first Step: starts scanning (state 1 or 2), or
    /// resets the engine when neither root has anything to scan.
    void Begin();
    /// One unit of work. Returns 1 when it produced a result: exactly one of *left / *right then
    /// points at an entry inside the engine's arrays (valid until the next Reset), the other is
    /// null. Returns 0 otherwise. Either out-parameter may be null.
    int Step(const FileRecord** left, const FileRecord** right);
    /// Number of entries recorded so far on both sides; safe to call from any thread.
    std::size_t GetFoundCount() const noexcept;

    /// User interface thread: changes `state` from 1, 2 or 3 to StopRequested in one
    /// compare-and-set. Returns true when a stop was requested (the worker will answer by
    /// resetting the engine); false when the state was already Idle or StopRequested.
    bool RequestStop() noexcept;
    /// User interface thread: blocks, without a time limit and without dispatching anything,
    /// until `state` is no longer StopRequested (the worker's final Reset).
    void WaitUntilNotStopping() const noexcept;

    /// Bytes per block of content comparison (the default is the fastest measured). Tests set
    /// small values; must not be smaller than the longest ignore sequence of the run.
    void SetBlockSize(std::size_t bytes);

    // --- State of the run. Public like the plain record it is; other code reads only `state`.
    std::atomic<int> state{Idle};
    bool matchMode = false;
    bool byContent = false;
    bool bySize = false;
    bool byDate = false;
    bool withSubfolders = false;
    std::string mask;
    std::string checkRoot;
    std::string searchRoot;
    std::vector<FileRecord> leftFiles;
    std::vector<FileRecord> rightFiles;
    std::int32_t leftPos = 0;
    std::int32_t rightPos = 0;
    std::int32_t leftGroup = -1;
    std::int32_t rightGroup = -1;
    std::vector<IgnoreSequence> ignoreList;
    std::uint32_t maxIgnoreLength = 0;

    // The implementation adds its private helpers (StartSide, PushFolder, PopFolder, ScanEntry,
    // NextPair, TakeSingle, ComparePair, CompareContent, SkipIgnored) below.
};
