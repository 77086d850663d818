// The comparison run: Start, Stop, Reset, Compare, the result queue, the progress texts and
// the results log.

#include "PXMainFrame.h"

#include "FolderChecks.h"
#include "ResultEvent.h"
#include "ResultPoster.h"
#include "engine/CompareWorker.h"
#include "app/ProfileStore.h"
#include "lists/FileListView.h"
#include "lists/FileTypeCache.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"
#include "panel/PXPropertySheet.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "res/PathText.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <ctime>

namespace {

constexpr int kProgressTimerMs = 100;
// One idle pass moves at most this many results, or works this long, before the window gets
// back to its events; large enough that the lists keep up with the engine.
constexpr std::size_t kMaxBatch = 8192;
constexpr qint64 kMaxBatchMs = 25;

// Dots of the progress text, 0 to 9; they go on from one run to the next.
int g_nProgressDots = 0;

bool IsIdleState(int state)
{
    return state == Idle || state == StopRequested;
}

bool IsPastScanning(int state)
{
    return state != ScanCheck && state != ScanSearch;
}

// The local time of a log line; the text is built once per second only.
const std::string& LogTimeText()
{
    static std::time_t s_last = -1;
    static std::string s_text;
    const std::time_t now = std::time(nullptr);
    if (now != s_last) {
        s_last = now;
        s_text = CResultsLog::FormatTime(Str::LogTimeFormat, now);
    }
    return s_text;
}

} // namespace

bool CPXMainFrame::IsRunIdle() const
{
    // The worker marker also covers the moments before the worker's first step and after its
    // last message, when the engine's state alone reads Idle.
    return IsIdleState(m_engine.state.load()) && m_resultQueue.empty() && !IsWorkerActive();
}

// --- Start ---------------------------------------------------------------------------------

void CPXMainFrame::OnStart()
{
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
    StartProgressTimer();
    OpenLog(m_strSearchFolder, m_strCheckFolder, matchMode);
    m_wndDialogBar->PlayAnimation(true);
    if (!IsRunIdle())
        return;
    StartWorker(matchMode);
    m_bFocusStop = true;
    UpdateCommandUI();
    // The file type database is loaded while the folders are scanned, not when the first
    // result waits for it.
    QTimer::singleShot(0, this, [] { CFileTypeCache::Instance(); });
}

void CPXMainFrame::SaveAllSettings()
{
    SaveWindowState();
    FolderPage()->SaveSettings();
    OptionsPage()->SaveSettings();
}

// The checks of Start, in order; the first failure is reported and ends Start.
bool CPXMainFrame::CheckInputs()
{
    CPXPageSelectFolder* folders = FolderPage();
    if (m_strCheckFolder.empty() || m_strSearchFolder.empty()) {
        QComboBox* field = m_strCheckFolder.empty() ? folders->GetCheckFolderCombo()
                                                    : folders->GetFindFolderCombo();
        ShowInputError(QString::fromUtf8(Str::NoFolderGiven), folders, field);
        return false;
    }
    m_strCheckFolder = WithTrailingSlash(m_strCheckFolder);
    m_strSearchFolder = WithTrailingSlash(m_strSearchFolder);
    const auto missing = [](const std::string& folder) {
        QString text = QString::fromUtf8(Str::FolderMissing);
        return text.replace(text.indexOf(QLatin1String("%s")), 2, PathToText(folder));
    };
    if (!FolderExists(m_strCheckFolder)) {
        ShowInputError(missing(m_strCheckFolder), folders, folders->GetCheckFolderCombo());
        return false;
    }
    if (!FolderExists(m_strSearchFolder)) {
        ShowInputError(missing(m_strSearchFolder), folders, folders->GetFindFolderCombo());
        return false;
    }
    CPXPageAdditional* options = OptionsPage();
    const std::string logName = TextToPath(options->GetLogFileText());
    if (options->m_bSaveResults && !logName.empty() && !FolderExists(LogFolderOf(logName))) {
        ShowInputError(missing(LogFolderOf(logName)), options, options->GetLogEdit());
        return false;
    }
    return true;
}

