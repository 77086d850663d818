/*
 * Shows folder coverage as an indented tree in a virtual list view, which stores no rows and asks
 * for each text when it paints. SetFolders keeps the run's folders, BuildNodes turns them into
 * nodes with ready texts and parent links, and ShowNodes flattens the open part of the tree into
 * m_shown. A row number is an index into m_shown, whose entries are indices into m_nodes, so a row
 * means something else after a sort or an expansion. Clicks and keys arrive through OnMessage and
 * OnNotify, change the sort or the expanded flags, and lead back to ShowNodes. Create has to
 * succeed before the window is used.
 */
#include "FolderCoverageView.h"

#include "engine/NameOrder.h"
#include "engine/PathSeparator.h"
#include "engine/insight/TopFolders.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

#include <algorithm>
#include <cwchar>
#include <map>

namespace {

// Registration and creation in Create both use this name and must agree on it.
constexpr wchar_t kViewClass[] = L"PairviewFolderView";
constexpr int kMargin = 8;
constexpr std::size_t kIndentBlanks = 4; // per level of the tree
constexpr int kButtonHeight = 24;
constexpr COLORREF kAllColour = RGB(0, 128, 0);
constexpr COLORREF kNothingColour = RGB(176, 0, 0);
constexpr COLORREF kUnreadColour = RGB(176, 96, 0);

// The getters return references, so an out-of-range row needs objects that outlive the call.
const std::wstring kNoText;
const std::string kNoFolder;

// "a\b\" -> "a\", "a\" -> "".
std::string ParentOf(const std::string& folder) {
    // The folder must not be empty: size() - 1 would wrap around. The last character, the trailing
    // separator, is cut first, or rfind would find that one instead of the separator before the
    // last part.
    const std::string_view trimmed(folder.data(), folder.size() - 1);
    const std::size_t slash = trimmed.rfind(kPathSeparator);
    return slash == std::string_view::npos ? std::string()
                                           : std::string(trimmed.substr(0, slash + 1));
}

// The last part of a relative folder ("a\b\" -> "b"); the root shows its own path.
std::string Label(const std::string& folder, const std::string& root) {
    // The root is the empty string, so it has to be answered before size() - 1 is taken below.
    if (folder.empty())
        return root;
    const std::string_view trimmed(folder.data(), folder.size() - 1);
    const std::size_t slash = trimmed.rfind(kPathSeparator);
    return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

// Controls start with no size or position, since Layout places them. For a child window the menu
// argument carries the control id, which later comes back in WM_COMMAND.
HWND MakeControl(HWND parent, const wchar_t* type, const std::wstring& text, DWORD style, int id,
                 HFONT font, DWORD exStyle = 0) {
    HWND control = CreateWindowExW(exStyle, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                                   0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control != nullptr)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

} // namespace

// The window goes first, while the members its messages may touch and the bold font its list draws
// with still exist. m_hFont is not deleted: it belongs to the caller or is a stock object.
CFolderCoverageView::~CFolderCoverageView() {
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
    if (m_hBold != nullptr)
        DeleteObject(m_hBold);
}

bool CFolderCoverageView::Create(HWND owner, HFONT font) {
    if (!RegisterClassOnce(kViewClass, nullptr, GetSysColorBrush(COLOR_BTNFACE)))
        return false;
    // A stock font stands in when the caller gives none, so the bold copy below always has a font
    // to start from.
    m_hFont = font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW bold{};
    GetObjectW(m_hFont, sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    // A failure here does not stop Create, because OnCustomDraw falls back to m_hFont when there
    // is no bold font.
    m_hBold = CreateFontIndirectW(&bold);
    const std::wstring title = LoadResourceText(IDS_FOLDER_VIEW_TITLE);
    // Without WS_VISIBLE the window stays hidden until it is shown from outside.
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation reach the child controls.
    if (!CreateWindowObject(WS_EX_CONTROLPARENT, kViewClass, title.c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                            640, 420, owner, nullptr))
        return false;
    m_hHint = MakeControl(m_hWnd, L"STATIC", LoadResourceText(IDS_FOLDER_VIEW_HINT), SS_LEFT,
                          IDC_FOLDER_HINT, m_hFont);
    // LVS_OWNERDATA makes the list virtual: it is told only a row count, in ShowNodes, and fetches
    // texts through LVN_GETDISPINFOW. LVS_SINGLESEL lets Expand move the selection without
    // clearing the old one itself.
    m_hList =
        MakeControl(m_hWnd, WC_LISTVIEWW, L"",
                    WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    IDC_FOLDER_LIST, m_hFont, WS_EX_CLIENTEDGE);
    m_hTopOnly = MakeControl(m_hWnd, L"BUTTON", LoadResourceText(IDS_TOP_FOLDERS),
                             BS_AUTOCHECKBOX | WS_TABSTOP, IDC_TOP_FOLDERS, m_hFont);
    m_hWholeList = MakeControl(m_hWnd, L"BUTTON", LoadResourceText(IDS_WHOLE_LEFT),
                               BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, IDC_WHOLE_LEFT, m_hFont);
    m_hClose = MakeControl(m_hWnd, L"BUTTON", LoadResourceText(IDS_CLOSE),
                           BS_PUSHBUTTON | WS_TABSTOP, IDC_FOLDER_CLOSE, m_hFont);
    if (m_hHint == nullptr || m_hList == nullptr || m_hTopOnly == nullptr ||
        m_hWholeList == nullptr || m_hClose == nullptr)
        return false;
    ListView_SetExtendedListViewStyle(m_hList, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    // Titles and widths are indexed by Column, so both arrays must follow the order of that enum.
    const UINT titles[ColCount] = {IDS_COL_FOLDER, IDS_COL_FILES, IDS_COL_COVERED, IDS_COL_PERCENT};
    const int widths[ColCount] = {300, 70, 130, 70};
    for (int index = 0; index < ColCount; ++index) {
        // A writable local string is needed because pszText is not a pointer to const; the list
        // copies the title during the insert message.
        std::wstring text = LoadResourceText(titles[index]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = index == ColFolder ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = widths[index];
        column.pszText = text.data();
        column.iSubItem = index;
        SendMessageW(m_hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column));
    }
    // The controls were made after the window got its size and are still empty rectangles, so they
    // are laid out once by hand.
    RECT client{};
    GetClientRect(m_hWnd, &client);
    Layout(client.right, client.bottom);
    return true;
}

void CFolderCoverageView::SetFolders(const std::vector<FolderCoverage>& folders,
                                     const std::string& checkRoot) {
    // Both members must be set before BuildNodes, which labels the root folder with m_checkRoot.
    // The nodes are made anew, so folders opened by hand fall back to the initial state.
    m_folders = folders;
    m_checkRoot = checkRoot;
    BuildNodes();
}

void CFolderCoverageView::SetWholeListEnabled(bool enabled) {
    EnableWindow(m_hWholeList, enabled ? TRUE : FALSE);
}

void CFolderCoverageView::SetTopFoldersOnly(bool on) {
    m_bTopOnly = on;
    // BM_SETCHECK does not send the click notification that OnMessage handles, so the flag and the
    // rebuild are taken care of here.
    SendMessageW(m_hTopOnly, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    BuildNodes();
}

void CFolderCoverageView::BuildNodes() {
    // Works on a copy and leaves m_folders whole, so that clearing the check box can bring every
    // folder back.
    const std::vector<FolderCoverage> folders = m_bTopOnly ? TopFolders(m_folders) : m_folders;
    m_nodes.clear();
    m_nodes.reserve(folders.size());
    // Maps a folder path to its node index. Only folders already handled are in it, which is why
    // parents must come before their subfolders in the input.
    std::map<std::string, int> indexOf;
    for (const FolderCoverage& f : folders) {
        // A folder goes under the nearest of its parents that is shown; one with none shown
        // is named by its whole path below the root.
        Node node;
        node.coverage = f;
        // Climbs one level at a time until a shown folder is found or the root, "", has been
        // tried. With "a\" shown but not "a\b\", the folder "a\b\c\" tries "a\b\", then "a\", and
        // goes under the latter. The root itself skips the loop and has no parent.
        for (std::string up = f.folder; node.parent < 0 && !up.empty();) {
            up = ParentOf(up);
            const auto found = indexOf.find(up);
            node.parent = found != indexOf.end() ? found->second : -1;
        }
        // True only when the direct parent is shown. Otherwise levels are missing between the two,
        // and the row shows its path below the root: "a\b\c\" placed under "a\" reads "a\b\c", not
        // just "c".
        const bool nearParent =
            node.parent >= 0 &&
            ParentOf(f.folder) == m_nodes[static_cast<std::size_t>(node.parent)].coverage.folder;
        node.texts[ColFolder] =
            WideText(f.folder.empty() || nearParent ? Label(f.folder, m_checkRoot)
                                                    : f.folder.substr(0, f.folder.size() - 1));
        node.texts[ColFiles] = std::to_wstring(f.files);
        node.texts[ColCovered] = std::to_wstring(f.covered);
        node.texts[ColPercent] =
            std::to_wstring(CoveragePercent(f)) + L" %" + (CoverageComplete(f) ? L"" : L"?");
        node.mark = MarkOfCoverage(f);
        // The parent's indent is final by now, since its node was finished in an earlier pass.
        node.indent =
            node.parent >= 0 ? m_nodes[static_cast<std::size_t>(node.parent)].indent + 1 : 0;
        // The top level shows its subfolders, deeper levels are opened by hand.
        node.expanded = node.indent == 0;
        // The node's future position, taken before push_back, so the parent's child list and the
        // map can refer to it already. Links are indices, not pointers, and hold even if the
        // vector moves its elements.
        const int index = static_cast<int>(m_nodes.size());
        if (node.parent >= 0)
            m_nodes[static_cast<std::size_t>(node.parent)].children.push_back(index);
        indexOf[f.folder] = index;
        m_nodes.push_back(std::move(node));
    }
    ShowNodes();
}

// Only the shown order is rebuilt; nodes and their expanded flags stay. A column without its own
// case in AppendSorted sorts by folder name.
void CFolderCoverageView::SortByColumn(int column, bool ascending) {
    m_nSortColumn = column;
    m_bAscending = ascending;
    ShowNodes();
}

void CFolderCoverageView::ShowNodes() {
    m_shown.clear();
    std::vector<int> tops;
    // Nodes without a shown parent are the top level. All others are reached through the children
    // of an expanded node.
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].parent < 0)
            tops.push_back(static_cast<int>(i));
    AppendSorted(tops);
    // Folders may be set before the list exists; the order is then kept without a display.
    if (m_hList != nullptr) {
        ListView_SetItemCountEx(m_hList, static_cast<int>(m_shown.size()), 0);
        // A sort leaves the row count unchanged, so the repaint is what makes the list ask for its
        // texts again.
        InvalidateRect(m_hList, nullptr, TRUE);
    }
}

// Appends `nodes` (siblings) in the sort order, each followed by its own subfolders.
void CFolderCoverageView::AppendSorted(const std::vector<int>& nodes) {
    // Sorts a copy, leaving the children in the order BuildNodes added them. That is the order in
    // which ties come out.
    std::vector<int> sorted = nodes;
    const int column = m_nSortColumn;
    auto by = [this, column](int a, int b) {
        const FolderCoverage& x = m_nodes[static_cast<std::size_t>(a)].coverage;
        const FolderCoverage& y = m_nodes[static_cast<std::size_t>(b)].coverage;
        // Compares instead of subtracting, because the difference of two unsigned counts would
        // wrap when the first is smaller.
        auto three = [](std::size_t p, std::size_t q) { return p < q ? -1 : p > q ? 1 : 0; };
        switch (column) {
        case ColFiles:
            return three(x.files, y.files);
        case ColCovered:
            return three(x.covered, y.covered);
        case ColPercent:
            return three(static_cast<std::size_t>(CoveragePercent(x)),
                         static_cast<std::size_t>(CoveragePercent(y)));
        default:
            return CompareNames(x.folder, y.folder);
        }
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const int order = by(a, b);
        // Descending order tests for a positive result rather than reversing the sorted list, so
        // tied folders keep the same relative order in both directions.
        return m_bAscending ? order < 0 : order > 0;
    });
    for (const int node : sorted) {
        m_shown.push_back(node);
        // The children follow their parent directly, giving a depth-first list: open A with B and
        // C, then D, is shown as A, B, C, D. A closed folder hides its whole subtree, but the
        // flags below it stay and apply again when it is reopened.
        if (m_nodes[static_cast<std::size_t>(node)].expanded)
            AppendSorted(m_nodes[static_cast<std::size_t>(node)].children);
    }
}

// The reference points into m_nodes and holds until BuildNodes runs again. The text has no indent
// or mark, which FillDisplayInfo adds for display.
const std::wstring& CFolderCoverageView::GetCellText(std::size_t row, int column) const {
    if (row >= m_shown.size() || column < 0 || column >= ColCount)
        return kNoText;
    return m_nodes[static_cast<std::size_t>(m_shown[row])].texts[column];
}

const std::string& CFolderCoverageView::GetRowFolder(std::size_t row) const {
    if (row >= m_shown.size())
        return kNoFolder;
    return m_nodes[static_cast<std::size_t>(m_shown[row])].coverage.folder;
}

CoverageMark CFolderCoverageView::GetRowMark(std::size_t row) const {
    if (row >= m_shown.size())
        return CoverageMark::None;
    return m_nodes[static_cast<std::size_t>(m_shown[row])].mark;
}

int CFolderCoverageView::GetRowIndent(std::size_t row) const {
    if (row >= m_shown.size())
        return 0;
    return m_nodes[static_cast<std::size_t>(m_shown[row])].indent;
}

// Counts only subfolders that have a node. With top folders only, a folder whose subfolders were
// filtered out has none and gets no mark.
bool CFolderCoverageView::HasSubfolders(std::size_t row) const {
    return row < m_shown.size() &&
           !m_nodes[static_cast<std::size_t>(m_shown[row])].children.empty();
}

bool CFolderCoverageView::IsExpanded(std::size_t row) const {
    return row < m_shown.size() && m_nodes[static_cast<std::size_t>(m_shown[row])].expanded;
}

void CFolderCoverageView::Expand(std::size_t row, bool expand) {
    if (!HasSubfolders(row))
        return;
    // The node index is kept because ShowNodes rebuilds m_shown, while node indices stay the same.
    const int node = m_shown[row];
    m_nodes[static_cast<std::size_t>(node)].expanded = expand;
    ShowNodes();
    // The row keeps the focus where it now is.
    const auto at = std::find(m_shown.begin(), m_shown.end(), node) - m_shown.begin();
    // Opening or closing a folder affects only the rows beneath it, so the node is still in
    // m_shown and the search finds it.
    ListView_SetItemState(m_hList, static_cast<int>(at), LVIS_FOCUSED | LVIS_SELECTED,
                          LVIS_FOCUSED | LVIS_SELECTED);
}

void CFolderCoverageView::ExpandAll() {
    // Folders without subfolders get the flag too, with no visible effect: they add no rows, and
    // MarkText checks HasSubfolders first.
    for (Node& node : m_nodes)
        node.expanded = true;
    ShowNodes();
}

void CFolderCoverageView::ActivateRow(std::size_t row) {
    // The callback gets a reference into m_nodes, so it must copy the folder if it needs it after
    // the nodes are rebuilt.
    if (row < m_shown.size() && onFolderActivated)
        onFolderActivated(GetRowFolder(row));
}

LRESULT CFolderCoverageView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CLOSE:
        // Hides instead of destroying, so the tree, its sort order and its open folders are there
        // when the window is shown again.
        ShowWindow(m_hWnd, SW_HIDE);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_TOP_FOLDERS:
            // An auto check box has already toggled itself when its command arrives, so the new
            // state is read back, not computed.
            m_bTopOnly = SendMessageW(m_hTopOnly, BM_GETCHECK, 0, 0) == BST_CHECKED;
            BuildNodes();
            return 0;
        case IDC_WHOLE_LEFT:
            if (onWholeListRequested)
                onWholeListRequested();
            return 0;
        case IDC_FOLDER_CLOSE:
        case IDCANCEL: // Esc, through the dialog keyboard
            ShowWindow(m_hWnd, SW_HIDE);
            return 0;
        case IDOK: // Enter, through the dialog keyboard: in the table, as a double-click
            // With the focus elsewhere the command is still taken as handled, but nothing is
            // activated.
            if (GetFocus() == m_hList) {
                const int row = ListView_GetNextItem(m_hList, -1, LVNI_FOCUSED);
                if (row >= 0)
                    ActivateRow(static_cast<std::size_t>(row));
            }
            return 0;
        default:
            break;
        }
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
        break;
    }
    default:
        break;
    }
    return CMessageWindow::OnMessage(message, wParam, lParam);
}

