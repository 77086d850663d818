// The candidate panel below the lists and the folder view of the left side, after real runs
// from the window on temp trees.

#include "FrameFixture.h"

#include "frame/ListInsight.h"
#include "lists/CandidatePanel.h"
#include "lists/FolderCoverageView.h"
#include "res/InsightStrings.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Modification time in seconds since the epoch, given to files whose date matters, so the date
// criterion does not depend on when the test runs. Other dates are offsets from it: kThen + 100 is
// 100 seconds newer.
constexpr qint64 kThen = 1700000000;

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Row of list `column` whose path is `path`, or -1.
int RowOf(const CFileListView* list, const QString& path) {
    for (int row = 0; row < list->GetItemCount(); ++row) {
        // The list hands out a path as file name bytes. decodeName turns them into the QString
        // form in which the tests build their paths, so both sides are compared alike.
        if (QFile::decodeName(QByteArray::fromStdString(list->GetItemPath(row))) == path)
            return row;
    }
    return -1;
}

// Row texts of the candidate table by folder: verdict, date, size, content outcome.
QMap<QString, QStringList> CandidateRows(const CCandidatePanel* panel) {
    // A map loses the order of the table and would merge two rows of the same folder text. Tests
    // about order therefore read the table itself, and a check of the map's size also shows that
    // the folder texts differ.
    QMap<QString, QStringList> rows;
    QTreeWidget* table = panel->Table();
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = table->topLevelItem(i);
        rows[item->text(CCandidatePanel::ColFolder)] = {
            item->text(CCandidatePanel::ColVerdict), item->text(CCandidatePanel::ColDate),
            item->text(CCandidatePanel::ColSizeOutcome), item->text(CCandidatePanel::ColContent)};
    }
    return rows;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. They share no state: a
// test that needs a window or a folder view builds its own.
class TestInsight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelShowsTheSelectedItemsCandidates();
    void doubleClickSelectsTheCandidateInTheOtherList();
    void panelNamesTheRenamedCopyThatMadeAFileMatch();
    void candidatesComeInNameOrderAndSortByTheHeader();
    void aLongComparisonNeitherHoldsTheWindowNorOutlivesItsQuestion();
    void panelIsHiddenUntilTheFirstStartAndKeepsItsPlace();
    // Not a test itself: Qt Test pairs it with panelHeightFits by the `_data` ending and runs that
    // slot once for each row added here.
    void panelHeightFits_data();
    void panelHeightFits();
    void folderViewCountsMarksAndSorts();
    void folderViewNeverShowsAFolderWithSomethingUnreadAsCovered();
    void folderFiltersTheLeftListAndTheWholeListComesBack();
    void topFoldersBoxKeepsOnlyTheFoldersThatMatter();
};

// One left file and, in the tree searched in, an equal copy, a newer copy, a copy different in
// content and a FIFO (which cannot be read as content) of its name.
static void BuildCandidates(FrameFixture& fixture, QString& check, QString& search) {
    // The two paths go back through the references, since QVERIFY leaves a function by a bare
    // return and so needs this one to be void.
    check = fixture.Path(QStringLiteral("check"));
    search = fixture.Path(QStringLiteral("search"));
    MakeFile(check + QStringLiteral("/f.txt"), "same", kThen);
    MakeFile(search + QStringLiteral("/eq/f.txt"), "same", kThen);
    MakeFile(search + QStringLiteral("/newer/f.txt"), "same", kThen + 100);
    // "sane" is as long as "same" and has the same date, so nothing but a comparison of the bytes
    // tells this copy from the equal one.
    MakeFile(search + QStringLiteral("/diff/f.txt"), "sane", kThen);
    const QByteArray fifo = QFile::encodeName(search + QStringLiteral("/fifo/f.txt"));
    // mkfifo makes no parent folders, so the folder has to exist before the call.
    QDir().mkpath(search + QStringLiteral("/fifo"));
    QVERIFY(::mkfifo(fifo.constData(), 0644) == 0);
    // The pair is access time, then modification time. A new FIFO would carry the present time;
    // with kThen its date equals that of the left file, and unreadable content is the one thing
    // that sets it apart.
    const timeval times[2] = {{kThen, 0}, {kThen, 0}};
    QVERIFY(::utimes(fifo.constData(), times) == 0);
}

