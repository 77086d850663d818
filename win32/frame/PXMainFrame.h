#pragma once

#include "ResultsLog.h"
#include "engine/compare/CompareEngine.h"
#include "engine/run/CompareWorker.h"
#include "engine/run/RunController.h"
#include "win32/base/MessageWindow.h"
#include "win32/insight/ListInsight.h"
#include "win32/panel/PXDialogBar.h"

#include <memory>
#include <string>
#include <vector>

/// The main window (WM_COMPARE_RESULT is the worker's wake-up call: results wait in the run's
/// queue; it is posted only when the queue goes from empty to non-empty and carries nothing): the
/// panel with its sheet and result lists, the status bar, and the control of a comparison run
/// through the engine's run controller (Start, Stop, Reset, the results moved into the lists and
/// the log, the progress texts).
class CPXMainFrame : public CMessageWindow {
public:
    CPXMainFrame();
    ~CPXMainFrame() override;

    /// Creates and shows the frame; `check` and `search` (UTF-8, may be empty) fill the folder
    /// fields.
    bool Create(const std::string& check, const std::string& search, int show);
    /// Lets the panel's dialog keyboard (Tab, Enter, mnemonics) handle `message`; true when it
    /// did.
    bool PreTranslateMessage(MSG& message);
    /// The accelerator table of the frame.
    HACCEL GetAccelerators() const { return m_hAccel; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreateChildren();
    void OnSize(int cx, int cy);
    void OnCommand(UINT id);
    void UpdateCommandUI();

    // The run (PXMainFrameRun.cpp).
    bool IsRunIdle() const;
    void OnStart();
    bool CheckInputs();
    void ShowInputError(const std::wstring& text, int page, int field);
    void PrepareWindowForRun();
    void StartWorker(bool matchMode);
    void OnProgressTimer();
    void ProcessResults();
    void HandleEndOfRun();
    void OnStop();
    void OnReset();
    void SetStatusText(const std::wstring& text);
    void ShowCount();
    void Expand(bool expand);

    CPXDialogBar m_wndDialogBar;
    HWND m_hStatusBar = nullptr;
    HACCEL m_hAccel = nullptr;
    CCompareEngine m_engine;
    CRunController m_run;
    CResultsLog m_log;
    /// The candidate panel, the folder view and the export (made with the frame's children).
    std::unique_ptr<CListInsight> m_pInsight;
    std::string m_strCheckFolder;  ///< root of the left results, with its trailing backslash
    std::string m_strSearchFolder; ///< root of the right results
    int m_nFoundCount = 0;
    UINT_PTR m_nTimerId = 0;  ///< the run's timer: progress while scanning, queued results
    bool m_bScanning = false; ///< the progress text is shown (until the first result)
};
