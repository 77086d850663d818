// The file commands of a result list on real files: trash under a temp HOME, rename, links,
// clipboard, open and open containing folder through a registered application and a file
// manager on a private session bus, selection commands and the context menu.
#include "DesktopFixture.h"
#include "DialogAnswers.h"
#include "FakeFileManager.h"

#include "lists/FileCommandProps.h"
#include "lists/FileListModel.h"
#include "lists/FileListView.h"
#include "lists/FileOpProgress.h"
#include "shell/DeepPath.h"
#include "shell/FileUri.h"
#include "shell/Links.h"
#include "shell/ShellOpen.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace DesktopFixture;

namespace {

// CDialogAnswers compares these with the button texts exactly, so they must match what the
// program's boxes show.
const QString kYes = QString::fromUtf8("Да");
const QString kNo = QString::fromUtf8("Нет");
const QString kOk = QStringLiteral("OK");

// A list filled from a small tree: entries are paths relative to `root`; a trailing '/' makes
// a folder. The files hold their own relative path.
struct ListFixture {
    // Makes a fresh folder and delegates to the constructor below, whose unused int tells the two
    // apart, as both take a string and a list.
    ListFixture(const std::string& name, const std::vector<std::string>& entries)
        : ListFixture(NewFolder(name) + "/", entries, 0) {}

    // The tree in the existing folder `folder` (ending with '/').
    ListFixture(const std::string& folder, const std::vector<std::string>& entries, int)
        : root(folder) {
        // Entries are made in the order given, so a folder has to stand before what lies in it.
        // The order is also that of the rows: {"a.txt", "sub/", "sub/b.txt"} gives rows 0, 1 and
        // 2, which the tests pass to Select.
        for (const std::string& entry : entries) {
            const bool isFolder = entry.ends_with('/');
            const std::string relative = isFolder ? entry.substr(0, entry.size() - 1) : entry;
            if (isFolder)
                ::mkdir((root + relative).c_str(), 0755);
            else
                WriteFile(root + relative, relative);
            FileRecord record;
            // The record is split at the last folder: "sub/b.txt" gets the name "b.txt", which is
            // what Names() returns, and a folder part relative to `root`, which AddFileRecord
            // receives separately.
            record.name = NameOfPath(relative);
            record.folder = FolderOfPath(relative);
            record.isFolder = isFolder ? 1 : 0;
            // The content is the relative path itself, so its length is the file's size: 9 for
            // "sub/b.txt".
            record.size = isFolder ? 0 : relative.size();
            list.AddFileRecord(record, root);
        }
        list.resize(600, 300);
    }

    // Replaces the selection with whole rows. The current item is not moved by this, so a test
    // that depends on it sets it separately, as keyboardMenu does.
    void Select(const std::vector<int>& rows) {
        list.selectionModel()->clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Returns the names in row order, without folders, so a comparison with an expected list
    // checks both what is left and its order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.push_back(list.RecordAt(row).name);
        return names;
    }

    // Ends with '/', so that a relative path can be appended as it is.
    std::string root;
    CFileListView list;
};

using Names = std::vector<std::string>;

// A trashed item consists of two files by the freedesktop.org layout: the item itself under files/
// and its origin under info/. Both are required here. An item whose name is already taken in the
// trash is stored under another one, so tests that check the same trash need names of their own.
bool InTrash(const std::string& name) {
    return PathExists(TrashDir() + "/files/" + name) &&
           PathExists(TrashDir() + "/info/" + name + ".trashinfo");
}

// Makes the user trash impossible to create for the lifetime of the object.
struct TrashBlocked {
    // A plain file standing where the trash folder belongs makes creating that folder fail, also
    // for root, whom permissions would not stop. An existing trash is set aside first; when there
    // is none, this rename and the one in the destructor simply fail and change nothing.
    TrashBlocked() {
        ::rename(TrashDir().c_str(), (TrashDir() + ".saved").c_str());
        WriteFile(TrashDir(), "not a folder");
    }
    // The plain file has to go before the rename back, as rename() does not replace a file with a
    // folder.
    ~TrashBlocked() {
        ::unlink(TrashDir().c_str());
        ::rename((TrashDir() + ".saved").c_str(), TrashDir().c_str());
    }
};

// A fresh folder in /dev/shm when that is a file system of its own; empty otherwise.
std::string OtherFileSystemFolder() {
    // Two paths lie on the same file system when their st_dev is equal, so a difference from
    // Root() is what makes a move between them impossible without copying.
    struct stat shm {};
    struct stat home {};
    char pattern[] = "/dev/shm/pvtest-XXXXXX";
    // mkdtemp stands last, so that no folder is left behind when the earlier conditions fail. It
    // writes the final name into `pattern`, which is therefore an array and not a pointer to a
    // literal.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(Root().c_str(), &home) != 0 ||
        shm.st_dev == home.st_dev || ::mkdtemp(pattern) == nullptr)
        return {};
    return std::string(pattern) + "/";
}

// A list of items deeper than a whole path can name: nested folders below a fresh folder, each
// made relative to the one above, up to `folderLength` bytes of folder path (a last, shorter
// folder fills up to it), then `entries` in the deepest folder (files holding their own name;
// a trailing '/' makes a folder). The tree is removed at the end.
struct DeepListFixture {
    // The default of 4300 bytes lies above Linux's PATH_MAX of 4096, which includes the final NUL.
    // `folder` is built from `top`, which works because `top` is declared, and so initialised,
    // first.
    DeepListFixture(const std::string& name, const std::vector<std::string>& entries,
                    std::size_t folderLength = 4300)
        : top(NewFolder(name)), folder(MakeDeepFolder(top + "/", folderLength)) {
        made = !folder.empty();
        for (const std::string& entry : entries) {
            const bool isFolder = entry.ends_with('/');
            const std::string entryName = isFolder ? entry.substr(0, entry.size() - 1) : entry;
            if (isFolder) {
                // A plain mkdir with the whole path would be refused for its length, so the folder
                // is opened and the new one is made by its short name relative to the descriptor.
                const int at = OpenFolderPath(folder);
                // `&& made` stands last, so that the entry is still attempted after an earlier
                // failure, while `made` stays false once something has failed. Tests check it
                // before they rely on the tree.
                made = at >= 0 && ::mkdirat(at, entryName.c_str(), 0755) == 0 && made;
                if (at >= 0)
                    ::close(at);
            } else {
                made = WriteFileIn(folder, entryName, entryName) && made;
            }
            FileRecord record;
            record.name = entryName;
            record.isFolder = isFolder ? 1 : 0;
            record.size = isFolder ? 0 : entryName.size();
            // The record's own folder stays empty, as all entries lie directly in the deepest
            // folder, which is passed whole.
            list.AddFileRecord(record, folder);
        }
        list.resize(600, 300);
    }
    ~DeepListFixture() { RemoveEntry(top); }

    void Select(const std::vector<int>& rows) {
        list.selectionModel()->clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::string top;
    std::string folder;
    bool made = true;
    CFileListView list;
};

// Makes the folder `folder` refuse to have entries removed for the lifetime of the object: its
// write permission taken away, or for root (whom permissions do not stop) the immutable flag.
// Locked() is false where neither works (root without the capability, or a file system
// without the flag).
struct FolderLocked {
    explicit FolderLocked(std::string path) : folder(std::move(path)) {
        // Removing an entry needs write permission on the folder, not on the file. Mode 0555 takes
        // that away but leaves reading and searching, so that the files inside can still be found.
        if (::geteuid() != 0) {
            ::chmod(folder.c_str(), 0555);
        } else {
            fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            // The present flags are read first and written back with one bit added, so that the
            // others the file system has set are kept.
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
        }
        // Whether the lock holds is found out by trying: creating an entry needs the same write
        // access to the folder as removing one. If the probe file can be made it is removed again
        // and `locked` stays false, on which the test skips.
        const std::string probe = folder + "/.probe";
        const int made = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made >= 0) {
            ::close(made);
            ::unlink(probe.c_str());
        }
        locked = made < 0;
    }
    ~FolderLocked() {
        // The immutable flag goes first: while it is set, the chmod below would be refused and the
        // folder could not be removed with the rest of the temp tree.
        if (immutable) {
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
        }
        // The descriptor has been kept open since the constructor for clearing the flag; it is -1
        // for an ordinary user, who never opens one.
        if (fd >= 0)
            ::close(fd);
        ::chmod(folder.c_str(), 0755);
    }
    // A copy would unlock the folder while the first object still counts on it, and would close
    // the same descriptor a second time.
    FolderLocked(const FolderLocked&) = delete;
    FolderLocked& operator=(const FolderLocked&) = delete;

    std::string folder;
    int fd = -1;
    bool immutable = false;
    bool locked = false;
};

// The message names the item (the end of its path stays in view) and says why.
bool TellsPathTooLong(const QString& text, const char* name) {
    // The closing quote is searched together with the name, so the name has to be the very end of
    // the quoted path: for "doc.txt" the text must contain doc.txt followed by a quotation mark.
    return text.contains(QString::fromUtf8(name) + QLatin1Char('"')) &&
           text.contains(QString::fromUtf8("слишком длинный"));
}

