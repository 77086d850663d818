#include "PXMainFrame.h"

#include "CompareTool.h"
#include "KeyIndicators.h"
#include "ListInsight.h"
#include "ResultEvent.h"
#include "lists/FileListView.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"
#include "panel/PXPropertySheet.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include "frame/ContentProgressPane.h"
#include <QCloseEvent>
#include <QCoreApplication>

#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

namespace Keys = Ini::Window;
constexpr int kShowNormal = 1; // placement show states as the settings file keeps them
constexpr int kShowMaximized = 3;

} // namespace

CPXMainFrame::CPXMainFrame()
    : QMainWindow(nullptr),
      // Worker thread: one event per batch of results; postEvent is safe from any thread.
      m_run(m_engine, [this] { QCoreApplication::postEvent(this, new CResultEvent); }) {
    setObjectName(QStringLiteral("CPXMainFrame"));
    setWindowTitle(QString::fromUtf8(Str::FrameTitle));
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &CPXMainFrame::ProcessNextResult);
    m_countTextTimer.setSingleShot(true);
    connect(&m_countTextTimer, &QTimer::timeout, this, [this] {
        SetStatusText(std::string());
        m_countTextClock.start();
    });

    CreateMenus();
    CreateAccelerators();
    CreateStatusBar();
    m_wndDialogBar = new CPXDialogBar(this);
    setCentralWidget(m_wndDialogBar);
    connect(m_wndDialogBar, &CPXDialogBar::commandRequested, this, &CPXMainFrame::OnCommand);
    // Directly connected: the idle pass runs inside PlayAnimation, as the bar's caller expects.
    connect(m_wndDialogBar, &CPXDialogBar::idleRequested, this, &CPXMainFrame::ProcessNextResult);
    connect(FolderPage(), &CPXPageSelectFolder::startRequested, this,
            [this] { OnCommand(Cmd::Start); });
    connect(OptionsPage(), &CPXPageAdditional::startRequested, this,
            [this] { OnCommand(Cmd::Start); });
    for (int column = 0; column < 2; ++column) {
        connect(ListPane(column), &CFileListView::selectionChangedSignal, this,
                &CPXMainFrame::UpdateCommandUI);
    }
    m_pInsight = std::make_unique<CListInsight>(m_wndDialogBar, this);
    m_engine.SetKeepSnapshot(true); // a completed run's candidates and folder counts

    // The window's limits are set by ApplyTrackingSizes alone: the layout's own would resize a
    // maximized window when the status bar appears.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    ApplyTrackingSizes();
    resize(ClientMinWidth(), ClientMinHeight());
    RestoreWindowState();
    m_strCompareRun = ReadCompareRunValue();
    CompareCommand compare = CompareCommandNow(m_strCompareRun);
    m_strCompareTool = std::move(compare.program);
    m_vecCompareWords = std::move(compare.words);
    UpdateCommandUI();
}

CPXMainFrame::~CPXMainFrame() {
    StopAndWait();
}

void CPXMainFrame::CreateStatusBar() {
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setSizeGripEnabled(true);
    m_pMessagePane = new QLabel(m_wndStatusBar);
    m_pMessagePane->setTextFormat(Qt::PlainText);
    m_pMessagePane->setMinimumWidth(1);
    m_pMessagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_wndStatusBar->addWidget(m_pMessagePane, 1);
    m_pContentProgress = new CContentProgressPane(m_wndStatusBar, m_engine);
    // The run's counts stay here while menus write their prompts and the idle text into the
    // message pane: the pane would otherwise lose what the run could not read.
    m_pRunCountsPane = new QLabel(m_wndStatusBar);
    m_pRunCountsPane->setObjectName(QStringLiteral("runCountsPane"));
    m_pRunCountsPane->setTextFormat(Qt::PlainText);
    m_pRunCountsPane->setFrameShape(QFrame::StyledPanel);
    m_pRunCountsPane->setFrameShadow(QFrame::Sunken);
    m_wndStatusBar->addPermanentWidget(m_pRunCountsPane);
    m_pRunCountsPane->hide();
    m_pIndicators = new CKeyIndicators(m_wndStatusBar);
    setStatusBar(m_wndStatusBar);
    m_wndStatusBar->hide();
}

CPXPageSelectFolder* CPXMainFrame::FolderPage() const {
    return m_wndDialogBar->GetPageSelectFolder();
}

CPXPageAdditional* CPXMainFrame::OptionsPage() const {
    return m_wndDialogBar->GetPageAdditional();
}

CFileListView* CPXMainFrame::ListPane(int column) const {
    return m_wndDialogBar->GetListPane(column);
}

// --- Placement -----------------------------------------------------------------------------

