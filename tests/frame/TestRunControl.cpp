// Comparison runs from the window: Start's checks and their message boxes, runs in both modes,
// Stop while scanning and while results are still coming, the keyboard and the mouse answered
// while many results are shown, Reset, the results log's blocks, closing during a run, and
// Compare with an external program.

#include "FrameFixture.h"
#include "tests/engine/DeepFolders.h"

#include "engine/run/RunController.h"
#include "frame/ContentProgressPane.h"
#include "res/Strings.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// A path the log quotes (it holds a quote or a line break) starts with the quote.
int CountPrefix(const QStringList& lines, const QString& prefix) {
    int count = 0;
    for (const QString& line : lines)
        count += line.startsWith(prefix) || line.startsWith(QLatin1Char('\'') + prefix) ? 1 : 0;
    return count;
}

// Log lines of results: "HH:MM:SS<tab>path".
QStringList ResultLines(const QStringList& lines) {
    QStringList results;
    for (const QString& line : lines) {
        if (line.size() > 9 && line[2] == QLatin1Char(':') && line[5] == QLatin1Char(':') &&
            line[8] == QLatin1Char('\t'))
            results << line.mid(9);
    }
    return results;
}

QString Found(int count) {
    return QString::fromUtf8(Str::FoundCount) + QString::number(count);
}

// Notes how many results the window had shown when an event of `type` first reached `watched`
// (-1 while none has); the event goes on as usual.
class FirstEventWatch : public QObject {
public:
    FirstEventWatch(QObject* watched, QEvent::Type type, const CPXMainFrame* frame)
        : m_type(type), m_pFrame(frame) {
        watched->installEventFilter(this);
    }
    int FoundWhenSeen() const { return m_nFound; }
    bool RunBusyWhenSeen() const { return m_bBusy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == m_type && m_nFound < 0) {
            m_nFound = m_pFrame->GetFoundCount();
            m_bBusy = !m_pFrame->IsRunIdle();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    const CPXMainFrame* m_pFrame;
    int m_nFound = -1;
    bool m_bBusy = false;
};

} // namespace

class TestRunControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startChecks_data();
    void startChecks();
    void runsReachTheRightLists_data();
    void runsReachTheRightLists();
    void emptyFoldersFindNothing();
    void focusMovesToStopThenToStart();
    void disabledKeysDoNothing();
    void progressTextWhileScanning();
    void progressByBytesWhileComparing();
    void stopWhileScanning();
    void stopWhileResultsArrive();
    void inputAnsweredWhileResultsAreShown();
    void countSaidDuringAPause();
    void resetRestoresDefaults();
    void logBlocksAcrossRuns();
    void closingDuringARun();
    void compareStartsTheProgram_data();
    void compareStartsTheProgram();
    void compareHandsOverNamesAsBytes();
    void compareReportsAFailedStart();
    void compareRefusesPathsTooDeepForAProgram();
    void compareNeedsAUsableProgram();

private:
    // A pair of trees with many equal names: every name is reported on both sides in match
    // mode without criteria.
    QTemporaryDir m_big;
    int m_nBigNames = 6000;
    int m_nBigFolders = 60;
    int m_nBigTotal = 2 * (6000 + 60); // files and folders, both sides
};

void TestRunControl::initTestCase() {
    QVERIFY(m_big.isValid());
    for (const char* side : {"c", "s"}) {
        for (int i = 0; i < m_nBigNames; ++i) {
            const QString path = m_big.filePath(QStringLiteral("%1/d%2/f%3.dat")
                                                    .arg(QLatin1String(side))
                                                    .arg(i % m_nBigFolders)
                                                    .arg(i));
            MakeFile(path, QByteArray());
        }
        // Equal folder times, so that the folders pair up by date as well.
        const timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
        for (int i = 0; i < m_nBigFolders; ++i)
            ::utimes(QFile::encodeName(
                         m_big.filePath(QStringLiteral("%1/d%2").arg(QLatin1String(side)).arg(i)))
                         .constData(),
                     times);
    }
}

void TestRunControl::startChecks_data() {
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    const QString empty;
    const QString here = QStringLiteral("@/c");
    const QString there = QStringLiteral("@/s");
    const QString noFolder = QString::fromUtf8(Str::NoFolderGiven);
    const QString missing = QString::fromUtf8(Str::FolderMissing);
    QTest::newRow("both empty") << empty << empty << empty << noFolder << Ctl::CheckFolder;
    QTest::newRow("search empty") << here << empty << empty << noFolder << Ctl::SearchFolder;
    QTest::newRow("check empty") << empty << there << empty << noFolder << Ctl::CheckFolder;
    QTest::newRow("check missing")
        << QStringLiteral("@/gone") << there << empty
        << QString(missing).replace(QStringLiteral("%s"), QStringLiteral("@/gone/"))
        << Ctl::CheckFolder;
    QTest::newRow("search missing")
        << here << QStringLiteral("@/gone/") << empty
        << QString(missing).replace(QStringLiteral("%s"), QStringLiteral("@/gone/"))
        << Ctl::SearchFolder;
    QTest::newRow("check is a file")
        << QStringLiteral("@/c/file") << there << empty
        << QString(missing).replace(QStringLiteral("%s"), QStringLiteral("@/c/file/"))
        << Ctl::CheckFolder;
    QTest::newRow("log folder missing")
        << here << there << QStringLiteral("@/nolog/run.log")
        << QString(missing).replace(QStringLiteral("%s"), QStringLiteral("@/nolog/"))
        << Ctl::LogFileName;
    // A log that is not a regular file would block the open (a FIFO without a reader) or write
    // into something else: Start refuses it like a missing log folder.
    const QString notAFile = QString::fromUtf8(Str::LogNotAFile);
    for (const char* name : {"@/fifo", "@/s", "@/s/", "/dev/null"})
        QTest::addRow("log is %s", name)
            << here << there << QString::fromUtf8(name)
            << QString(notAFile).replace(QStringLiteral("%s"), QString::fromUtf8(name))
            << Ctl::LogFileName;
}

