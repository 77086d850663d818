/*
 * Runs the folder page of the compare settings through Qt Test: loading and saving its combo box
 * histories, committing typed text, keys, folder pickers, drops and layout. Tests that build a
 * page create a TestIni first, because the page loads from and saves to the ini file that object
 * stands for. From there a test usually calls OnInitDialog to load the histories, acts on the
 * widgets, and checks the list, the current index and the edit text separately, since these can
 * differ. The URI list parser is also tested on its own, without a page.
 */
#include "TestIni.h"

#include "panel/PXPageSelectFolder.h"
#include "panel/RightEdgeLayout.h"
#include "panel/UriList.h"
#include "res/CommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <algorithm>

namespace {

// Reads the drop-down list only. Text typed into the edit field is not part of it until it has
// been committed, so tests check that separately.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The page's controls carry their command id in decimal as object name. The result is null when no
// child has both that name and the type T.
template <typename T> T* Control(const QWidget& page, int id) {
    return page.findChild<T*>(QString::number(id));
}

/// A combo box holding `items`, with `selected` current and `text` typed over it.
void Fill(QComboBox* combo, const QStringList& items, int selected, const QString& text) {
    // The order matters: adding to an emptied box makes the first entry current, and changing the
    // current index overwrites the edit text. Typing has to come last, and it leaves the index as
    // it was.
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(selected);
    combo->setEditText(text);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for the slot named before the suffix, which then runs once for
// each row. A failed check leaves only the current run of the slot.
class FolderPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartShowsDefaults();
    void historyIsLoaded_data();
    void historyIsLoaded();
    void saveWritesHistoriesAndSwitch();
    void saveWritesOnlyTheTopTenAndLeavesLaterKeys();
    void anEmptiedFieldIsSavedWithoutSelection();
    void commitComboText_data();
    void commitComboText();
    void setDefaultsAfterUse();
    void enableControls();
    void enterStartsExceptOnBrowseButtons();
    void browsePutsTheFolderOnTopAndGivesFocusBack();
    void uriListGivesLocalPaths_data();
    void uriListGivesLocalPaths();
    void droppedFolderFillsTheField_data();
    void droppedFolderFillsTheField();
    void labelsAreBuddiesAndNotClipped_data();
    void labelsAreBuddiesAndNotClipped();
    void mnemonicsReachTheirControls();
    void resizeKeepsRightEdgesAnchored();
};

// With no ini file at all, each history holds just its default entry, which is selected and shown.
void FolderPageTest::firstStartShowsDefaults() {
    TestIni ini;
    CPXPageSelectFolder page;
    QVERIFY(page.OnInitDialog());
    const struct {
        QComboBox* combo;
        const char* text;
    } cases[] = {{page.GetMaskCombo(), "*.*"},
                 {page.GetCheckFolderCombo(), "/"},
                 {page.GetFindFolderCombo(), "/"}};
    for (const auto& c : cases) {
        QCOMPARE(Items(c.combo), QStringList{QString::fromUtf8(c.text)});
        QCOMPARE(c.combo->currentIndex(), 0);
        QCOMPARE(c.combo->currentText(), QString::fromUtf8(c.text));
    }
    QVERIFY(page.IsSubfoldersChecked());
    QCOMPARE(page.GetMaskText(), QStringLiteral("*.*"));
    QCOMPARE(page.GetCheckFolderText(), QStringLiteral("/"));
    QCOMPARE(page.GetSearchFolderText(), QStringLiteral("/"));
    QVERIFY(!ini.Exists()); // loading writes nothing
    // Lookup by id and the page's getter must give the same widget, since the tests below use
    // both.
    QCOMPARE(Control<QComboBox>(page, Ctl::CheckFolder), page.GetCheckFolderCombo());
}

// Each row holds the mask history lines of the ini section, followed by the list, the current
// index and the edit text they must produce. An index of -1 goes with an empty field.
void FolderPageTest::historyIsLoaded_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");

