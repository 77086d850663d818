#pragma once

#include "win32/base/DialogWindow.h"

#include <shellapi.h>

#include <string>

/// The folder page (template 113): the file mask, the folder to check and the folder to search
/// in, each an editable combo box with its history, and whether subfolders are included. Reads
/// its settings when created and writes them at Start; the folders can be chosen with the
/// shell's folder browser or dropped onto their fields.
class CPXPageSelectFolder : public CDialogWindow {
public:
    /// Creates the page from its template inside `sheet`.
    bool Create(HWND sheet);
    /// Enters the fields' texts into their histories and writes the histories and the
    /// subfolder switch to the settings file.
    void SaveSettings();
    /// Puts the default texts ("*.*", "C:\" twice) into the fields and their histories and
    /// checks the subfolder switch; nothing is written.
    void SetDefaults();
    /// Shows `check` and `search` (UTF-8; empty ones are left as they are) in the folder fields
    /// and enters them into the histories.
    void SetFolders(const std::string& check, const std::string& search);

    /// The fields' texts as UTF-8.
    std::string GetMaskText() const;
    std::string GetCheckFolderText() const;
    std::string GetSearchFolderText() const;
    bool IsSubfoldersChecked() const;
    /// Enables or disables the inputs (disabled during a run).
    void EnableControls(bool enable);
    /// Enter on the page: the browse buttons open their browser, anywhere else it is Start;
    /// true when handled.
    bool PreTranslateMessage(const MSG& message);
    /// Opens the shell's folder browser for combo box `comboId` and enters the chosen folder;
    /// the focus goes back to where it was.
    void BrowseForFolder(int comboId);

protected:
    INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitDialog();
    void OnSize(int cx);
    void OnDropFiles(HDROP drop);
    void SetFieldText(int comboId, const std::wstring& text);

    int m_nGapBrowse = -1;      ///< right gap of the browse buttons, measured once
    int m_nGapFolderCombo = -1; ///< right gap of the folder combo boxes
};