// Each failed check shows its box (the window's current title, warning icon, one OK), brings
// its page to the top and focuses its field; nothing of the run starts, but the settings are
// saved.
void TestRunControl::startChecks() {
    QFETCH(QString, check);
    QFETCH(QString, search);
    QFETCH(QString, log);
    QFETCH(QString, message);
    QFETCH(int, focus);
    FrameFixture fixture;
    const QString root = fixture.Path(QStringLiteral("t"));
    MakeFile(root + QStringLiteral("/c/file"), "x");
    QDir().mkpath(root + QStringLiteral("/s"));
    QVERIFY(::mkfifo(QFile::encodeName(root + QStringLiteral("/fifo")).constData(), 0600) == 0);
    const auto expand = [&root](QString text) { return text.replace(QLatin1Char('@'), root); };

    CPXMainFrame* frame = fixture.Create();
    QVERIFY(fixture.Active());
    fixture.SetMatchMode(false);
    fixture.SetFolders(expand(check), expand(search));
    fixture.SetLog(expand(log));
    const bool onOptions = focus == Ctl::LogFileName;
    QWidget* otherPage = onOptions ? static_cast<QWidget*>(fixture.Folders()) : fixture.Options();
    fixture.Bar()->GetSheet()->SetActivePage(otherPage);

    SeenBox box;
    CloseNextBox(&box);
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, expand(message));
    QCOMPARE(box.title, QString::fromUtf8("Сравнение папок на различие"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QWidget* page = onOptions ? static_cast<QWidget*>(fixture.Options()) : fixture.Folders();
    QCOMPARE(fixture.Bar()->GetSheet()->currentWidget(), page);
    QWidget* field = page->findChild<QWidget*>(QString::number(focus));
    QVERIFY(field != nullptr);
    // Offscreen, nothing gives the window back its activation after the box: activate it.
    frame->activateWindow();
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(frame->GetStatusBar()->isHidden());
    QVERIFY(!frame->IsWorkerActive());
    QVERIFY(frame->IsCommandEnabled(Cmd::Start));
    QCOMPARE(GetProfileInt("Compare files", "FindEqual", -1), 0);
}

void TestRunControl::runsReachTheRightLists_data() {
    QTest::addColumn<bool>("match");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::newRow("match") << true << true
                           << QStringList{QStringLiteral("same.txt"), QStringLiteral("deep.txt")}
                           << QStringList{QStringLiteral("same.txt"),
                                          QStringLiteral("x/y/deep.txt")};
    QTest::newRow("match, top folder only")
        << true << false << QStringList{QStringLiteral("same.txt")}
        << QStringList{QStringLiteral("same.txt")};
    QTest::newRow("differ, top folder only")
        << false << false
        << QStringList{QStringLiteral("diff.txt"), QStringLiteral("deep.txt"),
                       QStringLiteral("only left.txt")}
        << QStringList{QStringLiteral("diff.txt"), QStringLiteral("only 'right'.txt"),
                       QStringLiteral("x")}; // a folder only on the right
}

// Results land in the list of their side with their root in front, are counted, and are
// logged in the order shown.
void TestRunControl::runsReachTheRightLists() {
    QFETCH(bool, match);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    FrameFixture fixture;
    const QString check = fixture.Path(QStringLiteral("tree a/check"));
    const QString search = fixture.Path(QStringLiteral("tree b/search"));
    MakeFile(check + QStringLiteral("/same.txt"), "same");
    MakeFile(search + QStringLiteral("/same.txt"), "same");
    MakeFile(check + QStringLiteral("/diff.txt"), "left");
    MakeFile(search + QStringLiteral("/diff.txt"), "right!");
    MakeFile(check + QStringLiteral("/deep.txt"), "deep");
    MakeFile(search + QStringLiteral("/x/y/deep.txt"), "deep");
    MakeFile(check + QStringLiteral("/only left.txt"), "l");
    MakeFile(search + QStringLiteral("/only 'right'.txt"), "r");
    ::utimes(QFile::encodeName(search + QStringLiteral("/x/y")).constData(), nullptr);

    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(match);
    fixture.SetFolders(check, search, subfolders);
    fixture.SetLog(fixture.Path(QStringLiteral("run.log")));
    QVERIFY(fixture.RunToEnd());

    const auto relative = [](const CFileListView* list, const QString& root) {
        QStringList paths;
        for (int row = 0; row < list->GetItemCount(); ++row)
            paths << QFile::decodeName(QByteArray::fromStdString(list->GetItemPath(row)))
                         .mid(root.size() + 1);
        paths.sort();
        return paths;
    };
    left.sort();
    right.sort();
    QCOMPARE(relative(fixture.List(0), check), left);
    QCOMPARE(relative(fixture.List(1), search), right);
    QCOMPARE(frame->GetFoundCount(), int(left.size() + right.size()));
    QCOMPARE(frame->GetStatusText(), Found(frame->GetFoundCount()));

    const QStringList lines = ReadLines(fixture.Path(QStringLiteral("run.log")));
    const QStringList logged = ResultLines(lines);
    QCOMPARE(logged.size(), frame->GetFoundCount());
    QCOMPARE(CountPrefix(logged, check + QStringLiteral("/")), int(left.size()));
    QCOMPARE(CountPrefix(logged, search + QStringLiteral("/")), int(right.size()));
    QCOMPARE(lines.value(2),
             QString::fromUtf8("Сравниваем %1/ с %2/ %3")
                 .arg(check, search, QString::fromUtf8(match ? "на совпадение" : "на различие")));
    QCOMPARE(lines.last(), QString::fromUtf8("Конец сравнения"));
}

void TestRunControl::emptyFoldersFindNothing() {
    FrameFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    CPXMainFrame* frame = fixture.Create();
    for (bool match : {true, false}) {
        fixture.SetMatchMode(match);
        fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
        QVERIFY(fixture.RunToEnd());
        QCOMPARE(frame->GetFoundCount(), 0);
        QCOMPARE(frame->GetStatusText(), Found(0));
        QVERIFY(!frame->GetStatusBar()->isHidden());
        QVERIFY(fixture.Bar()->IsSplitterVisible());
    }
}

void TestRunControl::focusMovesToStopThenToStart() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    QVERIFY(fixture.Active());
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(frame->IsWorkerActive());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fixture.Button(Cmd::Stop)));
    QVERIFY(!fixture.Folders()->GetCheckFolderCombo()->isEnabled());
    QVERIFY(!fixture.Options()->GetLogEdit()->isEnabled());
    // Only once: a focus moved elsewhere during the run stays there.
    fixture.List(0)->setFocus();
    frame->UpdateCommandUI();
    QVERIFY(!fixture.Button(Cmd::Stop)->hasFocus());
    QVERIFY(fixture.WaitForEnd());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fixture.Button(Cmd::Start)));
    QVERIFY(fixture.Folders()->GetCheckFolderCombo()->isEnabled());
}

