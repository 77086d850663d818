/*
 * Runs a common-controls status bar whose pane widths follow their texts. The setters keep each
 * text in a member and either update one pane or call Layout, which measures the texts, places the
 * panes and writes all of them again. The progress bar is a child window laid over its pane, so
 * Layout moves it whenever the panes move. Create has to succeed before the bar can show anything.
 */
#include "StatusBar.h"

#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>

namespace {

// The values are pane indexes from left to right. The three key panes must stay adjacent and in
// the order of kKeys, because Layout reaches them as kCaps + i.
enum Pane {
    kMessage,
    kProgressText,
    kProgressBar,
    kCounts,
    kCaps,
    kNum,
    kScroll,
    kNotice,
    kPaneCount
};

constexpr int kKeys[] = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
constexpr UINT kKeyTexts[] = {IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM, IDS_INDICATOR_SCRL};
constexpr int kProgressBarWidth = 160;
// Room beside a pane's text for its borders.
constexpr int kPanePadding = 12;

void SetPaneText(HWND bar, int pane, const std::wstring& text) {
    SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(pane),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

bool CStatusBar::Create(HWND frame) {
    // No size is given, as the control places itself along the bottom of its parent on WM_SIZE.
    // Without WS_VISIBLE it starts hidden.
    m_hWnd = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0, 0, frame,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_hWnd == nullptr)
        return false;
    m_hProgressBar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, m_hWnd, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    SendMessageW(m_hProgressBar, PBM_SETRANGE32, 0, 100);
    Layout();
    return true;
}

void CStatusBar::Show(bool show) {
    ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
    if (show)
        UpdateIndicators();
}

void CStatusBar::OnParentSize() {
    // The control ignores the size passed here and takes its parent's. Layout must come after, as
    // it reads the new client width.
    SendMessageW(m_hWnd, WM_SIZE, 0, 0);
    Layout();
}

int CStatusBar::GetHeight() const {
    if (!IsVisible())
        return 0;
    RECT rect{};
    GetWindowRect(m_hWnd, &rect);
    return rect.bottom - rect.top;
}

void CStatusBar::SetMessage(const std::wstring& text) {
    m_strMessage = text;
    SetPaneText(m_hWnd, kMessage, text);
    // Paints now instead of waiting for the message loop, so the text appears even if the thread
    // goes on working.
    UpdateWindow(m_hWnd);
}

void CStatusBar::SetCounts(const std::wstring& text) {
    m_strCounts = text;
    Layout();
}

void CStatusBar::SetProgress(const std::wstring& text, int percent) {
    // Compared before the old text is overwritten. Only a change between empty and not empty moves
    // the panes: "" to "5 %" runs Layout, while "5 %" to "6 %" rewrites the text in a pane of
    // unchanged width.
    const bool changed = text.empty() != m_strProgress.empty();
    m_strProgress = text;
    SendMessageW(m_hProgressBar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    if (changed)
        Layout();
    else
        SetPaneText(m_hWnd, kProgressText, text);
}

void CStatusBar::SetNotice(const std::wstring& text) {
    m_strNotice = text;
    Layout();
}

void CStatusBar::UpdateIndicators() {
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        // The low bit of GetKeyState is the toggle state; whether the key is held down is in the
        // high bit.
        const bool on = (GetKeyState(kKeys[i]) & 1) != 0;
        changed = changed || on != m_bKeys[i];
        m_bKeys[i] = on;
    }
    if (changed)
        Layout();
}

int CStatusBar::TextWidth(const std::wstring& text) const {
    // No padding for an empty text, so that its pane shrinks to nothing.
    if (text.empty())
        return 0;
    const HDC dc = GetDC(m_hWnd);
    // Measured in the bar's own font; the previous font goes back before the device context is
    // released.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    return size.cx + kPanePadding;
}

// Each pane's right edge, from the right: the indicators keep their width whether their key
// is on or not, the progress and the counts take room only while they show something.
void CStatusBar::Layout() {
    // Counts or a notice set before Create are only stored; the Layout call in Create then shows
    // them.
    if (m_hWnd == nullptr)
        return;
    RECT client{};
    GetClientRect(m_hWnd, &client);
    int widths[kPaneCount] = {};
    for (int i = 0; i < 3; ++i)
        widths[kCaps + i] = TextWidth(LoadResourceText(kKeyTexts[i]));
    widths[kNotice] = TextWidth(m_strNotice);
    widths[kPaneCount - 1] += GetSystemMetrics(SM_CXVSCROLL); // the size grip
    widths[kCounts] = TextWidth(m_strCounts);
    widths[kProgressText] = TextWidth(m_strProgress);
    widths[kProgressBar] = m_strProgress.empty() ? 0 : kProgressBarWidth;
    int edges[kPaneCount] = {};
    int right = client.right;
    // Walks leftwards, taking each width off the remaining space. With a client width of 800, a
    // last pane of 17, three indicators of 40 and counts of 100, the right edges are -1, 783, 743,
    // 703 and 663, and the message pane ends at 563. An edge of -1 extends the last pane to the
    // window's end.
    for (int pane = kPaneCount - 1; pane >= 0; --pane) {
        edges[pane] = pane == kPaneCount - 1 ? -1 : right;
        right -= widths[pane];
    }
    // In a narrow window the widths can exceed the client area; a negative edge must not reach the
    // control, which reads -1 as "to the end".
    edges[kMessage] = right > 0 ? right : 0;
    SendMessageW(m_hWnd, SB_SETPARTS, kPaneCount, reinterpret_cast<LPARAM>(edges));
    SetPaneText(m_hWnd, kMessage, m_strMessage);
    SetPaneText(m_hWnd, kProgressText, m_strProgress);
    SetPaneText(m_hWnd, kCounts, m_strCounts);
    SetPaneText(m_hWnd, kNotice, m_strNotice);
    for (int i = 0; i < 3; ++i)
        SetPaneText(m_hWnd, kCaps + i, m_bKeys[i] ? LoadResourceText(kKeyTexts[i]) : L"");
    RECT bar{};
    // Asked only after SB_SETPARTS, so the rectangle is that of the new layout. It is in the
    // status bar's client coordinates, which suit MoveWindow because the progress bar is its
    // child.
    SendMessageW(m_hWnd, SB_GETRECT, kProgressBar, reinterpret_cast<LPARAM>(&bar));
    InflateRect(&bar, -1, -1);
    MoveWindow(m_hProgressBar, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, TRUE);
    ShowWindow(m_hProgressBar, m_strProgress.empty() ? SW_HIDE : SW_SHOW);
}
