// The comparison run: Start, Stop, Reset, the results moved into the lists and the log, and
// the progress texts. The run itself is the engine's run controller, as in every front end.

#include "PXMainFrame.h"

#include "engine/run/CompareWorker.h"
#include "engine/run/RunChecks.h"
#include "settings/CompareSettings.h"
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

// A message text with its "%s" replaced by `path`.
std::wstring WithPath(UINT id, const std::string& path) {
    std::wstring text = LoadResourceText(id);
    if (const std::size_t slot = text.find(L"%s"); slot != std::wstring::npos)
        text.replace(slot, 2, WideText(path));
    return text;
}

} // namespace

bool CPXMainFrame::IsRunIdle() const {
    return IsIdleState(m_engine.state.load()) && !m_run.IsBusy();
}

void CPXMainFrame::OnStart() {
    if (!IsRunIdle())
        return;
    CPXPageSelectFolder& folders = m_wndDialogBar.m_sheet.m_pageFolders;
    CPXPageAdditional& options = m_wndDialogBar.m_sheet.m_pageOptions;
    {
        ProfileWriteBatch batch; // one replacement of the settings file for all of them
        folders.SaveSettings();
        options.SaveSettings();
    }
    m_strCheckFolder = folders.GetCheckFolderText();
    m_strSearchFolder = folders.GetSearchFolderText();
    const bool matchMode = options.IsMatchModeChecked();
    if (!CheckInputs())
        return;
    PrepareWindowForRun();
    m_bScanning = true;
    m_nTimerId = SetTimer(m_hWnd, kProgressTimer, kProgressTimerMs, nullptr);
    const std::string logName = options.GetLogFileText();
    if (options.m_bSaveResults && !logName.empty())
        m_log.Open(logName, m_strSearchFolder, m_strCheckFolder, matchMode, std::time(nullptr));
    m_wndDialogBar.PlayAnimation(true);
    StartWorker(matchMode);
    UpdateCommandUI();
    SetFocus(m_wndDialogBar.Item(IDC_STOP));
}

// The checks of Start, in order; the first failure is reported and ends Start.
bool CPXMainFrame::CheckInputs() {
    const CPXPageAdditional& options = m_wndDialogBar.m_sheet.m_pageOptions;
    const std::string logName = options.m_bSaveResults ? options.GetLogFileText() : std::string();
    const RunInputCheck check = CheckRunInputs(m_strCheckFolder, m_strSearchFolder, logName);
    switch (check.fault) {
    case RunInputFault::None:
        return true;
    case RunInputFault::NoFolder:
        ShowInputError(LoadResourceText(IDS_NO_FOLDER), 0,
                       m_strCheckFolder.empty() ? IDC_CHECK_FOLDER : IDC_SEARCH_FOLDER);
        break;
    case RunInputFault::CheckFolderMissing:
        ShowInputError(WithPath(IDS_FOLDER_MISSING, check.path), 0, IDC_CHECK_FOLDER);
        break;
    case RunInputFault::SearchFolderMissing:
        ShowInputError(WithPath(IDS_FOLDER_MISSING, check.path), 0, IDC_SEARCH_FOLDER);
        break;
    case RunInputFault::LogFolderMissing:
        ShowInputError(WithPath(IDS_FOLDER_MISSING, check.path), 1, IDC_LOG_FILE);
        break;
    case RunInputFault::LogNotAFile:
        ShowInputError(WithPath(IDS_LOG_NOT_A_FILE, check.path), 1, IDC_LOG_FILE);
        break;
    }
    return false;
}

void CPXMainFrame::ShowInputError(const std::wstring& text, int page, int field) {
    const std::wstring title = GetWindowTextString(m_hWnd);
    MessageBoxW(m_hWnd, text.c_str(), title.c_str(), MB_ICONEXCLAMATION | MB_OK);
    m_wndDialogBar.m_sheet.SetActivePage(page);
    const CDialogWindow& shown =
        page == 0 ? static_cast<const CDialogWindow&>(m_wndDialogBar.m_sheet.m_pageFolders)
                  : m_wndDialogBar.m_sheet.m_pageOptions;
    SetFocus(shown.Item(field));
}

void CPXMainFrame::PrepareWindowForRun() {
    if (!m_wndDialogBar.IsSplitterShown())
        Expand(true);
    m_wndDialogBar.m_sheet.m_pageFolders.EnableControls(false);
    m_wndDialogBar.m_sheet.m_pageOptions.EnableControls(false);
    if (m_pInsight)
        m_pInsight->OnListsCleared();
    m_wndDialogBar.m_lists[0].DeleteAllItems();
    m_wndDialogBar.m_lists[1].DeleteAllItems();
    m_nFoundCount = 0;
}

