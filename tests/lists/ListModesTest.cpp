// View modes, arranging icons, focus and Tab routing of the result list.
#include "ListTestSupport.h"

#include "lists/FileListModel.h"
#include "lists/FileListView.h"
#include "lists/IconListView.h"

#include <QAction>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

namespace {

std::vector<FileRecord> SomeFiles(int count) {
    std::vector<FileRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(MakeRecord("file" + std::to_string(i) + ".txt", "", 100));
    return records;
}

// Finds the view by object name, so renaming that object makes this return null. The tests call it
// after switching to one of the modes this view serves: 0, 2 or 3.
CIconListView* IconView(CFileListView& list) {
    return list.findChild<CIconListView*>(QStringLiteral("iconView"));
}

// Two lists and a button after them, shown and active, like the panel's lists and first button.
struct FocusWindow {
    // Declared before the pointers because their initialisers take its address. It is the parent
    // of all three widgets and deletes them, so the pointers need no cleanup.
    QWidget window;
    CFileListView* left = new CFileListView(&window);
    CFileListView* right = new CFileListView(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Пуск"), &window);

    FocusWindow() {
        auto* layout = new QHBoxLayout(&window);
        // The button stands first in the layout but was created last. Tab is expected to go left,
        // right, button, which follows the links set below and not the places on screen.
        layout->addWidget(button);
        layout->addWidget(left);
        layout->addWidget(right);
        left->SetNextFocusWidget(right);
        right->SetNextFocusWidget(button);
        window.resize(900, 300);
    }
    // Returns false when the window does not become active in time. The focus tests need an active
    // window, since without one the application has no focus widget to send keys to.
    bool Show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the test of the same name. Renaming one of such a pair without the other cuts the test off from
// its rows.
class ListModesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void viewModes_data();
    void viewModes();
    void modeSetBeforeShowFlowsAtTheShownSize_data();
    void modeSetBeforeShowFlowsAtTheShownSize();
    void rowAtGlobalPos_data();
    void rowAtGlobalPos();
    void invalidModeIsIgnored();
    void modesShareTheSelection();
    void arrangeIfAuto_data();
    void arrangeIfAuto();
    void focusSelectsFirstItem();
    void focusKeepsAnExistingSelection();
    void focusOnAnEmptyListSelectsNothing();
    void tabMovesToTheNextWidget();
    void tabWorksInIconView();
    void shiftTabIsDefaultHandling();
    void tabShowsTheCurrentItem_data();
    void tabShowsTheCurrentItem();
    void windowShortcutsWinOverTheViewsOwnKeys();
    void appendedRowsOfALargeListAreReachable_data();
    void appendedRowsOfALargeListAreReachable();
};

void ListModesTest::viewModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("viewName");
    // A value of -1 means the mode is shown by the tree view and has no QListView mode to compare.
    // Large and small icons both expect IconMode.
    QTest::addColumn<int>("listMode");
    QTest::newRow("icons") << 0 << "iconView" << int(QListView::IconMode);
    QTest::newRow("report") << 1 << "reportView" << -1;
    QTest::newRow("small icons") << 2 << "iconView" << int(QListView::IconMode);
    QTest::newRow("list") << 3 << "iconView" << int(QListView::ListMode);
}

void ListModesTest::viewModes() {
    QFETCH(int, mode);
    QFETCH(QString, viewName);
    QFETCH(int, listMode);
    CFileListView list;
    AddAll(list, SomeFiles(3));
    list.resize(600, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // A new list starts in report mode. This is checked before the switch, as the "report" row
    // could not tell the default from a working SetViewMode(1).
    QCOMPARE(list.GetViewMode(), 1);
    list.SetViewMode(mode);
    QCOMPARE(list.GetViewMode(), mode);
    QCOMPARE(list.CurrentView()->objectName(), viewName);
    QVERIFY(list.CurrentView()->isVisible());
    QCOMPARE(list.CurrentView()->model(), list.model());
    if (listMode >= 0) {
        QCOMPARE(int(IconView(list)->viewMode()), listMode);
        QVERIFY(!list.findChild<QTreeView*>(QStringLiteral("reportView"))->isVisible());
        // A valid rectangle for the last row shows that the view is not just visible but has laid
        // out its items after the switch.
        QVERIFY(IconView(list)->visualRect(list.model()->index(2, 0)).isValid());
    }
    list.SetViewMode(1);
    QCOMPARE(list.CurrentView()->objectName(), QStringLiteral("reportView"));
}

void ListModesTest::modeSetBeforeShowFlowsAtTheShownSize_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inRows");
    QTest::newRow("icons: rows") << 0 << true;
    QTest::newRow("small icons: rows") << 2 << true;
    QTest::newRow("list: columns") << 3 << false;
}

void ListModesTest::modeSetBeforeShowFlowsAtTheShownSize() {
    QFETCH(int, mode);
    QFETCH(bool, inRows);
    CFileListView list;
    AddAll(list, SomeFiles(5));
    // The mode is chosen before the final size is known, so a layout made at this point must be
    // redone for 700 by 400. Otherwise the items would flow for the wrong width or height.
    list.SetViewMode(mode);
    list.resize(700, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QRect first = IconView(list)->visualRect(list.model()->index(0, 0));
    const QRect second = IconView(list)->visualRect(list.model()->index(1, 0));
    // Two neighbours are enough to tell the directions apart: in rows the second item has the same
    // top and lies further right, in columns it has the same left edge and lies lower.
    if (inRows) {
        QCOMPARE(second.top(), first.top());
        QVERIFY(second.left() > first.left());
    } else {
        QCOMPARE(second.left(), first.left());
        QVERIFY(second.top() > first.top());
    }
}

void ListModesTest::rowAtGlobalPos_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("report") << 1;
    QTest::newRow("icons") << 0;
    QTest::newRow("list") << 3;
}

void ListModesTest::rowAtGlobalPos() {
    QFETCH(int, mode);
    CFileListView list;
    AddAll(list, SomeFiles(3));
    list.SetViewMode(mode);
    list.resize(600, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QAbstractItemView* view = list.CurrentView();
    for (int row = 0; row < 3; ++row) {
        const QRect rect = view->visualRect(list.model()->index(row, 0));
        // Item rectangles are in viewport coordinates, so the point is mapped from the viewport.
        // Mapping from the view itself would be off by its frame, and in report mode by the header
        // too.
        QCOMPARE(list.RowAtGlobalPos(view->viewport()->mapToGlobal(rect.center())), row);
    }
    // Three items do not reach the bottom right corner, so a point 5 pixels inside it has no row
    // under it and must give -1.
    const QPoint empty(view->viewport()->width() - 5, view->viewport()->height() - 5);
    QCOMPARE(list.RowAtGlobalPos(view->viewport()->mapToGlobal(empty)), -1);
}

void ListModesTest::invalidModeIsIgnored() {
    CFileListView list;
    // Starts from 2 and not from the default 1, so that a bad mode falling back to the default
    // would be noticed. 4 and -1 lie just outside the range 0 to 3.
    list.SetViewMode(2);
    list.SetViewMode(4);
    list.SetViewMode(-1);
    QCOMPARE(list.GetViewMode(), 2);
}

void ListModesTest::modesShareTheSelection() {
    CFileListView list;
    AddAll(list, SomeFiles(4));
    SelectRows(list, {2});
    list.SetViewMode(0);
    // Compares the pointers: the views must use one selection model object, not copies kept in
    // step. That is why row 3, selected through the icon view below, shows up in the list's own
    // SelectedRows().
    QCOMPARE(IconView(list)->selectionModel(), list.selectionModel());
    QVERIFY(IconView(list)->selectionModel()->isSelected(list.model()->index(2, 0)));
    IconView(list)->selectionModel()->select(list.model()->index(3, 0),
                                             QItemSelectionModel::Select);
    list.SetViewMode(1);
    QCOMPARE(list.SelectedRows(), (std::vector<int>{2, 3}));
    list.SetViewMode(3);
    QCOMPARE(IconView(list)->selectionModel(), list.selectionModel());
}

void ListModesTest::arrangeIfAuto_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("autoArrange");
    QTest::addColumn<bool>("arranged");
    QTest::newRow("icons, auto") << 0 << true << true;
    QTest::newRow("icons, manual") << 0 << false << false;
    QTest::newRow("small icons, auto") << 2 << true << true;
    QTest::newRow("small icons, manual") << 2 << false << false;
}

// An icon moved by hand goes back to its place only when the list arranges itself.
void ListModesTest::arrangeIfAuto() {
    QFETCH(int, mode);
    QFETCH(bool, autoArrange);
    QFETCH(bool, arranged);
    CFileListView list;
    AddAll(list, SomeFiles(6));
    list.resize(600, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.SetViewMode(mode);
    CIconListView* icons = IconView(list);
    const QModelIndex first = list.model()->index(0, 0);
    // Taken after the mode switch, because the place an icon belongs in depends on the mode's
    // layout.
    const QPoint home = icons->visualRect(first).topLeft();
    icons->MoveItem(first, home + QPoint(0, 200));
    // The place is read back from the view instead of assumed to be exactly 200 pixels lower. The
    // next check makes sure the icon moved at all, or the comparisons below would prove nothing.
    const QPoint moved = icons->visualRect(first).topLeft();
    QVERIFY(moved != home);

    list.m_bAutoArrange = autoArrange;
    list.ArrangeIfAuto();
    QCOMPARE(icons->visualRect(first).topLeft(), arranged ? home : moved);

    // A new size re-arranges under the same rule.
    icons->MoveItem(first, home + QPoint(0, 200));
    // The icon is moved again first because in the automatic rows ArrangeIfAuto() has already put
    // it back. In the manual rows it must stay where it was, even at the new size.
    list.resize(640, 420);
    QCOMPARE(icons->visualRect(first).topLeft(), arranged ? home : moved);

    // The frame's "line up" command arranges whatever the flag says.
    list.Arrange();
    QCOMPARE(icons->visualRect(first).topLeft(), home);
}

void ListModesTest::focusSelectsFirstItem() {
    FocusWindow w;
    AddAll(*w.left, SomeFiles(3));
    QVERIFY(w.Show());
    w.left->setFocus();
    // Focus given to the list must end up on the view inside it, as that is the widget that
    // receives the keys.
    QVERIFY(w.left->CurrentView()->hasFocus());
    QCOMPARE(w.left->SelectedRows(), std::vector<int>{0});
}

void ListModesTest::focusKeepsAnExistingSelection() {
    FocusWindow w;
    AddAll(*w.left, SomeFiles(3));
    // Selects a row other than 0, so that a focus change that selects the first item regardless
    // would be seen.
    SelectRows(*w.left, {2});
    QVERIFY(w.Show());
    w.left->setFocus();
    QCOMPARE(w.left->SelectedRows(), std::vector<int>{2});
}

void ListModesTest::focusOnAnEmptyListSelectsNothing() {
    FocusWindow w;
    QVERIFY(w.Show());
    w.left->setFocus();
    QVERIFY(w.left->CurrentView()->hasFocus());
    QVERIFY(w.left->SelectedRows().empty());
}

void ListModesTest::tabMovesToTheNextWidget() {
    FocusWindow w;
    AddAll(*w.left, SomeFiles(3));
    AddAll(*w.right, SomeFiles(2));
    QVERIFY(w.Show());
    w.left->setFocus();
    // The key goes to whichever widget has focus now, which is a view inside the list and not the
    // list itself. It is asked for again before each Tab because the receiver changes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.right->CurrentView());
    // Nothing was selected on the right, so focus arriving by Tab must select the first item just
    // as setFocus() does.
    QCOMPARE(w.right->SelectedRows(), std::vector<int>{0});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.button);
    // Tab consumed by the list does not move its current item.
    QCOMPARE(w.left->SelectedRows(), std::vector<int>{0});
}

void ListModesTest::tabWorksInIconView() {
    FocusWindow w;
    AddAll(*w.left, SomeFiles(3));
    // Each list uses a different mode of the icon view, so both IconMode and ListMode have to hand
    // Tab on to the list's next widget.
    w.left->SetViewMode(0);
    w.right->SetViewMode(3);
    QVERIFY(w.Show());
    w.left->setFocus();
    QCOMPARE(QApplication::focusWidget(), w.left->CurrentView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.right->CurrentView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.button);
}

void ListModesTest::shiftTabIsDefaultHandling() {
    FocusWindow w;
    QVERIFY(w.Show());
    w.right->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // The window's own focus chain: the left list comes before the right one.
    QCOMPARE(QApplication::focusWidget(), w.left->CurrentView());
}

void ListModesTest::tabShowsTheCurrentItem_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // With no current item the lowest selected row, 150 of 150 and 151, is expected. In the next
    // row the current item 170 wins although it is not selected.
    QTest::newRow("report, no current item") << 1 << -1 << 150;
    QTest::newRow("report, current item far down") << 1 << 170 << 170;
    QTest::newRow("list, no current item") << 3 << -1 << 150;
}

