#include "CliRun.h"

#include "ExitCodes.h"
#include "StopSignal.h"
#include "platform/Console.h"

#include "engine/run/CompareWorker.h"
#include "report/TerminalQuote.h"

#include <chrono>
#include <cstring>

namespace {
// How long the printing thread sleeps when nothing comes: a Ctrl+C is passed on to the run
// within this time (and asked again every period until it lands, as the run may not have
// begun yet), so that a stop is seen well within a tenth of a second in every state.
constexpr std::chrono::milliseconds kPollPeriod{10};
// How often the progress line is redrawn.
constexpr std::chrono::milliseconds kProgressPeriod{100};
} // namespace

CCliRun::CCliRun(const CliOptions& options)
    : m_options(options), m_writer(stdout, options.format, options.print0,
                                   ReportColumns{options.reason, options.moved}),
      m_insight(InsightRequest{options.explain, options.explainLimit, options.folders,
                               options.foldersOnly, options.foldersTop, options.moved,
                               options.print0 ? '\0' : '\n', options.format == ReportFormat::Json}),
      m_progress(stderr, IsTerminal(stderr)), m_stdoutIsTerminal(IsTerminal(stdout)) {}

int CCliRun::Run() {
    m_run.Reset();
    m_engine.Configure(m_options.matchMode, m_options.byContent, m_options.bySize, m_options.byDate,
                       m_options.withSubfolders, m_options.mask, m_options.checkRoot,
                       m_options.searchRoot, m_options.ignoreList);
    m_engine.SetThreads(m_options.threads);
    m_engine.SetExclusions(m_options.exclusions);
    m_engine.SetTimeTolerance(m_options.timeWindow, m_options.ignoreHour);
    m_engine.SetFindRenamed(m_options.findRenamed);
    m_engine.SetFilesOnly(m_options.filesOnly);
    m_engine.SetKeepSnapshot(m_insight.Keeps());
    // A worker that cannot be started ends the run at once, as a failure ExitStatus reports.
    m_run.Start();
    ReceiveAll();
    return ExitStatus();
}

void CCliRun::ReceiveAll() {
    std::vector<ResultItem> batch;
    auto shown = std::chrono::steady_clock::now() - kProgressPeriod;
    while (!m_ended) {
        m_run.WaitTakeAllFor(kPollPeriod, batch);
        Print(batch);
        batch.clear();
        StopIfAsked();
        const auto now = std::chrono::steady_clock::now();
        if (now - shown >= kProgressPeriod) {
            ShowProgress();
            shown = now;
        }
    }
    m_writer.Flush();
}

void CCliRun::Print(std::vector<ResultItem>& batch) {
    if (batch.empty())
        return;
    if (m_stdoutIsTerminal)
        m_progress.Clear();
    for (ResultItem& result : batch) {
        if (result.wParam == kResultEnd) {
            m_ended = true;
        } else if (result.record) {
            const bool left = result.wParam == kResultLeft;
            // With --moved only the moves are printed, and only they count as reported.
            if (!m_options.moved || IsMove(result.record->reason))
                ++m_received;
            if (m_insight.Keeps())
                m_insight.Keep(left, std::move(result.record));
            else
                m_writer.Write(left, left ? m_options.checkRoot : m_options.searchRoot,
                               *result.record);
        }
        result.record.reset();
    }
    if (m_stdoutIsTerminal)
        m_writer.Flush();
}

void CCliRun::ShowProgress() {
    if (m_stopRequested || m_ended)
        return;
    const int state = m_engine.state.load();
    if (state == ScanCheck || state == ScanSearch) {
        m_progress.Scanning(m_engine.GetFoundCount());
        return;
    }
    const ContentProgress content = m_engine.GetContentProgress();
    if (content.bytesTotal > 0 || content.filesTotal > 0)
        m_progress.Comparing(m_received, content);
    else
        m_progress.Results(m_received);
}

void CCliRun::StopIfAsked() {
    if (!StopSignalled() && !m_writer.Failed())
        return;
    if (!m_stopRequested) {
        m_stopRequested = true;
        m_progress.Stopping();
    }
    // Asked again on every pass: it does nothing before the worker has begun its run (the
    // state is still Idle then), nor after the run has ended by itself.
    m_run.RequestStop();
}

int CCliRun::ExitStatus() {
    const RunOutcome outcome = m_run.EndRun();
    if (m_insight.Keeps()) {
        m_progress.Clear();
        m_insight.Write(m_writer, outcome, m_options.checkRoot, m_options.searchRoot);
    }
    const bool written = m_writer.Flush();
    if (!written) {
        m_progress.Clear();
        std::fprintf(stderr, "pairview-cli: cannot write the results: %s\n",
                     std::strerror(m_writer.Error()));
        return CliExit::Failure;
    }
    // A failed run ends without the final count line: its count is not the whole answer.
    if (outcome.failure == RunFailure::None) {
        m_progress.Finish(m_received);
        NoteMoves(outcome);
    } else {
        m_progress.Clear();
    }
    if (StopSignalled())
        return CliExit::Interrupted;
    if (!ReportOutcome(outcome))
        return CliExit::Failure;
    return m_received > 0 ? CliExit::SomethingReported : CliExit::NothingReported;
}

// In the other mode, says under the count on the terminal how many entries were not reported
// only because a file at another path matched them, so that no one takes the pairing by name
// for pairing by path.
void CCliRun::NoteMoves(const RunOutcome& outcome) {
    if (m_options.matchMode || outcome.moved[0] + outcome.moved[1] == 0)
        return;
    m_progress.Note(MovesNoteText(outcome.moved[0], outcome.moved[1]));
}

std::string CCliRun::MovesNoteText(std::size_t left, std::size_t right) {
    return "Not listed: " + std::to_string(left) + " left and " + std::to_string(right) +
           " right entries matched only a file at another path (moved or renamed; --moved "
           "lists them)";
}

// Names on stderr what the run could not read, and a failed run. False when either is the
// case: the results printed are then not the whole answer. Paths are quoted as the plain
// results are, so that no name can write control sequences to the terminal.
bool CCliRun::ReportOutcome(const RunOutcome& outcome) {
    std::string quoted;
    for (const UnreadEntry& entry : outcome.unread) {
        quoted.clear();
        AppendTerminalQuoted(entry.path, quoted);
        std::fprintf(stderr, "pairview-cli: cannot read %s: %s\n", quoted.c_str(),
                     DescribeUnread(entry).c_str());
    }
    if (outcome.failure != RunFailure::None)
        std::fprintf(stderr, "pairview-cli: the run failed: %s\n",
                     DescribeFailure(outcome).c_str());
    return outcome.unread.empty() && outcome.failure == RunFailure::None;
}