// Ctrl+Enter during a run starts no second run; Esc after the run stops nothing. Neither
// leaves a trace in the log.
void TestRunControl::disabledKeysDoNothing() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    QVERIFY(fixture.Active());
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    fixture.SetLog(fixture.Path(QStringLiteral("keys.log")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(frame->GetStatusBar()->isHidden());

    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(!frame->IsCommandEnabled(Cmd::Start));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    frame->OnCommand(Cmd::Start);
    frame->OnStart();
    QVERIFY(fixture.WaitForEnd());
    const int found = frame->GetFoundCount();
    QCOMPARE(found, m_nBigTotal);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    frame->OnStop();
    QCoreApplication::processEvents();
    QCOMPARE(frame->GetStatusText(), Found(found));
    const QStringList lines = ReadLines(fixture.Path(QStringLiteral("keys.log")));
    QCOMPARE(CountPrefix(lines, QString::fromUtf8("Начало сравнения")), 1);
    QCOMPARE(CountPrefix(lines, QString::fromUtf8("Конец сравнения")), 1);
}

// Each tick of the 100 ms timer shows the scanning text with the engine's count and one more
// dot (0 to 9); the dots go on from one run to the next.
void TestRunControl::progressTextWhileScanning() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    const QRegularExpression progress(QRegularExpression::anchoredPattern(
        QString::fromUtf8(Str::Scanning) + QStringLiteral(" (\\d+) (\\.*)")));
    int dots = -1;
    for (int run = 0; run < 2; ++run) {
        QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
        // No event has been handled since Start: no result has ended the progress text yet.
        int timerId = -1;
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(frame))
            if (timer.interval == 100)
                timerId = timer.timerId;
        QVERIFY(timerId != -1);
        for (int tick = 0; tick < 2; ++tick) {
            QTimerEvent event(timerId);
            QCoreApplication::sendEvent(frame, &event);
            const QRegularExpressionMatch match = progress.match(frame->GetStatusText());
            QVERIFY2(match.hasMatch(), qPrintable(frame->GetStatusText()));
            const int shown = int(match.capturedLength(2));
            if (dots != -1)
                QCOMPARE(shown, (dots + 1) % 10);
            dots = shown;
        }
        frame->OnCommand(Cmd::Stop);
        QVERIFY(fixture.WaitForEnd());
    }
}

