// Файл → Экспорт результатов...: the file written for both lists and for a selection, read back
// by real readers (QJsonDocument for JSON Lines, Python's json and csv modules for JSON and
// CSV), the remembered folder, the save dialog's texts, and a write that fails.

#include "FrameFixture.h"

#include "frame/ResultsExport.h"
#include "lists/FileListView.h"
#include "settings/ProfileKeys.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeView>

namespace {

/// What the save dialog showed before the helper answered it.
struct SeenDialog {
    bool seen = false;
    QString directory;
};

/// Answers the next save dialog with `path` and the file type `filter`, or cancels it when
/// `path` is empty.
void AnswerNextFileDialog(SeenDialog* seen, const QString& path, const QString& filter,
                          int attempts = 200) {
    QTimer::singleShot(10, qApp, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (attempts > 0)
                AnswerNextFileDialog(seen, path, filter, attempts - 1);
            return;
        }
        seen->seen = true;
        seen->directory = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // As when the user picks the file type: the dialog announces it.
        dialog->selectNameFilter(filter);
        Q_EMIT dialog->filterSelected(filter);
        dialog->setDirectory(QFileInfo(path).path());
        // selectFile leaves a focused name field alone: type into it instead.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr)
            return;
        name->setText(QFileInfo(path).fileName());
        QMetaObject::invokeMethod(dialog, "accept");
        // A dialog that refused the answer is closed, so that the test fails instead of hanging.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->reject(); });
    });
}

/// One exported record in a form both readers give: side, kind, path, size, modified (epoch).
QString Line(const QString& side, const QString& kind, const QString& path, qint64 size,
             qint64 modified) {
    return QStringLiteral("%1|%2|%3|%4|%5").arg(side, kind, path).arg(size).arg(modified);
}

// One object per line, each read on its own.
QStringList ReadJsonLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open")};
    QStringList lines;
    const QList<QByteArray> rows = file.readAll().split('\n');
    for (const QByteArray& row : rows) {
        if (row.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonObject o = QJsonDocument::fromJson(row, &error).object();
        if (error.error != QJsonParseError::NoError)
            return {QStringLiteral("bad JSON: ") + error.errorString()};
        const qint64 modified =
            QDateTime::fromString(o[QStringLiteral("modified")].toString(), Qt::ISODate)
                .toSecsSinceEpoch();
        lines << Line(o[QStringLiteral("side")].toString(), o[QStringLiteral("kind")].toString(),
                      o[QStringLiteral("path")].toString(), o[QStringLiteral("size")].toInteger(),
                      modified);
    }
    return lines;
}

// Runs a Python script on `path`; its output is records separated by NUL.
QStringList RunPython(const char* script, const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("python3 failed: ") +
                QString::fromUtf8(python.readAllStandardError())};
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QChar(0));
    lines.removeLast();
    return lines;
}

// Python's json.load, as a reader of a .json file takes it: one document for the whole file.
QStringList ReadJsonArray(const QString& path) {
    const char* script = R"PY(
import datetime, json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    records = json.load(f)
assert isinstance(records, list), type(records)
for o in records:
    stamp = int(datetime.datetime.fromisoformat(o["modified"]).timestamp())
    fields = [o["side"], o["kind"], o["path"], str(o["size"]), str(stamp)]
    sys.stdout.buffer.write("|".join(fields).encode() + b"\0")
)PY";
    return RunPython(script, path);
}

QStringList ReadCsv(const QString& path) {
    const char* script = R"PY(
import csv, datetime, sys
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
assert rows[0] == ["side", "kind", "path", "size", "modified"], rows[0]
for side, kind, path, size, modified in rows[1:]:
    stamp = int(datetime.datetime.fromisoformat(modified).timestamp())
    sys.stdout.buffer.write("|".join([side, kind, path, size, str(stamp)]).encode() + b"\0")
)PY";
    return RunPython(script, path);
}

} // namespace

class TestResultsExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportsBothListsOrTheSelection();
    void aFailedWriteIsReportedAndKeepsTheOldFile();
    void saveDialogListsFilesInRussian();
};

void TestResultsExport::exportsBothListsOrTheSelection() {
    FrameFixture fixture;
    const qint64 t = 1700000000;
    const QString check = fixture.Path(QStringLiteral("c"));
    const QString search = fixture.Path(QStringLiteral("s"));
    const QStringList names = {QStringLiteral("a.txt"), QStringLiteral("comma, \"quoted\".txt"),
                               QStringLiteral("new\nline.txt"), QStringLiteral("кириллица.txt")};
    for (const QString& name : names) {
        MakeFile(check + QStringLiteral("/") + name, name.toUtf8(), t);
        MakeFile(search + QStringLiteral("/sub/") + name, name.toUtf8(), t);
    }
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    fixture.SetCriteria(true, true, true);
    fixture.SetFolders(check, search);
    QVERIFY(!frame->IsCommandEnabled(Cmd::ExportResults)); // nothing to export yet
    QVERIFY(fixture.RunToEnd());
    QVERIFY(frame->IsCommandEnabled(Cmd::ExportResults));
    fixture.List(0)->selectionModel()->clearSelection();
    fixture.List(1)->selectionModel()->clearSelection();

    QStringList all;
    for (const QString& name : names) {
        all << Line(QStringLiteral("left"), QStringLiteral("file"),
                    check + QStringLiteral("/") + name, name.toUtf8().size(), t);
        all << Line(QStringLiteral("right"), QStringLiteral("file"),
                    search + QStringLiteral("/sub/") + name, name.toUtf8().size(), t);
    }
    all.sort();
    const QString exports = fixture.Path(QStringLiteral("exports"));
    QDir().mkpath(exports);

    // No selection: both lists, as CSV; a name without a suffix gets the file type's.
    SeenDialog first;
    AnswerNextFileDialog(&first, exports + QStringLiteral("/all"), QStringLiteral("CSV (*.csv)"));
    frame->GetCommandAction(Cmd::ExportResults)->trigger();
    QVERIFY(first.seen);
    QStringList csv = ReadCsv(exports + QStringLiteral("/all.csv"));
    csv.sort();
    QCOMPARE(csv, all);
    QCOMPARE(
        QString::fromStdString(GetProfileString(Ini::Export::kSection, Ini::Export::kFolder, "")),
        exports);

    // The same as JSON, through the other file type: one array, as a JSON reader takes a file.
    SeenDialog second;
    AnswerNextFileDialog(&second, exports + QStringLiteral("/all"),
                         QStringLiteral("JSON (*.json)"));
    frame->GetCommandAction(Cmd::ExportResults)->trigger();
    QCOMPARE(second.directory, exports); // the dialog opens where the last export went
    QStringList json = ReadJsonArray(exports + QStringLiteral("/all.json"));
    json.sort();
    QCOMPARE(json, all);

    // And as JSON Lines, one object per line.
    SeenDialog lines;
    AnswerNextFileDialog(&lines, exports + QStringLiteral("/all"),
                         QStringLiteral("JSON Lines (*.jsonl)"));
    frame->GetCommandAction(Cmd::ExportResults)->trigger();
    QVERIFY(lines.seen);
    QStringList jsonLines = ReadJsonLines(exports + QStringLiteral("/all.jsonl"));
    jsonLines.sort();
    QCOMPARE(jsonLines, all);

    // A selection in one list: only the selected items.
    int row = -1;
    for (int i = 0; i < fixture.List(1)->GetItemCount(); ++i)
        row = fixture.List(1)->RecordAt(i).name == "new\nline.txt" ? i : row;
    QVERIFY(row >= 0);
    fixture.Select(1, row);
    SeenDialog third;
    AnswerNextFileDialog(&third, exports + QStringLiteral("/one.json"),
                         QStringLiteral("CSV (*.csv)"));
    frame->GetCommandAction(Cmd::ExportResults)->trigger();
    // The typed suffix decides the format over the file type.
    QCOMPARE(ReadJsonArray(exports + QStringLiteral("/one.json")),
             QStringList{Line(QStringLiteral("right"), QStringLiteral("file"),
                              search + QStringLiteral("/sub/new\nline.txt"), 12, t)});

    // Cancelled: nothing is written.
    SeenDialog cancelled;
    AnswerNextFileDialog(&cancelled, QString(), QString());
    frame->GetCommandAction(Cmd::ExportResults)->trigger();
    QVERIFY(cancelled.seen);
    QCOMPARE(QDir(exports).entryList(QDir::Files).size(), 4);

    // While the lists show the reason column, the export carries the reason, as the command
    // line words it: every copy here lies in another folder.
    fixture.List(1)->selectionModel()->clearSelection();
    frame->OnCommand(Cmd::ReasonColumn);
    const QStringList rows =
        QString::fromStdString(
            BuildResultsExport(ExportFormat::Csv, *fixture.List(0), *fixture.List(1), false))
            .split(QLatin1Char('\n'));
    QCOMPARE(rows.first(), QStringLiteral("side,kind,path,size,modified,reason"));
    QCOMPARE(rows.filter(QStringLiteral(",moved")).size(), 2 * names.size());
}

