// The comparison run: Start, Stop, Reset, Compare, the result queue, the progress texts and
// the results log.

#include "PXMainFrame.h"

#include "CommandLine.h"
#include "CompareTool.h"
#include "ContentProgressPane.h"
#include "DetachedProcess.h"
#include "ListInsight.h"
#include "RunOutcomeText.h"
#include "engine/run/CompareWorker.h"
#include "engine/run/RunChecks.h"
#include "lists/FileListView.h"
#include "lists/FileTypeCache.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"
#include "panel/PXPropertySheet.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/CompareSettings.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "shell/DeepPath.h"
#include "shell/FailureMessage.h"
#include "shell/PathText.h"
#include "shell/SystemErrors.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {

constexpr int kProgressTimerMs = 100;
// One idle pass moves at most this many results, or works this long, before the window gets
// back to its events; large enough that the lists keep up with the engine.
constexpr std::size_t kMaxBatch = 8192;
constexpr qint64 kMaxBatchMs = 25;
// Results taken from the run at a time within one pass; the time limit is checked between.
constexpr std::size_t kChunk = 256;
// While results arrive the found count is said at most this often: each new text lays the
// status bar out again. The last count of a pause follows when the interval is over.
constexpr qint64 kCountTextMs = 100;

// Dots of the progress text, 0 to 9; they go on from one run to the next.
int g_nProgressDots = 0;

bool IsIdleState(int state) {
    return state == Idle || state == StopRequested;
}

bool IsPastScanning(int state) {
    return state != ScanCheck && state != ScanSearch;
}

// The local time of a log line; the text is built once per second only.
const std::string& LogTimeText() {
    static std::time_t s_last = -1;
    static std::string s_text;
    const std::time_t now = std::time(nullptr);
    if (now != s_last) {
        s_last = now;
        s_text = CResultsLog::FormatTime(Str::LogTimeFormat, now);
    }
    return s_text;
}

// What the message pane says of folders that overlap; empty when they do not.
std::string RootWarningText(RootOverlap overlap) {
    switch (overlap) {
    case RootOverlap::None:
        break;
    case RootOverlap::Same:
        return Str::RootsSame;
    case RootOverlap::SearchInsideCheck:
        return Str::SearchInsideCheck;
    case RootOverlap::CheckInsideSearch:
        return Str::CheckInsideSearch;
    }
    return std::string();
}

} // namespace

bool CPXMainFrame::IsRunIdle() const {
    // The worker marker also covers the moments before the worker's first step and after its
    // last message, when the engine's state alone reads Idle.
    return IsIdleState(m_engine.state.load()) && !IsWorkerActive();
}

// --- Start ---------------------------------------------------------------------------------

void CPXMainFrame::OnStart() {
    if (!IsRunIdle())
        return;
    SaveAllSettings();
    const CPXPageSelectFolder* folders = FolderPage();
    m_strCheckFolder = TextToPath(folders->GetCheckFolderText());
    m_strSearchFolder = TextToPath(folders->GetSearchFolderText());
    const bool matchMode = OptionsPage()->IsMatchModeChecked();
    if (!CheckInputs())
        return;
    PrepareWindowForRun();
    m_strRootWarning = RootWarningText(FindRootOverlap(m_strCheckFolder, m_strSearchFolder));
    StartProgressTimer();
    OpenLog(m_strSearchFolder, m_strCheckFolder, matchMode);
    m_wndDialogBar->PlayAnimation(true);
    if (!IsRunIdle())
        return;
    StartWorker(matchMode);
    UpdateCommandUI();
    // Right after a start the focus moves to Stop, once.
    if (QPushButton* stop = m_wndDialogBar->GetButton(Cmd::Stop);
        stop && IsCommandEnabled(Cmd::Stop))
        stop->setFocus(Qt::OtherFocusReason);
    // The file type database is loaded while the folders are scanned, not when the first
    // result waits for it.
    QTimer::singleShot(0, this, [] { CFileTypeCache::Instance(); });
}

