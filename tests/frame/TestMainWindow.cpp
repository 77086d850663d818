// The main window itself: first start, the main menu and its accelerators, command enabling and
// marks, placement round trips, collapsed and expanded heights.

#include "FrameFixture.h"

#include "res/Strings.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

namespace {

// The menu as the user sees it: "-" for a separator, "> " before a submenu's title, its items
// indented by two spaces.
QStringList DescribeMenu(const QMenu* menu, const QString& indent = QString()) {
    QStringList lines;
    for (QAction* action : menu->actions()) {
        // Separators are tested first, then submenus, and the rest count as plain items. A submenu
        // adds its title and, through the recursive call, its own lines right after it: a submenu
        // A holding B and a separator gives "> A", "  B", "  -".
        if (action->isSeparator())
            lines << indent + QStringLiteral("-");
        else if (action->menu() != nullptr)
            lines << indent + QStringLiteral("> ") + action->text()
                  << DescribeMenu(action->menu(), indent + QStringLiteral("  "));
        else
            lines << indent + action->text();
    }
    return lines;
}

QString IniValue(const char* section, const char* key) {
    return QString::fromStdString(GetProfileString(section, key, "<none>"));
}

// The settings hold the right and bottom edges as left plus width and top plus height, so the size
// comes from a plain subtraction: Left 10 and Right 910 give a width of 900. With no keys at all,
// the reads of -1 give an empty rectangle, which matches no real window.
QRect SavedRect() {
    const int left = GetProfileInt("Window", "Left", -1);
    const int top = GetProfileInt("Window", "Top", -1);
    return QRect(left, top, GetProfileInt("Window", "Right", -1) - left,
                 GetProfileInt("Window", "Bottom", -1) - top);
}

} // namespace

// Qt Test runs these slots in the order of their declaration. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row. Each
// test builds its own fixture, so no window passes from one to the next.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartWithoutIni();
    void menuTextsAndShortcuts();
    void menuReplacesTheMessagePaneText();
    void acceleratorsReachTheirCommands();
    void viewCommandsFollowTheLists();
    void saveResultsToggles();
    void placementRoundTrip_data();
    void placementRoundTrip();
    void collapsedHeightIsFixed();
    void maximizedStaysMaximizedThroughARun_data();
    void maximizedStaysMaximizedThroughARun();
    void closingSavesTheLayout();
};

void TestMainWindow::firstStartWithoutIni() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    QCOMPARE(frame->windowTitle(), QString::fromUtf8("Сравнение папок на совпадение"));
    QVERIFY(frame->GetStatusBar()->isHidden());
    QVERIFY(!fixture.Bar()->IsSplitterVisible());
    // QCOMPARE needs both sides to have the same type, hence the cast to QWidget*.
    QCOMPARE(fixture.Bar()->GetSheet()->currentWidget(), static_cast<QWidget*>(fixture.Options()));
    // Equal limits mean the height is fixed while the window is collapsed; collapsedHeightIsFixed
    // tries to resize against them.
    QCOMPARE(frame->minimumHeight(), frame->maximumHeight());
    QVERIFY(frame->width() >= fixture.Bar()->GetDefaultWidth());
    // Nothing is written until a setting is first saved.
    QVERIFY(!QFile::exists(fixture.IniPath()));
    QVERIFY(frame->IsCommandEnabled(Cmd::Start));
    QVERIFY(frame->IsCommandEnabled(Cmd::Reset));
    QVERIFY(!frame->IsCommandEnabled(Cmd::Stop));
    QVERIFY(!frame->IsCommandEnabled(Cmd::Compare));
    // The button has an enabled state of its own, so it is checked apart from the command's.
    QVERIFY(!fixture.Button(Cmd::Stop)->isEnabled());
    // Without a run, the focus starts on Start.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fixture.Button(Cmd::Start)));
}

