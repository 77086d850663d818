#include "ListCommands.h"

#include "settings/ProfileKeys.h"
#include "win32/res/ResourceIds.h"
#include "win32/shell/CompareProgram.h"

#include <vector>

namespace {

bool HasSelection(CFileListView (&lists)[2]) {
    return lists[0].FirstSelectedIndex() >= 0 || lists[1].FirstSelectedIndex() >= 0;
}

bool IsSelectionCommand(UINT id) {
    switch (id) {
    case ID_FILE_LINK:
    case ID_FILE_DELETE:
    case ID_FILE_RENAME:
    case ID_FILE_PROPERTIES:
    case ID_FILE_OPEN_FOLDER:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        return true;
    default:
        return false;
    }
}

// The view mode of a view command, or -1.
int ViewModeOf(UINT id) {
    switch (id) {
    case ID_VIEW_LARGEICON:
        return CFileListView::ModeIcon;
    case ID_VIEW_SMALLICON:
        return CFileListView::ModeSmallIcon;
    case ID_VIEW_LIST:
        return CFileListView::ModeList;
    case ID_VIEW_DETAILS:
        return CFileListView::ModeReport;
    default:
        return -1;
    }
}

// The column of a sort command, or -1.
int SortColumnOf(UINT id) {
    switch (id) {
    case ID_VIEW_BYNAME:
        return 0;
    case ID_VIEW_BY_FOLDER:
        return 1;
    case ID_VIEW_BY_SIZE:
        return 2;
    case ID_VIEW_BY_TYPE:
        return 3;
    case ID_VIEW_BY_DATE:
        return 4;
    default:
        return -1;
    }
}

bool ShowsIcons(const CFileListView& list) {
    const int mode = list.GetViewMode();
    return mode == CFileListView::ModeIcon || mode == CFileListView::ModeSmallIcon;
}

bool IsEnabled(CFileListView (&lists)[2], UINT id, bool shown) {
    if (IsSelectionCommand(id))
        return HasSelection(lists);
    if (id == ID_EDIT_SELECT_ALL || id == ID_EDIT_INVERT || ViewModeOf(id) >= 0 ||
        SortColumnOf(id) >= 0)
        return shown;
    if (id == ID_VIEW_AUTOARRANGE || id == ID_VIEW_LINEUP)
        return shown && ShowsIcons(lists[0]);
    return false;
}

bool IsListCommand(UINT id) {
    return IsSelectionCommand(id) || id == ID_EDIT_SELECT_ALL || id == ID_EDIT_INVERT ||
           ViewModeOf(id) >= 0 || SortColumnOf(id) >= 0 || id == ID_VIEW_AUTOARRANGE ||
           id == ID_VIEW_LINEUP || id == ID_EDIT_UNDO;
}

void ApplyToBoth(CFileListView (&lists)[2], UINT id) {
    for (CFileListView& list : lists) {
        switch (id) {
        case ID_FILE_LINK:
            list.InvokeVerbOnSelection("link");
            break;
        case ID_FILE_PROPERTIES:
            list.InvokeVerbOnSelection("properties");
            break;
        case ID_EDIT_CUT:
            list.InvokeVerbOnSelection("cut");
            break;
        case ID_EDIT_COPY:
            list.InvokeVerbOnSelection("copy");
            break;
        case ID_FILE_DELETE:
            list.DeleteSelectedFiles();
            break;
        case ID_FILE_OPEN_FOLDER:
            list.OpenSelectedFolders();
            break;
        case ID_EDIT_SELECT_ALL:
            list.SelectAllItems();
            break;
        case ID_EDIT_INVERT:
            list.InvertSelection();
            break;
        case ID_VIEW_AUTOARRANGE:
            list.m_bAutoArrange = !list.m_bAutoArrange;
            list.ArrangeIfAuto();
            break;
        case ID_VIEW_LINEUP:
            list.SnapToGrid();
            break;
        default:
            if (ViewModeOf(id) >= 0)
                list.SetViewMode(ViewModeOf(id));
            else if (SortColumnOf(id) >= 0)
                list.SortByColumn(SortColumnOf(id), true);
            break;
        }
    }
}

// The command id of `menu`'s first item that has one, or 0.
UINT FirstCommand(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id != 0 && id != static_cast<UINT>(-1))
            return id;
    }
    return 0;
}

