// File commands on the items of a result list: open, rename in place, trash, verbs, selection.
#include "lists/FileListView.h"

#include "lists/FileCommandDialogs.h"
#include "lists/FileCommandProps.h"
#include "lists/FileListModel.h"
#include "lists/ItemTexts.h"
#include "lists/RenameOnDisk.h"
#include "shell/CommonFolder.h"
#include "shell/FailureMessage.h"
#include "shell/FileManager.h"
#include "shell/FileUri.h"
#include "shell/ItemPropMenu.h"
#include "shell/ItemVerbMenu.h"
#include "shell/PathText.h"
#include "shell/ShellOpen.h"
#include "shell/SystemErrors.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QPoint>
#include <QPointer>
#include <QString>

namespace {

QString Tr(const char* text) {
    return QString::fromUtf8(text);
}

// The owner's steps of the item menus, run on this list.
ItemMenuHooks HooksFor(CFileListView* list) {
    // The hooks capture the bare list pointer, so they must not be called after the list is
    // destroyed. The menus built in this file are locals of the list's own methods.
    ItemMenuHooks hooks;
    hooks.rename = [list] { list->EditSelectedLabel(); };
    hooks.trash = [list](const std::vector<std::string>& paths) {
        TrashWithConfirmation(list, paths);
    };
    hooks.properties = [list](const std::vector<std::string>& paths) {
        CFilePropertiesDlg::ShowFor(list, paths);
    };
    hooks.confirmOpen = [list](std::size_t count) { return ConfirmOpenMany(list, count); };
    hooks.report = [list](const QString& text, const QString& detail) {
        ShowCommandError(list, text, detail);
    };
    hooks.context = list;
    return hooks;
}

// Shown once the editor has closed: a box inside the editor's commit would re-enter the view.
void ReportLater(CFileListView* list, const QString& text, const QString& detail = {}) {
    // The call is queued on the list, and Qt drops it if the list is destroyed first; the guard
    // keeps the lambda from holding a bare pointer meanwhile.
    QPointer<CFileListView> guard(list);
    QMetaObject::invokeMethod(
        list, [guard, text, detail] { ShowCommandError(guard, text, detail); },
        Qt::QueuedConnection);
}

// `error` matters only when the outcome is not Taken; a taken name has a text of its own that asks
// for another one.
QString RenameRefusal(const std::string& from, const QString& newName, RenameOutcome outcome,
                      int error) {
    const QString old = QLatin1Char('"') + PathToText(NameOfPath(from)) + QLatin1Char('"');
    if (outcome == RenameOutcome::Taken)
        return Tr("Не удается переименовать %1: объект с именем \"%2\" уже существует. "
                  "Укажите другое имя.")
            .arg(old, newName);
    return Tr("Не удается переименовать %1: %2.")
        .arg(old, QString::fromStdString(ErrnoText(error)));
}

} // namespace

void CFileListView::OpenItem(int row) {
    if (row < 0 || row >= GetItemCount())
        return;
    const std::string path = GetItemPath(row);
    // The path is filled in beforehand; OpenPathWithDefault receives the reason and detail as
    // places to write to, for the box below.
    FileOpFailure failure{path, {}, {}};
    if (!OpenPathWithDefault(path, &failure.reason, &failure.detail))
        ShowCommandError(this, DescribeFailures("Не удалось открыть", {failure}),
                         FailureDetails({failure}));
}

void CFileListView::OpenSelectedItems() {
    InvokeVerbOnSelection("open");
}

void CFileListView::OpenSelectedFolders() {
    std::vector<std::string> paths;
    // The order matters: the paths must be collected before they can be counted, and a failed
    // collection ends the command without a question. Row numbers are not requested, since showing
    // folders takes nothing off the list.
    if (!CollectSelection(&paths, nullptr) || !ConfirmOpenMany(this, paths.size()))
        return;
    // One call to the file manager for all items; the window does not wait for its answer.
    ShowInContainingFolders(paths, this, [this](const std::vector<FileOpFailure>& failed) {
        if (!failed.empty())
            ShowCommandError(this, DescribeFailures("Не удалось открыть папку", failed),
                             FailureDetails(failed));
    });
}

void CFileListView::DeleteSelectedFiles() {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return;
    TrashWithConfirmation(this, paths);
    // Runs whatever the user answered, because TrashWithConfirmation does not return which items
    // went. The rows to look at are those collected before the boxes opened.
    RemoveVanishedItems(indices);
}

void CFileListView::DeleteSelectedPermanently() {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return;
    DeleteWithConfirmation(this, paths);
    RemoveVanishedItems(indices);
}

void CFileListView::EditSelectedLabel() {
    const int row = FirstSelectedRow();
    if (row >= 0)
        StartLabelEdit(row);
}

