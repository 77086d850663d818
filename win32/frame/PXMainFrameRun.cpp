// The comparison run: Start, Stop, Reset, the results moved into the lists and the log, the
// progress texts and the run's outcome. The run itself is the engine's run controller, as in
// every front end.

#include "PXMainFrame.h"

#include "CompareProgram.h"
#include "engine/run/RunChecks.h"
#include "frame/RunOutcomeText.h"
#include "settings/CompareSettings.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

#include <ctime>

namespace {

constexpr UINT_PTR kProgressTimer = 2;
constexpr UINT kProgressTimerMs = 100;
// One pass moves at most this many results before the window gets back to its messages.
constexpr std::size_t kMaxBatch = 4096;

// Dots of the progress text, 0 to 9; they go on from one run to the next.
int g_nProgressDots = 0;

bool IsIdleState(int state) {
    return state == Idle || state == StopRequested;
}

// The local time of a log line; the text is built once per second only.
const std::string& LogTimeText() {
    static std::time_t s_last = -1;
    static std::string s_text;
    const std::time_t now = std::time(nullptr);
    if (now != s_last) {
        s_last = now;
        s_text = CResultsLog::FormatTime(LoadResourceUtf8(IDS_LOG_TIME_FORMAT).c_str(), now);
    }
    return s_text;
}

// `text` with its first `slot` ("%s", "%1" ...) replaced by `value`.
std::wstring Replace(std::wstring text, const wchar_t* slot, const std::wstring& value) {
    if (const std::size_t at = text.find(slot); at != std::wstring::npos)
        text.replace(at, std::wcslen(slot), value);
    return text;
}

// What the message pane says of folders that overlap; empty when they do not.
std::wstring RootWarningText(RootOverlap overlap) {
    switch (overlap) {
    case RootOverlap::None:
        break;
    case RootOverlap::Same:
        return LoadResourceText(IDS_ROOTS_SAME);
    case RootOverlap::SearchInsideCheck:
        return LoadResourceText(IDS_SEARCH_INSIDE_CHECK);
    case RootOverlap::CheckInsideSearch:
        return LoadResourceText(IDS_CHECK_INSIDE_SEARCH);
    }
    return std::wstring();
}

} // namespace

bool CPXMainFrame::IsRunIdle() const {
    // The run's existence also covers the moments before the worker's first step and after its
    // last message, when the engine's state alone reads Idle.
    return IsIdleState(m_engine.state.load()) && !m_run.IsBusy();
}

// --- Start ---------------------------------------------------------------------------------

void CPXMainFrame::OnStart() {
    if (!IsRunIdle())
        return;
    SaveAllSettings();
    CPXPageSelectFolder& folders = m_wndDialogBar.m_sheet.m_pageFolders;
    CPXPageAdditional& options = m_wndDialogBar.m_sheet.m_pageOptions;
    m_strCheckFolder = folders.GetCheckFolderText();
    m_strSearchFolder = folders.GetSearchFolderText();
    const bool matchMode = options.IsMatchModeChecked();
    if (!CheckInputs())
        return;
    PrepareWindowForRun();
    m_strRootWarning = RootWarningText(FindRootOverlap(m_strCheckFolder, m_strSearchFolder));
    m_bScanning = true;
    if (m_nTimerId != 0)
        KillTimer(m_hWnd, m_nTimerId);
    m_nTimerId = SetTimer(m_hWnd, kProgressTimer, kProgressTimerMs, nullptr);
    const std::string logName = options.GetLogFileText();
    if (options.m_bSaveResults && !logName.empty())
        m_log.Open(logName, m_strSearchFolder, m_strCheckFolder, matchMode, std::time(nullptr));
    m_wndDialogBar.PlayAnimation(true);
    if (!IsRunIdle())
        return;
    StartWorker(matchMode);
    m_bFocusStop = true;
    UpdateCommandUI();
}

void CPXMainFrame::SaveAllSettings() {
    ProfileWriteBatch batch; // one replacement of the settings file for all of them
    SaveWindowState();
    m_wndDialogBar.m_sheet.m_pageFolders.SaveSettings();
    m_wndDialogBar.m_sheet.m_pageOptions.SaveSettings();
}

