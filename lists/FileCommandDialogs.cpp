/*
 * Asks the questions that stand before opening, trashing and deleting files, and runs the two
 * delete commands behind them. The yes/no questions share AskYesNo, where any ending other than
 * the yes button counts as no. TrashWithConfirmation takes the longest path: it asks, tries the
 * trash, splits the failures by cause, asks again about those that may still be deleted for good,
 * and reports what is left in one box. Nothing is kept between calls; lists of paths and failures
 * carry the results from step to step.
 */
#include "lists/FileCommandDialogs.h"

#include "lists/FileOpProgress.h"
#include "shell/FailureMessage.h"
#include "shell/FileUri.h"
#include "shell/SystemErrors.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

// More lines than this make a box taller than the screen.
constexpr std::size_t kListedNames = 10;

// Only converts a UTF-8 literal; no translation catalogue is consulted.
QString Tr(const char* text) {
    return QString::fromUtf8(text);
}

// A file by its name; a folder (a path ending with '/') by its whole path, as its own name
// would be empty.
QString Quoted(const std::string& path) {
    const std::string name = NameOfPath(path);
    return QLatin1Char('"') + PathToText(name.empty() ? path : name) + QLatin1Char('"');
}

// A box is as wide as its text; a short question would have its title cut off in the title
// bar, which also holds the window's icon and buttons.
constexpr int kTitleBarRoom = 128;

