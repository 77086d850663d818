#include "lists/FileListView.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"
#include "panel/PXPropertySheet.h"
#include "panel/ProgressAnimation.h"
#include "res/CommandIds.h"
#include "settings/ProfileStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>

namespace {

constexpr const char* kMissing = "<missing>";

// An INI file in a fresh temp folder, made the program's settings file.
class IniFile {
public:
    explicit IniFile(const QByteArray& text = {}) {
        m_path = m_dir.filePath(QStringLiteral("pairview.ini"));
        if (!text.isEmpty()) {
            QFile file(m_path);
            if (file.open(QIODevice::WriteOnly))
                file.write(text);
        }
        SetProfileFileName(QFile::encodeName(m_path).toStdString());
    }

    bool Has(const char* section, const char* key) const {
        return GetProfileString(section, key, kMissing) != kMissing;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A top-level window holding one bar, as the main window does.
struct Host {
    QWidget window;
    CPXDialogBar* bar;

    Host() : bar(new CPXDialogBar(&window)) { window.resize(bar->size()); }
    explicit Host(const QFont& font) : bar(nullptr) {
        window.setFont(font);
        bar = new CPXDialogBar(&window);
        window.resize(bar->size());
    }

    bool Show() {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    bool Activate() {
        if (!Show())
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    void Resize(int width, int height) {
        window.resize(width, height);
        bar->resize(width, height);
    }

    QList<int> Widths() const { return bar->GetSplitter()->sizes(); }
    int Total() const {
        const QList<int> widths = Widths();
        return std::accumulate(widths.begin(), widths.end(), 0);
    }
};

int RightGap(const QWidget* child) {
    return child->parentWidget()->width() - (child->x() + child->width());
}

// Focus on the list itself or on one of its inner views.
bool HasFocusWithin(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

class TestDialogBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsWithOptionsPageAndInitialisedPages_data();
    void startsWithOptionsPageAndInitialisedPages();
    void splitArithmetic_data();
    void splitArithmetic();
    void resizeKeepsLeftShare();
    void listWidthsFromIni_data();
    void listWidthsFromIni();
    void listWidthsRoundTrip();
    void saveLayoutBeforeAnyLayoutWritesOnlyColumns();
    void requiredHeightFollowsSplitter();
    void controlsStayAnchoredRight();
    void layoutFitsTheFont_data();
    void layoutFitsTheFont();
    void tabFromLastEnabledButton_data();
    void tabFromLastEnabledButton();
    void tabThroughTheLists();
    void enterAndClickRequestCommand_data();
    void enterAndClickRequestCommand();
    void animationFrames();
    void animationPlaysAndStops();
};

void TestDialogBar::startsWithOptionsPageAndInitialisedPages_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("mask");
    QTest::newRow("no settings file")
        << QByteArray() << QString::fromUtf8("Сравнение папок на совпадение")
        << QStringLiteral("*.*");
    QTest::newRow("stored options and history")
        << QByteArray("[Compare files]\nFindEqual=0\nComboNameItem0=*.txt\nComboNameSelected=0\n")
        << QString::fromUtf8("Сравнение папок на различие") << QStringLiteral("*.txt");
}

void TestDialogBar::startsWithOptionsPageAndInitialisedPages() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, title);
    QFETCH(QString, mask);
    IniFile file(ini);
    Host host;
    CPXPropertySheet* sheet = host.bar->GetSheet();
    QCOMPARE(sheet->count(), 2);
    QCOMPARE(sheet->tabText(0), QString::fromUtf8("Выбор папок и файлов"));
    QCOMPARE(sheet->tabText(1), QString::fromUtf8("Дополнительно"));
    QVERIFY(sheet->widget(0) == host.bar->GetPageSelectFolder());
    QVERIFY(sheet->widget(1) == host.bar->GetPageAdditional());
    QVERIFY(host.Show());
    QVERIFY(sheet->currentWidget() == host.bar->GetPageAdditional());
    QVERIFY(sheet->PagesInitialised());
    // Both pages have read their settings; the options page titled the main window.
    QCOMPARE(host.bar->GetPageSelectFolder()->GetMaskText(), mask);
    QCOMPARE(host.window.windowTitle(), title);
    QVERIFY(!host.bar->IsSplitterVisible());
}

void TestDialogBar::splitArithmetic_data() {
    QTest::addColumn<int>("c0");
    QTest::addColumn<int>("c1");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("300/100 widened to 600") << 300 << 100 << 600 << 450 << 150;
    QTest::newRow("a third of 100 truncates both") << 1 << 2 << 100 << 33 << 66;
    QTest::newRow("equal halves") << 200 << 200 << 301 << 150 << 150;
    QTest::newRow("tiny left share keeps the minimum") << 1 << 99 << 100 << 20 << 99;
    QTest::newRow("tiny right share keeps the minimum") << 99 << 1 << 100 << 99 << 20;
    QTest::newRow("no widths: last share") << 0 << 0 << 100 << 50 << 50;
}

void TestDialogBar::splitArithmetic() {
    QFETCH(int, c0);
    QFETCH(int, c1);
    QFETCH(int, total);
    QFETCH(int, left);
    QFETCH(int, right);
    const ColumnWidths widths = SplitByShare(LeftShare(c0, c1, 0.5), total);
    QCOMPARE(widths.left, left);
    QCOMPARE(widths.right, right);
}

void TestDialogBar::resizeKeepsLeftShare() {
    IniFile file("[Window]\nLeftListWidth=150\n");
    Host host;
    QVERIFY(host.Show());
    host.bar->ShowSplitter(true);
    QCOMPARE(host.Widths().value(0), 150); // first layout: the stored width as it is
    const int handle = host.bar->GetSplitter()->width() - host.Total();

    // The share read before the move survives it; the right list takes the rest.
    host.Resize(400 + handle, host.bar->height());
    QCOMPARE(host.Total(), 400);
    QCOMPARE(host.Widths().value(0), int(400 * (150.0 / (host.bar->GetDefaultWidth() - handle))));

    // As if the user dragged the handle to 300/100: widening to 600 gives 450/150.
    host.bar->GetSplitter()->setSizes({300, 100});
    host.Resize(600 + handle, host.bar->height());
    QCOMPARE(host.Widths(), QList<int>({450, 150}));

    // A share of a third truncates: 33 on the left, the right list fills the rest.
    host.bar->GetSplitter()->setSizes({200, 400});
    host.Resize(100 + handle, host.bar->height());
    QCOMPARE(host.Widths(), QList<int>({33, 67}));

    // The splitter sits below the sheet and spans the bar.
    QCOMPARE(host.bar->GetSplitter()->y(), host.bar->GetSheet()->height() + 19);
    QCOMPARE(host.bar->GetSplitter()->width(), host.bar->width());
    QCOMPARE(host.bar->GetSplitter()->height(), host.bar->height() - host.bar->GetSplitter()->y());
}

void TestDialogBar::listWidthsFromIni_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("expectedLeft"); // -1: half the bar's template width
    QTest::newRow("no keys: half the bar") << QByteArray() << -1;
    QTest::newRow("stored width") << QByteArray("[Window]\nLeftListWidth=120\nRightListWidth=500\n")
                                  << 120;
    QTest::newRow("not a number: the minimum") << QByteArray("[Window]\nLeftListWidth=abc\n") << 20;
    QTest::newRow("negative: the minimum") << QByteArray("[Window]\nLeftListWidth=-40\n") << 20;
    QTest::newRow("wider than the bar: room left for the right list")
        << QByteArray("[Window]\nLeftListWidth=99999\n") << -2;
}

void TestDialogBar::listWidthsFromIni() {
    QFETCH(QByteArray, ini);
    QFETCH(int, expectedLeft);
    IniFile file(ini);
    Host host;
    QVERIFY(host.Show());
    host.bar->ShowSplitter(true);
    const int total = host.Total();
    if (expectedLeft == -1)
        expectedLeft = host.bar->GetDefaultWidth() / 2;
    if (expectedLeft == -2)
        expectedLeft = total - kMinListWidth;
    QCOMPARE(host.Widths().value(0), expectedLeft);
    QCOMPARE(host.Widths().value(1), total - expectedLeft);
}

void TestDialogBar::listWidthsRoundTrip() {
    IniFile file;
    int savedLeft = 0;
    {
        Host host;
        QVERIFY(host.Show());
        host.bar->ShowSplitter(true);
        host.bar->GetSplitter()->setSizes({100, host.Total() - 100});
        host.bar->SaveLayout();
        savedLeft = host.Widths().value(0);
        QCOMPARE(GetProfileInt("Window", "LeftListWidth", -1), savedLeft);
        QCOMPARE(GetProfileInt("Window", "RightListWidth", -1), host.Widths().value(1));
    }
    QCOMPARE(savedLeft, 100);
    Host again;
    QVERIFY(again.Show());
    again.bar->ShowSplitter(true);
    QCOMPARE(again.Widths().value(0), savedLeft);
}

void TestDialogBar::saveLayoutBeforeAnyLayoutWritesOnlyColumns() {
    IniFile file;
    {
        Host host;
        QVERIFY(host.Show()); // shown, but the lists never were
        host.Resize(host.bar->width() + 50, host.bar->height());
        QVERIFY(!host.bar->ColumnsSized());
        host.bar->SaveLayout();
    }
    QVERIFY(!file.Has("Window", "LeftListWidth"));
    QVERIFY(!file.Has("Window", "RightListWidth"));
    QVERIFY(file.Has("Left list", "ColumnNameWidth"));
    QVERIFY(file.Has("Right list", "ColumnNameWidth"));
}

void TestDialogBar::requiredHeightFollowsSplitter() {
    IniFile file;
    Host host;
    QVERIFY(host.Show());
    const int collapsed = host.bar->GetSheet()->height() + 17;
    QCOMPARE(host.bar->GetRequiredHeight(), collapsed);
    host.bar->ShowSplitter(true);
    QVERIFY(host.bar->IsSplitterVisible());
    QCOMPARE(host.bar->GetRequiredHeight(), host.bar->GetDefaultHeight());
    QVERIFY(host.bar->GetDefaultHeight() > collapsed);
    host.bar->ShowSplitter(false);
    QVERIFY(!host.bar->IsSplitterVisible());
    QCOMPARE(host.bar->GetRequiredHeight(), collapsed);
}

void TestDialogBar::controlsStayAnchoredRight() {
    IniFile file;
    Host host;
    CPXDialogBar* bar = host.bar;
    QList<QWidget*> column;
    for (int id : {Cmd::Start, Cmd::Stop, Cmd::Reset, Cmd::Compare})
        column << bar->GetButton(id);
    column << bar->GetAnimation();
    // The template places, before any layout.
    QList<QRect> designed;
    QList<int> gaps;
    for (QWidget* control : column) {
        designed << control->geometry();
        gaps << RightGap(control);
    }
    QVERIFY(host.Show());
    const int sheetGap = RightGap(bar->GetSheet());
    const int sheetLeft = bar->GetSheet()->x();
    QVERIFY(bar->GetSheet()->geometry().right() < bar->GetButton(Cmd::Start)->x());

    for (int width :
         {bar->GetDefaultWidth() + 340, bar->GetDefaultWidth() + 1, bar->GetDefaultWidth()}) {
        host.Resize(width, bar->height());
        for (int i = 0; i < column.size(); ++i)
            QCOMPARE(RightGap(column[i]), gaps[i]);
        QCOMPARE(RightGap(bar->GetSheet()), sheetGap);
        QCOMPARE(bar->GetSheet()->x(), sheetLeft);
    }
    // Back at the template width, everything is where the template put it.
    for (int i = 0; i < column.size(); ++i)
        QCOMPARE(column[i]->geometry(), designed[i]);
    // All four buttons share the gap of the first.
    for (int i = 1; i < 4; ++i)
        QCOMPARE(gaps[i], gaps[0]);
}

void TestDialogBar::layoutFitsTheFont_data() {
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("stretch");
    QTest::newRow("small") << 6 << int(QFont::Unstretched);
    QTest::newRow("default size") << QApplication::font().pointSize() << int(QFont::Unstretched);
    QTest::newRow("large") << 16 << int(QFont::Unstretched);
    QTest::newRow("large and wide") << 16 << int(QFont::UltraExpanded);
}

void TestDialogBar::layoutFitsTheFont() {
    QFETCH(int, pointSize);
    QFETCH(int, stretch);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setStretch(stretch);
    IniFile file;
    Host host(font);
    QVERIFY(host.Show());
    CPXDialogBar* bar = host.bar;
    QCOMPARE(bar->width(), bar->GetDefaultWidth());
    const QRect sheet = bar->GetSheet()->geometry();
    QCOMPARE(sheet.topLeft(), QPoint(4, 10));
    for (int id : {Cmd::Start, Cmd::Stop, Cmd::Reset, Cmd::Compare}) {
        const QPushButton* button = bar->GetButton(id);
        QVERIFY2(sheet.right() < button->x(), "the sheet runs under the buttons");
        QVERIFY(button->geometry().right() < bar->width());
        const QString text = button->text().remove(QLatin1Char('&'));
        QVERIFY2(button->fontMetrics().horizontalAdvance(text) < button->width(), qPrintable(text));
    }
    const QRect animation = bar->GetAnimation()->geometry();
    QVERIFY(animation.bottom() < bar->GetRequiredHeight());
    QVERIFY(bar->GetButton(Cmd::Compare)->geometry().bottom() < animation.top() + 1);
}

void TestDialogBar::tabFromLastEnabledButton_data() {
    QTest::addColumn<bool>("listsShown");
    QTest::addColumn<QList<int>>("disabled");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("toLeftList");
    const QList<int> none;
    QTest::newRow("Compare is last") << true << none << Cmd::Compare << false << true;
    QTest::newRow("Reset is not last") << true << none << Cmd::Reset << false << false;
    QTest::newRow("Stop is last while running")
        << true << QList<int>{Cmd::Compare, Cmd::Reset} << Cmd::Stop << false << true;
    QTest::newRow("Start alone enabled")
        << true << QList<int>{Cmd::Compare, Cmd::Reset, Cmd::Stop} << Cmd::Start << false << true;
    QTest::newRow("lists hidden") << false << none << Cmd::Compare << false << false;
    QTest::newRow("Shift+Tab goes back") << true << none << Cmd::Compare << true << false;
}

void TestDialogBar::tabFromLastEnabledButton() {
    QFETCH(bool, listsShown);
    QFETCH(QList<int>, disabled);
    QFETCH(int, focus);
    QFETCH(bool, shift);
    QFETCH(bool, toLeftList);
    IniFile file;
    Host host;
    QVERIFY(host.Activate());
    host.bar->ShowSplitter(listsShown);
    for (int id : disabled)
        host.bar->SetButtonEnabled(id, false);
    QPushButton* button = host.bar->GetButton(focus);
    button->setFocus(Qt::OtherFocusReason);
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, shift ? Qt::Key_Backtab : Qt::Key_Tab,
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(HasFocusWithin(host.bar->GetListPane(0)), toLeftList);
    QVERIFY(!button->hasFocus()); // either way the focus moved on
}

void TestDialogBar::tabThroughTheLists() {
    IniFile file;
    Host host;
    QVERIFY(host.Activate());
    host.bar->ShowSplitter(true);
    CFileListView* left = host.bar->GetListPane(0);
    CFileListView* right = host.bar->GetListPane(1);
    QVERIFY(left && right && left != right);
    QVERIFY(host.bar->GetListPane(2) == nullptr);

    left->CurrentView()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HasFocusWithin(right));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(HasFocusWithin(host.bar->GetSheet()));
}