// Tab into a list whose selection lies far below the visible part: the current item (or the
// first selected one, when there is none) becomes current and is scrolled into view.
void ListModesTest::tabShowsTheCurrentItem() {
    QFETCH(int, mode);
    QFETCH(int, current);
    QFETCH(int, expected);
    FocusWindow w;
    AddAll(*w.right, SomeFiles(200));
    w.right->SetViewMode(mode);
    QVERIFY(w.Show());
    w.left->setFocus();
    // Drops the current index as well as the selection, which clearSelection() would not do. The
    // rows with -1 need a list without a current item.
    w.right->selectionModel()->clear();
    SelectRows(*w.right, {150, 151});
    if (current >= 0)
        w.right->selectionModel()->setCurrentIndex(w.right->model()->index(current, 0),
                                                   QItemSelectionModel::NoUpdate);
    QAbstractItemView* view = w.right->CurrentView();
    // Making a row current may already have scrolled to it. Going back to the top and checking
    // that the expected row is out of sight makes the later visibility check depend on Tab alone.
    view->scrollToTop();
    QVERIFY(!view->viewport()->rect().intersects(
        view->visualRect(w.right->model()->index(expected, 0))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(w.right->selectionModel()->currentIndex().row(), expected);
    QVERIFY(view->viewport()->rect().contains(
        view->visualRect(w.right->model()->index(expected, 0)).center()));
    // Making row 150 or 170 current must not change what is selected, so both original rows are
    // still there.
    QCOMPARE(w.right->SelectedRows(), (std::vector<int>{150, 151}));
}

// The main window's Ctrl+C copies files; the view must not take the keys for its own
// "copy the current text" or "select all" (the window deliberately has no Ctrl+A).
void ListModesTest::windowShortcutsWinOverTheViewsOwnKeys() {
    FocusWindow w;
    AddAll(*w.left, SomeFiles(3));
    int copies = 0;
    auto* copy = new QAction(&w.window);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    w.window.addAction(copy);
    QObject::connect(copy, &QAction::triggered, &w.window, [&copies] { ++copies; });
    QVERIFY(w.Show());
    w.left->setFocus();
    // A known text shows whether the view copied something itself: its own copy command would
    // replace "before" with text from the list.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copies, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // Row 0 was selected when the list got focus. Had the view handled Ctrl+A, all three rows
    // would be selected.
    QCOMPARE(w.left->SelectedRows(), std::vector<int>{0});
    copy->setEnabled(false); // a disabled command: the keys do nothing at all
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copies, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
}

void ListModesTest::appendedRowsOfALargeListAreReachable_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("report") << 1;
    QTest::newRow("list") << 3;
}

// A large list lays out appended rows later; anything that needs them lays them out first.
void ListModesTest::appendedRowsOfALargeListAreReachable() {
    QFETCH(int, mode);
    CFileListView list;
    list.SetViewMode(mode);
    list.resize(500, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const std::vector<FileRecord> first = SomeFiles(30000);
    // The batch points into `first`, so that vector must stay alive and unchanged until the rows
    // have been added.
    std::vector<const FileRecord*> batch;
    for (const FileRecord& record : first)
        batch.push_back(&record);
    list.AddFileRecords(batch, "/r/");
    // Lets layout work for the first 30000 rows run now. No events are processed after the next
    // append, so row 30000 may still lack a layout when the edit starts.
    QCoreApplication::processEvents();
    const FileRecord last = MakeRecord("the last one.txt");
    list.AddFileRecords({&last}, "/r/");
    QCOMPARE(list.GetItemCount(), 30001);

    list.StartLabelEdit(30000);
    // The editor must exist and have focus as soon as StartLabelEdit() returns, without a turn of
    // the event loop. The cast gives null when focus is on anything but a line edit.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("the last one.txt"));
    QVERIFY(list.CurrentView()->visualRect(list.model()->index(30000, 0)).isValid());
    QTest::keyClick(editor, Qt::Key_Escape);
    // Closing an editor can finish in the event loop, so events run before the check that the
    // cancelled rename left no remembered source name.
    QCoreApplication::processEvents();
    QVERIFY(list.m_strRenameFrom.empty());
}

int RunListModesTest(int argc, char** argv) {
    // qExec() returns the number of failed tests, so 0 means success.
    ListModesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListModesTest.moc"