// Two huge (sparse) files compared by content: past scanning, the found count stands beside
// the bytes compared of those to compare, the rate and the time left, with a progress bar;
// Stop ends the run and the progress goes.
void TestRunControl::progressByBytesWhileComparing() {
    QTemporaryDir huge;
    for (const char* side : {"c", "s"}) {
        QDir(huge.path()).mkpath(QString::fromLatin1(side));
        const QByteArray path =
            huge.filePath(QString::fromLatin1(side) + QStringLiteral("/huge")).toLocal8Bit();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(::ftruncate(fd, off_t{1} << 40) == 0);
        ::close(fd);
    }
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    fixture.SetCriteria(true, true, false);
    fixture.SetFolders(huge.filePath(QStringLiteral("c")), huge.filePath(QStringLiteral("s")));
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    CContentProgressPane* pane = frame->GetContentProgressPane();
    const QString none = QString::fromUtf8(Str::ProgressCompared) + QStringLiteral("0 ");
    QVERIFY(fixture.Spin([&] { return pane->IsShown() && !pane->GetText().startsWith(none); }));
    const QRegularExpression shown(QRegularExpression::anchoredPattern(
        QString::fromUtf8(Str::ProgressCompared) + QStringLiteral("[0-9,]+ [КМГТ]?Б") +
        QString::fromUtf8(Str::ProgressOf) + QStringLiteral(R"(2,00 ТБ \((\d+)%\)  )") +
        QString::fromUtf8(Str::ProgressRate) + QStringLiteral(".*") +
        QString::fromUtf8(Str::ProgressLeft) + QStringLiteral(".*")));
    const QRegularExpressionMatch match = shown.match(pane->GetText());
    QVERIFY2(match.hasMatch(), qPrintable(pane->GetText()));
    QVERIFY(match.captured(1).toInt() < 100);
    QCOMPARE(frame->GetStatusText(), Found(0));
    QTest::mouseClick(fixture.Button(Cmd::Stop), Qt::LeftButton);
    QVERIFY(fixture.WaitForEnd());
    QVERIFY(!pane->IsShown());
    QCOMPARE(frame->GetStatusText(), Found(0));
}

// Esc right after Start, before the window has handled any result: the lists stay empty, the
// count is 0 and the log's block still ends.
void TestRunControl::stopWhileScanning() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    QVERIFY(fixture.Active());
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    fixture.SetLog(fixture.Path(QStringLiteral("stop.log")));
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(frame->IsCommandEnabled(Cmd::Stop));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(fixture.WaitForEnd());
    QVERIFY(!frame->IsWorkerActive());
    QCOMPARE(fixture.List(0)->GetItemCount(), 0);
    QCOMPARE(fixture.List(1)->GetItemCount(), 0);
    QCOMPARE(frame->GetStatusText(), Found(0));
    const QStringList lines = ReadLines(fixture.Path(QStringLiteral("stop.log")));
    QCOMPARE(lines.value(3), QString::fromUtf8("Результаты:"));
    QCOMPARE(lines.value(4), QString::fromUtf8("Конец сравнения"));
    QCOMPARE(lines.size(), 5);

    // A new run after the stop goes through to its end.
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(frame->GetFoundCount(), m_nBigTotal);
}

// Stop once the first results are shown: what was shown stays, the rest is dropped, the count
// and the log agree with the lists.
void TestRunControl::stopWhileResultsArrive() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    fixture.SetCriteria(false, false, false);
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    fixture.SetLog(fixture.Path(QStringLiteral("partial.log")));
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(fixture.Spin([frame] { return frame->GetFoundCount() > 0; }));
    QVERIFY(!frame->IsRunIdle());
    QTest::mouseClick(fixture.Button(Cmd::Stop), Qt::LeftButton);
    QVERIFY(fixture.WaitForEnd());

    const int shown = fixture.List(0)->GetItemCount() + fixture.List(1)->GetItemCount();
    QCOMPARE(frame->GetFoundCount(), shown);
    QVERIFY(shown > 0);
    QVERIFY(shown < m_nBigTotal);
    QCOMPARE(frame->GetStatusText(), Found(shown));
    const QStringList lines = ReadLines(fixture.Path(QStringLiteral("partial.log")));
    QCOMPARE(ResultLines(lines).size(), shown);
    QCOMPARE(lines.last(), QString::fromUtf8("Конец сравнения"));
    // Nothing the worker posted before it stopped arrives later.
    QTest::qWait(50);
    QCOMPARE(frame->GetFoundCount(), shown);
    QVERIFY(frame->IsCommandEnabled(Cmd::Start));
}

