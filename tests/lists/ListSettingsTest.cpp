// Column widths and order of the result list in a real INI file.
#include "ListTestSupport.h"

#include "lists/FileListView.h"
#include "settings/ProfileStore.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using Ints = std::vector<int>;

namespace {

// The tree view is looked up by its object name, so a test moves and resizes the same header
// sections that the list saves and loads.
QHeaderView* Header(CFileListView& list) {
    return list.findChild<QTreeView*>(QStringLiteral("reportView"))->header();
}

// Widths are listed by logical column, so moving a section does not reorder them. In roundTrip,
// Name stays first in the result though it is shown third.
Ints Widths(const CFileListView& list) {
    Ints widths;
    for (int column = 0; column < CFileListView::ColumnCount; ++column)
        widths.push_back(list.ColumnWidth(column));
    return widths;
}

} // namespace

// QtTest calls init before each test function and each data row, so a case starts with no INI file
// and with the profile name set to m_ini. A case then saves from one CFileListView and loads into
// a new one, reads the saved keys back, or writes the file by hand and loads it.
class ListSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void roundTrip();
    void orderKeysHoldTheColumnAtEachPosition();
    void savingInIconViewWritesReportWidths();
    void loading_data();
    void loading();

private:
    void WriteIni(const QByteArray& text);

    // One directory serves the whole run and is deleted together with the test object.
    QTemporaryDir m_dir;
    QString m_ini;
};

void ListSettingsTest::init() {
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("PAIRVIEW.INI"));
    // A file left by the case before would supply keys that the next case expects to be missing.
    QFile::remove(m_ini);
    SetProfileFileName(QFile::encodeName(m_ini).toStdString());
}

