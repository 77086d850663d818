/*
 * Drives a real options page through its widgets and public methods, then checks the outcome in
 * the getters, the host window's title and the INI file. A test first creates a TestIni, which
 * points the settings store at a temporary file, and writes any starting options to it. Then it
 * builds a HostedPage, whose constructor loads the page from that file, so text written later
 * reaches only pages built afterwards. Small helpers find controls by number and turn list
 * contents into strings, which makes a failed comparison readable. The layout tests at the end
 * look at geometry instead of options.
 */
#include "TestIni.h"

#include "panel/PXPageAdditional.h"
#include "panel/RightEdgeLayout.h"
#include "res/CommandIds.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

// Finds a control by its object name, which is the command id in decimal. The result is null when
// no child has that name or when it is not a T, and the callers dereference it unchecked. QWidget
// as T matches a control of whatever type.
template <typename T> T* Control(const QWidget& page, int id) {
    return page.findChild<T*>(QString::number(id));
}

QStringList ItemNames(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

/// The checked sequences as "id:hex bytes", e.g. "1:0d0a".
QStringList Checked(const CPXPageAdditional& page) {
    // Had these three placeholders survived the call, they would turn up as extra strings in the
    // expected lists, even on a page with nothing checked.
    std::vector<IgnoreSequence> sequences(3); // replaced, not appended to
    page.GetCheckedIgnoreSequences(sequences);
    QStringList out;
    // The length is passed explicitly, so a zero byte inside a sequence does not cut the hex text
    // short.
    for (const IgnoreSequence& s : sequences)
        out << QString::number(s.id) + QLatin1Char(':') +
                   QString::fromLatin1(
                       QByteArray(reinterpret_cast<const char*>(s.bytes), s.length).toHex());
    return out;
}

// Reads the item's own flag, which Qt keeps apart from the enabled state of the list widget. The
// tests therefore check both.
bool ItemEnabled(const QListWidgetItem* item) {
    return item->flags().testFlag(Qt::ItemIsEnabled);
}

/// A page inside a small host window, as in the program, loaded from the INI file.
struct HostedPage {
    QWidget host;
    // The host owns the page as its Qt parent and deletes it, so there is no delete here. The host
    // must stay declared first, because this initializer passes its address.
    CPXPageAdditional* page = new CPXPageAdditional(&host);
    HostedPage() { page->OnInitDialog(); }
};

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data supplies
// the rows for the slot it is named after. The class has no fields, so what can leak from one test
// to the next is process state such as the settings file name and the current folder.
class OptionsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartShowsDefaults();
    void storedOptionsAreLoaded();
    void ignoreListIsLoaded_data();
    void ignoreListIsLoaded();
    void ignoreStateIsWrittenUnderTheNumericId();
    void saveWritesEveryOption();
    void resetClearsIgnoreChecksUntilTheNextSave();
    void contentCriterionEnablesTheIgnoreList();
    void enableControlsForARun();
    void modeClicksUpdateTheTitle();
    void browseLogFile();
    void enterStartsExceptOnBrowseButton();
    void resizeKeepsRightEdgesAnchored();
    void textsAreNotClipped_data();
    void textsAreNotClipped();
};