// The checks of Start, in order; the first failure is reported and ends Start.
bool CPXMainFrame::CheckInputs() {
    const CPXPageAdditional& options = m_wndDialogBar.m_sheet.m_pageOptions;
    const std::string logName = options.m_bSaveResults ? options.GetLogFileText() : std::string();
    const RunInputCheck check = CheckRunInputs(m_strCheckFolder, m_strSearchFolder, logName);
    const std::wstring path = WideText(check.path);
    switch (check.fault) {
    case RunInputFault::None:
        return CheckCompareSettings();
    case RunInputFault::NoFolder:
        ShowInputError(LoadResourceText(IDS_NO_FOLDER), 0,
                       m_strCheckFolder.empty() ? IDC_CHECK_FOLDER : IDC_SEARCH_FOLDER);
        break;
    case RunInputFault::CheckFolderMissing:
        ShowInputError(Replace(LoadResourceText(IDS_FOLDER_MISSING), L"%s", path), 0,
                       IDC_CHECK_FOLDER);
        break;
    case RunInputFault::SearchFolderMissing:
        ShowInputError(Replace(LoadResourceText(IDS_FOLDER_MISSING), L"%s", path), 0,
                       IDC_SEARCH_FOLDER);
        break;
    case RunInputFault::LogFolderMissing:
        ShowInputError(Replace(LoadResourceText(IDS_FOLDER_MISSING), L"%s", path), 1, IDC_LOG_FILE);
        break;
    case RunInputFault::LogNotAFile:
        ShowInputError(Replace(LoadResourceText(IDS_LOG_NOT_A_FILE), L"%s", path), 1, IDC_LOG_FILE);
        break;
    }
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
    std::wstring text = LoadResourceText(IDS_BAD_SETTING);
    text = Replace(text, L"%1", WideText(GetProfileFileName()));
    text = Replace(text, L"%2", WideText(Ini::Compare::kSection));
    text = Replace(text, L"%3", WideText(key));
    text = Replace(text, L"%4", WideText(value));
    ShowMessage(text);
    return false;
}

void CPXMainFrame::ShowMessage(const std::wstring& text) const {
    const std::wstring title = GetWindowTextString(m_hWnd);
    MessageBoxW(m_hWnd, text.c_str(), title.c_str(), MB_ICONEXCLAMATION | MB_OK);
}

void CPXMainFrame::ShowInputError(const std::wstring& text, int page, int field) {
    ShowMessage(text);
    m_wndDialogBar.m_sheet.SetActivePage(page);
    const CDialogWindow& shown =
        page == 0 ? static_cast<const CDialogWindow&>(m_wndDialogBar.m_sheet.m_pageFolders)
                  : m_wndDialogBar.m_sheet.m_pageOptions;
    SetFocus(shown.Item(field));
}

void CPXMainFrame::PrepareWindowForRun() {
    if (!m_wndStatusBar.IsVisible()) {
        m_wndDialogBar.ShowSplitter(true);
        m_wndStatusBar.Show(true);
        AdjustHeight(true);
    }
    m_wndDialogBar.m_sheet.m_pageFolders.EnableControls(false);
    m_wndDialogBar.m_sheet.m_pageOptions.EnableControls(false);
    if (m_pInsight)
        m_pInsight->OnListsCleared();
    m_wndDialogBar.GetListPane(0).DeleteAllItems();
    m_wndDialogBar.GetListPane(1).DeleteAllItems();
    m_nFoundCount = 0;
    m_nUnreadCount = 0;
    m_nMovedCount = 0;
    m_strRunFailure.clear();
    m_wndStatusBar.SetCounts(std::wstring());
}

void CPXMainFrame::StartWorker(bool matchMode) {
    m_bRunMatchMode = matchMode;
    const CPXPageSelectFolder& folders = m_wndDialogBar.m_sheet.m_pageFolders;
    const CPXPageAdditional& options = m_wndDialogBar.m_sheet.m_pageOptions;
    m_run.Reset(); // Start made sure that no run exists
    // The reader threads: 0 (or a negative value) leaves the choice to the engine.
    const int threads = GetProfileInt(Ini::Compare::kSection, Ini::Compare::kThreads, 0);
    m_engine.SetThreads(static_cast<unsigned>(threads > 0 ? threads : 0));
    m_engine.Configure(matchMode, options.IsByContentChecked(), options.IsBySizeChecked(),
                       options.IsByDateChecked(), folders.IsSubfoldersChecked(),
                       folders.GetMaskText(), m_strCheckFolder, m_strSearchFolder,
                       options.GetCheckedIgnoreSequences());
    ApplyCompareSettings(m_engine);
    m_rate = CRateMeter();
    m_nRunStartTicks = GetTickCount64();
    // When no thread can be made, the run ends at once as a failed run, through its end entry.
    m_run.Start();
}

// --- Progress ------------------------------------------------------------------------------

