// Saves pictures of the candidate panel and the folder view after a run on a small made-up
// pair of trees, for the README. Usage (under Xvfb): insight-shots <folder>
#include "FrameFixture.h"

#include "frame/ListInsight.h"
#include "lists/CandidatePanel.h"
#include "lists/FolderCoverageView.h"

#include <QCheckBox>
#include <QTreeWidget>

#include <clocale>

namespace {

void Save(QWidget& window, const QString& path) {
    // qWait keeps the event loop running, so pending layout and painting can finish before the
    // window is grabbed.
    QTest::qWait(300);
    window.grab().save(path);
}

// A photo archive and a USB stick that holds copies of part of it, some moved or changed.
void BuildTrees(const QString& archive, const QString& stick) {
    const qint64 t = 1690000000;
    const QByteArray photo(48 * 1024, 'p');
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg"}) {
        // The name is appended to the shared bytes, so the four photos have one size (49152 + 12
        // bytes) and differ only at their end. Each has an equal copy on the stick under another
        // folder.
        MakeFile(archive + QStringLiteral("/2023/Отпуск/") + QLatin1String(name), photo + name, t);
        MakeFile(stick + QStringLiteral("/DCIM/100CANON/") + QLatin1String(name), photo + name, t);
    }
    MakeFile(archive + QStringLiteral("/2023/Дача/IMG_0101.jpg"), photo + "0101", t);
    MakeFile(stick + QStringLiteral("/Разобрать/IMG_0101.jpg"), photo + "0101", t);
    // This photo has no copy on the stick, unlike IMG_0101, which only lies in another folder
    // there.
    MakeFile(archive + QStringLiteral("/2023/Дача/IMG_0102.jpg"), photo + "0102", t);
    MakeFile(archive + QStringLiteral("/Документы/отчёт.odt"), QByteArray(20000, 'a'), t);
    // Four files on the stick share this name, each relating differently to the archive's one:
    // here the bytes are equal but the time is an hour later.
    MakeFile(stick + QStringLiteral("/отчёт.odt"), QByteArray(20000, 'a'), t + 3600);
    // Shorter by 1000 bytes and a day older.
    MakeFile(stick + QStringLiteral("/старое/отчёт.odt"), QByteArray(19000, 'a'), t - 86400);
    // Size and time agree (19999 + 1 = 20000 bytes), and only the last byte differs, so content
    // alone tells the two apart.
    MakeFile(stick + QStringLiteral("/копия/отчёт.odt"), QByteArray(19999, 'a') + "b", t);
    // The only one of the four that agrees in content, size and time.
    MakeFile(stick + QStringLiteral("/backup/отчёт.odt"), QByteArray(20000, 'a'), t);
    MakeFile(archive + QStringLiteral("/Документы/смета.ods"), "смета", t);
    MakeFile(archive + QStringLiteral("/Сканы/паспорт.pdf"), "скан", t);
    MakeFile(archive + QStringLiteral("/Сканы/полис.pdf"), "скан 2", t);
    MakeFile(archive + QStringLiteral("/Документы/письмо.txt"), "письмо", t);
    MakeFile(stick + QStringLiteral("/письмо.txt"), "письмо", t);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Set after QApplication is constructed, because on Unix its constructor applies the
    // environment's locale and would override this one.
    std::setlocale(LC_TIME, "ru_RU.UTF-8");
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Declared after app, so the window and the temporary folder are destroyed while the
    // application object still exists.
    FrameFixture fixture;
    const QString archive = fixture.Path(QStringLiteral("Архив"));
    const QString stick = fixture.Path(QStringLiteral("Флешка"));
    BuildTrees(archive, stick);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    fixture.SetCriteria(true, true, true);
    fixture.SetFolders(archive, stick);
    if (!fixture.RunToEnd())
        return 1;
    frame->resize(1100, 720);
    fixture.Bar()->SetBottomPanelHeight(170);
    CFileListView* left = fixture.List(0);
    // Rows are found by name, so the picture does not depend on the list's order. The archive
    // holds a single file of this name.
    for (int row = 0; row < left->GetItemCount(); ++row) {
        if (left->RecordAt(row).name == "отчёт.odt")
            fixture.Select(0, row);
    }
    // Comes after the selection, so that the panel is refreshed for the chosen row before the
    // picture is taken.
    frame->GetInsight()->RefreshPanelNow();
    Save(*frame, out.filePath(QStringLiteral("candidate-panel.png")));
    // The same lists with the reason column shown, the candidate panel hidden.
    frame->OnCommand(Cmd::ReasonColumn);
    frame->OnCommand(Cmd::CandidatePanel);
    frame->resize(1500, 560);
    Save(*frame, out.filePath(QStringLiteral("reason-column.png")));
    // The size goes back, and the same two commands are sent a second time to undo the switch made
    // for the previous picture.
    frame->resize(1100, 720);
    frame->OnCommand(Cmd::ReasonColumn);
    frame->OnCommand(Cmd::CandidatePanel);

    fixture.SetMatchMode(false);
    // The second run looks for differences by content alone, so copies that differ only in time,
    // such as the one an hour later, no longer count as different.
    fixture.SetCriteria(true, false, false);
    if (!fixture.RunToEnd())
        return 1;
    frame->OnCommand(Cmd::FolderCoverage);
    CFolderCoverageView* view = frame->GetInsight()->FolderView();
    view->Tree()->expandAll();
    view->resize(620, 360);
    Save(*view, out.filePath(QStringLiteral("folder-view.png")));
    view->TopFoldersBox()->setChecked(true);
    // Expanded again after the box changes, so the picture does not rely on which branches that
    // change left open.
    view->Tree()->expandAll();
    Save(*view, out.filePath(QStringLiteral("folder-view-top.png")));
    view->TopFoldersBox()->setChecked(false);
    return 0;
}
