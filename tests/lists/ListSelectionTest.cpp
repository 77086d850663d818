// Selection operations of the result list and the removal of vanished items.
#include "ListTestSupport.h"

#include "lists/FileListView.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <numeric>

using Names = std::vector<std::string>;
using Ints = std::vector<int>;

class ListSelectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void collectSelectionIsInRowOrder();
    void emptySelection();
    void selectedPathIsTheLowestRow();
    void selectionChecksFollowTheSelection_data();
    void selectionChecksFollowTheSelection();
    void removeVanishedItems();
    void removeVanishedIgnoresBadIndices();
    void removeManyScatteredVanishedItems();
    void deleteAllItems();
    void selectionSignal();
};

void ListSelectionTest::collectSelectionIsInRowOrder() {
    CFileListView list;
    AddAll(list, {MakeRecord("a"), MakeRecord("b", "s/"), MakeRecord("c"), MakeRecord("d")});
    // Selected out of order on purpose: rows 3, 0, 2 must come back as 0, 2, 3, with the paths in
    // the same order as the indices.
    SelectRows(list, {3, 0, 2});
    std::vector<std::string> paths;
    Ints indices;
    QVERIFY(list.CollectSelection(&paths, &indices));
    QCOMPARE(paths, (Names{"/r/a", "/r/c", "/r/d"}));
    QCOMPARE(indices, (Ints{0, 2, 3}));
    // Either output may be null when the caller wants just the other one. Both vectors are reused,
    // so the unchanged sizes also show that old contents are replaced and not added to.
    QVERIFY(list.CollectSelection(nullptr, &indices));
    QCOMPARE(indices, (Ints{0, 2, 3}));
    QVERIFY(list.CollectSelection(&paths, nullptr));
    QCOMPARE(paths.size(), std::size_t(3));
    QCOMPARE(list.SelectedRows(), (Ints{0, 2, 3}));
}

void ListSelectionTest::emptySelection() {
    CFileListView list;
    AddAll(list, {MakeRecord("a")});
    // The two calls treat their output differently when nothing is selected: CollectSelection()
    // empties the vectors, while GetSelectedPath() leaves the string as it was. Callers must go by
    // the return value.
    std::vector<std::string> paths = {"stale"};
    Ints indices = {7};
    QVERIFY(!list.CollectSelection(&paths, &indices));
    QVERIFY(paths.empty());
    QVERIFY(indices.empty());
    std::string path = "unchanged";
    QVERIFY(!list.GetSelectedPath(path));
    QCOMPARE(path, std::string("unchanged"));
}

void ListSelectionTest::selectedPathIsTheLowestRow() {
    CFileListView list;
    // The folder "x" has no slash at its end and the root is empty, yet the expected path is
    // "x/b", so the separator is added where it is lacking.
    AddAll(list, {MakeRecord("a"), MakeRecord("b", "x"), MakeRecord("c")}, "");
    SelectRows(list, {2, 1});
    std::string path;
    QVERIFY(list.GetSelectedPath(path));
    QCOMPARE(path, std::string("x/b"));
}

// The cheap checks behind command enabling agree with the full selection walk, whatever the
// shape of the selection and after rows went away under it.
void ListSelectionTest::selectionChecksFollowTheSelection_data() {
    QTest::addColumn<Ints>("selected");
    // Applied one row at a time in the given order, so each number counts the rows left at that
    // moment.
    QTest::addColumn<Ints>("removed");
    QTest::addColumn<int>("first");
    QTest::newRow("none") << Ints{} << Ints{} << -1;
    QTest::newRow("one") << Ints{4} << Ints{} << 4;
    QTest::newRow("scattered, selected last") << Ints{7, 2, 5} << Ints{} << 2;
    QTest::newRow("run and stray") << Ints{6, 7, 8, 1} << Ints{} << 1;
    // Removing row 1 moves the selected row 3 up, so the first selected row becomes 2.
    QTest::newRow("lowest removed") << Ints{1, 3} << Ints{1} << 2;
    // Row 9 goes before row 0. In the other order the second selected item would already be row 8,
    // and removing row 9 would miss it.
    QTest::newRow("all selected removed") << Ints{0, 9} << Ints{9, 0} << -1;
}

void ListSelectionTest::selectionChecksFollowTheSelection() {
    QFETCH(Ints, selected);
    QFETCH(Ints, removed);
    QFETCH(int, first);
    CFileListView list;
    std::vector<FileRecord> records;
    for (char name = 'a'; name < 'a' + 10; ++name)
        records.push_back(MakeRecord(std::string(1, name)));
    AddAll(list, records);
    SelectRows(list, selected);
    for (int row : removed)
        list.RemoveItem(row);
    QCOMPARE(list.FirstSelectedRow(), first);
    // Three answers have to agree here: the first row, the yes or no check and the full list of
    // rows. Comparing just two could hide an error they share.
    QCOMPARE(list.HasSelectedItem(), first >= 0);
    QCOMPARE(list.HasSelectedItem(), !list.SelectedRows().empty());
    if (first >= 0)
        QCOMPARE(list.SelectedRows().front(), first);
    std::string path = "unchanged";
    QCOMPARE(list.GetSelectedPath(path), first >= 0);
    QCOMPARE(path, first >= 0 ? list.GetItemPath(first) : std::string("unchanged"));
}

