#pragma once

#include "win32/base/DialogWindow.h"

#include <string>

/// The options page: the comparison mode (files that match or that differ), the criteria
/// (date, size, content) and the results log's file name. Reads its settings when created and
/// writes them at Start.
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
};