void MakeRoomForTitle(QMessageBox& box) {
    // The widening relies on QMessageBox laying itself out in a grid. With any other layout the
    // box keeps its own width and still works.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const int needed = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // An item of zero height in a new last row, spanning every column, raises the minimum width of
    // the grid without adding visible space. The layout takes ownership of it.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text, bool yesIsDefault,
              const QString& detail = {}) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    MakeRoomForTitle(box);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    QPushButton* yes = box.addButton(Tr("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Tr("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yesIsDefault ? yes : no);
    // Esc and closing the window then count as a click on no, so clickedButton() below gives a
    // definite answer for them too.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// The item's folder, without a final '/' (a folder item's path ends with one).
std::string HoldingFolder(const std::string& path) {
    // Final slashes go first, or the folder item itself would be taken for its own holder: "/a/b/"
    // is cut to "/a/b" before FolderOfPath sees it. A path of slashes alone has nothing else to
    // find and is passed on unchanged. The loop below keeps the last remaining character, so the
    // root stays "/".
    const std::size_t end = path.find_last_not_of('/');
    std::string folder = FolderOfPath(end == std::string::npos ? path : path.substr(0, end + 1));
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A trash refusal restated as what really stops the item from going: its folder.
FileOpFailure FolderRefusal(const FileOpFailure& failure) {
    // Works on a copy in which only the reason changes; the path and the other fields still
    // describe the original failure. folderRefuses holds the error number whose text goes in the
    // brackets.
    FileOpFailure told = failure;
    told.reason = Tr("папка \"%1\" недоступна для записи (%2)")
                      .arg(PathForMessage(HoldingFolder(failure.path)),
                           QString::fromStdString(ErrnoText(failure.folderRefuses)))
                      .toStdString();
    return told;
}

} // namespace

bool ConfirmTrash(QWidget* parent, const std::vector<std::string>& paths) {
    if (paths.size() == 1)
        return AskYesNo(
            parent, Tr("Подтверждение удаления файла"),
            Tr("Вы действительно хотите переместить %1 в корзину?").arg(Quoted(paths.front())),
            true);
    return AskYesNo(
        parent, Tr("Подтверждение удаления группы файлов"),
        Tr("Вы действительно хотите переместить эти объекты (%1) в корзину?").arg(paths.size()),
        true);
}

// No is the default button, unlike in ConfirmTrash, so a hasty Enter does not destroy anything.
bool ConfirmDeleteForGood(QWidget* parent, const std::vector<std::string>& paths) {
    if (paths.size() == 1)
        return AskYesNo(parent, Tr("Подтверждение удаления файла"),
                        Tr("Вы действительно хотите безвозвратно удалить %1?\n\n"
                           "Это действие нельзя отменить: объект не попадет в корзину.")
                            .arg(Quoted(paths.front())),
                        false);
    return AskYesNo(parent, Tr("Подтверждение удаления группы файлов"),
                    Tr("Вы действительно хотите безвозвратно удалить эти объекты (%1)?\n\n"
                       "Это действие нельзя отменить: объекты не попадут в корзину.")
                        .arg(paths.size()),
                    false);
}

bool ConfirmOpenMany(QWidget* parent, std::size_t count) {
    if (count <= kOpenWithoutAsking)
        return true;
    return AskYesNo(parent, Tr("Подтверждение открытия"),
                    Tr("Открыть %1 %2?").arg(count).arg(Tr(ObjectsWord(count))), false);
}

// A single refusal is told with its reason in the question itself. For several the question holds
// only names, and the reasons are left to the details text. The caller passes at least one
// refusal.
bool ConfirmPermanentDelete(QWidget* parent, const std::vector<FileOpFailure>& refused) {
    const QString title = Tr("Удаление без корзины");
    if (refused.size() == 1)
        return AskYesNo(
            parent, title,
            Tr("Не удается переместить %1 в корзину: %2.\n\nУдалить безвозвратно?")
                .arg(Quoted(refused.front().path), QString::fromStdString(refused.front().reason)),
            false, FailureDetails(refused));
    QStringList names;
    // With 12 refusals, ten names are listed and an ellipsis follows, while the count in the
    // question still says 12.
    for (std::size_t i = 0; i < refused.size() && i < kListedNames; ++i)
        names << Quoted(refused[i].path);
    if (refused.size() > kListedNames)
        names << QStringLiteral("…");
    // The number goes in before the names: a file name may itself contain "%1", which a later arg
    // call would take for a placeholder.
    return AskYesNo(parent, title,
                    Tr("Эти объекты (%1) не удается переместить в корзину:\n%2\n\n"
                       "Удалить их безвозвратно?")
                        .arg(refused.size())
                        .arg(names.join(QLatin1Char('\n'))),
                    false, FailureDetails(refused));
}

void ShowCommandError(QWidget* parent, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Warning, Tr("Ошибка"), text, QMessageBox::Ok, parent);
    MakeRoomForTitle(box);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

void DeleteWithConfirmation(QWidget* parent, const std::vector<std::string>& paths) {
    if (paths.empty() || !ConfirmDeleteForGood(parent, paths))
        return;
    // Failures are reported even if the user cancelled the run, as they concern items already
    // tried.
    const FileOpRun deleted = RunFileOperation(parent, Tr("Удаление…"), paths, DeleteOne);
    if (!deleted.failed.empty())
        ShowCommandError(parent, DescribeFailures("Не удалось удалить", deleted.failed),
                         FailureDetails(deleted.failed));
}

// Up to two questions and two runs. Declining the first question ends the command; declining the
// second still lets the folder refusals be reported.
void TrashWithConfirmation(QWidget* parent, const std::vector<std::string>& paths) {
    if (paths.empty() || !ConfirmTrash(parent, paths))
        return;
    const FileOpRun trashed =
        RunFileOperation(parent, Tr("Перемещение в корзину…"), paths, TrashOne);
    // After a cancel the user wants no more: the refused items simply stay.
    if (trashed.cancelled || trashed.failed.empty())
        return;
    // Deleting for good is offered only where it can work: a folder that refuses the trash
    // its entries refuses their deletion as well.
    std::vector<FileOpFailure> failed;
    // Each failure lands in exactly one of the two lists. Of three failures, one with a non-zero
    // folderRefuses goes to `failed` with its reason restated, and the other two are offered for
    // deletion.
    std::vector<FileOpFailure> offered;
    for (const FileOpFailure& failure : trashed.failed) {
        if (failure.folderRefuses != 0)
            failed.push_back(FolderRefusal(failure));
        else
            offered.push_back(failure);
    }
    // Items whose deletion the user declines are not added to `failed`: the question has already
    // told about them, so no error box repeats it.
    if (!offered.empty() && ConfirmPermanentDelete(parent, offered)) {
        std::vector<std::string> again;
        for (const FileOpFailure& failure : offered)
            again.push_back(failure.path);
        const FileOpRun deleted = RunFileOperation(parent, Tr("Удаление…"), again, DeleteOne);
        // Added behind the folder refusals, so that one box covers both kinds.
        failed.insert(failed.end(), deleted.failed.begin(), deleted.failed.end());
    }
    if (!failed.empty())
        ShowCommandError(parent, DescribeFailures("Не удалось удалить", failed),
                         FailureDetails(failed));
}
