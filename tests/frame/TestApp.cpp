// The program's start-up: the time locale, Qt's Russian texts, the INI file beside the
// executable, the main window shown collapsed, the about command.

#include "program/PXApp.h"

#include "about/AboutDlg.h"
#include "frame/PXMainFrame.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageSelectFolder.h"
#include "program/SettingsNotice.h"
#include "program/StartArguments.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/ProfileStore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <ctime>

namespace {

std::string Weekday(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, "%a", &local));
}

} // namespace

class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timeLocale();
    void startUp();
    void startFoldersAndAnUnwritableSettingsFile();
    void moreThanTwoStartFoldersOpenWithTheFirstTwoAndSaySo();

private:
    QString IniBesideProgram() const {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
                      QStringLiteral(".INI"));
    }
};

void TestApp::timeLocale() {
    QCOMPARE(CPXApp::TimeLocaleFor("Russian"), std::string("ru_RU.UTF-8"));
    QCOMPARE(CPXApp::TimeLocaleFor("C"), std::string("C"));
    const std::time_t tuesday = 1709654829; // 2024-03-05, midday in every time zone's date
    std::setlocale(LC_TIME, "C");
    CPXApp::SetTimeLocale("Russian");
    QCOMPARE(QString::fromStdString(Weekday(tuesday)), QString::fromUtf8("Вт"));
    // An empty or unknown name leaves the time locale as it was.
    CPXApp::SetTimeLocale("");
    QCOMPARE(QString::fromStdString(Weekday(tuesday)), QString::fromUtf8("Вт"));
    CPXApp::SetTimeLocale("no_SUCH.locale");
    QCOMPARE(QString::fromStdString(Weekday(tuesday)), QString::fromUtf8("Вт"));
    std::setlocale(LC_TIME, "C");
    QCOMPARE(QString::fromStdString(Weekday(tuesday)), QStringLiteral("Tue"));
}

