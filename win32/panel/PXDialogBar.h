#pragma once

#include "ListSplitter.h"
#include "PXPropertySheet.h"
#include "win32/base/DialogWindow.h"
#include "win32/lists/FileListView.h"

/// Sent (posted) by the panel to its frame when the selection of a result list has changed.
inline constexpr UINT WM_LIST_SELECTION_CHANGED = WM_APP + 1;

/// The panel that fills the main window above the status bar (template 112): the two-page sheet
/// at the top left, the Start, Stop, Reset and Compare buttons and the animation kept at the
/// right edge, and below the sheet the static splitter with the two result lists (left: the
/// folder to check, right: the folder searched in), shown once a run has started. The buttons'
/// commands go to the frame. It keeps the split in proportion when resized and saves it, with
/// both lists' columns, in the settings file.
class CPXDialogBar : public CDialogWindow {
public:
    /// Pixels around the sheet: left and top place it, bottom is the room below it.
    static constexpr RECT kSheetMargins = {4, 10, 0, 7};
    /// Pixels between the sheet's margin and the splitter.
    static constexpr int kListTopMargin = 2;

    /// Creates the panel, its sheet and its lists inside `frame` and restores the lists'
    /// columns and widths from the settings file.
    bool Create(HWND frame);
    /// Places the panel in `rect` (the frame's client coordinates); WM_SIZE lays it out.
    void MoveTo(const RECT& rect);

    /// The result list of splitter column `column`: 0 left, 1 right.
    CFileListView& GetListPane(int column) { return m_lists[column == 0 ? 0 : 1]; }
    /// Shows or hides the splitter with the result lists and lays it out.
    void ShowSplitter(bool show);
    /// True when the splitter with the lists is shown.
    bool IsSplitterVisible() const { return m_splitter.IsVisible(); }
    /// The splitter (its column widths).
    CListSplitter& GetSplitter() { return m_splitter; }
    /// The panel's width in pixels at its template size.
    int GetDefaultWidth() const { return m_szDefault.cx; }
    /// The height the panel needs: its template height with the lists shown, else the sheet's
    /// height and its margins.
    int GetRequiredHeight() const;
    /// Plays the animation endlessly (true), or shows its first frame (false).
    void PlayAnimation(bool play);
    /// Writes the split ("Window", "LeftListWidth"/"RightListWidth") once it has been laid out,
    /// and both lists' columns ("Left list", "Right list").
    void SaveLayout();
    /// The panel's keyboard before the dialog keyboard: Tab from the last enabled button into
    /// the left list, Enter on the pages; true when `message` was handled.
    bool PreTranslateMessage(const MSG& message);

    CPXPropertySheet m_sheet;
    CFileListView m_lists[2]; ///< the splitter's panes; GetListPane(0) and (1)

protected:
    INT_PTR OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnSize(int cx, int cy);
    void MeasureGaps();
    bool IsLastEnabledButton(HWND focus) const;

    CListSplitter m_splitter;
    SIZE m_szDefault{};
    int m_nGapButtons = -1;       ///< right gap of the buttons, measured once
    int m_nGapSheet = -1;         ///< right gap of the sheet
    int m_nGapAnimation = -1;     ///< right gap of the animation
    bool m_bColumnsSized = false; ///< the splitter has had a positive total width
    bool m_bSplitStored = false;  ///< the settings file held both lists' widths
};
