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
    /// Enables or disables the inputs (disabled during a run).
    void EnableControls(bool enable);

    /// Whether the results are appended to the log ("SaveResults"); toggled from the menu.
    bool m_bSaveResults = false;

protected:
    INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadSettings();
    void LoadIgnoreList();
    void UpdateIgnoreListState();
    void UpdateFrameTitle();

    CCheckListBox m_ignoreList;
    std::vector<IgnoreSequence> m_ignoreSequences; ///< one per item of m_ignoreList
};
