/*
 * Ties a modeless dialog to a C++ object: CreateFromTemplate passes the object's address, and
 * DialogProc keeps it in the window's user data and forwards messages to OnDialogMessage.
 */
#include "DialogWindow.h"

bool CDialogWindow::CreateFromTemplate(int templateId, HWND parent) {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), parent,
                              &CDialogWindow::DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR CDialogWindow::OnDialogMessage(UINT, WPARAM, LPARAM) {
    return FALSE;
}

INT_PTR CALLBACK CDialogWindow::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CDialogWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages sent before this one find no object and get FALSE.
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialogWindow*>(lParam);
        self->m_hWnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    }
    if (self == nullptr)
        return FALSE;
    const INT_PTR handled = self->OnDialogMessage(message, wParam, lParam);
    // Cleared only after the handler has run, so it can still use m_hWnd.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
    }
    return handled;
}
