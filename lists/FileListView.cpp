/*
 * Shows one list model through two stacked views, a report with columns and an icon view for the
 * other modes, which share a selection model so that the selected rows survive a change of mode.
 * Records pass straight through to the model; signals and the event filter bring clicks, keys and
 * focus changes back here, where they become sorting, opening, renaming or a menu. CurrentView
 * follows m_nViewMode, so code that needs the old view must ask before the mode changes. Layouts
 * may still be pending after rows change, hence FlushPendingLayouts runs before positions are read
 * or items scrolled to.
 */
#include "lists/FileListView.h"

#include "lists/ColumnSettings.h"
#include "lists/FileListModel.h"
#include "lists/IconListView.h"
#include "lists/ItemTexts.h"
#include "lists/NameEditDelegate.h"
#include "lists/ReportView.h"
#include "shell/DeepPath.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedLayout>

#include <algorithm>

namespace {

// Start widths by logical column; the last belongs to the reason column, which starts hidden.
constexpr int InitialWidths[CFileListView::ColumnCount] = {120, 120, 50, 120, 180, 140};

// Relies on ModeIcon and ModeList being the lowest and highest mode numbers, with no gaps between.
bool IsMode(int mode) {
    return mode >= CFileListView::ModeIcon && mode <= CFileListView::ModeList;
}

// Deletes a selection model just when the view itself is its parent, which is how Qt creates the
// default one. The shared model belongs to the list widget and must survive, as the other view
// uses it too.
void DropOwnSelection(QAbstractItemView* view, QItemSelectionModel* model,
                      QItemSelectionModel* shared) {
    if (model != nullptr && model != shared && model->parent() == view)
        model->deleteLater();
}

// Gives `view` the model and the shared selection; Qt's setModel makes the view a selection
// model of its own each time (also for no model), which goes once the view no longer uses it.
void AttachModel(QAbstractItemView* view, QAbstractItemModel* model, QItemSelectionModel* shared) {
    QItemSelectionModel* before = view->selectionModel();
    // The model goes in first, because Qt refuses a selection model that works on a different
    // model than the view's. The view's own selection model has to be fetched in between, before
    // the shared one replaces it.
    view->setModel(model);
    QItemSelectionModel* created = view->selectionModel();
    view->setSelectionModel(shared);
    DropOwnSelection(view, before, shared);
    DropOwnSelection(view, created, shared);
}

void SetUpCommonViewTraits(QAbstractItemView* view, QAbstractItemDelegate* delegate) {
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click never renames: the editor opens from F2 and the menu only (see HandleKey).
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setItemDelegate(delegate);
    // Makes the view emit customContextMenuRequested, which the setup methods connect to
    // OnContextMenuRequested.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

} // namespace

// Model and shared selection come before the views, which are attached to them during setup.
CFileListView::CFileListView(QWidget* parent) : QWidget(parent) {
    m_pModel = new CFileListModel(this);
    m_pSelection = new QItemSelectionModel(m_pModel, this);
    m_pStack = new QStackedLayout(this);
    m_pStack->setContentsMargins(0, 0, 0, 0);
    SetUpReportView();
    SetUpIconView();
    m_pStack->setCurrentWidget(m_pReport);
    setFocusProxy(m_pReport);
    connect(m_pSelection, &QItemSelectionModel::selectionChanged, this,
            [this]() { Q_EMIT selectionChangedSignal(); });
    // A reset clears the selection without a selectionChanged signal, so it is passed on here. The
    // selection model connected itself to the model earlier and is already empty when this runs.
    connect(m_pModel, &QAbstractItemModel::modelReset, this,
            [this]() { Q_EMIT selectionChangedSignal(); });
}

// The model and the shared selection are children of this widget and go with it afterwards.
CFileListView::~CFileListView() {
    // The views (and any open editor) go before the model they show.
    delete m_pReport;
    delete m_pIcons;
}

void CFileListView::SetUpReportView() {
    m_pReport = new CReportView(this);
    m_pReport->setObjectName(QStringLiteral("reportView"));
    // Must come before the header is set up: without a model it has no sections to resize or hide.
    AttachModel(m_pReport, m_pModel, m_pSelection);
    SetUpCommonViewTraits(m_pReport, new CNameEditDelegate(this, this));
    m_pReport->setRootIsDecorated(false);
    m_pReport->setItemsExpandable(false);
    m_pReport->setExpandsOnDoubleClick(false);
    // Lets the view measure one row and use that height for the rest, which matters in long lists;
    // it holds as long as no row is drawn taller.
    m_pReport->setUniformRowHeights(true);
    m_pReport->setAllColumnsShowFocus(true);
    m_pReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView* header = m_pReport->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    // A stretched last section would change with the window, and the saved widths would no longer
    // be those the user set.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    for (int column = 0; column < ColumnCount; ++column)
        header->resizeSection(column, InitialWidths[column]);
    // A hidden section reports size 0, so the width to show it with later is remembered
    // separately.
    m_nReasonWidth = InitialWidths[ColumnReason];
    header->setSectionHidden(ColumnReason, true);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { OnHeaderClicked(column); });
    connect(m_pReport, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenItem(index.row()); });
    connect(m_pReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnContextMenuRequested(m_pReport, pos); });
    m_pReport->installEventFilter(this);
    m_pStack->addWidget(m_pReport);
}