void CPXMainFrame::SaveAllSettings() {
    ProfileWriteBatch batch; // one replacement of the settings file for all of them
    SaveWindowState();
    FolderPage()->SaveSettings();
    OptionsPage()->SaveSettings();
}

// The checks of Start, in order; the first failure is reported and ends Start.
bool CPXMainFrame::CheckInputs() {
    CPXPageSelectFolder* folders = FolderPage();
    CPXPageAdditional* options = OptionsPage();
    const std::string logName =
        options->m_bSaveResults ? TextToPath(options->GetLogFileText()) : std::string();
    const RunInputCheck check = CheckRunInputs(m_strCheckFolder, m_strSearchFolder, logName);
    const char* text = Str::FolderMissing;
    QWidget* page = folders;
    QWidget* field = nullptr;
    switch (check.fault) {
    case RunInputFault::None:
        return CheckCompareSettings();
    case RunInputFault::NoFolder:
        text = Str::NoFolderGiven;
        field = m_strCheckFolder.empty() ? folders->GetCheckFolderCombo()
                                         : folders->GetFindFolderCombo();
        break;
    case RunInputFault::CheckFolderMissing:
        field = folders->GetCheckFolderCombo();
        break;
    case RunInputFault::SearchFolderMissing:
        field = folders->GetFindFolderCombo();
        break;
    case RunInputFault::LogNotAFile:
        text = Str::LogNotAFile;
        [[fallthrough]];
    case RunInputFault::LogFolderMissing:
        page = options;
        field = options->GetLogEdit();
        break;
    }
    // The texts that name a path have one "%s" for it.
    QString message = QString::fromUtf8(text);
    if (const qsizetype slot = message.indexOf(QLatin1String("%s")); slot >= 0)
        message.replace(slot, 2, PathToText(check.path));
    ShowInputError(message, page, field);
    return false;
}

// The options kept only in the settings file: a value that cannot be used stops Start, so that
// a run never quietly compares otherwise than the file says.
bool CPXMainFrame::CheckCompareSettings() {
    CompareSettings settings;
    std::string key;
    std::string value;
    if (ReadCompareSettings(settings, key, value))
        return true;
    const QString section = QString::fromUtf8(Ini::Compare::kSection);
    const QString text = QString::fromUtf8(Str::BadSetting)
                             .arg(PathToText(GetProfileFileName()), section, QString::fromUtf8(key),
                                  QString::fromUtf8(value));
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
    return false;
}

void CPXMainFrame::ShowInputError(const QString& text, QWidget* page, QWidget* field) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
    m_wndDialogBar->GetSheet()->SetActivePage(page);
    field->setFocus(Qt::OtherFocusReason);
}

void CPXMainFrame::PrepareWindowForRun() {
    if (m_wndStatusBar->isHidden()) {
        m_wndDialogBar->ShowSplitter(true);
        m_wndStatusBar->show();
        AdjustHeight(true);
    }
    FolderPage()->EnableControls(false);
    OptionsPage()->EnableControls(false);
    ListPane(0)->DeleteAllItems();
    ListPane(1)->DeleteAllItems();
    m_nFoundCount = 0;
    m_nUnreadCount = 0;
    m_nMovedCount = 0;
    m_strRunFailure.clear();
    m_countTextTimer.stop();
    m_countTextClock.invalidate();
    ShowRunCounts(false);
}

void CPXMainFrame::OpenLog(const std::string& searchFolder, const std::string& checkFolder,
                           bool matchMode) {
    const CPXPageAdditional* options = OptionsPage();
    const std::string name = TextToPath(options->GetLogFileText());
    if (!options->m_bSaveResults || name.empty())
        return;
    m_log.Open(name, searchFolder, checkFolder, matchMode, std::time(nullptr));
}