void TestInsight::panelShowsTheSelectedItemsCandidates() {
    FrameFixture fixture;
    QString check, search;
    BuildCandidates(fixture, check, search);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    // The flags are content, size and date. Size is not asked here, which is why the size column
    // is expected to show the dash in every row below.
    fixture.SetCriteria(true, false, true);
    fixture.SetFolders(check, search, true, QStringLiteral("f.txt"));
    QVERIFY(fixture.RunToEnd());
    CListInsight* insight = frame->GetInsight();
    CCandidatePanel* panel = insight->Panel();
    QVERIFY(!panel->isHidden());

    const int row = RowOf(fixture.List(0), check + QStringLiteral("/f.txt"));
    QVERIFY(row >= 0);
    fixture.Select(0, row);
    // Fills the panel before it returns, so the title and the rows can be read on the next lines
    // without waiting for the inspection's thread.
    insight->RefreshPanelNow();
    QCOMPARE(panel->Title(), Utf8(Str::CandidatesOf) + check + QStringLiteral("/f.txt"));
    const QMap<QString, QStringList> rows = CandidateRows(panel);
    QCOMPARE(rows.size(), 4);
    const QString dash = Utf8(Str::OutcomeNotAsked);
    // mid(1) drops the verdict, which the loop below checks by position. The content of the newer
    // copy is reported as not compared although it was asked for and the bytes are equal, while
    // the copies with an equal date do get a content outcome.
    QCOMPARE(rows.value(search + QStringLiteral("/newer/")).mid(1),
             (QStringList{Utf8(Str::OutcomeNewer), dash, Utf8(Str::OutcomeNotCompared)}));
    QCOMPARE(rows.value(search + QStringLiteral("/diff/")),
             (QStringList{Utf8(Str::VerdictFails), Utf8(Str::OutcomeEqual), dash,
                          Utf8(Str::OutcomeDifferent)}));
    QCOMPARE(rows.value(search + QStringLiteral("/eq/")).mid(1),
             (QStringList{Utf8(Str::OutcomeEqual), dash, Utf8(Str::OutcomeEqual)}));
    // The content cell joins the outcome and its reason: not read, because it is not a regular
    // file.
    QCOMPARE(rows.value(search + QStringLiteral("/fifo/")).mid(1),
             (QStringList{Utf8(Str::OutcomeEqual), dash,
                          Utf8(Str::OutcomeNotRead) + Utf8(Str::OutcomeNotRegular)}));
    // The deciding row is the first that passes, and the only one marked.
    const int deciding = panel->DecidingRow();
    // A negative row means that no candidate decides, so this has to hold before the loop uses the
    // number as a position.
    QVERIFY(deciding >= 0);
    QTreeWidget* table = panel->Table();
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        const QString verdict = table->topLevelItem(i)->text(CCandidatePanel::ColVerdict);
        // Rows above the deciding one must have failed; rows below it may say anything except that
        // they decide. With the decider in row 1 of 4, row 0 must fail, and rows 2 and 3 must be
        // neither marked nor bold.
        if (i < deciding)
            QCOMPARE(verdict, Utf8(Str::VerdictFails));
        QCOMPARE(verdict == Utf8(Str::VerdictDecides), i == deciding);
        QCOMPARE(table->topLevelItem(i)->font(CCandidatePanel::ColVerdict).bold(), i == deciding);
    }

    // Without waiting: the answer comes from the inspection's own thread, for the latest
    // selection only.
    fixture.Select(1, RowOf(fixture.List(1), search + QStringLiteral("/eq/f.txt")));
    QTRY_COMPARE(panel->Title(), Utf8(Str::CandidatesOf) + search + QStringLiteral("/eq/f.txt"));
    // The title and the end of the inspection are both awaited before the rows are read. The
    // question now runs the other way: for a file of the right list the candidates come from the
    // folder to check, which holds a single f.txt.
    QTRY_VERIFY(!insight->IsInspecting());
    QCOMPARE(table->topLevelItemCount(), 1);
    QCOMPARE(table->topLevelItem(0)->text(CCandidatePanel::ColFolder), check + QStringLiteral("/"));

    // No selected item (as two) names no single entry. (The FIFO cannot be read, so the right
    // list holds the equal copy alone.)
    fixture.List(0)->selectionModel()->clearSelection();
    fixture.List(1)->selectionModel()->clearSelection();
    insight->RefreshPanelNow();
    QCOMPARE(panel->Title(), Utf8(Str::CandidatesSelectOne));
    QCOMPARE(table->topLevelItemCount(), 0);
}

