/*
 * Keeps the result records in a vector and lets a virtual list view ask for the text of the rows
 * it draws. Adding only stores copies; the view learns the new count through ShowAllItems, which
 * ShowAddedItems calls at limited intervals while a run goes on. The shown count can therefore lag
 * behind the stored one, and a final ShowAllItems is needed to bring them level. Text requests
 * reach FillDisplayInfo through the parent, which must forward its notifications to OnNotify.
 */
#include "FileListView.h"

#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <cwchar>

namespace {

// The values are the subitem numbers that FillDisplayInfo receives, so they must follow the order
// of kColumns. Dragging a header changes only the display order, not these numbers.
enum Column { kName, kFolder, kSize, kDate };

// New rows are shown at most this often while a run adds them.
constexpr unsigned long long kShowIntervalMs = 250;

struct ColumnLayout {
    UINT title;
    int width;
    int format;
};

constexpr ColumnLayout kColumns[] = {
    {IDS_COL_NAME, 160, LVCFMT_LEFT},
    {IDS_COL_FOLDER, 220, LVCFMT_LEFT},
    {IDS_COL_SIZE, 90, LVCFMT_RIGHT},
    {IDS_COL_DATE, 120, LVCFMT_LEFT},
};

} // namespace

bool CFileListView::Create(HWND parent, int id) {
    // LVS_OWNERDATA makes the view hold a count instead of rows. The window starts hidden and with
    // no size, so the parent has to place and show it.
    m_hWnd = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    if (m_hWnd == nullptr)
        return false;
    ListView_SetExtendedListViewStyle(m_hWnd, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    int index = 0;
    for (const ColumnLayout& layout : kColumns) {
        std::wstring title = LoadResourceText(layout.title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = layout.format;
        column.cx = layout.width;
        column.pszText = title.data();
        column.iSubItem = index;
        SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column));
        ++index;
    }
    return true;
}

void CFileListView::AddFileRecords(const std::vector<const FileRecord*>& records,
                                   const std::string& root) {
    m_items.reserve(m_items.size() + records.size());
    for (const FileRecord* record : records) {
        m_items.push_back(*record);
        // Plain concatenation: any separator between the two must already be in `root` or in the
        // record's folder.
        m_items.back().folder = root + record->folder;
    }
    ShowAddedItems();
}

void CFileListView::ShowAddedItems() {
    // The first rows show at once, later ones after the interval. After a showing at 1000 ms,
    // records added at 1100 ms are only stored, and a call at 1250 ms shows them.
    if (m_nShownCount == 0 || GetTickCount64() - m_nShownAtMs >= kShowIntervalMs)
        ShowAllItems();
}

void CFileListView::ShowAllItems() {
    if (m_nShownCount == m_items.size())
        return;
    // Keeps the scroll position while rows are added below.
    ListView_SetItemCountEx(m_hWnd, static_cast<int>(m_items.size()),
                            LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    m_nShownCount = m_items.size();
    m_nShownAtMs = GetTickCount64();
}

void CFileListView::DeleteAllItems() {
    m_items.clear();
    m_items.shrink_to_fit();
    ListView_SetItemCountEx(m_hWnd, 0, 0);
    // With the count back at 0, the first records of the next run show without waiting.
    m_nShownCount = 0;
}

std::string CFileListView::GetItemPath(std::size_t index) const {
    if (index >= m_items.size())
        return std::string();
    const FileRecord& item = m_items[index];
    if (!item.folder.empty() && item.folder.back() == '\\')
        return item.folder + item.name;
    return item.folder + '\\' + item.name;
}

bool CFileListView::OnNotify(const NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != m_hWnd)
        return false;
    if (header->code == LVN_GETDISPINFOW) {
        // The header is the first member of the notification the view sent.
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header)));
        result = 0;
        return true;
    }
    return false;
}

void CFileListView::FillDisplayInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    // Requests without the text flag, or for a row no longer stored, are left unanswered.
    if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 ||
        static_cast<std::size_t>(item.iItem) >= m_items.size())
        return;
    const FileRecord& record = m_items[static_cast<std::size_t>(item.iItem)];
    switch (item.iSubItem) {
    case kName:
        m_textBuffer = WideText(record.name);
        break;
    case kFolder:
        m_textBuffer = WideText(record.folder);
        break;
    case kSize:
        m_textBuffer = record.isFolder ? std::wstring() : FormatListSize(record.size);
        break;
    case kDate:
        m_textBuffer = FormatListTime(record.modified);
        break;
    default:
        m_textBuffer.clear();
        break;
    }
    // The view copies at most cchTextMax characters, terminator included.
    if (item.cchTextMax > 0 && item.pszText != nullptr) {
        // One place is kept for the terminator: a cchTextMax of 260 leaves room for 259
        // characters, and longer text is cut.
        const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
        const std::size_t count = m_textBuffer.size() < room ? m_textBuffer.size() : room;
        std::wmemcpy(item.pszText, m_textBuffer.data(), count);
        item.pszText[count] = L'\0';
    }
}

std::wstring FormatListSize(std::uint64_t size) {
    std::wstring digits = std::to_wstring(size);
    // Works from the right, so an inserted space does not shift the positions still to come:
    // 1234567 becomes "1234 567" at 7, then "1 234 567" at 4, and the loop stops at 1.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, L' ');
    return digits;
}

std::wstring FormatListTime(std::time_t modified) {
    const std::tm* local = std::localtime(&modified);
    // A time that cannot be converted gives an empty cell. Below, tm_mon counts from 0 and tm_year
    // from 1900, so 0 and 124 print as 01 and 2024.
    if (local == nullptr)
        return std::wstring();
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%02d.%02d.%04d %02d:%02d", local->tm_mday, local->tm_mon + 1,
                  local->tm_year + 1900, local->tm_hour, local->tm_min);
    return buffer;
}