void TestMainWindow::menuTextsAndShortcuts() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    QStringList titles;
    QStringList items;
    // The items of all menus go into one flat list, so the expected text runs from one menu into
    // the next with no mark between them; each "-" is a separator inside a menu.
    for (QAction* top : frame->menuBar()->actions()) {
        titles << top->text();
        items << DescribeMenu(top->menu());
    }
    // Both expected lists are split at "|", so no menu text may contain that character. The order
    // matters elsewhere too: menuReplacesTheMessagePaneText takes the third menu by its position.
    QCOMPARE(titles, QString::fromUtf8("&Файл|&Правка|&Вид|П&араметры|&?").split(QLatin1Char('|')));
    // The part after a tab is the key label shown in the menu. It is just text within the action's
    // text, and the real shortcuts are compared separately below.
    const QStringList expected =
        QString::fromUtf8(
            "Создать &ярлык|&Удалить|Переи&меновать|Сво&йства|-|Открыть содер&жащую объект папку|-|"
            "&Экспорт результатов...|-|&Закрыть|"
            "О&тменить\tCtrl+Z|-|&Вырезать\tCtrl+X|&Копировать\tCtrl+C|-|Выделить в&се\tCTRL+A|"
            "Обратить в&ыделение|"
            "&Крупные значки|&Мелкие значки|Спис&ок|&Таблица|-|> &Упорядочить значки|  по &имени|"
            "  по &папке|  по &типу|  по ра&змеру|  по дат&е|  -|  &автоматически|В&ыстроить "
            "значки|"
            "-|Панель &кандидатов|По &папкам...|Весь &левый список|Столбец «&Причина»|"
            "Только &файлы|"
            "&Сохранять результаты|"
            "&О программе...")
            .split(QLatin1Char('|'));
    QCOMPARE(items, expected);

    using Keys = QList<QKeySequence>;
    // The lists are compared in order, so the first key must stay first. The parentheses around
    // Keys{...} keep the macro from taking the comma inside the braces as one between its own
    // arguments.
    QCOMPARE(frame->GetCommandAction(Cmd::EditCopy)->shortcuts(),
             (Keys{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
    QCOMPARE(frame->GetCommandAction(Cmd::EditCut)->shortcuts(),
             (Keys{QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_X)}));
    QCOMPARE(frame->GetCommandAction(Cmd::EditUndo)->shortcuts(),
             (Keys{QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    QCOMPARE(frame->GetCommandAction(Cmd::Stop)->shortcuts(), Keys{QKeySequence(Qt::Key_Escape)});
    // Return is the main key and Enter the one on the keypad; Qt treats them as two keys, so Start
    // needs a shortcut for each. Looking for them with contains leaves room for further shortcuts
    // on Start.
    QVERIFY(frame->GetCommandAction(Cmd::Start)
                ->shortcuts()
                .contains(QKeySequence(Qt::CTRL | Qt::Key_Return)));
    QVERIFY(frame->GetCommandAction(Cmd::Start)
                ->shortcuts()
                .contains(QKeySequence(Qt::CTRL | Qt::Key_Enter)));
    // The label shows CTRL+A, but no command has it.
    for (QAction* action : frame->findChildren<QAction*>())
        QVERIFY2(!action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_A)),
                 qPrintable(action->text()));
    QVERIFY(!frame->IsCommandEnabled(Cmd::EditUndo));
}

// While a menu (or its submenu) is open the message pane shows the highlighted item's prompt,
// empty here; once the menu closes it shows the idle text, a single space.
void TestMainWindow::menuReplacesTheMessagePaneText() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    // Index 2 is "&Вид", the menu that has a submenu.
    QMenu* view = frame->menuBar()->actions().at(2)->menu();
    QMenu* arrange = nullptr;
    for (QAction* action : view->actions())
        if (action->menu() != nullptr)
            arrange = action->menu();
    QVERIFY(arrange != nullptr);
    // The first pass opens the menu alone, the second opens its submenu over it, so that the
    // prompt is checked at both levels.
    for (QMenu* menu : {view, arrange}) {
        // An empty text makes the pane show the found count, here 0. The pane is therefore not
        // blank before the menu opens, and the change to an empty prompt can be seen.
        frame->SetStatusText(std::string());
        QCOMPARE(frame->GetStatusText(), QString::fromUtf8(Str::FoundCount) + QStringLiteral("0"));
        view->popup(frame->mapToGlobal(QPoint(0, 0)));
        if (menu == arrange)
            arrange->popup(frame->mapToGlobal(QPoint(40, 40)));
        // popup returns at once, so the menu may still have to appear while events are processed.
        QTRY_VERIFY(menu->isVisible());
        // Highlights the first item without depending on where the mouse is.
        menu->setActiveAction(menu->actions().constFirst());
        QCOMPARE(frame->GetStatusText(), QString());
        // The submenu closes before its parent. In the first pass it was never opened, and hiding
        // it changes nothing.
        arrange->hide();
        view->hide();
        QCOMPARE(frame->GetStatusText(), QStringLiteral(" "));
    }
}

// Ctrl+Enter (main and keypad) starts a run, Esc stops nothing while idle, Ctrl+C copies the
// selected file.
void TestMainWindow::acceleratorsReachTheirCommands() {
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("c/same.txt")), "same");
    MakeFile(fixture.Path(QStringLiteral("s/same.txt")), "same");
    CPXMainFrame* frame = fixture.Create();
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));

    // Qt reports the keypad's Enter with an extra keypad modifier. The shortcut is registered
    // without it and must match all the same.
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    const std::pair<Qt::Key, Qt::KeyboardModifiers> starts[] = {
        {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Enter, keypad}};
    for (const auto& [key, modifiers] : starts) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Checked with no wait in between: the run has to be started by the time the key click
        // returns.
        QVERIFY(frame->IsWorkerActive());
        // The run must end before the next key is sent, so that each key finds the window idle.
        QVERIFY(fixture.WaitForEnd());
        // One equal file on each side makes 2. The second run must give 2 again, not 4, so the
        // count starts afresh with each run.
        QCOMPARE(frame->GetFoundCount(), 2);
    }

    const QString before = frame->GetStatusText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Lets queued work finish first, so that a late change of the text would still be caught.
    QCoreApplication::processEvents();
    QCOMPARE(frame->GetStatusText(), before);
    QVERIFY(frame->IsRunIdle());

    fixture.Select(0, 0);
    QVERIFY(frame->IsCommandEnabled(Cmd::EditCopy));
    // The key goes to the Start button, not to the list with the selection, so the copy has to
    // work as a shortcut of the whole window.
    QTest::keyClick(fixture.Button(Cmd::Start), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    QCOMPARE(copied->urls(),
             QList<QUrl>{QUrl::fromLocalFile(fixture.Path(QStringLiteral("c/same.txt")))});
}