void CPXMainFrame::OnProgressTimer() {
    // The progress of content comparison, beside the count, while the run compares contents.
    const ContentProgress progress = m_engine.GetContentProgress();
    if (m_engine.state.load() == Pairing && (progress.bytesTotal > 0 || progress.filesTotal > 0)) {
        m_rate.Add(static_cast<double>(GetTickCount64() - m_nRunStartTicks) / 1000.0,
                   progress.bytesDone);
        m_wndStatusBar.SetProgress(WideText(StatusProgressText(progress, m_rate.PerSecond())),
                                   PercentDone(progress));
    } else {
        m_wndStatusBar.SetProgress(std::wstring(), 0);
    }
    // The timer lasts the whole run: results it finds waiting are taken here too, so that the
    // run goes on should a wake-up message ever be lost; rows added last are shown.
    m_wndDialogBar.GetListPane(0).ShowAddedItems();
    m_wndDialogBar.GetListPane(1).ShowAddedItems();
    if (m_run.HasQueued()) {
        ProcessResults();
        return;
    }
    if (!m_bScanning)
        return;
    // Scanning is over (a content comparison may give no result for a long time): the found
    // count takes the place of the scanning text.
    if (m_engine.state.load() == Pairing) {
        m_bScanning = false;
        SetStatusText(std::wstring());
        return;
    }
    g_nProgressDots = (g_nProgressDots + 1) % 10;
    SetStatusText(LoadResourceText(IDS_SCANNING) + L' ' +
                  std::to_wstring(m_engine.GetFoundCount()) + L' ' +
                  std::wstring(static_cast<std::size_t>(g_nProgressDots), L'.'));
}

// --- Results -------------------------------------------------------------------------------

void CPXMainFrame::ProcessResults() {
    std::vector<ResultItem> batch;
    m_run.TakeBatch(kMaxBatch, batch);
    bool ended = false;
    std::vector<const FileRecord*> sides[2];
    for (const ResultItem& entry : batch) {
        if (entry.wParam == kResultEnd) {
            ended = true;
            break;
        }
        if (!entry.record)
            continue;
        // Results come only while pairing, so the first one ends the progress text.
        m_bScanning = false;
        const bool left = entry.wParam == kResultLeft;
        if (m_log.IsOpen()) {
            const std::string& root = left ? m_strCheckFolder : m_strSearchFolder;
            m_log.WriteRecord(LogTimeText(), root + entry.record->folder + entry.record->name);
        }
        sides[left ? 0 : 1].push_back(entry.record.get());
    }
    for (int side = 0; side < 2; ++side) {
        if (sides[side].empty())
            continue;
        m_wndDialogBar.GetListPane(side).AddFileRecords(sides[side], side == 0 ? m_strCheckFolder
                                                                               : m_strSearchFolder);
        m_nFoundCount += static_cast<int>(sides[side].size());
    }
    if (!sides[0].empty() || !sides[1].empty())
        SetStatusText(std::wstring());
    if (ended)
        HandleEndOfRun();
    else if (m_run.HasQueued())
        PostMessageW(m_hWnd, WM_COMPARE_RESULT, 0, 0); // the rest after the waiting messages
}

void CPXMainFrame::HandleEndOfRun() {
    const HCURSOR cursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // IDC_WAIT
    if (m_nTimerId != 0) {
        KillTimer(m_hWnd, m_nTimerId);
        m_nTimerId = 0;
    }
    m_bScanning = false;
    // Joins the worker; anything still queued is discarded.
    const RunOutcome outcome = m_run.EndRun();
    m_nUnreadCount = static_cast<int>(outcome.unread.size());
    m_nMovedCount = m_bRunMatchMode ? 0 : outcome.moved[0] + outcome.moved[1];
    m_strRunFailure = WideText(RunFailureText(outcome));
    for (const UnreadEntry& entry : outcome.unread)
        m_log.WriteUnread(UnreadReasonText(entry), entry.path);
    if (!m_strRunFailure.empty())
        m_log.WriteFailure(Utf8Text(m_strRunFailure));
    m_log.Finish();
    m_wndDialogBar.GetListPane(0).ShowAllItems();
    m_wndDialogBar.GetListPane(1).ShowAllItems();
    if (m_pInsight)
        m_pInsight->OnRunEnded(outcome);
    m_wndStatusBar.SetProgress(std::wstring(), 0);
    SetStatusText(std::wstring());
    m_wndStatusBar.SetCounts(CountsText());
    m_wndDialogBar.PlayAnimation(false);
    m_wndDialogBar.m_sheet.m_pageFolders.EnableControls(true);
    m_wndDialogBar.m_sheet.m_pageOptions.EnableControls(true);
    m_bFocusStop = false;
    UpdateCommandUI();
    SetFocus(m_wndDialogBar.Item(IDC_START));
    SetCursor(cursor);
    // A failed run is said in a box, as the other run messages are: its lists are not the whole
    // answer.
    if (outcome.failure != RunFailure::None)
        ShowMessage(m_strRunFailure);
}