// [Compare] FindRenamed=1: a file whose copy was renamed matches, and the panel shows the copy's
// whole path, marked as a renamed copy; a file of the same size and other content does not.
void TestInsight::panelNamesTheRenamedCopyThatMadeAFileMatch() {
    FrameFixture fixture;
    const QString check = fixture.Path(QStringLiteral("check"));
    const QString search = fixture.Path(QStringLiteral("search"));
    // All four files are 10 bytes long and have the same date, so size and date cannot pair the
    // right ones. Only the content joins photo.jpg to IMG_0001.jpg and keeps draft.jpg apart from
    // notes.jpg.
    MakeFile(check + QStringLiteral("/photo.jpg"), "0123456789", kThen);
    MakeFile(search + QStringLiteral("/old/IMG_0001.jpg"), "0123456789", kThen);
    MakeFile(check + QStringLiteral("/draft.jpg"), "abcdefghij", kThen);
    MakeFile(search + QStringLiteral("/notes.jpg"), "ABCDEFGHIJ", kThen);
    {
        // The setting has to be on disk before Create makes the window. The end of this block
        // destroys the QFile, which flushes and closes it.
        QFile ini(fixture.IniPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Compare]\nFindRenamed=1\n");
    }
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    fixture.SetCriteria(true, true, false);
    fixture.SetFolders(check, search, true, QStringLiteral("*.jpg"));
    QVERIFY(fixture.RunToEnd());
    // One item on each side: the photo and its renamed copy. A second item would mean that the
    // draft was paired by its size alone.
    QCOMPARE(fixture.List(0)->GetItemCount(), 1);
    QCOMPARE(fixture.List(1)->GetItemCount(), 1);
    const int row = RowOf(fixture.List(0), check + QStringLiteral("/photo.jpg"));
    QVERIFY(row >= 0);
    fixture.Select(0, row);
    CListInsight* insight = frame->GetInsight();
    insight->RefreshPanelNow();
    const QMap<QString, QStringList> rows = CandidateRows(insight->Panel());
    // For a renamed copy the folder column holds the whole path with the file name, where a copy
    // of the same name shows its folder with a closing slash.
    QCOMPARE(rows.keys(), QStringList{search + QStringLiteral("/old/IMG_0001.jpg")});
    QCOMPARE(rows.first().first(), Utf8(Str::VerdictRenamed));
    QCOMPARE(insight->Panel()->DecidingRow(), 0);
}