    // The empty Item1 takes no place in the list, and the selection counts in the closed list:
    // index 1 of A, B is B.
    QTest::newRow("gaps closed") << QByteArray("ComboNameSelected=1\nComboNameItem0=A\n"
                                               "ComboNameItem1=\nComboNameItem2=B\n")
                                 << QStringList{QStringLiteral("A"), QStringLiteral("B")} << 1
                                 << QStringLiteral("B");
    // The selection key alone marks a history as stored, so the list is empty and the default mask
    // does not come back.
    QTest::newRow("selected but nothing stored")
        << QByteArray("ComboNameSelected=0\n") << QStringList{} << -1 << "";
    QTest::newRow("no selection") << QByteArray("ComboNameSelected=-1\nComboNameItem0=A\n")
                                  << QStringList{QStringLiteral("A")} << -1 << "";
    // An index past the end selects nothing; it is not pulled back to the last entry.
    QTest::newRow("selection beyond the list")
        << QByteArray("ComboNameSelected=4\nComboNameItem0=A\nComboNameItem1=B\n")
        << QStringList{QStringLiteral("A"), QStringLiteral("B")} << -1 << QStringLiteral("");
    // -2 means that no history is stored, so even the existing Item0 is passed over. The row with
    // -1 differs: there the entries are loaded and just none is selected.
    QTest::newRow("no history stored: defaults stay")
        << QByteArray("ComboNameSelected=-2\nComboNameItem0=A\n")
        << QStringList{QStringLiteral("*.*")} << 0 << "*.*";
    QTest::newRow("malformed selection reads as 0")
        << QByteArray("ComboNameSelected=x\nComboNameItem0=A\n") << QStringList{QStringLiteral("A")}
        << 0 << "A";
    // Item0 to Item9 are the whole range that is read, so index 9 is the highest that can be
    // selected.
    QTest::newRow("all ten, last selected, Item10 ignored")
        << QByteArray("ComboNameSelected=9\nComboNameItem0=0\nComboNameItem1=1\nComboNameItem2=2\n"
                      "ComboNameItem3=3\nComboNameItem4=4\nComboNameItem5=5\nComboNameItem6=6\n"
                      "ComboNameItem7=7\nComboNameItem8=8\nComboNameItem9=9\nComboNameItem10=10\n")
        << QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                       QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                       QStringLiteral("9")}
        << 9 << QStringLiteral("9");
    QTest::newRow("keys ignore case, text is UTF-8")
        << QByteArray("comboNAMEselected=0\nCOMBONAMEITEM0=*.тхт\n")
        << QStringList{QStringLiteral("*.тхт")} << 0 << QStringLiteral("*.тхт");
}

void FolderPageTest::historyIsLoaded() {
    QFETCH(QByteArray, section);
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    QFETCH(QString, text);
    TestIni ini;
    // Each row must end with a line break, because the find-folder key is appended directly to it.
    ini.Write("[Compare files]\n" + section + "ComboFindFolderSelected=0\n");
    CPXPageSelectFolder page;
    page.OnInitDialog();
    QCOMPARE(Items(page.GetMaskCombo()), items);
    QCOMPARE(page.GetMaskCombo()->currentIndex(), selected);
    QCOMPARE(page.GetMaskText(), text);
    QVERIFY(!page.GetMaskCombo()->lineEdit()->hasSelectedText());
    // The find-folder history is stored as empty: its default is gone.
    QCOMPARE(page.GetFindFolderCombo()->count(), 0);
    QCOMPARE(page.GetSearchFolderText(), QString());
    // The check-folder history is not stored at all.
    QCOMPARE(Items(page.GetCheckFolderCombo()), QStringList{QStringLiteral("/")});
}

