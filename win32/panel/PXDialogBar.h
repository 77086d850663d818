#pragma once

#include "PXPropertySheet.h"
#include "win32/base/DialogWindow.h"
#include "win32/lists/FileListView.h"

/// The panel that fills the main window: the sheet with the two pages on the left, the Start,
/// Stop, Reset and Compare buttons and the animation on the right, and below them the two
/// result lists side by side (left: the folder to check, right: the folder searched in), shown
/// once a run has started. The buttons' commands go to the frame.
class CPXDialogBar : public CDialogWindow {
public:
    /// Creates the panel, its sheet and its lists inside `frame`.
    bool Create(HWND frame);
    /// Places the panel in `rect` (the frame's client coordinates) and lays out its children.
    void MoveTo(const RECT& rect);
    /// Shows or hides the result lists.
    void ShowSplitter(bool show);
    bool IsSplitterShown() const { return m_bSplitterShown; }
    /// The panel's height in pixels when the lists are hidden.
    int GetCollapsedHeight() const;
    /// Starts or stops the animation.
    void PlayAnimation(bool play);

    CPXPropertySheet m_sheet;
    CFileListView m_lists[2];

protected:
    INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout(int cx, int cy);

    bool m_bSplitterShown = false;
    int m_nButtonGap = -1; ///< the buttons' distance from the right edge, measured once
};