// A real tree: what is gone leaves the list, what exists stays, a dangling link included.
void ListSelectionTest::removeVanishedItems() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = QFile::encodeName(dir.path()).toStdString() + "/";
    // QVERIFY returns from the lambda alone, so a file that cannot be created is recorded as a
    // failure while the test goes on.
    const auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("kept.txt"));
    touch(QStringLiteral("deleted.txt"));
    touch(QStringLiteral("not selected.txt"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("gone")));
    touch(QStringLiteral("gone/inner.txt"));
    // The link has no target but exists itself, so a check that follows links would wrongly take
    // it for gone.
    QVERIFY(symlink("missing-target", (root + "dangling").c_str()) == 0);

    CFileListView list;
    // The last record's path runs through the regular file kept.txt as if it were a folder. Such a
    // path cannot exist and must count as vanished too, although a file of that name is present in
    // the root.
    AddAll(list,
           {MakeRecord("kept.txt"), MakeRecord("deleted.txt"), MakeRecord("folder", "", 0, 0, true),
            MakeRecord("dangling"), MakeRecord("inner.txt", "gone/"),
            MakeRecord("not selected.txt"), MakeRecord("kept.txt", "kept.txt/")},
           root);
    SelectRows(list, {0, 1, 2, 3, 4, 6});
    // The indices are collected while all the listed files but the last still exist, so the
    // removal has to check the disk later and not rely on the state at selection time.
    Ints indices;
    QVERIFY(list.CollectSelection(nullptr, &indices));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("deleted.txt"))));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("gone/inner.txt"))));
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("gone")));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("not selected.txt"))));

    list.RemoveVanishedItems(indices);
    // Rows 1, 4 and 6 go. "not selected.txt" is gone from disk as well but stays, because its row
    // 5 was not passed in.
    QCOMPARE(ItemNames(list), (Names{"kept.txt", "folder", "dangling", "not selected.txt"}));
    QCOMPARE(list.GetItemPath(0), root + "kept.txt");
}

void ListSelectionTest::removeVanishedIgnoresBadIndices() {
    CFileListView list;
    AddAll(list, {MakeRecord("no-such-file-a"), MakeRecord("no-such-file-b")},
           "/nonexistent-pairview-test/");
    // Both files are missing, so the indices alone decide. 5 and -1 are out of range, and row 1
    // given twice must count once, without taking row 0 along.
    list.RemoveVanishedItems({5, -1, 1, 1});
    QCOMPARE(ItemNames(list), Names{"no-such-file-a"});
    // An empty list of indices means no rows, not all of them: the remaining file is missing too
    // and still must stay.
    list.RemoveVanishedItems({});
    QCOMPARE(list.GetItemCount(), 1);
}

// Every other file gone: many separate runs of rows, removed in one pass.
void ListSelectionTest::removeManyScatteredVanishedItems() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = QFile::encodeName(dir.path()).toStdString() + "/";
    CFileListView list;
    Names expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i);
        QFile file(dir.filePath(QString::fromStdString(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        list.AddFileRecord(MakeRecord(name), root);
        if (i % 2 == 1)
            expected.push_back(name);
    }
    for (int i = 0; i < 300; i += 2)
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("f%1").arg(i))));
    // All 300 rows are passed although half of the files still exist, so the 150 even rows go one
    // by one between rows that stay.
    Ints all(300);
    std::iota(all.begin(), all.end(), 0);
    SelectRows(list, all);
    Ints indices;
    QVERIFY(list.CollectSelection(nullptr, &indices));
    QCOMPARE(indices.size(), std::size_t(300));
    list.RemoveVanishedItems(indices);
    QCOMPARE(ItemNames(list), expected);
    // The last survivor was row 299. With the 150 even rows before it gone it is row 149, and its
    // path must have moved along with its name.
    QCOMPARE(list.GetItemPath(149), root + "f299");
}

void ListSelectionTest::deleteAllItems() {
    CFileListView list;
    AddAll(list, {MakeRecord("a"), MakeRecord("b")});
    SelectRows(list, {1});
    // Stands for a rename in progress. Emptying the list must forget it, or the list would keep
    // the name of an item it no longer has.
    list.m_strRenameFrom = std::string("/r/b") + '\0';
    list.DeleteAllItems();
    QCOMPARE(list.GetItemCount(), 0);
    std::string path;
    QVERIFY(!list.GetSelectedPath(path));
    QVERIFY(list.SelectedRows().empty());
    QVERIFY(list.m_strRenameFrom.empty());
    // The emptied list must take new rows from 0 again, with nothing of the old paths left.
    AddAll(list, {MakeRecord("c")});
    QCOMPARE(list.GetItemPath(0), std::string("/r/c"));
}

void ListSelectionTest::selectionSignal() {
    CFileListView list;
    AddAll(list, {MakeRecord("a"), MakeRecord("b")});
    QSignalSpy spy(&list, &CFileListView::selectionChangedSignal);
    SelectRows(list, {1});
    QVERIFY(spy.count() > 0);
    // Forgets the signals from selecting, so the second count belongs to DeleteAllItems() alone.
    // Both checks ask for at least one signal, since the exact number is not part of the rule.
    spy.clear();
    list.DeleteAllItems();
    QVERIFY(spy.count() > 0);
}

int RunListSelectionTest(int argc, char** argv) {
    ListSelectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListSelectionTest.moc"
