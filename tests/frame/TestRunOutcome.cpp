// How the window tells the end of a run that could not read everything, or failed: the
// message pane's count with ", не прочитано: N", one log line per unread entry, a box for a
// failed run; and the [Compare] Threads= setting handed to the engine at Start. The worker's
// procedure is replaced by one that posts chosen results and outcomes as the real one does;
// one end-to-end case uses the real engine on a tree with a FIFO.

#include "FrameFixture.h"

#include "engine/run/RunController.h"
#include "res/Strings.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace {

QString Found(int count) {
    return QString::fromUtf8(Str::FoundCount) + QString::number(count);
}

// Posts one left and one right result named "a" and "b", then `outcome`, then the end, then
// resets the engine: what CompareThreadProc does, with an outcome of the test's choosing.
struct ScriptedRun {
    RunOutcome outcome;
    unsigned threadsSeen = 12345;

    int operator()(CCompareEngine* engine, IResultTarget* target) {
        threadsSeen = engine->GetThreads();
        target->PostResult(kResultLeft, new FileRecord{"a", "", 1, "", 1700000000, 0, {}});
        target->PostResult(kResultRight, new FileRecord{"b", "sub/", 1, "", 1700000000, 0, {}});
        target->PostOutcome(outcome);
        target->PostResult(kResultEnd, nullptr);
        engine->Reset();
        return 0;
    }
};

std::shared_ptr<ScriptedRun> UseScript(CPXMainFrame* frame, RunOutcome outcome = {}) {
    auto script = std::make_shared<ScriptedRun>();
    script->outcome = std::move(outcome);
    frame->GetRunController().SetWorkerProc(
        [script](CCompareEngine* engine, IResultTarget* target) {
            return (*script)(engine, target);
        });
    return script;
}

// Closes every message box shown while it lives, counting them; nothing of it outlives the test.
class BoxWatch {
public:
    BoxWatch() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++m_nCount;
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_timer.start();
    }
    int Count() const { return m_nCount; }

private:
    QTimer m_timer;
    int m_nCount = 0;
};

} // namespace

class TestRunOutcome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unreadEntries_data();
    void unreadEntries();
    void failedRun_data();
    void failedRun();
    void nextRunStartsClean();
    void countsOutliveTheMenus();
    void threadsSetting_data();
    void threadsSetting();
    void realEngineNotesAFifo();
    void overlappingFoldersAreSaidInTheMessagePane();
};

void TestRunOutcome::unreadEntries_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("none") << QStringList() << QList<int>() << QStringList();
    QTest::newRow("one folder without rights")
        << QStringList{QStringLiteral("/t/c/locked/")} << QList<int>{EACCES}
        << QStringList{QStringLiteral("нет доступа")};
    QTest::newRow("three of several kinds")
        << QStringList{QStringLiteral("/t/c/fifo"), QStringLiteral("/t/s/bad block"),
                       QStringLiteral("/t/s/Имя: с двоеточием")}
        << QList<int>{0, EIO, ENOENT}
        << QStringList{QStringLiteral("не удалось прочитать"),
                       QStringLiteral("ошибка ввода-вывода"), QStringLiteral("не найдено")};
}

// The count gets ", не прочитано: N" when N entries could not be read; the log names each one,
// path last, between the results and the closing line; no box: the run itself completed.
void TestRunOutcome::unreadEntries() {
    QFETCH(QStringList, paths);
    QFETCH(QList<int>, errors);
    QFETCH(QStringList, reasons);
    FrameFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    CPXMainFrame* frame = fixture.Create();
    RunOutcome outcome;
    for (int i = 0; i < paths.size(); ++i)
        outcome.unread.push_back(UnreadEntry{QFile::encodeName(paths[i]).toStdString(), errors[i]});
    UseScript(frame, outcome);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    fixture.SetLog(fixture.Path(QStringLiteral("run.log")));
    BoxWatch boxes;
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(boxes.Count(), 0);

    QCOMPARE(frame->GetFoundCount(), 2);
    QString expected = Found(2);
    if (!paths.isEmpty())
        expected += QString::fromUtf8(", не прочитано: ") + QString::number(paths.size());
    QCOMPARE(frame->GetStatusText(), expected);

    const QStringList lines = ReadLines(fixture.Path(QStringLiteral("run.log")));
    QVERIFY(lines.size() >= 7);
    QCOMPARE(lines.last(), QString::fromUtf8("Конец сравнения"));
    QCOMPARE(lines.size(), 7 + int(paths.size()));
    QVERIFY(lines[4].endsWith(QStringLiteral("\t") + fixture.Path(QStringLiteral("c/a"))));
    QVERIFY(lines[5].endsWith(QStringLiteral("\t") + fixture.Path(QStringLiteral("s/sub/b"))));
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(lines[6 + i],
                 QString::fromUtf8("Не прочитано (%1): %2").arg(reasons[i], paths[i]));
}

