#pragma once

#include "ResultsLog.h"
#include "SpentResults.h"
#include "engine/compare/CompareEngine.h"
#include "engine/run/RunController.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

class CFileListView;
class CKeyIndicators;
class CListInsight;
class CPXDialogBar;
class CPXPageAdditional;
class CPXPageSelectFolder;
class QAction;
class CContentProgressPane;
class QLabel;
class QMenu;
class QStatusBar;

/// The program's only top-level window: the main menu, the dialog bar with the pages, buttons and
/// result lists, and the status bar (hidden until the first Start). It remembers its placement
/// under "Window", routes the menu commands to the lists, and runs a comparison: Start, Stop,
/// Reset, Compare, the result queue, the progress texts and the results log.
/// User interface thread only; the worker reaches it only through the run controller's
/// wake-up, a posted CResultEvent.
class CPXMainFrame : public QMainWindow {
    Q_OBJECT

public:
    /// Creates the window collapsed at its saved placement (not shown) and reads the external
    /// comparison program. The settings store must point at its INI file before this.
    CPXMainFrame();
    /// Stops a running comparison and waits for its worker before anything else goes away.
    ~CPXMainFrame() override;

    // --- Window (placement, sizes, focus) ---------------------------------------------------

    /// Writes the placement to "Window" (normal rectangle and state; minimized is written as
    /// normal) and has the dialog bar save its layout.
    void SaveWindowState();
    /// Smallest window width: the dialog bar's template width plus the window frame.
    int GetMinTrackWidth() const;
    /// Window height for the current state: the bar's required height plus menu, status bar
    /// (when shown) and the window frame.
    int GetMinTrackHeight() const;
    /// Sets the size limits and the height for the expanded (true) or collapsed (false) state.
    /// A maximized or full-screen window is not resized: the window manager keeps it filling
    /// the screen, and its normal rectangle stays as it was.
    void AdjustHeight(bool bExpanded);
    /// Gives the focus to the left list (lists shown) or to Start, unless a visible, enabled
    /// widget of the window already has it.
    void OnSetFocus();

    // --- Commands ----------------------------------------------------------------------------

    /// The QAction of command `id` (menu items, accelerators, Start and Stop), or nullptr.
    QAction* GetCommandAction(int id) const;
    /// Runs command `id` when its update handler enables it (menu, shortcut, button or Enter).
    void OnCommand(int id);
    /// Whether command `id` is enabled now (the update handlers).
    bool IsCommandEnabled(int id) const;
    /// Sets every command's enabled and checked state and the buttons' enabled state.
    void UpdateCommandUI();

    // --- Comparison run ----------------------------------------------------------------------

    /// Start (1001): checks the inputs, expands the window, opens the log and starts the worker.
    void OnStart();
    /// Stop (1002): stops the worker, waits for it and ends the run.
    void OnStop();
    /// Reset (1003): collapses the window, empties the lists and restores the default inputs.
    void OnReset();
    /// Compare (1004): starts the external program with the selected left and right paths (as
    /// "%1" and "%2" of its words, or after them), as bytes; a failed start is shown in a box.
    void OnCompare();
    /// Idle time: moves queued results into the lists (a bounded batch per call), handles the
    /// end of a run.
    void ProcessNextResult();
    /// Stops a running worker, waits for it without dispatching events, and discards every
    /// queued result.
    void StopAndWait();
    /// Shows `text` in the message pane; an empty text shows the found count (after a run with
    /// ", не прочитано: N" when entries could not be read, or why the run failed).
    void SetStatusText(const std::string& text);

    /// True when no run is busy: the engine is Idle or StopRequested, nothing is queued and no
    /// worker exists.
    bool IsRunIdle() const;
    /// True while a worker exists (from Start until its end has been handled).
    bool IsWorkerActive() const { return m_run.IsBusy(); }
    /// The run controller (its worker procedure can be replaced between runs).
    CRunController& GetRunController() { return m_run; }
    /// The message pane's current text.
    QString GetStatusText() const;
    /// The counts of the last run ended, as the status bar's permanent pane shows them beside
    /// the key indicators; empty (the pane hidden) from a Start or Reset until a run ends.
    QString GetRunCountsText() const;
    /// Results added to the lists in the current or last run.
    int GetFoundCount() const { return m_nFoundCount; }
    /// The dialog bar.
    CPXDialogBar* GetDialogBar() const { return m_wndDialogBar; }
    /// The status bar.
    QStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    /// The status bar's progress of content comparison.
    CContentProgressPane* GetContentProgressPane() const { return m_pContentProgress; }
    /// The candidate panel and folder view of the results.
    CListInsight* GetInsight() const { return m_pInsight.get(); }
    /// The external comparison program; empty when none is usable.
    const std::string& GetCompareTool() const { return m_strCompareTool; }
    /// True when "Run" names a comparison program, usable or not: Compare is then offered for a
    /// pair, and says at the click why a program that cannot be used does not start.
    bool HasCompareCommand() const;
    /// The words given after the program in "Run" ("%1" and "%2" not yet replaced).
    const std::vector<std::string>& GetCompareWords() const { return m_vecCompareWords; }

Q_SIGNALS:
    /// The about command ("&О программе...") was chosen.
    void aboutRequested();

protected:
    /// Saves the placement before the window closes.
    void closeEvent(QCloseEvent* event) override;
    /// The worker's wake-up: results are waiting; idle passes take them.
    void customEvent(QEvent* event) override;
    /// The progress timer.
    void timerEvent(QTimerEvent* event) override;
    /// Focus handling when the window becomes active; size limits and the normal rectangle when
    /// it is maximized or restored.
    void changeEvent(QEvent* event) override;
    /// Notes the normal rectangle while the window is in its normal state.
    void moveEvent(QMoveEvent* event) override;
    /// Notes the normal rectangle while the window is in its normal state.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Window set-up (PXMainFrame.cpp).
    void CreateStatusBar();
    bool FindCompareToolNow();
    void ShowRunCounts(bool shown);
    void ShowCompareToolFailure(const std::string& named, const std::string& reason);
    void RestoreWindowState();
    void ApplyTrackingSizes();
    bool IsSizedByWindowManager() const;
    void NoteNormalRect();
    QSize FrameExtra() const;
    int ClientMinWidth() const;
    int ClientMinHeight() const;
    CPXPageSelectFolder* FolderPage() const;
    CPXPageAdditional* OptionsPage() const;
    CFileListView* ListPane(int column) const;

