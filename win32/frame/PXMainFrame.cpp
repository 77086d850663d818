// The main frame: its children, its layout and its commands.

#include "PXMainFrame.h"

#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

namespace {

constexpr wchar_t kFrameClass[] = L"PairviewFrame";
// The frame's height once the lists are shown, as a multiple of the collapsed panel's.
constexpr int kExpandedHeightFactor = 3;

} // namespace

CPXMainFrame::CPXMainFrame()
    : m_run(m_engine, [this] { PostMessageW(m_hWnd, WM_COMPARE_RESULT, 0, 0); }) {
    m_engine.SetKeepSnapshot(true); // a completed run's candidates and folder counts
}

CPXMainFrame::~CPXMainFrame() = default;

bool CPXMainFrame::Create(const std::string& check, const std::string& search, int show) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (icon == nullptr)
        icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    if (!RegisterClassOnce(kFrameClass, icon, GetSysColorBrush(COLOR_BTNFACE)))
        return false;
    m_hAccel = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    const std::wstring title = LoadResourceText(IDS_FRAME_TITLE);
    if (!CreateWindowObject(0, kFrameClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, 760, 300, nullptr,
                            LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME))))
        return false;
    m_wndDialogBar.m_sheet.m_pageFolders.SetFolders(check, search);
    if (!check.empty() || !search.empty())
        m_wndDialogBar.m_sheet.SetActivePage(0);
    Expand(false);
    ShowWindow(m_hWnd, show);
    UpdateWindow(m_hWnd);
    UpdateCommandUI();
    return true;
}

bool CPXMainFrame::PreTranslateMessage(MSG& message) {
    if (m_pInsight && m_pInsight->PreTranslateMessage(message))
        return true;
    const HWND bar = m_wndDialogBar.GetSafeHwnd();
    if (bar == nullptr || (message.hwnd != bar && !IsChild(bar, message.hwnd)))
        return false;
    return IsDialogMessageW(bar, &message) != FALSE;
}

LRESULT CPXMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreateChildren();
        return m_wndDialogBar.GetSafeHwnd() != nullptr ? 0 : -1;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_NOTIFY:
        // The lists' notifications that the panel passes on (selection changes).
        if (m_pInsight)
            m_pInsight->OnListNotify(reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_COMPARE_RESULT:
        ProcessResults();
        return 0;
    case WM_TIMER:
        if (wParam == m_nTimerId && m_nTimerId != 0)
            OnProgressTimer();
        return 0;
    case WM_INITMENUPOPUP:
        CheckMenuItem(
            reinterpret_cast<HMENU>(wParam), ID_SAVE_RESULTS,
            MF_BYCOMMAND |
                (m_wndDialogBar.m_sheet.m_pageOptions.m_bSaveResults ? MF_CHECKED : MF_UNCHECKED));
        if (m_pInsight)
            m_pInsight->UpdateMenu(reinterpret_cast<HMENU>(wParam), IsRunIdle(),
                                   m_wndDialogBar.IsSplitterShown());
        return 0;
    case WM_CLOSE:
        // A running comparison is stopped, and its worker waited for, before the frame goes.
        m_run.StopAndWait();
        DestroyWindow(m_hWnd);
        return 0;
    case WM_DESTROY:
        m_log.Finish();
        PostQuitMessage(0);
        return 0;
    default:
        return CMessageWindow::OnMessage(message, wParam, lParam);
    }
}

void CPXMainFrame::OnCreateChildren() {
    m_hStatusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                   m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_wndDialogBar.Create(m_hWnd)) {
        DestroyWindow(m_wndDialogBar.GetSafeHwnd());
        return;
    }
    m_pInsight =
        std::make_unique<CListInsight>(m_wndDialogBar.m_lists[0], m_wndDialogBar.m_lists[1]);
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(m_wndDialogBar.GetSafeHwnd(), WM_GETFONT, 0, 0));
    if (!m_pInsight->Create(m_hWnd, font))
        m_pInsight.reset();
}

void CPXMainFrame::OnSize(int cx, int cy) {
    int statusHeight = 0;
    if (m_hStatusBar != nullptr && IsWindowVisible(m_hStatusBar)) {
        SendMessageW(m_hStatusBar, WM_SIZE, 0, 0);
        RECT status{};
        GetWindowRect(m_hStatusBar, &status);
        statusHeight = status.bottom - status.top;
    }
    RECT panel = {0, 0, cx, cy - statusHeight};
    if (m_pInsight)
        panel = m_pInsight->PlacePanel(panel, m_wndDialogBar.IsSplitterShown());
    m_wndDialogBar.MoveTo(panel);
}

void CPXMainFrame::OnCommand(UINT id) {
    switch (id) {
    case IDC_START:
        OnStart();
        break;
    case IDC_STOP:
        OnStop();
        break;
    case IDC_RESET:
        OnReset();
        break;
    case ID_SAVE_RESULTS: {
        bool& save = m_wndDialogBar.m_sheet.m_pageOptions.m_bSaveResults;
        save = !save;
        break;
    }
    case ID_APP_EXIT:
        PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
        break;
    default:
        if (m_pInsight)
            m_pInsight->OnCommand(id);
        break;
    }
    UpdateCommandUI();
}

void CPXMainFrame::UpdateCommandUI() {
    const bool idle = IsRunIdle();
    EnableWindow(m_wndDialogBar.Item(IDC_START), idle ? TRUE : FALSE);
    EnableWindow(m_wndDialogBar.Item(IDC_RESET), idle ? TRUE : FALSE);
    EnableWindow(m_wndDialogBar.Item(IDC_STOP), idle ? FALSE : TRUE);
    // The external comparison program is not handed over yet.
    EnableWindow(m_wndDialogBar.Item(IDC_COMPARE), FALSE);
}

void CPXMainFrame::Expand(bool expand) {
    m_wndDialogBar.ShowSplitter(expand);
    ShowWindow(m_hStatusBar, expand ? SW_SHOW : SW_HIDE);
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const int frameExtra = (window.bottom - window.top) - client.bottom;
    const int panel = m_wndDialogBar.GetCollapsedHeight();
    const int height = frameExtra + (expand ? kExpandedHeightFactor * panel : panel);
    SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(m_hWnd, &client);
    OnSize(client.right, client.bottom);
}