// Every result and the end are queued before the window takes the first: it shows them a batch
// at a time and between batches answers a key press and a click posted when the first rows
// appear, long before the last result is shown.
void TestRunControl::inputAnsweredWhileResultsAreShown() {
    constexpr int kResults = 100000;
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    frame->GetRunController().SetWorkerProc([](CCompareEngine* engine, IResultTarget* target) {
        for (int i = 0; i < kResults; ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            target->PostResult(i % 2 == 0 ? kResultLeft : kResultRight,
                               new FileRecord{name, "d/", 1, "", 1700000000, 0, {}});
        }
        target->PostResult(kResultEnd, nullptr);
        engine->Reset();
        return 0;
    });
    QAbstractItemView* left = fixture.List(0)->CurrentView();
    QAbstractItemView* right = fixture.List(1)->CurrentView();
    FirstEventWatch key(left, QEvent::KeyPress, frame);
    FirstEventWatch click(right->viewport(), QEvent::MouseButtonPress, frame);
    // When the first rows appear: End twice in the left list (the first only makes the first
    // row current), a click on the right list's first row.
    const QMetaObject::Connection posting =
        connect(fixture.List(0)->model(), &QAbstractItemModel::rowsInserted, this, [left, right] {
            for (int i = 0; i < 2; ++i)
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(left,
                                                new QKeyEvent(type, Qt::Key_End, Qt::NoModifier));
            const QPointF at(10, 4); // within the first row, whatever the font
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    right->viewport(),
                    new QMouseEvent(type, at, right->viewport()->mapToGlobal(at), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier));
        });
    frame->OnCommand(Cmd::Start);
    // Everything is queued before the window takes anything.
    QVERIFY(frame->GetRunController().WaitForWorker(std::chrono::minutes(2)));
    QCOMPARE(frame->GetFoundCount(), 0);
    QVERIFY(fixture.Spin([frame] { return frame->GetFoundCount() > 0; }));
    disconnect(posting);
    QVERIFY(fixture.WaitForEnd());

    QCOMPARE(frame->GetFoundCount(), kResults);
    QCOMPARE(fixture.List(0)->GetItemCount(), kResults / 2);
    QCOMPARE(fixture.List(1)->GetItemCount(), kResults / 2);
    for (const FirstEventWatch* watch : {&key, &click}) {
        QVERIFY(watch->RunBusyWhenSeen());
        QVERIFY2(watch->FoundWhenSeen() > 0 && watch->FoundWhenSeen() < kResults / 4,
                 qPrintable(QString::number(watch->FoundWhenSeen())));
    }
    // Both were carried out, on the rows there were then.
    const int endRow = left->currentIndex().row();
    QVERIFY2(endRow > 0 && endRow < kResults / 4, qPrintable(QString::number(endRow)));
    QCOMPARE(right->currentIndex().row(), 0);
    QVERIFY(right->selectionModel()->isRowSelected(0, QModelIndex()));
    frame->GetRunController().SetWorkerProc({});
}

// The found count is said at most every so often while results arrive, and the last one before
// a pause in them follows during the pause, not only at the run's end: more results than one
// pass takes arrive at once, then the run waits.
void TestRunControl::countSaidDuringAPause() {
    constexpr int kBurst = 10000;
    std::atomic<bool> end{false};
    FrameFixture fixture;
    // A failed check still lets the worker end before the window goes.
    const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool>*)> ending(
        &end, [](std::atomic<bool>* flag) { *flag = true; });
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    frame->GetRunController().SetWorkerProc([&end](CCompareEngine* engine, IResultTarget* target) {
        for (int i = 0; i < kBurst; ++i)
            target->PostResult(
                kResultLeft, new FileRecord{"f" + std::to_string(i), "", 1, "", 1700000000, 0, {}});
        while (!end.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        target->PostResult(kResultEnd, nullptr);
        engine->Reset();
        return 0;
    });
    frame->OnCommand(Cmd::Start);
    QVERIFY(fixture.Spin([frame] { return frame->GetFoundCount() == kBurst; }));
    QTRY_COMPARE(frame->GetStatusText(), Found(kBurst));
    QVERIFY(!frame->IsRunIdle());
    end = true;
    QVERIFY(fixture.WaitForEnd());
    QCOMPARE(frame->GetStatusText(), Found(kBurst));
    frame->GetRunController().SetWorkerProc({});
}

// Reset collapses the window and empties the lists; the controls get their defaults while the
// INI file keeps what the last Start saved.
void TestRunControl::resetRestoresDefaults() {
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("c/a")), "a");
    MakeFile(fixture.Path(QStringLiteral("s/b")), "b");
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(false);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")), true,
                       QStringLiteral("*"));
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(frame->GetFoundCount(), 2);
    const std::string savedCheck = GetProfileString("Compare files", "ComboCheckFolder0");

    QTest::mouseClick(fixture.Button(Cmd::Reset), Qt::LeftButton);
    QVERIFY(frame->GetStatusBar()->isHidden());
    QVERIFY(!fixture.Bar()->IsSplitterVisible());
    QCOMPARE(fixture.List(0)->GetItemCount(), 0);
    QCOMPARE(fixture.List(1)->GetItemCount(), 0);
    std::string unused;
    QVERIFY(!fixture.List(0)->GetSelectedPath(unused));
    QCOMPARE(fixture.Folders()->GetMaskText(), QStringLiteral("*.*"));
    QCOMPARE(fixture.Folders()->GetCheckFolderText(), QStringLiteral("/"));
    QCOMPARE(fixture.Folders()->GetSearchFolderText(), QStringLiteral("/"));
    QVERIFY(fixture.Options()->IsMatchModeChecked());
    QCOMPARE(frame->windowTitle(), QString::fromUtf8("Сравнение папок на совпадение"));
    QCOMPARE(GetProfileInt("Compare files", "FindEqual", -1), 0);
    QCOMPARE(GetProfileString("Compare files", "ComboCheckFolder0"), savedCheck);
    QVERIFY(frame->IsCommandEnabled(Cmd::Start));
}

