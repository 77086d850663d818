#pragma once

#include <windows.h>

/// The base of the program's own windows: one window procedure for every class, which hands
/// each message to the object that created the window (kept in the window's user data from
/// WM_NCCREATE on) through OnMessage. Messages before WM_NCCREATE and after WM_NCDESTROY go to
/// DefWindowProcW.
class CMessageWindow {
public:
    CMessageWindow() = default;
    virtual ~CMessageWindow() = default;
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    /// The window, or null before Create and after its destruction.
    HWND GetSafeHwnd() const { return m_hWnd; }

protected:
    /// Registers `className` (once per process) with the shared window procedure.
    static bool RegisterClassOnce(const wchar_t* className, HICON icon, HBRUSH background);
    /// Creates the window of a class registered through RegisterClassOnce, owned by this object.
    bool CreateWindowObject(DWORD exStyle, const wchar_t* className, const wchar_t* title,
                            DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu);
    /// This class's handling of one message; DefWindowProcW unless overridden.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
