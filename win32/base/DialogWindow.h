#pragma once

#include <windows.h>

/// The base of the program's modeless child dialogs (the panel and its pages): creates the
/// dialog from a template and hands each message to the object through OnDialogMessage, as
/// CMessageWindow does for plain windows.
class CDialogWindow {
public:
    CDialogWindow() = default;
    virtual ~CDialogWindow() = default;
    CDialogWindow(const CDialogWindow&) = delete;
    CDialogWindow& operator=(const CDialogWindow&) = delete;

    /// Creates the dialog of template `templateId` as a child of `parent`; false when it cannot.
    bool CreateFromTemplate(int templateId, HWND parent);
    /// The dialog, or null before CreateFromTemplate and after its destruction.
    HWND GetSafeHwnd() const { return m_hWnd; }
    /// Control `id` of the dialog.
    HWND Item(int id) const { return GetDlgItem(m_hWnd, id); }

protected:
    /// This dialog's handling of one message: TRUE when handled (a result is then set with
    /// SetWindowLongPtr(DWLP_MSGRESULT) where the message has one), FALSE for the default.
    virtual INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