// The candidates come in the name order of their paths (Latin letters folded, as in the lists),
// whatever order the folder gives them in; a click on a header sorts by that column, sizes and
// times by their values, a second click the other way round. The marked row stays marked.
void TestInsight::candidatesComeInNameOrderAndSortByTheHeader() {
    FrameFixture fixture;
    const QString check = fixture.Path(QStringLiteral("check"));
    const QString search = fixture.Path(QStringLiteral("search"));
    MakeFile(check + QStringLiteral("/f.txt"), "x", kThen);
    // Name, size and age are set independently, so that the orders by name, by size and by time
    // all differ and a sort by the wrong column shows.
    struct Copy {
        const char* folder;
        int size;
        qint64 age; // days before kThen
    };
    // The sizes tell a sort by value from a sort by text: as digits "10240" comes before "9216",
    // but by value Beta (9216) comes before alpha (10240). The ages run from 1 to 9 days without a
    // repeat, so the order by time has no ties.
    const Copy copies[] = {{"Zeta", 100, 5}, {"alpha", 10240, 2}, {"Beta", 9216, 9},
                           {"d7", 2048, 1},  {"d3", 5000, 7},     {"d11", 300000, 3},
                           {"Omega", 1, 4},  {"d5", 3000, 8},     {"m", 4000, 6}};
    for (const Copy& copy : copies)
        MakeFile(search + QLatin1Char('/') + QLatin1String(copy.folder) + QStringLiteral("/f.txt"),
                 QByteArray(copy.size, 'c'), kThen - copy.age * 86400);
    // The one of "x" decides a size-and-content match.
    MakeFile(search + QStringLiteral("/Hit/f.txt"), "x", kThen);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    fixture.SetCriteria(true, true, false);
    fixture.SetFolders(check, search, true, QStringLiteral("f.txt"));
    QVERIFY(fixture.RunToEnd());
    fixture.Select(0, RowOf(fixture.List(0), check + QStringLiteral("/f.txt")));
    CListInsight* insight = frame->GetInsight();
    insight->RefreshPanelNow();
    CCandidatePanel* panel = insight->Panel();
    QTreeWidget* table = panel->Table();
    // The shown folder ends with a slash, so the last section is empty and the one before it is
    // the folder's name: "/t/search/Zeta/" gives "Zeta".
    const auto folders = [table] {
        QStringList shown;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            shown << table->topLevelItem(i)
                         ->text(CCandidatePanel::ColFolder)
                         .section(QLatin1Char('/'), -2, -2);
        return shown;
    };
    // Asks for the deciding row anew on each call, because sorting moves it: Hit stands in row 6
    // by name, in row 0 by size and in row 9 with the sizes reversed. An empty string means that
    // no row is marked.
    const auto marked = [panel, table] {
        const int row = panel->DecidingRow();
        return row < 0 ? QString()
                       : table->topLevelItem(row)
                             ->text(CCandidatePanel::ColFolder)
                             .section(QLatin1Char('/'), -2, -2);
    };
    // Folding puts alpha before Beta, although capitals come first by character code. Digits are
    // compared as characters, not as numbers, so d11 comes before d3.
    const QStringList byName = {QStringLiteral("alpha"), QStringLiteral("Beta"),
                                QStringLiteral("d11"),   QStringLiteral("d3"),
                                QStringLiteral("d5"),    QStringLiteral("d7"),
                                QStringLiteral("Hit"),   QStringLiteral("m"),
                                QStringLiteral("Omega"), QStringLiteral("Zeta")};
    QCOMPARE(folders(), byName);
    QCOMPARE(marked(), QStringLiteral("Hit"));

    QHeaderView* header = table->header();
    // Clicks as a user would. The position counts from the visible left edge, so it stays right
    // when the header is scrolled, and the middle of the section keeps clear of the resize handles
    // at its borders. The viewport is the widget that takes the mouse events.
    const auto clickHeader = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    // Hit and Omega both have 1 byte, and the tie is settled by name.
    const QStringList bySize = {QStringLiteral("Hit"),   QStringLiteral("Omega"),
                                QStringLiteral("Zeta"),  QStringLiteral("d7"),
                                QStringLiteral("d5"),    QStringLiteral("m"),
                                QStringLiteral("d3"),    QStringLiteral("Beta"),
                                QStringLiteral("alpha"), QStringLiteral("d11")};
    clickHeader(CCandidatePanel::ColSize);
    QCOMPARE(folders(), bySize);
    QCOMPARE(marked(), QStringLiteral("Hit"));
    clickHeader(CCandidatePanel::ColSize);
    // The second click turns the whole order round, ties included: Omega now comes before Hit.
    QStringList reversed(bySize.rbegin(), bySize.rend());
    QCOMPARE(folders(), reversed);
    QCOMPARE(marked(), QStringLiteral("Hit"));

    const QStringList byTime = {QStringLiteral("Beta"), QStringLiteral("d5"),
                                QStringLiteral("d3"),   QStringLiteral("m"),
                                QStringLiteral("Zeta"), QStringLiteral("Omega"),
                                QStringLiteral("d11"),  QStringLiteral("alpha"),
                                QStringLiteral("d7"),   QStringLiteral("Hit")};
    // A first click on another column starts in ascending order again, oldest first, even though
    // the sizes were last sorted downwards.
    clickHeader(CCandidatePanel::ColModified);
    QCOMPARE(folders(), byTime);
    clickHeader(CCandidatePanel::ColFolder);
    QCOMPARE(folders(), byName);
}

void TestInsight::doubleClickSelectsTheCandidateInTheOtherList() {
    FrameFixture fixture;
    QString check, search;
    BuildCandidates(fixture, check, search);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    // With content, size and date all asked, the equal copy is the one expected to decide: newer/
    // differs in date, diff/ in content, and the FIFO cannot be read.
    fixture.SetCriteria(true, true, true);
    fixture.SetFolders(check, search, true, QStringLiteral("f.txt"));
    QVERIFY(fixture.RunToEnd());
    CCandidatePanel* panel = frame->GetInsight()->Panel();
    fixture.Select(0, RowOf(fixture.List(0), check + QStringLiteral("/f.txt")));
    frame->GetInsight()->RefreshPanelNow();
    QVERIFY(panel->DecidingRow() >= 0);
    QTreeWidget* table = panel->Table();
    QTreeWidgetItem* item = table->topLevelItem(panel->DecidingRow());
    QCOMPARE(item->text(CCandidatePanel::ColFolder), search + QStringLiteral("/eq/"));
    // Gives the table more room. qWait(0) then lets the pending layout events run, since the
    // item's rectangle read below would otherwise be that of the old layout.
    frame->resize(frame->width(), 900);
    QTest::qWait(0);
    table->scrollToItem(item);
    const QPoint at = table->visualItemRect(item).center();
    // An item view reports a double click only on the item that was pressed before, so a plain
    // click at the same point goes first.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Compares the whole selection, so a further selected row would fail as well as a missing one.
    QCOMPARE(fixture.List(1)->SelectedRows(),
             (std::vector<int>{RowOf(fixture.List(1), search + QStringLiteral("/eq/f.txt"))}));
}

