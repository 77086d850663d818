// The about box: its texts, fonts, cursors, the link and how it closes.
#include "about/AboutDlg.h"
#include "about/ColorStatic.h"
#include "about/LinkStatic.h"
#include "res/Strings.h"
#include "settings/ProfileStore.h"
#include "shell/ShellOpen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// Holds the URIs passed to the launcher in the order of the clicks that caused them. init()
// empties it before each test, so a test can compare its size with an absolute count.
std::vector<std::string> g_opened;

// Takes the place of the launcher that would open a document on the desktop. Returning true
// reports success, so the error text behind the second parameter is left untouched.
bool RecordUri(const std::string& uri, std::string*) {
    g_opened.push_back(uri);
    return true;
}

} // namespace

// Qt Test runs each private slot as a test of its own, with init() before it and cleanup() after
// it. The tests build a fresh dialog, read its child widgets through their members, and send real
// mouse and key events where behaviour counts.
class AboutDlgTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        g_opened.clear();
        SetUriLauncher(&RecordUri);
    }
    // Runs after a failed test as well, so the recorder never stays installed beyond the test that
    // used it.
    void cleanup() { SetUriLauncher(nullptr); }

    void texts() {
        CAboutDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("О программе"));
        QCOMPARE(dlg.m_stTitle->text(), QStringLiteral("Pairview"));
        QCOMPARE(dlg.m_stSupport->text(), QString::fromUtf8("Тех. поддержка:"));
        QCOMPARE(dlg.m_stDevelopment->text(), QString::fromUtf8("Разработка"));
        QVERIFY(dlg.m_stVersion->text().startsWith(QString::fromUtf8("Версия ")));
        // Two line breaks mean three support lines.
        QCOMPARE(dlg.m_pSupportLines->text().count(QLatin1Char('\n')), 2);
        QVERIFY(!dlg.m_lnkMaker->text().isEmpty());
        QCOMPARE(dlg.m_pDescription->toPlainText(), QString::fromUtf8(Str::AboutDescription));
        QVERIFY(dlg.m_pDescription->isReadOnly());
        // The box has no button at all, which leaves closing to the window itself and to Escape,
        // tested in escapeCloses().
        QVERIFY(dlg.findChildren<QAbstractButton*>().isEmpty());
        QCOMPARE(dlg.m_pBanner->pixmap().size(), QSize(454, 70));
    }

    void fontsAndColours() {
        CAboutDlg dlg;
        const QFont base = dlg.font();
        QVERIFY(dlg.m_stTitle->font().bold());
        // pixelSize() is -1 for a font sized in points, so this also demands that the height was
        // set in pixels.
        QCOMPARE(dlg.m_stTitle->font().pixelSize(), 24);
        for (CColorStatic* label : {dlg.m_stVersion, dlg.m_stSupport, dlg.m_stDevelopment}) {
            QVERIFY2(label->font().bold(), qPrintable(label->text()));
            // QFontInfo gives the size of the font really used, in pixels even where the QFont was
            // sized in points. The labels may differ from the dialog in weight but not in height.
            QCOMPARE(QFontInfo(label->font()).pixelSize(), QFontInfo(base).pixelSize());
            QVERIFY(!label->font().underline());
        }
        QVERIFY(dlg.m_lnkMaker->font().underline());
        QVERIFY(!dlg.m_lnkMaker->font().bold());
        QCOMPARE(dlg.m_lnkMaker->m_crText, dlg.palette().color(QPalette::Link));
    }

    // The link is painted in the theme's link colour, readable on a light and a dark theme.
    void linkTakesThePalettesLinkColour() {
        // The palette belongs to the whole application, so the first one is kept to be put back
        // after the loop.
        const QPalette original = QApplication::palette();
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Link, QColor(140, 180, 250));
        QPalette light = original;
        light.setColor(QPalette::Link, QColor(0, 0, 255));
        for (const QPalette& palette : {light, dark}) {
            QApplication::setPalette(palette);
            // Built only after the palette is set, so that the link meets the new colours from its
            // construction on.
            CAboutDlg dlg;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            const QColor want = palette.color(QPalette::Link);
            QCOMPARE(dlg.m_lnkMaker->m_crText, want);
            const QImage link = dlg.m_lnkMaker->grab().toImage();
            // One matching pixel is enough, and both loops stop at it.
            bool painted = false;
            for (int y = 0; y < link.height() && !painted; ++y)
                for (int x = 0; x < link.width() && !painted; ++x) {
                    const QColor pixel = link.pixelColor(x, y);
                    // Smoothed glyph edges blend with the background, so each channel may be off
                    // by up to 29. For the dark link colour (140, 180, 250) a pixel of (120, 160,
                    // 230) passes, while the window's (30, 30, 30) and the plain text's (230, 230,
                    // 230) do not.
                    painted = std::abs(pixel.red() - want.red()) < 30 &&
                              std::abs(pixel.green() - want.green()) < 30 &&
                              std::abs(pixel.blue() - want.blue()) < 30;
                }
            QVERIFY2(painted, qPrintable(want.name()));
        }
        QApplication::setPalette(original);
    }

    // The box names the settings file in use, in full.
    void namesTheSettingsFile() {
        // The file name is global state, so it is saved here and restored at the end for the tests
        // that follow.
        const std::string before = GetProfileFileName();
        SetProfileFileName("/home/u/.config/pairview/pairview.INI");
        CAboutDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.m_pSettingsFile->text(),
                 QString::fromUtf8("Файл настроек: /home/u/.config/pairview/pairview.INI"));
        QCOMPARE(dlg.m_pSettingsFile->toolTip(),
                 QStringLiteral("/home/u/.config/pairview/pairview.INI"));
        // Geometry is settled only once the dialog is laid out, hence the wait above. The label
        // must fit wholly inside the box even with a long path.
        QVERIFY(dlg.rect().contains(dlg.m_pSettingsFile->geometry()));
        QVERIFY(dlg.m_pSettingsFile->geometry().top() > dlg.m_lnkMaker->geometry().bottom());
        SetProfileFileName(before);
    }

    // The colours set by the owner are the ones painted.
    void paintsItsColours() {
        CAboutDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.m_stTitle->SetBkColor(QColor(255, 0, 0));
        // The corner pixel lies clear of the text, so it shows the background alone.
        QCOMPARE(dlg.m_stTitle->grab().toImage().pixelColor(0, 0), QColor(255, 0, 0));
    }

    // Font changes accumulate: each keeps what the others set.
    void fontChangesAccumulate() {
        // Each setter has to start from the label's current font. One that built a new font would
        // lose the earlier changes, as the height of 30 after bold is switched off would show.
        CColorStatic label;
        label.SetBold(true);
        label.SetFontHeight(30);
        label.SetUnderline(true);
        QVERIFY(label.font().bold());
        QCOMPARE(label.font().pixelSize(), 30);
        QVERIFY(label.font().underline());
        label.SetBold(false);
        QVERIFY(!label.font().bold());
        QCOMPARE(label.font().pixelSize(), 30);
    }

    void cursors() {
        CAboutDlg dlg;
        QCOMPARE(dlg.m_lnkMaker->cursor().shape(), Qt::PointingHandCursor);
        // WA_SetCursor tells whether a widget has a cursor of its own; cursor() would also answer
        // with an inherited one.
        for (QWidget* other :
             std::initializer_list<QWidget*>{dlg.m_stTitle, dlg.m_stVersion, dlg.m_stSupport,
                                             dlg.m_stDevelopment, dlg.m_pSupportLines})
            QVERIFY(!other->testAttribute(Qt::WA_SetCursor));
        dlg.m_lnkMaker->SetHoverCursor(std::nullopt);
        QVERIFY(!dlg.m_lnkMaker->testAttribute(Qt::WA_SetCursor));
    }

    // The 30 spaces after the first sentence make the second one start a new line.
    void descriptionWrapsAfterFirstSentence() {
        CAboutDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QString text = QString::fromUtf8(Str::AboutDescription);
        // The index counts QChar units, as textStart() does, so the search runs on the QString and
        // not on the UTF-8 bytes. If the word were missing, -1 would match no line and the test
        // would fail.
        const int second = static_cast<int>(text.indexOf(QString::fromUtf8("Сравнение")));
        // Line starts are relative to their block, so they compare with an index into the whole
        // text only in the first block.
        QTextLayout* layout = dlg.m_pDescription->document()->firstBlock().layout();
        bool startsLine = false;
        for (int i = 0; i < layout->lineCount(); ++i)
            startsLine = startsLine || layout->lineAt(i).textStart() == second;
        QVERIFY2(startsLine, "second sentence does not start a line");
    }

    void linkOpensDocumentationAndStaysOpen() {
        CAboutDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.m_lnkMaker, Qt::LeftButton);
        QCOMPARE(g_opened.size(), std::size_t(1));
        // No README beside the program (an installed copy): the installed documentation.
        QVERIFY(QString::fromStdString(g_opened.front()).startsWith(QStringLiteral("file:///")));
        QVERIFY(QString::fromStdString(g_opened.front())
                    .endsWith(QStringLiteral("/share/doc/pairview/README.md")));
        QVERIFY(dlg.isVisible());

        // Neither the right button nor another label may launch anything, so the count stays at
        // one.
        QTest::mouseClick(dlg.m_lnkMaker, Qt::RightButton);
        QTest::mouseClick(dlg.m_stTitle, Qt::LeftButton);
        QCOMPARE(g_opened.size(), std::size_t(1));

        // Without its hover cursor the link is plain text and takes no clicks.
        dlg.m_lnkMaker->SetHoverCursor(std::nullopt);
        QTest::mouseClick(dlg.m_lnkMaker, Qt::LeftButton);
        QCOMPARE(g_opened.size(), std::size_t(1));
        // The cursor is put back so that the next click can be ignored only because of the empty
        // address.
        dlg.m_lnkMaker->SetHoverCursor(QCursor(Qt::PointingHandCursor));

        dlg.m_lnkMaker->m_strURL.clear();
        QTest::mouseClick(dlg.m_lnkMaker, Qt::LeftButton);
        QCOMPARE(g_opened.size(), std::size_t(1));
    }

    // A README beside the program (a build or a portable folder) is the one opened.
    void linkPrefersTheReadmeBesideTheProgram() {
        // The program's folder is here the folder of the test binary. The file is empty, as only
        // its existence matters, and it must be there before the dialog is built.
        const QString beside =
            QCoreApplication::applicationDirPath() + QStringLiteral("/README.md");
        QFile readme(beside);
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.close();
        CAboutDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.m_lnkMaker, Qt::LeftButton);
        // Removed before the comparisons, because a failing one leaves the function at once and
        // the file would then change what linkOpensDocumentationAndStaysOpen() finds.
        QFile::remove(beside);
        QCOMPARE(g_opened.size(), std::size_t(1));
        // Compared in encoded form, in which a space in the folder's name reads %20.
        QCOMPARE(QString::fromStdString(g_opened.front()),
                 QUrl::fromLocalFile(beside).toString(QUrl::FullyEncoded));
    }

    void escapeCloses() {
        CAboutDlg dlg;
        // open() returns at once, unlike exec(), so the test can go on to send the key.
        dlg.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(AboutDlgTest)
#include "AboutDlgTest.moc"