void CPXMainFrame::StartWorker(bool matchMode) {
    m_bRunMatchMode = matchMode;
    const CPXPageSelectFolder* folders = FolderPage();
    const CPXPageAdditional* options = OptionsPage();
    std::vector<IgnoreSequence> ignore;
    options->GetCheckedIgnoreSequences(ignore);
    m_run.Reset(); // Start made sure that no run exists
    // The reader threads: 0 (or a negative value) leaves the choice to the engine.
    const int threads = GetProfileInt(Ini::Compare::kSection, Ini::Compare::kThreads, 0);
    m_engine.SetThreads(static_cast<unsigned>(std::max(0, threads)));
    m_engine.Configure(matchMode, options->IsByContentChecked(), options->IsBySizeChecked(),
                       options->IsByDateChecked(), folders->IsSubfoldersChecked(),
                       TextToPath(folders->GetMaskText()), m_strCheckFolder, m_strSearchFolder,
                       ignore);
    ApplyCompareSettings(m_engine);
    // When no thread can be made, the run ends at once as a failed run, through its end entry.
    m_run.Start();
    m_pContentProgress->Start();
}

// --- Progress ------------------------------------------------------------------------------

void CPXMainFrame::StartProgressTimer() {
    KillProgressTimer();
    m_nTimerId = startTimer(kProgressTimerMs);
}

void CPXMainFrame::KillProgressTimer() {
    if (m_nTimerId != -1)
        killTimer(m_nTimerId);
    m_nTimerId = -1;
}

void CPXMainFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_nTimerId || m_nTimerId == -1) {
        QMainWindow::timerEvent(event);
        return;
    }
    // Scanning is over (a content comparison may give no result for a long time): the found
    // count takes the place of the scanning text, beside the progress of the comparison.
    if (m_engine.state.load() == Pairing) {
        KillProgressTimer();
        SetStatusText(std::string());
        return;
    }
    g_nProgressDots = (g_nProgressDots + 1) % 10;
    SetStatusText(std::string(Str::Scanning) + ' ' + std::to_string(m_engine.GetFoundCount()) +
                  ' ' + std::string(static_cast<std::size_t>(g_nProgressDots), '.'));
}

void CPXMainFrame::SetStatusText(const std::string& text) {
    // Overlapping folders are said before anything else of the run, while it lasts and after.
    QString shown = m_strRootWarning.empty()
                        ? QString()
                        : QString::fromUtf8(m_strRootWarning) + QLatin1Char(' ');
    if (text.empty()) {
        // A failed run says so first: its count is not the whole answer.
        if (!m_strRunFailure.empty())
            shown += QString::fromUtf8(m_strRunFailure) + QLatin1Char(' ');
        shown += QString::fromUtf8(Str::FoundCount) + QString::number(m_nFoundCount);
        if (m_nUnreadCount > 0)
            shown += QString::fromUtf8(Str::UnreadCount) + QString::number(m_nUnreadCount);
        // Pairing is by name: say how many were left out only through a file elsewhere.
        if (m_nMovedCount > 0)
            shown += QString::fromUtf8(Str::MovedCount) + QString::number(m_nMovedCount);
    } else
        shown += QString::fromUtf8(text);
    m_pMessagePane->setText(shown);
}

void CPXMainFrame::ShowRunCounts(bool shown) {
    if (!shown) {
        m_pRunCountsPane->hide();
        m_pRunCountsPane->clear();
        return;
    }
    QString counts = QString::fromUtf8(Str::FoundCount) + QString::number(m_nFoundCount);
    if (m_nUnreadCount > 0)
        counts += QString::fromUtf8(Str::UnreadCount) + QString::number(m_nUnreadCount);
    if (m_nMovedCount > 0)
        counts += QString::fromUtf8(Str::MovedCountShort) + QString::number(m_nMovedCount);
    if (!m_strRunFailure.empty())
        counts += QString::fromUtf8(Str::RunCountsBroken);
    m_pRunCountsPane->setText(counts);
    m_pRunCountsPane->show();
}

// --- Results ---------------------------------------------------------------------------------

void CPXMainFrame::StartIdleTimer() {
    if (!m_idleTimer.isActive())
        m_idleTimer.start();
}