// Logging off, then a run with results, a run with none and a stopped run in one file.
void TestRunControl::logBlocksAcrossRuns() {
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("c/same")), "1");
    MakeFile(fixture.Path(QStringLiteral("s/same")), "1");
    QDir().mkpath(fixture.Path(QStringLiteral("empty")));
    const QString log = fixture.Path(QStringLiteral("logs/pv.log"));
    QDir().mkpath(fixture.Path(QStringLiteral("logs")));
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    fixture.SetLog(QString());
    fixture.Options()->GetLogEdit()->setText(log);
    QVERIFY(fixture.RunToEnd());
    QVERIFY(!QFile::exists(log));

    fixture.SetLog(log);
    QVERIFY(fixture.RunToEnd());
    fixture.SetFolders(fixture.Path(QStringLiteral("empty")),
                       fixture.Path(QStringLiteral("empty")));
    QVERIFY(fixture.RunToEnd());
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    // Toggling the log during the run changes nothing for the running block.
    frame->GetCommandAction(Cmd::SaveResults)->trigger();
    QVERIFY(fixture.Options()->GetLogEdit()->isEnabled() == false);
    frame->OnStop();
    QVERIFY(fixture.WaitForEnd());

    const QStringList lines = ReadLines(log);
    const QString begin = QString::fromUtf8("Начало сравнения ");
    const QString end = QString::fromUtf8("Конец сравнения");
    QCOMPARE(lines.size(), 7 + 5 + 5);
    const int starts[] = {0, 7, 12};
    for (int start : starts) {
        QCOMPARE(lines[start], QString());
        QVERIFY(lines[start + 1].startsWith(begin));
        QCOMPARE(lines[start + 3], QString::fromUtf8("Результаты:"));
    }
    QCOMPARE(lines[4].mid(8), QStringLiteral("\t") + fixture.Path(QStringLiteral("c/same")));
    QCOMPARE(lines[5].mid(8), QStringLiteral("\t") + fixture.Path(QStringLiteral("s/same")));
    QCOMPARE(lines[6], end);
    QCOMPARE(lines[11], end);
    QCOMPARE(lines[16], end);
}

// Closing the window during a run stops the worker before the window goes away; the block has
// no last line then.
void TestRunControl::closingDuringARun() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    fixture.SetCriteria(false, false, false);
    fixture.SetFolders(m_big.filePath(QStringLiteral("c")), m_big.filePath(QStringLiteral("s")));
    fixture.SetLog(fixture.Path(QStringLiteral("closed.log")));
    QTest::mouseClick(fixture.Button(Cmd::Start), Qt::LeftButton);
    QVERIFY(fixture.Spin([frame] { return frame->GetFoundCount() > 0; }));
    fixture.Destroy();
    QCoreApplication::processEvents();
    const QStringList lines = ReadLines(fixture.Path(QStringLiteral("closed.log")));
    QVERIFY(lines.size() > 4);
    QVERIFY(lines.last() != QString::fromUtf8("Конец сравнения"));
    QVERIFY(GetProfileInt("Window", "State", -1) == 1);

    // The next window starts as usual.
    fixture.Create();
    QVERIFY(fixture.Frame()->IsRunIdle());
}

void TestRunControl::compareStartsTheProgram_data() {
    QTest::addColumn<QString>("run"); // "@" stands for the tools folder
    QTest::addColumn<bool>("toolsInPath");
    QTest::addColumn<QStringList>("after"); // the arguments after argument 0; <L>, <R>: the paths
    QTest::newRow("quoted path with options")
        << QStringLiteral("'@/fake diff' -x") << false
        << QStringList{QStringLiteral("-x"), QStringLiteral("<L>"), QStringLiteral("<R>")};
    QTest::newRow("unquoted path with a space")
        << QStringLiteral("@/fake diff") << false
        << QStringList{QStringLiteral("<L>"), QStringLiteral("<R>")};
    QTest::newRow("escaped space, placeholders")
        << QStringLiteral("'@'/fake\\ diff --right=%2 \"%1\"") << false
        << QStringList{QStringLiteral("--right=<R>"), QStringLiteral("<L>")};
    QTest::newRow("bare name from PATH")
        << QStringLiteral("\"fake diff\" -a %1") << true
        << QStringList{QStringLiteral("-a"), QStringLiteral("<L>")};
}