// Places the controls from the bottom up and gives the list what is left. For a client area of 600
// by 400, the buttons start at y 368, the check box at 344, and the list runs from 46 to 340.
// Width and list height stop at zero when the window is too small.
void CFolderCoverageView::Layout(int cx, int cy) {
    const int width = cx > 2 * kMargin ? cx - 2 * kMargin : 0;
    const int hintHeight = 34;
    MoveWindow(m_hHint, kMargin, kMargin, width, hintHeight, TRUE);
    const int bottom = cy - kMargin - kButtonHeight;
    const int listTop = kMargin + hintHeight + 4;
    const int listBottom = bottom - 4 - kButtonHeight;
    MoveWindow(m_hList, kMargin, listTop, width, listBottom > listTop ? listBottom - listTop : 0,
               TRUE);
    MoveWindow(m_hTopOnly, kMargin, listBottom + 4, width, kButtonHeight, TRUE);
    const int buttonWidth = 150;
    MoveWindow(m_hClose, cx - kMargin - 90, bottom, 90, kButtonHeight, TRUE);
    // Leaves one margin between the two buttons: at width 600 this one covers x 344 to 494 and
    // Close starts at 502.
    MoveWindow(m_hWholeList, cx - 2 * kMargin - 90 - buttonWidth, bottom, buttonWidth,
               kButtonHeight, TRUE);
}

