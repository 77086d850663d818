// Item texts of the result list: size, modified time, type names and icons, and item paths.
#include "ListTestSupport.h"

#include "lists/FileListModel.h"
#include "lists/FileListView.h"

#include <QMimeDatabase>
#include <QtTest>

#include <clocale>
#include <limits>

// Each case adds records to a fresh CFileListView and reads the texts back through its model, so
// the cases can run in any order. The expected Russian texts, the UTC times and the icons rely on
// the time zone, locales and icon theme that main sets before the run.
class ListTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizeText_data();
    void sizeText();
    void sizeColumnIsRightAligned();
    void modifiedTextUsesTheTimeLocale();
    void modifiedTextOfAnUnconvertibleTimeIsEmpty();
    void typeNames_data();
    void typeNames();
    void typeNamesAgreeWithTheMimeDatabase();
    void recordTypeNameIsKept();
    void iconsExistOffscreen();
    void headers();
    void itemPath_data();
    void itemPath();
    void renameChangesNameTextAndPath();
    void nameBytesSurviveInThePath();
};

void ListTextsTest::sizeText_data() {
    QTest::addColumn<quint64>("size");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << quint64(0) << false << QStringLiteral("0 КБ");
    QTest::newRow("one byte") << quint64(1) << false << QStringLiteral("1 КБ");
    QTest::newRow("one kilobyte") << quint64(1024) << false << QStringLiteral("1 КБ");
    // Sizes are rounded up to whole kilobytes, so one byte past 1024 already counts as 2.
    QTest::newRow("one byte more") << quint64(1025) << false << QStringLiteral("2 КБ");
    // 4294967297 / 1024 is just over 4194304 and rounds up to 4194305. Cut to 32 bits the size
    // would be 1 and the text "1 КБ".
    QTest::newRow("4 GB + 1, no 32-bit wrap")
        << quint64(4294967297ULL) << false << QStringLiteral("4194305 КБ");
    QTest::newRow("5 GB") << quint64(5368709120ULL) << false << QStringLiteral("5242880 КБ");
    // The result is 2^54. Rounding up by adding 1023 before the division would overflow here: the
    // sum wraps to 1022 and the text would be "0 КБ".
    QTest::newRow("largest size") << quint64(std::numeric_limits<quint64>::max()) << false
                                  << QStringLiteral("18014398509481984 КБ");
    // A folder shows no size although its record has one.
    QTest::newRow("folder") << quint64(4096) << true << QString();
}

void ListTextsTest::sizeText() {
    QFETCH(quint64, size);
    QFETCH(bool, isFolder);
    QFETCH(QString, text);
    CFileListView list;
    list.AddFileRecord(MakeRecord("f", "", size, 0, isFolder), "/r/");
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnSize), text);
    // The record keeps the exact byte count, also for a folder whose cell is empty.
    QCOMPARE(list.RecordAt(0).size, size);
}

void ListTextsTest::sizeColumnIsRightAligned() {
    CFileListView list;
    list.AddFileRecord(MakeRecord("f", "", 10), "/r/");
    const QVariant cell =
        list.model()->index(0, CFileListModel::ColumnSize).data(Qt::TextAlignmentRole);
    // The value may combine horizontal and vertical flags, so the bit is tested and the whole
    // value is not compared.
    QVERIFY(cell.value<Qt::Alignment>() & Qt::AlignRight);
    const QVariant header =
        list.model()->headerData(CFileListModel::ColumnSize, Qt::Horizontal, Qt::TextAlignmentRole);
    QVERIFY(header.value<Qt::Alignment>() & Qt::AlignRight);
    const QVariant name =
        list.model()->index(0, CFileListModel::ColumnName).data(Qt::TextAlignmentRole);
    QVERIFY(!(name.value<Qt::Alignment>() & Qt::AlignRight));
}

void ListTextsTest::modifiedTextUsesTheTimeLocale() {
    CFileListView list;
    list.AddFileRecord(MakeRecord("f", "", 1, 1709658429), "/r/"); // 2024-03-05 17:07:09 UTC
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnModified),
             QStringLiteral("Вт 05 мар 2024 17:07:09"));

    // The copy is needed: setlocale returns a pointer to storage that the next call may overwrite.
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    // The same row is read again without adding it anew, so the text has to be formatted when it
    // is asked for and not stored with the record.
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnModified),
             QStringLiteral("Tue Mar  5 17:07:09 2024"));
    // LC_TIME is global to the process, and the tests run after this one need the old value.
    std::setlocale(LC_TIME, saved.c_str());
}