void CPXMainFrame::ShowInputError(const QString& text, QWidget* page, QWidget* field)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
    m_wndDialogBar->GetSheet()->SetActivePage(page);
    field->setFocus(Qt::OtherFocusReason);
}

void CPXMainFrame::PrepareWindowForRun()
{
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
}

void CPXMainFrame::OpenLog(const std::string& searchFolder, const std::string& checkFolder,
                           bool matchMode)
{
    const CPXPageAdditional* options = OptionsPage();
    const std::string name = TextToPath(options->GetLogFileText());
    if (!options->m_bSaveResults || name.empty())
        return;
    m_log.Open(name, searchFolder, checkFolder, matchMode, std::time(nullptr));
}

void CPXMainFrame::StartWorker(bool matchMode)
{
    const CPXPageSelectFolder* folders = FolderPage();
    const CPXPageAdditional* options = OptionsPage();
    std::vector<IgnoreSequence> ignore;
    options->GetCheckedIgnoreSequences(ignore);
    m_engine.Reset();
    m_engine.Configure(matchMode, options->IsByContentChecked(), options->IsBySizeChecked(),
                       options->IsByDateChecked(), folders->IsSubfoldersChecked(),
                       TextToPath(folders->GetMaskText()), m_strCheckFolder, m_strSearchFolder,
                       ignore);
    m_engine.SetThreads(static_cast<unsigned>(std::max(0, GetProfileInt("Compare", "Threads", 0)))); // 0: the engine's choice
    m_bWorkerDone = false;
    m_pCompareThread = std::make_unique<std::thread>([this] {
        CompareThreadProc(&m_engine, m_pPoster.get());
        m_bWorkerDone = true;
    });
}

// --- Progress ------------------------------------------------------------------------------

void CPXMainFrame::StartProgressTimer()
{
    KillProgressTimer();
    m_nTimerId = startTimer(kProgressTimerMs);
}

void CPXMainFrame::KillProgressTimer()
{
    if (m_nTimerId != -1)
        killTimer(m_nTimerId);
    m_nTimerId = -1;
}

void CPXMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_nTimerId || m_nTimerId == -1) {
        QMainWindow::timerEvent(event);
        return;
    }
    g_nProgressDots = (g_nProgressDots + 1) % 10;
    SetStatusText(std::string(Str::Scanning) + ' ' + std::to_string(m_engine.GetFoundCount()) +
                  ' ' + std::string(static_cast<std::size_t>(g_nProgressDots), '.'));
}

void CPXMainFrame::SetStatusText(const std::string& text)
{
    if (text.empty())
        m_pMessagePane->setText(QString::fromUtf8(Str::FoundCount) + QString::number(m_nFoundCount));
    else
        m_pMessagePane->setText(QString::fromUtf8(text));
}

// --- Results ---------------------------------------------------------------------------------

void CPXMainFrame::OnCompareResult(int wParam, std::unique_ptr<FileRecord> record)
{
    m_resultQueue.push_back(QueuedResult{wParam, std::move(record)});
    StartIdleTimer();
}

void CPXMainFrame::StartIdleTimer()
{
    if (!m_idleTimer.isActive())
        m_idleTimer.start();
}

void CPXMainFrame::ProcessNextResult()
{
    if (m_bStopping || m_resultQueue.empty()) {
        m_idleTimer.stop();
        return;
    }
    SideBatches batches;
    const bool ended = TakeBatch(batches);
    if (ShowBatch(batches) > 0)
        SetStatusText(std::string());
    if (ended)
        HandleEndOfRun();
    if (m_resultQueue.empty())
        m_idleTimer.stop();
    UpdateCommandUI();
}

