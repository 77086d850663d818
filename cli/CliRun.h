#pragma once

#include "CliOptions.h"
#include "InsightReport.h"
#include "Progress.h"
#include "RecordWriter.h"

#include "engine/compare/CompareEngine.h"
#include "engine/run/RunController.h"

#include <string>
#include <vector>

/// One comparison run of pairview-cli: configures the engine exactly as the window's Start does,
/// runs it through the same run controller on a worker thread and prints every reported entry
/// on this thread, in the order the worker posted them. Every posted record is deleted exactly
/// once.
class CCliRun {
public:
    /// Takes options whose roots have been given their '/' and checked (CheckRunInputs).
    explicit CCliRun(const CliOptions& options);

    /// Runs to the end (or to a stop by SIGINT) and returns the exit status (ExitCodes.h).
    int Run();

    /// The line under the count in the other mode: how many entries of each side matched only
    /// a file at another path.
    static std::string MovesNoteText(std::size_t left, std::size_t right);

private:
    void ReceiveAll();
    void Print(std::vector<ResultItem>& batch);
    void ShowProgress();
    void StopIfAsked();
    int ExitStatus();
    void NoteMoves(const RunOutcome& outcome);

    static bool ReportOutcome(const RunOutcome& outcome);

    const CliOptions& m_options;
    CCompareEngine m_engine;
    CRunController m_run{m_engine}; // after the engine, which it uses
    CRecordWriter m_writer;
    CInsightReport m_insight; // --explain, --folders: results kept for the end
    std::size_t m_received = 0;
    CProgress m_progress;
    bool m_stdoutIsTerminal;
    bool m_ended = false;
    bool m_stopRequested = false;
};