void OptionsPageTest::firstStartShowsDefaults() {
    TestIni ini;
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    QVERIFY(page.IsMatchModeChecked());
    QVERIFY(!Control<QRadioButton>(page, Ctl::ModeDiffer)->isChecked());
    QCOMPARE(hosted.host.windowTitle(), QStringLiteral("Сравнение папок на совпадение"));
    QVERIFY(page.IsByContentChecked() && page.IsBySizeChecked() && page.IsByDateChecked());
    QVERIFY(page.m_bSaveResults);
    // Without a stored name the log goes next to the program's executable.
    QCOMPARE(page.GetLogFileText(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/Compare.log"));
    QVERIFY(page.GetLogEdit()->isEnabled());
    QVERIFY(Control<QPushButton>(page, Ctl::BrowseLogFile)->isEnabled());
    QCOMPARE(page.GetIgnoreList()->count(), 0);
    QVERIFY(page.GetIgnoreList()->isEnabled());
    QCOMPARE(Checked(page), QStringList{});
    // Loading must only read: building the page may not create the INI file.
    QVERIFY(!ini.Exists());
    QCOMPARE(Control<QLineEdit>(page, Ctl::LogFileName), page.GetLogEdit());
}

void OptionsPageTest::storedOptionsAreLoaded() {
    TestIni ini;
    // Apart from ByDate, each value is the opposite of the default, so a key that was not read
    // would show. ByDate=1 among the zeros shows that the three criteria are read separately.
    ini.Write("[Compare files]\nFindEqual=0\nByContent=0\nBySize=0\nByDate=1\nSaveResults=0\n"
              "LogFileName=/var/log/сравнение.log\n");
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    QVERIFY(!page.IsMatchModeChecked());
    QVERIFY(Control<QRadioButton>(page, Ctl::ModeDiffer)->isChecked());
    QCOMPARE(hosted.host.windowTitle(), QStringLiteral("Сравнение папок на различие"));
    QVERIFY(!page.IsByContentChecked());
    QVERIFY(!page.IsBySizeChecked());
    QVERIFY(page.IsByDateChecked());
    QVERIFY(!page.GetIgnoreList()->isEnabled());
    QVERIFY(!page.m_bSaveResults);
    QVERIFY(!page.GetLogEdit()->isEnabled());
    QVERIFY(!Control<QPushButton>(page, Ctl::BrowseLogFile)->isEnabled());
    // The stored name is loaded even though SaveResults=0 disables the edit that shows it.
    QCOMPARE(page.GetLogFileText(), QStringLiteral("/var/log/сравнение.log"));
}

// Each row holds the body of the [Ignore] section, the item names expected in list order, and the
// checked entries in the form that Checked() returns.
void OptionsPageTest::ignoreListIsLoaded_data() {
    QTest::addColumn<QByteArray>("ignore");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("checked");

    // %ZZ is not a hex escape, so entry 2 is dropped as a whole and its IsOn2=1 counts for
    // nothing.
    QTest::newRow("undecodable entry skipped")
        << QByteArray("IgnoreList=1,2\nName1=CR LF\nString1=%0D%0A\nIsOn1=1\n"
                      "Name2=Broken\nString2=%ZZ\nIsOn2=1\n")
        << QStringList{QStringLiteral("CR LF")} << QStringList{QStringLiteral("1:0d0a")};
    // Key names are built from the identifier's text and not from its number. Name07 is read, and
    // Name7=Other would appear if the 07 were turned into 7 first. The number serves as the id.
    QTest::newRow("identifier 07 reads its own keys")
        << QByteArray("IgnoreList=07\nName07=Seven\nString07=abc\nIsOn07=1\nName7=Other\n")
        << QStringList{QStringLiteral("Seven")} << QStringList{QStringLiteral("7:616263")};
    QTest::newRow("duplicate identifier gives two items")
        << QByteArray("IgnoreList=3,3\nName3=Tab\nString3=%09\nIsOn3=1\n")
        << QStringList{QStringLiteral("Tab"), QStringLiteral("Tab")}
        << QStringList{QStringLiteral("3:09"), QStringLiteral("3:09")};
    // An empty element at the front does count: its keys are Name, String and IsOn with nothing
    // appended. %% decodes to a single percent sign, hex 25. Five has no IsOn5, so it is listed
    // but unchecked.
    QTest::newRow("empty element uses the bare keys, id 0")
        << QByteArray("IgnoreList=,5\nName=Bare\nString=%%\nIsOn=1\nName5=Five\nString5=5\n")
        << QStringList{QStringLiteral("Bare"), QStringLiteral("Five")}
        << QStringList{QStringLiteral("0:25")};
    // Unlike an empty element at the front, nothing after the last comma is read; otherwise Bare
    // would appear as a third item.
    QTest::newRow("trailing comma ends the list")
        << QByteArray("IgnoreList=1,2,\nName1=A\nString1=a\nIsOn1=1\nName2=B\nString2=b\nIsOn2=1\n"
                      "Name=Bare\nString=x\n")
        << QStringList{QStringLiteral("A"), QStringLiteral("B")}
        << QStringList{QStringLiteral("1:61"), QStringLiteral("2:62")};
    // Entry 1 lacks a name, entry 2 has an empty string and entry 3 has none, so all three are
    // dropped. %00 decodes to one zero byte, which is a sequence of length 1 and is kept.
    QTest::newRow("missing name, empty or missing string")
        << QByteArray("IgnoreList=1,2,3,4\nString1=a\nName2=Empty\nString2=\nName3=None\n"
                      "Name4=Zero byte\nString4=%00\n")
        << QStringList{QStringLiteral("Zero byte")} << QStringList{};
    // The limit counts decoded bytes and includes 256. The letter x is hex 78, so the entry that
    // is kept reads as 78 repeated 256 times.
    QTest::newRow("256 bytes kept, 257 refused")
        << QByteArray("IgnoreList=1,2\nName1=Long\nString1=" + QByteArray(256, 'x') +
                      "\nIsOn1=1\nName2=Too long\nString2=" + QByteArray(257, 'y') + "\nIsOn2=1\n")
        << QStringList{QStringLiteral("Long")}
        << QStringList{QStringLiteral("1:") + QStringLiteral("78").repeated(256)};
    // The text of the identifier goes into the key unchanged, blank included ("Name 8"), while the
    // id is the number it starts with: " 8" gives 8 and "9z" gives 9.
    QTest::newRow("signs, blanks and letters in identifiers")
        << QByteArray("IgnoreList=-4, 8,9z\nName-4=Minus\nString-4=m\nIsOn-4=1\n"
                      "Name 8=Blank\nString 8=b\nIsOn 8=1\nName9z=Letters\nString9z=z\nIsOn9z=1\n")
        << QStringList{QStringLiteral("Minus"), QStringLiteral("Blank"), QStringLiteral("Letters")}
        << QStringList{QStringLiteral("-4:6d"), QStringLiteral("8:62"), QStringLiteral("9:7a")};
    QTest::newRow("Cyrillic name") << QByteArray("IgnoreList=1\nName1=Пробел\nString1=%20\n")
                                   << QStringList{QStringLiteral("Пробел")} << QStringList{};
    // Entries are found only through IgnoreList; Name1 and String1 on their own yield nothing.
    QTest::newRow("no list") << QByteArray("Name1=A\nString1=a\n") << QStringList{}
                             << QStringList{};
}

void OptionsPageTest::ignoreListIsLoaded() {
    QFETCH(QByteArray, ignore);
    QFETCH(QStringList, names);
    QFETCH(QStringList, checked);
    TestIni ini;
    ini.Write("[Ignore]\n" + ignore);
    HostedPage hosted;
    QCOMPARE(ItemNames(hosted.page->GetIgnoreList()), names);
    QCOMPARE(Checked(*hosted.page), checked);
    // No row sets ByContent, so that criterion keeps its default of on and the loaded items have
    // to be enabled.
    for (int i = 0; i < hosted.page->GetIgnoreList()->count(); ++i)
        QVERIFY(ItemEnabled(hosted.page->GetIgnoreList()->item(i)));
}

// A check state is read through the identifier's text but saved through its number. For 07 these
// are two keys, IsOn07 and IsOn7; for 1 they are the same key.
void OptionsPageTest::ignoreStateIsWrittenUnderTheNumericId() {
    TestIni ini;
    ini.Write("[Ignore]\nIgnoreList=07,1\nName07=Seven\nString07=abc\nIsOn07=1\n"
              "Name1=One\nString1=%01\nIsOn1=0\n");
    HostedPage hosted;
    QListWidget* list = hosted.page->GetIgnoreList();
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(Checked(*hosted.page), QStringList{QStringLiteral("1:01")});
    hosted.page->SaveSettings();
    // The fallback of -1 tells a missing key from a stored 0 or 1.
    QCOMPARE(GetProfileInt("Ignore", "IsOn7", -1), 0);
    QCOMPARE(GetProfileInt("Ignore", "IsOn07", -1), 1); // read from, never written
    QCOMPARE(GetProfileInt("Ignore", "IsOn1", -1), 1);
    QCOMPARE(GetProfileString("Ignore", "IgnoreList"), "07,1");
}

void OptionsPageTest::saveWritesEveryOption() {
    TestIni ini;
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    Control<QRadioButton>(page, Ctl::ModeDiffer)->click();
    Control<QCheckBox>(page, Ctl::BySize)->click();
    page.m_bSaveResults = false; // the main window's command 140
    page.UpdateLogControls();
    QVERIFY(!page.GetLogEdit()->isEnabled());
    QVERIFY(!Control<QPushButton>(page, Ctl::BrowseLogFile)->isEnabled());
    // setText works on a disabled edit too, and the name must be saved although SaveResults is
    // off.
    page.GetLogEdit()->setText(QStringLiteral("/tmp/с пробелом/r.log"));
    page.SaveSettings();
    // Comparing the whole file fixes the order of the keys as well. It also shows that no [Ignore]
    // section is written when the list is empty.
    QCOMPARE(ini.Read(), QByteArray("[Compare files]\nFindEqual=0\nByContent=1\nBySize=0\n"
                                    "ByDate=1\nSaveResults=0\n"
                                    "LogFileName=/tmp/с пробелом/r.log\n"));

    // A second page on the same file proves that the saved text, with its blank and Cyrillic
    // letters, reads back unchanged.
    HostedPage again;
    QVERIFY(!again.page->IsMatchModeChecked());
    QVERIFY(!again.page->IsBySizeChecked());
    QVERIFY(!again.page->m_bSaveResults);
    QCOMPARE(again.page->GetLogFileText(), QStringLiteral("/tmp/с пробелом/r.log"));
}

// SetDefaults changes the page alone: the entries stay in the list, their checks are cleared, and
// the file keeps its old values until SaveSettings.
void OptionsPageTest::resetClearsIgnoreChecksUntilTheNextSave() {
    TestIni ini;
    ini.Write(
        "[Compare files]\nFindEqual=0\nSaveResults=0\nByContent=0\n"
        "[Ignore]\nIgnoreList=1,2\nName1=A\nString1=a\nIsOn1=1\nName2=B\nString2=b\nIsOn2=1\n");
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    QCOMPARE(Checked(page).size(), 2);
    page.SetDefaults();
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator of macro arguments.
    QCOMPARE(ItemNames(page.GetIgnoreList()),
             (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(Checked(page), QStringList{});
    QVERIFY(page.IsMatchModeChecked());
    QCOMPARE(hosted.host.windowTitle(), QStringLiteral("Сравнение папок на совпадение"));
    QVERIFY(page.IsByContentChecked() && page.GetIgnoreList()->isEnabled());
    QVERIFY(ItemEnabled(page.GetIgnoreList()->item(1)));
    QVERIFY(page.m_bSaveResults && page.GetLogEdit()->isEnabled());
    QCOMPARE(GetProfileInt("Ignore", "IsOn1", -1), 1); // nothing written yet

    page.SaveSettings();
    QCOMPARE(GetProfileInt("Ignore", "IsOn1", -1), 0);
    QCOMPARE(GetProfileInt("Ignore", "IsOn2", -1), 0);
    QCOMPARE(GetProfileInt("Compare files", "FindEqual", -1), 1);
}

void OptionsPageTest::contentCriterionEnablesTheIgnoreList() {
    TestIni ini;
    ini.Write("[Ignore]\nIgnoreList=1,2\nName1=A\nString1=a\nName2=B\nString2=b\n");
    HostedPage hosted;
    QListWidget* list = hosted.page->GetIgnoreList();
    auto* content = Control<QCheckBox>(*hosted.page, Ctl::ByContent);
    // The criterion is on by default, so the first click turns it off and the second turns it on
    // again.
    for (bool on : {false, true}) {
        content->click();
        QCOMPARE(content->isChecked(), on);
        QCOMPARE(list->isEnabled(), on);
        QCOMPARE(ItemEnabled(list->item(0)), on);
        QCOMPARE(ItemEnabled(list->item(1)), on);
    }
    // The other criteria enable nothing.
    Control<QCheckBox>(*hosted.page, Ctl::BySize)->click();
    Control<QCheckBox>(*hosted.page, Ctl::ByDate)->click();
    QVERIFY(list->isEnabled());

    // Items loaded while content is off come disabled.
    ini.Write("[Compare files]\nByContent=0\n[Ignore]\nIgnoreList=1\nName1=A\nString1=a\n");
    // The first page is still alive but was loaded earlier; only this new one sees the rewritten
    // file.
    HostedPage off;
    QVERIFY(!off.page->GetIgnoreList()->isEnabled());
    QVERIFY(!ItemEnabled(off.page->GetIgnoreList()->item(0)));
}

void OptionsPageTest::enableControlsForARun() {
    TestIni ini;
    ini.Write("[Ignore]\nIgnoreList=1\nName1=A\nString1=a\n");
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    // These controls depend on nothing but the EnableControls argument. The ignore list and the
    // log controls also need their own option to be on.
    const int always[] = {Ctl::ModeMatch, Ctl::ModeDiffer, Ctl::ByContent, Ctl::BySize,
                          Ctl::ByDate};

    // Content and saving are both on here, so false has to override them. The log label is the
    // exception and stays enabled.
    page.EnableControls(false);
    for (int id : always)
        QVERIFY(!Control<QWidget>(page, id)->isEnabled());
    QVERIFY(!page.GetIgnoreList()->isEnabled());
    QVERIFY(!ItemEnabled(page.GetIgnoreList()->item(0)));
    QVERIFY(!page.GetLogEdit()->isEnabled());
    QVERIFY(!Control<QWidget>(page, Ctl::BrowseLogFile)->isEnabled());
    QVERIFY(Control<QLabel>(page, Ctl::LogLabel)->isEnabled());

    // Afterwards each dependent control follows its own condition again.
    Control<QCheckBox>(page, Ctl::ByContent)->setChecked(false);
    // Both conditions change while the controls are disabled, so EnableControls(true) must look at
    // the current values and not restore the earlier state.
    page.m_bSaveResults = false;
    page.EnableControls(true);
    for (int id : always)
        QVERIFY(Control<QWidget>(page, id)->isEnabled());
    QVERIFY(!page.GetIgnoreList()->isEnabled());
    QVERIFY(!page.GetLogEdit()->isEnabled());

    Control<QCheckBox>(page, Ctl::ByContent)->setChecked(true);
    page.m_bSaveResults = true;
    page.EnableControls(true);
    QVERIFY(page.GetIgnoreList()->isEnabled());
    QVERIFY(ItemEnabled(page.GetIgnoreList()->item(0)));
    QVERIFY(page.GetLogEdit()->isEnabled());
    QVERIFY(Control<QWidget>(page, Ctl::BrowseLogFile)->isEnabled());
}

void OptionsPageTest::modeClicksUpdateTheTitle() {
    TestIni ini;
    HostedPage hosted;
    Control<QRadioButton>(*hosted.page, Ctl::ModeDiffer)->click();
    QVERIFY(!hosted.page->IsMatchModeChecked());
    // The title belongs to the host window; the page sets it on its parent's side, not on itself.
    QCOMPARE(hosted.host.windowTitle(), QStringLiteral("Сравнение папок на различие"));
    Control<QRadioButton>(*hosted.page, Ctl::ModeMatch)->click();
    QCOMPARE(hosted.host.windowTitle(), QStringLiteral("Сравнение папок на совпадение"));
}

void OptionsPageTest::browseLogFile() {
    TestIni ini;
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    const QString startFolder = QDir::currentPath();
    const QString chosenFolder = ini.Folder() + QStringLiteral("/логи");
    QVERIFY(QDir().mkpath(chosenFolder));

    QString answer = chosenFolder + QStringLiteral("/run.log");
    QStringList filters;
    QWidget* parent = nullptr;
    // The picker stands in for the file dialog, so nothing waits for a user. It captures by
    // reference, which lets the test change the answer later without installing another picker.
    page.SetLogFilePicker([&](QWidget* p, const QString&, const QString& filter) {
        parent = p;
        filters << filter;
        return answer;
    });
    Control<QPushButton>(page, Ctl::BrowseLogFile)->click();
    QCOMPARE(filters, QStringList{QStringLiteral("LOG файл (*.log);;Все файлы (*)")});
    QCOMPARE(parent, &hosted.host);
    QCOMPARE(page.GetLogFileText(), answer);
    // Choosing a file also moves the process's current folder to the file's folder. The expected
    // path is resolved first, since the temp folder may be reached through a symbolic link.
    QCOMPARE(QDir::currentPath(), QDir(chosenFolder).canonicalPath());

    // The current folder belongs to the whole process, so it is put back for later tests. The
    // cancelled run below can then show that it leaves the folder alone.
    QDir::setCurrent(startFolder);
    const QString before = page.GetLogFileText();
    answer.clear(); // cancelled
    page.OnBrowseLogFile();
    QCOMPARE(page.GetLogFileText(), before);
    QCOMPARE(QDir::currentPath(), startFolder);
}

void OptionsPageTest::enterStartsExceptOnBrowseButton() {
    TestIni ini;
    ini.Write("[Ignore]\nIgnoreList=1\nName1=A\nString1=a\n");
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    int pickers = 0;
    page.SetLogFilePicker([&](QWidget*, const QString&, const QString&) {
        ++pickers;
        return QString();
    });
    QSignalSpy start(&page, &CPXPageAdditional::startRequested);
    // Return and Enter on the keypad are separate keys in Qt, hence the paired rows. On the browse
    // button they open the picker and must not request a start as well; Escape does neither.
    const struct {
        int id;
        Qt::Key key;
        int starts;
        int pickers;
    } cases[] = {
        {Ctl::LogFileName, Qt::Key_Return, 1, 0},  {Ctl::LogFileName, Qt::Key_Enter, 1, 0},
        {Ctl::ModeDiffer, Qt::Key_Return, 1, 0},   {Ctl::ByContent, Qt::Key_Return, 1, 0},
        {Ctl::IgnoreList, Qt::Key_Return, 1, 0},   {Ctl::BrowseLogFile, Qt::Key_Return, 0, 1},
        {Ctl::BrowseLogFile, Qt::Key_Enter, 0, 1}, {Ctl::LogFileName, Qt::Key_Escape, 0, 0},
    };
    for (const auto& c : cases) {
        start.clear();
        pickers = 0;
        // The event goes straight to the given widget, so the test does not have to move the
        // focus.
        QTest::keyClick(Control<QWidget>(page, c.id), c.key);
        QCOMPARE(start.count(), c.starts);
        QCOMPARE(pickers, c.pickers);
    }
    QVERIFY(!Control<QRadioButton>(page, Ctl::ModeDiffer)->isChecked()); // Enter chose nothing
}

void OptionsPageTest::resizeKeepsRightEdgesAnchored() {
    TestIni ini;
    HostedPage hosted;
    CPXPageAdditional& page = *hosted.page;
    hosted.host.resize(page.size());
    hosted.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hosted.host));
    // The order matters: index 1 is the ignore list and index 3 the browse button in the checks
    // below.
    QWidget* const anchored[] = {Control<QGroupBox>(page, Ctl::ModeGroup), page.GetIgnoreList(),
                                 page.GetLogEdit(), Control<QPushButton>(page, Ctl::BrowseLogFile)};
    int gaps[4];
    QRect before[4];
    for (int i = 0; i < 4; ++i) {
        gaps[i] = GetRightGap(&page, anchored[i]);
        before[i] = anchored[i]->geometry();
        QVERIFY(gaps[i] >= 0); // nothing sticks out of the page
    }
    const QRect radio = Control<QWidget>(page, Ctl::ModeDiffer)->geometry();
    // The page grows by 300, shrinks to 40 and returns to its hint, so an error that builds up
    // from one resize to the next would show at 0.
    for (int delta : {300, 40, 0}) {
        // The sums below hold only if the page had its hinted width when `before` was filled.
        page.resize(page.sizeHint().width() + delta, page.height());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(GetRightGap(&page, anchored[i]), gaps[i]);
            QCOMPARE(anchored[i]->y(), before[i].y());
        }
        QCOMPARE(page.GetIgnoreList()->x(), before[1].x());
        // The left edge and the right gap both stay put, so the list takes up the whole
        // difference: 300 pixels more page is 300 more list. The browse button keeps its width and
        // moves.
        QCOMPARE(page.GetIgnoreList()->width(), before[1].width() + delta);
        QCOMPARE(anchored[3]->width(), before[3].width());
        QCOMPARE(Control<QWidget>(page, Ctl::ModeDiffer)->geometry(), radio);
    }
}

void OptionsPageTest::textsAreNotClipped_data() {
    AddFontSizeRows();
}

void OptionsPageTest::textsAreNotClipped() {
    QFETCH(int, pointSize);
    TestIni ini;
    QWidget host;
    ApplyPointSize(host, pointSize);
    // The font is set on the host before the page exists, so the page is built with it.
    // OnInitDialog is not called, because the texts checked here are there after construction.
    CPXPageAdditional& page = *new CPXPageAdditional(&host);
    for (const QWidget* w : page.findChildren<QWidget*>()) {
        if (qobject_cast<const QLabel*>(w) == nullptr &&
            qobject_cast<const QCheckBox*>(w) == nullptr &&
            qobject_cast<const QRadioButton*>(w) == nullptr)
            continue;
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
    }
    // Texts on one row do not run into the control to their right.
    QVERIFY(Control<QWidget>(page, Ctl::ModeMatch)->geometry().right() <
            Control<QWidget>(page, Ctl::ModeDiffer)->x());
    // QRect::right() is x + width - 1, so a strict comparison lets neighbours touch but not
    // overlap: x 10 and width 50 give 59, and a neighbour at 60 passes.
    QVERIFY(Control<QWidget>(page, Ctl::LogLabel)->geometry().right() < page.GetLogEdit()->x());
    QVERIFY(page.GetLogEdit()->geometry().right() <
            Control<QWidget>(page, Ctl::BrowseLogFile)->x());
}

// Supplies main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(OptionsPageTest)
#include "OptionsPageTest.moc"
