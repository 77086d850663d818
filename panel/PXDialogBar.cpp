/*
 * Lays out a property sheet beside a column of buttons and an animation, with two result lists in
 * a splitter below them and an optional panel at the bottom. The constructor places the controls
 * from dialog units and records their right gaps; later resizes go through LayOut, which reuses
 * those gaps and ends in LayOutSplitter. The first layout of the lists uses the stored left width,
 * later ones keep the left list's share. Button clicks and Enter leave as commandRequested, and
 * SaveLayout writes the layout back to the profile.
 */
#include "panel/PXDialogBar.h"

#include "lists/FileListView.h"
#include "panel/DialogUnits.h"
#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"
#include "panel/PXPropertySheet.h"
#include "panel/ProgressAnimation.h"
#include "panel/RightEdgeLayout.h"
#include "res/CommandIds.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>

#include <algorithm>

namespace {

namespace Keys = Ini::Window;

// The bar's layout, in dialog units.
constexpr int kTemplateCx = 326;
constexpr int kTemplateCy = 203;
constexpr int kButtonX = 263;
constexpr int kButtonCx = 55;
constexpr int kButtonCy = 14;
constexpr QRect kAnimationDlu(262, 83, 55, 32);
// Least space between the sheet and the button column, in dialog units.
constexpr int kColumnClearance = 4;

// The id serves both as the button's object name and as the command it sends.
struct ButtonTemplate {
    int id;
    const char* text;
    int y; // dialog units
};

// An entry's index is also its index in m_pButtons, and LastEnabledButton searches from the end,
// so the order must stay top to bottom.
constexpr ButtonTemplate kButtons[4] = {
    {Cmd::Start, "&Начать", 18},
    {Cmd::Stop, "&Остановить", 35},
    {Cmd::Reset, "С&брос", 52},
    {Cmd::Compare, "&Сравнить", 69},
};

// Space between the lists and the panel below them.
constexpr int kBottomGap = 2;
// The splitter's id in the frame (the first pane's id).
constexpr int kSplitterId = 0xE900;

} // namespace

// Widths 300 and 100 give 0.75; two zeros, as before the first layout, give the fallback instead
// of dividing by zero.
double LeftShare(int c0, int c1, double fallback) {
    const double total = double(c0) + double(c1);
    return total > 0 ? double(c0) / total : fallback;
}

ColumnWidths SplitByShare(double share, int total) {
    // The casts truncate toward zero.
    const int left = int(total * share);
    // Both sides truncate, so a total of 401 at share 0.5 yields 200 and 200 before the minimums,
    // which may in turn push the sum above the total.
    const int right = int(total * (1.0 - share));
    return {std::max(left, kMinListWidth), std::max(right, kMinListWidth)};
}

int FitBottomPanelHeight(int wanted, int available) {
    if (available < kMinBottomPanelHeight + kMinListsHeight)
        return 0;
    // The check above guarantees that the lower bound does not exceed the upper one, which
    // std::clamp requires; 0 is the answer for "no room".
    return std::clamp(wanted, kMinBottomPanelHeight, available - kMinListsHeight);
}

CPXDialogBar::CPXDialogBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("112"));
    const DialogUnits du(font());
    m_nDefaultWidth = du.X(kTemplateCx);
    m_nDefaultHeight = du.Y(kTemplateCy);
    // Qt holds back the resize event of a widget that is not yet shown, so LayOut does not run
    // here before the controls exist.
    resize(m_nDefaultWidth, m_nDefaultHeight);

    // Creation order is the Tab order: sheet, buttons, then the lists.
    m_pSheet = new CPXPropertySheet(this);
    m_pSheet->move(m_rcSheetMargins.left(), m_rcSheetMargins.top());
    CreateButtons(du);
    CreateAnimation(du);
    CreateSplitter();
    // Must come before MeasureGaps: the recorded gaps have to describe the column after it was
    // shifted and the bar widened.
    KeepColumnClearOfSheet();
    MeasureGaps();
    RestoreListWidths();
    // Last, so that the pages find the main window (their title) through their parents.
    m_pSheet->InitPages();
}

CPXDialogBar::~CPXDialogBar() = default;

void CPXDialogBar::CreateButtons(const DialogUnits& du) {
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kButtons[i].text), this);
        button->setObjectName(QString::number(kButtons[i].id));
        button->setAutoDefault(false);
        button->setGeometry(du.Rect(kButtonX, kButtons[i].y, kButtonCx, kButtonCy));
        // Routes the button's keys through eventFilter, which handles Enter and the Tab into the
        // lists.
        button->installEventFilter(this);
        const int id = kButtons[i].id;
        connect(button, &QPushButton::clicked, this, [this, id] { Q_EMIT commandRequested(id); });
        m_pButtons[i] = button;
    }
}

