// The program's start-up: the time locale, Qt's Russian texts, the INI file beside the
// executable, the main window shown collapsed, the about command.

#include "app/PXApp.h"

#include "about/AboutDlg.h"
#include "app/ProfileStore.h"
#include "frame/PXMainFrame.h"
#include "panel/PXDialogBar.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <ctime>

namespace {

std::string Weekday(std::time_t when)
{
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

private:
    QString IniBesideProgram() const
    {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ".INI");
    }
};

void TestApp::timeLocale()
{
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

void TestApp::startUp()
{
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

int main(int argc, char** argv)
{
    CPXApp app(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestApp.moc"