// The rectangle kept under "Window" is the window's normal client rectangle in screen
// coordinates (right and bottom exclusive), so that it round-trips whatever the window manager
// adds around it.
void CPXMainFrame::RestoreWindowState() {
    const QRect current = geometry();
    const int left = GetProfileInt(Keys::kSection, Keys::kLeft, current.left());
    const int top = GetProfileInt(Keys::kSection, Keys::kTop, current.top());
    const int right = GetProfileInt(Keys::kSection, Keys::kRight, current.left() + current.width());
    const int bottom =
        GetProfileInt(Keys::kSection, Keys::kBottom, current.top() + current.height());
    const QRect saved(left, top, right - left, bottom - top);
    // Only a saved rectangle moves the window; otherwise the window manager places it.
    if (saved != current && saved.width() > 0 && saved.height() > 0) {
        setGeometry(saved);
        m_rcNormal = geometry();
    }
    const int state =
        GetProfileInt(Keys::kSection, Keys::kState, isMaximized() ? kShowMaximized : kShowNormal);
    if (state == kShowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CPXMainFrame::SaveWindowState() {
    ProfileWriteBatch batch; // placement, splitter and columns go to disk together
    QRect normal = geometry();
    if (IsSizedByWindowManager() || isMinimized())
        normal = m_rcNormal.isValid()         ? m_rcNormal
                 : normalGeometry().isValid() ? normalGeometry()
                                              : geometry();
    WriteProfileInt(Keys::kSection, Keys::kLeft, normal.left());
    WriteProfileInt(Keys::kSection, Keys::kTop, normal.top());
    WriteProfileInt(Keys::kSection, Keys::kRight, normal.left() + normal.width());
    WriteProfileInt(Keys::kSection, Keys::kBottom, normal.top() + normal.height());
    // A minimized window comes back restored, even one that was maximized before.
    const bool maximized = isMaximized() && !isMinimized();
    WriteProfileInt(Keys::kSection, Keys::kState, maximized ? kShowMaximized : kShowNormal);
    m_wndDialogBar->SaveLayout();
}

// --- Sizes ---------------------------------------------------------------------------------

QSize CPXMainFrame::FrameExtra() const {
    return frameGeometry().size() - geometry().size();
}

int CPXMainFrame::ClientMinWidth() const {
    return m_wndDialogBar->GetDefaultWidth();
}

int CPXMainFrame::ClientMinHeight() const {
    int height = m_wndDialogBar->GetRequiredHeight();
    if (menuBar() != nullptr)
        height += menuBar()->sizeHint().height();
    if (!m_wndStatusBar->isHidden())
        height += m_wndStatusBar->sizeHint().height();
    return height;
}

int CPXMainFrame::GetMinTrackWidth() const {
    return ClientMinWidth() + FrameExtra().width();
}

int CPXMainFrame::GetMinTrackHeight() const {
    return ClientMinHeight() + FrameExtra().height();
}

// Collapsed, the window keeps the panel's height and can only be made wider; expanded, it can
// grow taller than its minimum. A maximized or full-screen window gets no height limits: the
// window manager sizes it, possibly later than we look, and a limit its current height breaks
// would make Qt resize it, which ends the maximized state and loses its normal rectangle. The
// limits come back when it returns to normal (changeEvent).
void CPXMainFrame::ApplyTrackingSizes() {
    const bool managed = IsSizedByWindowManager();
    const int minHeight = managed ? 0 : ClientMinHeight();
    const bool fixedHeight = m_wndStatusBar->isHidden() && !managed;
    if (!fixedHeight)
        setMaximumHeight(QWIDGETSIZE_MAX);
    setMinimumSize(ClientMinWidth(), minHeight);
    if (fixedHeight)
        setMaximumHeight(minHeight);
}

void CPXMainFrame::AdjustHeight(bool bExpanded) {
    ApplyTrackingSizes();
    // A maximized window gets its height from the window manager once the limits allow it:
    // resizing it would end the maximized state and overwrite the normal rectangle it returns to.
    if (IsSizedByWindowManager())
        return;
    int height = ClientMinHeight();
    if (bExpanded)
        height += m_wndDialogBar
                      ->GetBottomPanelExtra(); // the candidate panel takes no room from the lists'
    resize(width(), height);
}

bool CPXMainFrame::IsSizedByWindowManager() const {
    return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

// Qt forgets the normal rectangle of a maximized window that is resized, also by its own layout
// when the status bar appears before the window manager has given the window its full height;
// the window keeps its own copy for the settings.
void CPXMainFrame::NoteNormalRect() {
    const Qt::WindowStates special =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (isVisible() && (windowState() & special) == 0)
        m_rcNormal = geometry();
}

void CPXMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    NoteNormalRect();
}

void CPXMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    NoteNormalRect();
}

// --- Focus, closing, events ----------------------------------------------------------------

void CPXMainFrame::OnSetFocus() {
    QWidget* focus = focusWidget();
    if (focus != nullptr && focus->isVisible() && focus->isEnabled())
        return;
    if (m_wndDialogBar->IsSplitterVisible())
        ListPane(0)->setFocus(Qt::OtherFocusReason);
    else if (QPushButton* start = m_wndDialogBar->GetButton(Cmd::Start))
        start->setFocus(Qt::OtherFocusReason);
}

void CPXMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnSetFocus();
    if (event->type() == QEvent::WindowStateChange && m_wndDialogBar != nullptr) {
        if (IsSizedByWindowManager() && normalGeometry().isValid())
            m_rcNormal = normalGeometry();
        ApplyTrackingSizes();
        NoteNormalRect();
    }
}

void CPXMainFrame::closeEvent(QCloseEvent* event) {
    SaveWindowState();
    event->accept();
}

void CPXMainFrame::customEvent(QEvent* event) {
    if (event->type() != CResultEvent::kType) {
        QMainWindow::customEvent(event);
        return;
    }
    if (m_run.HasQueued())
        StartIdleTimer();
}

QString CPXMainFrame::GetStatusText() const {
    return m_pMessagePane->text();
}

QString CPXMainFrame::GetRunCountsText() const {
    return m_pRunCountsPane->isHidden() ? QString() : m_pRunCountsPane->text();
}