void TestRunOutcome::failedRun_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    QTest::newRow("out of memory") << int(RunFailure::OutOfMemory) << QString()
                                   << QString::fromUtf8("Сравнение прервано: недостаточно памяти.");
    QTest::newRow("other, with its text")
        << int(RunFailure::Other) << QStringLiteral("vector::reserve")
        << QString::fromUtf8("Сравнение прервано: внутренняя ошибка (vector::reserve).");
    QTest::newRow("other, without text")
        << int(RunFailure::Other) << QString()
        << QString::fromUtf8("Сравнение прервано: внутренняя ошибка.");
}

// A failed run brings a box like the other run messages (the window's title, warning icon, one
// OK) saying why; the pane and the log say it too, so the partial lists do not pass for the
// whole answer. The window is ready for the next run afterwards.
void TestRunOutcome::failedRun() {
    QFETCH(int, failure);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    FrameFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    CPXMainFrame* frame = fixture.Create();
    RunOutcome outcome;
    outcome.failure = static_cast<RunFailure>(failure);
    outcome.detail = detail.toStdString();
    outcome.unread.push_back(UnreadEntry{"/t/x", EACCES});
    UseScript(frame, outcome);
    fixture.SetMatchMode(false);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    fixture.SetLog(fixture.Path(QStringLiteral("failed.log")));
    SeenBox box;
    CloseNextBox(&box);
    QVERIFY(fixture.RunToEnd());
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QString::fromUtf8("Сравнение папок на различие"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QVERIFY(frame->GetStatusText().startsWith(text));
    QVERIFY(frame->GetStatusText() != Found(2));
    QCOMPARE(fixture.List(0)->GetItemCount() + fixture.List(1)->GetItemCount(), 2);
    const QStringList lines = ReadLines(fixture.Path(QStringLiteral("failed.log")));
    QCOMPARE(lines.value(lines.size() - 3), QString::fromUtf8("Не прочитано (нет доступа): /t/x"));
    QCOMPARE(lines.value(lines.size() - 2), text);
    QCOMPARE(lines.value(lines.size() - 1), QString::fromUtf8("Конец сравнения"));
    QVERIFY(frame->IsCommandEnabled(Cmd::Start));
    QVERIFY(fixture.Folders()->GetCheckFolderCombo()->isEnabled());
}

// What one run could not read, or its failure, is not carried into the next run's texts.
void TestRunOutcome::nextRunStartsClean() {
    FrameFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    CPXMainFrame* frame = fixture.Create();
    RunOutcome outcome;
    outcome.failure = RunFailure::OutOfMemory;
    outcome.unread.push_back(UnreadEntry{"/t/x", EIO});
    UseScript(frame, outcome);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    SeenBox box;
    CloseNextBox(&box);
    QVERIFY(fixture.RunToEnd());
    QTRY_VERIFY(box.seen);

    frame->GetRunController().SetWorkerProc({});
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(frame->GetStatusText(), Found(0));
}

void TestRunOutcome::threadsSetting_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<uint>("threads");
    QTest::newRow("not set") << QString() << 0u;
    QTest::newRow("four") << QStringLiteral("4") << 4u;
    QTest::newRow("zero") << QStringLiteral("0") << 0u;
    QTest::newRow("negative") << QStringLiteral("-3") << 0u;
    QTest::newRow("not a number") << QStringLiteral("many") << 0u;
    QTest::newRow("leading digits") << QStringLiteral("2 threads") << 2u;
}

// Start reads [Compare] Threads= from the INI file and hands it to the engine before the worker
// starts; negative and unreadable values mean the engine's own choice (0).
void TestRunOutcome::threadsSetting() {
    QFETCH(QString, value);
    QFETCH(uint, threads);
    FrameFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    CPXMainFrame* frame = fixture.Create();
    if (!value.isEmpty())
        QVERIFY(WriteProfileString("Compare", "Threads", value.toStdString()));
    const auto script = UseScript(frame);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(script->threadsSeen, threads);
}

