#pragma once

#include "ColorStatic.h"
#include "LinkStatic.h"

#include <windows.h>

#include <string>

/// The about box: banner, the program's title in large bold letters, its description, version
/// and support lines, the settings file it uses, and a link to its documentation. Modal, closed
/// by its caption's close button or Esc.
class CAboutDlg {
public:
    CAboutDlg() = default;
    CAboutDlg(const CAboutDlg&) = delete;
    CAboutDlg& operator=(const CAboutDlg&) = delete;

    /// Runs the dialog modally over `owner`.
    INT_PTR DoModal(HWND owner);
    /// The address the link opens: README.md beside the program when it is there, else the
    /// address of the string table.
    static std::wstring DocumentationUrl();

    CColorStatic m_stVersion;
    CColorStatic m_stSupport;
    CColorStatic m_stTitle;
    CColorStatic m_stDevelopment;
    CLinkStatic m_lnkMaker;

private:
    void OnInitDialog(HWND dialog);
    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

/// Shows the about box over `owner` (the "&О программе..." command).
void ShowAboutBox(HWND owner);