// The user empties the field: Start saves no selection, so the next start shows the history
// with an empty field rather than the entry that was selected before.
void FolderPageTest::anEmptiedFieldIsSavedWithoutSelection() {
    TestIni ini;
    // The items stand before the selection key here, so loading must not depend on the order of
    // keys in the section.
    ini.Write("[Compare files]\nComboCheckFolderItem0=/a\nComboCheckFolderItem1=/b\n"
              "ComboCheckFolderSelected=1\n");
    {
        // This page is gone before the second one loads, so what the second shows can only come
        // from the ini file.
        CPXPageSelectFolder page;
        page.OnInitDialog();
        QCOMPARE(page.GetCheckFolderText(), QStringLiteral("/b"));
        // Clearing the edit field leaves the combo box's current index at 1. Saving therefore has
        // to look at the text, not only at the index.
        page.GetCheckFolderCombo()->lineEdit()->clear();
        page.SaveSettings();
    }
    // The fallback 5 differs from the expected value, so a key that was never written would fail
    // here.
    QCOMPARE(GetProfileInt("Compare files", "ComboCheckFolderSelected", 5), -1);
    CPXPageSelectFolder page;
    page.OnInitDialog();
    QCOMPARE(Items(page.GetCheckFolderCombo()),
             (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    QCOMPARE(page.GetCheckFolderText(), QString());
}

void FolderPageTest::saveWritesHistoriesAndSwitch() {
    TestIni ini;
    // The comment line and the unusual key order let the comparison below show what saving leaves
    // in place.
    ini.Write("; mine\n[Compare files]\nComboCheckFolderSelected=0\nComboCheckFolderItem0=/srv\n"
              "CheckSubfolders=0\n");
    CPXPageSelectFolder page;
    page.OnInitDialog();
    QVERIFY(!page.IsSubfoldersChecked());
    page.GetCheckFolderCombo()->setEditText(QStringLiteral("/home/я"));
    page.GetMaskCombo()->setEditText(QStringLiteral("*.txt"));
    Control<QCheckBox>(page, Ctl::Subfolders)->setChecked(true);
    page.SaveSettings();

    // Keys already in the section are rewritten where they stand, and new keys are added at its
    // end. The typed folder takes over Item0, which pushes /srv to Item1; that key is new and so
    // lands further down, after the mask keys.
    QCOMPARE(ini.Read(), QByteArray("; mine\n[Compare files]\n"
                                    "ComboCheckFolderSelected=0\n"
                                    "ComboCheckFolderItem0=/home/я\n"
                                    "CheckSubfolders=1\n"
                                    "ComboNameItem0=*.txt\n"
                                    "ComboNameItem1=*.*\n"
                                    "ComboNameSelected=0\n"
                                    "ComboCheckFolderItem1=/srv\n"
                                    "ComboFindFolderItem0=/\n"
                                    "ComboFindFolderSelected=0\n"));
    // What was saved comes back.
    CPXPageSelectFolder again;
    again.OnInitDialog();
    QCOMPARE(Items(again.GetCheckFolderCombo()),
             (QStringList{QStringLiteral("/home/я"), QStringLiteral("/srv")}));
    QCOMPARE(Items(again.GetMaskCombo()),
             (QStringList{QStringLiteral("*.txt"), QStringLiteral("*.*")}));
    QCOMPARE(again.GetMaskText(), QStringLiteral("*.txt"));
    QVERIFY(again.IsSubfoldersChecked());
}

// Covers both limits of saving: entries after the tenth are not written, and item keys beyond the
// current list are not removed.
void FolderPageTest::saveWritesOnlyTheTopTenAndLeavesLaterKeys() {
    TestIni ini;
    CPXPageSelectFolder page;
    page.OnInitDialog();
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("/f%1").arg(i);
    // The box holds /f0 to /f9 with /new typed over them. Saving commits the text first, which
    // makes eleven entries.
    Fill(page.GetFindFolderCombo(), ten, 2, QStringLiteral("/new"));
    Fill(page.GetCheckFolderCombo(), {QStringLiteral("/a")}, 0, QStringLiteral("/a"));
    // Written after the page has loaded, so the page knows nothing of Item3. Saving its one check
    // folder writes Item0 and must leave this key alone.
    ini.Write("[Compare files]\nComboCheckFolderItem3=/kept\n");
    page.SaveSettings();
    // Only the file is limited to ten entries; the open list keeps all eleven.
    QCOMPARE(page.GetFindFolderCombo()->count(), 11);

    // Everything moves down by one: Item0 is /new, Item1 is /f0 and Item9 is /f8. The old last
    // entry /f9 no longer fits.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(GetProfileString("Compare files", "ComboFindFolderItem" + std::to_string(i)),
                 (i == 0 ? QStringLiteral("/new") : ten[i - 1]).toStdString());
    QCOMPARE(GetProfileString("Compare files", "ComboFindFolderItem10", "none"), "none");
    QCOMPARE(GetProfileInt("Compare files", "ComboFindFolderSelected", -9), 0);
    QCOMPARE(GetProfileString("Compare files", "ComboCheckFolderItem3"), "/kept");

    CPXPageSelectFolder again;
    again.OnInitDialog();
    QCOMPARE(again.GetFindFolderCombo()->count(), 10);
    // Item1 and Item2 do not exist, and loading closes that gap, so the kept Item3 becomes the
    // second entry.
    QCOMPARE(Items(again.GetCheckFolderCombo()),
             (QStringList{QStringLiteral("/a"), QStringLiteral("/kept")}));
}

// Each row sets up a field, its list, the current index and the typed text, then gives the list
// and index expected after the commit. A known text is selected where it stands, and a new one
// goes on top.
void FolderPageTest::commitComboText_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");

    const int check = Ctl::CheckFolder;
    const QStringList four{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"),
                           QStringLiteral("/home/docs")};
    // The match stays at position 3 and is not moved to the top, so the list comes out unchanged.
    QTest::newRow("known folder at 3") << check << four << 0 << "/home/docs" << four << 3;
    // Folder names are compared with case, so this is a new entry, while the mask rows further
    // down find their match in any case.
    QTest::newRow("a folder in other case is another folder")
        << check << four << 3 << "/HOME/DOCS"
        << QStringList{QStringLiteral("/HOME/DOCS"), QStringLiteral("/a"), QStringLiteral("/b"),
                       QStringLiteral("/c"), QStringLiteral("/home/docs")}
        << 0;
    QTest::newRow("search folder: /data/B is not /data/b")
        << int(Ctl::SearchFolder) << QStringList{QStringLiteral("/data/b")} << 0 << "/data/B"
        << QStringList{QStringLiteral("/data/B"), QStringLiteral("/data/b")} << 0;
    QTest::newRow("new text goes on top")
        << check << four << 1 << "/d"
        << QStringList{QStringLiteral("/d"), QStringLiteral("/a"), QStringLiteral("/b"),
                       QStringLiteral("/c"), QStringLiteral("/home/docs")}
        << 0;
    // Index 0 must be set even though the text already equals the first entry; otherwise the field
    // would count as having no selection.
    QTest::newRow("match at 0 with nothing selected is selected, not doubled")
        << check << four << -1 << "/a" << four << 0;
    QTest::newRow("match at 0 while selected") << check << four << 2 << "/a" << four << 0;
    // An empty field is not a new entry, and index 2 stays current.
    QTest::newRow("empty text changes nothing") << check << four << 2 << "" << four << 2;
    QTest::newRow("prefix is no match")
        << check << four << 0 << "/home"
        << QStringList{QStringLiteral("/home"), QStringLiteral("/a"), QStringLiteral("/b"),
                       QStringLiteral("/c"), QStringLiteral("/home/docs")}
        << 0;
    QTest::newRow("Cyrillic folder case kept")
        << check << QStringList{QStringLiteral("/тест")} << -1 << QStringLiteral("/ТЕСТ")
        << QStringList{QStringLiteral("/ТЕСТ"), QStringLiteral("/тест")} << 0;
    QTest::newRow("empty list") << check << QStringList{} << -1 << "/x"
                                << QStringList{QStringLiteral("/x")} << 0;

    const int mask = Ctl::Mask;
    const QStringList masks{QStringLiteral("*.*"), QStringLiteral("*.c"), QStringLiteral("*.txt"),
                            QStringLiteral("*.cpp")};
    // *.CPP finds *.cpp at index 3, and the field then shows the stored spelling instead of the
    // typed one.
    QTest::newRow("mask: known text in other case at 3")
        << mask << masks << 0 << "*.CPP" << masks << 3;
    QTest::newRow("mask: match at 0 with nothing selected, other case")
        << mask << masks << -1 << "*.*" << masks << 0;
    // Ignoring case must work beyond ASCII, so folding only A to Z would not find this entry.
    QTest::newRow("mask: Cyrillic case ignored")
        << mask << QStringList{QStringLiteral("отчёт*")} << -1 << QStringLiteral("ОТЧЁТ*")
        << QStringList{QStringLiteral("отчёт*")} << 0;
    QTest::newRow("mask: new text goes on top")
        << mask << masks << 0 << "*.h"
        << QStringList{QStringLiteral("*.h"), QStringLiteral("*.*"), QStringLiteral("*.c"),
                       QStringLiteral("*.txt"), QStringLiteral("*.cpp")}
        << 0;
}

