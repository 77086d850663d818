/*
 * Runs a modal dialog box from a template and dresses its static controls. ShowAboutBox keeps the
 * CAboutDlg on the stack while DoModal runs; its address travels through DialogBoxParamW to
 * DialogProc, which stores it at WM_INITDIALOG and then routes messages to OnMessage. OnInitDialog
 * attaches the control objects first, because their setters work on the attached windows. When a
 * static control is painted, OnMessage finds the object that holds its handle and lets it supply
 * the colours.
 */
#include "AboutDlg.h"

#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

namespace {

constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

// A result as long as the buffer means the path was cut off, so the buffer doubles (260, 520,
// 1040...) until the path fits. A failed call gives length 0 and so an empty folder.
std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // The backslash stays, so that a file name can be appended directly: C:\Apps\a.exe gives
    // C:\Apps\.
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace

// Returns the value passed to EndDialog, here IDOK or IDCANCEL.
INT_PTR CAboutDlg::DoModal(HWND owner) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), owner,
                           &CAboutDlg::DialogProc, reinterpret_cast<LPARAM>(this));
}

std::wstring CAboutDlg::DocumentationUrl() {
    const std::wstring readme = ProgramFolder() + L"README.md";
    if (GetFileAttributesW(readme.c_str()) != INVALID_FILE_ATTRIBUTES)
        return readme;
    return LoadResourceText(IDS_ABOUT_URL);
}

void CAboutDlg::OnInitDialog(HWND dialog) {
    m_lnkMaker.Attach(GetDlgItem(dialog, IDC_ABOUT_MAKER));
    m_stVersion.Attach(GetDlgItem(dialog, IDC_ABOUT_VERSION));
    m_stSupport.Attach(GetDlgItem(dialog, IDC_ABOUT_SUPPORT));
    m_stTitle.Attach(GetDlgItem(dialog, IDC_ABOUT_TITLE));
    m_stDevelopment.Attach(GetDlgItem(dialog, IDC_ABOUT_DEVELOPMENT));
    SetDlgItemTextW(dialog, IDC_ABOUT_TEXT, LoadResourceText(IDS_ABOUT_DESCRIPTION).c_str());
    SetDlgItemTextW(dialog, IDC_ABOUT_SETTINGS,
                    (L"Файл настроек: " + WideText(GetProfileFileName())).c_str());
    // Each setter starts from the font the control has at that moment, so the title ends up both
    // bold and 24 pixels high, in either order.
    m_stTitle.SetBold(true);
    m_stTitle.SetFontHeight(24);
    m_stVersion.SetBold(true);
    m_stSupport.SetBold(true);
    m_stDevelopment.SetBold(true);
    m_lnkMaker.m_crText = kLinkBlue;
    m_lnkMaker.SetUnderline(true);
    m_lnkMaker.m_strURL = DocumentationUrl();
    HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_CURSOR));
    if (hand == nullptr)
        hand = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)); // the system's IDC_HAND
    // Also turns on SS_NOTIFY, without which the link would get no clicks.
    m_lnkMaker.SetHoverCursor(hand);
}

INT_PTR CAboutDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        // The focus selects the description's whole text; once it is there, nothing is.
        PostMessageW(GetDlgItem(dialog, IDC_ABOUT_TEXT), EM_SETSEL, 0, 0);
        // TRUE lets the dialog manager set the focus after this returns, which is why the
        // selection message is posted rather than sent.
        return TRUE;
    // The brush is returned directly, as dialog procedures do for colour messages, not through
    // DWLP_MSGRESULT. A control outside the list gets FALSE and keeps the default colours.
    case WM_CTLCOLORSTATIC: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        const CColorStatic* texts[] = {&m_stVersion, &m_stSupport, &m_stTitle, &m_stDevelopment,
                                       &m_lnkMaker};
        for (const CColorStatic* text : texts) {
            if (text->GetSafeHwnd() == control)
                return reinterpret_cast<INT_PTR>(text->OnCtlColor(reinterpret_cast<HDC>(wParam)));
        }
        return FALSE;
    }
    case WM_COMMAND:
        // The dialog manager turns Esc into IDCANCEL, so the key ends the dialog here.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    // Messages sent before WM_INITDIALOG find a null pointer here and get the default handling.
    auto* self = reinterpret_cast<CAboutDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self != nullptr ? self->OnMessage(dialog, message, wParam, lParam) : FALSE;
}

void ShowAboutBox(HWND owner) {
    CAboutDlg dialog;
    dialog.DoModal(owner);
}