void CPXDialogBar::CreateAnimation(const DialogUnits& du) {
    m_pAnimation = new CProgressAnimation(this);
    m_pAnimation->setObjectName(QString::number(Cmd::Animation));
    m_pAnimation->setGeometry(du.Rect(kAnimationDlu.x(), kAnimationDlu.y(), kAnimationDlu.width(),
                                      kAnimationDlu.height()));
}

void CPXDialogBar::CreateSplitter() {
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->setObjectName(QString::number(kSplitterId));
    m_pSplitter->setChildrenCollapsible(false);
    m_pSplitter->hide();
    auto* left = new CFileListView(m_pSplitter);
    auto* right = new CFileListView(m_pSplitter);
    left->setObjectName(QStringLiteral("leftList"));
    right->setObjectName(QStringLiteral("rightList"));
    for (CFileListView* list : {left, right}) {
        list->setMinimumWidth(kMinListWidth);
        // Adding left before right gives them indexes 0 and 1, which GetListPane and the saved
        // widths rely on.
        m_pSplitter->addWidget(list);
    }
    left->LoadColumnSettings(Ini::ResultList::kLeftSection);
    right->LoadColumnSettings(Ini::ResultList::kRightSection);
    // Focus goes from the left list to the right one and on to the sheet; HandleButtonKey supplies
    // the step from the buttons into the left list.
    left->SetNextFocusWidget(right);
    right->SetNextFocusWidget(m_pSheet);
}

void CPXDialogBar::RestoreListWidths() {
    // Only the left width shapes the first layout: the right list takes what is left.
    const int half = width() / 2;
    // The widths are just remembered here; LayOutSplitter applies the left one at its first
    // positive total. Half the bar, including any widening, stands in for a missing value.
    m_nIdealLeft = GetProfileInt(Keys::kSection, Keys::kLeftListWidth, half);
    m_nIdealRight = GetProfileInt(Keys::kSection, Keys::kRightListWidth, half);
}

void CPXDialogBar::KeepColumnClearOfSheet() {
    // With a wide font the sheet may reach the button column: widen the bar instead of
    // letting the sheet run under the buttons.
    const int clearance = DialogUnits(font()).X(kColumnClearance);
    // QRect::right() is the last pixel inside, hence the + 1. A sheet ending at pixel 409 with a
    // clearance of 7 and buttons at 400 gives 410 + 7 - 400 = 17 pixels to shift.
    const int overlap = m_pSheet->geometry().right() + 1 + clearance - m_pButtons[0]->x();
    if (overlap <= 0)
        return;
    for (QPushButton* button : m_pButtons)
        button->move(button->x() + overlap, button->y());
    m_pAnimation->move(m_pAnimation->x() + overlap, m_pAnimation->y());
    m_nDefaultWidth += overlap;
    resize(m_nDefaultWidth, height());
}

void CPXDialogBar::MeasureGaps() {
    // Measured once, while every control is at its template place.
    m_nGapButtons = GetRightGap(this, m_pButtons[0]);
    m_nGapSheet = GetRightGap(this, m_pSheet);
    m_nGapAnimation = GetRightGap(this, m_pAnimation);
}

CPXPropertySheet* CPXDialogBar::GetSheet() const {
    return m_pSheet;
}

CPXPageSelectFolder* CPXDialogBar::GetPageSelectFolder() const {
    return m_pSheet->GetPageSelectFolder();
}

CPXPageAdditional* CPXDialogBar::GetPageAdditional() const {
    return m_pSheet->GetPageAdditional();
}

QPushButton* CPXDialogBar::GetButton(int id) const {
    for (int i = 0; i < 4; ++i)
        if (kButtons[i].id == id)
            return m_pButtons[i];
    // An unknown id gives null, which SetButtonEnabled quietly ignores.
    return nullptr;
}

void CPXDialogBar::SetButtonEnabled(int id, bool enabled) {
    if (QPushButton* button = GetButton(id))
        button->setEnabled(enabled);
}

CProgressAnimation* CPXDialogBar::GetAnimation() const {
    return m_pAnimation;
}

CFileListView* CPXDialogBar::GetListPane(int column) const {
    if (column != 0 && column != 1)
        return nullptr;
    // The cast holds because CreateSplitter puts nothing but the two lists into the splitter.
    return static_cast<CFileListView*>(m_pSplitter->widget(column));
}

