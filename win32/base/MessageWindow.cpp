/*
 * Connects window messages to C++ objects. A class is registered first with the shared WindowProc;
 * CreateWindowObject then passes the object's address, which WindowProc stores at WM_NCCREATE and
 * uses to call OnMessage until WM_NCDESTROY.
 */
#include "MessageWindow.h"

bool CMessageWindow::RegisterClassOnce(const wchar_t* className, HICON icon, HBRUSH background) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A class already registered is accepted as it is; the icon and background of a later call are
    // ignored.
    if (GetClassInfoExW(instance, className, &existing))
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CMessageWindow::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0;
}

bool CMessageWindow::CreateWindowObject(DWORD exStyle, const wchar_t* className,
                                        const wchar_t* title, DWORD style, int x, int y, int cx,
                                        int cy, HWND parent, HMENU menu) {
    // The handle is stored while this call is still running, so a WM_CREATE handler can already
    // use m_hWnd.
    return CreateWindowExW(exStyle, className, title, style, x, y, cx, cy, parent, menu,
                           GetModuleHandleW(nullptr), this) != nullptr;
}

LRESULT CMessageWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CMessageWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CMessageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = static_cast<CMessageWindow*>(create->lpCreateParams);
        self->m_hWnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // WM_GETMINMAXINFO, for one, can arrive before WM_NCCREATE, when no object is known yet.
    if (self == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    // The link is cut after OnMessage, whose default handling needs m_hWnd for this last message
    // too.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
    }
    return result;
}