// OnInitDialog is not called: the controls exist once the page is constructed, and Fill replaces
// whatever the box holds.
void FolderPageTest::commitComboText() {
    QFETCH(int, field);
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    TestIni ini;
    CPXPageSelectFolder page;
    auto* combo = Control<QComboBox>(page, field);
    QVERIFY(combo != nullptr);
    Fill(combo, items, selected, typed);
    page.CommitComboText(combo);
    QCOMPARE(Items(combo), after);
    QCOMPARE(combo->currentIndex(), selectedAfter);
    // The row with empty text is left out because its index 2 belongs to /c, which is not what was
    // typed.
    if (!typed.isEmpty())
        QCOMPARE(combo->currentText(), after[selectedAfter]); // the stored spelling
    QVERIFY(!combo->lineEdit()->hasSelectedText());
}

void FolderPageTest::setDefaultsAfterUse() {
    TestIni ini;
    CPXPageSelectFolder page;
    page.OnInitDialog();
    // The current text differs from the default in both boxes, while only the mask list already
    // contains its default.
    Fill(page.GetMaskCombo(), {QStringLiteral("*.c"), QStringLiteral("*.*")}, 0,
         QStringLiteral("*.c"));
    Fill(page.GetCheckFolderCombo(), {QStringLiteral("/x")}, 0, QStringLiteral("/x"));
    Control<QCheckBox>(page, Ctl::Subfolders)->setChecked(false);
    // Defaults follow the same rule as typed text: *.* is found at index 1 and selected there,
    // whereas / is missing from the folder list and goes on top. Earlier entries survive.
    page.SetDefaults();
    QCOMPARE(Items(page.GetMaskCombo()),
             (QStringList{QStringLiteral("*.c"), QStringLiteral("*.*")}));
    QCOMPARE(page.GetMaskText(), QStringLiteral("*.*"));
    QCOMPARE(Items(page.GetCheckFolderCombo()),
             (QStringList{QStringLiteral("/"), QStringLiteral("/x")}));
    QCOMPARE(page.GetCheckFolderCombo()->currentIndex(), 0);
    QVERIFY(page.IsSubfoldersChecked());
    // Setting defaults changes only the page; nothing reaches the ini file before SaveSettings.
    QVERIFY(!ini.Exists());
}