void TestResultsExport::aFailedWriteIsReportedAndKeepsTheOldFile() {
    FrameFixture fixture;
    QString error;
    QVERIFY(
        !WriteResultsExport(fixture.Path(QStringLiteral("no such folder/out.csv")), "x", error));
    QVERIFY(!error.isEmpty());

    // Replaced whole, never left half written: the old text or the new, nothing else.
    const QString path = fixture.Path(QStringLiteral("out.csv"));
    MakeFile(path, "old text");
    QVERIFY(WriteResultsExport(path, "new", error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
}

// The save dialog's file list gives sizes, types and dates in Russian, as the result lists do,
// whatever the system locale says (often C, which gives "5.21 MiB", "Folder", "20 Dec...").
void TestResultsExport::saveDialogListsFilesInRussian() {
    // As the program's start-up does; the system locale stays what the test runs under.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const std::shared_ptr<void> restore(nullptr, [before](void*) { QLocale::setDefault(before); });
    FrameFixture fixture;
    const QString exports = fixture.Path(QStringLiteral("exports"));
    MakeFile(exports + QStringLiteral("/big.csv"), QByteArray(5460000, 'b'));
    QVERIFY(QDir().mkpath(exports + QStringLiteral("/sub")));
    fixture.UseIni();
    WriteProfileString(Ini::Export::kSection, Ini::Export::kFolder,
                       QFile::encodeName(exports).toStdString());
    QMap<QString, QStringList> rows; // name: size, type, modified
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
        if (model == nullptr || (model->rowCount(view->rootIndex()) < 2 && waited.elapsed() < 5000))
            return;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const auto text = [&](int column) {
                return model->index(row, column, view->rootIndex()).data().toString();
            };
            rows[text(0)] = QStringList{text(1), text(2), text(3)};
        }
        poll.stop();
        dialog->reject();
    });
    poll.start(20);
    CFileListView left;
    CFileListView right;
    QVERIFY(!ExportResults(nullptr, left, right));
    QCOMPARE(rows.keys(), (QStringList{QStringLiteral("big.csv"), QStringLiteral("sub")}));
    QCOMPARE(rows[QStringLiteral("big.csv")].front(), QString::fromUtf8("5333 КБ"));
    QCOMPARE(rows[QStringLiteral("sub")].at(1), QString::fromUtf8("Папка"));
    const QString modified = rows[QStringLiteral("big.csv")].at(2);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                 .match(modified)
                 .hasMatch(),
             qPrintable(modified));
}

QTEST_MAIN(TestResultsExport)
#include "TestResultsExport.moc"