bool CFolderCoverageView::OnNotify(const NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != m_hList)
        return false;
    // The header is the first member of each notification the list sends.
    auto* changeable = const_cast<NMHDR*>(header);
    // The display, tip and drawing requests are answered by writing into the structure the list
    // passed, which is why the pointer is made writable.
    switch (header->code) {
    case LVN_GETDISPINFOW:
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(changeable));
        result = 0;
        return true;
    case LVN_GETINFOTIPW:
        FillInfoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(changeable));
        result = 0;
        return true;
    case NM_CUSTOMDRAW:
        result = OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(changeable));
        return true;
    case LVN_COLUMNCLICK: {
        const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
        // A second click on the same header reverses the direction; a click on another column
        // starts ascending.
        SortByColumn(column, column == m_nSortColumn ? !m_bAscending : true);
        result = 0;
        return true;
    }
    case NM_DBLCLK: {
        const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
        // A double-click on the empty part of the list reports item -1.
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
    case LVN_KEYDOWN: {
        // As in a tree: Right and "+" open the focused folder, Left and "-" close it, "*"
        // opens every folder; Esc closes the view.
        const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey;
        const int focused = ListView_GetNextItem(m_hList, -1, LVNI_FOCUSED);
        // With no focused row this is -1 turned into a huge number, so the branches that use it
        // test focused first.
        const auto row = static_cast<std::size_t>(focused);
        if (key == VK_ESCAPE)
            ShowWindow(m_hWnd, SW_HIDE);
        else if (key == VK_MULTIPLY)
            ExpandAll();
        else if (focused >= 0 && (key == VK_RIGHT || key == VK_ADD))
            Expand(row, true);
        else if (focused >= 0 && (key == VK_LEFT || key == VK_SUBTRACT))
            Expand(row, false);
        result = 0;
        return true;
    }
    case NM_CLICK: {
        // A click on a folder's mark opens or closes it.
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
        // Only a click within the mark itself toggles the folder; elsewhere in the row it just
        // selects. The item is -1 when the click hit no row.
        if (click->iItem >= 0 && click->iSubItem == 0 && OnMark(click->iItem, click->ptAction.x))
            Expand(static_cast<std::size_t>(click->iItem),
                   !IsExpanded(static_cast<std::size_t>(click->iItem)));
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

void CFolderCoverageView::FillDisplayInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= m_shown.size())
        return;
    const auto row = static_cast<std::size_t>(item.iItem);
    // The list supplies the buffer and its size in characters, and may ask for things other than
    // text, which need no answer here.
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0)
        return;
    // The list has no images, so its own indent would not show: the folder's level is shown by
    // blanks before its name.
    m_cellBuffer.clear();
    if (item.iSubItem == ColFolder)
        m_cellBuffer = MarkText(row);
    m_cellBuffer += GetCellText(row, item.iSubItem);
    const std::wstring& text = m_cellBuffer;
    // One character is kept for the terminator: with room for 260, a text of 300 is cut to 259.
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    const std::size_t count = std::min(text.size(), room);
    std::wmemcpy(item.pszText, text.data(), count);
    item.pszText[count] = L'\0';
}

