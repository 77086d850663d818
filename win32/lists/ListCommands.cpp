/*
 * Maps the main window's command ids to calls on the two result lists and answers whether each
 * command is enabled or marked. Small lookups sort the ids into selection, view mode and sort
 * commands, and both the queries and the execution use them, so a new id in a lookup reaches both.
 * Commands run on the left list and then the right, except rename, while marks and the icon-mode
 * test read the left list alone. RunListCommand does not check enabling, so the caller must do
 * that first.
 */
#include "ListCommands.h"

#include "win32/res/ResourceIds.h"

namespace {

// One selected item in either list is enough to enable the selection commands for both.
bool HasSelection(const CFileListView (&lists)[2]) {
    return lists[0].FirstSelectedIndex() >= 0 || lists[1].FirstSelectedIndex() >= 0;
}

// An id listed here is also a list command through IsListCommand and is enabled by selection
// alone, without regard to `shown`.
bool IsSelectionCommand(UINT id) {
    switch (id) {
    case ID_FILE_CREATE_LINK:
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
    case ID_SORT_BY_NAME:
        return 0;
    case ID_SORT_BY_FOLDER:
        return 1;
    case ID_SORT_BY_SIZE:
        return 2;
    case ID_SORT_BY_TYPE:
        return 3;
    case ID_SORT_BY_DATE:
        return 4;
    default:
        return -1;
    }
}

// Arranging and lining up are offered only in the two icon modes.
bool ShowsIcons(const CFileListView& list) {
    const int mode = list.GetViewMode();
    return mode == CFileListView::ModeIcon || mode == CFileListView::ModeSmallIcon;
}

void RunOn(CFileListView& list, UINT id) {
    switch (id) {
    case ID_FILE_CREATE_LINK:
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
    case ID_EDIT_INVERT_SELECTION:
        list.InvertSelection();
        break;
    case ID_VIEW_AUTOARRANGE:
        // Each list flips its own flag, so the two agree only as long as they started equal; the
        // menu mark shows the left one.
        list.m_bAutoArrange = !list.m_bAutoArrange;
        list.ArrangeIfAuto();
        break;
    case ID_VIEW_LINEUP:
        list.SnapToGrid();
        break;
    default:
        // Both lookups return -1 for a foreign id, while 0 is a valid sort column, hence the tests
        // against 0. An id known to neither does nothing.
        if (ViewModeOf(id) >= 0)
            list.SetViewMode(ViewModeOf(id));
        else if (SortColumnOf(id) >= 0)
            list.SortByColumn(SortColumnOf(id), true);
        break;
    }
}

} // namespace

bool IsListCommand(UINT id) {
    return IsSelectionCommand(id) || id == ID_EDIT_SELECT_ALL || id == ID_EDIT_INVERT_SELECTION ||
           ViewModeOf(id) >= 0 || SortColumnOf(id) >= 0 || id == ID_VIEW_AUTOARRANGE ||
           id == ID_VIEW_LINEUP;
}

bool IsListCommandEnabled(const CFileListView (&lists)[2], UINT id, bool shown) {
    if (IsSelectionCommand(id))
        return HasSelection(lists);
    // Must come before the general test below, which would accept these two ids in any view mode.
    if (id == ID_VIEW_AUTOARRANGE || id == ID_VIEW_LINEUP)
        return shown && ShowsIcons(lists[0]);
    return shown && IsListCommand(id);
}

bool IsListCommandChecked(const CFileListView (&lists)[2], UINT id) {
    if (id == ID_VIEW_AUTOARRANGE)
        return lists[0].m_bAutoArrange;
    // The first test keeps an id that is no view command, and so maps to -1, from being compared
    // with the mode.
    return ViewModeOf(id) >= 0 && ViewModeOf(id) == lists[0].GetViewMode();
}

void RunListCommand(CFileListView (&lists)[2], UINT id) {
    // Handled apart because only one name can be edited at a time; RunOn has no case for it. With
    // nothing selected in either list, the right one finds no item and does nothing.
    if (id == ID_FILE_RENAME) {
        (lists[0].FirstSelectedIndex() >= 0 ? lists[0] : lists[1]).EditSelectedLabel();
        return;
    }
    for (CFileListView& list : lists)
        RunOn(list, id);
}

void UseRadioMarks(HMENU menu) {
    for (UINT id : {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST, ID_VIEW_DETAILS}) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE;
        // The type is read first and the flag added to it, so the item's other type bits survive
        // the write. FALSE looks the item up by command id, and an id absent from `menu` is
        // skipped.
        if (GetMenuItemInfoW(menu, id, FALSE, &item)) {
            item.fType |= MFT_RADIOCHECK;
            SetMenuItemInfoW(menu, id, FALSE, &item);
        }
    }
}

bool PreTranslateListMessage(CFileListView (&lists)[2], MSG& message) {
    for (CFileListView& list : lists) {
        // Stops at the first list that handled the message: it may already have been dispatched to
        // a rename editor, and passing it on would let it act twice.
        if (list.PreTranslateMessage(message))
            return true;
    }
    return false;
}
