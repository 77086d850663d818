// In-place editing of the Name: the editor hands its outcome to the label-edit handlers, which
// rename the real file; the model never takes the edited text by itself.
#include "ListTestSupport.h"

#include "lists/FileListModel.h"
#include "lists/FileListView.h"

#include <QAbstractItemView>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A shown list holding one real file, "a.txt", of a temp folder.
struct EditFixture {
    QTemporaryDir dir;
    std::string root = QFile::encodeName(dir.path()).toStdString() + "/";
    CFileListView list;

    bool Prepare(int mode) {
        QFile file(dir.filePath(QStringLiteral("a.txt")));
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        AddAll(list, {MakeRecord("a.txt"), MakeRecord("other.txt")}, root);
        list.SetViewMode(mode);
        list.resize(500, 300);
        list.show();
        list.activateWindow();
        return QTest::qWaitForWindowActive(&list);
    }
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    bool Exists(const char* name) const {
        return QFile::exists(dir.filePath(QString::fromUtf8(name)));
    }
};

} // namespace

class ListEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enterRenames_data();
    void enterRenames();
    void escapeRenamesNothing();
    void unchangedNameRenamesNothing();
    void removingTheItemEndsTheEdit();
    void closingTheListWhileEditing();
    void tabInTheEditorRenamesAndMovesOn_data();
    void tabInTheEditorRenamesAndMovesOn();
    void f2SelectsTheNameWithoutItsExtension_data();
    void f2SelectsTheNameWithoutItsExtension();
    void clicksNeverStartTheEditor_data();
    void clicksNeverStartTheEditor();
};

void ListEditTest::enterRenames_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("report") << 1;
    QTest::newRow("list") << 3;
    QTest::newRow("icons") << 0;
}