// The bytes go out as given. The file is closed, and so flushed, when the QFile leaves scope,
// before a list reads it.
void ListSettingsTest::WriteIni(const QByteArray& text) {
    QFile file(m_ini);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void ListSettingsTest::roundTrip() {
    CFileListView saved;
    Header(saved)->resizeSection(0, 200);
    Header(saved)->resizeSection(3, 33);
    // moveSection takes visual positions, so each logical column is translated first. The order 0
    // 1 2 3 4 5 becomes 4 0 1 2 3 5 and then 4 2 0 1 3 5.
    Header(saved)->moveSection(Header(saved)->visualIndex(4), 0); // Modified leftmost
    Header(saved)->moveSection(Header(saved)->visualIndex(2), 1); // then Size
    saved.SaveColumnSettings("Left list");
    CFileListView other; // another section stays apart
    Header(other)->resizeSection(1, 99);
    other.SaveColumnSettings("Right list");

    CFileListView loaded;
    loaded.LoadColumnSettings("Left list");
    QCOMPARE(Widths(loaded), (Ints{200, 120, 50, 33, 180, 140}));
    QCOMPARE(loaded.ColumnOrder(), (Ints{4, 2, 0, 1, 3, 5}));
    CFileListView right;
    right.LoadColumnSettings("right LIST"); // section names ignore case
    QCOMPARE(Widths(right), (Ints{120, 99, 50, 120, 180, 140}));
    QCOMPARE(right.ColumnOrder(), (Ints{0, 1, 2, 3, 4, 5}));
    QVERIFY(!right.IsReasonShown());
    // The reason column, shown and widened, then hidden: it comes back hidden, with its width.
    CFileListView reason;
    reason.SetReasonShown(true);
    Header(reason)->resizeSection(CFileListView::ColumnReason, 90);
    reason.SaveColumnSettings("Left list");
    CFileListView shown;
    shown.LoadColumnSettings("Left list");
    QVERIFY(shown.IsReasonShown());
    QCOMPARE(shown.ColumnWidth(CFileListView::ColumnReason), 90);
    shown.SetReasonShown(false);
    shown.SaveColumnSettings("Left list");
    CFileListView hidden;
    hidden.LoadColumnSettings("Left list");
    QVERIFY(!hidden.IsReasonShown());
    // QHeaderView reports size 0 for a hidden section, so ColumnWidth has to give the remembered
    // 90. The header itself can be asked only after the column is shown again.
    QCOMPARE(hidden.ColumnWidth(CFileListView::ColumnReason), 90);
    hidden.SetReasonShown(true);
    QCOMPARE(Header(hidden)->sectionSize(CFileListView::ColumnReason), 90);
}

// Moving Size to the front gives the order 2 0 1 3 4 5. ColumnNameIndex then holds 2, the column
// at position 0, and not 1, the new position of Name.
void ListSettingsTest::orderKeysHoldTheColumnAtEachPosition() {
    CFileListView list;
    Header(list)->moveSection(Header(list)->visualIndex(2), 0);
    list.SaveColumnSettings("Left list");
    // The default of -1 is no valid column or width, so a missing key fails the comparison.
    QCOMPARE(GetProfileInt("Left list", "ColumnNameIndex", -1), 2);
    QCOMPARE(GetProfileInt("Left list", "ColumnFolderIndex", -1), 0);
    QCOMPARE(GetProfileInt("Left list", "ColumnSizeIndex", -1), 1);
    QCOMPARE(GetProfileInt("Left list", "ColumnTypeIndex", -1), 3);
    QCOMPARE(GetProfileInt("Left list", "ColumnModifiedIndex", -1), 4);
    // Width keys, unlike the order keys, belong to the column they name: Size keeps its 50
    // although it moved.
    QCOMPARE(GetProfileInt("Left list", "ColumnNameWidth", -1), 120);
    QCOMPARE(GetProfileInt("Left list", "ColumnSizeWidth", -1), 50);
    QCOMPARE(GetProfileInt("Left list", "ColumnModifiedWidth", -1), 180);
}

void ListSettingsTest::savingInIconViewWritesReportWidths() {
    CFileListView list;
    AddAll(list, {MakeRecord("a.txt")});
    list.resize(500, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Header(list)->resizeSection(1, 77);
    // The width is changed before the switch, so the 77 has to come from the report view while the
    // icon view is the current one.
    list.SetViewMode(0);
    list.SaveColumnSettings("Left list");
    QCOMPARE(GetProfileInt("Left list", "ColumnFolderWidth", -1), 77);
    QCOMPARE(GetProfileInt("Left list", "ColumnTypeWidth", -1), 120);
    // Saving must leave the mode and the visible view as they were.
    QCOMPARE(list.GetViewMode(), 0);
    QCOMPARE(list.CurrentView()->objectName(), QStringLiteral("iconView"));
    QVERIFY(list.CurrentView()->isVisible());
}

void ListSettingsTest::loading_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Ints>("widths");
    QTest::addColumn<Ints>("order");
    const Ints initial = {120, 120, 50, 120, 180, 140};
    const Ints natural = {0, 1, 2, 3, 4, 5};
    QTest::newRow("no file") << QByteArray() << initial << natural;
    // Column 3 already stands at position 3, so the order stays natural and only the Size width
    // changes.
    QTest::newRow("missing keys keep current")
        << QByteArray("[Left list]\nColumnSizeWidth=99\nColumnTypeIndex=3\n")
        << Ints{120, 120, 99, 120, 180, 140} << natural;
    // A width of 0 is accepted. No key mentions the reason column, so it keeps position 5 and
    // width 140.
    QTest::newRow("full set")
        << QByteArray("[Left list]\nColumnNameWidth=10\nColumnFolderWidth=20\n"
                      "ColumnSizeWidth=30\nColumnTypeWidth=40\nColumnModifiedWidth=0\n"
                      "ColumnNameIndex=1\nColumnFolderIndex=0\nColumnSizeIndex=4\n"
                      "ColumnTypeIndex=2\nColumnModifiedIndex=3\n")
        << Ints{10, 20, 30, 40, 0, 140} << Ints{1, 0, 4, 2, 3, 5};
    QTest::newRow("partial order that stays a permutation")
        << QByteArray("[Left list]\nColumnNameIndex=0\nColumnFolderIndex=1\n") << initial
        << natural;
    // Column 0 is named for positions 0 and 1, which leaves column 1 without a place. The order is
    // dropped as a whole, while the width 61 from the same section still applies.
    QTest::newRow("repeated column is not applied")
        << QByteArray("[Left list]\nColumnNameIndex=0\nColumnFolderIndex=0\n"
                      "ColumnNameWidth=61\n")
        << Ints{61, 120, 50, 120, 180, 140} << natural;
    // The keys ask for 4 1 2 3 5, so column 0 is named nowhere and the natural order is expected.
    QTest::newRow("column out of range is not applied")
        << QByteArray("[Left list]\nColumnNameIndex=4\nColumnFolderIndex=1\nColumnSizeIndex=2\n"
                      "ColumnTypeIndex=3\nColumnModifiedIndex=5\n")
        << initial << natural;
    // Widths are judged one by one: -5 and 70000 are passed over, and 64 is still applied.
    QTest::newRow("impossible widths are not applied")
        << QByteArray("[Left list]\nColumnNameWidth=-5\nColumnFolderWidth=70000\n"
                      "ColumnTypeWidth=64\n")
        << Ints{120, 120, 50, 64, 180, 140} << natural;
    QTest::newRow("the reason column shown, with its width and place")
        << QByteArray("[Left list]\nColumnReasonShown=1\nColumnReasonWidth=77\n"
                      "ColumnNameIndex=5\nColumnFolderIndex=0\nColumnSizeIndex=1\n"
                      "ColumnTypeIndex=2\nColumnModifiedIndex=3\nColumnReasonIndex=4\n")
        << Ints{120, 120, 50, 120, 180, 77} << Ints{5, 0, 1, 2, 3, 4};
    QTest::newRow("other section only")
        << QByteArray("[Right list]\nColumnNameWidth=5\n") << initial << natural;
}

void ListSettingsTest::loading() {
    QFETCH(QByteArray, ini);
    QFETCH(Ints, widths);
    QFETCH(Ints, order);
    // The empty row writes nothing, and since init removed the file, the list loads with no INI
    // file at all.
    if (!ini.isEmpty())
        WriteIni(ini);
    CFileListView list;
    list.LoadColumnSettings("Left list");
    QCOMPARE(Widths(list), widths);
    QCOMPARE(list.ColumnOrder(), order);
    // The expected visibility is read from the INI text itself, so a new row that shows the reason
    // column must spell the key exactly this way.
    QCOMPARE(list.IsReasonShown(), ini.contains("ColumnReasonShown=1"));
}

int RunListSettingsTest(int argc, char** argv) {
    ListSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListSettingsTest.moc"