void CPXMainFrame::StartWorker(bool matchMode) {
    const CPXPageSelectFolder& folders = m_wndDialogBar.m_sheet.m_pageFolders;
    const CPXPageAdditional& options = m_wndDialogBar.m_sheet.m_pageOptions;
    m_run.Reset(); // Start made sure that no run exists
    m_engine.Configure(matchMode, options.IsByContentChecked(), options.IsBySizeChecked(),
                       options.IsByDateChecked(), folders.IsSubfoldersChecked(),
                       folders.GetMaskText(), m_strCheckFolder, m_strSearchFolder,
                       options.GetCheckedIgnoreSequences());
    // [Compare] of the settings file: exclusions, date tolerance, renamed copies, files only.
    ApplyCompareSettings(m_engine);
    // When no thread can be made, the run ends at once as a failed run, through its end entry.
    m_run.Start();
}

void CPXMainFrame::OnProgressTimer() {
    // The timer lasts the whole run: results it finds waiting are taken here too, so that the
    // run goes on should a wake-up message ever be lost; rows added last are shown.
    m_wndDialogBar.m_lists[0].ShowAddedItems();
    m_wndDialogBar.m_lists[1].ShowAddedItems();
    if (m_run.HasQueued()) {
        ProcessResults();
        return;
    }
    if (!m_bScanning)
        return;
    g_nProgressDots = (g_nProgressDots + 1) % 10;
    SetStatusText(LoadResourceText(IDS_SCANNING) + std::to_wstring(m_engine.GetFoundCount()) +
                  L' ' + std::wstring(static_cast<std::size_t>(g_nProgressDots), L'.'));
}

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
        const std::string& root = left ? m_strCheckFolder : m_strSearchFolder;
        m_log.WriteRecord(LogTimeText(), root + entry.record->folder + entry.record->name);
        sides[left ? 0 : 1].push_back(entry.record.get());
    }
    for (int side = 0; side < 2; ++side) {
        if (sides[side].empty())
            continue;
        m_wndDialogBar.m_lists[side].AddFileRecords(sides[side], side == 0 ? m_strCheckFolder
                                                                           : m_strSearchFolder);
        m_nFoundCount += static_cast<int>(sides[side].size());
    }
    if (!sides[0].empty() || !sides[1].empty())
        ShowCount();
    if (ended)
        HandleEndOfRun();
    else if (m_run.HasQueued())
        PostMessageW(m_hWnd, WM_COMPARE_RESULT, 0, 0); // the rest after the waiting messages
}

void CPXMainFrame::HandleEndOfRun() {
    if (m_nTimerId != 0) {
        KillTimer(m_hWnd, m_nTimerId);
        m_nTimerId = 0;
    }
    // Joins the worker; anything still queued is discarded.
    const RunOutcome outcome = m_run.EndRun();
    m_log.Finish();
    m_wndDialogBar.m_lists[0].ShowAllItems();
    m_wndDialogBar.m_lists[1].ShowAllItems();
    if (m_pInsight)
        m_pInsight->OnRunEnded(outcome);
    ShowCount();
    m_wndDialogBar.PlayAnimation(false);
    m_wndDialogBar.m_sheet.m_pageFolders.EnableControls(true);
    m_wndDialogBar.m_sheet.m_pageOptions.EnableControls(true);
    UpdateCommandUI();
    SetFocus(m_wndDialogBar.Item(IDC_START));
}

void CPXMainFrame::OnStop() {
    if (IsRunIdle())
        return;
    SetStatusText(LoadResourceText(IDS_STOPPING));
    UpdateWindow(m_hStatusBar);
    // Waits for the worker's final reset; its end entry stays queued and ends the run.
    m_run.StopAndWait();
    ProcessResults();
}

void CPXMainFrame::OnReset() {
    if (!IsRunIdle())
        return;
    m_wndDialogBar.PlayAnimation(false);
    if (m_pInsight)
        m_pInsight->OnListsCleared();
    m_wndDialogBar.m_lists[0].DeleteAllItems();
    m_wndDialogBar.m_lists[1].DeleteAllItems();
    Expand(false);
}

void CPXMainFrame::SetStatusText(const std::wstring& text) {
    SendMessageW(m_hStatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CPXMainFrame::ShowCount() {
    SetStatusText(LoadResourceText(IDS_FOUND_COUNT) + std::to_wstring(m_nFoundCount));
}