bool CFileListView::InvokeVerbOnSelection(const std::string& verb) {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return false;
    CItemVerbMenu menu(this, HooksFor(this));
    // The verb is tried only on a menu that was built. The result is kept in a variable because
    // the list must be brought up to date and the menu released on failure as well.
    const bool invoked = menu.BuildMenu(paths) && menu.InvokeVerb(verb);
    RemoveVanishedItems(indices);
    menu.ReleaseMenu();
    return invoked;
}

int CFileListView::SelectAllItems() {
    const int count = GetItemCount();
    // An empty list has no last row: count - 1 would ask the model for row -1.
    if (count > 0) {
        // One range from the first to the last row is enough; the Rows flag widens it from column
        // 0 to whole rows.
        const QItemSelection all(model()->index(0, 0), model()->index(count - 1, 0));
        selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return count;
}

int CFileListView::InvertSelection() {
    const int count = GetItemCount();
    const std::vector<int> selected = SelectedRows();
    // The complement as runs of rows, selected into an empty selection: Qt's own toggle over a
    // selection of many separate runs costs several times more.
    QItemSelection inverted;
    // Each selected row ends the run before it, and `count` ends the last one. With 6 rows and 1,
    // 2 and 4 selected, the runs are 0-0, 3-3 and 5-5; between 1 and 2 start equals end and
    // nothing is added. This needs the selected rows in ascending order.
    int start = 0;
    for (std::size_t next = 0; start < count; ++next) {
        const int end = next < selected.size() ? selected[next] : count;
        if (end > start)
            inverted.select(model()->index(start, 0), model()->index(end - 1, 0));
        start = end + 1;
    }
    // Select only adds to what is there, so the old rows must be cleared first. If every row was
    // selected, the inverse is empty and the list stays unselected.
    selectionModel()->clearSelection();
    if (!inverted.isEmpty())
        selectionModel()->select(inverted, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The number of items in the list, not of those now selected.
    return count;
}

// Remembers which file the editor was opened on, since the row may hold another one by the time it
// closes. OnEndLabelEdit strips the added NUL before it compares paths; a file path cannot contain
// that character.
void CFileListView::OnBeginLabelEdit(int row) {
    m_strRenameFrom = GetItemPath(row);
    m_strRenameFrom.push_back('\0');
}

// Passes through checks that each end the edit with the file untouched, then renames on disk, and
// changes the row only if that worked. Refusals are told through ReportLater, since the editor is
// still committing.
void CFileListView::OnEndLabelEdit(int row, const QString& newText, bool cancelled) {
    // Taken over and cleared at once, so that no early return leaves an old path behind for the
    // next edit.
    std::string from = m_strRenameFrom;
    m_strRenameFrom.clear();
    if (!from.empty() && from.back() == '\0')
        from.pop_back();
    // The range test must stand before GetItemPath. Comparing the paths then makes sure that a
    // list changed during the edit does not get a different file renamed.
    if (cancelled || newText.isEmpty() || from.empty() || row < 0 || row >= GetItemCount() ||
        GetItemPath(row) != from)
        return;
    const FileRecord& record = RecordAt(row);
    // An unchanged text is no rename even where the name's bytes are not valid UTF-8 and the
    // text shown is only an approximation of them.
    if (newText == PathToText(record.name))
        return;
    const std::string newName = TextToPath(newText);
    if (!IsValidFileName(newName)) {
        ReportLater(this, Tr("Недопустимое имя \"%1\": имя не может быть пустым, равным "
                             "\".\" или \"..\" и содержать знак \"/\".")
                              .arg(newText));
        return;
    }
    // The target is built from the record's folder before RenameItem changes the row that `record`
    // refers to.
    const std::string to = JoinItemPath(record.folder, newName);
    if (to == from)
        return;
    int error = 0;
    const RenameOutcome outcome = RenameNoReplace(from, to, &error);
    // The row follows the disk: it gets the new name only after the rename succeeded. The system's
    // details go with a Failed outcome; a taken name needs none.
    if (outcome == RenameOutcome::Renamed)
        RenameItem(row, newName);
    else
        ReportLater(this, RenameRefusal(from, newText, outcome, error),
                    outcome == RenameOutcome::Failed
                        ? FailureDetails({FailureFromErrno(from, error)})
                        : QString());
}

void CFileListView::OnContextMenu(const QPoint& globalPos) {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return;
    const CommonFolder common = FindCommonFolder(paths);
    {
        // The inner block destroys the menu before the list is updated. If the menu cannot be
        // built nothing is shown, but rows are still checked for vanished items.
        CItemPropMenu menu(this, HooksFor(this));
        if (menu.BuildForItems(common.folder, common.names))
            menu.TrackMenu(globalPos.x(), globalPos.y());
    }
    RemoveVanishedItems(indices);
}