void FolderPageTest::enableControls() {
    TestIni ini;
    CPXPageSelectFolder page;
    const int ids[] = {Ctl::Mask,       Ctl::CheckFolder,  Ctl::BrowseCheckFolder,
                       Ctl::Subfolders, Ctl::SearchFolder, Ctl::BrowseSearchFolder};
    // Disabling comes first, so the second pass proves that the controls can be brought back.
    for (bool enable : {false, true}) {
        page.EnableControls(enable);
        for (int id : ids)
            QCOMPARE(Control<QWidget>(page, id)->isEnabled(), enable);
        // Labels must stay enabled in both passes. A child of a disabled widget counts as disabled
        // too, so the page cannot simply be disabled as a whole.
        for (const QLabel* label : page.findChildren<QLabel*>())
            QVERIFY(label->isEnabled());
    }
}

void FolderPageTest::enterStartsExceptOnBrowseButtons() {
    TestIni ini;
    CPXPageSelectFolder page;
    page.OnInitDialog();
    QStringList opened;
    // Takes the place of the folder dialog, so no window opens. It notes the title it was given
    // and returns an empty string, which the page treats as a cancelled choice.
    page.SetFolderPicker([&](QWidget*, const QString& title) {
        opened << title;
        return QString();
    });
    QSignalSpy start(&page, &CPXPageSelectFolder::startRequested);

    // Each case gives the widget that receives the key and how many start signals and pickers must
    // follow. Enter on a browse button opens its picker and must not start the comparison as well.
    const struct {
        QWidget* target;
        Qt::Key key;
        int starts;
        int pickers;
    } cases[] = {
        {page.GetMaskCombo()->lineEdit(), Qt::Key_Return, 1, 0},
        {page.GetMaskCombo(), Qt::Key_Enter, 1, 0},
        {page.GetFindFolderCombo()->lineEdit(), Qt::Key_Return, 1, 0},
        {Control<QCheckBox>(page, Ctl::Subfolders), Qt::Key_Return, 1, 0},
        {Control<QPushButton>(page, Ctl::BrowseCheckFolder), Qt::Key_Return, 0, 1},
        {Control<QPushButton>(page, Ctl::BrowseSearchFolder), Qt::Key_Enter, 0, 1},
        {page.GetMaskCombo()->lineEdit(), Qt::Key_A, 0, 0},
    };
    for (const auto& c : cases) {
        // Both counters are emptied before each key, so the numbers in a case stand for that key
        // alone.
        start.clear();
        opened.clear();
        QTest::keyClick(c.target, c.key);
        QCOMPARE(start.count(), c.starts);
        QCOMPARE(opened.size(), c.pickers);
    }
    // The last case cleared the list and opened nothing, so exactly one title is expected now.
    QTest::keyClick(Control<QPushButton>(page, Ctl::BrowseSearchFolder), Qt::Key_Return);
    QCOMPARE(opened, QStringList{QStringLiteral("Выберите папку:")});
    QCOMPARE(page.GetMaskText(), QStringLiteral("*.*a")); // Enter itself typed nothing
}