// Takes queued results up to the batch limits, logging each one; true when the end entry was
// taken.
bool CPXMainFrame::TakeBatch(SideBatches& batches)
{
    QElapsedTimer clock;
    clock.start();
    std::size_t count = 0;
    while (!m_resultQueue.empty() && count < kMaxBatch && clock.elapsed() < kMaxBatchMs) {
        QueuedResult entry = std::move(m_resultQueue.front());
        m_resultQueue.pop_front();
        // Results come only while pairing, so the first one ends the progress text.
        if (m_nTimerId != -1 && (entry.wParam == kResultEnd || IsPastScanning(m_engine.state.load())))
            KillProgressTimer();
        if (entry.wParam == kResultEnd)
            return true;
        if (entry.lParam == nullptr)
            continue;
        const int side = entry.wParam == kResultLeft ? 0 : 1;
        const std::string& root = side == 0 ? m_strCheckFolder : m_strSearchFolder;
        m_log.WriteRecord(LogTimeText(), root + entry.lParam->folder + entry.lParam->name);
        batches[side].push_back(std::move(entry.lParam));
        ++count;
    }
    return false;
}

// Adds each side's records to its list in one insertion and counts them; returns how many.
std::size_t CPXMainFrame::ShowBatch(const SideBatches& batches)
{
    std::size_t shown = 0;
    for (int side = 0; side < 2; ++side) {
        if (batches[side].empty())
            continue;
        std::vector<const FileRecord*> records;
        records.reserve(batches[side].size());
        for (const auto& record : batches[side])
            records.push_back(record.get());
        ListPane(side)->AddFileRecords(records, side == 0 ? m_strCheckFolder : m_strSearchFolder);
        m_nFoundCount += static_cast<int>(records.size());
        shown += records.size();
    }
    return shown;
}

void CPXMainFrame::HandleEndOfRun()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DiscardQueue();
    m_log.Finish();
    SetStatusText(std::string());
    m_wndDialogBar->PlayAnimation(false);
    FolderPage()->EnableControls(true);
    OptionsPage()->EnableControls(true);
    JoinWorker();
    m_pCompareThread.reset();
    UpdateCommandUI();
    if (QPushButton* start = m_wndDialogBar->GetButton(Cmd::Start))
        start->setFocus(Qt::OtherFocusReason);
    QApplication::restoreOverrideCursor();
}

void CPXMainFrame::DiscardQueue()
{
    m_resultQueue.clear();
}

void CPXMainFrame::JoinWorker()
{
    if (m_pCompareThread && m_pCompareThread->joinable())
        m_pCompareThread->join();
}

// --- Stop, Reset, Compare ------------------------------------------------------------------

void CPXMainFrame::OnStop()
{
    if (IsRunIdle())
        return;
    StopAndWait();
    // The end entry is queued at once; the next idle pass ends the run.
    OnCompareResult(kResultEnd, nullptr);
}

void CPXMainFrame::StopAndWait()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bStopping = true;
    if (!IsIdleState(m_engine.state.load()) || !m_resultQueue.empty()) {
        SetStatusText(Str::Stopping);
        m_pMessagePane->repaint();
    }
    // Before its first step the worker's engine still reads Idle, so the request is repeated
    // until it lands or the worker is gone. The wait dispatches no events.
    while (IsWorkerActive() && !m_bWorkerDone.load()) {
        if (m_engine.RequestStop())
            m_engine.WaitUntilNotStopping();
        else
            std::this_thread::yield();
    }
    JoinWorker();
    // What the worker posted before it noticed the stop is discarded with the queue.
    QCoreApplication::removePostedEvents(this, CResultEvent::kType);
    m_pPoster->Discard();
    DiscardQueue();
    m_bStopping = false;
    QApplication::restoreOverrideCursor();
}

void CPXMainFrame::OnReset()
{
    if (!IsRunIdle())
        return;
    m_wndDialogBar->PlayAnimation(false);
    FolderPage()->EnableControls(true);
    OptionsPage()->EnableControls(true);
    m_wndDialogBar->ShowSplitter(false);
    m_wndStatusBar->hide();
    AdjustHeight(false);
    ListPane(0)->DeleteAllItems();
    ListPane(1)->DeleteAllItems();
    FolderPage()->SetDefaults();
    OptionsPage()->SetDefaults();
    UpdateCommandUI();
}

void CPXMainFrame::OnCompare()
{
    std::string left;
    std::string right;
    if (m_strCompareTool.empty() || !ListPane(0)->GetSelectedPath(left) ||
        !ListPane(1)->GetSelectedPath(right))
        return;
    QProcess::startDetached(PathToText(m_strCompareTool), {PathToText(left), PathToText(right)});
}