// Compare hands the selected left and right paths, with odd characters, to the program named
// under "windiff"/"Run" as a command line; the program's path is its argument 0.
void TestRunControl::compareStartsTheProgram() {
    QFETCH(QString, run);
    QFETCH(bool, toolsInPath);
    QFETCH(QStringList, after);
    FrameFixture fixture;
    const QString tools = fixture.Path(QStringLiteral("my tools"));
    const QString called = tools + QStringLiteral("/called.txt");
    QDir().mkpath(tools);
    const QString script = tools + QStringLiteral("/fake diff");
    MakeFile(script, QStringLiteral(
                         "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                         .arg(called)
                         .toUtf8());
    ::chmod(QFile::encodeName(script).constData(), 0755);
    fixture.UseIni();
    WriteProfileString(
        "windiff", "Run",
        QFile::encodeName(QString(run).replace(QLatin1Char('@'), tools)).toStdString());
    const QByteArray savedPath = qgetenv("PATH");
    if (toolsInPath)
        qputenv("PATH", QFile::encodeName(tools) + ":" + savedPath);

    const QString check = fixture.Path(QStringLiteral("c $x 'q'"));
    const QString search = fixture.Path(QStringLiteral("s \"w\""));
    MakeFile(check + QStringLiteral("/a b.txt"), "1");
    MakeFile(search + QStringLiteral("/sub/a b.txt"), "1");
    CPXMainFrame* frame = fixture.Create();
    qputenv("PATH", savedPath);
    QCOMPARE(QString::fromStdString(frame->GetCompareTool()), script);
    fixture.SetFolders(check, search);
    QVERIFY(fixture.RunToEnd());
    QVERIFY(!frame->IsCommandEnabled(Cmd::Compare));
    fixture.Select(0, 0);
    QVERIFY(!frame->IsCommandEnabled(Cmd::Compare));
    fixture.Select(1, 0);
    QVERIFY(frame->IsCommandEnabled(Cmd::Compare));
    QVERIFY(fixture.Button(Cmd::Compare)->isEnabled());
    QTest::mouseClick(fixture.Button(Cmd::Compare), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(called), 20000);
    QStringList expected{script};
    for (QString argument : after)
        expected << argument.replace(QStringLiteral("<L>"), check + QStringLiteral("/a b.txt"))
                        .replace(QStringLiteral("<R>"), search + QStringLiteral("/sub/a b.txt"));
    QCOMPARE(ReadLines(called), expected);
}

// A file name that is not valid UTF-8 reaches the program byte for byte (through text it would
// have become another name, one that does not exist).
void TestRunControl::compareHandsOverNamesAsBytes() {
    FrameFixture fixture;
    const std::string tools =
        QFile::encodeName(fixture.Path(QStringLiteral("tools"))).toStdString();
    const std::string called = tools + "/called.bin";
    QDir().mkpath(fixture.Path(QStringLiteral("tools")));
    const std::string script = tools + "/logargs";
    MakeFile(
        QFile::decodeName(script.c_str()),
        QByteArray::fromStdString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                                  called + ".tmp'\nmv '" + called + ".tmp' '" + called + "'\n"));
    ::chmod(script.c_str(), 0755);
    fixture.UseIni();
    WriteProfileString("windiff", "Run", script);

    const std::string check = QFile::encodeName(fixture.Path(QStringLiteral("c"))).toStdString();
    const std::string search = QFile::encodeName(fixture.Path(QStringLiteral("s"))).toStdString();
    const std::string name = "caf\xff\xfe.txt";
    for (const std::string& folder : {check, search}) {
        QDir().mkpath(QFile::decodeName(folder.c_str()));
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(QFile::decodeName(check.c_str()), QFile::decodeName(search.c_str()));
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(frame->GetFoundCount(), 2);
    fixture.Select(0, 0);
    fixture.Select(1, 0);
    QTest::mouseClick(fixture.Button(Cmd::Compare), Qt::LeftButton);
    const QString calledText = QFile::decodeName(called.c_str());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(calledText), 20000);
    QFile file(calledText);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string expected = check + "/" + name + '\0' + search + "/" + name + '\0';
    QCOMPARE(file.readAll().toStdString(), expected);
}

// A program that cannot be started (gone since the window opened) is reported with the reason,
// not ignored.
void TestRunControl::compareReportsAFailedStart() {
    FrameFixture fixture;
    const QString script = fixture.Path(QStringLiteral("tools/soon gone"));
    MakeFile(script, "#!/bin/sh\n");
    ::chmod(QFile::encodeName(script).constData(), 0755);
    fixture.UseIni();
    WriteProfileString("windiff", "Run", QFile::encodeName(script).toStdString());
    MakeFile(fixture.Path(QStringLiteral("c/a")), "1");
    MakeFile(fixture.Path(QStringLiteral("s/a")), "1");
    CPXMainFrame* frame = fixture.Create();
    QCOMPARE(QString::fromStdString(frame->GetCompareTool()), script);
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    QVERIFY(fixture.RunToEnd());
    fixture.Select(0, 0);
    fixture.Select(1, 0);
    QVERIFY(QFile::remove(script));
    SeenBox box;
    CloseNextBox(&box);
    QTest::mouseClick(fixture.Button(Cmd::Compare), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text,
             QString::fromUtf8(Str::CompareToolFailed).replace(QStringLiteral("%s"), script));
    QVERIFY2(box.informative.startsWith(QString::fromUtf8("Объект не найден.")),
             qPrintable(box.informative));
    QCOMPARE(box.icon, QMessageBox::Warning);
}