void CPXMainFrame::ProcessNextResult() {
    if (!m_run.HasQueued()) {
        m_idleTimer.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    std::vector<ResultItem> batch;
    while (!ended && batch.size() < kMaxBatch && clock.elapsed() < kMaxBatchMs) {
        const std::size_t from = batch.size();
        if (m_run.TakeBatch(std::min(kChunk, kMaxBatch - from), batch) == 0)
            break;
        ended = LogResults(batch, from);
    }
    if (ShowResults(batch) > 0)
        ShowFoundCountSoon();
    m_spent.Keep(batch);
    if (ended)
        HandleEndOfRun();
    if (!m_run.HasQueued())
        m_idleTimer.stop();
    UpdateCommandUI();
}

void CPXMainFrame::ShowFoundCountSoon() {
    if (m_countTextTimer.isActive())
        return;
    const qint64 since = m_countTextClock.isValid() ? m_countTextClock.elapsed() : kCountTextMs;
    if (since < kCountTextMs) {
        m_countTextTimer.start(static_cast<int>(kCountTextMs - since));
        return;
    }
    SetStatusText(std::string());
    m_countTextClock.start();
}

// Logs the results of `batch` from index `from` on; true when the end entry was among them
// (it is always the last item).
bool CPXMainFrame::LogResults(const std::vector<ResultItem>& batch, std::size_t from) {
    for (std::size_t i = from; i < batch.size(); ++i) {
        const ResultItem& entry = batch[i];
        // Results come only while pairing, so the first one ends the progress text.
        if (m_nTimerId != -1 &&
            (entry.wParam == kResultEnd || IsPastScanning(m_engine.state.load())))
            KillProgressTimer();
        if (entry.wParam == kResultEnd)
            return true;
        if (!entry.record || !m_log.IsOpen())
            continue; // no path is built for a log that is not written
        const std::string& root =
            entry.wParam == kResultLeft ? m_strCheckFolder : m_strSearchFolder;
        m_log.WriteRecord(LogTimeText(), root + entry.record->folder + entry.record->name);
    }
    return false;
}

// Adds each side's records of `batch` to its list in one insertion and counts them; returns
// how many. The lists take the records' texts; what is left of them is kept until the run is
// over.
std::size_t CPXMainFrame::ShowResults(std::vector<ResultItem>& batch) {
    std::vector<FileRecord*> sides[2];
    for (ResultItem& entry : batch) {
        if (entry.wParam != kResultEnd && entry.record)
            sides[entry.wParam == kResultLeft ? 0 : 1].push_back(entry.record.get());
    }
    std::size_t shown = 0;
    for (int side = 0; side < 2; ++side) {
        if (sides[side].empty())
            continue;
        ListPane(side)->TakeFileRecords(sides[side],
                                        side == 0 ? m_strCheckFolder : m_strSearchFolder);
        m_nFoundCount += static_cast<int>(sides[side].size());
        shown += sides[side].size();
    }
    return shown;
}

void CPXMainFrame::HandleEndOfRun() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Joins the worker; anything still queued is discarded.
    const RunOutcome outcome = m_run.EndRun();
    m_spent.Release();
    m_nUnreadCount = static_cast<int>(outcome.unread.size());
    m_nMovedCount = m_bRunMatchMode ? 0 : outcome.moved[0] + outcome.moved[1];
    m_strRunFailure = RunFailureText(outcome);
    for (const UnreadEntry& entry : outcome.unread)
        m_log.WriteUnread(UnreadReasonText(entry), entry.path);
    if (!m_strRunFailure.empty())
        m_log.WriteFailure(m_strRunFailure);
    m_log.Finish();
    m_pContentProgress->Stop();
    m_countTextTimer.stop();
    SetStatusText(std::string());
    ShowRunCounts(true);
    m_wndDialogBar->PlayAnimation(false);
    FolderPage()->EnableControls(true);
    OptionsPage()->EnableControls(true);
    m_pInsight->OnRunEnded(outcome);
    UpdateCommandUI();
    if (QPushButton* start = m_wndDialogBar->GetButton(Cmd::Start))
        start->setFocus(Qt::OtherFocusReason);
    QApplication::restoreOverrideCursor();
    ShowOutcome(outcome);
}