QSplitter* CPXDialogBar::GetSplitter() const {
    return m_pSplitter;
}

bool CPXDialogBar::IsSplitterVisible() const {
    // isHidden() reflects the splitter's own show or hide, so the answer is right even while the
    // bar itself is not on screen; isVisible() would be false then.
    return !m_pSplitter->isHidden();
}

// The panel must not be null. The bar becomes its parent, and the stored height and visibility
// replace the current ones.
void CPXDialogBar::SetBottomPanel(QWidget* panel) {
    m_pBottomPanel = panel;
    panel->setParent(this);
    const int storedHeight =
        GetProfileInt(Keys::kSection, Keys::kCandidatePanelHeight, m_nBottomHeight);
    m_nBottomHeight = std::max(kMinBottomPanelHeight, storedHeight);
    m_bBottomWanted = GetProfileInt(Keys::kSection, Keys::kCandidatePanel, 1) != 0;
    // Has to follow setParent, since changing the parent hides a widget.
    panel->setVisible(IsSplitterVisible() && m_bBottomWanted);
    LayOutSplitter(width(), height());
}

void CPXDialogBar::SetBottomPanelWanted(bool wanted) {
    m_bBottomWanted = wanted;
    if (m_pBottomPanel == nullptr)
        return;
    m_pBottomPanel->setVisible(IsSplitterVisible() && wanted);
    LayOutSplitter(width(), height());
}

void CPXDialogBar::SetBottomPanelHeight(int height) {
    // This is the wanted height. LayOutSplitter may show less in a small window without changing
    // it, so the panel grows back when there is room.
    m_nBottomHeight = std::max(kMinBottomPanelHeight, height);
    LayOutSplitter(width(), this->height());
}

int CPXDialogBar::GetBottomPanelExtra() const {
    // Goes by the wish rather than by visibility, so the result is the same while the lists are
    // hidden.
    return m_pBottomPanel != nullptr && m_bBottomWanted ? m_nBottomHeight + kBottomGap : 0;
}

void CPXDialogBar::ShowSplitter(bool show) {
    m_pSplitter->setVisible(show);
    if (m_pBottomPanel != nullptr)
        m_pBottomPanel->setVisible(show && m_bBottomWanted);
    // sizeHint depends on whether the splitter is shown, so a parent layout has to ask for it
    // again.
    updateGeometry();
    if (show)
        LayOutSplitter(width(), height());
}

int CPXDialogBar::GetRequiredHeight() const {
    if (IsSplitterVisible())
        return m_nDefaultHeight;
    // Without the lists, the sheet and its margins alone decide the height.
    return m_pSheet->height() + m_rcSheetMargins.top() + m_rcSheetMargins.bottom();
}

int CPXDialogBar::GetDefaultWidth() const {
    return m_nDefaultWidth;
}

int CPXDialogBar::GetDefaultHeight() const {
    return m_nDefaultHeight;
}

QSize CPXDialogBar::sizeHint() const {
    return QSize(m_nDefaultWidth, GetRequiredHeight());
}

QSize CPXDialogBar::minimumSizeHint() const {
    return sizeHint();
}

void CPXDialogBar::PlayAnimation(bool play) {
    if (!play) {
        m_pAnimation->Stop();
        return;
    }
    m_pAnimation->Play();
    // Emitted after Play; stopping returns earlier without the signal.
    Q_EMIT idleRequested();
}

void CPXDialogBar::SaveLayout() {
    // Until the first layout has applied the stored widths, the splitter's sizes are not the
    // user's, and saving them would overwrite the stored ones.
    if (m_bColumnsSized) {
        const QList<int> widths = m_pSplitter->sizes();
        WriteProfileInt(Keys::kSection, Keys::kLeftListWidth, widths.value(0));
        WriteProfileInt(Keys::kSection, Keys::kRightListWidth, widths.value(1));
    }
    GetListPane(0)->SaveColumnSettings(Ini::ResultList::kLeftSection);
    GetListPane(1)->SaveColumnSettings(Ini::ResultList::kRightSection);
    if (m_pBottomPanel != nullptr) {
        WriteProfileInt(Keys::kSection, Keys::kCandidatePanelHeight, m_nBottomHeight);
        WriteProfileInt(Keys::kSection, Keys::kCandidatePanel, m_bBottomWanted ? 1 : 0);
    }
}

void CPXDialogBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() <= 0)
        return;
    LayOut(event->size().width(), event->size().height());
}