void TestMainWindow::viewCommandsFollowTheLists() {
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("c/a.txt")), "a");
    MakeFile(fixture.Path(QStringLiteral("s/a.txt")), "a");
    CPXMainFrame* frame = fixture.Create();
    // These commands need filled lists: they are disabled before the run, and the run below puts
    // one file in each list.
    const int viewIds[] = {Cmd::ViewLargeIcons, Cmd::ViewSmallIcons, Cmd::ViewList,
                           Cmd::ViewDetails,    Cmd::SortByName,     Cmd::SortByFolder,
                           Cmd::SortByType,     Cmd::SortBySize,     Cmd::SortByDate,
                           Cmd::AutoArrange,    Cmd::LineUpIcons,    Cmd::EditSelectAll,
                           Cmd::InvertSelection};
    for (int id : viewIds) {
        QVERIFY2(!frame->IsCommandEnabled(id), qPrintable(QString::number(id)));
        QVERIFY(!frame->GetCommandAction(id)->isEnabled());
    }
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    QVERIFY(fixture.RunToEnd());

    // Report view: arranging does not apply; the radio mark is on "&Таблица".
    QVERIFY(frame->IsCommandEnabled(Cmd::ViewList));
    QVERIFY(!frame->IsCommandEnabled(Cmd::AutoArrange));
    QVERIFY(frame->GetCommandAction(Cmd::ViewDetails)->isChecked());

    struct Row {
        int id;
        int mode;
    };
    const Row rows[] = {{Cmd::ViewLargeIcons, CFileListView::ModeIcon},
                        {Cmd::ViewSmallIcons, CFileListView::ModeSmallIcon},
                        {Cmd::ViewList, CFileListView::ModeList},
                        {Cmd::ViewDetails, CFileListView::ModeReport}};
    // The window starts in report mode, and the last row returns it there. After each command all
    // four marks are checked, so that exactly one is on: for ViewList the results are off, off,
    // on, off.
    for (const Row& row : rows) {
        frame->GetCommandAction(row.id)->trigger();
        QCOMPARE(fixture.List(0)->GetViewMode(), row.mode);
        QCOMPARE(fixture.List(1)->GetViewMode(), row.mode);
        for (const Row& other : rows)
            QCOMPARE(frame->GetCommandAction(other.id)->isChecked(), other.id == row.id);
        // Auto-arrange applies to the two icon modes and is disabled in list and report mode.
        const bool icons =
            row.mode == CFileListView::ModeIcon || row.mode == CFileListView::ModeSmallIcon;
        QCOMPARE(frame->IsCommandEnabled(Cmd::AutoArrange), icons);
    }

    // Marks come from the left list only; both lists flip their own auto-arrange flag.
    frame->GetCommandAction(Cmd::ViewLargeIcons)->trigger();
    // The lists start out different, left off and right on. Afterwards they are the other way
    // round, which shows that each flips its own flag and the left value is not copied to the
    // right.
    fixture.List(1)->m_bAutoArrange = true;
    frame->GetCommandAction(Cmd::AutoArrange)->trigger();
    QVERIFY(fixture.List(0)->m_bAutoArrange);
    QVERIFY(!fixture.List(1)->m_bAutoArrange);
    QVERIFY(frame->GetCommandAction(Cmd::AutoArrange)->isChecked());
    fixture.List(1)->SetViewMode(CFileListView::ModeList);
    // The mode was set on the list directly, not through a command, so the marks are refreshed by
    // hand before the check. The right list is now in list mode, yet the mark stays with the left
    // list's large icons.
    frame->UpdateCommandUI();
    QVERIFY(frame->GetCommandAction(Cmd::ViewLargeIcons)->isChecked());

    // A sort command sorts both lists ascending and sets the columns' direction flags.
    frame->GetCommandAction(Cmd::SortByDate)->trigger();
    // Index 4 is the date column's flag.
    QVERIFY(fixture.List(0)->m_bSortAscending[4]);
    QVERIFY(fixture.List(1)->m_bSortAscending[4]);

    // Select all, then invert: nothing stays selected.
    frame->GetCommandAction(Cmd::EditSelectAll)->trigger();
    // Each list holds one file, so selecting all gives one row in each and inverting leaves none,
    // which also disables Delete.
    QCOMPARE(fixture.List(0)->SelectedRows().size(), std::size_t(1));
    QCOMPARE(fixture.List(1)->SelectedRows().size(), std::size_t(1));
    frame->GetCommandAction(Cmd::InvertSelection)->trigger();
    QVERIFY(fixture.List(0)->SelectedRows().empty());
    QVERIFY(fixture.List(1)->SelectedRows().empty());
    QVERIFY(!frame->IsCommandEnabled(Cmd::Delete));
}