void FolderPageTest::browsePutsTheFolderOnTopAndGivesFocusBack() {
    TestIni ini;
    CPXPageSelectFolder page;
    page.OnInitDialog();
    page.show();
    page.activateWindow();
    // Without an active window there is no focus widget, and the focus checks below would compare
    // against null.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto* browseFind = Control<QPushButton>(page, Ctl::BrowseSearchFolder);
    browseFind->setFocus();

    // The picker captures this variable by reference, so changing it later changes what the next
    // pick returns.
    QString answer = QStringLiteral("/srv/data");
    QWidget* pickerParent = nullptr;
    page.SetFolderPicker([&](QWidget* parent, const QString&) {
        pickerParent = parent;
        page.GetMaskCombo()->setFocus(); // the dialog takes the focus away
        return answer;
    });
    browseFind->click();
    // The picker gets the top-level window as its parent, which is the page itself here because it
    // has none.
    QCOMPARE(pickerParent, page.window());
    QCOMPARE(Items(page.GetFindFolderCombo()),
             (QStringList{QStringLiteral("/srv/data"), QStringLiteral("/")}));
    QCOMPARE(page.GetSearchFolderText(), QStringLiteral("/srv/data"));
    // Picking a folder to search in must leave the other folder history untouched.
    QCOMPARE(Items(page.GetCheckFolderCombo()), QStringList{QStringLiteral("/")});
    QCOMPARE(QApplication::focusWidget(), browseFind);

    answer.clear(); // cancelled: nothing changes, the focus still comes back
    Control<QPushButton>(page, Ctl::BrowseCheckFolder)->setFocus();
    Control<QPushButton>(page, Ctl::BrowseCheckFolder)->click();
    QCOMPARE(Items(page.GetCheckFolderCombo()), QStringList{QStringLiteral("/")});
    QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(page, Ctl::BrowseCheckFolder));
}

// The expected paths are byte arrays because a Linux path need not be valid UTF-8.
void FolderPageTest::uriListGivesLocalPaths_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<QByteArray>>("paths");
    using Paths = QList<QByteArray>;
    QTest::newRow("one folder") << QByteArray("file:///srv/data\r\n") << Paths{"/srv/data"};
    // Hex digits are accepted in either case, %25 becomes a plain percent sign, and %FF stays a
    // single raw byte although it is not valid UTF-8.
    QTest::newRow("escapes decoded to bytes") << QByteArray("file:///a%20b/%D0%9F%d0%b0/%FF%25x")
                                              << Paths{"/a b/\xd0\x9f\xd0\xb0/\xff%x"};
    // Scheme and host are matched without regard to case, and a single slash after the scheme is
    // enough.
    QTest::newRow("localhost and the short form")
        << QByteArray("file://localhost/x\nfile://LocalHost/y\nFILE:/z\n")
        << Paths{"/x", "/y", "/z"};
    // A # at the start of a line makes it a comment, and the last line counts even without a line
    // break.
    QTest::newRow("comments, blank lines, LF only")
        << QByteArray("# from a file manager\n\nfile:///one\n#file:///not\nfile:///two")
        << Paths{"/one", "/two"};
    QTest::newRow("other hosts and schemes left out")
        << QByteArray("file://server/share\r\nhttps://example.org/x\r\nsmb://h/s\r\nfile:///ok\r\n")
        << Paths{"/ok"};
    QTest::newRow("broken escapes, NUL, query and relative paths left out")
        << QByteArray("file:///a%2\nfile:///a%zz\nfile:///a%00b\nfile:///a?b\nfile:///a#b\n"
                      "file:relative\nfile://\nfile:\n")
        << Paths{};
    QTest::newRow("empty") << QByteArray() << Paths{};
}

void FolderPageTest::uriListGivesLocalPaths() {
    QFETCH(QByteArray, data);
    QFETCH(QList<QByteArray>, paths);
    QList<QByteArray> got;
    // The view is built with an explicit size, so the end of the data does not depend on a
    // terminating zero.
    for (const std::string& path : LocalPathsFromUriList(
             std::string_view(data.constData(), static_cast<std::size_t>(data.size()))))
        got << QByteArray::fromStdString(path);
    QCOMPARE(got, paths);
}

void FolderPageTest::droppedFolderFillsTheField_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("uris"); // "@" stands for the temp folder's URI
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("filled"); // "@" stands for the temp folder; empty: refused
    const int check = Ctl::CheckFolder;
    const int find = Ctl::SearchFolder;
    QTest::newRow("folder onto the folder to check")
        << check << QByteArray("@/a%20b\r\n") << true << "@/a b";
    QTest::newRow("folder onto the folder to search in")
        << find << QByteArray("@/%D0%9F%D0%B0%D0%BF%D0%BA%D0%B0\r\n") << true
        << QStringLiteral("@/Папка");
    // Entries that are not folders are skipped, and the first real folder further down the list is
    // taken.
    QTest::newRow("a file first, then a folder: the folder")
        << check << QByteArray("@/file.txt\r\n@/a%20b\r\n") << true << "@/a b";
    QTest::newRow("only a file is refused") << check << QByteArray("@/file.txt\r\n") << true << "";
    QTest::newRow("a missing folder is refused") << find << QByteArray("@/gone\r\n") << true << "";
    QTest::newRow("a remote URI is refused")
        << check << QByteArray("https://example.org/a%20b\r\n") << true << "";
    QTest::newRow("a disabled field takes nothing")
        << check << QByteArray("@/a%20b\r\n") << false << "";
}

