#pragma once

#include "engine/insight/FolderCoverage.h"
#include "win32/base/MessageWindow.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

/// The "По папкам" window of the left side: the folders of the folder to check as an indented
/// tree (the top level open, deeper levels opened with Right, "+" or a click on the mark), each
/// with its files in and below it, how many of them have a match in the other tree,
/// and the percentage (marked "?" where something went unread); a header click sorts the
/// folders of each level by its column. Folders at 100 % are green, at 0 % red, with something
/// unread orange. Double-click on a folder asks to filter the left list to it. Not modal,
/// owned by the main frame; user interface thread only.
class CFolderCoverageView : public CMessageWindow {
public:
    /// Column numbers of the table.
    enum Column : int { ColFolder, ColFiles, ColCovered, ColPercent, ColCount };

    CFolderCoverageView() = default;
    ~CFolderCoverageView() override;

    /// Creates the window, hidden, owned by `owner`, its texts in `font`.
    bool Create(HWND owner, HFONT font);
    /// Shows the folders of one run (Folders() order: parents before their subfolders) under
    /// `checkRoot`, replacing what was shown.
    void SetFolders(const std::vector<FolderCoverage>& folders, const std::string& checkRoot);
    /// Enables the button that shows the whole left list again.
    void SetWholeListEnabled(bool enabled);
    /// Shows only the folders that matter (TopFolders), as "Только верхние папки" does.
    void SetTopFoldersOnly(bool on);
    /// Sorts the folders of each level by `column`.
    void SortByColumn(int column, bool ascending);

    /// The number of rows shown.
    std::size_t GetRowCount() const { return m_shown.size(); }
    /// The text of `column` in `row`.
    const std::wstring& GetCellText(std::size_t row, int column) const;
    /// The folder of `row`, relative to the check root ("" for the root).
    const std::string& GetRowFolder(std::size_t row) const;
    /// How `row` is marked.
    CoverageMark GetRowMark(std::size_t row) const;
    /// How deep `row` is indented (0 for a folder shown without its parent).
    int GetRowIndent(std::size_t row) const;
    /// Whether the folder of `row` has subfolders in the table.
    bool HasSubfolders(std::size_t row) const;
    /// Whether the subfolders of `row` are shown.
    bool IsExpanded(std::size_t row) const;
    /// Shows or hides the subfolders of `row` (as Right and Left do, or a click on its mark).
    void Expand(std::size_t row, bool expand);
    /// Shows every folder ("*").
    void ExpandAll();
    /// Double-clicks row `row` (as the table's NM_DBLCLK does).
    void ActivateRow(std::size_t row);
    /// The table.
    HWND GetList() const { return m_hList; }

    /// A folder was double-clicked: its folder relative to the check root.
    std::function<void(const std::string& folder)> onFolderActivated;
    /// The whole left list is asked for again.
    std::function<void()> onWholeListRequested;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Node {
        FolderCoverage coverage;
        std::wstring texts[ColCount];
        CoverageMark mark = CoverageMark::None;
        int parent = -1; // index of the nearest folder shown above it
        std::vector<int> children;
        int indent = 0;
        bool expanded = false; // its subfolders are shown
    };

    void BuildNodes();
    void ShowNodes();
    void AppendSorted(const std::vector<int>& nodes);
    void Layout(int cx, int cy);
    bool OnNotify(const NMHDR* header, LRESULT& result);
    void FillDisplayInfo(NMLVDISPINFOW& info);
    void FillInfoTip(NMLVGETINFOTIPW& tip);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
    std::wstring MarkText(std::size_t row) const;
    bool OnMark(int row, int x) const;

    HWND m_hHint = nullptr;
    HWND m_hList = nullptr;
    HWND m_hTopOnly = nullptr;
    HWND m_hWholeList = nullptr;
    HWND m_hClose = nullptr;
    HFONT m_hFont = nullptr;
    HFONT m_hBold = nullptr;               // made here from m_hFont
    std::vector<FolderCoverage> m_folders; // as SetFolders gave them
    std::string m_checkRoot;
    bool m_bTopOnly = false;
    std::vector<Node> m_nodes;
    std::vector<int> m_shown; // node indices in the shown order
    int m_nSortColumn = ColFolder;
    bool m_bAscending = true;
    std::wstring m_tipBuffer;
    std::wstring m_cellBuffer; // the text last handed to the list
};