void TestMainWindow::saveResultsToggles() {
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create(false);
    QAction* action = frame->GetCommandAction(Cmd::SaveResults);
    // The option, the menu mark and the log field must agree: all on at first, all off after one
    // trigger and all on again after the second.
    frame->UpdateCommandUI();
    QVERIFY(action->isChecked());
    QVERIFY(fixture.Options()->GetLogEdit()->isEnabled());
    action->trigger();
    QVERIFY(!fixture.Options()->m_bSaveResults);
    QVERIFY(!action->isChecked());
    QVERIFY(!fixture.Options()->GetLogEdit()->isEnabled());
    action->trigger();
    QVERIFY(fixture.Options()->m_bSaveResults);
    QVERIFY(action->isChecked());
    QVERIFY(fixture.Options()->GetLogEdit()->isEnabled());
}

void TestMainWindow::placementRoundTrip_data() {
    QTest::addColumn<int>("how"); // 0 normal, 1 maximized, 2 minimized, 3 maximized then minimized
    QTest::addColumn<int>("savedState");
    // A saved state of 1 means normal and 3 maximized. A minimized window is saved as 1, even if
    // it was maximized before, so it never starts minimized.
    QTest::newRow("normal") << 0 << 1;
    QTest::newRow("maximized") << 1 << 3;
    QTest::newRow("minimized comes back restored") << 2 << 1;
    QTest::newRow("minimized from maximized comes back restored") << 3 << 1;
}