bool HasCommand(HMENU menu, UINT id) {
    return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// Copies the items of `from` to the top of `to`, followed by a separator.
void CopyItemsToTop(HMENU from, HMENU to) {
    const int count = GetMenuItemCount(from);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 128;
        GetMenuItemInfoW(from, static_cast<UINT>(i), TRUE, &item);
        item.dwTypeData = text;
        InsertMenuItemW(to, static_cast<UINT>(i), TRUE, &item);
    }
    InsertMenuW(to, static_cast<UINT>(count), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

} // namespace

bool RouteListCommand(CFileListView (&lists)[2], UINT id, bool shown) {
    if (!IsListCommand(id))
        return false;
    if (!IsEnabled(lists, id, shown))
        return true;
    if (id == ID_FILE_RENAME)
        (lists[0].FirstSelectedIndex() >= 0 ? lists[0] : lists[1]).EditSelectedLabel();
    else
        ApplyToBoth(lists, id);
    return true;
}

void UpdateListMenu(HMENU menu, CFileListView (&lists)[2], bool shown) {
    static constexpr UINT kCommands[] = {ID_FILE_LINK,       ID_FILE_DELETE,      ID_FILE_RENAME,
                                         ID_FILE_PROPERTIES, ID_FILE_OPEN_FOLDER, ID_EDIT_CUT,
                                         ID_EDIT_COPY,       ID_EDIT_SELECT_ALL,  ID_EDIT_INVERT,
                                         ID_EDIT_UNDO,       ID_VIEW_LARGEICON,   ID_VIEW_SMALLICON,
                                         ID_VIEW_LIST,       ID_VIEW_DETAILS,     ID_VIEW_BYNAME,
                                         ID_VIEW_BY_FOLDER,  ID_VIEW_BY_TYPE,     ID_VIEW_BY_SIZE,
                                         ID_VIEW_BY_DATE,    ID_VIEW_AUTOARRANGE, ID_VIEW_LINEUP};
    for (UINT id : kCommands)
        EnableMenuItem(menu, id,
                       MF_BYCOMMAND | (IsEnabled(lists, id, shown) ? MF_ENABLED : MF_GRAYED));
    const int mode = lists[0].GetViewMode();
    static constexpr UINT kViews[] = {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST,
                                      ID_VIEW_DETAILS};
    for (UINT id : kViews) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE;
        GetMenuItemInfoW(menu, id, FALSE, &item);
        item.fType |= MFT_RADIOCHECK;
        item.fState =
            (item.fState & ~UINT(MFS_CHECKED)) | (ViewModeOf(id) == mode ? MFS_CHECKED : 0);
        SetMenuItemInfoW(menu, id, FALSE, &item);
    }
    CheckMenuItem(menu, ID_VIEW_AUTOARRANGE,
                  MF_BYCOMMAND | (lists[0].m_bAutoArrange ? MF_CHECKED : MF_UNCHECKED));
}

void AddListMenus(HMENU menu) {
    HMENU own = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_LIST_MENUS));
    if (menu == nullptr || own == nullptr) {
        if (own != nullptr)
            DestroyMenu(own);
        return;
    }
    HMENU file = GetSubMenu(own, 0);
    HMENU first = GetSubMenu(menu, 0);
    if (file != nullptr && first != nullptr && !HasCommand(menu, FirstCommand(file)))
        CopyItemsToTop(file, first);
    // The other submenus go after the frame's first ones, "?" last; each moves over whole.
    UINT position = 1;
    const int count = GetMenuItemCount(own);
    std::vector<int> moved;
    for (int i = 1; i < count; ++i) {
        HMENU popup = GetSubMenu(own, i);
        if (popup == nullptr || HasCommand(menu, FirstCommand(popup)))
            continue;
        wchar_t text[64] = {};
        GetMenuStringW(own, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        const bool last = i == count - 1;
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_SUBMENU | MIIM_STRING;
        item.hSubMenu = popup;
        item.dwTypeData = text;
        InsertMenuItemW(menu, last ? static_cast<UINT>(GetMenuItemCount(menu)) : position, TRUE,
                        &item);
        moved.push_back(i);
        ++position;
    }
    // The moved submenus are detached before the rest is destroyed, highest position first.
    for (auto at = moved.rbegin(); at != moved.rend(); ++at)
        RemoveMenu(own, static_cast<UINT>(*at), MF_BYPOSITION);
    DestroyMenu(own);
}

bool PreTranslateListMessage(CFileListView (&lists)[2], MSG& message) {
    for (CFileListView& list : lists) {
        if (list.PreTranslateMessage(message))
            return true;
    }
    return false;
}

namespace {

bool CanCompare(CFileListView (&lists)[2]) {
    return !ConfiguredCompareProgram().program.empty() && lists[0].FirstSelectedIndex() >= 0 &&
           lists[1].FirstSelectedIndex() >= 0;
}

} // namespace

void UpdateCompareButton(HWND button, CFileListView (&lists)[2]) {
    EnableWindow(button, CanCompare(lists) ? TRUE : FALSE);
}

void ComparePair(CFileListView (&lists)[2]) {
    std::string left;
    std::string right;
    if (!CanCompare(lists) || !lists[0].GetSelectedPath(left) || !lists[1].GetSelectedPath(right))
        return;
    // The outcome is not looked at: the program tells its own troubles.
    StartCompareProgram(ConfiguredCompareProgram(), left, right);
}

void WatchCompareButton(HWND button, CFileListView (&lists)[2]) {
    for (CFileListView& list : lists)
        list.SetSelectionHandler([button, &lists] { UpdateCompareButton(button, lists); });
}

void LoadListColumns(CFileListView (&lists)[2]) {
    lists[0].LoadColumnSettings(Ini::ResultList::kLeftSection);
    lists[1].LoadColumnSettings(Ini::ResultList::kRightSection);
}

void SaveListColumns(CFileListView (&lists)[2]) {
    lists[0].SaveColumnSettings(Ini::ResultList::kLeftSection);
    lists[1].SaveColumnSettings(Ini::ResultList::kRightSection);
}
