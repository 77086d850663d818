// Several masks in the mask field and the [Compare] options of the settings file, through runs
// from the window.

#include "FrameFixture.h"

#include "lists/FileListModel.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

#include <QStatusBar>

namespace {

// Runs whole comparisons through the main window and checks what reaches the user: the names in
// the two result lists, the reason column, the status texts, or a warning box. Files or folders go
// on disk first, then the frame is created, folders are set and Start is pressed or the run is
// driven to its end. Settings change between runs of the same window, through the INI file or menu
// actions, so a later run has to pick up the new values. Names are compared sorted, with
// duplicates kept, so row order does not matter but the number of entries does.
QStringList Names(const CFileListView* list) {
    QStringList names;
    for (int row = 0; row < list->GetItemCount(); ++row)
        names << QString::fromStdString(list->RecordAt(row).name);
    names.sort();
    return names;
}

// WriteOnly truncates, so a second call replaces the whole file and drops keys written earlier.
// QVERIFY returns only from this helper: if the open fails, the test is marked failed but its
// caller still carries on.
void WriteIni(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestRunFilters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void masksExclusionsAndToleranceReachTheRun();
    // QtTest does not run this slot as a test; it calls it to get the rows for the slot of the
    // same name without "_data".
    void aBadSettingStopsStart_data();
    void aBadSettingStopsStart();
    void reasonColumnAndFilesOnly();
};

void TestRunFilters::masksExclusionsAndToleranceReachTheRun() {
    FrameFixture fixture;
    // A fixed time makes both copies of a file equal to the second, so the offsets added below are
    // the only differences in date.
    const qint64 t = 1700000000;
    const QString check = fixture.Path(QStringLiteral("c"));
    const QString search = fixture.Path(QStringLiteral("s"));
    // Both trees get the same six files, so a name missing from the lists was dropped by the mask
    // or by Exclude, not for want of a partner. The skip folder occurs at the top and one level
    // down, to show that an excluded name counts at both depths.
    for (const QString& root : {check, search}) {
        MakeFile(root + QStringLiteral("/keep.c"), "k", t);
        MakeFile(root + QStringLiteral("/keep.h"), "h", t);
        MakeFile(root + QStringLiteral("/skip/inner.c"), "i", t);
        MakeFile(root + QStringLiteral("/deep/skip/inner.c"), "i", t);
        MakeFile(root + QStringLiteral("/obj.o"), "o", t);
        MakeFile(root + QStringLiteral("/notes.txt"), "n", t);
    }
    MakeFile(check + QStringLiteral("/fat.c"), "f", t);
    MakeFile(search + QStringLiteral("/fat.c"), "f", t + 2); // inside the window
    MakeFile(check + QStringLiteral("/dst.c"), "d", t);
    // The difference is 3598 seconds, which is 2 short of an hour and so just within TimeWindow=2
    // once IgnoreHour=1 allows the hour.
    MakeFile(search + QStringLiteral("/dst.c"), "d",
             t + 3600 - 2); // an hour, give or take the window
    MakeFile(check + QStringLiteral("/far.c"), "x", t);
    MakeFile(search + QStringLiteral("/far.c"), "x", t + 3); // outside
    // obj.o passes the mask "*.o" set below, so its absence shows that Exclude overrides the mask.
    // The space after the semicolon must not become part of the second pattern.
    WriteIni(fixture.IniPath(), "[Compare]\nExclude=skip; *.o\nTimeWindow=2\nIgnoreHour=1\n");

    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    fixture.SetCriteria(true, true, true);
    fixture.SetFolders(check, search, true, QStringLiteral("*.c;*.h;*.o"));
    QVERIFY(fixture.RunToEnd());
    const QStringList expected = {QStringLiteral("dst.c"), QStringLiteral("fat.c"),
                                  QStringLiteral("keep.c"), QStringLiteral("keep.h")};
    QCOMPARE(Names(fixture.List(0)), expected);
    QCOMPARE(Names(fixture.List(1)), expected);
    // The count covers both lists: four names on each side.
    QCOMPARE(frame->GetFoundCount(), 8);

    // Without the settings the same run is exact again and enters every folder.
    WriteIni(fixture.IniPath(), "[Compare]\n");
    // The same window runs again, so the settings have to be read anew at this start. fat.c and
    // dst.c now drop out with their 2 and 3598 second differences, obj.o returns, and inner.c
    // appears twice, once for each skip folder.
    QVERIFY(fixture.RunToEnd());
    const QStringList exact = {QStringLiteral("inner.c"), QStringLiteral("inner.c"),
                               QStringLiteral("keep.c"), QStringLiteral("keep.h"),
                               QStringLiteral("obj.o")};
    QCOMPARE(Names(fixture.List(0)), exact);
}

// Each result shows why it is listed once "Вид → Столбец «Причина»" shows the column; "Вид →
// Только файлы" is kept in the settings file and leaves the folder entries out of the next run.
void TestRunFilters::reasonColumnAndFilesOnly() {
    FrameFixture fixture;
    const qint64 t = 1700000000;
    const QString check = fixture.Path(QStringLiteral("c"));
    const QString search = fixture.Path(QStringLiteral("s"));
    MakeFile(check + QStringLiteral("/same.txt"), "s", t);
    MakeFile(search + QStringLiteral("/same.txt"), "s", t);
    // Same content and date under different folders: a match that has to be told apart from
    // same.txt by its reason.
    MakeFile(check + QStringLiteral("/old/moved.txt"), "m", t);
    MakeFile(search + QStringLiteral("/new/moved.txt"), "m", t);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    // By content alone, so that folders of one name match whatever their dates.
    fixture.SetCriteria(true, false, false);
    fixture.SetFolders(check, search, true, QStringLiteral("*.*"));
    QVERIFY(fixture.RunToEnd());
    CFileListView* left = fixture.List(0);
    QVERIFY(!left->IsReasonShown());
    frame->UpdateCommandUI();
    QAction* reason = frame->GetCommandAction(Cmd::ReasonColumn);
    QVERIFY(reason->isEnabled());
    reason->trigger();
    QVERIFY(left->IsReasonShown());
    QVERIFY(fixture.List(1)->IsReasonShown());
    QVERIFY(reason->isChecked());
    QMap<QString, QString> reasons;
    for (int row = 0; row < left->GetItemCount(); ++row)
        reasons[QString::fromStdString(left->RecordAt(row).name)] =
            left->model()->ItemText(row, CFileListModel::ColumnReason);
    QCOMPARE(reasons.value(QStringLiteral("same.txt")), QString::fromUtf8("совпадает"));
    QCOMPARE(reasons.value(QStringLiteral("moved.txt")), QString::fromUtf8("в другой папке"));

    QAction* filesOnly = frame->GetCommandAction(Cmd::FilesOnly);
    QVERIFY(!filesOnly->isChecked());
    filesOnly->trigger();
    QVERIFY(filesOnly->isChecked());
    // The default of -1 differs from both stored values, so a key that was never written fails
    // here instead of passing for 0 or 1.
    QCOMPARE(GetProfileInt("Compare", "FilesOnly", -1), 1);
    // sub exists on both sides and would be listed itself. With the option on, only x inside it
    // may appear, which shows that folders are still entered.
    MakeFile(check + QStringLiteral("/sub/x"), "x", t);
    MakeFile(search + QStringLiteral("/sub/x"), "x", t);
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(Names(fixture.List(0)),
             (QStringList{QStringLiteral("moved.txt"), QStringLiteral("same.txt"),
                          QStringLiteral("x")}));
    filesOnly->trigger();
    QCOMPARE(GetProfileInt("Compare", "FilesOnly", -1), 0);
    QVERIFY(fixture.RunToEnd());
    QVERIFY(Names(fixture.List(0)).contains(QStringLiteral("sub")));
    QVERIFY(!frame->GetStatusText().contains(QString::fromUtf8("по другому пути")));

    // The other mode lists neither copy of moved.txt, and says so under the lists.
    fixture.SetMatchMode(false);
    QVERIFY(fixture.RunToEnd());
    QVERIFY(!Names(fixture.List(0)).contains(QStringLiteral("moved.txt")));
    // The 2 counts both copies of moved.txt, one from each tree.
    QVERIFY2(frame->GetStatusText().endsWith(
                 QString::fromUtf8(", совпали только с файлом по другому пути: 2")),
             qPrintable(frame->GetStatusText()));
    QVERIFY2(frame->GetRunCountsText().endsWith(QString::fromUtf8(", по другому пути: 2")),
             qPrintable(frame->GetRunCountsText()));
}

void TestRunFilters::aBadSettingStopsStart_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("shown");
    // The whole value must be a number: the leading 2 does not rescue "2s". QtTest turns the plain
    // literal into a QString, which is what the "shown" column requires.
    QTest::newRow("window") << QByteArray("[Compare]\nTimeWindow=2s\n")
                            << "[Compare] TimeWindow=2s";
    QTest::newRow("hour") << QByteArray("[Compare]\nIgnoreHour=yes\n")
                          << "[Compare] IgnoreHour=yes";
    QTest::newRow("exclude") << QByteArray("[Compare]\nExclude=.git;/\n")
                             << "[Compare] Exclude=.git;/";
    QTest::newRow("renamed") << QByteArray("[Compare]\nFindRenamed=on\n")
                             << "[Compare] FindRenamed=on";
}

// The box names the file, the key and its value; nothing of the run starts.
void TestRunFilters::aBadSettingStopsStart() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, shown);
    FrameFixture fixture;
    // Both folders exist, so the box cannot be about a missing folder.
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    WriteIni(fixture.IniPath(), ini);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    SeenBox box;
    // This has to be armed before the click: the box is modal, and the click does not return until
    // something closes it.
    CloseNextBox(&box);
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, frame->windowTitle());
    QVERIFY2(box.text.contains(shown), qPrintable(box.text));
    QVERIFY2(box.text.contains(fixture.IniPath()), qPrintable(box.text));
    // The refused start leaves the window as it was, with Start enabled for another try.
    QVERIFY(frame->GetStatusBar()->isHidden());
    QVERIFY(!frame->IsWorkerActive());
    QVERIFY(frame->IsCommandEnabled(Cmd::Start));
}

// The class is declared in a .cpp file, so its moc output has to be included here for the slots to
// be found.
QTEST_MAIN(TestRunFilters)
#include "TestRunFilters.moc"
