#pragma once

#include "engine/RunSnapshot.h"
#include "engine/insight/CandidateLookup.h"
#include "win32/base/MessageWindow.h"

#include <commctrl.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

/// The panel below the result lists that tells why the selected item is listed: a title line
/// and one row per file of its name on the other side (verdict, folder, size, modified, and
/// the outcome of each of the run's criteria), the one that made it match in bold; in the name
/// order of the files' paths until a header click sorts by another column. A grip along its
/// top edge changes its height. User interface thread only.
class CCandidatePanel : public CMessageWindow {
public:
    /// Column numbers of the candidate table.
    enum Column : int {
        ColVerdict,
        ColFolder,
        ColSize,
        ColModified,
        ColDate,
        ColSizeOutcome,
        ColContent,
        ColCount
    };
    /// Height of the grip along the top edge, pixels.
    static constexpr int kGripHeight = 5;

    CCandidatePanel() = default;
    ~CCandidatePanel() override;

    /// Creates the panel (hidden) as a child of `parent`, its texts in `font`.
    bool Create(HWND parent, HFONT font);
    /// Shows the candidates of one entry; `entryPath` names it in the title.
    void ShowInspection(const Inspection& inspection, const RunSnapshot& snapshot,
                        const std::string& entryPath);
    /// Shows only a line of text (nothing to inspect), with no rows.
    void ShowMessage(const std::wstring& text);
    /// Sorts the rows by `column`, rows that tie in the name order of their paths.
    void SortByColumn(int column, bool ascending);

    /// The title line.
    std::wstring GetTitle() const;
    /// The candidate table.
    HWND GetList() const { return m_hList; }
    /// The number of rows.
    std::size_t GetRowCount() const { return m_order.size(); }
    /// The text of `column` in `row` of the table's current order.
    const std::wstring& GetCellText(std::size_t row, int column) const;
    /// The row, in the current order, that decided, or -1.
    int GetDecidingRow() const;
    /// Double-clicks row `row` (as the table's NM_DBLCLK does).
    void ActivateRow(std::size_t row);

    /// A candidate row was double-clicked: the candidate's side (kLeftSide, kRightSide) and its
    /// full folder (root + folder) and name, as the lists hold them.
    std::function<void(int side, const std::string& fullFolder, const std::string& name)>
        onCandidateActivated;
    /// The grip was dragged: the height the panel asks for now; `done` once the drag has ended.
    std::function<void(int height, bool done)> onHeightRequested;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Row {
        int side = 0;
        std::string folder; // full, as the lists hold it
        std::string name;
        std::string path; // folder + name, for the name order
        std::uint64_t size = 0;
        std::time_t modified = 0;
        bool decides = false;
        std::wstring texts[ColCount];
        std::wstring tip; // the path that could not be read, if any
    };

    void Layout(int cx, int cy);
    bool OnNotify(const NMHDR* header, LRESULT& result);
    void FillDisplayInfo(NMLVDISPINFOW& info);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
    void ShowRows();

    HWND m_hTitle = nullptr;
    HWND m_hList = nullptr;
    HFONT m_hFont = nullptr;
    HFONT m_hBold = nullptr; // made here from m_hFont
    std::vector<Row> m_rows;
    std::vector<std::size_t> m_order; // rows in the shown order
    int m_nSortColumn = ColFolder;
    bool m_bAscending = true;
    int m_nDragStartY = -1; // screen y where a grip drag began, -1 when none
    int m_nDragStartHeight = 0;
};
