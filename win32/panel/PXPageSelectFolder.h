#pragma once

#include "win32/base/DialogWindow.h"

#include <string>

/// The folder page: the file mask, the folder to check, the folder to search in (each with its
/// history) and whether subfolders are included. Reads its settings when created and writes
/// them at Start.
class CPXPageSelectFolder : public CDialogWindow {
public:
    /// Creates the page from its template inside `sheet`.
    bool Create(HWND sheet);
    /// Writes the histories and the subfolder switch to the settings file, the texts shown
    /// first in their histories.
    void SaveSettings();
    /// Shows `check` and `search` (UTF-8; empty ones are left as they are) in the folder fields.
    void SetFolders(const std::string& check, const std::string& search);

    /// The fields' texts as UTF-8.
    std::string GetMaskText() const;
    std::string GetCheckFolderText() const;
    std::string GetSearchFolderText() const;
    bool IsSubfoldersChecked() const;
    /// Enables or disables the inputs (disabled during a run).
    void EnableControls(bool enable);

protected:
    INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadSettings();
};