void TestApp::startUp() {
    const QString ini = IniBesideProgram();
    QFile::remove(ini);
    auto* app = static_cast<CPXApp*>(QCoreApplication::instance());
    QVERIFY(app->InitInstance());
    QCOMPARE(QString::fromStdString(GetProfileFileName()), ini);

    CPXMainFrame* frame = app->GetMainWnd();
    QVERIFY(frame != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QVERIFY(frame->GetStatusBar()->isHidden());
    QVERIFY(!frame->GetDialogBar()->IsSplitterVisible());
    QVERIFY(!frame->windowIcon().isNull());
    QCOMPARE(QLocale().language(), QLocale::Russian);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
    QVERIFY(!QFile::exists(ini));

    // The about command opens the about box modally.
    bool opened = false;
    QTimer::singleShot(50, app, [&opened] {
        if (auto* dialog = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    frame->GetCommandAction(Cmd::AppAbout)->trigger();
    QVERIFY(opened);

    // "&Закрыть" closes the window, which saves its placement beside the program.
    frame->GetCommandAction(Cmd::AppExit)->trigger();
    QTRY_VERIFY(!frame->isVisible());
    QVERIFY(QFile::exists(ini));
    QCOMPARE(GetProfileInt("Window", "State", -1), 1);
    QFile::remove(ini);
}

// Folders from the command line become the newest history entries; a settings file that
// cannot be written is told in a pane of its own once the status bar is shown.
void TestApp::startFoldersAndAnUnwritableSettingsFile() {
    const QString ini = IniBesideProgram();
    const QByteArray stored = "[Compare files]\nComboCheckFolderItem0=/data/x\n"
                              "ComboCheckFolderItem1=/data/b\nComboCheckFolderSelected=0\n";
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
    }
    QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    auto* app = static_cast<CPXApp*>(QCoreApplication::instance());
    QVERIFY(app->InitInstance());
    CPXMainFrame* frame = app->GetMainWnd();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QVERIFY(app->GetSettingsNotice()->WasShown());

    auto* page = frame->GetDialogBar()->GetPageSelectFolder();
    QVERIFY(!page->isVisible()); // the window opens on the options page
    app->OpenStartFolders("/data/B", "/data/b");
    QVERIFY(page->isVisible());
    const auto items = [](QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // "/data/B" and "/data/b" are two folders: the entry of the other case stays.
    QCOMPARE(items(page->GetCheckFolderCombo()),
             (QStringList{QStringLiteral("/data/B"), QStringLiteral("/data/x"),
                          QStringLiteral("/data/b")}));
    QCOMPARE(page->GetCheckFolderText(), QStringLiteral("/data/B"));
    QCOMPARE(page->GetSearchFolderText(), QStringLiteral("/data/b"));
    app->OpenStartFolders("/data/x", "");
    QCOMPARE(items(page->GetCheckFolderCombo()),
             (QStringList{QStringLiteral("/data/x"), QStringLiteral("/data/B"),
                          QStringLiteral("/data/b")}));
    QCOMPARE(page->GetSearchFolderText(), QStringLiteral("/data/b"));

    QStatusBar* bar = frame->GetStatusBar();
    const auto notices = [bar] {
        return bar->findChildren<QLabel*>(QStringLiteral("settingsNotice"));
    };
    QVERIFY(notices().isEmpty());
    bar->show(); // as the first Start does
    QCOMPARE(notices().size(), 1);
    QLabel* notice = notices().front();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), CSettingsNotice::ShortText());
    QCOMPARE(notice->toolTip(), CSettingsNotice::TextFor(ini));
    // It hides none of the message pane's texts, and is whole at the window's own size.
    QVERIFY(bar->currentMessage().isEmpty());
    frame->SetStatusText(std::string());
    QCOMPARE(frame->GetStatusText(), QString::fromUtf8(Str::FoundCount) + QStringLiteral("0"));
    QTRY_VERIFY(notice->width() >= notice->sizeHint().width());
    QVERIFY(notice->geometry().right() <= bar->width());
    app->GetSettingsNotice()->Show(ini); // once per run
    QCOMPARE(notices().size(), 1);

    frame->GetCommandAction(Cmd::AppExit)->trigger();
    QTRY_VERIFY(!frame->isVisible());
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored); // nothing lost, nothing half-written
    file.close();
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(ini);
}

// A file manager hands every folder dropped on the launcher ("pairview %F") to the program: the
// first two fill the folder fields, and the message pane says how many were given once it shows.
void TestApp::moreThanTwoStartFoldersOpenWithTheFirstTwoAndSaySo() {
    const QString ini = IniBesideProgram();
    QFile::remove(ini);
    auto* app = static_cast<CPXApp*>(QCoreApplication::instance());
    QVERIFY(app->InitInstance());
    CPXMainFrame* frame = app->GetMainWnd();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    const StartArguments start =
        ParseStartArguments({"/data/one", "two", "/data/three"}, "/home/u");
    QCOMPARE(start.action, StartArguments::Action::Open);
    app->OpenStartFolders(start.checkFolder, start.searchFolder, start.foldersLeftOut);
    auto* page = frame->GetDialogBar()->GetPageSelectFolder();
    QVERIFY(page->isVisible());
    QCOMPARE(page->GetCheckFolderText(), QStringLiteral("/data/one"));
    QCOMPARE(page->GetSearchFolderText(), QStringLiteral("/home/u/two"));
    QVERIFY(frame->GetStatusBar()->currentMessage().isEmpty());
    frame->GetStatusBar()->show(); // as the first Start does
    QCOMPARE(frame->GetStatusBar()->currentMessage(), CPXApp::LeftOutFoldersText(3));
    QVERIFY(CPXApp::LeftOutFoldersText(3).contains(QStringLiteral("папок: 3")));

    frame->GetCommandAction(Cmd::AppExit)->trigger();
    QTRY_VERIFY(!frame->isVisible());
    QFile::remove(ini);
}

int main(int argc, char** argv) {
    CPXApp app(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestApp.moc"
