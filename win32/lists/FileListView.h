#pragma once

#include "engine/FileRecord.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

/// One result list: a report-style virtual list view whose items are copies of the run's
/// records, each with its full folder (the side's root and the record's folder). The view asks
/// for the texts of the rows it draws (LVN_GETDISPINFOW, forwarded by the parent through
/// OnNotify), so adding a result costs no more than storing it.
class CFileListView {
public:
    CFileListView() = default;
    CFileListView(const CFileListView&) = delete;
    CFileListView& operator=(const CFileListView&) = delete;

    /// Creates the view as child `id` of `parent` with its columns (name, folder, size, date).
    bool Create(HWND parent, int id);
    /// The view's window.
    HWND GetSafeHwnd() const { return m_hWnd; }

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
    /// Item `index` (index < GetItemCount()), its folder full.
    const FileRecord& GetRecord(std::size_t index) const { return m_items[index]; }
    /// Item `index`'s full path: its folder and its name, with a backslash between them only
    /// when the folder does not already end with one.
    std::string GetItemPath(std::size_t index) const;

    /// The view's notifications; true when handled (the result is in `result`).
    bool OnNotify(const NMHDR* header, LRESULT& result);

private:
    void FillDisplayInfo(NMLVDISPINFOW& info);

    HWND m_hWnd = nullptr;
    std::vector<FileRecord> m_items;
    std::size_t m_nShownCount = 0;       ///< the item count the view was last given
    unsigned long long m_nShownAtMs = 0; ///< when, GetTickCount64
    std::wstring m_textBuffer; ///< the text last handed to the view; lives until the next ask
};

/// `size` in bytes as the list shows it: digits grouped by threes with spaces.
std::wstring FormatListSize(std::uint64_t size);
/// `modified` (seconds since the epoch) as local date and time, "dd.mm.yyyy hh:mm".
std::wstring FormatListTime(std::time_t modified);