// A pair deeper than a path can name is found by the run, but no program could open it: Compare
// says so, naming the files, and starts nothing.
void TestRunControl::compareRefusesPathsTooDeepForAProgram() {
    FrameFixture fixture;
    const QString tools = fixture.Path(QStringLiteral("tools"));
    const QString called = tools + QStringLiteral("/called.txt");
    MakeFile(tools + QStringLiteral("/diff"),
             QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(called).toUtf8());
    ::chmod(QFile::encodeName(tools + QStringLiteral("/diff")).constData(), 0755);
    fixture.UseIni();
    WriteProfileString("windiff", "Run",
                       QFile::encodeName(tools + QStringLiteral("/diff")).toStdString());
    std::vector<std::string> names;
    for (int i = 0; i < 22; ++i) // beyond PATH_MAX
        names.push_back(std::string(200, static_cast<char>('a' + i)));
    QDir().mkpath(fixture.Path(QStringLiteral("c")));
    QDir().mkpath(fixture.Path(QStringLiteral("s")));
    const DeepFolders left(QFile::encodeName(fixture.Path(QStringLiteral("c"))).toStdString(),
                           names, "deep.txt", "1");
    const DeepFolders right(QFile::encodeName(fixture.Path(QStringLiteral("s"))).toStdString(),
                            names, "deep.txt", "1");
    CPXMainFrame* frame = fixture.Create();
    QCOMPARE(QString::fromStdString(frame->GetCompareTool()), tools + QStringLiteral("/diff"));
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")), true,
                       QStringLiteral("deep.txt"));
    QVERIFY(fixture.RunToEnd());
    QCOMPARE(fixture.List(0)->GetItemCount(), 1);
    fixture.Select(0, 0);
    fixture.Select(1, 0);
    QVERIFY(frame->IsCommandEnabled(Cmd::Compare));
    SeenBox box;
    CloseNextBox(&box);
    QTest::mouseClick(fixture.Button(Cmd::Compare), Qt::LeftButton);
    QVERIFY(box.seen);
    QVERIFY2(box.text.startsWith(QStringLiteral("Не удалось сравнить")), qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("deep.txt")));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(called));
}

// Compare is offered for a pair whenever "Run" names a program; one that cannot be started
// says so at the click, naming the program as written and why, and starts nothing. Only an
// empty value keeps the command grey. A program installed after the window opened is found
// at the click.
void TestRunControl::compareNeedsAUsableProgram() {
    struct Case {
        const char* name;
        QString run;
        QString named; // empty: Compare stays disabled
        const char* why;
    };
    FrameFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("with space")));
    const QString tool = fixture.Path(QStringLiteral("with space/tool"));
    MakeFile(tool, "#!/bin/sh\n");
    const QString later = fixture.Path(QStringLiteral("later/difftool"));
    const QString laterCalled = fixture.Path(QStringLiteral("later/called"));
    const Case cases[] = {
        {"none", QString(), QString(), ""},
        {"blank", QStringLiteral("  "), QString(), ""},
        {"missing", QStringLiteral("/nonexistent/difftool %1 %2"),
         QStringLiteral("/nonexistent/difftool"), "файл не найден"},
        {"not executable", tool, tool, "нет права на выполнение"},
        {"a folder", fixture.Path(QStringLiteral("with space")),
         fixture.Path(QStringLiteral("with space")), "это папка"},
        {"an unclosed quote", QStringLiteral("'") + tool, QStringLiteral("'") + tool,
         "незакрытая кавычка"},
        {"not in PATH", QStringLiteral("no-such-compare-tool %1 %2"),
         QStringLiteral("no-such-compare-tool"), "PATH"},
        {"installed after the start", later, QString(), nullptr},
    };
    MakeFile(fixture.Path(QStringLiteral("c/a")), "1");
    MakeFile(fixture.Path(QStringLiteral("s/a")), "1");
    for (const Case& c : cases) {
        fixture.UseIni();
        WriteProfileString("windiff", "Run", QFile::encodeName(c.run).toStdString());
        CPXMainFrame* frame = fixture.Create();
        QVERIFY2(frame->GetCompareTool().empty(), c.name);
        fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
        QVERIFY(fixture.RunToEnd());
        fixture.Select(0, 0);
        fixture.Select(1, 0);
        const bool offered = !c.named.isEmpty() || c.why == nullptr;
        QVERIFY2(frame->IsCommandEnabled(Cmd::Compare) == offered, c.name);
        QVERIFY2(fixture.Button(Cmd::Compare)->isEnabled() == offered, c.name);
        if (c.why == nullptr) {
            MakeFile(later, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(laterCalled).toUtf8());
            ::chmod(QFile::encodeName(later).constData(), 0755);
            QTest::mouseClick(fixture.Button(Cmd::Compare), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(laterCalled), 20000);
            QCOMPARE(QString::fromStdString(frame->GetCompareTool()), later);
        } else if (offered) {
            SeenBox box;
            CloseNextBox(&box);
            QTest::mouseClick(fixture.Button(Cmd::Compare), Qt::LeftButton);
            QVERIFY2(box.seen, c.name);
            QCOMPARE(
                box.text,
                QString::fromUtf8(Str::CompareToolFailed).replace(QStringLiteral("%s"), c.named));
            QVERIFY2(box.informative.contains(QString::fromUtf8(c.why), Qt::CaseInsensitive),
                     qPrintable(box.informative));
            QVERIFY2(box.informative.contains(QStringLiteral("[windiff]")),
                     qPrintable(box.informative));
            QCOMPARE(box.icon, QMessageBox::Warning);
        }
        fixture.Destroy();
    }
}

QTEST_MAIN(TestRunControl)
#include "TestRunControl.moc"