// Two files that were small when the run compared them and are 1 TiB (sparse) when the panel
// compares them: the window goes on, says it is comparing, and a new question stops it.
void TestInsight::aLongComparisonNeitherHoldsTheWindowNorOutlivesItsQuestion() {
    FrameFixture fixture;
    const QString check = fixture.Path(QStringLiteral("huge/check"));
    const QString search = fixture.Path(QStringLiteral("huge/search"));
    // One byte each, so the run is over at once. Dates are not set because content is the single
    // criterion.
    MakeFile(check + QStringLiteral("/disk.img"), "x");
    MakeFile(search + QStringLiteral("/disk.img"), "x");
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(true);
    fixture.SetCriteria(true, false, false);
    fixture.SetFolders(check, search);
    QVERIFY(fixture.RunToEnd());
    // Must come after the run, which would otherwise have to read the large files itself. truncate
    // adds a hole that reads as zeros, so both files are "x" followed by zeros and no difference
    // ends the comparison early. The shift is done in 64 bits, as 1 << 40 does not fit an int.
    for (const QString& path :
         {check + QStringLiteral("/disk.img"), search + QStringLiteral("/disk.img")})
        QVERIFY(::truncate(QFile::encodeName(path).constData(), qint64(1) << 40) == 0);
    CListInsight* insight = frame->GetInsight();
    fixture.Select(0, RowOf(fixture.List(0), check + QStringLiteral("/disk.img")));
    // QTRY macros run the event loop while they wait, so the window keeps working and can start
    // the inspection.
    QTRY_VERIFY(insight->IsInspecting());
    QTRY_COMPARE(insight->Panel()->Title(),
                 Utf8(Str::CandidatesComparing) + check + QStringLiteral("/disk.img"));
    QVERIFY(frame->IsCommandEnabled(Cmd::Reset)); // the window answers meanwhile
    fixture.List(0)->selectionModel()->clearSelection();
    // Reading both files to the end within this minute would take more than 36 GB a second, so an
    // inspection that ends in time was given up, not finished.
    QTRY_VERIFY_WITH_TIMEOUT(!insight->IsInspecting(), 60000);
    QCOMPARE(insight->Panel()->Title(), Utf8(Str::CandidatesSelectOne));
    // Closing the window during an inspection stops it too.
    fixture.Select(0, 0);
    QTRY_VERIFY(insight->IsInspecting());
    // IsInspecting was true just before, so the window is destroyed in the middle of a comparison.
    // Destroy has to return without waiting for the rest of it.
    fixture.Destroy();
}

void TestInsight::panelIsHiddenUntilTheFirstStartAndKeepsItsPlace() {
    FrameFixture fixture;
    QString check, search;
    BuildCandidates(fixture, check, search);
    {
        CPXMainFrame* frame = fixture.Create();
        CCandidatePanel* panel = frame->GetInsight()->Panel();
        // The panel exists as soon as the window does but stays hidden, and its command is
        // disabled, so it cannot be opened before there is a run to ask about.
        QVERIFY(panel->isHidden());
        QVERIFY(!frame->IsCommandEnabled(Cmd::CandidatePanel));
        fixture.SetFolders(check, search);
        QVERIFY(fixture.RunToEnd());
        QVERIFY(!panel->isHidden());
        const QRect lists = fixture.Bar()->GetSplitter()->geometry();
        // QRect::bottom() is the last pixel row inside the rectangle, so a strictly greater top
        // means that the panel and the lists do not overlap.
        QVERIFY(panel->geometry().top() > lists.bottom());
        // The window grew by the panel: the lists keep the room they have without it.
        QCOMPARE(panel->height(), fixture.Bar()->GetBottomPanelHeight());
        QVERIFY(lists.height() > kMinListsHeight);
        QVERIFY(frame->GetCommandAction(Cmd::CandidatePanel)->isChecked());

        // One command both hides and shows the panel, and its check mark has to follow.
        frame->OnCommand(Cmd::CandidatePanel);
        QVERIFY(panel->isHidden());
        QVERIFY(!frame->GetCommandAction(Cmd::CandidatePanel)->isChecked());
        frame->OnCommand(Cmd::CandidatePanel);
        QVERIFY(!panel->isHidden());
        fixture.Bar()->SetBottomPanelHeight(123);
        frame->resize(frame->width(), 900);
        // The 900 pixel window leaves room for the 123 wanted; in a low window
        // FitBottomPanelHeight would give another height. The layout follows later, hence the
        // wait.
        QTRY_COMPARE(panel->height(), 123);
        // Hides the panel before the reset, which must not bring it back. Hidden with a height of
        // 123 is also the state that the next window has to find.
        frame->OnCommand(Cmd::CandidatePanel);
        frame->OnCommand(Cmd::Reset);
        QVERIFY(panel->isHidden());
        fixture.Destroy();
    }
    // Height and shown state come back from the INI file.
    CPXMainFrame* frame = fixture.Create();
    QCOMPARE(fixture.Bar()->GetBottomPanelHeight(), 123);
    // Before the first run the panel is hidden in any case, so isHidden() would prove nothing
    // here. This asks for the stored wish instead.
    QVERIFY(!fixture.Bar()->IsBottomPanelWanted());
    fixture.SetFolders(check, search);
    // In the first window a run made the panel appear; here the stored wish wins and the run
    // leaves it hidden.
    QVERIFY(fixture.RunToEnd());
    QVERIFY(frame->GetInsight()->Panel()->isHidden());
}