void TestDialogBar::enterAndClickRequestCommand_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("Start") << Cmd::Start << QString::fromUtf8("&Начать");
    QTest::newRow("Stop") << Cmd::Stop << QString::fromUtf8("&Остановить");
    QTest::newRow("Reset") << Cmd::Reset << QString::fromUtf8("С&брос");
    QTest::newRow("Compare") << Cmd::Compare << QString::fromUtf8("&Сравнить");
}

void TestDialogBar::enterAndClickRequestCommand() {
    QFETCH(int, id);
    QFETCH(QString, text);
    IniFile file;
    Host host;
    QVERIFY(host.Activate());
    QPushButton* button = host.bar->GetButton(id);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->objectName(), QString::number(id));
    QSignalSpy spy(host.bar, &CPXDialogBar::commandRequested);
    button->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.count(), 3);
    for (const QList<QVariant>& call : spy)
        QCOMPARE(call.at(0).toInt(), id);
}

void TestDialogBar::animationFrames() {
    const QImage first = CProgressAnimation::RenderFrame(0);
    QCOMPARE(first.size(), QSize(48, 50));
    QCOMPARE(first.pixelColor(0, 0).alpha(), 0); // transparent background
    QVERIFY(CProgressAnimation::RenderFrame(CProgressAnimation::FrameCount) == first);
    for (int frame = 1; frame < CProgressAnimation::FrameCount; ++frame)
        QVERIFY2(CProgressAnimation::RenderFrame(frame) !=
                     CProgressAnimation::RenderFrame(frame - 1),
                 qPrintable(QStringLiteral("frame %1 repeats its predecessor").arg(frame)));
}

