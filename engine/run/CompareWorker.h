#pragma once

#include "engine/FileRecord.h"
#include "engine/RunOutcome.h"
#include "engine/compare/CompareEngine.h"

/// Number of the result message from the worker to the main window.
inline constexpr unsigned WM_COMPARE_RESULT = 1025;
/// wParam values of a result message.
inline constexpr int kResultLeft = 0;  ///< record of the folder to check
inline constexpr int kResultRight = 1; ///< record of the folder searched in
inline constexpr int kResultEnd = -1;  ///< end of the run; record is null; always the last message

/// Where the worker posts its results: a handle to the main window, fixed before the worker
/// starts. PostResult is called on the worker thread and must never block on or wait for the
/// receiver. On true, the receiver owns `record` (null for the end message) and deletes it
/// exactly once; on false nothing was delivered and the caller still owns the record.
class IResultTarget {
public:
    virtual ~IResultTarget() = default;
    virtual bool PostResult(int wParam, FileRecord* record) noexcept = 0;
    /// Worker thread, once per run, just before the end message: how the run ended (what could
    /// not be read, and whether it failed). Must not block on the receiver.
    virtual void PostOutcome(RunOutcome outcome) noexcept = 0;
};

/// Worker thread procedure: Begin, Step until the state is Idle or StopRequested, posting a heap
/// copy of every reported entry, then the run's outcome (what could not be read; a failure when
/// memory ran out, a result could not be delivered or anything else threw: the run then ends
/// there; the run's snapshot when it completed and the engine keeps snapshots), then the end
/// message, always last, then Reset, which brings the state to Idle and ends the user interface's
/// stop wait. Never throws; returns 0. `engine` and `target` must outlive the call; the engine must
/// have been Reset and Configured, and nothing else may call its Reset, Configure, Begin or Step
/// meanwhile.
int CompareThreadProc(CCompareEngine* engine, IResultTarget* target);