// What stands before a folder's name: blanks for its level, then "+" for a folder whose
// subfolders are not shown, "-" for one whose are.
std::wstring CFolderCoverageView::MarkText(std::size_t row) const {
    // A folder at level 2 gets 8 blanks and then two characters for the mark. Folders without
    // subfolders get two blanks instead, so names on one level line up and OnMark can count on a
    // two-character ending.
    std::wstring mark(static_cast<std::size_t>(GetRowIndent(row)) * kIndentBlanks, L' ');
    if (HasSubfolders(row))
        mark += IsExpanded(row) ? L"- " : L"+ ";
    else
        mark += L"  ";
    return mark;
}

// True when `x` (the list's client coordinates) falls on the mark of `row`.
bool CFolderCoverageView::OnMark(int row, int x) const {
    const auto shown = static_cast<std::size_t>(row);
    if (!HasSubfolders(shown))
        return false;
    RECT label{};
    ListView_GetItemRect(m_hList, row, &label, LVIR_LABEL);
    const std::wstring mark = MarkText(shown);
    const HDC dc = GetDC(m_hList);
    // Measures with the font OnCustomDraw uses for the folder column; another font would shift the
    // clickable area away from the drawn mark. The old font is put back before the device context
    // is released.
    const HGDIOBJ old = SelectObject(dc, m_hFont);
    SIZE blanks{};
    SIZE whole{};
    // Dropping the last two characters leaves just the indent, whose width is where the mark
    // begins.
    GetTextExtentPoint32W(dc, mark.c_str(), static_cast<int>(mark.size() - 2), &blanks);
    GetTextExtentPoint32W(dc, mark.c_str(), static_cast<int>(mark.size()), &whole);
    SelectObject(dc, old);
    ReleaseDC(m_hList, dc);
    // The list draws its text a few pixels into the label.
    constexpr int kTextMargin = 6;
    // If the label starts at 4, the blanks measure 24 and the whole prefix 34, then x from 28 to
    // 44 counts as the mark. The margin widens only the right end.
    return x >= label.left + blanks.cx && x <= label.left + whole.cx + kTextMargin;
}