// A folder dragged from a file manager (text/uri-list) onto a folder field becomes the field's
// text and the top of its history; anything else is refused without touching the field.
void FolderPageTest::droppedFolderFillsTheField() {
    QFETCH(int, field);
    QFETCH(QByteArray, uris);
    QFETCH(bool, enabled);
    QFETCH(QString, filled);
    TestIni ini;
    const QString root = ini.Folder();
    // The folders are really created, since the page accepts only what exists on disk; the row
    // with /gone relies on that.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/a b")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Папка")));
    QFile file(root + QStringLiteral("/file.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    CPXPageSelectFolder page;
    page.OnInitDialog();
    page.EnableControls(enabled);
    auto* combo = Control<QComboBox>(page, field);
    const QStringList before = Items(combo);
    const QString textBefore = combo->currentText();

    QMimeData mime;
    // The root goes in as an encoded URI, so special characters in the temp path are escaped just
    // as in the rows' own text.
    mime.setData(QStringLiteral("text/uri-list"),
                 QByteArray(uris).replace('@', QUrl::fromLocalFile(root).toEncoded()));
    // A line edit takes plain text drops by itself. With this text on offer, a refused drop that
    // slipped through to the edit would show up as changed text.
    mime.setText(QStringLiteral("not to be inserted"));
    const QPoint inside = combo->lineEdit()->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The events are sent as not accepted, so acceptance seen below was set while they were
    // handled.
    enter.setAccepted(false);
    QApplication::sendEvent(combo->lineEdit(), &enter);
    // The drop is sent even when the drag was refused, so the drop has to be judged on its own.
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(combo->lineEdit(), &drop);

    QCOMPARE(enter.isAccepted(), !filled.isEmpty());
    QCOMPARE(drop.isAccepted(), !filled.isEmpty());
    if (filled.isEmpty()) {
        QCOMPARE(combo->currentText(), textBefore);
        QCOMPARE(Items(combo), before);
        return;
    }
    const QString folder = filled.replace(QLatin1Char('@'), root);
    QCOMPARE(combo->currentText(), folder);
    // The dropped folder must be committed to the history at once, above the entries that were
    // there before.
    QCOMPARE(Items(combo), QStringList{folder} + before);
    QCOMPARE(combo->currentIndex(), 0);
}

void FolderPageTest::labelsAreBuddiesAndNotClipped_data() {
    // Supplies the pointSize column that the test fetches, so the layout is checked once for each
    // font size.
    AddFontSizeRows();
}

void FolderPageTest::labelsAreBuddiesAndNotClipped() {
    QFETCH(int, pointSize);
    TestIni ini;
    QWidget host;
    ApplyPointSize(host, pointSize);
    // The host owns the page and deletes it. The font is set on the host beforehand, so the page
    // is built with the size under test.
    CPXPageSelectFolder& page = *new CPXPageSelectFolder(&host);
    // The & marks the mnemonic letter. A label passes it on to its buddy, so a wrong buddy would
    // send the key to another field.
    const struct {
        const char* text;
        QWidget* buddy;
    } cases[] = {{"&Имя:", page.GetMaskCombo()},
                 {"Пров&ерить:", page.GetCheckFolderCombo()},
                 {"Ис&кать в:", page.GetFindFolderCombo()}};
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 3);
    for (const auto& c : cases) {
        const auto it = std::find_if(labels.begin(), labels.end(), [&](const QLabel* l) {
            return l->text() == QString::fromUtf8(c.text);
        });
        QVERIFY2(it != labels.end(), c.text);
        QCOMPARE((*it)->buddy(), c.buddy);
        QVERIFY((*it)->width() >= (*it)->sizeHint().width());
        // QRect::right() is the last column inside the rectangle: for a field starting at 50, the
        // label may reach 49 at most.
        QVERIFY((*it)->geometry().right() < c.buddy->geometry().left());
    }
    auto* subfolders = Control<QCheckBox>(page, Ctl::Subfolders);
    QCOMPARE(subfolders->text(), QStringLiteral("Просмотреть вло&женные папки"));
    QVERIFY(subfolders->width() >= subfolders->sizeHint().width());
    for (int id : {Ctl::BrowseCheckFolder, Ctl::BrowseSearchFolder}) {
        auto* button = Control<QPushButton>(page, id);
        // A browse button may be up to 8 pixels narrower than its size hint, but no more.
        QVERIFY(button->width() >= button->sizeHint().width() - 8);
        QVERIFY(button->geometry().right() < page.width());
        QVERIFY(page.GetCheckFolderCombo()->geometry().right() < button->x());
    }
    QVERIFY(page.GetMaskCombo()->geometry().right() < page.width());
}

void FolderPageTest::mnemonicsReachTheirControls() {
    TestIni ini;
    CPXPageSelectFolder page;
    page.OnInitDialog();
    int pickers = 0;
    // Counts the calls and returns a fixed folder, which later shows which of the two browse
    // buttons was reached.
    page.SetFolderPicker([&](QWidget*, const QString&) {
        ++pickers;
        return QStringLiteral("/picked");
    });
    page.show();
    page.activateWindow();
    // Shortcuts work only in the active window, so no key may be sent before this.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    const struct {
        char16_t letter; // the capital, as the key code of Alt+letter
        QWidget* focus;
    } cases[] = {{u'И', page.GetMaskCombo()},
                 {u'Е', page.GetCheckFolderCombo()},
                 {u'К', page.GetFindFolderCombo()},
                 {u'Ж', Control<QCheckBox>(page, Ctl::Subfolders)}};
    // QTest::keyClick knows only ASCII keys; Alt+letter reaches the shortcut map this way.
    const auto pressAlt = [&](char16_t capital) {
        // Qt uses the Unicode value of the capital as the key code of a letter. The call returns
        // true only when a shortcut took the key.
        return qt_sendShortcutOverrideEvent(&page, 0, capital, Qt::AltModifier,
                                            QString(QChar(capital)).toLower());
    };
    for (const auto& c : cases) {
        QVERIFY(pressAlt(c.letter));
        QCOMPARE(QApplication::focusWidget(), c.focus);
    }
    QVERIFY(pressAlt(u'Р')); // "Обзо&р..." opens its picker
    // A push button's mnemonic plays an animated click that finishes later in the event loop, so
    // the picker count has to be waited for.
    QTRY_COMPARE(pickers, 1);
    QCOMPARE(page.GetSearchFolderText(), QStringLiteral("/picked"));
}