// A failed run is said in a box, as the other run messages are: its lists are not the whole
// answer.
void CPXMainFrame::ShowOutcome(const RunOutcome& outcome) {
    if (outcome.failure == RunFailure::None)
        return;
    QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromUtf8(m_strRunFailure),
                    QMessageBox::Ok, this);
    box.exec();
}

// --- Stop, Reset, Compare ------------------------------------------------------------------

void CPXMainFrame::OnStop() {
    if (IsRunIdle())
        return;
    StopAndWait();
    // The run's end entry stays queued; the next idle pass ends the run.
    StartIdleTimer();
}

void CPXMainFrame::StopAndWait() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_countTextTimer.stop(); // the count is said again when the run has ended
    if (!IsIdleState(m_engine.state.load()) || m_run.HasQueued()) {
        SetStatusText(Str::Stopping);
        m_pMessagePane->repaint();
    }
    // Waits for the worker's final reset without dispatching events; what it posted before it
    // noticed the stop is discarded, all but the end entry.
    m_run.StopAndWait();
    QApplication::restoreOverrideCursor();
}

void CPXMainFrame::OnReset() {
    if (!IsRunIdle())
        return;
    m_wndDialogBar->PlayAnimation(false);
    FolderPage()->EnableControls(true);
    OptionsPage()->EnableControls(true);
    m_wndDialogBar->ShowSplitter(false);
    m_wndStatusBar->hide();
    ShowRunCounts(false);
    AdjustHeight(false);
    ListPane(0)->DeleteAllItems();
    ListPane(1)->DeleteAllItems();
    m_strRootWarning.clear();
    FolderPage()->SetDefaults();
    OptionsPage()->SetDefaults();
    UpdateCommandUI();
}

bool CPXMainFrame::HasCompareCommand() const {
    return !m_strCompareTool.empty() ||
           m_strCompareRun.find_first_not_of(" \t\r\n") != std::string::npos;
}

void CPXMainFrame::ShowCompareToolFailure(const std::string& named, const std::string& reason) {
    QString text = QString::fromUtf8(Str::CompareToolFailed);
    text.replace(text.indexOf(QLatin1String("%s")), 2, PathToText(named));
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    QString why = QString::fromStdString(reason);
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    box.setInformativeText(why + QStringLiteral(".\n") + QString::fromUtf8(Str::CompareToolWhere));
    box.exec();
}

// A program not found at start-up is looked for again: it may have been installed since.
bool CPXMainFrame::FindCompareToolNow() {
    if (!m_strCompareTool.empty())
        return true;
    CompareCommand now = CompareCommandNow(m_strCompareRun);
    if (now.program.empty()) {
        const CompareToolDiagnosis why = DiagnoseRunValueNow(m_strCompareRun);
        ShowCompareToolFailure(why.named, CompareToolProblemText(why));
        return false;
    }
    m_strCompareTool = std::move(now.program);
    m_vecCompareWords = std::move(now.words);
    return true;
}

void CPXMainFrame::OnCompare() {
    std::string left;
    std::string right;
    if (!HasCompareCommand() || !ListPane(0)->GetSelectedPath(left) ||
        !ListPane(1)->GetSelectedPath(right) || !FindCompareToolNow())
        return;
    // Another program takes whole paths: one deeper than the system allows cannot reach it.
    std::vector<FileOpFailure> tooLong;
    for (const std::string* path : {&left, &right}) {
        if (PathTooLongForSystem(*path))
            tooLong.push_back(FileOpFailure{*path, kPathTooLongReason, {}});
    }
    if (!tooLong.empty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        DescribeFailures("Не удалось сравнить", tooLong), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // Paths are handed over as their bytes: a name that is not valid UTF-8 would not survive a
    // trip through text.
    const std::vector<std::string> arguments = ExpandFileArguments(m_vecCompareWords, left, right);
    const int error = StartDetachedProcess(m_strCompareTool, arguments);
    if (error != 0)
        ShowCompareToolFailure(m_strCompareTool, ErrnoText(error));
}
