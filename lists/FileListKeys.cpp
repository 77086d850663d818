// The desktop's keys in a result list: F2 renames, Enter opens, Delete trashes, Shift+Delete
// deletes for good, and the Menu key or Shift+F10 open the item menu at the current item.
#include "lists/FileListView.h"

#include "lists/FileListModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

namespace {

enum class ListKey { None, Rename, Open, Trash, DeleteForGood, Menu };

ListKey KeyCommand(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_F2:
        return mods == Qt::NoModifier ? ListKey::Rename : ListKey::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::NoModifier ? ListKey::Open : ListKey::None;
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier)
            return ListKey::Trash;
        return mods == Qt::ShiftModifier ? ListKey::DeleteForGood : ListKey::None;
    case Qt::Key_Menu:
        return mods == Qt::NoModifier ? ListKey::Menu : ListKey::None;
    case Qt::Key_F10:
        return mods == Qt::ShiftModifier ? ListKey::Menu : ListKey::None;
    default:
        return ListKey::None;
    }
}

} // namespace

bool CFileListView::IsCommandKey(const QKeyEvent& key) {
    return KeyCommand(key) != ListKey::None;
}

bool CFileListView::HandleCommandKey(const QKeyEvent& key) {
    switch (KeyCommand(key)) {
    case ListKey::None:
        return false;
    case ListKey::Rename: {
        const int row = MenuAnchorRow();
        if (row >= 0)
            StartLabelEdit(row);
        return true;
    }
    case ListKey::Open:
        OpenSelectedItems();
        return true;
    case ListKey::Trash:
        DeleteSelectedFiles();
        return true;
    case ListKey::DeleteForGood:
        DeleteSelectedPermanently();
        return true;
    case ListKey::Menu:
        RequestKeyboardMenu();
        return true;
    }
    return false;
}

// The current item when it is selected, else the first selected one; -1 with no selection.
int CFileListView::MenuAnchorRow() const {
    const QModelIndex current = m_pSelection->currentIndex();
    if (current.isValid() && m_pSelection->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    return FirstSelectedRow();
}

// The Menu key may arrive both as a key and as the platform's keyboard menu event; the menu
// opens once, after both have been seen.
void CFileListView::RequestKeyboardMenu() {
    if (m_bMenuPending)
        return;
    m_bMenuPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bMenuPending = false;
            ShowMenuAtCurrentItem();
        },
        Qt::QueuedConnection);
}

void CFileListView::ShowMenuAtCurrentItem() {
    const int row = MenuAnchorRow();
    if (row < 0)
        return;
    FlushPendingLayouts();
    QAbstractItemView* view = CurrentView();
    const QModelIndex index = m_pModel->index(row, CFileListModel::ColumnName);
    view->scrollTo(index);
    const QRect item = view->visualRect(index);
    // Below the item's text start, where a pointer would have been for a right-click.
    const QPoint corner(item.left() + std::min(item.width(), item.height()), item.bottom());
    OnContextMenu(view->viewport()->mapToGlobal(corner));
}