void FolderPageTest::resizeKeepsRightEdgesAnchored() {
    TestIni ini;
    CPXPageSelectFolder page;
    page.OnInitDialog();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget* const anchored[] = {page.GetMaskCombo(), page.GetCheckFolderCombo(),
                                 Control<QPushButton>(page, Ctl::BrowseCheckFolder),
                                 page.GetFindFolderCombo(),
                                 Control<QPushButton>(page, Ctl::BrowseSearchFolder)};
    // Both arrays run parallel to `anchored`: 0 is the mask field, 1 and 2 the check folder and
    // its button, 3 and 4 the search folder and its button.
    int gaps[5];
    QRect before[5];
    for (int i = 0; i < 5; ++i) {
        gaps[i] = GetRightGap(&page, anchored[i]);
        before[i] = anchored[i]->geometry();
    }
    // The mask field ends where the browse buttons end.
    QCOMPARE(GetRightGap(&page, anchored[0]), GetRightGap(&page, anchored[2]));

    // Starts without a selection, so one found after a resize was caused by the resize.
    page.GetMaskCombo()->lineEdit()->setCursorPosition(1);
    // The page first grows and then shrinks back, so anchoring is checked in both directions. At 0
    // everything must be back at its first position.
    for (int delta : {240, 90, 0}) {
        // Widths count from the size hint, so the checks with `delta` rely on the page having
        // first been shown at that width. The height grows by 30 in each pass, yet no control may
        // move down or get taller.
        page.resize(page.sizeHint().width() + delta, page.height() + 30);
        // A window system may apply the new size later, so the test waits for it before measuring.
        QTRY_COMPARE(page.width(), page.sizeHint().width() + delta);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(GetRightGap(&page, anchored[i]), gaps[i]);
            QCOMPARE(anchored[i]->y(), before[i].y());
            QCOMPARE(anchored[i]->height(), before[i].height());
        }
        // Combo boxes keep their left edge; buttons keep their width.
        QCOMPARE(page.GetMaskCombo()->x(), before[0].x());
        // The combo box takes up the whole extra width: at 240 it is 240 pixels wider, while the
        // button beside it only moves right by that amount.
        QCOMPARE(page.GetFindFolderCombo()->width(), before[3].width() + delta);
        QCOMPARE(anchored[2]->width(), before[2].width());
        QCOMPARE(anchored[2]->x(), before[2].x() + delta);
        QVERIFY(!page.GetMaskCombo()->lineEdit()->hasSelectedText());
    }
}

// Creates the application object that the widgets need and runs the slots. The moc output is
// included after the class because that class is declared in a source file, not a header.
QTEST_MAIN(FolderPageTest)
#include "FolderPageTest.moc"