    // Menu, accelerators and routing (PXMainFrameMenu.cpp).
    void CreateMenus();
    QMenu* AddMenu(const char* title);
    void ShowMenuPrompts(QMenu* menu);
    QAction* AddCommand(QMenu* menu, int id, const char* text);
    void CreateAccelerators();
    bool HasSelection() const;
    bool RunListCommand(int id);
    void RunViewCommand(int id);
    void UpdateMarks();
    void UpdateButtons();

    // Run control (PXMainFrameRun.cpp).
    bool LogResults(const std::vector<ResultItem>& batch, std::size_t from);
    std::size_t ShowResults(std::vector<ResultItem>& batch);
    bool CheckInputs();
    bool CheckCompareSettings();
    void ShowInputError(const QString& text, QWidget* page, QWidget* field);
    void SaveAllSettings();
    void PrepareWindowForRun();
    void OpenLog(const std::string& searchFolder, const std::string& checkFolder, bool matchMode);
    void StartWorker(bool matchMode);
    void StartProgressTimer();
    void KillProgressTimer();
    void HandleEndOfRun();
    void ShowOutcome(const RunOutcome& outcome);
    void StartIdleTimer();
    void ShowFoundCountSoon();

    QStatusBar* m_wndStatusBar = nullptr;   ///< hidden until the first Start
    CPXDialogBar* m_wndDialogBar = nullptr; ///< the panel: sheet, buttons, animation, lists
    std::string m_strCheckFolder;           ///< folder to check of the last run, ending with '/'
    std::string m_strSearchFolder;          ///< folder searched in of the last run, ending with '/'
    CCompareEngine m_engine;                ///< the comparison engine
    CRunController m_run;                   ///< the run's worker and result queue; after m_engine
    CSpentResults m_spent;                  ///< the run's records shown, freed when it is over
    int m_nFoundCount = 0;                  ///< results added to the lists in this run
    int m_nTimerId = -1;                    ///< the progress timer, -1 when none runs
    CResultsLog m_log;                      ///< the results log of this run
    std::string m_strCompareTool;           ///< external comparison program; empty: none
    std::string m_strCompareRun;            ///< the "Run" value it was found from
    std::vector<std::string> m_vecCompareWords; ///< the words after the program in "Run"
    int m_nUnreadCount = 0;                     ///< entries the last run could not read
    /// In the other mode: entries the last run left out only because a file at another path
    /// matched them (moved or renamed); 0 in match mode, which lists them.
    std::size_t m_nMovedCount = 0;
    bool m_bRunMatchMode = true;        ///< the mode of the run going on or last run
    std::string m_strRootWarning;       ///< that the run's folders overlap; empty when they do not
    std::string m_strRunFailure;        ///< why the last run failed; empty when it did not
    QTimer m_idleTimer;                 ///< 0 ms: idle passes while results are queued
    QTimer m_countTextTimer;            ///< says the found count after a pause in new results
    QElapsedTimer m_countTextClock;     ///< since the found count was last said in this run
    QLabel* m_pMessagePane = nullptr;   ///< status bar pane 0
    QLabel* m_pRunCountsPane = nullptr; ///< the last run's counts, menus leave it alone
    CContentProgressPane* m_pContentProgress =
        nullptr;                              ///< beside the counts, while contents are compared
    CKeyIndicators* m_pIndicators = nullptr;  ///< CAP, NUM, SCRL panes
    std::map<int, QAction*> m_actions;        ///< one action per command id
    QRect m_rcNormal;                         ///< the last normal rectangle; may be invalid
    std::unique_ptr<CListInsight> m_pInsight; ///< candidate panel, folder view; goes first
};
