// The about box under wine: its styled texts (a large bold title, bold labels, the link blue
// and underlined with a hand cursor that makes it clickable) and its description.
#include "ShellTestSupport.h"

#include "win32/about/AboutDlg.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

// Checks the about box while it is open. The test sets a thread timer and then calls ShowAboutBox,
// whose message loop runs the callback; the callback copies fonts, style, colour and texts into
// one global record and asks the box to close. The checks come after ShowAboutBox returns, so the
// timer must be set before the call.
struct Seen {
    bool found = false;
    LOGFONTW title{};
    LOGFONTW version{};
    LOGFONTW link{};
    LONG_PTR linkStyle = 0;
    COLORREF linkColour = 0;
    std::wstring description;
    std::wstring versionText;
};

Seen g_seen;

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

// A tick that comes before the box exists returns with the timer still running, so the next one
// tries again 50 ms later.
void CALLBACK Inspect(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowW(L"#32770", L"О программе");
    if (dialog == nullptr)
        return;
    KillTimer(nullptr, timer);
    g_seen.found = true;
    g_seen.title = FontOf(GetDlgItem(dialog, IDC_ABOUT_TITLE));
    g_seen.version = FontOf(GetDlgItem(dialog, IDC_ABOUT_VERSION));
    HWND link = GetDlgItem(dialog, IDC_ABOUT_MAKER);
    g_seen.link = FontOf(link);
    g_seen.linkStyle = GetWindowLongPtrW(link, GWL_STYLE);
    HDC dc = GetDC(link);
    // Makes the dialog set its colours on this DC as it does when the control paints; the colour
    // must be read back before the DC is released.
    SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(link));
    g_seen.linkColour = GetTextColor(dc);
    ReleaseDC(link, dc);
    g_seen.description = GetWindowTextString(GetDlgItem(dialog, IDC_ABOUT_TEXT));
    g_seen.versionText = GetWindowTextString(GetDlgItem(dialog, IDC_ABOUT_VERSION));
    // Posted rather than sent, so the callback returns before the box closes.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

TEST(AboutBox, StyledTextsAndTheLink) {
    ListHost host;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &Inspect);
    ShowAboutBox(host.hwnd);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(g_seen.found);
    EXPECT_EQ(g_seen.title.lfWeight, FW_BOLD);
    EXPECT_EQ(g_seen.title.lfHeight, -24);
    EXPECT_EQ(g_seen.version.lfWeight, FW_BOLD);
    EXPECT_NE(g_seen.version.lfHeight, -24);
    EXPECT_EQ(g_seen.link.lfUnderline, 1);
    EXPECT_TRUE(g_seen.linkStyle & SS_NOTIFY);
    EXPECT_EQ(g_seen.linkColour, RGB(0, 0, 255));
    EXPECT_EQ(g_seen.description, LoadResourceText(IDS_ABOUT_DESCRIPTION));
    // From position 0 rfind can match only at the very start, so 0 means the text begins with this
    // word.
    EXPECT_EQ(g_seen.versionText.rfind(L"Версия ", 0), 0U);
}