void ListTextsTest::modifiedTextOfAnUnconvertibleTimeIsEmpty() {
    CFileListView list;
    // With a 64-bit time_t this lies about 292 billion years ahead. The year does not fit the int
    // in struct tm, so the conversion fails and the cell stays empty.
    list.AddFileRecord(MakeRecord("f", "", 1, std::numeric_limits<std::time_t>::max()), "/r/");
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnModified), QString());
}

void ListTextsTest::typeNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("type");
    QTest::newRow("png") << "a.png" << false << QStringLiteral("Изображение PNG");
    QTest::newRow("upper-case extension") << "B.PNG" << false << QStringLiteral("Изображение PNG");
    QTest::newRow("folder") << "docs" << true << QStringLiteral("Папка");
    // The folder flag wins over the extension.
    QTest::newRow("folder named like a picture") << "x.png" << true << QStringLiteral("Папка");
    // A name without an extension and one with an unknown extension get the same text.
    QTest::newRow("no extension") << "3f9a8bc77de" << false << QStringLiteral("Неизвестно");
    QTest::newRow("unknown extension") << "data.qqzzx" << false << QStringLiteral("Неизвестно");
}

void ListTextsTest::typeNames() {
    QFETCH(QString, name);
    QFETCH(bool, isFolder);
    QFETCH(QString, type);
    CFileListView list;
    list.AddFileRecord(MakeRecord(name.toStdString(), "", 1, 0, isFolder), "/r/");
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnType), type);
    // MakeRecord sets no type name, so the list has to fill it in on the record it keeps.
    QCOMPARE(QString::fromStdString(list.RecordAt(0).typeName), type);
}

// The type cache answers per extension where it can; its answers must be the database's own,
// also for names whose type depends on more than the last extension.
void ListTextsTest::typeNamesAgreeWithTheMimeDatabase() {
    // Several names share a last extension but not a type, such as x.gz and a.tar.gz, or
    // CMakeLists.txt and other.txt. Others differ only in case, such as x.C and y.c. A cache keyed
    // by the folded last extension alone would give the second of such a pair the answer of the
    // first.
    const char* const names[] = {
        "x.gz",     "a.tar.gz",       "b.TAR.GZ",       "c.gz",      "Makefile",
        "makefile", "README",         "README.md",      "notes.md",  "x.C",
        "y.c",      "libz.so.1",      "libz.so",        "page.1",    "draft~",
        "core",     "core.txt",       "photo.jpeg",     "IMG.JPG",   ".bashrc",
        "noext",    "a.txt.old",      "CMakeLists.txt", "other.txt", "x.png",
        "y.png",    "archive.7z.001", "v.tar.zst",      "plain.zst"};
    QMimeDatabase db;
    CFileListView list;
    for (int pass = 0; pass < 2; ++pass) // the second pass is answered from the cache
        for (const char* name : names)
            list.AddFileRecord(MakeRecord(name), "/r/");
    // The 29 names were added twice, so rows 0 and 29 hold the same name and both answers must
    // match the database.
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const QString name = QString::fromStdString(list.RecordAt(row).name);
        // MatchExtension judges by the name alone, which matters because none of these files has
        // to exist.
        const QString expected = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
        // The message carries the file name, since a row number would say little in this long
        // list.
        QVERIFY2(CellText(list, row, CFileListModel::ColumnType) == expected, qPrintable(name));
    }
}

void ListTextsTest::recordTypeNameIsKept() {
    FileRecord record = MakeRecord("a.png");
    // Without this value the extension would give "Изображение PNG".
    record.typeName = "Своё";
    CFileListView list;
    list.AddFileRecord(record, "/r/");
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnType), QStringLiteral("Своё"));
}

void ListTextsTest::iconsExistOffscreen() {
    CFileListView list;
    AddAll(list, {MakeRecord("a.png"), MakeRecord("docs", "", 0, 0, true),
                  MakeRecord("3f9a8bc77de"), MakeRecord("t.txt")});
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const QIcon icon = list.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY2(!icon.isNull(), list.RecordAt(row).name.c_str());
        // An icon can be non-null and still have no picture to draw, so a pixmap is asked for as
        // well.
        QVERIFY(!icon.pixmap(16, 16).isNull());
    }
    // The icon belongs to the name cell; the folder cell of the same row answers with an invalid
    // value.
    const QVariant other =
        list.model()->index(0, CFileListModel::ColumnFolder).data(Qt::DecorationRole);
    QVERIFY(!other.isValid());
}

