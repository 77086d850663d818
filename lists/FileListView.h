#pragma once

#include "engine/FileRecord.h"

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class CFileListModel;
class CIconListView;
class CNameEditDelegate;
class CReportView;
class QAbstractItemView;
class QItemSelectionModel;
class QKeyEvent;
class QPoint;
class QStackedLayout;

/// One result list: the records found on one side of a comparison, shown in one of four view
/// modes (a report table or icon/list views over the same model and the same selection).
/// User interface thread only. Rows are indices into the model, in its current order.
class CFileListView : public QWidget {
    Q_OBJECT

public:
    /// View modes, numbered like the list-view styles they stand for.
    enum ViewMode : int { ModeIcon = 0, ModeReport = 1, ModeSmallIcon = 2, ModeList = 3 };
    /// Number of columns: name, folder, size, type, modified, reason.
    static constexpr int ColumnCount = 6;
    /// The reason column, hidden until the user shows it ("Вид" menu).
    static constexpr int ColumnReason = 5;

    /// Builds an empty list in report view with the columns at their initial widths, the
    /// reason column hidden.
    explicit CFileListView(QWidget* parent = nullptr);
    ~CFileListView() override;

    // --- Items ---------------------------------------------------------------------------

    /// Appends a copy of `record` whose folder becomes `root` + record.folder (a "/" added to a
    /// root without one) and whose empty type name is filled in from the file name. Always true.
    bool AddFileRecord(const FileRecord& record, const std::string& root);
    /// Appends copies of all `records` (as AddFileRecord does) in one insertion.
    void AddFileRecords(const std::vector<const FileRecord*>& records, const std::string& root);
    /// Appends all `records` as AddFileRecords does, taking their names and other texts
    /// instead of copying them (see CFileListModel::AppendTaking).
    void TakeFileRecords(const std::vector<FileRecord*>& records, const std::string& root);
    /// Removes every item.
    void DeleteAllItems();
    /// Number of items.
    int GetItemCount() const;
    /// A copy of the item's own record (full folder, type name, current name).
    FileRecord RecordAt(int row) const;
    /// The item's record as the list keeps it, for passes over many rows: without its name
    /// and folder (NameAt and FolderAt have them) and with no type looked up (see
    /// CFileListModel::StoredRecord).
    const FileRecord& StoredRecordAt(int row) const;
    /// The item's name.
    std::string_view NameAt(int row) const;
    /// The item's full folder.
    const std::string& FolderAt(int row) const;
    /// Full path of the item: Folder + Name, with "/" inserted only when Folder lacks one.
    std::string GetItemPath(int row) const;
    /// False when nothing is selected (`path` untouched); else the lowest selected row's path.
    bool GetSelectedPath(std::string& path) const;
    /// Whether any item is selected; costs the same for one selected row as for a million.
    bool HasSelectedItem() const;
    /// The lowest selected row, or -1; looks at the selected ranges only, never at each row.
    int FirstSelectedRow() const;
    /// Empties both (optional) arrays and fills them with the selected items' paths and rows in
    /// ascending row order. False when nothing is selected.
    bool CollectSelection(std::vector<std::string>* paths, std::vector<int>* indices) const;
    /// Removes the items among `indices` whose path no longer exists (lstat: a dangling symlink
    /// still exists; a path that cannot be checked, e.g. an unreadable folder, is kept). When
    /// that empties the selection, the item now in the first removed one's place (the last item
    /// when none is) becomes selected and current.
    void RemoveVanishedItems(const std::vector<int>& indices);
    /// Removes one item; out-of-range rows are ignored.
    void RemoveItem(int row);
    /// Gives the item a new name (after the file was renamed on disk); the Name text follows.
    void RenameItem(int row, const std::string& newName);
    /// The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    /// The selection shared by all view modes (select, clear, watch changes).
    QItemSelectionModel* selectionModel() const;
    /// The model behind the views.
    CFileListModel* model() const;

    // --- Sorting, view modes, columns -----------------------------------------------------

    /// Sorts all items by `column` (0-4) and stores the direction in m_bSortAscending[column];
    /// the selection stays on the same records. Shows the wait cursor meanwhile.
    void SortByColumn(int column, bool ascending);
    /// Switches to view mode 0-3 (other values are ignored), then ArrangeIfAuto.
    void SetViewMode(int mode);
    /// The current view mode, 0-3.
    int GetViewMode() const;
    /// Arranges the icons when m_bAutoArrange is set and the view shows (small) icons.
    void ArrangeIfAuto();
    /// Lines the icons up on the grid (icon and small-icon views; no effect otherwise).
    void Arrange();
    /// Reads widths, column order and whether the reason column is shown from `section` of the
    /// INI file; missing keys keep the current values, an order that is not a permutation of
    /// 0-5 is ignored.
    void LoadColumnSettings(std::string_view section);
    /// Writes the report view's widths, column order and whether the reason column is shown
    /// under `section`; the view mode stays.
    void SaveColumnSettings(std::string_view section) const;
    /// Width of column `column` in the report view.
    int ColumnWidth(int column) const;
    /// Shows or hides the reason column (its width is kept while it is hidden).
    void SetReasonShown(bool shown);
    /// Whether the reason column is shown.
    bool IsReasonShown() const;
    /// The column order: element i is the column shown at position i from the left.
    std::vector<int> ColumnOrder() const;

