// The shell layer against a real desktop of its own: trash under a temp HOME, links, the
// clipboard, a registered application, and a file manager on a private session bus.
#include "DesktopFixture.h"
#include "DialogAnswers.h"
#include "FakeFileManager.h"

#include "shell/Clipboard.h"
#include "shell/CommonFolder.h"
#include "shell/DeepPath.h"
#include "shell/FailureMessage.h"
#include "shell/FileManager.h"
#include "shell/FileUri.h"
#include "shell/ItemPropMenu.h"
#include "shell/ItemVerbMenu.h"
#include "shell/Links.h"
#include "shell/ShellOpen.h"
#include "shell/SystemErrors.h"
#include "shell/Trash.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <gio/gio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace DesktopFixture;

namespace {

// Compares the text stored in the link itself, so a relative target such as "x.txt" must match
// exactly. A missing path or a regular file makes readlink return -1, which gives false.
bool IsSymlinkTo(const std::string& link, const std::string& target) {
    char buffer[4096];
    // readlink does not end the text with a zero byte, so the string below is built from the
    // returned length.
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length >= 0 && std::string(buffer, static_cast<std::size_t>(length)) == target;
}

// Comparing as QByteArray keeps bytes that are not valid UTF-8 intact and lets QCOMPARE print both
// sides on a mismatch.
QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

using FileManagerCall = void (*)(const std::vector<std::string>&, QObject*, FileManagerReply);

// Runs one file manager call and waits for its reply: 1 answered, 0 not, -1 no reply at all.
int Answer(FileManagerCall call, const std::vector<std::string>& paths) {
    // The reply is tied to this object. If the wait runs out, the context dies on return and a
    // late reply is dropped, so the lambda does not write to a result that is gone.
    QObject context;
    int result = -1;
    // The reply arrives through the event loop, which qWaitFor keeps running. The wait ends as
    // soon as result leaves -1, whether it became 0 or 1.
    call(paths, &context, [&result](bool answered) { result = answered ? 1 : 0; });
    (void)QTest::qWaitFor([&result] { return result >= 0; }, 15000);
    return result;
}

// ShowInContainingFolders, waited for: the number of folders that failed, -1 with no reply.
int ContainingFoldersFailed(const std::vector<std::string>& paths) {
    // As in Answer, the context ties the reply to this frame, because the lambda writes to a local
    // variable.
    QObject context;
    int result = -1;
    ShowInContainingFolders(paths, &context, [&result](const std::vector<FileOpFailure>& failed) {
        // Here 0 is the good result, since no folder failed, whereas in Answer 0 means the call
        // was not answered.
        result = static_cast<int>(failed.size());
    });
    (void)QTest::qWaitFor([&result] { return result >= 0; }, 15000);
    return result;
}

} // namespace

