// The main frame: its children, its sizes and placement, focus and closing.

#include "PXMainFrame.h"

#include "CompareProgram.h"
#include "WindowPlacement.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

namespace {

constexpr wchar_t kFrameClass[] = L"PairviewFrame";
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

} // namespace

CPXMainFrame::CPXMainFrame()
    : m_run(m_engine, [this] { PostMessageW(m_hWnd, WM_COMPARE_RESULT, 0, 0); }) {
    m_engine.SetKeepSnapshot(true); // a completed run's candidates and folder counts
}

CPXMainFrame::~CPXMainFrame() {
    SetProfileWriteFailureHandler({});
    StopAndWait();
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}

bool CPXMainFrame::Create(const std::string& check, const std::string& search) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterClassOnce(kFrameClass, nullptr, nullptr))
        return false;
    m_hAccel = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    const std::wstring title = LoadResourceText(IDS_FRAME_TITLE);
    if (!CreateWindowObject(0, kFrameClass, title.c_str(), kFrameStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                            LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME))))
        return false;
    // The window's large icon; no small one is set.
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME))));
    m_wndDialogBar.m_sheet.m_pageFolders.SetFolders(check, search);
    if (!check.empty() || !search.empty())
        m_wndDialogBar.m_sheet.SetActivePage(0);
    // Collapsed at the smallest size, then where it was: restored or maximized as saved.
    SetWindowPos(m_hWnd, nullptr, 0, 0, GetMinTrackWidth(), GetMinTrackHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RestoreWindowPlacement(m_hWnd);
    // A settings file that cannot be written is said once, in the status bar, so that the user
    // knows the histories and the placement will not be kept.
    if (!ProfileFileIsWritable())
        m_wndStatusBar.SetNotice(LoadResourceText(IDS_SETTINGS_NOT_SAVED));
    SetProfileWriteFailureHandler([this](const std::string&) {
        m_wndStatusBar.SetNotice(LoadResourceText(IDS_SETTINGS_NOT_SAVED));
    });
    m_strCompareTool =
        FindCompareProgram(GetProfileString(Ini::CompareTool::kSection, Ini::CompareTool::kRun));
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    UpdateCommandUI();
    return true;
}

bool CPXMainFrame::TranslateFrameMessage(MSG& message) {
    if (m_hWnd != nullptr && TranslateAcceleratorW(m_hWnd, m_hAccel, &message))
        return true;
    return PreTranslateMessage(message);
}

bool CPXMainFrame::PreTranslateMessage(MSG& message) {
    if (m_pInsight && m_pInsight->PreTranslateMessage(message))
        return true;
    if (message.message == WM_KEYUP || message.message == WM_KEYDOWN) {
        if (message.wParam == VK_CAPITAL || message.wParam == VK_NUMLOCK ||
            message.wParam == VK_SCROLL)
            m_wndStatusBar.UpdateIndicators();
    }
    const HWND bar = m_wndDialogBar.GetSafeHwnd();
    if (bar == nullptr || (message.hwnd != bar && !IsChild(bar, message.hwnd)))
        return false;
    if (m_wndDialogBar.PreTranslateMessage(message))
        return true;
    return IsDialogMessageW(bar, &message) != FALSE;
}

LRESULT CPXMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate() ? 0 : -1;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_MENUSELECT:
        // While a menu is open the message pane shows the item's prompt; none of the items has
        // one, so it is empty. The run's counts stay in their own pane.
        m_wndStatusBar.SetMessage(std::wstring());
        return 0;
    case WM_EXITMENULOOP:
        m_wndStatusBar.SetMessage(LoadResourceText(IDS_IDLE_TEXT));
        return 0;
    case WM_LIST_SELECTION_CHANGED:
        UpdateCommandUI();
        return 0;
    case WM_NOTIFY:
        // The lists' notifications that the panel passes on (selection changes).
        if (m_pInsight)
            m_pInsight->OnListNotify(reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_COMPARE_RESULT:
        ProcessResults();
        return 0;
    case WM_TIMER:
        if (wParam == m_nTimerId && m_nTimerId != 0)
            OnProgressTimer();
        return 0;
    case WM_ACTIVATE:
        m_wndStatusBar.UpdateIndicators();
        break;
    case WM_CLOSE:
        // A running comparison is stopped, and its worker waited for, before the frame goes.
        StopAndWait();
        DestroyWindow(m_hWnd);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    return CMessageWindow::OnMessage(message, wParam, lParam);
}

