// File commands on the items of a result list: open, rename in place, trash, verbs, selection.
#include "lists/FileListView.h"

#include <QPoint>
#include <QString>

void CFileListView::OpenItem(int) {}

void CFileListView::OpenSelectedFolders() {}

void CFileListView::DeleteSelectedFiles() {}

void CFileListView::EditSelectedLabel() {}

bool CFileListView::InvokeVerbOnSelection(const std::string&)
{
    return false;
}

int CFileListView::SelectAllItems()
{
    return GetItemCount();
}

int CFileListView::InvertSelection()
{
    return GetItemCount();
}

void CFileListView::OnBeginLabelEdit(int) {}

void CFileListView::OnEndLabelEdit(int, const QString&, bool)
{
    m_strRenameFrom.clear();
}

void CFileListView::OnContextMenu(const QPoint&) {}