void TestInsight::panelHeightFits_data() {
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("height");
    QTest::newRow("fits") << 140 << 400 << 140;
    // A panel of 390 would leave 10 of the 400 pixels to the lists, so it gets what remains after
    // their minimum.
    QTest::newRow("too tall: the lists keep their least height")
        << 390 << 400 << 400 - kMinListsHeight;
    QTest::newRow("too short: the panel keeps its least height")
        << 5 << 400 << kMinBottomPanelHeight;
    // One pixel less than the two minimums together: the result is 0, no panel at all, not one
    // below its least height.
    QTest::newRow("no room for both") << 140 << kMinListsHeight + kMinBottomPanelHeight - 1 << 0;
    // At exactly the sum of the minimums one height suits both sides, whatever was wanted.
    QTest::newRow("room for both exactly")
        << 140 << kMinListsHeight + kMinBottomPanelHeight << kMinBottomPanelHeight;
}

void TestInsight::panelHeightFits() {
    QFETCH(int, wanted);
    QFETCH(int, available);
    QFETCH(int, height);
    QCOMPARE(FitBottomPanelHeight(wanted, available), height);
}

// Nested folders of the folder to check: x/ has one file of two covered, x/y/ all, z/ none.
static void BuildNested(FrameFixture& fixture, QString& check, QString& search) {
    // The covered files b and d lie in other folders on the right, so a file counts as covered
    // wherever its equal is. The two files named e differ in content, so the name alone does not
    // cover one, and c has no namesake.
    check = fixture.Path(QStringLiteral("nested/check"));
    search = fixture.Path(QStringLiteral("nested/search"));
    MakeFile(check + QStringLiteral("/top"), "top");
    MakeFile(check + QStringLiteral("/x/b"), "b");
    MakeFile(check + QStringLiteral("/x/c"), "only left");
    MakeFile(check + QStringLiteral("/x/y/d"), "d");
    MakeFile(check + QStringLiteral("/z/e"), "left e");
    MakeFile(search + QStringLiteral("/top"), "top");
    MakeFile(search + QStringLiteral("/else/b"), "b");
    MakeFile(search + QStringLiteral("/d"), "d");
    MakeFile(search + QStringLiteral("/e"), "right e");
}