// --- Status texts --------------------------------------------------------------------------

void CPXMainFrame::SetStatusText(const std::wstring& text) {
    // Overlapping folders are said before anything else of the run, while it lasts and after.
    std::wstring shown = m_strRootWarning.empty() ? std::wstring() : m_strRootWarning + L' ';
    if (text.empty()) {
        // A failed run says so first: its count is not the whole answer.
        if (!m_strRunFailure.empty())
            shown += m_strRunFailure + L' ';
        shown += LoadResourceText(IDS_FOUND_COUNT) + std::to_wstring(m_nFoundCount);
        if (m_nUnreadCount > 0)
            shown += LoadResourceText(IDS_UNREAD_COUNT) + std::to_wstring(m_nUnreadCount);
        // Pairing is by name: say how many were left out only through a file elsewhere.
        if (m_nMovedCount > 0)
            shown += LoadResourceText(IDS_MOVED_COUNT) + std::to_wstring(m_nMovedCount);
    } else {
        shown += text;
    }
    m_wndStatusBar.SetMessage(shown);
}

// The pane that keeps the last run's counts beside the key indicators.
std::wstring CPXMainFrame::CountsText() const {
    std::wstring counts = LoadResourceText(IDS_FOUND_COUNT) + std::to_wstring(m_nFoundCount);
    if (m_nUnreadCount > 0)
        counts += LoadResourceText(IDS_UNREAD_COUNT) + std::to_wstring(m_nUnreadCount);
    if (m_nMovedCount > 0)
        counts += LoadResourceText(IDS_MOVED_COUNT_SHORT) + std::to_wstring(m_nMovedCount);
    if (!m_strRunFailure.empty())
        counts += LoadResourceText(IDS_RUN_BROKEN);
    return counts;
}

// --- Stop, Reset ---------------------------------------------------------------------------

void CPXMainFrame::OnStop() {
    if (IsRunIdle())
        return;
    StopAndWait();
    // The run's end entry stays queued; it ends the run now.
    ProcessResults();
}

void CPXMainFrame::StopAndWait() {
    if (!m_run.IsBusy())
        return;
    const HCURSOR cursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // IDC_WAIT
    if (m_hWnd != nullptr && (!IsIdleState(m_engine.state.load()) || m_run.HasQueued())) {
        SetStatusText(LoadResourceText(IDS_STOPPING));
        UpdateWindow(m_wndStatusBar.GetSafeHwnd());
    }
    // Waits for the worker's final reset without dispatching messages; what it posted before
    // it noticed the stop is discarded, all but the end entry.
    m_run.StopAndWait();
    SetCursor(cursor);
}

void CPXMainFrame::OnReset() {
    if (!IsRunIdle())
        return;
    m_wndDialogBar.PlayAnimation(false);
    m_wndDialogBar.m_sheet.m_pageFolders.EnableControls(true);
    m_wndDialogBar.m_sheet.m_pageOptions.EnableControls(true);
    m_wndDialogBar.ShowSplitter(false);
    m_wndStatusBar.Show(false);
    m_wndStatusBar.SetCounts(std::wstring());
    AdjustHeight(false);
    if (m_pInsight)
        m_pInsight->OnListsCleared();
    m_wndDialogBar.GetListPane(0).DeleteAllItems();
    m_wndDialogBar.GetListPane(1).DeleteAllItems();
    m_strRootWarning.clear();
    m_wndDialogBar.m_sheet.m_pageFolders.SetDefaults();
    m_wndDialogBar.m_sheet.m_pageOptions.SetDefaults();
}

// --- Compare -------------------------------------------------------------------------------

std::string CPXMainFrame::GetSelectedPath(int column) const {
    const CFileListView& list = m_wndDialogBar.m_lists[column == 0 ? 0 : 1];
    if (list.GetSafeHwnd() == nullptr)
        return std::string();
    const int item = ListView_GetNextItem(list.GetSafeHwnd(), -1, LVNI_SELECTED);
    return item < 0 ? std::string() : list.GetItemPath(static_cast<std::size_t>(item));
}

// The selected left and right files go to the external program, which is not watched
// afterwards; a program that cannot be started is said in a box.
void CPXMainFrame::OnCompare() {
    const std::string left = GetSelectedPath(0);
    const std::string right = GetSelectedPath(1);
    if (m_strCompareTool.empty() || left.empty() || right.empty())
        return;
    if (!StartCompareProgram(m_strCompareTool, left, right))
        ShowMessage(
            Replace(LoadResourceText(IDS_COMPARE_FAILED), L"%s", WideText(m_strCompareTool)));
}