    // --- Focus, editing, inner views ------------------------------------------------------

    /// Tab (without Shift) in this list moves the focus to `widget` (none: default handling).
    void SetNextFocusWidget(QWidget* widget);
    /// The widget that Tab moves to, or nullptr.
    QWidget* NextFocusWidget() const;
    /// Opens the in-place editor on the Name of `row` in the current view.
    void StartLabelEdit(int row);
    /// The inner view showing the current mode (report table or icon/list view).
    QAbstractItemView* CurrentView() const;
    /// The row of the item at `globalPos` in the current view, or -1 over empty space.
    int RowAtGlobalPos(const QPoint& globalPos) const;

    // --- File commands (defined in FileListCommands.cpp) ----------------------------------

    /// Opens the item with its default application (double-click on an item).
    void OpenItem(int row);
    /// The menu's "Открыть" on the selection (Enter in the list): each item with its default
    /// application, after a question when there are many.
    void OpenSelectedItems();
    /// Opens the folder of every selected item, in ascending row order.
    void OpenSelectedFolders();
    /// Moves the selected files to the trash, then drops the vanished items.
    void DeleteSelectedFiles();
    /// Deletes the selected files for good after a question that says it cannot be undone
    /// (Shift+Delete in the list), then drops the vanished items.
    void DeleteSelectedPermanently();
    /// Starts the in-place rename of the first selected item.
    void EditSelectedLabel();
    /// Runs one verb ("link", "properties", "cut", "copy") on the selection; true when it ran.
    bool InvokeVerbOnSelection(const std::string& verb);
    /// Selects every item; returns the item count.
    int SelectAllItems();
    /// Inverts every item's selection; returns the item count.
    int InvertSelection();
    /// Called when the Name editor opens on `row`.
    void OnBeginLabelEdit(int row);
    /// Called when the Name editor on `row` closes; the Name changes only through RenameItem.
    void OnEndLabelEdit(int row, const QString& newText, bool cancelled);
    /// Right-click over an item at `globalPos` (never called over empty space).
    void OnContextMenu(const QPoint& globalPos);
    /// The item menu asked for from the keyboard: shown for the selection beside the current
    /// item (the first selected one when the current item is not selected).
    void ShowMenuAtCurrentItem();

    // --- Keys (defined in FileListKeys.cpp) --------------------------------------------------

    /// Whether the list itself carries out `key` (F2, Enter, Delete, Shift+Delete, the Menu key,
    /// Shift+F10); such keys win over the window's shortcuts while a list has the focus.
    static bool IsCommandKey(const QKeyEvent& key);
    /// Carries out a key for which IsCommandKey is true; false for any other key.
    bool HandleCommandKey(const QKeyEvent& key);

    // --- State ------------------------------------------------------------------------------

    /// Direction of the last sort per column (true = ascending); all false at first.
    bool m_bSortAscending[ColumnCount] = {false, false, false, false, false};
    /// Arrange icons automatically; flipped by the main window.
    bool m_bAutoArrange = false;
    /// While a Name is edited: the item's full path followed by one NUL; empty otherwise.
    std::string m_strRenameFrom;

Q_SIGNALS:
    /// The selection changed (for the main window's command enabling).
    void selectionChangedSignal();
    /// DeleteAllItems emptied the list.
    void allItemsDeleted();

protected:
    /// Routes focus and key events of the inner views (focus selects item 0, Tab routing and
    /// the list's command keys); a context menu asked for from the keyboard opens at the
    /// current item.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Re-arranges icons after a size change when auto-arrange is on.
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpReportView();
    void SetUpIconView();
    void ApplyIconMode(int mode);
    void ApplyIconSizes(int mode);
    void DetachIconModel();
    void OnHeaderClicked(int column);
    void OnItemDoubleClicked(QAbstractItemView* view, const QPoint& pos);
    void OnContextMenuRequested(QAbstractItemView* view, const QPoint& pos);
    void SelectFirstIfNone();
    void SelectRowAfterRemoval(int row);
    bool HandleKey(const QKeyEvent& key);
    void FlushPendingLayouts();
    void ShowCurrentItem();
    int MenuAnchorRow() const;
    void RequestKeyboardMenu();

    CFileListModel* m_pModel = nullptr;
    QItemSelectionModel* m_pSelection = nullptr;
    CReportView* m_pReport = nullptr;
    CIconListView* m_pIcons = nullptr;
    CNameEditDelegate* m_pIconDelegate = nullptr;
    QStackedLayout* m_pStack = nullptr;
    QWidget* m_pNextFocus = nullptr;
    int m_nViewMode = ModeReport;
    int m_nReasonWidth = 0;      // the reason column's width while it is hidden
    bool m_bMenuPending = false; // a keyboard menu is queued (the Menu key may come twice)
};