void CPXDialogBar::LayOut(int cx, int cy) {
    for (QPushButton* button : m_pButtons)
        MoveKeepRight(this, button, cx, m_nGapButtons);
    MoveKeepRight(this, m_pAnimation, cx, m_nGapAnimation);
    StretchToRight(this, m_pSheet, cx, m_nGapSheet);
    // Takes the splitter's top from the sheet's height, so it runs after the sheet has been
    // placed.
    LayOutSplitter(cx, cy);
}

void CPXDialogBar::LayOutSplitter(int cx, int cy) {
    // The left list's share is taken before the splitter moves, so it survives the move.
    const QList<int> before = m_bSplitterPlaced ? m_pSplitter->sizes() : QList<int>{0, 0};
    // Before the first placement both sizes are 0, which leaves the previous share in force.
    m_dLastShare = LeftShare(before.value(0), before.value(1), m_dLastShare);
    if (IsSplitterVisible()) {
        const int y = m_rcSheetMargins.top() + m_pSheet->height() + m_rcSheetMargins.bottom() +
                      m_rcListMargins.top();
        const int x = m_rcListMargins.left();
        const int w = std::max(0, cx - m_rcListMargins.right() - x);
        int h = std::max(0, cy - m_rcListMargins.bottom() - y);
        if (m_pBottomPanel != nullptr && !m_pBottomPanel->isHidden()) {
            // The panel below takes its height from the lists' room, never all of it.
            const int panel = FitBottomPanelHeight(m_nBottomHeight, h - kBottomGap);
            if (panel > 0) {
                // With h at 500 and a fitted panel of 150, the lists keep 348 and the panel spans
                // y + 350 to y + 500.
                h -= panel + kBottomGap;
                m_pBottomPanel->setGeometry(x, y + h + kBottomGap, w, panel);
            } else {
                // The panel is squeezed to nothing rather than hidden, so isHidden() stays false
                // and the next layout with enough room brings it back.
                m_pBottomPanel->setGeometry(x, y + h, w, 0);
            }
        }
        m_pSplitter->setGeometry(x, y, w, h);
        m_bSplitterPlaced = true;
    }
    // A total of 0 also leaves m_bColumnsSized unset, so the stored widths still wait for a usable
    // layout.
    const int total = ListsTotalWidth();
    if (total <= 0)
        return;
    if (!m_bColumnsSized) {
        // First positive layout: the widths restored from the INI file apply as they are.
        m_bColumnsSized = true;
        ApplyWidths(m_nIdealLeft, total);
        return;
    }
    // Sizes of 300 and 100 before a move to a total of 800 make the left list 600, if the minimums
    // allow; ApplyWidths works out the right one itself.
    ApplyWidths(SplitByShare(m_dLastShare, total).left, total);
}

int CPXDialogBar::ListsTotalWidth() const {
    if (!m_bSplitterPlaced)
        return 0;
    // What the two lists share once the splitter has laid itself out: all but the handle
    // between them (the splitter sizes its handles by their size hints).
    const QSplitterHandle* handle = m_pSplitter->handle(1);
    const int handleWidth = handle && !handle->isHidden() ? handle->sizeHint().width() : 0;
    // A splitter 806 pixels wide with a 6-pixel handle leaves 800 for the lists.
    return m_pSplitter->contentsRect().width() - handleWidth;
}

// The inner std::max keeps the clamp range valid when the total is below two minimum widths; the
// left list then gets its minimum and the right one the rest, down to 0.
void CPXDialogBar::ApplyWidths(int left, int total) {
    // The right list, the last one, takes whatever the left one leaves.
    const int leftWidth =
        std::clamp(left, kMinListWidth, std::max(kMinListWidth, total - kMinListWidth));
    m_pSplitter->setSizes({leftWidth, std::max(0, total - leftWidth)});
}

int CPXDialogBar::LastEnabledButton() const {
    for (int i = 3; i >= 0; --i)
        if (m_pButtons[i]->isEnabled())
            return i;
    // Matches no button index, so Tab keeps its usual course.
    return -1;
}

bool CPXDialogBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 4; ++i)
            if (watched == m_pButtons[i] && HandleButtonKey(i, static_cast<QKeyEvent*>(event)))
                return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CPXDialogBar::HandleButtonKey(int index, const QKeyEvent* key) {
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
        // Tab leaves for the lists just from the last enabled button: if Start alone is enabled,
        // that is Start. From the others, or with the lists hidden, Qt moves the focus as usual.
        if (!IsSplitterVisible() || index != LastEnabledButton())
            return false;
        GetListPane(0)->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Q_EMIT commandRequested(kButtons[index].id);
        return true;
    }
    return false;
}
