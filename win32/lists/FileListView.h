#pragma once

#include "engine/FileRecord.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

/// One result list: a virtual list view (report, icons, small icons or list) whose items are
/// copies of the run's records, each with its full folder (the side's root and the record's
/// folder). The view asks for the texts and icons of the rows it draws (LVN_GETDISPINFOW,
/// forwarded by the parent through OnNotify): the shell's icon and type name of a row are
/// looked up when the row is first shown, once per kind of file. Rows are indices into the
/// items in their current order. User interface thread only.
class CFileListView {
public:
    /// View modes, numbered like the list-view styles they stand for.
    enum ViewMode : int { ModeIcon = 0, ModeReport = 1, ModeSmallIcon = 2, ModeList = 3 };
    /// Number of columns: name, folder, size, type, modified.
    static constexpr int ColumnCount = 5;

    CFileListView() = default;
    ~CFileListView();
    CFileListView(const CFileListView&) = delete;
    CFileListView& operator=(const CFileListView&) = delete;

    /// Creates the view as child `id` of `parent`, in report view with its five columns.
    bool Create(HWND parent, int id);
    /// The view's window.
    HWND GetSafeHwnd() const { return m_hWnd; }

    // --- Items (FileListView.cpp) ----------------------------------------------------------

    /// Adds a copy of `record`, found below `root` (ending with a backslash); always true.
    bool AddFileRecord(const FileRecord& record, const std::string& root);
    /// Adds copies of `records`, found below `root`. The view is told of new rows at most every
    /// few hundred milliseconds (under wine each change of the count costs tens of
    /// milliseconds): the first rows show at once, the rest with ShowAddedItems or ShowAllItems.
    void AddFileRecords(const std::vector<const FileRecord*>& records, const std::string& root);
    /// Shows every item added so far (the end of a run).
    void ShowAllItems();
    /// Shows the items added so far when the last showing is long enough ago (the run's timer).
    void ShowAddedItems();
    /// Removes every item.
    void DeleteAllItems();
    /// The number of items.
    std::size_t GetItemCount() const { return m_items.size(); }
    /// Item `index`'s own record (full folder, current name, the type name once looked up).
    const FileRecord& RecordAt(std::size_t index) const { return m_items[index].record; }
    /// Item `index` (index < GetItemCount()), its folder full.
    const FileRecord& GetRecord(std::size_t index) const { return m_items[index].record; }
    /// Item `index`'s full path: its folder and its name, with a backslash between them only
    /// when the folder does not already end with one.
    std::string GetItemPath(std::size_t index) const;
    /// False when nothing is selected (`path` untouched); else the lowest selected item's path.
    bool GetSelectedPath(std::string& path) const;
    /// Empties both (optional) arrays and fills them with the selected items' paths and indices
    /// in ascending order. False when nothing is selected.
    bool CollectSelection(std::vector<std::string>* paths, std::vector<int>* indices) const;
    /// The selected indices, ascending.
    std::vector<int> SelectedIndices() const;
    /// The lowest selected index, or -1.
    int FirstSelectedIndex() const;
    /// Selects exactly `indices` (out-of-range ones are ignored); the first becomes current.
    void SelectIndices(const std::vector<int>& indices);
    /// Removes the items among `indices` whose file or folder no longer exists. When that
    /// empties the selection, the item now in the first removed one's place (the last item when
    /// none is) becomes selected and current, so that the next Delete acts on what is shown.
    void RemoveVanishedItems(const std::vector<int>& indices);
    /// Gives item `index` a new name (after its file was renamed on disk).
    void RenameItem(std::size_t index, const std::string& newName);

    // --- Sorting, view modes (FileListView.cpp) --------------------------------------------

    /// Sorts all items by `column` (0-4) in the name order for texts, by number for size and
    /// time, and stores the direction in m_bSortAscending[column]; the selection stays on the
    /// same items.
    void SortByColumn(int column, bool ascending);
    /// Switches to view mode 0-3 (other values are ignored), then ArrangeIfAuto.
    void SetViewMode(int mode);
    /// The current view mode, 0-3, read from the window's style.
    int GetViewMode() const;
    /// Arranges the icons when m_bAutoArrange is set and the view shows (small) icons.
    void ArrangeIfAuto();
    /// Lines the icons up on the grid.
    void SnapToGrid();