// Opening and closing a menu puts the idle text into the message pane; the run's counts, the
// unread one included, stay in the status bar's permanent pane until the next Start or Reset.
void TestRunOutcome::countsOutliveTheMenus() {
    FrameFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    CPXMainFrame* frame = fixture.Create();
    auto* pane = frame->GetStatusBar()->findChild<QLabel*>(QStringLiteral("runCountsPane"));
    QVERIFY(pane != nullptr);
    RunOutcome outcome;
    outcome.unread = {UnreadEntry{"/t/c/fifo", 0}, UnreadEntry{"/t/s/locked/", EACCES}};
    auto script = UseScript(frame, outcome);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    QVERIFY(fixture.RunToEnd());
    const QString counts = Found(2) + QString::fromUtf8(", не прочитано: 2");
    QCOMPARE(frame->GetStatusText(), counts);
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->text(), counts);

    for (QAction* top : frame->menuBar()->actions()) {
        QTest::mouseClick(frame->menuBar(), Qt::LeftButton, Qt::NoModifier,
                          frame->menuBar()->actionGeometry(top).center());
        QTRY_VERIFY(top->menu()->isVisible());
        QTest::keyClick(top->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!top->menu()->isVisible());
        QCOMPARE(frame->GetStatusText(), QString::fromUtf8(Str::IdleText));
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->text(), counts);
        QCOMPARE(frame->GetRunCountsText(), counts);
    }

    // A run without unread entries shows its own count; the pane is empty while it runs.
    script->outcome = RunOutcome{};
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    const bool hiddenDuringRun = frame->GetRunCountsText().isEmpty() && pane->isHidden();
    QVERIFY(fixture.WaitForEnd());
    QVERIFY(hiddenDuringRun);
    QCOMPARE(pane->text(), Found(2));
    QVERIFY(pane->isVisible());

    QTest::mouseClick(fixture.Button(Cmd::Reset), Qt::LeftButton);
    QVERIFY(pane->isHidden());
    QCOMPARE(frame->GetRunCountsText(), QString());
}

// End to end with the real engine: a FIFO on both sides, compared by content, cannot be read.
// Active once the engine notes such entries itself (a controller run on the same tree says
// whether it does); the window then shows their number and logs them.
void TestRunOutcome::realEngineNotesAFifo() {
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("c/same.txt")), "1");
    MakeFile(fixture.Path(QStringLiteral("s/same.txt")), "1");
    for (const char* side : {"c/pipe", "s/pipe"})
        QVERIFY(::mkfifo(QFile::encodeName(fixture.Path(QString::fromLatin1(side))).constData(),
                         0644) == 0);

    CCompareEngine engine;
    std::size_t noted = 0;
    {
        CRunController probe(engine);
        QVERIFY(probe.Reset());
        engine.Configure(true, true, false, false, true, "*.*",
                         QFile::encodeName(fixture.Path(QStringLiteral("c"))).toStdString(),
                         QFile::encodeName(fixture.Path(QStringLiteral("s"))).toStdString(), {});
        QVERIFY(probe.Start());
        std::vector<ResultItem> batch;
        while (batch.empty() || batch.back().wParam != kResultEnd)
            probe.WaitTakeAllFor(std::chrono::milliseconds(100), batch);
        noted = probe.EndRun().unread.size();
    }
    if (noted == 0)
        QSKIP("the engine does not note unreadable entries yet");

    CPXMainFrame* frame = fixture.Create();
    fixture.SetCriteria(true, false, false);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    fixture.SetLog(fixture.Path(QStringLiteral("fifo.log")));
    QVERIFY(fixture.RunToEnd());
    QVERIFY2(frame->GetStatusText().endsWith(QString::fromUtf8(", не прочитано: ") +
                                             QString::number(noted)),
             qPrintable(frame->GetStatusText()));
    int logged = 0;
    for (const QString& line : ReadLines(fixture.Path(QStringLiteral("fifo.log"))))
        logged += line.startsWith(QString::fromUtf8("Не прочитано (")) &&
                          line.contains(QStringLiteral("pipe"))
                      ? 1
                      : 0;
    QVERIFY(logged >= 1);
    QCOMPARE(logged, int(noted));
}

// Folders that overlap are allowed; the message pane says so before the run's count, and a
// file found in both is never its own copy.
void TestRunOutcome::overlappingFoldersAreSaidInTheMessagePane() {
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("a/b/only.txt")), "1");
    MakeFile(fixture.Path(QStringLiteral("other/x.txt")), "1");
    CPXMainFrame* frame = fixture.Create();
    fixture.SetCriteria(true, true, true);
    struct Case {
        const char* check;
        const char* search;
        const char* warning; // null: none
        int found;
    };
    const Case cases[] = {
        {"a", "a/b", Str::SearchInsideCheck, 0},
        {"a/b", "a", Str::CheckInsideSearch, 0},
        {"a", "a", Str::RootsSame, 0},
        {"a", "other", nullptr, 0},
    };
    for (const Case& c : cases) {
        fixture.SetFolders(fixture.Path(QString::fromLatin1(c.check)),
                           fixture.Path(QString::fromLatin1(c.search)));
        QVERIFY(fixture.RunToEnd());
        const QString expected =
            (c.warning != nullptr ? QString::fromUtf8(c.warning) + QLatin1Char(' ') : QString()) +
            Found(c.found);
        QCOMPARE(frame->GetStatusText(), expected);
    }
}

QTEST_MAIN(TestRunOutcome)
#include "TestRunOutcome.moc"
