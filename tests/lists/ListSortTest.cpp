// Sorting the result list: by each column, by header clicks, keeping the selection.
#include "ListTestSupport.h"

#include "lists/FileListModel.h"
#include "lists/FileListView.h"

#include <QHeaderView>
#include <QTreeView>
#include <QtTest>

using Names = std::vector<std::string>;
// The declaration lets addColumn and QFETCH carry a Names value as test data.
Q_DECLARE_METATYPE(Names)

namespace {

// Each column orders these five records differently.
std::vector<FileRecord> Fixture() {
    // Cut to 32 bits, the size of b.zip would be 1 and it would sort before e with its 10. The
    // negative time of A.png, read as unsigned, would come last instead of first.
    std::vector<FileRecord> records = {
        MakeRecord("c.txt", "b/", 3000, 300),
        MakeRecord("A.png", "c/", 5368709120ULL, -100), // 5 GB, before 1970
        MakeRecord("b.zip", "a/", 4294967297ULL, 200),  // 4 GB + 1
        MakeRecord("e", "e/", 10, 100, true),           // folder, sorts by its stored size
        MakeRecord("D.html", "d/", 0, 0),
    };
    return records;
}

// Sends a real mouse click, so the list must already be shown and wide enough for the section to
// be in view.
void ClickHeader(CFileListView& list, int column) {
    auto* report = list.findChild<QTreeView*>(QStringLiteral("reportView"));
    QHeaderView* header = report->header();
    // The position is looked up by logical column, so it stays right after a move. The middle
    // keeps clear of the section edges, where a press would start a resize. With the initial
    // widths, column 2 starts at 240 and is 50 wide, which gives x = 265.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    // The header is a scroll area, so its viewport is the widget that takes mouse events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

// The cases share no list; each fills its own, mostly from Fixture. What they check together is
// m_bSortAscending, one flag per column: SortByColumn stores the direction it was given, and a
// header click sorts the opposite way to the stored flag.
class ListSortTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sortByColumn_data();
    void sortByColumn();
    void appendKeepsOrderUntilSorted();
    void nameOrderFoldsLatinCaseOnly();
    void headerClicksAlternatePerColumn();
    void menuSortThenClickSortsDescending();
    void selectionAndCurrentFollowTheRecords();
    void invalidColumnIsIgnored();
};

void ListSortTest::sortByColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<Names>("order");
    // Upper and lower case are folded. In plain byte order D.html would come before b.zip.
    QTest::newRow("name up") << 0 << true << Names{"A.png", "b.zip", "c.txt", "D.html", "e"};
    QTest::newRow("name down") << 0 << false << Names{"e", "D.html", "c.txt", "b.zip", "A.png"};
    QTest::newRow("folder up") << 1 << true << Names{"b.zip", "c.txt", "A.png", "D.html", "e"};
    QTest::newRow("size up, 64-bit")
        << 2 << true << Names{"D.html", "e", "c.txt", "b.zip", "A.png"};
    QTest::newRow("size down") << 2 << false << Names{"A.png", "b.zip", "c.txt", "e", "D.html"};
    QTest::newRow("modified up, signed")
        << 4 << true << Names{"A.png", "D.html", "e", "b.zip", "c.txt"};
    QTest::newRow("modified down") << 4 << false << Names{"c.txt", "b.zip", "e", "D.html", "A.png"};
}

void ListSortTest::sortByColumn() {
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(Names, order);
    CFileListView list;
    AddAll(list, Fixture());
    list.SortByColumn(column, ascending);
    QCOMPARE(ItemNames(list), order);
    // The flag has to match the direction just used, because the next header click turns it round.
    QCOMPARE(list.m_bSortAscending[column], ascending);
    // Texts and paths move with their records.
    for (int row = 0; row < list.GetItemCount(); ++row)
        QCOMPARE(CellText(list, row, 0).toStdString(), order[std::size_t(row)]);
}

void ListSortTest::appendKeepsOrderUntilSorted() {
    CFileListView list;
    AddAll(list, Fixture());
    QCOMPARE(ItemNames(list), (Names{"c.txt", "A.png", "b.zip", "e", "D.html"}));
    // With the flags false at the start, the first click on a column sorts it ascending.
    for (bool flag : list.m_bSortAscending)
        QVERIFY(!flag);
}

