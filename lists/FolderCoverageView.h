#pragma once

#include "engine/insight/FolderCoverage.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/// The "По папкам" view of the left side: the folders of the folder to check as a tree, each
/// with its files in and below it, how many of them have a match in the other tree, and the
/// percentage; sortable by any column. Folders at 100 % and at 0 % are marked, and so are
/// folders in which something could not be read. Double-click on a folder asks to filter the
/// left list to it. Not modal; user interface thread only.
class CFolderCoverageView : public QDialog {
    Q_OBJECT

public:
    /// Column numbers of the tree.
    enum Column : int { ColFolder, ColFiles, ColCovered, ColPercent, ColCount };
    /// What a folder's row is marked as.
    using Mark = CoverageMark;

    /// An empty view.
    explicit CFolderCoverageView(QWidget* parent = nullptr);

    /// Shows the folders of one run (Folders() order: parents before their subfolders) under
    /// `checkRoot`, replacing what was shown.
    void SetFolders(const std::vector<FolderCoverage>& folders, const std::string& checkRoot);
    /// Enables the button that shows the whole left list again.
    void SetWholeListEnabled(bool enabled);

    /// The tree.
    QTreeWidget* Tree() const { return m_pTree; }
    /// The row of a folder (relative to the root, ending with '/'; "" for the root), or null.
    QTreeWidgetItem* ItemOf(const std::string& folder) const;
    /// How the row of `folder` is marked.
    Mark MarkOf(const std::string& folder) const;
    /// The button that shows the whole left list.
    QPushButton* WholeListButton() const { return m_pWholeList; }
    /// The check box "Только верхние папки": only the folders that matter (TopFolders), each
    /// under the nearest of its parents that is shown.
    QCheckBox* TopFoldersBox() const { return m_pTopOnly; }

Q_SIGNALS:
    /// A folder was double-clicked: its folder relative to the check root.
    void folderActivated(const std::string& folder);
    /// The whole left list is asked for again.
    void wholeListRequested();

private:
    void ShowFolders();

    QTreeWidget* m_pTree = nullptr;
    QCheckBox* m_pTopOnly = nullptr;
    std::vector<FolderCoverage> m_folders; // as SetFolders gave them
    std::string m_checkRoot;
    QPushButton* m_pWholeList = nullptr;
};

/// How a folder is marked: unread first (its share is not known to be complete), then 100 %
/// and 0 %.
CFolderCoverageView::Mark MarkOfFolder(const FolderCoverage& folder);