void TestInsight::folderViewCountsMarksAndSorts() {
    FrameFixture fixture;
    QString check, search;
    BuildNested(fixture, check, search);
    CPXMainFrame* frame = fixture.Create();
    // The counts must be the same whether the lists show matching files or the others, so both
    // passes expect one table of results.
    for (const bool match : {true, false}) {
        fixture.SetMatchMode(match);
        fixture.SetCriteria(true, false, false);
        fixture.SetFolders(check, search);
        // Before the first run there are no counts and the command must be disabled. The second
        // pass asks for nothing here, since the counts of the first run are still there.
        QVERIFY(!frame->IsCommandEnabled(Cmd::FolderCoverage) || match == false);
        QVERIFY(fixture.RunToEnd());
        QVERIFY(frame->IsCommandEnabled(Cmd::FolderCoverage));
        // The counts are the run's: an item taken out of the list afterwards leaves them.
        fixture.List(0)->RemoveItem(0);
        frame->OnCommand(Cmd::FolderCoverage);
        CFolderCoverageView* view = frame->GetInsight()->FolderView();
        QVERIFY(view != nullptr && view->isVisible());
        struct Want {
            const char* folder;
            const char* files;
            const char* covered;
            const char* percent;
            CFolderCoverageView::Mark mark;
        };
        // A folder's counts include its subfolders. The root has top, b, c, d and e, of which top,
        // b and d are covered: 3 of 5 is 60 %. x/ has b, c and d: 2 of 3 is 66.7, shown as 67 %.
        const Want wants[] = {
            {"", "5", "3", "60 %", CFolderCoverageView::Mark::None},
            {"x/", "3", "2", "67 %", CFolderCoverageView::Mark::None},
            {"x/y/", "1", "1", "100 %", CFolderCoverageView::Mark::All},
            {"z/", "1", "0", "0 %", CFolderCoverageView::Mark::Nothing},
        };
        for (const Want& w : wants) {
            // Folders are looked up by their path below the checked folder, with a closing slash;
            // the root is the empty string.
            const QTreeWidgetItem* item = view->ItemOf(w.folder);
            QVERIFY2(item != nullptr, w.folder);
            QCOMPARE(item->text(CFolderCoverageView::ColFiles), QString::fromUtf8(w.files));
            QCOMPARE(item->text(CFolderCoverageView::ColCovered), QString::fromUtf8(w.covered));
            QCOMPARE(item->text(CFolderCoverageView::ColPercent), QString::fromUtf8(w.percent));
            QCOMPARE(view->MarkOf(w.folder), w.mark);
        }
        QCOMPARE(view->ItemOf("x/y/")->parent(), view->ItemOf("x/"));
        // Sorting by percent orders numbers as numbers, within each parent.
        QTreeWidgetItem* root = view->ItemOf("");
        // The root's children are z/ with 0 % and x/ with 67 %. x/y/ with 100 % does not come
        // between them, because it is sorted within x/.
        view->Tree()->sortByColumn(CFolderCoverageView::ColPercent, Qt::AscendingOrder);
        QCOMPARE(root->child(0), view->ItemOf("z/"));
        QCOMPARE(root->child(1), view->ItemOf("x/"));
        view->Tree()->sortByColumn(CFolderCoverageView::ColPercent, Qt::DescendingOrder);
        QCOMPARE(root->child(0), view->ItemOf("x/"));
        // Hidden again so that the visibility check of the second pass depends on the command and
        // not on the first pass.
        view->hide();
    }
}

// Every file read is covered, but something below could not be read: the folder may hold the
// only copy of a file, so it is neither 100 % nor green.
void TestInsight::folderViewNeverShowsAFolderWithSomethingUnreadAsCovered() {
    CFolderCoverageView view;
    FolderCoverage root;
    // Counts are set by hand, so no unreadable folder is needed on disk. 2 of 2 would be 100 %,
    // but the unread entry holds it at "99 %?".
    root.files = root.covered = 2;
    root.unread = 1;
    FolderCoverage sub;
    sub.folder = "open/";
    sub.depth = 1;
    sub.files = sub.covered = 1;
    FolderCoverage locked;
    locked.folder = "locked/";
    locked.depth = 1;
    // No file was counted here at all, so there is nothing to divide by: the text is "0 %?" and
    // the mark is Unread, not Nothing.
    locked.unread = 1;
    view.SetFolders({root, locked, sub}, "/c/");
    QCOMPARE(view.ItemOf("")->text(CFolderCoverageView::ColPercent), QStringLiteral("99 %?"));
    QCOMPARE(view.MarkOf(""), CFolderCoverageView::Mark::Unread);
    QCOMPARE(view.ItemOf("locked/")->text(CFolderCoverageView::ColPercent), QStringLiteral("0 %?"));
    QCOMPARE(view.MarkOf("locked/"), CFolderCoverageView::Mark::Unread);
    QCOMPARE(view.ItemOf("open/")->text(CFolderCoverageView::ColPercent), QStringLiteral("100 %"));
    QCOMPARE(view.MarkOf("open/"), CFolderCoverageView::Mark::All);
}

static FolderCoverage Coverage(const char* folder, int depth, std::size_t files,
                               std::size_t covered) {
    FolderCoverage f;
    f.folder = folder;
    f.depth = depth;
    f.files = files;
    f.covered = covered;
    return f;
}

