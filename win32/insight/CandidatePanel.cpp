/*
 * Shows the candidates examined for one entry as a title above a sortable list. ShowInspection
 * turns the inspection into m_rows with finished texts, ShowRows resets m_order, and SortByColumn
 * arranges it. The list is virtual: it knows only the row count and asks for texts through
 * WM_NOTIFY while it draws. A row number in the list is therefore an index into m_order, which
 * leads to m_rows. Opening a candidate and dragging the top edge are passed to the owner through
 * callbacks.
 */
#include "CandidatePanel.h"

#include "CandidateTexts.h"
#include "engine/NameOrder.h"
#include "engine/insight/CandidateVerdict.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/lists/FileListView.h"
#include "win32/res/ResourceIds.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr wchar_t kPanelClass[] = L"PairviewCandidates";

struct ColumnLayout {
    UINT title;
    int width;
    int format;
};

// The position in this table is the column number, used for the list's columns and for a row's
// texts alike, so the order must match the Col constants.
constexpr ColumnLayout kColumns[CCandidatePanel::ColCount] = {
    {IDS_COL_VERDICT, 130, LVCFMT_LEFT},    {IDS_COL_FOLDER, 200, LVCFMT_LEFT},
    {IDS_COL_SIZE, 60, LVCFMT_RIGHT},       {IDS_COL_DATE, 100, LVCFMT_LEFT},
    {IDS_COL_BY_DATE, 70, LVCFMT_LEFT},     {IDS_COL_BY_SIZE, 75, LVCFMT_LEFT},
    {IDS_COL_BY_CONTENT, 140, LVCFMT_LEFT},
};

// GetCellText returns a reference, so its empty answer needs an object that outlives the call.
const std::wstring kNoText;

} // namespace

CCandidatePanel::~CCandidatePanel() {
    // Only the bold font is made here. m_hFont comes from the caller or is a stock object, so it
    // is not deleted.
    if (m_hBold != nullptr)
        DeleteObject(m_hBold);
}