// Unlike the report, this view gets no model here; ApplyIconMode attaches it when an icon mode is
// first shown. The delegate is kept in a member because its item size changes with the mode.
void CFileListView::SetUpIconView() {
    m_pIcons = new CIconListView(this);
    m_pIcons->setObjectName(QStringLiteral("iconView"));
    m_pIconDelegate = new CNameEditDelegate(this, this);
    SetUpCommonViewTraits(m_pIcons, m_pIconDelegate);
    m_pIcons->setUniformItemSizes(true);
    connect(m_pIcons, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenItem(index.row()); });
    connect(m_pIcons, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnContextMenuRequested(m_pIcons, pos); });
    m_pIcons->installEventFilter(this);
    m_pStack->addWidget(m_pIcons);
}

// The icon view holds the model only while it is shown: a hidden QListView would otherwise lay
// out every item again after each batch of results.
void CFileListView::ApplyIconMode(int mode) {
    // Already attached when changing from one icon mode to another; attaching again would make the
    // view start over.
    if (m_pIcons->model() != m_pModel)
        AttachModel(m_pIcons, m_pModel, m_pSelection);
    ApplyIconSizes(mode);
    m_pIcons->SetTextBesideIcon(mode != ModeIcon);
    // List mode fills columns from top to bottom, the two icon modes fill rows from left to right.
    // Flow, movement and resize mode are set on every call, so nothing of the previous mode's
    // arrangement remains.
    m_pIcons->setFlow(mode == ModeList ? QListView::TopToBottom : QListView::LeftToRight);
    m_pIcons->setWrapping(true);
    m_pIcons->setMovement(mode == ModeList ? QListView::Static : QListView::Snap);
    // The list mode always reflows its columns; icons stay where they are unless arranged.
    m_pIcons->setResizeMode(mode == ModeList ? QListView::Adjust : QListView::Fixed);
    m_pIcons->setUniformItemSizes(true);
    m_pIcons->doItemsLayout();
}

// Qt gives the view a selection model of its own again here. It stays until the next AttachModel,
// which finds it as the previous one and drops it; the shared selection keeps its rows.
void CFileListView::DetachIconModel() {
    m_pIcons->setModel(nullptr);
}

void CFileListView::ApplyIconSizes(int mode) {
    const QFontMetrics metrics = fontMetrics();
    const int charWidth = std::max(1, metrics.averageCharWidth());
    const int lineHeight = metrics.height();
    QSize grid;
    if (mode == ModeIcon) {
        // The height is the 32 pixel icon, two lines of text and 12 pixels of space.
        grid = QSize(std::max(76, charWidth * 13), 32 + 2 * lineHeight + 12);
        m_pIcons->setViewMode(QListView::IconMode);
        m_pIcons->setIconSize(QSize(32, 32));
        m_pIcons->setGridSize(grid);
        m_pIconDelegate->SetItemSize(grid - QSize(6, 6));
    } else {
        grid = QSize(std::max(160, charWidth * 24), std::max(18, lineHeight + 4));
        m_pIcons->setViewMode(mode == ModeList ? QListView::ListMode : QListView::IconMode);
        m_pIcons->setIconSize(QSize(16, 16));
        // An empty size turns the grid off: list mode spaces its items by the delegate's size
        // alone, while small icons are drawn 4 x 2 smaller than their grid cell.
        m_pIcons->setGridSize(mode == ModeList ? QSize() : grid);
        m_pIconDelegate->SetItemSize(mode == ModeList ? grid : grid - QSize(4, 2));
    }
    m_pIcons->setWordWrap(mode == ModeIcon);
}

