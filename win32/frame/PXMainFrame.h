#pragma once

#include "ResultsLog.h"
#include "StatusBar.h"
#include "engine/compare/CompareEngine.h"
#include "engine/run/CompareWorker.h"
#include "engine/run/RunController.h"
#include "report/ProgressText.h"
#include "win32/base/MessageWindow.h"
#include "win32/insight/ListInsight.h"
#include "win32/panel/PXDialogBar.h"

#include <memory>
#include <string>
#include <vector>

/// The program's only top-level window: the menu and accelerators 120, the panel with its sheet
/// and result lists, and the status bar (hidden until the first Start). It remembers its
/// placement under "Window", keeps its size limits in step with the panel (collapsed: only the
/// panel, as high as it needs; expanded: the lists and the status bar too), and runs a
/// comparison through the engine's run controller: Start, Stop, Reset, the results moved into
/// the lists and the log, the progress texts and the run's outcome.
/// WM_COMPARE_RESULT is the worker's wake-up call: results wait in the run's queue; it is posted
/// only when the queue goes from empty to non-empty and carries nothing.
/// User interface thread only.
class CPXMainFrame : public CMessageWindow {
public:
    CPXMainFrame();
    /// Stops a running comparison and waits for its worker before anything else goes away.
    ~CPXMainFrame() override;

    /// Creates the frame collapsed at its saved placement and shows it; `check` and `search`
    /// (UTF-8, may be empty) fill the folder fields, and the folder page is then shown.
    bool Create(const std::string& check, const std::string& search);
    /// The panel's keyboard (Tab into the lists, Enter, the dialog keys, mnemonics) for
    /// `message`; true when it was handled.
    bool PreTranslateMessage(MSG& message);
    /// The accelerator table 120.
    HACCEL GetAccelerators() const { return m_hAccel; }
    /// One message of the thread's loop before it is dispatched: the accelerators, then the
    /// panel's keyboard; true when it was handled and is not to be dispatched.
    bool TranslateFrameMessage(MSG& message);

    // --- Window ---------------------------------------------------------------------------------

    /// Writes the placement to "Window" and has the panel save its layout.
    void SaveWindowState();
    /// Smallest window width: the panel's template width and the window's frame.
    int GetMinTrackWidth() const;
    /// The window height the panel needs now: its required height, the menu, the status bar
    /// while shown, and the window's frame.
    int GetMinTrackHeight() const;
    /// Sets the height for the expanded (true) or collapsed (false) state; a maximized window
    /// keeps filling the work area.
    void AdjustHeight(bool bExpanded);

    // --- Commands -------------------------------------------------------------------------------

    /// Runs command `id` when it is enabled (menu, accelerator, button or Enter).
    void OnCommand(UINT id);
    /// Carries out the run command `id` (Start, Stop, Reset), whose row found it enabled.
    void RunCommand(UINT id);
    /// Whether command `id` is enabled now.
    bool IsCommandEnabled(UINT id) const;
    /// The buttons' enabled state from the commands'.
    void UpdateCommandUI();

    // --- Run ------------------------------------------------------------------------------------

    /// True when no run is busy: the engine is Idle or StopRequested and no run exists.
    bool IsRunIdle() const;
    /// The run controller (its worker procedure can be replaced between runs).
    CRunController& GetRunController() { return m_run; }
    /// The panel.
    CPXDialogBar& GetDialogBar() { return m_wndDialogBar; }
    const CPXDialogBar& GetDialogBar() const { return m_wndDialogBar; }
    /// The status bar.
    const CStatusBar& GetStatusBar() const { return m_wndStatusBar; }
    /// The external comparison program ("windiff"/"Run"), found when the frame was created;
    /// empty when none is usable, which keeps Compare disabled.
    const std::string& GetCompareTool() const { return m_strCompareTool; }
    /// The candidate panel, the folder view and the export; null when they could not be made.
    CListInsight* GetInsight() const { return m_pInsight.get(); }
    /// The full path of the first selected item of list `column` (0 left, 1 right); empty when
    /// nothing is selected there.
    std::string GetSelectedPath(int column) const;
    /// Results added to the lists in the current or last run.
    int GetFoundCount() const { return m_nFoundCount; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Window (PXMainFrame.cpp).
    bool OnCreate();
    void OnSize(int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO& info) const;
    void OnSetFocus();
    void OnDestroy();
    int FrameExtraHeight() const;

    // Commands (PXMainFrameCommands.cpp).
    void OnInitMenuPopup(HMENU menu);

    // The run (PXMainFrameRun.cpp).
    void OnStart();
    bool CheckInputs();
    bool CheckCompareSettings();
    void ShowMessage(const std::wstring& text) const;
    void ShowInputError(const std::wstring& text, int page, int field);
    void SaveAllSettings();
    void PrepareWindowForRun();
    void StartWorker(bool matchMode);
    void OnProgressTimer();
    void ProcessResults();
    void HandleEndOfRun();
    void OnStop();
    void OnCompare();
    void StopAndWait();
    void OnReset();
    void SetStatusText(const std::wstring& text);
    std::wstring CountsText() const;

    CStatusBar m_wndStatusBar;
    CPXDialogBar m_wndDialogBar;
    HACCEL m_hAccel = nullptr;
    std::string m_strCheckFolder;  ///< root of the left results, with its trailing backslash
    std::string m_strSearchFolder; ///< root of the right results
    CCompareEngine m_engine;
    CRunController m_run; ///< the run's worker and result queue; after m_engine
    CResultsLog m_log;
    /// The candidate panel, the folder view and the export (made with the frame's children).
    std::unique_ptr<CListInsight> m_pInsight;
    int m_nFoundCount = 0;
    UINT_PTR m_nTimerId = 0;   ///< the run's timer: progress while scanning, queued results
    bool m_bScanning = false;  ///< the progress text is shown (until the first result)
    bool m_bFocusStop = false; ///< from a start until Stop has taken the focus
    int m_nUnreadCount = 0;    ///< entries the last run could not read
    /// In the other mode: entries left out only because a file at another path matched them.
    std::size_t m_nMovedCount = 0;
    bool m_bRunMatchMode = true;   ///< the mode of the run going on or last run
    std::wstring m_strRootWarning; ///< that the run's folders overlap; empty when they do not
    std::wstring m_strRunFailure;  ///< why the last run failed; empty when it did not
    std::string m_strCompareTool;  ///< the external comparison program; empty: none usable
    CRateMeter m_rate;             ///< the content comparison's rate
    ULONGLONG m_nRunStartTicks = 0;
};