void TestMainWindow::placementRoundTrip() {
    QFETCH(int, how);
    QFETCH(int, savedState);
    FrameFixture fixture;
    CPXMainFrame* frame = fixture.Create();
    // The height is the window's own because it is fixed while collapsed, and another one would be
    // clamped. The width is 80 above the minimum, so it is kept as given.
    const QRect normal(60, 70, frame->minimumWidth() + 80, frame->height());
    frame->setGeometry(normal);
    // The window manager may apply a geometry later, so the test waits until it has arrived before
    // changing the state.
    QTRY_COMPARE(frame->geometry(), normal);
    if (how == 1 || how == 3)
        frame->showMaximized();
    // Written as "not this case, or done", so that rows which do not maximize pass at once. The
    // check for minimizing below works the same way.
    QTRY_VERIFY((how != 1 && how != 3) || frame->isMaximized());
    if (how == 2 || how == 3)
        frame->showMinimized();
    QTRY_VERIFY(how < 2 || frame->isMinimized());
    // Closing the window writes the placement, so the settings are read after this.
    fixture.Destroy();

    QCOMPARE(GetProfileInt("Window", "State", -1), savedState);
    // The normal rectangle is saved in all four cases, never the maximized or minimized one.
    QCOMPARE(SavedRect(), normal);

    frame = fixture.Create();
    if (savedState == 3) {
        QTRY_VERIFY(frame->isMaximized());
        // While maximized, geometry() gives the full size; normalGeometry() gives the place the
        // window returns to when restored.
        QCOMPARE(frame->normalGeometry(), normal);
    } else {
        QVERIFY(!frame->isMaximized());
        QVERIFY(!frame->isMinimized());
        QCOMPARE(frame->geometry(), normal);
    }
}

// Collapsed, a saved taller height does not apply and the height cannot change; expanded by a
// run, the window can grow, and Reset brings the collapsed height back.
void TestMainWindow::collapsedHeightIsFixed() {
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("c/a")), "a");
    MakeFile(fixture.Path(QStringLiteral("s/a")), "a");
    {
        fixture.UseIni();
        // The placement has to be in the settings before Create, which applies it. The edges give
        // a width of 900, which is used, and a height of 2000, which is not.
        WriteProfileInt("Window", "Left", 10);
        WriteProfileInt("Window", "Top", 20);
        WriteProfileInt("Window", "Right", 10 + 900);
        WriteProfileInt("Window", "Bottom", 20 + 2000);
    }
    CPXMainFrame* frame = fixture.Create();
    const int collapsed = frame->height();
    QVERIFY(collapsed < 2000);
    QCOMPARE(frame->width(), 900);
    QCOMPARE(frame->maximumHeight(), collapsed);
    // Both resizes go beyond the limits on purpose: a taller height falls back to the collapsed
    // one, and a width 50 below the minimum stops at the minimum.
    frame->resize(frame->width(), collapsed + 200);
    QCOMPARE(frame->height(), collapsed);
    frame->resize(frame->minimumWidth() - 50, collapsed);
    QCOMPARE(frame->width(), frame->minimumWidth());
    // GetMinTrackHeight counts the title bar and borders, while height() does not. With a
    // collapsed height of 300 and 30 of frame it would be 330, and both sides give 30.
    QCOMPARE(frame->GetMinTrackHeight() - collapsed,
             frame->frameGeometry().height() - frame->height());

    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    QVERIFY(fixture.RunToEnd());
    const int expanded = frame->height();
    QVERIFY(expanded > collapsed);
    QVERIFY(!frame->GetStatusBar()->isHidden());
    // Shows that the upper limit is gone. Reset must then return to the exact collapsed height,
    // even from a window the user has made taller.
    frame->resize(frame->width(), expanded + 150);
    QTRY_COMPARE(frame->height(), expanded + 150);

    QTest::mouseClick(fixture.Button(Cmd::Reset), Qt::LeftButton);
    QTRY_COMPARE(frame->height(), collapsed);
    QVERIFY(frame->GetStatusBar()->isHidden());
    QVERIFY(!fixture.Bar()->IsSplitterVisible());
}

void TestMainWindow::maximizedStaysMaximizedThroughARun_data() {
    QTest::addColumn<bool>("waitForFullSize");
    QTest::newRow("Start once the window manager has sized it") << true;
    QTest::newRow("Start before the window manager has sized it") << false;
}

