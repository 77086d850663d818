#include "FileListView.h"

#include "CommandMessages.h"
#include "engine/NameOrder.h"
#include "lists/ItemTexts.h"
#include "lists/RecordSort.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"
#include "win32/shell/FileOperations.h"
#include "win32/shell/ShellFileTypes.h"

#include <algorithm>
#include <cwchar>
#include <functional>

namespace {

enum Column { kName, kFolder, kSize, kType, kModified };

struct ColumnSpec {
    UINT title;
    int width;
    int format;
};

constexpr ColumnSpec kColumns[CFileListView::ColumnCount] = {
    {IDS_COL_NAME, 120, LVCFMT_LEFT}, {IDS_COL_FOLDER, 120, LVCFMT_LEFT},
    {IDS_COL_SIZE, 50, LVCFMT_RIGHT}, {IDS_COL_TYPE, 120, LVCFMT_LEFT},
    {IDS_COL_DATE, 180, LVCFMT_LEFT},
};

constexpr UINT_PTR kSubclassId = 1;
// New rows are shown at most this often while a run adds them.
constexpr unsigned long long kShowIntervalMs = 250;

// One cache of the shell's kinds for both lists: they show the same kinds of files.
CShellFileTypes& FileTypes() {
    static CShellFileTypes s_types;
    return s_types;
}

} // namespace

CFileListView::~CFileListView() {
    if (m_hWnd != nullptr)
        RemoveWindowSubclass(m_hWnd, &CFileListView::SubclassProc, kSubclassId);
}

