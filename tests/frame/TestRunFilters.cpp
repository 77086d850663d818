// Several masks in the mask field and the [Compare] options of the settings file, through runs
// from the window.

#include "FrameFixture.h"

#include "res/Strings.h"

#include <QStatusBar>

namespace {

QStringList Names(const CFileListView* list)
{
    QStringList names;
    for (int row = 0; row < list->GetItemCount(); ++row)
        names << QString::fromStdString(list->RecordAt(row).name);
    names.sort();
    return names;
}

void WriteIni(const QString& path, const QByteArray& text)
{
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

void TestRunFilters::masksExclusionsAndToleranceReachTheRun()
{
    FrameFixture fixture;
    const qint64 t = 1700000000;
    const QString check = fixture.Path("c");
    const QString search = fixture.Path("s");
    for (const QString& root : {check, search}) {
        MakeFile(root + "/keep.c", "k", t);
        MakeFile(root + "/keep.h", "h", t);
        MakeFile(root + "/skip/inner.c", "i", t);
        MakeFile(root + "/deep/skip/inner.c", "i", t);
        MakeFile(root + "/obj.o", "o", t);
        MakeFile(root + "/notes.txt", "n", t);
    }
    MakeFile(check + "/fat.c", "f", t);
    MakeFile(search + "/fat.c", "f", t + 2);          // inside the window
    MakeFile(check + "/dst.c", "d", t);
    MakeFile(search + "/dst.c", "d", t + 3600 - 2);  // an hour, give or take the window
    MakeFile(check + "/far.c", "x", t);
    MakeFile(search + "/far.c", "x", t + 3);          // outside
    WriteIni(fixture.IniPath(), "[Compare]\nExclude=skip; *.o\nTimeWindow=2\nIgnoreHour=1\n");

    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    fixture.SetCriteria(true, true, true);
    fixture.SetFolders(check, search, true, QStringLiteral("*.c;*.h;*.o"));
    QVERIFY(fixture.RunToEnd());
    const QStringList expected = {"dst.c", "fat.c", "keep.c", "keep.h"};
    QCOMPARE(Names(fixture.List(0)), expected);
    QCOMPARE(Names(fixture.List(1)), expected);
    QCOMPARE(frame->GetFoundCount(), 8);

    // Without the settings the same run is exact again and enters every folder.
    WriteIni(fixture.IniPath(), "[Compare]\n");
    QVERIFY(fixture.RunToEnd());
    const QStringList exact = {"inner.c", "inner.c", "keep.c", "keep.h", "obj.o"};
    QCOMPARE(Names(fixture.List(0)), exact);
}

void TestRunFilters::aBadSettingStopsStart_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("shown");
    QTest::newRow("window") << QByteArray("[Compare]\nTimeWindow=2s\n") << "[Compare] TimeWindow=2s";
    QTest::newRow("hour") << QByteArray("[Compare]\nIgnoreHour=yes\n") << "[Compare] IgnoreHour=yes";
    QTest::newRow("exclude") << QByteArray("[Compare]\nExclude=.git;/\n") << "[Compare] Exclude=.git;/";
    QTest::newRow("renamed") << QByteArray("[Compare]\nFindRenamed=on\n") << "[Compare] FindRenamed=on";
}

// The box names the file, the key and its value; nothing of the run starts.
void TestRunFilters::aBadSettingStopsStart()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, shown);
    FrameFixture fixture;
    QDir().mkpath(fixture.Path("c"));
    QDir().mkpath(fixture.Path("s"));
    WriteIni(fixture.IniPath(), ini);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(fixture.Path("c"), fixture.Path("s"));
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