// --- Items ---------------------------------------------------------------------------------

bool CFileListView::AddFileRecord(const FileRecord& record, const std::string& root) {
    // Each call is an insertion of its own that the views are told about; AddFileRecords does that
    // once for a whole batch.
    m_pModel->Append({&record}, root);
    return true;
}

void CFileListView::AddFileRecords(const std::vector<const FileRecord*>& records,
                                   const std::string& root) {
    m_pModel->Append(records, root);
}

void CFileListView::TakeFileRecords(const std::vector<FileRecord*>& records,
                                    const std::string& root) {
    // The records are emptied into the model but still belong to the caller, who has to free them.
    m_pModel->AppendTaking(records, root);
}

void CFileListView::DeleteAllItems() {
    // The reset sends selectionChangedSignal from within this call, so listeners hear of the lost
    // selection before allItemsDeleted; at both signals the list is already empty.
    m_pModel->Clear();
    m_strRenameFrom.clear();
    Q_EMIT allItemsDeleted();
}

int CFileListView::GetItemCount() const {
    return m_pModel->rowCount();
}

FileRecord CFileListView::RecordAt(int row) const {
    return m_pModel->Record(row);
}

const FileRecord& CFileListView::StoredRecordAt(int row) const {
    return m_pModel->StoredRecord(row);
}

std::string_view CFileListView::NameAt(int row) const {
    return m_pModel->Name(row);
}

const std::string& CFileListView::FolderAt(int row) const {
    return m_pModel->Folder(row);
}

// An out-of-range row gives an empty path, while the accessors above need a valid row.
std::string CFileListView::GetItemPath(int row) const {
    if (row < 0 || row >= GetItemCount())
        return {};
    return JoinItemPath(m_pModel->Folder(row), std::string(m_pModel->Name(row)));
}

// Takes the topmost selected row, not the one selected first. Without a selection, path is left
// unchanged.
bool CFileListView::GetSelectedPath(std::string& path) const {
    const int row = FirstSelectedRow();
    if (row < 0)
        return false;
    path = GetItemPath(row);
    return true;
}

bool CFileListView::HasSelectedItem() const {
    return m_pSelection->hasSelection();
}

int CFileListView::FirstSelectedRow() const {
    if (!m_pSelection->hasSelection())
        return -1;
    // The ranges come in no fixed row order, so the lowest top is searched for: ranges 8 to 9 and
    // 2 to 4 give 2.
    int first = -1;
    const QItemSelection selection = m_pSelection->selection();
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && (first < 0 || range.top() < first))
            first = range.top();
    }
    return first;
}

// Either pointer may be null when the caller doesn't need that list. Lists that are given are
// emptied even if nothing is selected, and entry n of both belongs to the same row, in rising
// order.
bool CFileListView::CollectSelection(std::vector<std::string>* paths,
                                     std::vector<int>* indices) const {
    if (paths != nullptr)
        paths->clear();
    if (indices != nullptr)
        indices->clear();
    const std::vector<int> rows = SelectedRows();
    for (int row : rows) {
        if (paths != nullptr)
            paths->push_back(GetItemPath(row));
        if (indices != nullptr)
            indices->push_back(row);
    }
    return !rows.empty();
}