bool CCandidatePanel::Create(HWND parent, HFONT font) {
    if (!RegisterClassOnce(kPanelClass, nullptr, GetSysColorBrush(COLOR_BTNFACE)))
        return false;
    m_hFont = font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The bold font is a copy of the list font with only the weight changed. If it cannot be made,
    // OnCustomDraw leaves the deciding row in the normal font.
    LOGFONTW bold{};
    GetObjectW(m_hFont, sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    m_hBold = CreateFontIndirectW(&bold);
    // WS_EX_CONTROLPARENT lets dialog-style Tab navigation reach the list inside the panel. The
    // panel starts hidden.
    if (!CreateWindowObject(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                            0, 0, parent, nullptr))
        return false;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // SS_NOPREFIX keeps an ampersand in a path visible instead of turning it into an underline,
    // and a title that is too long ends in an ellipsis.
    m_hTitle = CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS,
        0, 0, 0, 0, m_hWnd, nullptr, instance, nullptr);
    // LVS_OWNERDATA makes the list virtual, so nothing is inserted into it; it needs the item
    // count from SortByColumn and the answers from FillDisplayInfo.
    m_hList = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                  LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                              0, 0, 0, 0, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CANDIDATE_LIST)),
                              instance, nullptr);
    if (m_hTitle == nullptr || m_hList == nullptr)
        return false;
    SendMessageW(m_hTitle, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    SendMessageW(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    // LVS_EX_INFOTIP makes the list send LVN_GETINFOTIPW, which brings up the path that could not
    // be read.
    ListView_SetExtendedListViewStyle(m_hList, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    for (int index = 0; index < ColCount; ++index) {
        std::wstring title = LoadResourceText(kColumns[index].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = kColumns[index].format;
        column.cx = kColumns[index].width;
        column.pszText = title.data();
        column.iSubItem = index;
        SendMessageW(m_hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column));
    }
    return true;
}

void CCandidatePanel::ShowInspection(const Inspection& inspection, const RunSnapshot& snapshot,
                                     const std::string& entryPath) {
    m_rows.clear();
    const std::wstring path = WideText(entryPath);
    // Two cases end in a message: the entry was found but has no candidates, or it was not found
    // at all.
    if (!inspection.found || inspection.candidates.empty()) {
        ShowMessage(LoadResourceText(inspection.found ? IDS_CANDIDATES_NONE : IDS_CANDIDATES_GONE) +
                    path);
        return;
    }
    // Candidates lie on the side opposite the inspected entry; the left side belongs to checkRoot,
    // the right one to searchRoot.
    const int otherSide = inspection.side == kLeftSide ? kRightSide : kLeftSide;
    const std::string& root = otherSide == kLeftSide ? snapshot.checkRoot : snapshot.searchRoot;
    m_rows.reserve(inspection.candidates.size());
    for (std::size_t i = 0; i < inspection.candidates.size(); ++i) {
        const Candidate& c = inspection.candidates[i];
        Row row;
        row.side = otherSide;
        // Root, folder and name are joined without adding separators, so each part must bring its
        // own.
        row.folder = root + c.record->folder;
        row.name = c.record->name;
        row.path = row.folder + row.name;
        row.size = c.record->size;
        row.modified = c.record->modified;
        // At most one row matches; a negative deciding index marks none.
        row.decides = static_cast<int>(i) == inspection.deciding;
        row.texts[ColVerdict] = VerdictText(VerdictOf(inspection, i));
        // A renamed copy has a name of its own: the column shows its whole path.
        row.texts[ColFolder] = WideText(c.renamedCopy ? row.path : row.folder);
        // A folder shows a blank size, though sorting by size still uses the recorded value.
        row.texts[ColSize] = c.record->isFolder ? std::wstring() : FormatListSize(c.record->size);
        row.texts[ColModified] = FormatListTime(c.record->modified);
        row.texts[ColDate] = DateOutcomeText(c.date);
        row.texts[ColSizeOutcome] = SizeOutcomeText(c.size);
        row.texts[ColContent] = ContentOutcomeText(c);
        if (c.content == ContentOutcome::NotRead && !c.notReadPath.empty())
            row.tip = WideText(c.notReadPath);
        m_rows.push_back(std::move(row));
    }
    SetWindowTextW(m_hTitle, (LoadResourceText(IDS_CANDIDATES_OF) + path).c_str());
    // Comes after the rows are complete, since it builds the order from their number and sorts by
    // their values.
    ShowRows();
}

void CCandidatePanel::ShowMessage(const std::wstring& text) {
    // Rows go first, so that ShowRows empties the list and the title alone carries the message.
    m_rows.clear();
    ShowRows();
    SetWindowTextW(m_hTitle, text.c_str());
}

void CCandidatePanel::ShowRows() {
    // Starts again from 0, 1, 2 and so on, because indexes left from an earlier inspection may
    // point past the new rows. The column and direction chosen last stay in force.
    m_order.resize(m_rows.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    SortByColumn(m_nSortColumn, m_bAscending);
}

void CCandidatePanel::SortByColumn(int column, bool ascending) {
    // Remembered for the next inspection and for the column click that reverses the direction.
    m_nSortColumn = column;
    m_bAscending = ascending;
    // The folder column sorts in the name order of the whole paths, size and modified by their
    // values, the outcomes by their texts; rows that tie keep the path order.
    auto order = [this, column](std::size_t a, std::size_t b) {
        const Row& x = m_rows[a];
        const Row& y = m_rows[b];
        int by = 0;
        if (column == ColSize)
            by = x.size < y.size ? -1 : x.size > y.size ? 1 : 0;
        else if (column == ColModified)
            by = x.modified < y.modified ? -1 : x.modified > y.modified ? 1 : 0;
        else if (column != ColFolder)
            by = x.texts[column].compare(y.texts[column]);
        // Folder order leaves `by` at 0 and so always comes down to the path comparison.
        return by != 0 ? by : CompareNames(x.path, y.path);
    };
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        const int by = order(a, b);
        // Both directions use a strict comparison, as the sort requires; negating "less" would
        // call equal rows ordered. Descending reverses the path order as well: two rows of equal
        // size with paths a and b appear as a, b ascending and as b, a descending.
        return ascending ? by < 0 : by > 0;
    });
    // The order can be set before the list window exists. The repaint is needed even when the
    // count stays the same, since the rows may have changed places.
    if (m_hList != nullptr) {
        ListView_SetItemCountEx(m_hList, static_cast<int>(m_order.size()), 0);
        InvalidateRect(m_hList, nullptr, TRUE);
    }
}

std::wstring CCandidatePanel::GetTitle() const {
    return GetWindowTextString(m_hTitle);
}

const std::wstring& CCandidatePanel::GetCellText(std::size_t row, int column) const {
    // A row or column out of range gives the empty text, which lets FillDisplayInfo pass on the
    // list's indexes unchecked.
    if (row >= m_order.size() || column < 0 || column >= ColCount)
        return kNoText;
    return m_rows[m_order[row]].texts[column];
}

int CCandidatePanel::GetDecidingRow() const {
    // The result is the row as displayed, so it changes with the sort order.
    for (std::size_t row = 0; row < m_order.size(); ++row)
        if (m_rows[m_order[row]].decides)
            return static_cast<int>(row);
    return -1;
}

void CCandidatePanel::ActivateRow(std::size_t row) {
    if (row >= m_order.size() || !onCandidateActivated)
        return;
    // Goes through m_order, so the candidate opened is the one displayed at that row under the
    // current sort.
    const Row& shown = m_rows[m_order[row]];
    onCandidateActivated(shown.side, shown.folder, shown.name);
}

LRESULT CCandidatePanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        // Notifications that OnNotify does not handle go on to the base class.
        if (OnNotify(reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
        break;
    }
    case WM_SETCURSOR:
        // Child windows pass this message up to their parent. Comparing the window handle keeps
        // the sizing cursor off the title and the list.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32645))); // IDC_SIZENS
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign of coordinates left of or above the client area.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (at.y >= kGripHeight)
            break;
        // The drag is measured in screen coordinates, because client coordinates would shift as
        // the panel's top edge moves.
        ClientToScreen(m_hWnd, &at);
        RECT own{};
        GetWindowRect(m_hWnd, &own);
        m_nDragStartY = at.y;
        m_nDragStartHeight = own.bottom - own.top;
        // Capture keeps mouse moves coming once the pointer leaves the narrow grip strip.
        SetCapture(m_hWnd);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (m_nDragStartY >= 0) {
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(m_hWnd, &at);
            // Dragging the top edge up makes the panel taller.
            const int height = m_nDragStartHeight + m_nDragStartY - at.y;
            const bool done = message == WM_LBUTTONUP;
            if (done) {
                // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window
                // during the call.
                m_nDragStartY = -1;
                ReleaseCapture();
            }
            // The panel does not resize itself; the owner gets each height during the drag and,
            // with `done` true, the one at release.
            if (onHeightRequested)
                onHeightRequested(height, done);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends the drag with no further height request.
        m_nDragStartY = -1;
        break;
    default:
        break;
    }
    return CMessageWindow::OnMessage(message, wParam, lParam);
}

void CCandidatePanel::Layout(int cx, int cy) {
    const HDC dc = GetDC(m_hTitle);
    const HGDIOBJ old = SelectObject(dc, m_hFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(m_hTitle, dc);
    // The title's height follows the font: a text height of 13 gives 15, and the list starts 17
    // pixels below the grip strip.
    const int titleHeight = metrics.tmHeight + 2;
    MoveWindow(m_hTitle, 2, kGripHeight, cx > 4 ? cx - 4 : 0, titleHeight, TRUE);
    const int top = kGripHeight + titleHeight + 2;
    // The sizes are held at 0 when the panel is smaller than its fixed parts, so no negative size
    // reaches MoveWindow.
    MoveWindow(m_hList, 0, top, cx, cy > top ? cy - top : 0, TRUE);
}

bool CCandidatePanel::OnNotify(const NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != m_hList)
        return false;
    // The header is the first member of each notification the list sends.
    auto* changeable = const_cast<NMHDR*>(header);
    switch (header->code) {
    case LVN_GETDISPINFOW:
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(changeable));
        result = 0;
        return true;
    case NM_CUSTOMDRAW:
        result = OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(changeable));
        return true;
    case LVN_COLUMNCLICK: {
        const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
        // A click on the current sort column reverses it; another column starts ascending.
        SortByColumn(column, column == m_nSortColumn ? !m_bAscending : true);
        result = 0;
        return true;
    }
    case NM_DBLCLK: {
        const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
        // The item is -1 when the double-click falls on no row.
        if (row >= 0)
            ActivateRow(static_cast<std::size_t>(row));
        result = 0;
        return true;
    }
    case NM_RETURN: {
        // Enter does what a double-click does, on the focused row.
        const int row = ListView_GetNextItem(m_hList, -1, LVNI_FOCUSED);
        if (row >= 0)
            ActivateRow(static_cast<std::size_t>(row));
        result = 0;
        return true;
    }
    case LVN_GETINFOTIPW: {
        // A candidate that could not be read names the path that failed.
        auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(changeable);
        if (tip.iItem >= 0 && static_cast<std::size_t>(tip.iItem) < m_order.size() &&
            tip.pszText != nullptr && tip.cchTextMax > 0) {
            const std::wstring& text = m_rows[m_order[static_cast<std::size_t>(tip.iItem)]].tip;
            // One character is kept for the terminator: a buffer of 260 takes at most 259. A row
            // without a tip puts an empty string into the buffer.
            const std::size_t count =
                std::min(text.size(), static_cast<std::size_t>(tip.cchTextMax) - 1);
            std::wmemcpy(tip.pszText, text.data(), count);
            tip.pszText[count] = L'\0';
        }
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

void CCandidatePanel::FillDisplayInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    // The list may ask for other item data without text; there is then no buffer to fill.
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
        return;
    // A negative item is mapped to one past the last row, for which GetCellText returns the empty
    // text.
    const std::wstring& text = GetCellText(
        item.iItem < 0 ? m_order.size() : static_cast<std::size_t>(item.iItem), item.iSubItem);
    // The view copies at most cchTextMax characters, terminator included.
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    const std::size_t count = std::min(text.size(), room);
    std::wmemcpy(item.pszText, text.data(), count);
    item.pszText[count] = L'\0';
}

LRESULT CCandidatePanel::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Without this answer the list would not send the per-item stage, and no row could be
        // drawn in bold.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const std::size_t row = draw.nmcd.dwItemSpec;
        if (row < m_order.size() && m_rows[m_order[row]].decides && m_hBold != nullptr) {
            SelectObject(draw.nmcd.hdc, m_hBold);
            // Tells the list that the selected font has changed, so that it draws the deciding row
            // with it.
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}