// Type names sort in the same byte order, so this also covers column 3.
void ListSortTest::nameOrderFoldsLatinCaseOnly() {
    CFileListView list;
    // "Я" is D0 AF, "а" D0 B0, "б" D0 B1: byte order, not the alphabet, and no case folding.
    AddAll(list, {MakeRecord("б"), MakeRecord("abc"), MakeRecord("а"), MakeRecord("ABD"),
                  MakeRecord("Я"), MakeRecord("Abb"), MakeRecord("ab")});
    // Folded, the Latin names compare as ab, abb, abc, abd. If Cyrillic were folded too, "Я" would
    // become "я" (D1 8F) and move behind "б".
    list.SortByColumn(0, true);
    QCOMPARE(ItemNames(list), (Names{"ab", "Abb", "abc", "ABD", "Я", "а", "б"}));

    CFileListView same;
    AddAll(same, {MakeRecord("README"), MakeRecord("readme"), MakeRecord("ReadMe")});
    // The three names are equal once folded, so the sort has to be stable to keep them in place.
    same.SortByColumn(0, true);
    QCOMPARE(ItemNames(same), (Names{"README", "readme", "ReadMe"})); // equal: append order

    CFileListView types;
    std::vector<FileRecord> records = {MakeRecord("1"), MakeRecord("2"), MakeRecord("3")};
    // The type names are set before adding, because the list keeps a type name that the record
    // brings along.
    records[0].typeName = "Текст";
    records[1].typeName = "архив";
    records[2].typeName = "Audio";
    AddAll(types, records);
    types.SortByColumn(3, true);
    QCOMPARE(ItemNames(types), (Names{"3", "1", "2"})); // "A" < "Т" (D0 A2) < "а" (D0 B0)
}

void ListSortTest::headerClicksAlternatePerColumn() {
    CFileListView list;
    AddAll(list, Fixture());
    list.resize(800, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    ClickHeader(list, 0);
    QCOMPARE(ItemNames(list).front(), std::string("A.png"));
    QVERIFY(list.m_bSortAscending[0]);
    ClickHeader(list, 0);
    QCOMPARE(ItemNames(list).front(), std::string("e"));
    QVERIFY(!list.m_bSortAscending[0]);

    ClickHeader(list, 2); // its own flag: first click ascending
    QCOMPARE(ItemNames(list).front(), std::string("D.html"));
    ClickHeader(list, 0);
    QCOMPARE(ItemNames(list).front(), std::string("A.png"));
    // A.png is in front again, now for its size of 5 GB and not for its name. The flag check below
    // confirms that the click sorted downwards.
    ClickHeader(list, 2);
    QCOMPARE(ItemNames(list).front(), std::string("A.png"));
    QVERIFY(!list.m_bSortAscending[2]);
}

void ListSortTest::menuSortThenClickSortsDescending() {
    CFileListView list;
    AddAll(list, Fixture());
    list.resize(800, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The call leaves the flag of column 4 true, so the click that follows sorts descending and
    // puts c.txt with time 300 first.
    list.SortByColumn(4, true);
    QCOMPARE(ItemNames(list).front(), std::string("A.png"));
    ClickHeader(list, 4);
    QCOMPARE(ItemNames(list).front(), std::string("c.txt"));

    // After a moved column the click still reaches the column under the pointer.
    auto* report = list.findChild<QTreeView*>(QStringLiteral("reportView"));
    report->header()->moveSection(report->header()->visualIndex(2), 0);
    // Size now lies at the left edge. Were the visual position taken for the column, Name would be
    // sorted and A.png would be in front instead of the empty D.html.
    ClickHeader(list, 2);
    QCOMPARE(ItemNames(list).front(), std::string("D.html"));
}

void ListSortTest::selectionAndCurrentFollowTheRecords() {
    CFileListView list;
    AddAll(list, Fixture());
    SelectRows(list, {1, 3}); // A.png and e
    // NoUpdate moves the current item without touching the selection made above.
    list.selectionModel()->setCurrentIndex(list.model()->index(2, 0),
                                           QItemSelectionModel::NoUpdate); // b.zip
    // Descending order is e, D.html, c.txt, b.zip, A.png, so the selection moves from rows 1 and 3
    // to rows 0 and 4. Had it stayed on its rows, it would hold D.html and b.zip.
    list.SortByColumn(0, false);
    Names selected;
    for (int row : list.SelectedRows())
        selected.push_back(list.RecordAt(row).name);
    QCOMPARE(selected, (Names{"e", "A.png"}));
    QCOMPARE(list.RecordAt(list.selectionModel()->currentIndex().row()).name, std::string("b.zip"));
}

void ListSortTest::invalidColumnIsIgnored() {
    CFileListView list;
    AddAll(list, Fixture());
    // Column 5 is the reason column, which exists but takes no part in sorting.
    list.SortByColumn(5, true);
    list.SortByColumn(-1, true);
    QCOMPARE(ItemNames(list), (Names{"c.txt", "A.png", "b.zip", "e", "D.html"}));
}

int RunListSortTest(int argc, char** argv) {
    ListSortTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListSortTest.moc"
