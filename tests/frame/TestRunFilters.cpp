// Several masks in the mask field and the [Compare] options of the settings file, through runs
// from the window.

#include "FrameFixture.h"

#include "res/Strings.h"

#include <QStatusBar>

namespace {

QStringList Names(const CFileListView* list) {
    QStringList names;
    for (int row = 0; row < list->GetItemCount(); ++row)
        names << QString::fromStdString(list->RecordAt(row).name);
    names.sort();
    return names;
}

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
    void aBadSettingStopsStart_data();
    void aBadSettingStopsStart();
};

void TestRunFilters::masksExclusionsAndToleranceReachTheRun() {
    FrameFixture fixture;
    const qint64 t = 1700000000;
    const QString check = fixture.Path(QStringLiteral("c"));
    const QString search = fixture.Path(QStringLiteral("s"));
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
    MakeFile(search + QStringLiteral("/dst.c"), "d",
             t + 3600 - 2); // an hour, give or take the window
    MakeFile(check + QStringLiteral("/far.c"), "x", t);
    MakeFile(search + QStringLiteral("/far.c"), "x", t + 3); // outside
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
    QCOMPARE(frame->GetFoundCount(), 8);

    // Without the settings the same run is exact again and enters every folder.
    WriteIni(fixture.IniPath(), "[Compare]\n");
    QVERIFY(fixture.RunToEnd());
    const QStringList exact = {QStringLiteral("inner.c"), QStringLiteral("inner.c"),
                               QStringLiteral("keep.c"), QStringLiteral("keep.h"),
                               QStringLiteral("obj.o")};
    QCOMPARE(Names(fixture.List(0)), exact);
}

void TestRunFilters::aBadSettingStopsStart_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("shown");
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
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    WriteIni(fixture.IniPath(), ini);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    SeenBox box;
    CloseNextBox(&box);
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, frame->windowTitle());
    QVERIFY2(box.text.contains(shown), qPrintable(box.text));
    QVERIFY2(box.text.contains(fixture.IniPath()), qPrintable(box.text));
    QVERIFY(frame->GetStatusBar()->isHidden());
    QVERIFY(!frame->IsWorkerActive());
    QVERIFY(frame->IsCommandEnabled(Cmd::Start));
}

QTEST_MAIN(TestRunFilters)
#include "TestRunFilters.moc"
