/*
 * Gives a static control its own font, colours and cursor by subclassing its window. Attach comes
 * first: the font and cursor setters talk to the attached window. A font change runs from
 * CurrentFont through one altered field to ApplyFont, while colours are only stored and take
 * effect when the parent calls OnCtlColor. The object owns its font and brush, and either the
 * window or the object may go first.
 */
#include "ColorStatic.h"

#include <commctrl.h>

namespace {

// Together with the procedure's address this identifies the subclass, so setting and removing must
// use the same value.
constexpr UINT_PTR kSubclassId = 2;

} // namespace

CColorStatic::CColorStatic()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)),
      m_hbrBack(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))) {}

CColorStatic::~CColorStatic() {
    // The subclass holds a pointer to this object, so it must be removed if the window outlives
    // it. After WM_NCDESTROY the handle is null and this is skipped.
    if (m_hWnd != nullptr)
        RemoveWindowSubclass(m_hWnd, &CColorStatic::SubclassProc, kSubclassId);
    if (m_font != nullptr)
        DeleteObject(m_font);
    if (m_hbrBack != nullptr)
        DeleteObject(m_hbrBack);
}

void CColorStatic::Attach(HWND hwnd) {
    m_hWnd = hwnd;
    if (hwnd != nullptr)
        SetWindowSubclass(hwnd, &CColorStatic::SubclassProc, kSubclassId,
                          reinterpret_cast<DWORD_PTR>(this));
}

LOGFONTW CColorStatic::CurrentFont() const {
    LOGFONTW font{};
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    // A control that was never given a font answers null; the stock font then serves as the
    // starting point.
    if (current == nullptr)
        current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(current, sizeof font, &font);
    return font;
}

void CColorStatic::SetBold(bool bold) {
    LOGFONTW font = CurrentFont();
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    ApplyFont(font);
}

void CColorStatic::SetFontHeight(int pixels) {
    LOGFONTW font = CurrentFont();
    // A negative height is the character height without internal leading; a positive one would be
    // the cell height.
    font.lfHeight = -pixels;
    ApplyFont(font);
}

void CColorStatic::SetUnderline(bool underline) {
    LOGFONTW font = CurrentFont();
    font.lfUnderline = underline ? 1 : 0;
    ApplyFont(font);
}

void CColorStatic::ApplyFont(const LOGFONTW& font) {
    HFONT made = CreateFontIndirectW(&font);
    // On failure the control keeps its present font.
    if (made == nullptr)
        return;
    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    // The old font goes only once the control no longer uses it.
    if (m_font != nullptr)
        DeleteObject(m_font);
    // WM_SETFONT does not hand over ownership, so the font is kept for later deletion. The font
    // the control had before the first change is never stored, and so never deleted here.
    m_font = made;
}

void CColorStatic::SetBkColor(COLORREF colour) {
    if (m_hbrBack != nullptr)
        DeleteObject(m_hbrBack);
    m_hbrBack = CreateSolidBrush(colour);
}

void CColorStatic::SetHoverCursor(HCURSOR cursor) {
    m_hCursor = cursor;
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    // Without SS_NOTIFY a static control reports itself transparent to hit tests, and mouse
    // messages go to the window beneath it.
    SetWindowLongPtrW(m_hWnd, GWL_STYLE,
                      cursor != nullptr ? style | SS_NOTIFY : style & ~LONG_PTR(SS_NOTIFY));
}

HBRUSH CColorStatic::OnCtlColor(HDC dc) const {
    SetTextColor(dc, m_crText);
    SetBkMode(dc, TRANSPARENT);
    // The brush stays owned by this object; the caller only paints with it.
    return m_hbrBack;
}

bool CColorStatic::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message == WM_SETCURSOR && m_hCursor != nullptr) {
        SetCursor(m_hCursor);
        // TRUE stops further processing, which would otherwise set the default cursor again.
        result = TRUE;
        return true;
    }
    return false;
}

LRESULT CALLBACK CColorStatic::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CColorStatic*>(data);
    // The window's last message: the null handle keeps the destructor from touching a destroyed
    // window. OnMessage does not see this message.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &CColorStatic::SubclassProc, kSubclassId);
        self->m_hWnd = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->OnMessage(message, wParam, lParam, result))
        return result;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
