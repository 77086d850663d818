#pragma once

#include <windows.h>

#include <string>

/// The frame's status bar (hidden until the first Start), in panes from left to right: the
/// message pane, which takes the free width (the run's texts); the progress of content
/// comparison (its text and a bar), shown only while contents are compared; the run's counts,
/// which stay there after the run while menus write into the message pane; the key indicators
/// CAP, NUM and SCRL, which show their texts while their keys are on; and, at the right end, a
/// notice that the settings file cannot be written, once that is known.
class CStatusBar {
public:
    /// Creates the bar as a hidden child of `frame`; false when it cannot be made.
    bool Create(HWND frame);
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool IsVisible() const { return m_hWnd != nullptr && IsWindowVisible(m_hWnd) != FALSE; }
    /// Shows or hides the bar.
    void Show(bool show);
    /// Lays the bar out along the bottom of its frame (after the frame was resized).
    void OnParentSize();
    /// The bar's height in pixels while it is shown, else 0.
    int GetHeight() const;

    /// Puts `text` into the message pane and redraws it at once.
    void SetMessage(const std::wstring& text);
    /// The message pane's text.
    const std::wstring& GetMessage() const { return m_strMessage; }
    /// Puts `text` into the counts pane; an empty text hides the pane.
    void SetCounts(const std::wstring& text);
    /// The counts pane's text; empty while it is hidden.
    const std::wstring& GetCounts() const { return m_strCounts; }
    /// Shows the progress of content comparison with `text` and `percent` (0 to 100); an empty
    /// text hides it.
    void SetProgress(const std::wstring& text, int percent);
    /// The progress text; empty while it is hidden.
    const std::wstring& GetProgress() const { return m_strProgress; }
    /// Puts `text` into the notice pane at the right end; an empty text hides the pane.
    void SetNotice(const std::wstring& text);
    /// The notice pane's text; empty while it is hidden.
    const std::wstring& GetNotice() const { return m_strNotice; }
    /// Shows the key indicators as the keys are now.
    void UpdateIndicators();

private:
    int TextWidth(const std::wstring& text) const;
    void Layout();

    HWND m_hWnd = nullptr;
    HWND m_hProgressBar = nullptr;
    std::wstring m_strMessage;
    std::wstring m_strCounts;
    std::wstring m_strProgress;
    std::wstring m_strNotice;
    bool m_bKeys[3] = {}; ///< CAP, NUM, SCRL shown
};
