// The list's model under Qt's own model checker: every change the list makes to its rows
// (appending, removing one, a few runs or many scattered rows, vanished files, renaming,
// sorting, clearing) keeps the model consistent with what it announced, while all four view
// modes and a selection watch it.
#include "ListTestSupport.h"
#include "TempTree.h"

#include "lists/FileListModel.h"
#include "lists/FileListView.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <cstdio>
#include <functional>

using Names = std::vector<std::string>;

namespace {

// The cases below count on row 199 being the last one. Below 1000 rows the names keep three
// digits, so f009 sorts before f010 and name order equals row order.
constexpr int kRows = 200;

std::string FileName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d", i);
    return name;
}

// One change to the list and the names it leaves, in row order (empty: not checked).
struct ModelCase {
    const char* what;
    std::function<void(CFileListView&, const TempTree&)> change;
    std::function<Names()> expected;
};

// The fixture's names without those for which `gone` is true.
Names NamesWithout(const std::function<bool(int)>& gone) {
    // `gone` gets the row number from before the change, so a case names its removals by original
    // row however far the survivors have moved up.
    Names names;
    for (int i = 0; i < kRows; ++i)
        if (!gone(i))
            names.push_back(FileName(i));
    return names;
}

const ModelCase kCases[] = {
    {"append one and a batch",
     [](CFileListView& list, const TempTree&) {
         // The batch holds pointers to locals, which outlive the calls. The empty batch must leave
         // the rows alone, so 203 names remain, and "sub/" does not show up in the expected names.
         list.AddFileRecord(MakeRecord("z-one"), "/r/");
         const FileRecord a = MakeRecord("z-a");
         const FileRecord b = MakeRecord("z-b", "sub/");
         list.AddFileRecords({&a, &b}, "/r/");
         list.AddFileRecords({}, "/r/");
     },
     [] {
         Names names = NamesWithout([](int) { return false; });
         names.insert(names.end(), {"z-one", "z-a", "z-b"});
         return names;
     }},
    {"remove the first, a middle and the last row, and rows out of range",
     [](CFileListView& list, const TempTree&) {
         // Going from the bottom up keeps the later numbers valid: removing row 0 first would turn
         // original row 50 into row 49.
         list.RemoveItem(kRows - 1);
         list.RemoveItem(50);
         list.RemoveItem(0);
         list.RemoveItem(-1);
         list.RemoveItem(kRows);
     },
     [] { return NamesWithout([](int i) { return i == 0 || i == 50 || i == kRows - 1; }); }},
    {"remove a few runs of adjacent rows, duplicates and bad rows among them",
     [](CFileListView& list, const TempTree&) {
         // All numbers mean rows before the call, unsorted and with row 2 given twice. Rows 1 to
         // 3, 100, 101 and 199 go, -4 and 201 match nothing, and 194 names remain.
         list.model()->RemoveRows({3, 1, 2, 2, 100, 101, 199, -4, kRows + 1});
     },
     [] {
         return NamesWithout(
             [](int i) { return (i >= 1 && i <= 3) || i == 100 || i == 101 || i == 199; });
     }},
    {"remove many scattered rows at once",
     [](CFileListView& list, const TempTree&) {
         std::vector<int> rows;
         // No two of these 100 rows are adjacent, so they make 100 separate runs, unlike the three
         // runs of the case before.
         for (int i = 0; i < kRows; i += 2)
             rows.push_back(i);
         list.model()->RemoveRows(rows);
     },
     [] { return NamesWithout([](int i) { return i % 2 == 0; }); }},
    {"drop the files that vanished from disk",
     [](CFileListView& list, const TempTree& tree) {
         // Every row is offered, but just 67 files (0, 3, up to 198) are deleted, so the list has
         // to look at the disk and keep the other 133.
         std::vector<int> rows;
         for (int i = 0; i < kRows; ++i) {
             rows.push_back(i);
             if (i % 3 == 0)
                 std::remove(tree.Path(FileName(i)).c_str());
         }
         list.RemoveVanishedItems(rows);
     },
     [] { return NamesWithout([](int i) { return i % 3 == 0; }); }},
    {"rename items, out-of-range rows ignored",
     [](CFileListView& list, const TempTree&) {
         list.RenameItem(0, "renamed");
         list.RenameItem(-1, "x");
         list.RenameItem(kRows, "x");
     },
     [] {
         Names names = NamesWithout([](int) { return false; });
         names[0] = "renamed";
         return names;
     }},
    {"sort by every column both ways, then by name",
     [](CFileListView& list, const TempTree&) {
         for (int column = 0; column < CFileListView::ColumnCount; ++column) {
             list.SortByColumn(column, false);
             list.SortByColumn(column, true);
         }
         // Ending on ascending names brings back f000 to f199 whatever order the earlier sorts
         // left among equal values.
         list.SortByColumn(CFileListModel::ColumnName, true);
     },
     [] { return NamesWithout([](int) { return false; }); }},
    {"delete every item, then add again",
     [](CFileListView& list, const TempTree&) {
         list.DeleteAllItems();
         list.AddFileRecord(MakeRecord("again"), "/r/");
         list.model()->Clear();
     },
     [] { return Names{}; }},
};

} // namespace

class ListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyChangeKeepsTheModelConsistent();
};

void ListModelTest::everyChangeKeepsTheModelConsistent() {
    for (const ModelCase& c : kCases) {
        for (int mode : {CFileListView::ModeReport, CFileListView::ModeIcon,
                         CFileListView::ModeSmallIcon, CFileListView::ModeList}) {
            const QByteArray what = QByteArray(c.what) + ", view mode " + QByteArray::number(mode);
            // Real files, so that the vanished ones are found missing on disk.
            const TempTree tree;
            std::vector<FileRecord> records;
            for (int i = 0; i < kRows; ++i) {
                tree.File(FileName(i), FileName(i));
                // The third value falls from 200 to 1 while the names rise, and the fourth repeats
                // 0 to 6, so orders built on them differ from the name order and contain ties.
                records.push_back(MakeRecord(FileName(i), "", std::uint64_t(kRows - i), i % 7));
            }
            CFileListView list;
            list.resize(400, 300);
            list.SetViewMode(mode);
            list.show();
            // Attached before the rows are added, so that filling the list is checked too. Being
            // declared after the list, it is destroyed before the model it watches.
            QAbstractItemModelTester tester(list.model(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            AddAll(list, records, tree.Root());
            // The selection has both ends, a run and a lone row, so the removals hit selected
            // rows: dropping the even rows takes 0, 6 and 120, and 6 is also the current one.
            SelectRows(list, {0, 5, 6, 7, 120, kRows - 1});
            list.selectionModel()->setCurrentIndex(list.model()->index(6, 0),
                                                   QItemSelectionModel::NoUpdate);
            c.change(list, tree);
            // The tester reports from inside the model's signals, which cannot return from this
            // function. Without this check the loop would go on and the failure would not name its
            // case and mode.
            if (QTest::currentTestFailed())
                QFAIL(what.constData());
            QVERIFY2(ItemNames(list) == c.expected(), what.constData());
            // Whatever stays selected is still a row of the list.
            for (int row : list.SelectedRows())
                QVERIFY2(row >= 0 && row < list.GetItemCount(), what.constData());
        }
    }
}

int RunListModelTest(int argc, char** argv) {
    ListModelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListModelTest.moc"