    // --- File commands (FileListCommands.cpp) ----------------------------------------------

    /// Opens item `index` with the shell (double-click); a failure is reported.
    void OpenItem(int index);
    /// Opens every selected item with the shell (Enter), after a question when there are many.
    void OpenSelectedItems();
    /// Opens the folder of every selected item, in ascending order, after a question when there
    /// are many.
    void OpenSelectedFolders();
    /// Moves the selected files to the Recycle Bin through the shell (its confirmation and
    /// progress), then drops the vanished items.
    void DeleteSelectedFiles();
    /// Deletes the selected files for good through the shell, which asks first and says that it
    /// cannot be undone (Shift+Delete), then drops the vanished items.
    void DeleteSelectedPermanently();
    /// Starts the in-place rename of the first selected item (the current one when selected).
    void EditSelectedLabel();
    /// Runs one shell verb ("link", "properties", "cut", "copy") on the selection, then drops
    /// the vanished items; true when it ran.
    bool InvokeVerbOnSelection(const std::string& verb);
    /// Selects every item; returns the item count.
    int SelectAllItems();
    /// Inverts every item's selection; returns the item count.
    int InvertSelection();
    /// The shell's context menu of the selection at `screen` (a right-click over an item).
    void OnContextMenu(POINT screen);
    /// The context menu asked for from the keyboard, beside the current item.
    void ShowMenuAtCurrentItem();

    // --- Messages ----------------------------------------------------------------------------

    /// The view's notifications (forwarded by the parent); true when handled, with `result`.
    bool OnNotify(const NMHDR* header, LRESULT& result);
    /// The list's own keys before the window's accelerators and dialog keys: F2 renames, Enter
    /// opens, Delete moves to the Recycle Bin, Shift+Delete deletes for good; keys typed into
    /// the rename editor go to it alone. True when `message` was handled here.
    bool PreTranslateMessage(MSG& message);

    /// Direction of the last sort per column (true = ascending); all false at first.
    bool m_bSortAscending[ColumnCount] = {false, false, false, false, false};
    /// Arrange icons automatically; flipped by the main window.
    bool m_bAutoArrange = false;
    /// While a name is edited: the item's full path followed by one NUL; empty otherwise.
    std::string m_strRenameFrom;

private:
    struct Item {
        FileRecord record;
        int icon = kIconUnknown; ///< system image index; looked up when first shown
    };
    static constexpr int kIconUnknown = -2;

    void FillDisplayInfo(NMLVDISPINFOW& info);
    int IconOf(Item& item);
    const std::string& TypeNameOf(Item& item);
    void OnColumnClick(int column);
    void OnEndLabelEdit(const NMLVDISPINFOW& info);
    void SetShownCount(UINT flags);
    int FindItemByName(const NMLVFINDITEMW& find) const;
    int AnchorIndex() const;
    void TrackShellMenu(POINT screen);
    void PostCommandError(const std::wstring& text);
    std::wstring ItemText(Item& item, int column);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    LRESULT OnSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    std::vector<Item> m_items;
    std::size_t m_nShownCount = 0;       ///< the item count the view was last given
    unsigned long long m_nShownAtMs = 0; ///< when, GetTickCount64
    std::wstring m_textBuffer;      ///< the text last handed to the view; lives until the next ask
    std::wstring m_strPendingError; ///< a failure to tell once the rename editor has closed
    /// Posted to the view to show m_strPendingError.
    static constexpr UINT kShowPendingError = WM_APP + 0x51;
};

/// `size` in bytes as the Size column shows it: whole kilobytes rounded up, then " КБ".
std::wstring FormatListSize(std::uint64_t size);
/// `modified` (seconds since the epoch) as the Modified column shows it: the local time in the
/// time locale's own form ("%c"); empty when it cannot be converted.
std::wstring FormatListTime(std::time_t modified);