bool CFileListView::Create(HWND parent, int id) {
    // The system's image lists are shared: the view must not destroy them.
    m_hWnd = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                 LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_SHAREIMAGELISTS,
                             0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    if (m_hWnd == nullptr)
        return false;
    ListView_SetExtendedListViewStyle(m_hWnd, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    int index = 0;
    for (const ColumnSpec& layout : kColumns) {
        std::wstring title = LoadResourceText(layout.title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = layout.format;
        column.cx = layout.width;
        column.pszText = title.data();
        column.iSubItem = index;
        SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column));
        m_bSortAscending[index] = false;
        ++index;
    }
    ListView_SetImageList(m_hWnd, SystemImageList(true), LVSIL_SMALL);
    ListView_SetImageList(m_hWnd, SystemImageList(false), LVSIL_NORMAL);
    SetWindowSubclass(m_hWnd, &CFileListView::SubclassProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    return true;
}

bool CFileListView::AddFileRecord(const FileRecord& record, const std::string& root) {
    AddFileRecords({&record}, root);
    return true;
}

void CFileListView::AddFileRecords(const std::vector<const FileRecord*>& records,
                                   const std::string& root) {
    m_items.reserve(m_items.size() + records.size());
    for (const FileRecord* record : records) {
        m_items.push_back(Item{*record, kIconUnknown});
        m_items.back().record.folder = root + record->folder;
    }
    ShowAddedItems();
}

void CFileListView::ShowAddedItems() {
    if (m_nShownCount == 0 || GetTickCount64() - m_nShownAtMs >= kShowIntervalMs)
        ShowAllItems();
}

void CFileListView::ShowAllItems() {
    if (m_nShownCount == m_items.size())
        return;
    // Keeps the scroll position while rows are added below.
    SetShownCount(LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void CFileListView::SetShownCount(UINT flags) {
    ListView_SetItemCountEx(m_hWnd, static_cast<int>(m_items.size()), flags);
    m_nShownCount = m_items.size();
    m_nShownAtMs = GetTickCount64();
}

void CFileListView::DeleteAllItems() {
    m_items.clear();
    m_items.shrink_to_fit();
    SetShownCount(0);
}

std::string CFileListView::GetItemPath(std::size_t index) const {
    if (index >= m_items.size())
        return std::string();
    return JoinItemPath(m_items[index].record.folder, m_items[index].record.name);
}

bool CFileListView::GetSelectedPath(std::string& path) const {
    const int first = FirstSelectedIndex();
    if (first < 0)
        return false;
    path = GetItemPath(static_cast<std::size_t>(first));
    return true;
}

int CFileListView::FirstSelectedIndex() const {
    return ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED);
}

std::vector<int> CFileListView::SelectedIndices() const {
    std::vector<int> indices;
    // Each next item lies after the one before: a view that answers otherwise (one that is
    // gone answers 0 to everything) ends the walk.
    for (int at = ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED);
         at >= 0 && static_cast<std::size_t>(at) < m_items.size() &&
         (indices.empty() || at > indices.back());
         at = ListView_GetNextItem(m_hWnd, at, LVNI_SELECTED))
        indices.push_back(at);
    return indices;
}

bool CFileListView::CollectSelection(std::vector<std::string>* paths,
                                     std::vector<int>* indices) const {
    if (paths != nullptr)
        paths->clear();
    if (indices != nullptr)
        indices->clear();
    const std::vector<int> selected = SelectedIndices();
    for (int index : selected) {
        if (paths != nullptr)
            paths->push_back(GetItemPath(static_cast<std::size_t>(index)));
        if (indices != nullptr)
            indices->push_back(index);
    }
    return !selected.empty();
}

void CFileListView::SelectIndices(const std::vector<int>& indices) {
    ShowAllItems(); // rows not yet given to the view cannot be selected
    ListView_SetItemState(m_hWnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    bool first = true;
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
            continue;
        const UINT state = first ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED;
        ListView_SetItemState(m_hWnd, index, state, state);
        if (first)
            ListView_SetSelectionMark(m_hWnd, index);
        first = false;
    }
}

void CFileListView::RemoveVanishedItems(const std::vector<int>& indices) {
    std::vector<int> rows(indices);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<bool> gone(m_items.size(), false);
    int firstGone = -1;
    for (int row : rows) {
        if (row < 0 || static_cast<std::size_t>(row) >= m_items.size() ||
            PathStillExists(GetItemPath(static_cast<std::size_t>(row))))
            continue;
        gone[static_cast<std::size_t>(row)] = true;
        if (firstGone < 0)
            firstGone = row;
    }
    if (firstGone < 0)
        return;
    // A virtual list keeps its selection by index: it is taken over to the items that stay.
    const std::vector<int> selected = SelectedIndices();
    std::vector<int> newIndex(m_items.size(), -1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (gone[i])
            continue;
        newIndex[i] = static_cast<int>(kept);
        if (kept != i)
            m_items[kept] = std::move(m_items[i]);
        ++kept;
    }
    m_items.resize(kept);
    std::vector<int> stillSelected;
    for (int index : selected) {
        if (newIndex[static_cast<std::size_t>(index)] >= 0)
            stillSelected.push_back(newIndex[static_cast<std::size_t>(index)]);
    }
    SetShownCount(LVSICF_NOSCROLL);
    if (stillSelected.empty() && !selected.empty() && !m_items.empty()) {
        const int place = std::min(firstGone, static_cast<int>(m_items.size()) - 1);
        stillSelected.push_back(place);
    }
    SelectIndices(stillSelected);
    if (!stillSelected.empty())
        ListView_EnsureVisible(m_hWnd, stillSelected.front(), FALSE);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFileListView::RenameItem(std::size_t index, const std::string& newName) {
    if (index >= m_items.size())
        return;
    Item& item = m_items[index];
    item.record.name = newName;
    // The new name may be of another kind of file.
    item.record.typeName.clear();
    item.icon = kIconUnknown;
    ListView_RedrawItems(m_hWnd, static_cast<int>(index), static_cast<int>(index));
}

void CFileListView::SortByColumn(int column, bool ascending) {
    if (column < 0 || column >= ColumnCount)
        return;
    ShowAllItems(); // rows not yet shown take their sorted places too
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // IDC_WAIT
    m_bSortAscending[column] = ascending;
    std::vector<const FileRecord*> records;
    records.reserve(m_items.size());
    for (Item& item : m_items) {
        if (column == kType)
            TypeNameOf(item);
        records.push_back(&item.record);
    }
    const std::vector<std::uint32_t> order = SortOrder(records, column, ascending);
    const std::vector<int> selected = SelectedIndices();
    std::vector<int> position(m_items.size());
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        position[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(m_items[order[i]]));
    }
    m_items = std::move(sorted);
    std::vector<int> moved;
    for (int index : selected)
        moved.push_back(position[static_cast<std::size_t>(index)]);
    std::sort(moved.begin(), moved.end());
    SelectIndices(moved);
    InvalidateRect(m_hWnd, nullptr, TRUE);
    SetCursor(previous);
}

void CFileListView::OnColumnClick(int column) {
    if (column >= 0 && column < ColumnCount)
        SortByColumn(column, !m_bSortAscending[column]);
}

void CFileListView::SetViewMode(int mode) {
    if (mode < ModeIcon || mode > ModeList)
        return;
    if (GetViewMode() != mode) {
        const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~LONG_PTR(LVS_TYPEMASK)) | mode);
        InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    ArrangeIfAuto();
}