// InvokeVerbOnSelection returns just a bool, so the windows it opens are looked up among the
// top-level widgets. Hidden ones are left out, so a closed window no longer counts even if its
// object still exists. The order is not defined; a caller with several windows has to tell them
// apart by content.
QList<CFilePropertiesDlg*> PropertyWindows() {
    QList<CFilePropertiesDlg*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<CFilePropertiesDlg*>(widget); dialog && dialog->isVisible())
            windows << dialog;
    }
    return windows;
}

} // namespace

// QTest runs the private slots one after another; a slot ending in _data supplies rows, and the
// slot of the same name without the ending runs once for each. Real files and the real event loop
// are used, but the desktop, the trash, the clipboard and the launch log are shared by the whole
// run. Tests therefore take a folder of their own, often named after the row, and restore what
// they replace.
class FileCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test and each data row, so WaitForLaunches and Launches count
    // from zero in all of them.
    void init() { ClearLaunches(); }

    void deleteMovesSelectionToTrash() {
        ListFixture fx("del1", {"a.txt", "sub/", "sub/b.txt", "c.txt"});
        // Rows 0 and 2 are a.txt and sub/b.txt, items from two different folders; the folder "sub"
        // between them is not selected and has to stay.
        fx.Select({0, 2});
        // Must exist before the command is called: the question blocks inside DeleteSelectedFiles,
        // and the answer comes from this object's timer, which keeps running in the box's event
        // loop.
        CDialogAnswers answers({kYes});
        fx.list.DeleteSelectedFiles();
        QCOMPARE(answers.m_seen.size(), 1);
        // For several items the question gives their number in brackets; for a single one it gives
        // the name, as the next test checks.
        QVERIFY2(answers.m_seen.front().contains(QStringLiteral("(2)")),
                 qPrintable(answers.m_seen.front()));
        QVERIFY(InTrash("a.txt"));
        QVERIFY(InTrash("b.txt"));
        QCOMPARE(fx.Names(), (Names{"sub", "c.txt"}));
        QVERIFY(PathExists(fx.root + "c.txt"));
    }

    void deleteNamesOneFileAndCancels() {
        ListFixture fx("del2", {"keep me.txt", "other.txt"});
        fx.Select({0});
        CDialogAnswers answers({kNo});
        fx.list.DeleteSelectedFiles();
        QCOMPARE(answers.m_seen.size(), 1);
        QVERIFY(answers.m_seen.front().contains(QStringLiteral("\"keep me.txt\"")));
        QVERIFY(PathExists(fx.root + "keep me.txt"));
        QVERIFY(!InTrash("keep me.txt"));
        // After a refusal both rows must still be there, the selected one included.
        QCOMPARE(fx.list.GetItemCount(), 2);
    }

    void deleteWithNothingSelectedAsksNothing() {
        ListFixture fx("del3", {"a.txt"});
        // With no answers queued, a box would be closed and still logged, so an empty m_seen shows
        // that none came up.
        CDialogAnswers answers({});
        fx.list.DeleteSelectedFiles();
        QCOMPARE(answers.m_seen.size(), 0);
        QVERIFY(PathExists(fx.root + "a.txt"));
    }

    // Where the trash cannot take a file, it is deleted for good only after a second yes.
    void deleteWithoutTrash_data() {
        QTest::addColumn<bool>("onTmpfs");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no user trash, kept on no") << false << kNo << false;
        QTest::newRow("no user trash, deleted on yes") << false << kYes << true;
        QTest::newRow("tmpfs, kept on no") << true << kNo << false;
        QTest::newRow("tmpfs, deleted on yes") << true << kYes << true;
    }

    // Where the trash cannot take a file (the user trash cannot be made, or a tmpfs with no
    // trash of its own), it is deleted for good only after a second yes.
    void deleteWithoutTrash() {
        QFETCH(bool, onTmpfs);
        QFETCH(QString, second);
        QFETCH(bool, deleted);
        // The row's tag is part of the folder name, so a file kept by one row cannot be mistaken
        // for one of the next.
        std::string folder = NewFolder(std::string("del4-") + QTest::currentDataTag()) + "/";
        std::optional<TrashBlocked> blocked;
        std::shared_ptr<void> removeLater;
        if (onTmpfs) {
            folder = OtherFileSystemFolder();
            if (folder.empty())
                QSKIP("no tmpfs apart from HOME's file system");
            // Used as a scope guard. A shared_ptr runs its deleter even for a null pointer, so the
            // folder is removed when the test ends, also when a failed check returns early.
            removeLater.reset(static_cast<void*>(nullptr),
                              [folder](void*) { std::filesystem::remove_all(folder); });
        } else {
            blocked.emplace();
        }
        // Built after the trash has been blocked. Rows 0 and 1, selected below, are f.txt and the
        // folder "tree", which is not empty, so deleting for good has to work through its
        // contents.
        ListFixture fx(folder, {"f.txt", "tree/", "tree/inner.txt", "stay.txt"}, 0);
        fx.Select({0, 1});
        // The first yes agrees to the trash; the second answer goes to the offer to delete for
        // good, made once the trash has refused.
        CDialogAnswers answers({kYes, second});
        fx.list.DeleteSelectedFiles();
        QCOMPARE(answers.m_seen.size(), 2);
        QCOMPARE(answers.m_nUnexpected, 0);
        QCOMPARE(PathExists(fx.root + "f.txt"), !deleted);
        QCOMPARE(PathExists(fx.root + "tree"), !deleted);
        QVERIFY(PathExists(fx.root + "stay.txt"));
        // The count follows the rows that were selected: 4 less 2. The row of tree/inner.txt is
        // not taken out, although its file goes with the folder.
        QCOMPARE(fx.list.GetItemCount(), deleted ? 2 : 4);
    }

    // An item in a folder that cannot be written can be neither trashed nor deleted for good:
    // the user is told so, and asked no useless question; the items the trash refused for
    // another reason are still offered for deletion.
    void deleteInAFolderThatCannotBeWritten_data() {
        QTest::addColumn<bool>("withTrash");
        QTest::newRow("user trash there") << true;
        QTest::newRow("no user trash") << false;
    }

    void deleteInAFolderThatCannotBeWritten() {
        QFETCH(bool, withTrash);
        ListFixture fx(std::string("locked-") + QTest::currentDataTag(),
                       {"locked/", "locked/kept.txt", "free.txt"});
        std::optional<TrashBlocked> blocked;
        if (!withTrash)
            blocked.emplace();
        // Locked only after the fixture has put kept.txt inside. It is also destroyed before `fx`
        // and `blocked`, so the folder is writable again by the time they go.
        FolderLocked lock(fx.root + "locked");
        if (!lock.locked)
            QSKIP("no way to make a folder refuse its owner here");
        fx.Select({1, 2});
        // With a trash two boxes are expected: the question, then the message about kept.txt.
        // Without one there are three, as the offer to delete free.txt for good comes in between.
        QStringList answers{kYes};
        if (!withTrash)
            answers << kYes;
        answers << kOk;
        CDialogAnswers boxes(answers);
        fx.list.DeleteSelectedFiles();
        QCOMPARE(boxes.m_seen.size(), answers.size());
        QCOMPARE(boxes.m_nUnexpected, 0);
        // The message about the item that could not be removed comes last. It has to name the
        // item, the reason and the folder concerned, and must leave out free.txt, which was dealt
        // with.
        const QString told = boxes.m_seen.back();
        QVERIFY2(told.contains(QString::fromUtf8("/kept.txt\"")) &&
                     told.contains(QString::fromUtf8("недоступна для записи")) &&
                     told.contains(QString::fromStdString(fx.root + "locked")),
                 qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("free.txt")), qPrintable(told));
        if (!withTrash) {
            // Box 1 is the offer to delete for good, which exists only without a trash. kept.txt
            // must not be in it, as a yes could not be carried out.
            const QString offer = boxes.m_seen[1];
            QVERIFY2(offer.contains(QStringLiteral("\"free.txt\"")) &&
                         !offer.contains(QStringLiteral("kept.txt")),
                     qPrintable(offer));
        } else {
            QVERIFY(InTrash("free.txt"));
        }
        QVERIFY(PathExists(fx.root + "locked/kept.txt"));
        QVERIFY(!PathExists(fx.root + "free.txt"));
        // free.txt leaves the list by either way, while kept.txt keeps its row along with its
        // file.
        QCOMPARE(fx.Names(), (Names{"locked", "kept.txt"}));
    }

    // The list's own keys act on its selection and win over the window's shortcuts (the
    // window's Cut has Shift+Delete as well).
    void keysOfTheList_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("outcome");
        const int shift = int(Qt::ShiftModifier);
        const int keypad = int(Qt::KeypadModifier);
        QTest::newRow("Enter opens") << int(Qt::Key_Return) << 0 << QString() << "opened";
        QTest::newRow("keypad Enter opens")
            << int(Qt::Key_Enter) << keypad << QString() << "opened";
        QTest::newRow("Delete trashes") << int(Qt::Key_Delete) << 0 << kYes << "trashed";
        QTest::newRow("Delete, no") << int(Qt::Key_Delete) << 0 << kNo << "kept";
        QTest::newRow("Shift+Delete deletes") << int(Qt::Key_Delete) << shift << kYes << "deleted";
        QTest::newRow("Shift+Delete, no") << int(Qt::Key_Delete) << shift << kNo << "kept";
        // The answer "Enter" stands for the box's default button. The outcome "kept" therefore
        // means that "No" is the default when deleting for good.
        QTest::newRow("Shift+Delete, Enter")
            << int(Qt::Key_Delete) << shift << QStringLiteral("Enter") << "kept";
    }

    void keysOfTheList() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, answer);
        QFETCH(QString, outcome);
        // Static, as the launcher below captures nothing and still has to reach it. It outlives a
        // row for that reason and is cleared at the start of each.
        static std::vector<std::string> opened;
        opened.clear();
        // SetUriLauncher returns the launcher it replaces. The destructor puts it back also when a
        // check fails and returns early; otherwise later tests would go on recording here instead
        // of starting programs.
        struct Restore {
            UriLauncher old;
            ~Restore() { SetUriLauncher(old); }
        } restore{SetUriLauncher([](const std::string& uri, std::string*) {
            opened.push_back(uri);
            return true;
        })};
        // Names of their own, as the trash is shared by all rows.
        static int run = 0;
        // The counter goes up here and is reused on the next line, so the first row has k1-1.txt
        // and k2-1.txt, the second k1-2.txt and k2-2.txt.
        const std::string k1 = "k1-" + std::to_string(++run) + ".txt";
        const std::string k2 = "k2-" + std::to_string(run) + ".txt";
        ListFixture fx(std::string("keys-") + QTest::currentDataTag(),
                       {k1, "dir/", "dir/" + k2, "k3.txt"});
        int cuts = 0;
        // A rival for the same key: an action with Shift+Delete valid in the whole window. If the
        // list did not claim the key first, `cuts` would go up and the question would not appear.
        QAction cut(&fx.list);
        cut.setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
        cut.setShortcutContext(Qt::WindowShortcut);
        fx.list.addAction(&cut);
        connect(&cut, &QAction::triggered, this, [&cuts] { ++cuts; });
        fx.list.show();
        // Keys and shortcuts depend on an active window with the focus in the view, so the test
        // waits for the one and sets the other.
        QVERIFY(QTest::qWaitForWindowActive(&fx.list));
        fx.list.CurrentView()->setFocus();
        fx.Select({0, 2});
        QStringList answers;
        // CDialogAnswers takes an empty text as the default button. A row with no answer at all,
        // such as "Enter opens", leaves the list empty, which below means that no box may come.
        if (answer == QStringLiteral("Enter"))
            answers << QString();
        else if (!answer.isEmpty())
            answers << answer;
        CDialogAnswers boxes(answers);
        QTest::keyClick(fx.list.CurrentView(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(boxes.m_seen.size(), answers.size());
        QCOMPARE(boxes.m_nUnexpected, 0);
        QCOMPARE(cuts, 0);
        // Both Shift rows with "No" and those with "Yes" get the same question, which must warn
        // that the step cannot be undone and count the 2 items.
        if (modifiers == int(Qt::ShiftModifier)) {
            QVERIFY2(boxes.m_seen.front().contains(QString::fromUtf8("нельзя отменить")),
                     qPrintable(boxes.m_seen.front()));
            QVERIFY(boxes.m_seen.front().contains(QStringLiteral("(2)")));
        }
        // The rest follows from the outcome: the files are gone for "trashed" and "deleted", but
        // are found in the trash only for "trashed". The list then has 4 - 2 = 2 rows.
        const bool gone =
            outcome == QStringLiteral("trashed") || outcome == QStringLiteral("deleted");
        QCOMPARE(PathExists(fx.root + k1), !gone);
        QCOMPARE(PathExists(fx.root + "dir/" + k2), !gone);
        QCOMPARE(InTrash(k1), outcome == QStringLiteral("trashed"));
        QCOMPARE(InTrash(k2), outcome == QStringLiteral("trashed"));
        QCOMPARE(fx.list.GetItemCount(), gone ? 2 : 4);
        QVERIFY(PathExists(fx.root + "k3.txt"));
        // Opening has to hand over both selected items in row order; for the other outcomes the
        // launcher must not have been called.
        const std::vector<std::string> expected =
            outcome == QStringLiteral("opened")
                ? std::vector<std::string>{PathToUri(fx.root + k1),
                                           PathToUri(fx.root + "dir/" + k2)}
                : std::vector<std::string>{};
        QCOMPARE(opened, expected);
    }

    // After a delete the item that took the deleted one's place is selected and current (the one
    // before it when the last went), so that the next Delete and the Menu key act on the item the
    // user sees highlighted, also once the focus has come back from the question.
    void selectionAfterDelete_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<int>>("clicked"); // the first clicked, the others Ctrl+clicked
        QTest::addColumn<int>("expected");       // row selected afterwards, in the new list
        const QList<int> sixth{5};
        QTest::newRow("Delete, the 6th file") << QStringLiteral("Delete") << sixth << 5;
        QTest::newRow("Shift+Delete, the 6th file") << QStringLiteral("Shift+Delete") << sixth << 5;
        QTest::newRow("menu's delete, the 6th file") << QStringLiteral("menu") << sixth << 5;
        QTest::newRow("Delete, a folder") << QStringLiteral("Delete") << QList<int>{3} << 3;
        QTest::newRow("Shift+Delete, a folder")
            << QStringLiteral("Shift+Delete") << QList<int>{3} << 3;
        QTest::newRow("Delete, the last file") << QStringLiteral("Delete") << QList<int>{15} << 14;
        // Row 6 is clicked first and row 5 added with Ctrl, so the current item is the upper one.
        // With both gone, the former row 7 stands at row 5.
        QTest::newRow("Delete, two files") << QStringLiteral("Delete") << QList<int>{6, 5} << 5;
        QTest::newRow("Delete, the first file") << QStringLiteral("Delete") << QList<int>{0} << 0;
    }

    void selectionAfterDelete() {
        QFETCH(QString, how);
        QFETCH(QList<int>, clicked);
        QFETCH(int, expected);
        // Names of their own, as the trash is shared by all rows; row 3 is a folder.
        static int run = 0;
        const std::string prefix = "sel" + std::to_string(++run) + "-";
        std::vector<std::string> entries;
        for (int i = 0; i < 16; ++i)
            entries.push_back(prefix + std::to_string(i) + (i == 3 ? "/" : ".txt"));
        ListFixture fx(std::string("sel-") + QTest::currentDataTag(), entries);
        // Rows are clicked by their position, down to row 15, and a click reaches only what lies
        // inside the viewport; the fixture's height of 300 is therefore raised.
        fx.list.resize(600, 560);
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowActive(&fx.list));
        QAbstractItemView* view = fx.list.CurrentView();
        const auto rowCenter = [&](int row) {
            return view->visualRect(fx.list.model()->index(row, 0)).center();
        };
        // Real clicks are used instead of Select, as they also move the current item. The first,
        // without a modifier, starts a new selection; each further one adds to it with Ctrl.
        for (int i = 0; i < clicked.size(); ++i)
            QTest::mouseClick(view->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier, rowCenter(clicked[i]));
        // SelectedRows gives ascending rows, while the clicks may come in another order: {6, 5}
        // has to be compared as {5, 6}.
        std::vector<int> sorted(clicked.begin(), clicked.end());
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(fx.list.SelectedRows(), sorted);

        Names left = fx.Names();
        // Erased from the highest row down, so that the lower positions stay valid: for {5, 6},
        // first 6 and then 5.
        for (auto row = sorted.rbegin(); row != sorted.rend(); ++row)
            left.erase(left.begin() + *row);
        {
            // Lives in a scope of its own, so that its timer is gone before `again` starts; two
            // objects watching at once would compete for the same box.
            CDialogAnswers answers({kYes});
            if (how == QStringLiteral("menu")) {
                // Set up before the key is pressed, as the menu may hold up keyClick until it is
                // closed.
                ChooseFromPopup(QString::fromUtf8("&Удалить"));
                QTest::keyClick(view, Qt::Key_Menu);
            } else {
                QTest::keyClick(view, Qt::Key_Delete,
                                how == QStringLiteral("Delete") ? Qt::NoModifier
                                                                : Qt::ShiftModifier);
            }
            QTRY_COMPARE(answers.m_seen.size(), 1);
            QTRY_COMPARE(fx.Names(), left);
        }
        // A window manager gives the window back its activation once a question has gone.
        const auto comeBack = [&] {
            fx.list.activateWindow();
            return QTest::qWaitForWindowActive(&fx.list) &&
                   QTest::qWaitFor([&] { return view->hasFocus(); });
        };
        QVERIFY(comeBack());
        QCoreApplication::processEvents();
        // Both are checked because they serve different ends: commands act on the selected rows,
        // while the keyboard menu opens beside the current item.
        QCOMPARE(fx.list.SelectedRows(), std::vector<int>{expected});
        QCOMPARE(fx.list.selectionModel()->currentIndex().row(), expected);

        // The next Delete offers the item now highlighted.
        const std::string next = fx.list.RecordAt(expected).name;
        // Answered with "No", so that the names can still be compared with `left` at the end.
        CDialogAnswers again({kNo});
        QTest::keyClick(view, Qt::Key_Delete);
        QTRY_COMPARE(again.m_seen.size(), 1);
        QVERIFY2(again.m_seen.front().contains(QString::fromStdString('"' + next + '"')),
                 qPrintable(again.m_seen.front()));
        QVERIFY(comeBack());

        // The Menu key opens beside it.
        QRect where;
        // Fires in the menu's own event loop, notes where the menu stands and closes it with
        // Escape, so that no command runs. `where` stays invalid until then, which the wait below
        // relies on.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&where] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                where = menu->geometry();
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        watch.start(0);
        QTest::keyClick(view, Qt::Key_Menu);
        QTRY_VERIFY(where.isValid());
        const QRect item = view->visualRect(fx.list.model()->index(expected, 0));
        const QRect onScreen(view->viewport()->mapToGlobal(item.topLeft()), item.size());
        // QRect::bottom() is top + height - 1, so the extra 1 admits a menu that starts right
        // below the row. For a row at 100 with height 20, bottom is 119 and a menu top from 101 to
        // 120 passes.
        QVERIFY2(where.top() > onScreen.top() && where.top() <= onScreen.bottom() + 1,
                 "the menu opens at the selected item");
        QCOMPARE(fx.Names(), left);
    }

    // A long run shows its progress, captioned with the window's title, with a Cancel button
    // while the window keeps working;
    // Cancel stops it between items: what was trashed stays trashed, the rest stays put.
    void trashRunCanBeCancelled() {
        ListFixture fx("trash-cancel", {"c0.txt", "c1.txt", "c2.txt", "c3.txt", "c4.txt"});
        const QString windowTitle = QString::fromUtf8("Сравнение папок на совпадение");
        fx.list.setWindowTitle(windowTitle);
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        // The step waits for a click that the timer makes in this thread, so it has to run in
        // another one; both variables are touched from both sides and are atomic for that reason.
        std::atomic<bool> cancelled{false};
        std::atomic<int> steps{0};
        const FileOpStep step = [&](const std::string& path) {
            // The item is trashed before the wait, so the third one is already done when Cancel is
            // clicked. This is why items 0 to 2 are expected in the trash below.
            std::optional<FileOpFailure> failure = TrashOne(path);
            // The third item is slow: long enough for the dialog and a click on Cancel.
            if (++steps == 3) {
                // The limit ends the wait if no dialog ever appears. `cancelled` is then still
                // false, and the test fails instead of hanging.
                QDeadlineTimer deadline(20000);
                while (!cancelled && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return failure;
        };
        QString label;
        QString caption;
        Qt::WindowModality modality = Qt::NonModal;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                // Once Cancel has been clicked nothing more is read, so the label and caption
                // noted stay those of the running dialog and the button is not clicked again.
                if (dialog == nullptr || !dialog->isVisible() || cancelled)
                    continue;
                label = dialog->labelText();
                caption = dialog->windowTitle();
                modality = dialog->windowModality();
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text() == QString::fromUtf8("Отмена")) {
                        button->click();
                        cancelled = true;
                    }
                }
            }
        });
        watch.start(5);
        std::vector<std::string> paths;
        for (int i = 0; i < 5; ++i)
            paths.push_back(fx.root + "c" + std::to_string(i) + ".txt");
        const FileOpRun run =
            RunFileOperation(&fx.list, QString::fromUtf8("Перемещение в корзину…"), paths, step);
        // The first check says that the test found and clicked the button, the second that the run
        // noticed it and reported it.
        QVERIFY(cancelled);
        QVERIFY(run.cancelled);
        QVERIFY(run.failed.empty());
        QCOMPARE(label, QString::fromUtf8("Перемещение в корзину…"));
        QCOMPARE(caption, windowTitle); // the window's, not the program's name
        QCOMPARE(modality, Qt::WindowModal);
        // The count stays at 3, so no fourth item was begun after Cancel.
        QCOMPARE(steps.load(), 3);
        for (int i = 0; i < 5; ++i) {
            const std::string name = "c" + std::to_string(i) + ".txt";
            QCOMPARE(InTrash(name), i < 3);
            QCOMPARE(PathExists(fx.root + name), i >= 3);
        }
        // RunFileOperation got paths and not rows, so the list still shows all 5 items.
        // RemoveVanishedItems is offered every row and takes out just those whose files are gone,
        // leaving c3.txt and c4.txt.
        fx.list.SelectAllItems();
        std::vector<int> all;
        QVERIFY(fx.list.CollectSelection(nullptr, &all));
        fx.list.RemoveVanishedItems(all);
        QCOMPARE(fx.Names(), (Names{"c3.txt", "c4.txt"}));
    }

    // A quick run shows no dialog and reports every refusal in order.
    void quickRunReportsRefusals() {
        // Three cases in one run: q0.txt can be trashed, "gone" does not exist and is not reported
        // as a failure, and /proc/version exists but is refused. One failure is therefore
        // expected, not two.
        ListFixture fx("trash-quick", {"q0.txt", "q1.txt"});
        const FileOpRun run =
            RunFileOperation(&fx.list, QStringLiteral("x"),
                             {fx.root + "q0.txt", fx.root + "gone", "/proc/version"}, TrashOne);
        QVERIFY(!run.cancelled);
        QCOMPARE(run.failed.size(), std::size_t(1));
        QCOMPARE(run.failed.front().path, std::string("/proc/version"));
        QVERIFY(InTrash("q0.txt"));
    }

    // The trash's refusal reads in Russian and names the trash alone; GIO's English stays in the
    // box's details.
    void trashRefusalIsTold() {
        const std::string folder = OtherFileSystemFolder();
        if (folder.empty())
            QSKIP("no tmpfs apart from HOME's file system");
        std::shared_ptr<void> removeLater(static_cast<void*>(nullptr),
                                          [folder](void*) { std::filesystem::remove_all(folder); });
        ListFixture fx(folder, {"only.txt"}, 0);
        fx.Select({0});
        // Yes to the trash, then no to deleting for good: the second box, which explains the
        // refusal, is the one examined, and the file has to survive.
        CDialogAnswers answers({kYes, kNo});
        fx.list.DeleteSelectedFiles();
        QCOMPARE(answers.m_seen.size(), 2);
        const QString text = answers.m_seen[1];
        QVERIFY2(text.contains(QString::fromUtf8("корзины нет на этом диске")), qPrintable(text));
        // Only what concerns the trash: nothing of programs for a type of file.
        QVERIFY2(!text.contains(QString::fromUtf8("программ")), qPrintable(text));
        // These English words would show that the library's own message had got into the main
        // text.
        QVERIFY2(!text.contains(QStringLiteral("Trash")) &&
                     !text.contains(QStringLiteral("support")),
                 qPrintable(text));
        QVERIFY2(answers.m_details[1].startsWith(QString::fromStdString(fx.root + "only.txt: ")),
                 qPrintable(answers.m_details[1]));
        // "only.txt: " is 10 characters long, so anything beyond the root's length plus 10 is the
        // reason itself; a line with the path alone would fail.
        QVERIFY(answers.m_details[1].size() > int(fx.root.size() + 10));
        QVERIFY(PathExists(fx.root + "only.txt"));
    }

    void renameInPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("expectedName");
        // The number of error boxes expected. A taken name, a slash and ".." are refused with a
        // message, while an empty or unchanged name and a cancelled edit leave the file alone
        // without a word.
        QTest::addColumn<int>("messages");
        QTest::newRow("new name") << "b new.txt" << false << "b new.txt" << 0;
        // Differs from the old name in case alone and still has to be carried out as a real
        // rename: the check further down wants a.txt to be gone.
        QTest::newRow("case only") << "A.txt" << false << "A.txt" << 0;
        QTest::newRow("taken") << "taken.txt" << false << "a.txt" << 1;
        QTest::newRow("cancelled") << "zzz.txt" << true << "a.txt" << 0;
        QTest::newRow("unchanged") << "a.txt" << false << "a.txt" << 0;
        QTest::newRow("empty") << "" << false << "a.txt" << 0;
        QTest::newRow("slash") << "x/y" << false << "a.txt" << 1;
        QTest::newRow("dot dot") << ".." << false << "a.txt" << 1;
    }

    void renameInPlace() {
        QFETCH(QString, text);
        QFETCH(bool, cancelled);
        QFETCH(QString, expectedName);
        QFETCH(int, messages);
        ListFixture fx(std::string("ren-") + QTest::currentDataTag(), {"a.txt", "taken.txt"});
        // Makes a list of `messages` times "OK", so it is empty for the rows that must not show a
        // box.
        CDialogAnswers answers(QStringList(messages, kOk));
        fx.list.OnBeginLabelEdit(0);
        // m_strRenameFrom holds the full path with one extra NUL at the end. It is written as
        // std::string(1, '\0') because a literal "\0" would append nothing. The field is filled
        // only while an edit is under way, so it must be empty again after OnEndLabelEdit.
        QCOMPARE(fx.list.m_strRenameFrom, fx.root + "a.txt" + std::string(1, '\0'));
        fx.list.OnEndLabelEdit(0, text, cancelled);
        QVERIFY(fx.list.m_strRenameFrom.empty());
        QTRY_COMPARE(answers.m_seen.size(), messages);
        QCOMPARE(answers.m_nUnexpected, 0);
        const std::string name = expectedName.toStdString();
        QCOMPARE(fx.list.RecordAt(0).name, name);
        // The content is still the original name, which shows that this very file was renamed and
        // that no other was put in its place. The same check on taken.txt shows that it was not
        // overwritten.
        QCOMPARE(Bytes(ReadFile(fx.root + name)), QByteArray("a.txt"));
        QCOMPARE(Bytes(ReadFile(fx.root + "taken.txt")), QByteArray("taken.txt"));
        if (name != "a.txt")
            QVERIFY(::access((fx.root + "a.txt").c_str(), F_OK) != 0);
        // The list has to build its path from the new name, as later commands on the row use it.
        QCOMPARE(fx.list.GetItemPath(0), fx.root + name);
    }

    // The whole exchange through the list's own editor: type, Enter; and Escape.
    void renameThroughTheEditor() {
        ListFixture fx("ren-editor", {"one.txt", "two.txt"});
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        fx.Select({1});
        fx.list.EditSelectedLabel();
        // The editor exists as a child of the view only while a label is being edited, so finding
        // it shows that editing has begun.
        auto* editor = fx.list.CurrentView()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QCOMPARE(fx.list.m_strRenameFrom, fx.root + "two.txt" + std::string(1, '\0'));
        editor->setText(QString::fromUtf8("три.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits, as the view may hand over the edited text only after the key has been handled.
        // The empty field marks the end of the edit, so the name is read after it.
        QTRY_VERIFY(fx.list.m_strRenameFrom.empty());
        QCOMPARE(fx.list.RecordAt(1).name, std::string("три.txt"));
        QVERIFY(PathExists(fx.root + "три.txt"));

        fx.Select({0});
        fx.list.EditSelectedLabel();
        editor = fx.list.CurrentView()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // Typed before Escape, so that there is a change to discard; without it the name would
        // stay the same in either case.
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(fx.list.m_strRenameFrom.empty());
        QCOMPARE(fx.list.RecordAt(0).name, std::string("one.txt"));
        QVERIFY(PathExists(fx.root + "one.txt"));
    }

    // A name that is not valid UTF-8 shows as an approximation; leaving it unchanged must not
    // rename the file to that approximation.
    void renameKeepsNonUtf8NameWhenUnchanged() {
        // The byte E9 followed by a full stop is not valid UTF-8, though Linux accepts it in a
        // file name.
        ListFixture fx("ren-bytes", {"caf\xe9.txt"});
        fx.list.OnBeginLabelEdit(0);
        // Hands back the text just as the list shows it, which is what the editor would deliver
        // when nothing was typed.
        fx.list.OnEndLabelEdit(0, fx.list.model()->ItemText(0, 0), false);
        QVERIFY(PathExists(fx.root + "caf\xe9.txt"));
        QCOMPARE(fx.list.RecordAt(0).name, std::string("caf\xe9.txt"));
    }

    void linksNeverOverwrite() {
        ListFixture fx("link1", {"x.txt", "y.txt"});
        // Takes the first link name in advance with a file of its own, so that the link to x.txt
        // has to move on to the next number.
        QVERIFY(WriteFile(fx.root + LinkName("x.txt", 1), "someone else's"));
        fx.Select({0, 1});
        QVERIFY(fx.list.InvokeVerbOnSelection("link"));
        QCOMPARE(Bytes(ReadFile(fx.root + "Ссылка на x.txt")), QByteArray("someone else's"));
        // Reading a link gives the content of its target, and each fixture file holds its own
        // path; "x.txt" therefore shows that the link with " (2)" leads to the right file.
        QCOMPARE(Bytes(ReadFile(fx.root + "Ссылка на x.txt (2)")), QByteArray("x.txt"));
        QCOMPARE(Bytes(ReadFile(fx.root + "Ссылка на y.txt")), QByteArray("y.txt"));
        // Making links does not add rows: the list still has the 2 items it started with.
        QCOMPARE(fx.list.GetItemCount(), 2);
    }

    // Where no link can be made the user is told, and the item stays.
    void linkRefusalIsReported() {
        // Starts out empty; the one row is added by hand, as it points to /proc, where no link can
        // be created even by root.
        ListFixture fx("link2", {});
        FileRecord record;
        record.name = "version";
        fx.list.AddFileRecord(record, "/proc/");
        fx.Select({0});
        CDialogAnswers answers({kOk});
        QVERIFY(!fx.list.InvokeVerbOnSelection("link"));
        QCOMPARE(answers.m_seen.size(), 1);
        QVERIFY2(answers.m_seen.front().contains(QStringLiteral("\"/proc/version\"")),
                 qPrintable(answers.m_seen.front()));
        QCOMPARE(fx.list.GetItemCount(), 1);
    }

    void clipboardVerbs_data() {
        QTest::addColumn<QString>("verb");
        QTest::newRow("copy") << "copy";
        QTest::newRow("cut") << "cut";
    }

    void clipboardVerbs() {
        QFETCH(QString, verb);
        ListFixture fx("clip-" + verb.toStdString(), {"a b.txt", "sub/", "sub/c.txt"});
        fx.Select({0, 2});
        QVERIFY(fx.list.InvokeVerbOnSelection(verb.toStdString()));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The expected text is the verb on the first line and then one URI per line in row order,
        // with no newline at the end. The same format carries both verbs.
        const QByteArray expected = verb.toLatin1() + "\n" + Bytes(PathToUri(fx.root + "a b.txt")) +
                                    "\n" + Bytes(PathToUri(fx.root + "sub/c.txt"));
        QCOMPARE(data->data(QStringLiteral("x-special/gnome-copied-files")), expected);
        // KDE's own mark for cut files; on a plain copy it must be absent, or the files could be
        // moved instead of copied.
        QCOMPARE(data->hasFormat(QStringLiteral("application/x-kde-cutselection")),
                 verb == QStringLiteral("cut"));
        // A cut does not take the rows out, as the files stay where they are until they are
        // pasted.
        QCOMPARE(fx.list.GetItemCount(), 3);
    }

    // A verb runs on the selected files that still exist; the vanished ones leave the list.
    void verbOnVanishedFiles() {
        ListFixture fx("vanish", {"gone.txt", "here.txt", "other.txt"});
        ::unlink((fx.root + "gone.txt").c_str());
        CFakeFileManager manager;
        QVERIFY(manager.Start());
        // All that is selected has vanished: the verb reports failure, the file manager gets no
        // call, and the row goes.
        fx.Select({0});
        QVERIFY(!fx.list.InvokeVerbOnSelection("properties"));
        QCOMPARE(manager.Calls().size(), std::size_t(0));
        QCOMPARE(fx.Names(), (Names{"here.txt", "other.txt"}));

        ::unlink((fx.root + "other.txt").c_str());
        // After the first removal the rows are here.txt and other.txt, of which the second has
        // just been unlinked. The verb still succeeds for the one that is left, and only its URI
        // is sent.
        fx.Select({0, 1});
        QVERIFY(fx.list.InvokeVerbOnSelection("properties"));
        QTRY_COMPARE(manager.Calls().size(), std::size_t(1));
        QCOMPARE(manager.Calls().front().method, QStringLiteral("ShowItemProperties"));
        QCOMPARE(manager.Calls().front().uris,
                 QStringList{QString::fromStdString(PathToUri(fx.root + "here.txt"))});
        QCOMPARE(fx.Names(), (Names{"here.txt"}));
        // An unknown verb is reported as a failure, not ignored as a success.
        QVERIFY(!fx.list.InvokeVerbOnSelection("nonsense"));
    }

    void ownPropertiesWithoutFileManager() {
        ListFixture fx("props", {"p.txt", "dir/"});
        ::chmod((fx.root + "p.txt").c_str(), 0640);
        fx.Select({0, 1});
        // No CFakeFileManager is running here, so the program falls back to its own windows, one
        // for each selected item.
        QVERIFY(fx.list.InvokeVerbOnSelection("properties"));
        const auto windows = PropertyWindows();
        QCOMPARE(windows.size(), 2);
        // The windows come in no fixed order, so the file's is recognised by its name field.
        const CFilePropertiesDlg* file =
            windows[0]->FieldText(QString::fromUtf8("Имя")) == QStringLiteral("p.txt") ? windows[0]
                                                                                       : windows[1];
        QCOMPARE(file->FieldText(QString::fromUtf8("Папка")), QString::fromStdString(fx.root));
        // The file holds "p.txt", which is 5 bytes.
        QVERIFY(file->FieldText(QString::fromUtf8("Размер")).contains(QString::fromUtf8("5 байт")));
        // Mode 0640 set above: read and write for the owner, read for the group, nothing for
        // others.
        QVERIFY(
            file->FieldText(QString::fromUtf8("Права")).startsWith(QStringLiteral("rw-r-----")));
        QVERIFY(!file->FieldText(QString::fromUtf8("Владелец")).isEmpty());
        QVERIFY(!file->FieldText(QString::fromUtf8("Изменен")).isEmpty());
        for (CFilePropertiesDlg* window : windows)
            window->close();
        // The link stores the relative text "p.txt", and the field has to show it as stored, not
        // resolved to a full path.
        QCOMPARE(::symlink("p.txt", (fx.root + "link").c_str()), 0);
        const CFilePropertiesDlg link(fx.root + "link");
        QCOMPARE(link.FieldText(QString::fromUtf8("Цель ссылки")), QStringLiteral("p.txt"));
        // The window can also be made for a path that does not exist; its type field then says
        // that nothing was found.
        const CFilePropertiesDlg gone(fx.root + "gone");
        QCOMPARE(gone.FieldText(QString::fromUtf8("Тип")), QString::fromUtf8("Объект не найден"));
    }

    void openItemWithDefaultApplication() {
        ListFixture fx("open", {"doc \"1\".txt", "folder/"});
        fx.list.OpenItem(0);
        fx.list.OpenItem(1);
        // The list has just rows 0 and 1, so row 5 must start nothing. The quotation marks in the
        // first name check that it reaches the program whole, as a single argument.
        fx.list.OpenItem(5);
        QVERIFY(WaitForLaunches(2));
        // Two programs started together may log in either order.
        auto launches = Launches();
        // After sorting, the path ending in "doc ..." comes before the one ending in "folder",
        // whichever program wrote its log first.
        std::sort(launches.begin(), launches.end());
        QCOMPARE(launches.size(), std::size_t(2));
        QCOMPARE(launches[0], Names{fx.root + "doc \"1\".txt"});
        QCOMPARE(launches[1], Names{fx.root + "folder"});
    }

    // Only a left double-click over an item opens it, in the report and in the icon view.
    // The launches are taken in-process here, so that a click that opens nothing is seen.
    void doubleClickOpensTheItemUnderThePointer_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("report") << int(CFileListView::ModeReport);
        QTest::newRow("icons") << int(CFileListView::ModeIcon);
    }

    void doubleClickOpensTheItemUnderThePointer() {
        QFETCH(int, mode);
        static std::vector<std::string> opened;
        opened.clear();
        struct Restore {
            UriLauncher old;
            ~Restore() { SetUriLauncher(old); }
        } restore{SetUriLauncher([](const std::string& uri, std::string*) {
            opened.push_back(uri);
            return true;
        })};
        // A folder for each mode, so the two rows do not use the same files.
        ListFixture fx(mode == CFileListView::ModeReport ? "dclick-report" : "dclick-icons",
                       {"a.txt", "b.txt"});
        fx.list.SetViewMode(mode);
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        QAbstractItemView* view = fx.list.CurrentView();
        QWidget* viewport = view->viewport();
        const QPoint second = view->visualRect(fx.list.model()->index(1, 0)).center();
        // Two pixels in from the bottom right corner; the check below makes sure that no item
        // reaches that far in the mode under test.
        const QPoint empty(viewport->width() - 2, viewport->height() - 2);
        QVERIFY(!view->indexAt(empty).isValid());
        // Three double-clicks: on the empty area, on the item with the middle button, and on it
        // with the left. Just the last may open something, so exactly one URI is expected.
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseDClick(viewport, Qt::MiddleButton, Qt::NoModifier, second);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(opened, Names{PathToUri(fx.root + "b.txt")});
    }

    void openFailureIsReported() {
        // The test needs a file that nothing opens, which it cannot arrange itself on a system
        // with a handler for arbitrary data.
        if (HasDefaultApplication("application/octet-stream"))
            QSKIP("this system opens any file; no type is left without an application");
        ListFixture fx("open-fail", {"blob.pvunknown"});
        // The length is given because the content has a NUL byte, at which a plain literal would
        // end. Binary data keeps the file from being taken for text, which the test application
        // does open.
        QVERIFY(WriteFile(fx.root + "blob.pvunknown", std::string("\x01\x00\xfe", 3)));
        CDialogAnswers answers({kOk});
        fx.list.OpenItem(0);
        QCOMPARE(answers.m_seen.size(), 1);
        QVERIFY(answers.m_seen.front().contains(QStringLiteral("blob.pvunknown")));
    }

    // One call to the file manager for all selected items; without one, one start per item,
    // duplicates included. Either way the failure names the folder.
    void openContainingFolders() {
        ListFixture fx("folders", {"a/", "a/1.txt", "a/2.txt", "b/", "b/3.txt"});
        // Rows 1, 2 and 4 are the three files, two of them in folder "a"; the folder rows are not
        // selected.
        fx.Select({1, 2, 4});
        {
            // Ends with its scope: the destructor waits until the bus has dropped the name, so
            // that the second call finds no file manager.
            CFakeFileManager manager;
            QVERIFY(manager.Start());
            fx.list.OpenSelectedFolders();
            QTRY_COMPARE(manager.Calls().size(), std::size_t(1));
            QCOMPARE(manager.Calls().front().method, QStringLiteral("ShowItems"));
            QCOMPARE(manager.Calls().front().uris,
                     PathsToUris({fx.root + "a/1.txt", fx.root + "a/2.txt", fx.root + "b/3.txt"}));
        }
        fx.list.OpenSelectedFolders();
        QVERIFY(WaitForLaunches(3));
        // Folder "a" comes twice, once for each of its selected files.
        QCOMPARE(Launches(),
                 (std::vector<Names>{{fx.root + "a"}, {fx.root + "a"}, {fx.root + "b"}}));
    }

    // A folder that cannot be opened is named in the message (not as an empty "").
    void openContainingFolderFailureNamesTheFolder() {
        struct Restore {
            UriLauncher old;
            ~Restore() { SetUriLauncher(old); }
        } restore{SetUriLauncher([](const std::string&, std::string*) { return false; })};
        // No file manager runs in this test, so the folder is opened through the launcher replaced
        // above, which always fails.
        ListFixture fx("folders-fail", {"inner/", "inner/x.txt"});
        fx.Select({1});
        CDialogAnswers answers({kOk});
        fx.list.OpenSelectedFolders();
        QTRY_COMPARE(answers.m_seen.size(), 1);
        // The folder is expected with its final '/' and directly between the quotation marks.
        const QString folder = QString::fromStdString(fx.root + "inner/");
        QVERIFY2(answers.m_seen.front().contains(QLatin1Char('"') + folder + QLatin1Char('"')),
                 qPrintable(answers.m_seen.front()));
    }

    // Opening more than ten items asks first; "Нет" is the default and opens nothing.
    // More than ten items are opened only after a question, which counts them with the Russian
    // plural forms and is wide enough for its whole title.
    void openingManyItemsAsks_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("question");
        const QString none;
        const QString eleven = QString::fromUtf8("Открыть 11 объектов?");
        QTest::newRow("ten, no question") << 10 << QString() << false << none;
        QTest::newRow("eleven, no") << 11 << kNo << false << eleven;
        QTest::newRow("eleven, yes") << 11 << kYes << false << eleven;
        QTest::newRow("folders of eleven, no") << 11 << kNo << true << eleven;
        QTest::newRow("folders of eleven, Enter")
            << 11 << QStringLiteral("Enter") << true << eleven;
        // The noun depends on the number's last digits. Numbers ending in 11 to 14 take
        // "объектов", as 11 and 112 do; otherwise a final 1 takes "объект" (21), 2 to 4 take
        // "объекта" (22), and the rest "объектов" (25).
        QTest::newRow("twenty-one")
            << 21 << kNo << false << QString::fromUtf8("Открыть 21 объект?");
        QTest::newRow("twenty-two")
            << 22 << kNo << false << QString::fromUtf8("Открыть 22 объекта?");
        QTest::newRow("twenty-five")
            << 25 << kNo << false << QString::fromUtf8("Открыть 25 объектов?");
        QTest::newRow("one hundred twelve")
            << 112 << kNo << true << QString::fromUtf8("Открыть 112 объектов?");
    }

    void openingManyItemsAsks() {
        QFETCH(int, count);
        QFETCH(QString, answer);
        QFETCH(bool, folders);
        QFETCH(QString, question);
        static std::vector<std::string> opened;
        opened.clear();
        struct Restore {
            UriLauncher old;
            ~Restore() { SetUriLauncher(old); }
        } restore{SetUriLauncher([](const std::string& uri, std::string*) {
            opened.push_back(uri);
            return true;
        })};
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back("f" + std::to_string(i) + ".txt");
        ListFixture fx(std::string("many-") + QTest::currentDataTag(), entries);
        fx.list.SelectAllItems();
        // Three cases: "Enter" becomes an empty text, which takes the default button; a real
        // answer is passed on; an empty one adds nothing, as ten items must open without a
        // question.
        QStringList answers;
        if (answer == QStringLiteral("Enter"))
            answers << QString(); // the default button
        else if (!answer.isEmpty())
            answers << answer;
        CDialogAnswers boxes(answers);
        if (folders)
            fx.list.OpenSelectedFolders();
        else
            fx.list.OpenSelectedItems();
        QCOMPARE(boxes.m_seen.size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            QCOMPARE(boxes.m_seen.front(), question);
            // Negative room would mean that the title, together with the bar's icon and buttons,
            // is wider than the box.
            QVERIFY2(boxes.m_titleRoom.front() >= 0, "the title is cut off");
        }
        // Ten items open unasked, eleven only on yes. "Enter" counts as a no, which makes "No" the
        // default button.
        const bool opens = answer.isEmpty() || answer == kYes;
        // Lets anything queued run first, so that an item opened late would still be counted.
        QCoreApplication::processEvents();
        QCOMPARE(opened.size(), std::size_t(opens ? count : 0));
    }

    void selectAllThenInvert() {
        ListFixture fx("select", {"1", "2", "3", "4"});
        QCOMPARE(fx.list.SelectAllItems(), 4);
        QCOMPARE(fx.list.SelectedRows(), (std::vector<int>{0, 1, 2, 3}));
        // The result is the number of rows in the list and not of those selected afterwards: it is
        // 4 although nothing is selected any more. An empty list gives 0 for both commands.
        QCOMPARE(fx.list.InvertSelection(), 4);
        QVERIFY(fx.list.SelectedRows().empty());
        ListFixture empty("select-empty", {});
        QCOMPARE(empty.list.SelectAllItems(), 0);
        QCOMPARE(empty.list.InvertSelection(), 0);
    }

    void invertSelection_data() {
        QTest::addColumn<std::vector<int>>("selected");
        QTest::addColumn<std::vector<int>>("inverted");
        QTest::newRow("none") << std::vector<int>{} << std::vector<int>{0, 1, 2, 3, 4};
        QTest::newRow("first") << std::vector<int>{0} << std::vector<int>{1, 2, 3, 4};
        QTest::newRow("last") << std::vector<int>{4} << std::vector<int>{0, 1, 2, 3};
        QTest::newRow("alternate") << std::vector<int>{1, 3} << std::vector<int>{0, 2, 4};
        QTest::newRow("adjacent") << std::vector<int>{1, 2} << std::vector<int>{0, 3, 4};
        QTest::newRow("all") << std::vector<int>{0, 1, 2, 3, 4} << std::vector<int>{};
    }

    void invertSelection() {
        QFETCH(std::vector<int>, selected);
        QFETCH(std::vector<int>, inverted);
        ListFixture fx(std::string("invert-") + QTest::currentDataTag(), {"a", "b", "c", "d", "e"});
        fx.Select(selected);
        QCOMPARE(fx.list.InvertSelection(), 5);
        QCOMPARE(fx.list.SelectedRows(), inverted);
        // Inverting twice has to bring back the first selection, including the cases where none or
        // all rows are selected.
        QCOMPARE(fx.list.InvertSelection(), 5);
        QCOMPARE(fx.list.SelectedRows(), selected);
    }

    void contextMenuDelete() {
        ListFixture fx("menu-del", {"m1.txt", "sub/", "sub/m2.txt", "m3.txt"});
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        fx.Select({0, 2});
        // An empty text closes the menu with Escape, so OnContextMenu has to return without having
        // run a command, and all 4 rows stay.
        ChooseFromPopup(QString());
        fx.list.OnContextMenu(fx.list.mapToGlobal(QPoint(20, 30)));
        QCOMPARE(fx.list.GetItemCount(), 4);

        CDialogAnswers answers({kYes});
        // Each ChooseFromPopup serves a single menu, so a new one is needed here. The text is
        // compared with the action's own, in which '&' marks the shortcut letter and has to be
        // written too.
        ChooseFromPopup(QString::fromUtf8("&Удалить"));
        fx.list.OnContextMenu(fx.list.mapToGlobal(QPoint(20, 30)));
        QCOMPARE(answers.m_seen.size(), 1);
        QVERIFY(InTrash("m1.txt"));
        QVERIFY(InTrash("m2.txt"));
        QCOMPARE(fx.Names(), (Names{"sub", "m3.txt"}));
    }

    // The menu comes only over an item, even with items selected.
    void rightClickOnlyOverItems() {
        ListFixture fx("menu-where", {"w1.txt", "w2.txt"});
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        fx.Select({0, 1});
        QWidget* viewport = fx.list.CurrentView()->viewport();
        const QRect first = fx.list.CurrentView()->visualRect(fx.list.model()->index(0, 0));
        // The first point lies below the rows, 5 pixels above the viewport's lower edge; the
        // second is the centre of the first item. Both items are selected throughout, so the
        // position alone decides.
        for (const QPoint& pos :
             {QPoint(first.center().x(), viewport->height() - 5), first.center()}) {
            bool shown = false;
            // If a menu opens, this runs in its event loop and closes it, as sendEvent might not
            // return otherwise. If none opens, it runs in processEvents below and leaves `shown`
            // false.
            QTimer::singleShot(0, qApp, [&shown] {
                if (auto* menu = QApplication::activePopupWidget()) {
                    shown = true;
                    QTest::keyClick(menu, Qt::Key_Escape);
                }
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
            QApplication::sendEvent(viewport, &event);
            QCoreApplication::processEvents();
            QCOMPARE(shown, pos == first.center());
        }
        // Nor over the column headers, which sit just above the first item.
        auto* header = fx.list.findChild<QHeaderView*>();
        QVERIFY(header != nullptr && header->isVisible());
        // The point is taken in the header's own coordinates, at half its height and at the first
        // item's x. The same numbers read as viewport coordinates could fall on an item.
        const QPoint onHeader(first.center().x(), header->height() / 2);
        bool shown = false;
        QTimer::singleShot(0, qApp, [&shown] {
            if (auto* menu = QApplication::activePopupWidget()) {
                shown = true;
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, onHeader,
                                header->viewport()->mapToGlobal(onHeader));
        QApplication::sendEvent(header->viewport(), &event);
        QCoreApplication::processEvents();
        QVERIFY(!shown);
        QCOMPARE(fx.list.GetItemCount(), 2);
    }

    // From the keyboard (the Menu key, Shift+F10, or the platform's keyboard menu event) the
    // menu opens for the selection, beside the current item, and runs the command chosen; it
    // opens once when the Menu key comes both as a key and as a menu event.
    void keyboardMenu_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Menu key") << 0;
        QTest::newRow("Shift+F10") << 1;
        QTest::newRow("menu event") << 2;
        QTest::newRow("key and event") << 3;
    }

    void keyboardMenu() {
        QFETCH(int, how);
        ListFixture fx(std::string("menu-key-") + QTest::currentDataTag(),
                       {"k1.txt", "k2.txt", "k3.txt"});
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        QAbstractItemView* view = fx.list.CurrentView();
        view->setFocus();
        fx.Select({1, 2});
        // NoUpdate makes row 2 current without touching the selection of rows 1 and 2.
        fx.list.selectionModel()->setCurrentIndex(fx.list.model()->index(2, 0),
                                                  QItemSelectionModel::NoUpdate);
        int menus = 0;
        QRect where;
        QTimer watch;
        QMenu* seen = nullptr;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // The timer sees the same open menu at many ticks; comparing with the last one seen
            // counts it once, while a different menu raises the count.
            if (menu != nullptr && menu != seen) {
                seen = menu;
                ++menus;
                where = menu->geometry();
            }
        });
        watch.start(0);
        CDialogAnswers answers({kYes});
        ChooseFromPopup(QString::fromUtf8("&Удалить"));
        const QPoint center = view->visualRect(fx.list.model()->index(2, 0)).center();
        // Built by hand, as the platform's keyboard menu event is not produced by a simulated key
        // press. It is used in the last two cases only.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, center, view->mapToGlobal(center));
        if (how == 0 || how == 3)
            QTest::keyClick(view, Qt::Key_Menu);
        if (how == 1)
            QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        // With `how` at 3 the key has already been sent, so this is the second signal for one key
        // press and must not open another menu.
        if (how >= 2)
            QApplication::sendEvent(view, &event);
        QTRY_COMPARE(answers.m_seen.size(), 1);
        // Gives a second menu the chance to appear before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(menus, 1);
        const QRect item(
            view->viewport()->mapToGlobal(view->visualRect(fx.list.model()->index(1, 0)).topLeft()),
            view->visualRect(fx.list.model()->index(2, 0)).size());
        QVERIFY2(where.top() > item.top(), "the menu opens at the current item, not the first");
        QVERIFY(InTrash("k2.txt"));
        QVERIFY(InTrash("k3.txt"));
        QCOMPARE(fx.Names(), (Names{"k1.txt"}));
    }

    void contextMenuRename() {
        ListFixture fx("menu-ren", {"r1.txt", "r2.txt"});
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        fx.Select({1});
        ChooseFromPopup(QString::fromUtf8("Переи&меновать"));
        fx.list.OnContextMenu(fx.list.mapToGlobal(QPoint(20, 30)));
        // The editor is already open when OnContextMenu returns, so it can be looked up without
        // waiting.
        auto* editor = fx.list.CurrentView()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QCOMPARE(fx.list.m_strRenameFrom, fx.root + "r2.txt" + std::string(1, '\0'));
        // Leaves the edit without renaming, so that no editor is open when the list is destroyed.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(fx.list.m_strRenameFrom.empty());
    }

    // Beyond the whole-path limit, what the program does itself works, by descriptor: rename,
    // links (also from the item menu), deleting for good and our own properties window.
    void deepItemsRenameLinkDeleteAndShowProperties() {
        DeepListFixture fx("deep-works", {"a.txt", "b.txt", "c.txt", "sub/"});
        QVERIFY(fx.made);
        // Makes sure of the premise: if the folder's path were within the limit, the test would
        // pass without touching the access by descriptor.
        QVERIFY(PathTooLongForSystem(fx.folder));
        QVERIFY(PathExists(fx.folder + "a.txt"));

        fx.list.OnBeginLabelEdit(0);
        fx.list.OnEndLabelEdit(0, QStringLiteral("renamed.txt"), false);
        QCOMPARE(fx.list.RecordAt(0).name, std::string("renamed.txt"));
        QVERIFY(PathExists(fx.folder + "renamed.txt"));
        QVERIFY(!PathExists(fx.folder + "a.txt"));
        {
            CDialogAnswers answers({kOk});
            // Tries to rename onto b.txt, which exists. The check for a taken name has to work at
            // this depth too, and the row must keep its present name.
            fx.list.OnBeginLabelEdit(0);
            fx.list.OnEndLabelEdit(0, QStringLiteral("b.txt"), false);
            QTRY_COMPARE(answers.m_seen.size(), 1);
            QVERIFY2(answers.m_seen.front().contains(QString::fromUtf8("уже существует")),
                     qPrintable(answers.m_seen.front()));
            QCOMPARE(fx.list.RecordAt(0).name, std::string("renamed.txt"));
        }

        fx.Select({1});
        QVERIFY(fx.list.InvokeVerbOnSelection("link"));
        std::string target;
        // A return value of 0 means success. The link holds the bare name "b.txt" and not the
        // whole path, so it stays usable although the path is too long for the system.
        QCOMPARE(ReadLinkTarget(fx.folder + LinkName("b.txt", 1), &target), 0);
        QCOMPARE(target, std::string("b.txt"));
        fx.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.list));
        // Row 2 is c.txt. The same command is taken from the menu this time, which shows that it
        // is offered and works for a deep item.
        fx.Select({2});
        ChooseFromPopup(QString::fromUtf8("Создать &ярлык"));
        fx.list.OnContextMenu(fx.list.mapToGlobal(QPoint(20, 30)));
        QVERIFY(PathExists(fx.folder + LinkName("c.txt", 1)));

        fx.Select({1});
        QVERIFY(fx.list.InvokeVerbOnSelection("properties"));
        const auto windows = PropertyWindows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.front()->FieldText(QString::fromUtf8("Имя")), QStringLiteral("b.txt"));
        QVERIFY(windows.front()
                    ->FieldText(QString::fromUtf8("Размер"))
                    .contains(QString::fromUtf8("5 байт")));
        windows.front()->close();

        // Rows 1 and 3 are b.txt and the folder "sub". The two links made above have no rows, so 4
        // - 2 = 2 are left.
        fx.Select({1, 3});
        CDialogAnswers answers({kYes});
        fx.list.DeleteSelectedPermanently();
        QCOMPARE(answers.m_seen.size(), 1);
        QCOMPARE(answers.m_nUnexpected, 0);
        QVERIFY(!PathExists(fx.folder + "b.txt"));
        QVERIFY(!PathExists(fx.folder + "sub"));
        QCOMPARE(fx.list.GetItemCount(), 2);
    }

    // What the desktop does by whole path cannot follow: each such command says so, naming the
    // item, and hands nothing over (no program started, the clipboard untouched).
    void deepItemsRefusedWhereTheDesktopTakesWholePaths_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        // "openitem" and "folders" are not verbs but stand for methods of the list, which the test
        // calls directly; the others go to InvokeVerbOnSelection.
        QTest::newRow("double-click") << "openitem" << QString::fromUtf8("Не удалось открыть");
        QTest::newRow("open") << "open" << QString::fromUtf8("Не удалось открыть");
        QTest::newRow("open with") << QStringLiteral("openwith:") + QString::fromStdString(kAppId)
                                   << QString::fromUtf8("Не удалось открыть");
        QTest::newRow("containing folder")
            << "folders" << QString::fromUtf8("Не удалось открыть папку");
        QTest::newRow("cut") << "cut" << QString::fromUtf8("Не удалось поместить в буфер обмена");
        QTest::newRow("copy") << "copy" << QString::fromUtf8("Не удалось поместить в буфер обмена");
    }

    void deepItemsRefusedWhereTheDesktopTakesWholePaths() {
        QFETCH(QString, command);
        QFETCH(QString, what);
        static std::vector<std::string> opened;
        opened.clear();
        struct Restore {
            UriLauncher old;
            ~Restore() { SetUriLauncher(old); }
        } restore{SetUriLauncher([](const std::string& uri, std::string*) {
            opened.push_back(uri);
            return true;
        })};
        DeepListFixture fx(std::string("deep-refused-") + QTest::currentDataTag(), {"doc.txt"});
        QVERIFY(fx.made);
        fx.Select({0});
        // A known text, so that any write to the clipboard by a refused command would be seen.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        CDialogAnswers answers({kOk});
        const std::string verb = command.toStdString();
        if (verb == "openitem")
            fx.list.OpenItem(0);
        else if (verb == "folders")
            fx.list.OpenSelectedFolders();
        else
            QVERIFY(!fx.list.InvokeVerbOnSelection(verb));
        QTRY_COMPARE(answers.m_seen.size(), 1);
        const QString text = answers.m_seen.front();
        QVERIFY2(text.startsWith(what + QStringLiteral(" \"")), qPrintable(text));
        // The folder command names the folder, whose path ends in '/', so the text must contain a
        // slash followed by the closing quote; the others name the file.
        QVERIFY2(TellsPathTooLong(text, verb == "folders" ? "/" : "doc.txt"), qPrintable(text));
        // The folder's path alone has 4300 bytes, so a message below 400 characters cannot contain
        // it whole.
        QVERIFY2(text.size() < 400, "a long path is shortened in the middle");
        QCoreApplication::processEvents();
        // `opened` sees what goes through the launcher, Launches() what starts the test
        // application directly; both must stay empty.
        QVERIFY(opened.empty());
        QCOMPARE(Launches().size(), std::size_t(0));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(fx.list.GetItemCount(), 1);
    }

    // An item too long for the file manager whose folder is not: the folder itself is opened.
    void deepItemInAShortFolderHasItsFolderOpened() {
        // The folder's 4090 bytes are just within the limit of 4096. The name adds 60 + 4 = 64,
        // which makes 4154 and takes the item beyond it.
        DeepListFixture fx("deep-folder-short", {std::string(60, 'n') + ".txt"}, 4090);
        QVERIFY(fx.made);
        QVERIFY(!PathTooLongForSystem(fx.folder));
        QVERIFY(PathTooLongForSystem(fx.list.GetItemPath(0)));
        CFakeFileManager manager;
        QVERIFY(manager.Start());
        fx.Select({0});
        CDialogAnswers answers({});
        fx.list.OpenSelectedFolders();
        QVERIFY(WaitForLaunches(1));
        // The program gets the folder without its final '/', which is cut off for the comparison.
        QCOMPARE(Launches(), (std::vector<Names>{{fx.folder.substr(0, fx.folder.size() - 1)}}));
        // The file manager is running and could be asked, but it would have to be given the item's
        // path, so it must have received no call.
        QCOMPARE(manager.Calls().size(), std::size_t(0));
        QCOMPARE(answers.m_seen.size(), 0);
    }

    // The trash takes whole paths: it is not asked, the second question says why, and "Да"
    // deletes for good (by descriptor), "Нет" keeps the item.
    void deepItemTrashOffersDeleteForGood_data() {
        QTest::addColumn<QString>("second");
        QTest::newRow("kept on no") << kNo;
        QTest::newRow("deleted on yes") << kYes;
    }

    void deepItemTrashOffersDeleteForGood() {
        QFETCH(QString, second);
        DeepListFixture fx(std::string("deep-trash-") + QTest::currentDataTag(),
                           {"t.txt", "u.txt"});
        QVERIFY(fx.made);
        fx.Select({0});
        // The first answer agrees to the trash, the second goes to the offer to delete for good.
        CDialogAnswers answers({kYes, second});
        fx.list.DeleteSelectedFiles();
        QCOMPARE(answers.m_seen.size(), 2);
        QCOMPARE(answers.m_nUnexpected, 0);
        QVERIFY2(answers.m_seen[1].contains(QString::fromUtf8("слишком длинный для корзины")),
                 qPrintable(answers.m_seen[1]));
        // Must hold for both rows: neither answer may leave a copy in the trash.
        QVERIFY(!InTrash("t.txt"));
        const bool deleted = second == kYes;
        QCOMPARE(PathExists(fx.folder + "t.txt"), !deleted);
        QVERIFY(PathExists(fx.folder + "u.txt"));
        QCOMPARE(fx.list.GetItemCount(), deleted ? 1 : 2);
    }

    // With a file manager there, it is still not asked for an item it could not reach: our own
    // window shows that item, the file manager the others.
    void deepItemPropertiesBypassTheFileManager() {
        DeepListFixture fx("deep-props", {"p.txt"});
        QVERIFY(fx.made);
        // A second list with a short path, used to show that the file manager is bypassed for the
        // deep item alone.
        ListFixture near("deep-props-near", {"q.txt"});
        CFakeFileManager manager;
        QVERIFY(manager.Start());
        fx.Select({0});
        QVERIFY(fx.list.InvokeVerbOnSelection("properties"));
        const auto windows = PropertyWindows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.front()->FieldText(QString::fromUtf8("Папка")),
                 QString::fromStdString(fx.folder));
        // Closed before the second half, so that the final count of 0 shows that no window of our
        // own opened for q.txt.
        windows.front()->close();
        near.Select({0});
        QVERIFY(near.list.InvokeVerbOnSelection("properties"));
        QTRY_COMPARE(manager.Calls().size(), std::size_t(1));
        QCOMPARE(manager.Calls().front().uris, PathsToUris({near.root + "q.txt"}));
        QCOMPARE(PropertyWindows().size(), 0);
    }

private:
    // Converts by length, so that NUL bytes are kept, and gives file contents the same type as the
    // expected values in the comparisons.
    static QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }
};

int main(int argc, char** argv) {
    // The environment has to point at the private desktop before QApplication is made, as Qt and
    // GLib read HOME and the XDG folders from it.
    DesktopFixture::SetUp();
    QApplication app(argc, argv);
    FileCommandsTest test;
    // The result is kept, so that the temp folder is removed after failed runs too, and is then
    // returned as the exit code.
    const int result = QTest::qExec(&test, argc, argv);
    DesktopFixture::TearDown();
    return result;
}

#include "FileCommandsTest.moc"