// Takes out just those given rows whose entry EntryVanished confirms as gone, so a row whose file
// could not be deleted stays in the list.
void CFileListView::RemoveVanishedItems(const std::vector<int>& indices) {
    std::vector<int> rows(indices);
    // Falling order makes vanished.back() the lowest removed row below.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<int> vanished;
    for (int row : rows) {
        if (row >= 0 && row < GetItemCount() && EntryVanished(GetItemPath(row)))
            vanished.push_back(row);
    }
    if (vanished.empty())
        return;
    const bool hadSelection = HasSelectedItem();
    // Read before the rows are moved into the call. No row above it is removed, so its number
    // still fits afterwards: with 2 and 5 gone of 10, the former row 3 is now row 2.
    const int firstGone = vanished.back();
    m_pModel->RemoveRows(std::move(vanished));
    // The selection goes on to the item that took the first removed one's place, as the next
    // Delete must act on what the user sees highlighted (the focus would otherwise pick row 0).
    if (hadSelection && !HasSelectedItem())
        SelectRowAfterRemoval(firstGone);
}

// If the removed rows were at the end, the new last row is taken: with row 7 gone of 8, min(7, 6)
// selects row 6. An emptied list is left without a selection.
void CFileListView::SelectRowAfterRemoval(int row) {
    const int count = GetItemCount();
    if (count == 0)
        return;
    const QModelIndex index = m_pModel->index(std::min(row, count - 1), CFileListModel::ColumnName);
    m_pSelection->setCurrentIndex(index,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FlushPendingLayouts();
    CurrentView()->scrollTo(index);
}

void CFileListView::RemoveItem(int row) {
    m_pModel->RemoveRow(row);
}

void CFileListView::RenameItem(int row, const std::string& newName) {
    m_pModel->Rename(row, newName);
}

// A row can lie in several ranges, for instance when its cells were selected separately, so
// duplicates are removed. Callers get the rows in rising order, whatever order they were selected
// in.
std::vector<int> CFileListView::SelectedRows() const {
    std::vector<int> rows;
    const QItemSelection selection = m_pSelection->selection();
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QItemSelectionModel* CFileListView::selectionModel() const {
    return m_pSelection;
}

CFileListModel* CFileListView::model() const {
    return m_pModel;
}

// --- Sorting, view modes, columns ----------------------------------------------------------

void CFileListView::SortByColumn(int column, bool ascending) {
    if (column < 0 || column >= ColumnCount)
        return;
    // Override cursors form a stack, so there must be no return between this and the restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Remembered per column, so that the next click on this header turns the direction round.
    m_bSortAscending[column] = ascending;
    m_pModel->Sort(column, ascending);
    QApplication::restoreOverrideCursor();
}

void CFileListView::OnHeaderClicked(int column) {
    // If a column was last sorted ascending, a click sorts it descending and SortByColumn stores
    // that. Other columns keep their own direction.
    if (column >= 0 && column < ColumnCount)
        SortByColumn(column, !m_bSortAscending[column]);
}

void CFileListView::SetViewMode(int mode) {
    if (!IsMode(mode))
        return;
    if (mode != m_nViewMode) {
        FlushPendingLayouts();
        // Asked before m_nViewMode changes, since CurrentView would then name the new view, and
        // before the old view is hidden and loses the focus.
        const bool hadFocus = CurrentView()->hasFocus();
        m_nViewMode = mode;
        if (mode == ModeReport) {
            m_pStack->setCurrentWidget(m_pReport);
            DetachIconModel();
        } else {
            m_pStack->setCurrentWidget(m_pIcons);
            ApplyIconMode(mode);
        }
        // Focus given to this widget must reach the visible view, so the proxy changes along with
        // the mode.
        setFocusProxy(CurrentView());
        if (hadFocus)
            CurrentView()->setFocus();
    }
    // Also reached when the mode is the same, so choosing it again arranges the icons if
    // auto-arrange is on.
    ArrangeIfAuto();
}

int CFileListView::GetViewMode() const {
    return m_nViewMode;
}

void CFileListView::ArrangeIfAuto() {
    if (m_bAutoArrange && (m_nViewMode == ModeIcon || m_nViewMode == ModeSmallIcon))
        Arrange();
}

void CFileListView::Arrange() {
    // The report has nothing to arrange, and list mode reflows by itself.
    if (m_nViewMode == ModeIcon || m_nViewMode == ModeSmallIcon) {
        FlushPendingLayouts();
        m_pIcons->doItemsLayout();
    }
}

void CFileListView::LoadColumnSettings(std::string_view section) {
    // Starts as the layout now on screen, so a value that ReadColumnLayout leaves alone stays as
    // it is.
    ColumnLayout layout;
    for (int i = 0; i < ColumnCount; ++i)
        layout.widths[std::size_t(i)] = ColumnWidth(i);
    const std::vector<int> order = ColumnOrder();
    std::copy(order.begin(), order.end(), layout.order.begin());
    layout.reasonShown = IsReasonShown();
    ReadColumnLayout(section, layout);
    QHeaderView* header = m_pReport->header();
    for (int i = 0; i < ColumnCount; ++i) {
        if (i != ColumnReason)
            header->resizeSection(i, layout.widths[std::size_t(i)]);
    }
    // The reason column is skipped above because it may be hidden; its width is kept here and
    // applied right away just when the column is visible.
    m_nReasonWidth = layout.widths[ColumnReason];
    if (IsReasonShown())
        header->resizeSection(ColumnReason, m_nReasonWidth);
    // Places the columns from left to right. A later move comes from further right and does not
    // disturb those already placed: for the order 2, 0, 1, moving column 2 to the front already
    // puts 0 and 1 right. This counts on the order naming each column once.
    for (int position = 0; position < ColumnCount; ++position)
        header->moveSection(header->visualIndex(layout.order[std::size_t(position)]), position);
    // Comes last, as showing the column uses the m_nReasonWidth set above.
    SetReasonShown(layout.reasonShown);
}

void CFileListView::SaveColumnSettings(std::string_view section) const {
    // The report header keeps its widths and order in every view mode, so no switch is needed.
    ColumnLayout layout;
    // Widths are stored by logical column, the order by position on screen, so the two arrays have
    // different indexes.
    for (int i = 0; i < ColumnCount; ++i)
        layout.widths[std::size_t(i)] = ColumnWidth(i);
    const std::vector<int> order = ColumnOrder();
    std::copy(order.begin(), order.end(), layout.order.begin());
    layout.reasonShown = IsReasonShown();
    WriteColumnLayout(section, layout);
}

int CFileListView::ColumnWidth(int column) const {
    // A hidden section has no size of its own: the reason column's is kept here meanwhile.
    if (column == ColumnReason && !IsReasonShown())
        return m_nReasonWidth;
    return m_pReport->header()->sectionSize(column);
}

void CFileListView::SetReasonShown(bool shown) {
    QHeaderView* header = m_pReport->header();
    // More than a shortcut: hiding a column that is already hidden would read its size as 0 and
    // lose the remembered width.
    if (shown == IsReasonShown())
        return;
    if (shown) {
        header->setSectionHidden(ColumnReason, false);
        header->resizeSection(ColumnReason, m_nReasonWidth);
    } else {
        // The size must be read before the section is hidden.
        m_nReasonWidth = header->sectionSize(ColumnReason);
        header->setSectionHidden(ColumnReason, true);
    }
}

bool CFileListView::IsReasonShown() const {
    return !m_pReport->header()->isSectionHidden(ColumnReason);
}

// Entry n is the logical column shown at position n. With the size column dragged to the front the
// result begins 2, 0, 1.
std::vector<int> CFileListView::ColumnOrder() const {
    std::vector<int> order;
    for (int position = 0; position < ColumnCount; ++position)
        order.push_back(m_pReport->header()->logicalIndex(position));
    return order;
}

// --- Focus, editing, inner views -----------------------------------------------------------

void CFileListView::SetNextFocusWidget(QWidget* widget) {
    m_pNextFocus = widget;
}

QWidget* CFileListView::NextFocusWidget() const {
    return m_pNextFocus;
}

void CFileListView::StartLabelEdit(int row) {
    if (row < 0 || row >= GetItemCount())
        return;
    // The editor is placed over the item, so layout and scrolling have to be done before edit() is
    // called.
    FlushPendingLayouts();
    QAbstractItemView* view = CurrentView();
    const QModelIndex index = m_pModel->index(row, CFileListModel::ColumnName);
    view->setFocus();
    // NoUpdate moves just the current item. Setting it through the view would also replace the
    // user's selection.
    m_pSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->scrollTo(index);
    view->edit(index);
    // The view has just selected the whole text; the name without its extension is what the
    // user means to change.
    if (auto* line = qobject_cast<QLineEdit*>(view->indexWidget(index)))
        line->setSelection(0, EditedNameStem(line->text(), RecordAt(row).isFolder != 0));
}

QAbstractItemView* CFileListView::CurrentView() const {
    if (m_nViewMode == ModeReport)
        return m_pReport;
    return m_pIcons;
}

// Gives -1 where there is no item, the row of an invalid index. Both views are flushed first, so
// that the position is compared with the rows as they are now.
int CFileListView::RowAtGlobalPos(const QPoint& globalPos) const {
    m_pReport->FlushPendingLayout();
    m_pIcons->FlushPendingLayout();
    const QAbstractItemView* view = CurrentView();
    return view->indexAt(view->viewport()->mapFromGlobal(globalPos)).row();
}

void CFileListView::OnContextMenuRequested(QAbstractItemView* view, const QPoint& pos) {
    // The position is relative to the viewport, not the view with its header. A right-click on
    // empty space opens no menu.
    if (view->indexAt(pos).isValid())
        OnContextMenu(view->viewport()->mapToGlobal(pos));
}

void CFileListView::SelectFirstIfNone() {
    // Selects without setting a current item, so ShowCurrentItem may still find none and has to
    // choose one itself.
    if (GetItemCount() > 0 && !HasSelectedItem())
        m_pSelection->select(m_pModel->index(0, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Called before code measures, scrolls to or edits an item: with a layout outstanding, the view
// would work from old positions.
void CFileListView::FlushPendingLayouts() {
    m_pReport->FlushPendingLayout();
    m_pIcons->FlushPendingLayout();
}

// Sees the events of both views before they do. Returning true keeps an event from the view; break
// lets the view handle it as usual.
bool CFileListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pReport || watched == m_pIcons) {
        switch (event->type()) {
        case QEvent::ContextMenu:
            // A mouse menu comes through customContextMenuRequested; this is the keyboard's.
            if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
                break;
            // Merges this event with the Menu key press, so that one keystroke does not open two
            // menus.
            RequestKeyboardMenu();
            return true;
        case QEvent::FocusIn: {
            // Runs before ShowCurrentItem, which falls back to the first selected row and would
            // find nothing in a list without a selection.
            SelectFirstIfNone();
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A focus change by mouse does not scroll, so the item under the pointer stays where
            // it was pressed.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                ShowCurrentItem();
            break;
        }
        case QEvent::ShortcutOverride:
            // Keys that reach the view from its Name editor are the editor's, not the list's.
            if (static_cast<QWidget*>(watched)->hasFocus() &&
                IsCommandKey(*static_cast<QKeyEvent*>(event))) {
                // Accepting the override tells Qt that the key is not a shortcut; it then arrives
                // as an ordinary key press and is handled in the case below.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // Keys that HandleKey does not use, such as the arrows, go on to the view for its own
            // navigation.
            if (static_cast<QWidget*>(watched)->hasFocus() &&
                HandleKey(*static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The focus rectangle goes where the user can see it: on the current item, or on the first
// selected one when there is no current item yet (after a run or a programmatic selection).
void CFileListView::ShowCurrentItem() {
    QModelIndex current = m_pSelection->currentIndex();
    if (!current.isValid()) {
        const int row = FirstSelectedRow();
        if (row < 0)
            return;
        current = m_pModel->index(row, CFileListModel::ColumnName);
        // Makes the row current without changing what is selected.
        m_pSelection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    FlushPendingLayouts();
    CurrentView()->scrollTo(current);
}

bool CFileListView::HandleKey(const QKeyEvent& key) {
    // Plain Tab goes to the widget set by SetNextFocusWidget, if there is one; with Shift held,
    // the key is left to Qt's normal focus order.
    if (key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier) && m_pNextFocus) {
        // Passing the Tab reason lets the target react as it would to normal tabbing.
        m_pNextFocus->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (HandleCommandKey(key))
        return true;
    // Selecting all and copying are the window's commands; the item views' own versions
    // (which copy the current item's text over the clipboard) never run, also not when the
    // window's command is disabled.
    return key.matches(QKeySequence::SelectAll) || key.matches(QKeySequence::Copy);
}

void CFileListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Icons have a fixed arrangement in the icon modes, so a new width changes it just when
    // auto-arrange is on.
    ArrangeIfAuto();
}