int CFileListView::GetViewMode() const {
    return static_cast<int>(GetWindowLongPtrW(m_hWnd, GWL_STYLE) & LVS_TYPEMASK);
}

void CFileListView::ArrangeIfAuto() {
    const int mode = GetViewMode();
    if (m_bAutoArrange && (mode == ModeIcon || mode == ModeSmallIcon))
        ListView_Arrange(m_hWnd, LVA_DEFAULT);
}

void CFileListView::SnapToGrid() {
    ListView_Arrange(m_hWnd, LVA_SNAPTOGRID);
}

const std::string& CFileListView::TypeNameOf(Item& item) {
    if (item.record.typeName.empty())
        item.record.typeName =
            FileTypes().Lookup(item.record.name, item.record.isFolder != 0).typeName;
    return item.record.typeName;
}

int CFileListView::IconOf(Item& item) {
    if (item.icon == kIconUnknown) {
        const bool folder = item.record.isFolder != 0;
        item.icon =
            !folder && CShellFileTypes::HasOwnIcon(item.record.name)
                ? CShellFileTypes::IconOfFile(JoinItemPath(item.record.folder, item.record.name))
                : -1;
        if (item.icon < 0)
            item.icon = FileTypes().Lookup(item.record.name, folder).icon;
    }
    return item.icon;
}

std::wstring CFileListView::ItemText(Item& item, int column) {
    const FileRecord& record = item.record;
    switch (column) {
    case kName:
        return WideText(record.name);
    case kFolder:
        return WideText(record.folder);
    case kSize:
        return record.isFolder ? std::wstring() : FormatListSize(record.size);
    case kType:
        return WideText(TypeNameOf(item));
    case kModified:
        return FormatListTime(record.modified);
    default:
        return std::wstring();
    }
}

void CFileListView::FillDisplayInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= m_items.size())
        return;
    Item& shown = m_items[static_cast<std::size_t>(item.iItem)];
    if ((item.mask & LVIF_IMAGE) != 0)
        item.iImage = IconOf(shown);
    if ((item.mask & LVIF_TEXT) == 0)
        return;
    m_textBuffer = ItemText(shown, item.iSubItem);
    // The view copies at most cchTextMax characters, terminator included.
    if (item.cchTextMax > 0 && item.pszText != nullptr) {
        const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
        const std::size_t count = m_textBuffer.size() < room ? m_textBuffer.size() : room;
        std::wmemcpy(item.pszText, m_textBuffer.data(), count);
        item.pszText[count] = L'\0';
    }
}