void TestDialogBar::animationPlaysAndStops() {
    IniFile file;
    Host host;
    QVERIFY(host.Show());
    CProgressAnimation* animation = host.bar->GetAnimation();
    QCOMPARE(animation->objectName(), QStringLiteral("1030"));
    QCOMPARE(animation->CurrentFrame(), 0);
    QVERIFY(!animation->IsPlaying());

    int idleCalls = 0;
    connect(host.bar, &CPXDialogBar::idleRequested, this, [&idleCalls] { ++idleCalls; });
    QSignalSpy idleSpy(host.bar, &CPXDialogBar::idleRequested);
    QSignalSpy frames(animation, &CProgressAnimation::frameChanged);
    host.bar->PlayAnimation(true);
    QCOMPARE(idleCalls, 1);
    QCOMPARE(idleSpy.count(), 1);
    QVERIFY(animation->IsPlaying());
    QTRY_VERIFY(animation->CurrentFrame() >= 2);
    QCOMPARE(frames.value(0).value(0).toInt(), 1); // frames advance one at a time

    host.bar->PlayAnimation(false);
    QVERIFY(!animation->IsPlaying());
    QCOMPARE(animation->CurrentFrame(), 0);
    QCOMPARE(idleCalls, 1);
}

QTEST_MAIN(TestDialogBar)
#include "TestDialogBar.moc"
