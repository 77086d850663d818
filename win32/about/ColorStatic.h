#pragma once

#include <windows.h>

/// A static control with its own font and colours: the font operations each change one
/// property of the font the control uses and put the new font on it, so that they accumulate.
/// The owner dialog hands the control's colour request (WM_CTLCOLORSTATIC) to OnCtlColor.
class CColorStatic {
public:
    CColorStatic();
    virtual ~CColorStatic();
    CColorStatic(const CColorStatic&) = delete;
    CColorStatic& operator=(const CColorStatic&) = delete;

    /// Attaches the object to the static control `hwnd` (control ids of a dialog).
    void Attach(HWND hwnd);
    /// The control, or null before Attach.
    HWND GetSafeHwnd() const { return m_hWnd; }

    /// Bold (weight 700) or normal (weight 400).
    void SetBold(bool bold);
    /// Character height in pixels.
    void SetFontHeight(int pixels);
    /// Underline on or off.
    void SetUnderline(bool underline);
    /// Makes a font from `font` and puts it on the control.
    void ApplyFont(const LOGFONTW& font);
    /// Replaces the background brush.
    void SetBkColor(COLORREF colour);
    /// The cursor shown over the control (none: the default); a cursor also makes the control
    /// clickable (SS_NOTIFY).
    void SetHoverCursor(HCURSOR cursor);
    /// The colour request of the control: sets the text colour and a transparent background on
    /// `dc` and returns the background brush.
    HBRUSH OnCtlColor(HDC dc) const;

    /// The text colour.
    COLORREF m_crText;

protected:
    /// The control's own messages; true when handled (the result is in `result`).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND m_hWnd = nullptr;

private:
    LOGFONTW CurrentFont() const;
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);

    HFONT m_font = nullptr;
    HBRUSH m_hbrBack = nullptr;
    HCURSOR m_hCursor = nullptr;
};