// A complete folder inside a complete one is left out, one holding an uncovered file is kept
// (under the nearest folder shown), and the whole tree comes back when the box is cleared.
void TestInsight::topFoldersBoxKeepsOnlyTheFoldersThatMatter() {
    CFolderCoverageView view;
    view.show();
    // The counts include subfolders. d/ lacks 3 - 1 = 2 files and d/e/ lacks 2 - 0 = 2, so
    // everything uncovered in d/ lies in d/e/. A parent stands before its subfolders in the list.
    view.SetFolders({Coverage("", 0, 5, 3), Coverage("a/", 1, 2, 2), Coverage("d/", 1, 3, 1),
                     Coverage("a/b/", 2, 1, 1), Coverage("d/e/", 2, 2, 0)},
                    "/c/");
    QCheckBox* box = view.TopFoldersBox();
    QCOMPARE(box->text(), QString::fromUtf8("Только верхние папки"));
    QVERIFY(!box->isChecked());
    QVERIFY(view.ItemOf("a/b/") != nullptr);
    // A check box reacts on its indicator and text, not on empty space to the right, so the click
    // lands 4 pixels from the left edge.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(view.ItemOf("a/") != nullptr);
    QVERIFY(view.ItemOf("a/b/") == nullptr);
    QVERIFY2(view.ItemOf("d/") == nullptr, "d/ holds no file of its own");
    QVERIFY2(view.ItemOf("") == nullptr, "the root holds no file of its own");
    QTreeWidgetItem* e = view.ItemOf("d/e/");
    QVERIFY(e != nullptr);
    // With d/ left out the item carries the path down to it, "d/e", as its own name would not tell
    // where it lies.
    QCOMPARE(e->text(CFolderCoverageView::ColFolder), QStringLiteral("d/e"));
    box->click();
    QVERIFY(view.ItemOf("a/b/") != nullptr);
    // Once the box is cleared, the item hangs under d/ again.
    QCOMPARE(view.ItemOf("d/e/")->parent(), view.ItemOf("d/"));
}

void TestInsight::folderFiltersTheLeftListAndTheWholeListComesBack() {
    FrameFixture fixture;
    QString check, search;
    BuildNested(fixture, check, search);
    CPXMainFrame* frame = fixture.Create();
    fixture.SetMatchMode(false);
    fixture.SetCriteria(true, false, false);
    fixture.SetFolders(check, search);
    QVERIFY(fixture.RunToEnd());
    CFileListView* left = fixture.List(0);
    const int all = left->GetItemCount();
    QVERIFY(all > 2);
    frame->OnCommand(Cmd::FolderCoverage);
    CFolderCoverageView* view = frame->GetInsight()->FolderView();
    QVERIFY(!frame->IsCommandEnabled(Cmd::WholeLeftList));

    QTreeWidgetItem* x = view->ItemOf("x/");
    view->Tree()->scrollToItem(x);
    const QPoint at = view->Tree()->visualItemRect(x).center();
    QTest::mouseClick(view->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(frame->GetInsight()->IsLeftFiltered());
    QStringList shown;
    for (int row = 0; row < left->GetItemCount(); ++row)
        shown << QFile::decodeName(QByteArray::fromStdString(left->GetItemPath(row)));
    // Sorted because the test is about which items remain, not about their order. x/b is covered
    // and so not in this list; the entry x/y is the folder itself, listed beside the file.
    shown.sort();
    QCOMPARE(shown, (QStringList{check + QStringLiteral("/x/c"), check + QStringLiteral("/x/y")}));
    QVERIFY(frame->IsCommandEnabled(Cmd::WholeLeftList));
    QVERIFY(view->WholeListButton()->isEnabled());
    // The found count stays the run's.
    QCOMPARE(frame->GetFoundCount() >= all, true);

    // What is done to the filtered list holds for the whole list.
    left->RemoveItem(RowOf(left, check + QStringLiteral("/x/c")));
    frame->OnCommand(Cmd::WholeLeftList);
    QVERIFY(!frame->GetInsight()->IsLeftFiltered());
    // One less than before the filter: the removal made in the filtered list has reached the whole
    // list, and z/e, which the filter had hidden, is back.
    QCOMPARE(left->GetItemCount(), all - 1);
    QCOMPARE(RowOf(left, check + QStringLiteral("/x/c")), -1);
    QVERIFY(RowOf(left, check + QStringLiteral("/z/e")) >= 0);
    QVERIFY(!view->WholeListButton()->isEnabled());

    // A new run forgets the filter and the old counts.
    frame->GetInsight()->FilterLeftList("z/");
    QVERIFY(frame->GetInsight()->IsLeftFiltered());
    QVERIFY(fixture.RunToEnd());
    QVERIFY(!frame->GetInsight()->IsLeftFiltered());
    // The file x/c was taken out of the list, not off the disk, so a new run finds it again and
    // the full count returns.
    QCOMPARE(left->GetItemCount(), all);
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TestInsight)
#include "TestInsight.moc"