void ListEditTest::enterRenames() {
    QFETCH(int, mode);
    EditFixture f;
    QVERIFY(f.Prepare(mode));
    f.list.StartLabelEdit(0);
    QLineEdit* editor = f.Editor();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("a.txt"));
    QCOMPARE(f.list.m_strRenameFrom, f.root + "a.txt" + '\0');
    editor->setText(QStringLiteral("b.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits after its key press is handled
    QVERIFY(f.list.m_strRenameFrom.empty());
    QVERIFY(f.Exists("b.txt"));
    QVERIFY(!f.Exists("a.txt"));
    QCOMPARE(CellText(f.list, 0, 0), QStringLiteral("b.txt"));
    QCOMPARE(f.list.GetItemPath(0), f.root + "b.txt");
}

void ListEditTest::escapeRenamesNothing() {
    EditFixture f;
    QVERIFY(f.Prepare(1));
    f.list.StartLabelEdit(0);
    QLineEdit* editor = f.Editor();
    QVERIFY(editor != nullptr);
    editor->setText(QStringLiteral("b.txt"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(f.list.m_strRenameFrom.empty());
    QVERIFY(f.Exists("a.txt"));
    QVERIFY(!f.Exists("b.txt"));
    QCOMPARE(CellText(f.list, 0, 0), QStringLiteral("a.txt"));
}

void ListEditTest::unchangedNameRenamesNothing() {
    EditFixture f;
    QVERIFY(f.Prepare(1));
    f.list.StartLabelEdit(1); // other.txt exists only in the list
    QLineEdit* editor = f.Editor();
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(f.list.m_strRenameFrom.empty());
    QCOMPARE(CellText(f.list, 1, 0), QStringLiteral("other.txt"));
    QVERIFY(f.Exists("a.txt"));
}

void ListEditTest::removingTheItemEndsTheEdit() {
    EditFixture f;
    QVERIFY(f.Prepare(1));
    f.list.StartLabelEdit(0);
    QVERIFY(f.Editor() != nullptr);
    QVERIFY(!f.list.m_strRenameFrom.empty());
    f.list.RemoveItem(0);
    QVERIFY(f.list.m_strRenameFrom.empty());
    QVERIFY(f.Exists("a.txt"));
    QCOMPARE(f.list.GetItemCount(), 1);
}

// The window may close with an editor open: nothing may outlive the model it points into.
void ListEditTest::closingTheListWhileEditing() {
    for (int mode : {1, 3}) {
        auto f = std::make_unique<EditFixture>();
        QVERIFY(f->Prepare(mode));
        f->list.StartLabelEdit(0);
        QLineEdit* editor = f->Editor();
        QVERIFY(editor != nullptr);
        editor->setText(QStringLiteral("b.txt"));
        QTest::keyClick(editor, Qt::Key_Return); // its commit is still queued
        f.reset();
        QCoreApplication::processEvents();
    }
}

void ListEditTest::tabInTheEditorRenamesAndMovesOn_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shift");
    QTest::newRow("report") << 1 << false;
    QTest::newRow("list") << 3 << false;
    QTest::newRow("icons") << 0 << false;
    QTest::newRow("report, Shift+Tab") << 1 << true;
}

// Tab ends the edit like any focus change (the name is taken) and goes where Tab goes from the
// list; it opens no editor on another item.
void ListEditTest::tabInTheEditorRenamesAndMovesOn() {
    QFETCH(int, mode);
    QFETCH(bool, shift);
    EditFixture f;
    QLineEdit next(&f.list);
    f.list.SetNextFocusWidget(&next);
    QVERIFY(f.Prepare(mode));
    f.list.StartLabelEdit(0);
    QLineEdit* editor = f.Editor();
    QVERIFY(editor != nullptr);
    editor->setText(QStringLiteral("b.txt"));
    if (shift)
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(f.list.m_strRenameFrom.empty()); // no edit of another item began
    QVERIFY(f.Exists("b.txt"));
    QCOMPARE(CellText(f.list, 0, 0), QStringLiteral("b.txt"));
    if (!shift)
        QCOMPARE(QApplication::focusWidget(), &next);
}

void ListEditTest::f2SelectsTheNameWithoutItsExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("selected");
    QTest::newRow("extension") << "notes.txt" << false << "notes";
    QTest::newRow("two dots") << "archive.tar.gz" << false << "archive.tar";
    QTest::newRow("no extension") << "Makefile" << false << "Makefile";
    QTest::newRow("hidden file") << ".bashrc" << false << ".bashrc";
    QTest::newRow("hidden with extension") << ".config.ini" << false << ".config";
    QTest::newRow("trailing dot") << "odd." << false << "odd";
    QTest::newRow("folder with a dot") << "lib.d" << true << "lib.d";
    QTest::newRow("cyrillic") << QString::fromUtf8("отчёт.docx") << false
                              << QString::fromUtf8("отчёт");
}

// F2 on the current item opens the editor with the name's stem selected, so typing keeps
// the type; in the icon view too.
void ListEditTest::f2SelectsTheNameWithoutItsExtension() {
    QFETCH(QString, name);
    QFETCH(bool, isFolder);
    QFETCH(QString, selected);
    for (int mode : {1, 0}) {
        EditFixture f;
        QVERIFY(f.Prepare(mode));
        AddAll(f.list, {MakeRecord(name.toStdString(), {}, 0, 0, isFolder)}, f.root);
        SelectRows(f.list, {2});
        f.list.selectionModel()->setCurrentIndex(f.list.model()->index(2, 0),
                                                 QItemSelectionModel::NoUpdate);
        f.list.CurrentView()->setFocus();
        QTest::keyClick(f.list.CurrentView(), Qt::Key_F2);
        QLineEdit* editor = f.Editor();
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), name);
        QCOMPARE(editor->selectedText(), selected);
        QCOMPARE(f.list.m_strRenameFrom, f.root + name.toStdString() + '\0');
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(f.list.m_strRenameFrom.empty());
    }
}

void ListEditTest::clicksNeverStartTheEditor_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("focusFirst");
    QTest::newRow("report, focused") << 1 << true;
    QTest::newRow("report, click gives the focus") << 1 << false;
    QTest::newRow("icons, focused") << 0 << true;
}

// A click on an already selected item (also the click that gives the list the focus, which
// has just selected item 0) opens no editor, and typing then only jumps to a matching name.
void ListEditTest::clicksNeverStartTheEditor() {
    QFETCH(int, mode);
    QFETCH(bool, focusFirst);
    EditFixture f;
    QLineEdit elsewhere(&f.list);
    elsewhere.setGeometry(0, 0, 1, 1);
    QVERIFY(f.Prepare(mode));
    QAbstractItemView* view = f.list.CurrentView();
    if (focusFirst) {
        view->setFocus();
        SelectRows(f.list, {0});
    } else {
        elsewhere.setFocus();
        f.list.selectionModel()->clear();
        QVERIFY(!view->hasFocus());
    }
    const QPoint first = view->visualRect(f.list.model()->index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    // Long after Qt's own delay for an edit on a click (a double-click's interval).
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    QVERIFY(f.Editor() == nullptr);
    QVERIFY(f.list.m_strRenameFrom.empty());
    QTest::keyClicks(view, QStringLiteral("ot"));
    QCoreApplication::processEvents();
    QVERIFY(f.Exists("a.txt"));
    QCOMPARE(CellText(f.list, 0, 0), QStringLiteral("a.txt"));
    QCOMPARE(f.list.selectionModel()->currentIndex().row(), 1);
}

int RunListEditTest(int argc, char** argv) {
    ListEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListEditTest.moc"