// The tip names the folder's whole path and says what its colour means.
void CFolderCoverageView::FillInfoTip(NMLVGETINFOTIPW& tip) {
    if (tip.iItem < 0 || static_cast<std::size_t>(tip.iItem) >= m_shown.size() ||
        tip.pszText == nullptr || tip.cchTextMax <= 0)
        return;
    const Node& node =
        m_nodes[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(tip.iItem)])];
    // The two parts are joined as they are, so the root has to end with its own separator. For the
    // root row the folder is empty and the tip shows the root alone.
    m_tipBuffer = WideText(m_checkRoot + node.coverage.folder);
    switch (node.mark) {
    case CoverageMark::All:
        m_tipBuffer += L"\n" + LoadResourceText(IDS_FOLDER_ALL);
        break;
    case CoverageMark::Nothing:
        m_tipBuffer += L"\n" + LoadResourceText(IDS_FOLDER_NONE);
        break;
    case CoverageMark::Unread:
        // The number of unread entries is appended after the text, which therefore has to be
        // worded to end with a number.
        m_tipBuffer +=
            L"\n" + LoadResourceText(IDS_FOLDER_UNREAD) + std::to_wstring(node.coverage.unread);
        break;
    case CoverageMark::None:
        break;
    }
    // A long tip is cut to the list's buffer, and since the path comes first, the explanation is
    // lost before it.
    const std::size_t room = static_cast<std::size_t>(tip.cchTextMax) - 1;
    const std::size_t count = std::min(m_tipBuffer.size(), room);
    std::wmemcpy(tip.pszText, m_tipBuffer.data(), count);
    tip.pszText[count] = L'\0';
}

// The list asks in stages, and each answer requests the next: whole list, then row, then cell.
// Without the first two return values the cell stage, where the colours are set, would not be
// reached.
LRESULT CFolderCoverageView::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const CoverageMark mark = GetRowMark(draw.nmcd.dwItemSpec);
        // Folder names and rows without a mark keep the normal look. Colour and font are set
        // explicitly here because those of the cell drawn before, such as a bold percentage, could
        // otherwise carry over.
        if (mark == CoverageMark::None || draw.iSubItem < ColFiles) {
            draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
            SelectObject(draw.nmcd.hdc, m_hFont);
            return CDRF_NEWFONT;
        }
        draw.clrText = mark == CoverageMark::All       ? kAllColour
                       : mark == CoverageMark::Nothing ? kNothingColour
                                                       : kUnreadColour;
        // Bold is for the percentage alone; CDRF_NEWFONT tells the list that the font in its
        // device context has changed.
        SelectObject(draw.nmcd.hdc,
                     draw.iSubItem == ColPercent && m_hBold != nullptr ? m_hBold : m_hFont);
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}