bool CPXMainFrame::OnCreate() {
    if (!m_wndStatusBar.Create(m_hWnd) || !m_wndDialogBar.Create(m_hWnd))
        return false;
    m_pInsight = std::make_unique<CListInsight>(m_wndDialogBar.GetListPane(0),
                                                m_wndDialogBar.GetListPane(1));
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(m_wndDialogBar.GetSafeHwnd(), WM_GETFONT, 0, 0));
    if (!m_pInsight->Create(m_hWnd, font))
        m_pInsight.reset();
    return true;
}

void CPXMainFrame::OnDestroy() {
    SaveWindowState();
    KillTimer(m_hWnd, m_nTimerId);
    m_nTimerId = 0;
    PostQuitMessage(0);
}

void CPXMainFrame::OnSize(int cx, int cy) {
    m_wndStatusBar.OnParentSize();
    const int status = m_wndStatusBar.GetHeight();
    RECT area{0, 0, cx, cy > status ? cy - status : 0};
    if (m_pInsight)
        area = m_pInsight->PlacePanel(area, m_wndDialogBar.IsSplitterVisible());
    m_wndDialogBar.MoveTo(area);
}

void CPXMainFrame::SaveWindowState() {
    ProfileWriteBatch batch; // placement, split and columns go to the file together
    SaveWindowPlacement(m_hWnd);
    m_wndDialogBar.SaveLayout();
}

// The window's frame, caption and menu bar around its client area, in pixels.
int CPXMainFrame::FrameExtraHeight() const {
    RECT rect = {0, 0, 100, 100};
    AdjustWindowRectEx(&rect, kFrameStyle, TRUE, 0);
    return rect.bottom - rect.top - 100;
}

int CPXMainFrame::GetMinTrackWidth() const {
    RECT rect = {0, 0, m_wndDialogBar.GetDefaultWidth(), 100};
    AdjustWindowRectEx(&rect, kFrameStyle, TRUE, 0);
    return rect.right - rect.left;
}

int CPXMainFrame::GetMinTrackHeight() const {
    int status = 0;
    if (m_wndStatusBar.IsVisible())
        status = m_wndStatusBar.GetHeight();
    const int panel =
        m_pInsight ? m_pInsight->GetPanelHeight(m_wndDialogBar.IsSplitterVisible()) : 0;
    return m_wndDialogBar.GetRequiredHeight() + panel + status + FrameExtraHeight();
}

// Collapsed, the window keeps the panel's height and can only be made wider; expanded, it can
// be made taller than its minimum.
void CPXMainFrame::OnGetMinMaxInfo(MINMAXINFO& info) const {
    if (m_wndDialogBar.GetSafeHwnd() == nullptr)
        return;
    info.ptMinTrackSize.x = GetMinTrackWidth();
    if (m_wndStatusBar.GetSafeHwnd() == nullptr)
        return;
    info.ptMinTrackSize.y = GetMinTrackHeight();
    if (!m_wndStatusBar.IsVisible())
        info.ptMaxTrackSize.y = GetMinTrackHeight();
}

void CPXMainFrame::AdjustHeight(bool bExpanded) {
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    int height = GetMinTrackHeight();
    // A maximized window is held to the collapsed height by its size limits; expanded, it fills
    // the work area again. Its normal rectangle stays as it was.
    if (bExpanded && IsZoomed(m_hWnd)) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        height = work.bottom - work.top;
    }
    MoveWindow(m_hWnd, window.left, window.top, window.right - window.left, height, TRUE);
}

void CPXMainFrame::OnSetFocus() {
    const HWND focus = GetFocus();
    if (focus != nullptr && focus != m_hWnd && IsWindowVisible(focus) && IsWindowEnabled(focus))
        return;
    if (m_wndDialogBar.IsSplitterVisible())
        SetFocus(m_wndDialogBar.GetListPane(0).GetSafeHwnd());
    else if (const HWND start = m_wndDialogBar.Item(IDC_START))
        SetFocus(start);
}
