#include "LinkStatic.h"

#include <shellapi.h>

bool CLinkStatic::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_LBUTTONDOWN) {
        // A failure is not reported; the dialog stays open.
        if (!m_strURL.empty())
            ShellExecuteW(nullptr, L"open", m_strURL.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        result = 0;
        return true;
    }
    return CColorStatic::OnMessage(message, wParam, lParam, result);
}