void ListTextsTest::headers() {
    CFileListView list;
    const QStringList expected = {QStringLiteral("Имя"),     QStringLiteral("Папка"),
                                  QStringLiteral("Размер"),  QStringLiteral("Тип"),
                                  QStringLiteral("Изменен"), QStringLiteral("Причина")};
    QCOMPARE(list.model()->columnCount(), 6);
    for (int column = 0; column < 6; ++column)
        QCOMPARE(list.model()->headerData(column, Qt::Horizontal).toString(), expected[column]);
    // These are the same initial widths that ListSettingsTest expects, so a change to the defaults
    // has to be made in both. The last one, 140, is reported although that column is hidden.
    const std::vector<int> widths = {120, 120, 50, 120, 180, 140};
    for (int column = 0; column < 6; ++column)
        QCOMPARE(list.ColumnWidth(column), widths[std::size_t(column)]);
    // The reason column is there, hidden until the user shows it.
    QVERIFY(!list.IsReasonShown());
}

// The folder cell shows the root joined with the record's folder, and the path adds the name to
// that. The rows vary which of the parts end in a slash or are empty, to show where a slash is put
// in.
void ListTextsTest::itemPath_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("folderText");
    QTest::addColumn<QString>("path");
    QTest::newRow("root folder") << "/data/"
                                 << ""
                                 << "/data/"
                                 << "/data/a.txt";
    QTest::newRow("subfolder") << "/data/"
                               << "sub/x/"
                               << "/data/sub/x/"
                               << "/data/sub/x/a.txt";
    QTest::newRow("no root, trailing slash") << ""
                                             << "/tmp/"
                                             << "/tmp/"
                                             << "/tmp/a.txt";
    // The folder text stays as given, and the missing slash appears only in the path.
    QTest::newRow("no trailing slash") << ""
                                       << "/tmp/w"
                                       << "/tmp/w"
                                       << "/tmp/w/a.txt";
    // With nothing in front of the name, the path still starts with a slash.
    QTest::newRow("empty folder") << ""
                                  << ""
                                  << ""
                                  << "/a.txt";
    QTest::newRow("root without trailing slash") << "/data"
                                                 << "sub/"
                                                 << "/data/sub/"
                                                 << "/data/sub/a.txt";
    // The root gets its slash even when no folder follows, so the cell reads "/data/".
    QTest::newRow("root without trailing slash, root folder") << "/data"
                                                              << ""
                                                              << "/data/"
                                                              << "/data/a.txt";
}

void ListTextsTest::itemPath() {
    QFETCH(QString, root);
    QFETCH(QString, folder);
    QFETCH(QString, folderText);
    QFETCH(QString, path);
    CFileListView list;
    QVERIFY(list.AddFileRecord(MakeRecord("a.txt", folder.toStdString()), root.toStdString()));
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnFolder), folderText);
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnName), QStringLiteral("a.txt"));
    QCOMPARE(QString::fromStdString(list.GetItemPath(0)), path);
    // The list has one row, so 1 is just past the end. It and -1 both give an empty path.
    QCOMPARE(list.GetItemPath(1), std::string());
    QCOMPARE(list.GetItemPath(-1), std::string());
}

void ListTextsTest::renameChangesNameTextAndPath() {
    CFileListView list;
    AddAll(list, {MakeRecord("old.txt", "s/"), MakeRecord("other.txt", "s/")});
    list.RenameItem(0, "new.txt");
    QCOMPARE(CellText(list, 0, CFileListModel::ColumnName), QStringLiteral("new.txt"));
    // Only the name is replaced; the root "/r/" and the folder "s/" stay in the path.
    QCOMPARE(list.GetItemPath(0), std::string("/r/s/new.txt"));
    QCOMPARE(list.GetItemPath(1), std::string("/r/s/other.txt"));
    list.RenameItem(5, "ignored"); // out of range: nothing happens
    QCOMPARE(list.GetItemCount(), 2);
}

void ListTextsTest::nameBytesSurviveInThePath() {
    // The bytes FF and FE never occur in valid UTF-8, and E9 before the slash is a sequence cut
    // short. A round trip through QString would lose them, so the path has to be built from the
    // stored bytes.
    const std::string name = "bad\xff\xfe name\n\"q\".txt";
    CFileListView list;
    list.AddFileRecord(MakeRecord(name, "d\xe9/"), "/r/");
    QCOMPARE(list.GetItemPath(0), "/r/d\xe9/" + name);
    // The cell has to turn the bytes into text and may replace some of them, so the check asks
    // just for a text that is not empty.
    QVERIFY(!CellText(list, 0, CFileListModel::ColumnName).isEmpty());
}

int RunListTextsTest(int argc, char** argv) {
    ListTextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListTextsTest.moc"
