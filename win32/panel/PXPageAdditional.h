#pragma once

#include "CheckListBox.h"
#include "engine/IgnoreSequence.h"
#include "win32/base/DialogWindow.h"

#include <string>
#include <vector>

/// The options page: the comparison mode (files that match or that differ), the criteria
/// (date, size, content), the ignore list of content comparison (defined in the settings file,
/// each entry switched on or off here) and the results log's file name. Reads its settings when
/// created and writes them at Start.
class CPXPageAdditional : public CDialogWindow {
public:
    /// Creates the page from its template inside `sheet`.
    bool Create(HWND sheet);
    /// Writes the mode, the criteria, the log switch and the log's name to the settings file.
    void SaveSettings();

    bool IsMatchModeChecked() const;
    bool IsByDateChecked() const;
    bool IsBySizeChecked() const;
    bool IsByContentChecked() const;
    /// The checked entries of the ignore list, in list order.
    std::vector<IgnoreSequence> GetCheckedIgnoreSequences() const;
    /// The log file field's text as UTF-8.
    std::string GetLogFileText() const;
    /// Enables or disables the inputs (disabled during a run); enabled again, the ignore list
    /// and the log row follow their conditions.
    void EnableControls(bool enable);
    /// The defaults: files that match, all three criteria, the log on with its default name,
    /// every ignore entry unchecked; nothing is written.
    void SetDefaults();
    /// Enables the log's name field and its browse button while the log is switched on.
    void UpdateLogControls();
    /// Enter on the page: the log's browse button opens its dialog, anywhere else it is Start;
    /// true when handled.
    bool PreTranslateMessage(const MSG& message);
    /// Opens the save dialog for the log's name; a chosen file's folder becomes the current one.
    void OnBrowseLogFile();

    /// Whether the results are appended to the log ("SaveResults"); toggled from the menu.
    bool m_bSaveResults = true;

protected:
    INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadSettings();
    void LoadIgnoreList();
    void UpdateIgnoreListState();
    void UpdateFrameTitle();
    void OnSize(int cx);
    void MeasureGaps();

    int m_nGapGroup = -1;      ///< right gap of the mode group, measured once
    int m_nGapIgnoreList = -1; ///< right gap of the ignore list
    int m_nGapLogEdit = -1;    ///< right gap of the log's name field
    int m_nGapLogBrowse = -1;  ///< right gap of the log's browse button

    CCheckListBox m_ignoreList;
    std::vector<IgnoreSequence> m_ignoreSequences; ///< one per item of m_ignoreList
};