// Expanding and collapsing a maximized window changes only its size limits: it stays maximized,
// its size is left to the window manager, and the normal rectangle it had before is the one
// kept and saved, also when Start comes before the maximized size has arrived.
void TestMainWindow::maximizedStaysMaximizedThroughARun() {
    QFETCH(bool, waitForFullSize);
    FrameFixture fixture;
    MakeFile(fixture.Path(QStringLiteral("c/a")), "a");
    MakeFile(fixture.Path(QStringLiteral("s/a")), "a");
    CPXMainFrame* frame = fixture.Create();
    const QRect normal(40, 50, frame->minimumWidth() + 60, frame->height());
    frame->setGeometry(normal);
    QTRY_COMPARE(frame->geometry(), normal);
    frame->showMaximized();
    // The state is set as soon as showMaximized returns, but the size may come later; the two data
    // rows start the run on either side of that moment.
    QVERIFY(frame->isMaximized());
    if (waitForFullSize)
        QTRY_VERIFY(frame->height() > 2 * normal.height());
    const QSize full = frame->size();

    // The second run shows that expanding and Reset leave the window as they found it.
    for (int run = 0; run < 2; ++run) {
        fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
        QVERIFY(fixture.RunToEnd());
        QCoreApplication::processEvents();
        QVERIFY(frame->isMaximized());
        QTest::mouseClick(fixture.Button(Cmd::Reset), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(frame->isMaximized());
        // Without the wait, full may still be the size from before maximizing, so there is nothing
        // firm to compare with.
        if (waitForFullSize) {
            QCOMPARE(frame->size(), full);
            QCOMPARE(frame->normalGeometry(), normal);
        }
    }
    // This run is not followed by Reset, so the window closes expanded and maximized. The saved
    // rectangle must still be the one from before, with the collapsed height.
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    QVERIFY(fixture.RunToEnd());
    fixture.Destroy();
    QCOMPARE(GetProfileInt("Window", "State", -1), 3);
    QCOMPARE(SavedRect(), normal);

    // Started maximized from the settings, it keeps both through a run as well, and comes back
    // to its normal place when restored.
    frame = fixture.Create();
    QVERIFY(frame->isMaximized());
    if (waitForFullSize)
        QTRY_VERIFY(frame->height() > 2 * normal.height());
    fixture.SetFolders(fixture.Path(QStringLiteral("c")), fixture.Path(QStringLiteral("s")));
    QVERIFY(fixture.RunToEnd());
    QCoreApplication::processEvents();
    QVERIFY(frame->isMaximized());
    if (waitForFullSize) {
        frame->showNormal();
        // Only the position and width are compared: after a run the window is expanded, so its
        // restored height may differ from the collapsed one in normal. The checks on the saved
        // rectangle at the end leave the height out for the same reason.
        QTRY_COMPARE(frame->geometry().topLeft(), normal.topLeft());
        QCOMPARE(frame->width(), normal.width());
        // Maximized again so that the window closes in that state and 3 is saved, as in the row
        // that skips this block.
        frame->showMaximized();
        QTRY_VERIFY(frame->height() > 2 * normal.height());
    }
    fixture.Destroy();
    QCOMPARE(GetProfileInt("Window", "State", -1), 3);
    QCOMPARE(SavedRect().topLeft(), normal.topLeft());
    QCOMPARE(SavedRect().width(), normal.width());
}

void TestMainWindow::closingSavesTheLayout() {
    FrameFixture fixture;
    fixture.Create();
    fixture.Destroy();
    QVERIFY(QFile::exists(fixture.IniPath()));
    QCOMPARE(IniValue("Window", "State"), QStringLiteral("1"));
    // Only the presence of the width is checked, since its value depends on the layout.
    QVERIFY(IniValue("Left list", "ColumnNameWidth") != QStringLiteral("<none>"));
    QVERIFY(IniValue("Right list", "ColumnNameWidth") != QStringLiteral("<none>"));
    // The pages write theirs only at Start.
    QCOMPARE(IniValue("Compare files", "FindEqual"), QStringLiteral("<none>"));
}

// Supplies main() with the application object and runs the slots. The .moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