// Qt Test runs the private slots as tests and feeds the rows of a "_data" slot to the slot of the
// same name. The tests share one trash, clipboard, launch log and session bus, so they work in
// folders of their own. A failed check returns from the test function at once, so state that must
// be put back is restored before the checks or by a destructor.
class ShellLayerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Launches logged earlier
    // would otherwise count towards the next WaitForLaunches or Launches.
    void init() { ClearLaunches(); }

    // Each row gives the paths, the expected common folder with its closing slash, and the names
    // relative to it in input order. Folder plus name must give the input path again.
    void commonFolder_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("names");
        // The plain text prefix is "/data/sub", but the folder has to end at a slash, so the
        // result goes back to "/data/" and the names keep their subfolder.
        QTest::newRow("two subfolders")
            << QStringList{QStringLiteral("/data/sub1/a.txt"), QStringLiteral("/data/sub2/b.txt")}
            << "/data/" << QStringList{QStringLiteral("sub1/a.txt"), QStringLiteral("sub2/b.txt")};
        QTest::newRow("one folder")
            << QStringList{QStringLiteral("/data/a.txt"), QStringLiteral("/data/b.txt"),
                           QStringLiteral("/data/c")}
            << "/data/"
            << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c")};
        // "ab" and "ac" share the letter "a", which must not count as a folder: the prefix
        // "/data/a" is cut back to "/data/".
        QTest::newRow("prefix not a whole name")
            << QStringList{QStringLiteral("/data/ab/x"), QStringLiteral("/data/ac/y")}
            << QStringLiteral("/data/")
            << QStringList{QStringLiteral("ab/x"), QStringLiteral("ac/y")};
        QTest::newRow("file and deeper file")
            << QStringList{QStringLiteral("/data/a.txt"), QStringLiteral("/data/sub/c.txt")}
            << "/data/" << QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/c.txt")};
        // "/data/sub" is a whole prefix of "/data/sub/x", yet it is also a selected item and needs
        // a name of its own, so the common folder is its parent.
        QTest::newRow("a folder and a file in it")
            << QStringList{QStringLiteral("/data/sub"), QStringLiteral("/data/sub/x")}
            << QStringLiteral("/data/")
            << QStringList{QStringLiteral("sub"), QStringLiteral("sub/x")};
        // "/Data" and "/data" differ right after the first slash, so only the root is common.
        QTest::newRow("case matters")
            << QStringList{QStringLiteral("/Data/a"), QStringLiteral("/data/b")}
            << QStringLiteral("/")
            << QStringList{QStringLiteral("Data/a"), QStringLiteral("data/b")};
        // One path is its own longest prefix. The folder still stops at the last slash, leaving
        // "a.txt" as the name rather than an empty one.
        QTest::newRow("single file") << QStringList{QStringLiteral("/data/sub/a.txt")}
                                     << "/data/sub/" << QStringList{QStringLiteral("a.txt")};
    }

    void commonFolder() {
        QFETCH(QStringList, paths);
        QFETCH(QString, folder);
        QFETCH(QStringList, names);
        std::vector<std::string> input;
        for (const QString& path : paths)
            input.push_back(path.toStdString());
        // The paths go in as plain strings. The function does not need them on disk, as the rows
        // name files that the test does not create.
        const CommonFolder common = FindCommonFolder(input);
        QCOMPARE(QString::fromStdString(common.folder), folder);
        QStringList got;
        for (const std::string& name : common.names)
            got << QString::fromStdString(name);
        // The lists are compared element by element, so the order of the names must follow the
        // order of the input.
        QCOMPARE(got, names);
    }

    // The columns are byte arrays because a path is a row of bytes, and the "not UTF-8" row would
    // not survive a trip through QString.
    void uris_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("uri");
        QTest::newRow("plain") << QByteArray("/tmp/a.txt") << QByteArray("file:///tmp/a.txt");
        // The space and the double quote are escaped as %20 and %22, while the apostrophe stays as
        // it is.
        QTest::newRow("space and quotes")
            << QByteArray("/tmp/a b'\"c") << QByteArray("file:///tmp/a%20b'%22c");
        QTest::newRow("newline") << QByteArray("/tmp/a\nb") << QByteArray("file:///tmp/a%0Ab");
        // The single byte 0xFF is escaped as it stands. Decoding the path as text first would turn
        // it into another character and the URI would name another file.
        QTest::newRow("not UTF-8") << QByteArray("/tmp/a\xff") << QByteArray("file:///tmp/a%FF");
        // A bare "#" would start a fragment and a bare "%" an escape. So "#1" becomes "%231", and
        // "%2" becomes "%252": %25 for the percent sign, then the 2.
        QTest::newRow("hash and percent")
            << QByteArray("/tmp/#1 %2") << QByteArray("file:///tmp/%231%20%252");
        // The letter takes two bytes in UTF-8, D1 and 8F, and each byte gets its own escape.
        QTest::newRow("cyrillic") << QByteArray("/tmp/я") << QByteArray("file:///tmp/%D1%8F");
    }

    void uris() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, uri);
        QCOMPARE(Bytes(PathToUri(path.toStdString())), uri);
    }

    // One file exists and the other is removed just before the call. A path that is already gone
    // is not a failure, as the wanted state is reached, so the list of failures must be empty.
    void trashMovesIntoTheUserTrash() {
        const std::string folder = NewFolder("trash1");
        QVERIFY(WriteFile(folder + "/a b.txt", "one"));
        QVERIFY(WriteFile(folder + "/gone.txt", "x"));
        ::unlink((folder + "/gone.txt").c_str());
        const auto failed = TrashFiles({folder + "/a b.txt", folder + "/gone.txt"});
        QVERIFY(failed.empty());
        QVERIFY(!PathExists(folder + "/a b.txt"));
        // The trashed file keeps its plain name with the space, while its info file stores the
        // path percent-encoded, as the last check shows.
        QCOMPARE(Bytes(ReadFile(TrashDir() + "/files/a b.txt")), QByteArray("one"));
        const std::string info = ReadFile(TrashDir() + "/info/a b.txt.trashinfo");
        // Only the first five characters of the folder are looked for after "Path=". That is
        // enough to show an absolute path without depending on how the rest of it is encoded.
        QVERIFY2(info.find("Path=" + folder.substr(0, 5)) != std::string::npos, info.c_str());
        QVERIFY2(info.find("a%20b.txt") != std::string::npos, info.c_str());
    }

    // A regular file is put where the trash folder belongs, so no folder can be made below it. The
    // call must then report the item and leave it in place, not delete it for good.
    void trashRefusedWhenTheTrashCannotBeMade() {
        const std::string folder = NewFolder("trash2");
        QVERIFY(WriteFile(folder + "/keep.txt", "keep"));
        // The real trash folder is set aside under another name and moved back, so that other
        // tests find it as it was.
        const std::string saved = TrashDir() + ".saved";
        ::rename(TrashDir().c_str(), saved.c_str());
        QVERIFY(WriteFile(TrashDir(), "not a folder"));
        // The trash folder is put back right after this call and before its result is checked,
        // because a failing check would leave the function with the blocking file still in place.
        const auto failed = TrashFiles({folder + "/keep.txt"});
        ::unlink(TrashDir().c_str());
        ::rename(saved.c_str(), TrashDir().c_str());
        QCOMPARE(failed.size(), std::size_t(1));
        QCOMPARE(failed.front().path, folder + "/keep.txt");
        QVERIFY(!failed.front().reason.empty());
        QCOMPARE(Bytes(ReadFile(folder + "/keep.txt")), QByteArray("keep"));
    }

    // Links to an outside folder appear both inside a tree and as an item of their own. Deleting
    // must remove the links themselves; following either one would destroy "precious".
    void deletePermanentlyNeverFollowsLinks() {
        const std::string folder = NewFolder("delete1");
        const std::string outside = NewFolder("delete1-outside");
        QVERIFY(WriteFile(outside + "/precious", "p"));
        ::mkdir((folder + "/tree").c_str(), 0755);
        QVERIFY(WriteFile(folder + "/tree/f", "f"));
        QCOMPARE(::symlink(outside.c_str(), (folder + "/tree/link").c_str()), 0);
        QCOMPARE(::symlink(outside.c_str(), (folder + "/dirlink").c_str()), 0);
        QVERIFY(WriteFile(folder + "/file", "f"));
        // The list mixes a tree, a link to a folder, a file and a path that does not exist. As
        // with the trash, the missing one does not count as a failure.
        const auto failed = DeletePermanently(
            {folder + "/tree", folder + "/dirlink", folder + "/file", folder + "/missing"});
        QVERIFY(failed.empty());
        QVERIFY(!PathExists(folder + "/tree"));
        QVERIFY(!PathExists(folder + "/dirlink"));
        QVERIFY(!PathExists(folder + "/file"));
        QCOMPARE(Bytes(ReadFile(outside + "/precious")), QByteArray("p"));
    }

    // A new link goes beside its target under the first free numbered name, and whatever already
    // holds a name stays untouched.
    void linksNeverOverwrite() {
        const std::string folder = NewFolder("links1");
        QVERIFY(WriteFile(folder + "/x.txt", "x"));
        // Number 1 is the name without a suffix. It is taken here by a regular file, so the first
        // link must get " (2)" and the next one " (3)".
        QVERIFY(WriteFile(folder + "/" + LinkName("x.txt", 1), "taken"));
        std::string link;
        QVERIFY(MakeLink(folder + "/x.txt", &link, nullptr));
        QCOMPARE(link, folder + "/Ссылка на x.txt (2)");
        // The link stores just the file name, not the whole path, which works because the link and
        // its target lie in the same folder.
        QVERIFY(IsSymlinkTo(link, "x.txt"));
        QVERIFY(MakeLink(folder + "/x.txt", &link, nullptr));
        QCOMPARE(link, folder + "/Ссылка на x.txt (3)");
        // The file that held the first name still has its own content, while reading through the
        // newest link gives the content of x.txt.
        QCOMPARE(Bytes(ReadFile(folder + "/Ссылка на x.txt")), QByteArray("taken"));
        QCOMPARE(Bytes(ReadFile(link)), QByteArray("x"));

        std::string reason;
        QVERIFY(!MakeLink(folder + "/missing", &link, &reason));
        QVERIFY(!reason.empty());
        // A file system that refuses links (as FAT does) gives a reason, and no endless retry.
        reason.clear();
        // The link would have to be made in /proc, next to its target, where no entries can be
        // created. Trying further numbers there would not help, so the call has to stop with a
        // reason.
        QVERIFY(!MakeLink("/proc/version", &link, &reason));
        QVERIFY(!reason.empty());
        // A failing item does not stop the list, and only the failing one is returned.
        const auto failed = MakeLinks({folder + "/x.txt", folder + "/missing"});
        QCOMPARE(failed.size(), std::size_t(1));
        QCOMPARE(failed.front().path, folder + "/missing");
    }

    void clipboardFormats_data() {
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy") << false;
        QTest::newRow("cut") << true;
    }

    void clipboardFormats() {
        QFETCH(bool, cut);
        // The second name ends in a byte that is not valid UTF-8, so the URI formats must be built
        // from the path's bytes rather than from text.
        const std::vector<std::string> paths = {"/tmp/a b.txt", "/tmp/c\xff"};
        QVERIFY(PutFilesOnClipboard(paths, cut));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        // The same URIs appear in two layouts. text/uri-list ends each line with CR LF, the last
        // included; the copied-files formats start with a line "cut" or "copy", separate with LF
        // and have no line end at the close.
        const QByteArray uris = "file:///tmp/a%20b.txt\nfile:///tmp/c%FF";
        const QByteArray copied = (cut ? "cut\n" : "copy\n") + uris;
        QCOMPARE(data->data(QStringLiteral("text/uri-list")),
                 "file:///tmp/a%20b.txt\r\nfile:///tmp/c%FF\r\n");
        QCOMPARE(data->data(QStringLiteral("x-special/gnome-copied-files")), copied);
        QCOMPARE(data->data(QStringLiteral("x-special/mate-copied-files")), copied);
        // This format must be absent for a copy, not merely hold another value. For a cut it holds
        // "1".
        QCOMPARE(data->hasFormat(QStringLiteral("application/x-kde-cutselection")), cut);
        if (cut)
            QCOMPARE(data->data(QStringLiteral("application/x-kde-cutselection")), QByteArray("1"));
        // The plain text is checked only up to the byte 0xFF, which has no exact form in a
        // QString.
        QVERIFY(data->text().startsWith(QStringLiteral("/tmp/a b.txt\n/tmp/c")));
        // An empty list is refused, and the result is false for copy and cut alike.
        QVERIFY(!PutFilesOnClipboard({}, cut));
    }

    void openWithDefaultApplication() {
        const std::string folder = NewFolder("open1");
        // Spaces, an apostrophe and double quotes in one name show that the path reaches the
        // program as a single argument, with no shell or quoting step splitting it.
        const std::string file = folder + "/it's \"a\" file.txt";
        QVERIFY(WriteFile(file, "text"));
        std::string error;
        QVERIFY2(OpenPathWithDefault(file, &error), error.c_str());
        // A folder is opened through the same call, and the error pointer may be left out.
        QVERIFY(OpenPathWithDefault(folder));
        QVERIFY(WaitForLaunches(2));
        // Two programs started at once: which one logs first is theirs to decide.
        auto launches = Launches();
        std::sort(launches.begin(), launches.end());
        // The folder's path is a prefix of the file's path, so it sorts first. Each launch is
        // logged as its own list of arguments.
        QCOMPARE(launches, (std::vector<std::vector<std::string>>{{folder}, {file}}));
    }

    void openWithoutApplicationFails() {
        // The test needs a type that nothing opens. An application registered for
        // application/octet-stream would take the unknown file as well, so there is nothing to
        // test on such a system.
        if (HasDefaultApplication("application/octet-stream"))
            QSKIP("this system opens any file; no type is left without an application");
        const std::string folder = NewFolder("open2");
        // The length is given because the data holds a zero byte. Without it the string would end
        // after three bytes instead of five.
        QVERIFY(WriteFile(folder + "/data.pvunknown", std::string("\x01\x02\x03\x00\xff", 5)));
        std::string error;
        QVERIFY(!OpenPathWithDefault(folder + "/data.pvunknown", &error));
        QVERIFY(!error.empty());
        QVERIFY(!OpenUriWithDefault(""));
    }

    void openWithChosenApplication() {
        const std::string folder = NewFolder("openwith");
        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        QVERIFY(WriteFile(folder + "/b c.txt", "b"));
        // The list is searched by id instead of by position, because the system may offer other
        // applications for text files too.
        const auto apps = ApplicationsForPath(folder + "/a.txt");
        const auto found = std::find_if(apps.begin(), apps.end(),
                                        [](const AppChoice& app) { return app.id == kAppId; });
        QVERIFY(found != apps.end());
        QCOMPARE(found->name, QStringLiteral("Pairview Test Viewer"));
        QVERIFY(found->recommended);
        // Both files go to one start of the program: a single launch is awaited, and its arguments
        // are the two paths in order.
        QVERIFY(OpenWithApplication(kAppId, {folder + "/a.txt", folder + "/b c.txt"}));
        QVERIFY(WaitForLaunches(1));
        QCOMPARE(Launches().front(),
                 (std::vector<std::string>{folder + "/a.txt", folder + "/b c.txt"}));
        std::string error;
        // An id that names no installed application gives false and an error text.
        QVERIFY(!OpenWithApplication("pvtest-missing.desktop", {folder + "/a.txt"}, &error));
        QVERIFY(!error.empty());
    }

    // Every reason reads as a Russian phrase that fits after a colon; unknown codes get the
    // general one; the system's words go to the detail.
    void errorTexts_data() {
        QTest::addColumn<int>("errnoValue");
        // -2 marks a row that tests ErrnoText; any other value goes to GioErrorText. -1 stands for
        // an error from another domain, as GIO's own codes start at 0.
        QTest::addColumn<int>("gioCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("EACCES") << EACCES << -2 << QString::fromUtf8("нет прав доступа");
        QTest::newRow("EROFS") << EROFS << -2
                               << QString::fromUtf8("диск доступен только для чтения");
        QTest::newRow("ENOSPC") << ENOSPC << -2 << QString::fromUtf8("на диске нет места");
        // 9999 is no errno value in use, so the lookup has to end in the general phrase.
        QTest::newRow("unknown errno") << 9999 << -2 << QString::fromUtf8("операция не выполнена");
        // An empty expectation skips the exact comparison, and the row then checks only the
        // general rules for the wording.
        QTest::newRow("GIO not supported") << 0 << int(G_IO_ERROR_NOT_SUPPORTED) << QString();
        QTest::newRow("GIO permission")
            << 0 << int(G_IO_ERROR_PERMISSION_DENIED) << QString::fromUtf8("нет прав доступа");
        QTest::newRow("GIO not found")
            << 0 << int(G_IO_ERROR_NOT_FOUND) << QString::fromUtf8("объект не найден");
        QTest::newRow("other domain") << 0 << -1 << QString::fromUtf8("операция не выполнена");
    }

    void errorTexts() {
        QFETCH(int, errnoValue);
        QFETCH(int, gioCode);
        QFETCH(QString, expected);
        const QString text =
            QString::fromStdString(gioCode == -2 ? ErrnoText(errnoValue) : GioErrorText(gioCode));
        if (!expected.isEmpty())
            QCOMPARE(text, expected);
        QVERIFY(!text.isEmpty());
        // Any Latin letter would mean that the system's own English message had slipped into the
        // text shown to the user.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
        // The phrase follows a colon inside a sentence, so it starts with a small letter and has
        // no full stop.
        QVERIFY(text.front().isLower());
        QVERIFY(!text.endsWith(QLatin1Char('.')));
        if (gioCode == -2) {
            // For errno rows the failure record must carry the same phrase as its reason, with the
            // unchanged strerror text kept apart in the detail.
            const FileOpFailure failure = FailureFromErrno("/x/y", errnoValue);
            QCOMPARE(QString::fromStdString(failure.reason), text);
            QCOMPARE(failure.detail, std::string(std::strerror(errnoValue)));
        }
    }

    void fileManagerCalls() {
        const std::string folder = NewFolder("fm1");
        QVERIFY(WriteFile(folder + "/a b.txt", "a"));
        // With nothing on the session bus the call still replies, with false. This first call
        // comes before the fake manager starts, so it is not among the calls counted below.
        QVERIFY(!FileManagerAvailable());
        QCOMPARE(Answer(FileManagerShowItems, {folder + "/a b.txt"}), 0);
        CFakeFileManager manager;
        QVERIFY(manager.Start());
        QVERIFY(FileManagerAvailable());
        const QString uri = QString::fromStdString(PathToUri(folder + "/a b.txt"));
        QCOMPARE(Answer(FileManagerShowItems, {folder + "/a b.txt"}), 1);
        QCOMPARE(Answer(FileManagerShowFolders, {folder}), 1);
        QCOMPARE(Answer(FileManagerShowItemProperties, {folder + "/a b.txt", folder}), 1);
        // The same file is passed twice on purpose. Both entries must arrive in a single ShowItems
        // call, with the duplicate kept.
        QCOMPARE(ContainingFoldersFailed({folder + "/a b.txt", folder + "/a b.txt"}), 0);
        const auto calls = manager.Calls();
        // Four calls were made after Start: items, folders, properties and the containing folder.
        // A call split per item would raise the count.
        QCOMPARE(calls.size(), std::size_t(4));
        QCOMPARE(calls[0].method, QStringLiteral("ShowItems"));
        QCOMPARE(calls[0].uris, QStringList{uri});
        QCOMPARE(calls[1].method, QStringLiteral("ShowFolders"));
        QCOMPARE(calls[2].method, QStringLiteral("ShowItemProperties"));
        QCOMPARE(calls[2].uris.size(), 2);
        // All items of one request go in one call.
        QCOMPARE(calls[3].method, QStringLiteral("ShowItems"));
        QCOMPARE(calls[3].uris, (QStringList{uri, uri}));
        // The manager answered, so the fallback of opening folders with their default application
        // must not have run.
        QCOMPARE(Launches().size(), std::size_t(0));
    }

    // Without a file manager, and with one that fails or never answers, the folders are opened
    // with their default application; the caller never waits for the file manager.
    void containingFolderFallback_data() {
        // -1 means that no manager is started; the other values are the fake manager's answer
        // modes stored as int.
        QTest::addColumn<int>("answer");
        QTest::newRow("no file manager") << -1;
        QTest::newRow("error") << int(CFakeFileManager::Answer::Fail);
        QTest::newRow("no answer") << int(CFakeFileManager::Answer::Hang);
    }

    void containingFolderFallback() {
        QFETCH(int, answer);
        // The row's tag is part of the name, so each row gets a fresh folder.
        const std::string folder = NewFolder(std::string("fm2-") + QTest::currentDataTag());
        QVERIFY(::mkdir((folder + "/sub").c_str(), 0755) == 0);
        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        QVERIFY(WriteFile(folder + "/sub/b.txt", "b"));
        CFakeFileManager manager;
        if (answer >= 0) {
            QVERIFY(manager.Start());
            manager.SetAnswer(CFakeFileManager::Answer(answer));
        }
        // SetFileManagerTimeout returns the previous value, and the destructor puts it back even
        // when a failing check returns early. The short timeout lets the "no answer" row reach its
        // fallback well within the QTRY wait.
        struct Restore {
            int old;
            ~Restore() { SetFileManagerTimeout(old); }
        } restore{SetFileManagerTimeout(300)};
        QObject context;
        // The optional tells "no reply yet" from "replied without failures"; an empty vector alone
        // would look the same in both cases.
        std::optional<std::vector<FileOpFailure>> failed;
        ShowInContainingFolders(
            {folder + "/a.txt", folder + "/sub/b.txt"}, &context,
            [&failed](const std::vector<FileOpFailure>& folders) { failed = folders; });
        if (answer == int(CFakeFileManager::Answer::Hang)) {
            // Back at once, with the call still unanswered.
            QVERIFY(!failed.has_value());
            // Waiting for the recorded call shows that the request did reach the manager, so the
            // fallback that follows comes from its silence and not from its absence.
            QTRY_COMPARE(manager.Calls().size(), std::size_t(1));
        }
        QTRY_VERIFY(failed.has_value());
        // Folders opened by the fallback count as shown, so the caller gets an empty list in all
        // three rows.
        QVERIFY(failed->empty());
        QVERIFY(WaitForLaunches(2));
        // Two programs started at once: which one logs first is theirs to decide.
        auto launches = Launches();
        std::sort(launches.begin(), launches.end());
        // The two files lie in different folders, so each folder is opened once. After sorting,
        // the parent comes before its subfolder.
        QCOMPARE(launches, (std::vector<std::vector<std::string>>{{folder}, {folder + "/sub"}}));
    }

    // A reply that comes after its requester is gone is dropped.
    void lateAnswerAfterTheRequesterIsGone() {
        const std::string folder = NewFolder("fm3");
        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        CFakeFileManager manager;
        QVERIFY(manager.Start());
        manager.SetAnswer(CFakeFileManager::Answer::Hang);
        struct Restore {
            int old;
            ~Restore() { SetFileManagerTimeout(old); }
        } restore{SetFileManagerTimeout(200)};
        // Declared outside the block so that it outlives the context. A reply delivered by mistake
        // would then set it and be seen at the end.
        bool called = false;
        {
            QObject context;
            FileManagerShowItems({folder + "/a.txt"}, &context, [&called](bool) { called = true; });
            // The block may close only after the manager has the call. The context then dies while
            // the reply is still pending, which is the case under test.
            QTRY_COMPARE(manager.Calls().size(), std::size_t(1));
        }
        // A second call, sent later, times out later: once it has, the first one has too.
        QCOMPARE(Answer(FileManagerShowItems, {folder + "/a.txt"}), 0);
        QVERIFY(!called);
    }

    void verbMenuBuildsOnlyForExistingPaths() {
        const std::string folder = NewFolder("verbs1");
        CItemVerbMenu menu(nullptr, {});
        // A selection with no existing path builds nothing, and afterwards no verb can be found or
        // run. An empty selection is refused in the same way.
        QVERIFY(!menu.BuildMenu({folder + "/missing"}));
        QCOMPARE(menu.FindVerbCommand("copy"), -1);
        QVERIFY(!menu.InvokeVerb("copy"));
        QVERIFY(!menu.BuildMenu({}));

        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        // Missing paths are dropped and the menu is built for the rest, so one item that has
        // vanished does not block the others.
        QVERIFY(menu.BuildMenu({folder + "/missing", folder + "/a.txt"}));
        QCOMPARE(menu.m_pMenu2->Paths(), std::vector<std::string>{folder + "/a.txt"});
        for (const char* verb : {"open", "opencontaining", "cut", "copy", "link", "properties"})
            QVERIFY2(menu.FindVerbCommand(verb) >= 0, verb);
        // The owner's steps are only offered when the owner gives them.
        QCOMPARE(menu.FindVerbCommand("rename"), -1);
        QCOMPARE(menu.FindVerbCommand("delete"), -1);
        // Verb names are case-sensitive: "Copy" is not found although "copy" is.
        QCOMPARE(menu.FindVerbCommand("Copy"), -1);
        QVERIFY(!menu.InvokeVerb("nonsense"));
        // Offsets run from 0 to the count less one, so the count itself is the first invalid
        // offset.
        QVERIFY(!menu.InvokeCommandOffset(menu.m_pMenu2->CommandCount()));
    }

    void verbsDoWhatTheMenuDoes() {
        const std::string folder = NewFolder("verbs2");
        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        std::vector<std::string> shown;
        std::vector<std::string> trashed;
        int renames = 0;
        // The hooks only record what they are given, which shows which steps the menu does itself
        // and which it leaves to its owner.
        ItemMenuHooks hooks;
        hooks.properties = [&](const std::vector<std::string>& paths) { shown = paths; };
        hooks.trash = [&](const std::vector<std::string>& paths) { trashed = paths; };
        hooks.rename = [&] { ++renames; };
        CItemVerbMenu menu(nullptr, hooks);
        QVERIFY(menu.BuildMenu({folder + "/a.txt"}));
        QVERIFY(menu.InvokeVerb("link"));
        QVERIFY(IsSymlinkTo(folder + "/Ссылка на a.txt", "a.txt"));
        QVERIFY(menu.InvokeVerb("copy"));
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(
                     QStringLiteral("x-special/gnome-copied-files")),
                 "copy\n" + Bytes(PathToUri(folder + "/a.txt")));
        // No file manager is running yet, so the properties verb falls back to the owner's hook.
        // The same verb takes another path further down.
        QVERIFY(menu.InvokeVerb("properties"));
        QCOMPARE(shown, std::vector<std::string>{folder + "/a.txt"});
        // The menu does not touch the file for "delete"; it passes the paths to the trash hook,
        // and the file is still there for the verbs that follow.
        QVERIFY(menu.InvokeVerb("delete"));
        QCOMPARE(trashed, std::vector<std::string>{folder + "/a.txt"});
        QVERIFY(menu.InvokeVerb("rename"));
        QCOMPARE(renames, 1);
        QVERIFY(menu.InvokeVerb("open"));
        // The application's id follows the colon in the verb. This start and the one from "open"
        // are the two launches awaited next.
        QVERIFY(menu.InvokeVerb("openwith:" + kAppId));
        QVERIFY(WaitForLaunches(2));

        CFakeFileManager manager;
        QVERIFY(manager.Start());
        // Cleared so that an entry left from the earlier properties call cannot be taken for a new
        // one.
        shown.clear();
        QVERIFY(menu.InvokeVerb("properties"));
        QTRY_COMPARE(manager.Calls().size(), std::size_t(1));
        QCOMPARE(manager.Calls().front().method, QStringLiteral("ShowItemProperties"));
        // Pending events are handled first, so that a wrong fallback triggered by the reply would
        // have a chance to fill the list before it is checked.
        QCoreApplication::processEvents();
        QVERIFY(shown.empty());

        // A file manager that does not answer in time gets our own window shown instead.
        manager.SetAnswer(CFakeFileManager::Answer::Hang);
        struct Restore {
            int old;
            ~Restore() { SetFileManagerTimeout(old); }
        } restore{SetFileManagerTimeout(200)};
        QVERIFY(menu.InvokeVerb("properties"));
        // The verb returns true as soon as the request is sent. The hook runs only once the
        // timeout has passed, so the list is still empty here.
        QVERIFY(shown.empty());
        QTRY_COMPARE(shown, std::vector<std::string>{folder + "/a.txt"});
    }

    // One builder for every failure message of the file commands: the whole path in quotes,
    // the reason after a colon when there is one, a long path shortened in its middle so that
    // its beginning and the item's name stay, the first ten items and then "…".
    void failureMessageText_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("expected");
        // The path has 4210 characters: the slash, 4200 times "d" and the nine characters of
        // "/файл.txt".
        const QString deep =
            QStringLiteral("/") + QString(4200, QLatin1Char('d')) + QString::fromUtf8("/файл.txt");
        QTest::newRow("file with reason")
            << "/tmp/a b.txt" << QString::fromUtf8("нет прав доступа")
            << QString::fromUtf8("Не удалось открыть \"/tmp/a b.txt\": нет прав доступа");
        // A folder keeps its closing slash, and without a reason the colon is left out as well.
        QTest::newRow("folder, no reason")
            << "/tmp/inner/" << QString()
            << QString::fromUtf8("Не удалось открыть \"/tmp/inner/\"");
        // Quotes inside the name are shown as they are, without escaping.
        QTest::newRow("quotes in the name")
            << "/tmp/it's \"a\".txt" << QString()
            << QString::fromUtf8("Не удалось открыть \"/tmp/it's \"a\".txt\"");
        // The first 60 and the last 140 characters stay, with "…" between them. Of the 4210
        // characters 201 remain, and the tail still holds the whole file name after 131 letters
        // "d".
        QTest::newRow("too long") << deep << QString::fromUtf8(kPathTooLongReason)
                                  << QString::fromUtf8("Не удалось открыть \"") + deep.left(60) +
                                         QString::fromUtf8("…") + deep.right(140) +
                                         QString::fromUtf8("\": ") +
                                         QString::fromUtf8(kPathTooLongReason);
    }

    void failureMessageText() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFETCH(QString, expected);
        // The fields are path, reason and detail. The detail is empty, so FailureDetails has
        // nothing to list.
        const std::vector<FileOpFailure> one{{path.toStdString(), reason.toStdString(), {}}};
        QCOMPARE(DescribeFailures("Не удалось открыть", one), expected);
        QVERIFY(FailureDetails(one).isEmpty());
    }

    void failureMessageListsTenThenMarksTheRest() {
        std::vector<FileOpFailure> many;
        // Twelve failures without a reason are made, and only number 3 carries a system message.
        for (int i = 0; i < 12; ++i)
            many.push_back({"/x/" + std::to_string(i), {}, i == 3 ? "Permission denied" : ""});
        const QStringList lines =
            DescribeFailures("Не удалось удалить", many).split(QLatin1Char('\n'));
        // Ten items, 0 to 9, take one line each, and the mark for the other two makes the eleventh
        // line.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[9], QString::fromUtf8("Не удалось удалить \"/x/9\""));
        QCOMPARE(lines.back(), QStringLiteral("…"));
        // Items without a system message are left out of the details, so one line remains out of
        // twelve failures.
        QCOMPARE(FailureDetails(many), QStringLiteral("/x/3: Permission denied"));
    }

    // A selection of a deep item and a near one: what can be handed to the desktop is, the
    // deep item is told apart (or, for properties, shown in our own window).
    void mixedSelectionWithADeepItem() {
        const std::string near = NewFolder("mixed") + "/near.txt";
        QVERIFY(WriteFile(near, "near"));
        // 4200 is above the Linux limit of 4096 bytes for a path in one system call, so the
        // ordinary file calls cannot take this path whole. The returned folder ends in a slash, as
        // the joins below rely on.
        const std::string deepFolder = MakeDeepFolder(NewFolder("mixed-deep") + "/", 4200);
        QVERIFY(!deepFolder.empty());
        // The file is made through the folder and name given separately, since the joined path
        // would be too long to open.
        QVERIFY(WriteFileIn(deepFolder, "deep.txt", "deep"));
        const std::string deep = deepFolder + "deep.txt";
        QStringList reports;
        std::vector<std::string> shown;
        ItemMenuHooks hooks;
        hooks.report = [&](const QString& text, const QString&) { reports << text; };
        hooks.properties = [&](const std::vector<std::string>& paths) { shown = paths; };
        CItemVerbMenu menu(nullptr, hooks);
        QVERIFY(menu.BuildMenu({deep, near}));

        // The result is false because the deep item failed, but the near one is still put on the
        // clipboard, as the checks below show.
        QVERIFY(!menu.InvokeVerb("copy"));
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.back().contains(QStringLiteral("deep.txt\": ")),
                 qPrintable(reports.back()));
        QVERIFY(!reports.back().contains(QStringLiteral("near.txt")));
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(
                     QStringLiteral("x-special/gnome-copied-files")),
                 QByteArray("copy\n") + QByteArray::fromStdString(PathToUri(near)));

        // The same rule holds for a chosen application: it starts with the near file alone, and
        // the deep one is reported.
        QVERIFY(!menu.InvokeVerb("openwith:" + kAppId));
        QCOMPARE(reports.size(), 2);
        QVERIFY(reports.back().contains(QStringLiteral("deep.txt\": ")));
        QVERIFY(WaitForLaunches(1));
        QCOMPARE(Launches(), (std::vector<std::vector<std::string>>{{near}}));

        CFakeFileManager manager;
        QVERIFY(manager.Start());
        // The items are split here: the deep one goes to the properties hook and the near one to
        // the file manager. Both get shown, so the result is true and no report is added.
        QVERIFY(menu.InvokeVerb("properties"));
        QCOMPARE(shown, std::vector<std::string>{deep});
        QTRY_COMPARE(manager.Calls().size(), std::size_t(1));
        QCOMPARE(manager.Calls().front().uris, PathsToUris({near}));
        QCOMPARE(reports.size(), 2);

        // Without a window of our own for the deep item, it is told and the rest still shown.
        CItemVerbMenu bare(nullptr, {hooks.rename, hooks.trash, {}, {}, hooks.report, nullptr});
        QVERIFY(bare.BuildMenu({deep, near}));
        // With no properties hook the deep item has nowhere to go, so the verb fails with a
        // report. The near item still reaches the manager, as its second call.
        QVERIFY(!bare.InvokeVerb("properties"));
        QCOMPARE(reports.size(), 3);
        QVERIFY(reports.back().startsWith(QString::fromUtf8("Не удалось показать свойства \"")));
        QTRY_COMPARE(manager.Calls().size(), std::size_t(2));
        RemoveEntry(deepFolder.substr(0, deepFolder.size() - 1));
    }

    void failuresAreReported() {
        if (HasDefaultApplication("application/octet-stream"))
            QSKIP("this system opens any file; no type is left without an application");
        const std::string folder = NewFolder("verbs3");
        // The explicit length keeps the zero byte and what follows it, so the content does not
        // look like text.
        QVERIFY(WriteFile(folder + "/x.pvunknown", std::string("\x01\x00\xfe", 3)));
        QStringList reports;
        ItemMenuHooks hooks;
        hooks.report = [&](const QString& text, const QString&) { reports << text; };
        CItemVerbMenu menu(nullptr, hooks);
        QVERIFY(menu.BuildMenu({folder + "/x.pvunknown"}));
        QVERIFY(!menu.InvokeVerb("open"));
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.front().contains(QStringLiteral("x.pvunknown")));

        // A large selection names its first few failures and marks the rest.
        std::vector<std::string> many;
        for (int i = 0; i < 12; ++i) {
            many.push_back(folder + "/x" + std::to_string(i) + ".pvunknown");
            QVERIFY(WriteFile(many.back(), std::string("\x01\x00\xfe", 3)));
        }
        // Building again replaces the earlier selection, so the single file from before is not
        // opened a second time.
        QVERIFY(menu.BuildMenu(many));
        QVERIFY(!menu.InvokeVerb("open"));
        // Twelve failures add one report, not twelve, so the user sees a single message per
        // command.
        QCOMPARE(reports.size(), 2);
        const QStringList lines = reports.back().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines.front().contains(QStringLiteral("x0.pvunknown")));
        QCOMPARE(lines.back(), QStringLiteral("…"));
    }

    void propMenuTexts() {
        const std::string folder = NewFolder("menu1");
        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        ItemMenuHooks hooks;
        // Both hooks are set, though they do nothing, because the rename and delete entries are
        // offered only when the owner supplies them.
        hooks.rename = [] {};
        hooks.trash = [](const std::vector<std::string>&) {};
        CItemPropMenu menu(nullptr, hooks);
        QVERIFY(menu.BuildForFile(folder + "/a.txt"));
        QMenu shown;
        menu.m_pMenu->FillMenu(shown);
        QStringList texts;
        for (QAction* action : shown.actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        // The order counts as well as the wording. "&" marks the access key, so a changed position
        // of it fails here too.
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("&Открыть"), QStringLiteral("Открыть с &помощью"),
                              QStringLiteral("Открыть содер&жащую объект папку"),
                              QStringLiteral("&Вырезать"), QStringLiteral("&Копировать"),
                              QStringLiteral("Создать &ярлык"), QStringLiteral("Переи&меновать"),
                              QStringLiteral("&Удалить"), QStringLiteral("Сво&йства")}));
        QCOMPARE(shown.defaultAction()->text(), QStringLiteral("&Открыть"));
        // The index counts separators too. It works because the "open with" entry directly follows
        // the default entry.
        QMenu* openWith = shown.actions()[1]->menu();
        QVERIFY(openWith != nullptr);
        QVERIFY(openWith->isEnabled());
        QStringList apps;
        for (QAction* action : openWith->actions())
            apps << action->text();
        QVERIFY(apps.contains(QStringLiteral("Pairview Test Viewer")));
    }

    void propMenuFailsWithoutItems() {
        const std::string folder = NewFolder("menu2");
        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        CItemPropMenu menu(nullptr, {});
        // Before any menu is built there is nothing to show, so the call returns false at once
        // instead of opening an empty popup.
        QVERIFY(!menu.TrackMenu(0, 0));
        // One missing name makes the whole build fail, unlike CItemVerbMenu::BuildMenu, which
        // drops missing paths and keeps the others.
        QVERIFY(!menu.BuildForItems(folder + "/", {"a.txt", "missing.txt"}));
        // A failed build leaves no half-built menu behind that could still be shown.
        QVERIFY(!menu.TrackMenu(0, 0));
        QVERIFY(!menu.BuildForItems(folder + "/nowhere/", {"a", "b"}));
        QVERIFY(!menu.BuildForFile(folder + "/missing.txt"));
        QVERIFY(!menu.TrackMenu(0, 0));
    }

    void propMenuRunsTheChosenCommand() {
        const std::string folder = NewFolder("menu3");
        ::mkdir((folder + "/sub").c_str(), 0755);
        QVERIFY(WriteFile(folder + "/a.txt", "a"));
        QVERIFY(WriteFile(folder + "/sub/b.txt", "b"));
        CItemPropMenu menu(nullptr, {});
        // The names are relative to the given folder and may lie in a subfolder, in the form that
        // FindCommonFolder returns.
        QVERIFY(menu.BuildForItems(folder + "/", {"a.txt", "sub/b.txt"}));
        // The choice must be arranged before TrackMenu, which returns only after the popup has
        // closed. Here no entry is chosen: TrackMenu still gives true, but no link may be made.
        ChooseFromPopup(QString());
        QVERIFY(menu.TrackMenu(10, 10));
        QVERIFY(!PathExists(folder + "/Ссылка на a.txt"));

        ChooseFromPopup(QStringLiteral("Создать &ярлык"));
        QVERIFY(menu.TrackMenu(10, 10));
        QVERIFY(IsSymlinkTo(folder + "/Ссылка на a.txt", "a.txt"));
        // Each link goes beside its own file, not into the common folder of the selection.
        QVERIFY(IsSymlinkTo(folder + "/sub/Ссылка на b.txt", "b.txt"));
    }
};

int main(int argc, char** argv) {
    // The temporary HOME and the private bus have to be in place before QApplication is created,
    // because Qt and the libraries under it may read the environment as they start.
    DesktopFixture::SetUp();
    QApplication app(argc, argv);
    ShellLayerTest test;
    // The result is 0 when no test failed. It is kept so that the desktop can be taken down before
    // it becomes the exit code.
    const int result = QTest::qExec(&test, argc, argv);
    DesktopFixture::TearDown();
    return result;
}

#include "ShellLayerTest.moc"