bool CFileListView::OnNotify(const NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != m_hWnd)
        return false;
    // The header is the first member of the notification the view sent.
    NMHDR* mutableHeader = const_cast<NMHDR*>(header);
    result = 0;
    switch (header->code) {
    case LVN_GETDISPINFOW:
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(mutableHeader));
        return true;
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
        return true;
    case LVN_BEGINLABELEDITW: {
        const int index = reinterpret_cast<const NMLVDISPINFOW*>(header)->item.iItem;
        m_strRenameFrom = GetItemPath(static_cast<std::size_t>(index));
        m_strRenameFrom.push_back('\0');
        result = m_strRenameFrom.size() > 1 ? FALSE : TRUE;
        return true;
    }
    case LVN_ENDLABELEDITW:
        OnEndLabelEdit(*reinterpret_cast<const NMLVDISPINFOW*>(header));
        result = FALSE; // the name changes only through RenameItem
        return true;
    case LVN_ODFINDITEMW:
        result = FindItemByName(*reinterpret_cast<const NMLVFINDITEMW*>(header));
        return true;
    case NM_DBLCLK: {
        const int index = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
        if (index >= 0)
            OpenItem(index);
        return true;
    }
    default:
        return false;
    }
}

int CFileListView::FindItemByName(const NMLVFINDITEMW& find) const {
    // Typing in the list looks for the next name that starts with the typed letters, in the
    // name order's sense of equal letters.
    if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.lvfi.psz == nullptr ||
        m_items.empty())
        return -1;
    const std::string typed = Utf8Text(find.lvfi.psz);
    const bool partial = (find.lvfi.flags & LVFI_PARTIAL) != 0;
    const std::size_t count = m_items.size();
    const std::size_t start =
        find.iStart >= 0 && static_cast<std::size_t>(find.iStart) < count ? find.iStart : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (start + step) % count;
        const std::string& name = m_items[index].record.name;
        if (partial ? name.size() >= typed.size() && NamesEqual(name.substr(0, typed.size()), typed)
                    : NamesEqual(name, typed))
            return static_cast<int>(index);
        if ((find.lvfi.flags & LVFI_WRAP) == 0 && index + 1 == count)
            break;
    }
    return -1;
}

LRESULT CALLBACK CFileListView::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CFileListView*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &CFileListView::SubclassProc, kSubclassId);
        self->m_hWnd = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return self->OnSubclassMessage(message, wParam, lParam);
}

LRESULT CFileListView::OnSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CONTEXTMENU: {
        const POINT screen = {static_cast<short>(LOWORD(lParam)),
                              static_cast<short>(HIWORD(lParam))};
        // From the keyboard (the Menu key, Shift+F10) the point is (-1, -1).
        if (screen.x == -1 && screen.y == -1)
            ShowMenuAtCurrentItem();
        else
            OnContextMenu(screen);
        return 0;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(m_hWnd, message, wParam, lParam);
        if (!m_items.empty() && FirstSelectedIndex() < 0)
            ListView_SetItemState(m_hWnd, 0, LVIS_SELECTED, LVIS_SELECTED);
        return result;
    }
    case kShowPendingError: {
        const std::wstring text = std::move(m_strPendingError);
        m_strPendingError.clear();
        if (!text.empty())
            ShowCommandError(m_hWnd, text);
        return 0;
    }
    case WM_SIZE: {
        const LRESULT result = DefSubclassProc(m_hWnd, message, wParam, lParam);
        ArrangeIfAuto();
        return result;
    }
    default:
        return DefSubclassProc(m_hWnd, message, wParam, lParam);
    }
}

std::wstring FormatListSize(std::uint64_t size) {
    return std::to_wstring(KilobytesRoundedUp(size)) + LoadResourceText(IDS_KILOBYTES);
}

std::wstring FormatListTime(std::time_t modified) {
    const std::tm* local = std::localtime(&modified);
    if (local == nullptr)
        return std::wstring();
    std::wstring format = LoadResourceText(IDS_DATETIME_FORMAT);
    if (format.empty())
        format = L"%c";
    wchar_t buffer[128];
    const std::size_t length = std::wcsftime(buffer, 128, format.c_str(), local);
    return std::wstring(buffer, length);
}
