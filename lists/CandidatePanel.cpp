/*
 * Shows, for one entry of a comparison, the candidates on the other side with their outcomes, one
 * table row each. ShowInspection clears the table, sets the title and builds the rows from an
 * Inspection and the run's snapshot; ShowMessage leaves only a title. Rows carry raw values in
 * item roles, which DecidingRow, the double click and sorting by folder, size or time read instead
 * of the displayed text. A double click leaves as candidateActivated and a drag of the strip above
 * the title as heightRequested; acting on either is left to the receiver.
 */
#include "CandidatePanel.h"

#include "ItemTexts.h"
#include "UnreadReasonText.h"

#include "engine/NameOrder.h"
#include "engine/insight/CandidateVerdict.h"
#include "res/InsightStrings.h"
#include "res/Strings.h"
#include "shell/PathText.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Side, folder, name, path and the deciding mark are stored on ColVerdict, size and time on their
// own columns; a reader has to ask the same column. Names and paths stay bytes because a file name
// need not be valid text and could not always be restored from the label.
constexpr int kSideRole = Qt::UserRole;        // the candidate's side
constexpr int kFolderRole = Qt::UserRole + 1;  // its full folder, as bytes
constexpr int kNameRole = Qt::UserRole + 2;    // its name, as bytes
constexpr int kPathRole = Qt::UserRole + 3;    // its full path, as bytes
constexpr int kSizeRole = Qt::UserRole + 4;    // its size in bytes
constexpr int kTimeRole = Qt::UserRole + 5;    // its modification time, seconds
constexpr int kDecidesRole = Qt::UserRole + 6; // true on the row that made the entry match

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromBytes(const QVariant& value) {
    return value.toByteArray().toStdString();
}

int ComparePaths(const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
    // The arrays stay in locals because the string views passed to CompareNames point into them.
    const QByteArray left = a.data(CCandidatePanel::ColVerdict, kPathRole).toByteArray();
    const QByteArray right = b.data(CCandidatePanel::ColVerdict, kPathRole).toByteArray();
    return CompareNames(std::string_view(left.constData(), std::size_t(left.size())),
                        std::string_view(right.constData(), std::size_t(right.size())));
}

// A candidate row: the folder column sorts in the name order of the whole paths, size and
// modified by their values, the outcomes by their texts; rows that tie keep the path order.
class CCandidateItem : public QTreeWidgetItem {
public:
    bool operator<(const QTreeWidgetItem& other) const override {
        // An item outside a table has no sort column and is compared as if by column 0.
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        const int byPath = ComparePaths(*this, other);
        int order = 0;
        // Size and time compare as numbers: 9 comes before 10, while as text 10 would come first.
        if (column == CCandidatePanel::ColSize) {
            const qulonglong a = data(column, kSizeRole).toULongLong();
            const qulonglong b = other.data(column, kSizeRole).toULongLong();
            order = a < b ? -1 : a > b ? 1 : 0;
        } else if (column == CCandidatePanel::ColModified) {
            const qlonglong a = data(column, kTimeRole).toLongLong();
            const qlonglong b = other.data(column, kTimeRole).toLongLong();
            order = a < b ? -1 : a > b ? 1 : 0;
        } else if (column != CCandidatePanel::ColFolder) {
            order = text(column).compare(other.text(column));
        }
        // ColFolder leaves order at 0 and so is decided by the path, as are ties in the other
        // columns.
        return order != 0 ? order < 0 : byPath < 0;
    }
};

// There is no default label, so a compiler can point out a verdict added later without a text.
const char* VerdictText(CandidateVerdict verdict) {
    switch (verdict) {
    case CandidateVerdict::RenamedCopy:
        return Str::VerdictRenamed;
    case CandidateVerdict::Decides:
        return Str::VerdictDecides;
    case CandidateVerdict::Passes:
        return Str::VerdictPasses;
    case CandidateVerdict::KindDiffers:
        return Str::VerdictKind;
    case CandidateVerdict::SameFile:
        return Str::VerdictSameFile;
    case CandidateVerdict::FolderUnread:
        return Str::VerdictFolderUnread;
    case CandidateVerdict::Fails:
        break;
    }
    return Str::VerdictFails;
}

} // namespace

QString DateOutcomeText(DateOutcome outcome) {
    switch (outcome) {
    case DateOutcome::Equal:
        return Utf8(Str::OutcomeEqual);
    case DateOutcome::Newer:
        return Utf8(Str::OutcomeNewer);
    case DateOutcome::Older:
        return Utf8(Str::OutcomeOlder);
    case DateOutcome::NotAsked:
        break;
    }
    return Utf8(Str::OutcomeNotAsked);
}

QString SizeOutcomeText(SizeOutcome outcome) {
    switch (outcome) {
    case SizeOutcome::Equal:
        return Utf8(Str::OutcomeEqual);
    case SizeOutcome::Larger:
        return Utf8(Str::OutcomeLarger);
    case SizeOutcome::Smaller:
        return Utf8(Str::OutcomeSmaller);
    case SizeOutcome::NotAsked:
        break;
    }
    return Utf8(Str::OutcomeNotAsked);
}

// Takes the whole candidate, not just its outcome, because NotRead also needs notReadError. The
// reason is joined on without a separator, so OutcomeNotRead has to end in one.
QString ContentOutcomeText(const Candidate& candidate) {
    switch (candidate.content) {
    case ContentOutcome::Equal:
        return Utf8(Str::OutcomeEqual);
    case ContentOutcome::Different:
        return Utf8(Str::OutcomeDifferent);
    case ContentOutcome::NotCompared:
        return Utf8(Str::OutcomeNotCompared);
    case ContentOutcome::NotRead: {
        // The run's reason for the same file, in the window's words.
        return Utf8(Str::OutcomeNotRead) +
               QString::fromStdString(UnreadReasonText(candidate.notReadError));
    }
    case ContentOutcome::NotAsked:
        break;
    }
    return Utf8(Str::OutcomeNotAsked);
}

CCandidatePanel::CCandidatePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("candidatePanel"));
    auto* layout = new QVBoxLayout(this);
    // The top margin keeps a strip of kGripHeight free of children, so presses there reach the
    // panel's own mouse handlers.
    layout->setContentsMargins(0, kGripHeight, 0, 0);
    layout->setSpacing(2);
    m_pTitle = new QLabel(this);
    // The title includes file paths; as plain text, a name that looks like HTML is shown as it is.
    m_pTitle->setTextFormat(Qt::PlainText);
    m_pTitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pTitle);
    m_pTable = new QTreeWidget(this);
    m_pTable->setRootIsDecorated(false);
    m_pTable->setUniformRowHeights(true);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setColumnCount(ColCount);
    // The labels must stand in the order of the Col constants, which index the cells in
    // ShowInspection.
    m_pTable->setHeaderLabels({Utf8(Str::ColumnVerdict), Utf8(Str::ColumnFolder),
                               Utf8(Str::ColumnSize), Utf8(Str::ColumnModified),
                               Utf8(Str::ColumnByDate), Utf8(Str::ColumnBySize),
                               Utf8(Str::ColumnByContent)});
    m_pTable->header()->setStretchLastSection(true);
    // In the name order of the paths at first; a header click sorts by its column.
    m_pTable->setSortingEnabled(true);
    m_pTable->sortByColumn(ColFolder, Qt::AscendingOrder);
    layout->addWidget(m_pTable, 1);
    connect(m_pTable, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnItemDoubleClicked(item); });
    setCursor(Qt::SizeVerCursor); // the grip; the children keep their own cursors
    m_pTitle->setCursor(Qt::ArrowCursor);
    m_pTable->setCursor(Qt::ArrowCursor);
}

void CCandidatePanel::ShowInspection(const Inspection& inspection, const RunSnapshot& snapshot,
                                     const std::string& entryPath) {
    // Cleared before the early returns, so a title without candidates never stands over the rows
    // of an earlier entry.
    m_pTable->clear();
    if (!inspection.found) {
        m_pTitle->setText(Utf8(Str::CandidatesGone) + PathToText(entryPath));
        return;
    }
    if (inspection.candidates.empty()) {
        m_pTitle->setText(Utf8(Str::CandidatesNone) + PathToText(entryPath));
        return;
    }
    m_pTitle->setText(Utf8(Str::CandidatesOf) + PathToText(entryPath));
    // Candidates lie on the side opposite the entry, so a left entry takes searchRoot and a right
    // entry checkRoot.
    const int otherSide = inspection.side == kLeftSide ? kRightSide : kLeftSide;
    const std::string& root = otherSide == kLeftSide ? snapshot.checkRoot : snapshot.searchRoot;
    QList<QTreeWidgetItem*> rows;
    for (std::size_t i = 0; i < inspection.candidates.size(); ++i) {
        const Candidate& c = inspection.candidates[i];
        // Compared as int, so a negative deciding index marks no row.
        const bool decides = static_cast<int>(i) == inspection.deciding;
        const char* verdict = VerdictText(VerdictOf(inspection, i));
        // The parts are joined without adding a slash, so they must bring their own: /data/ + sub/
        // + a.txt gives /data/sub/a.txt.
        const std::string folder = root + c.record->folder;
        auto* item = new CCandidateItem;
        item->setText(ColVerdict, Utf8(verdict));
        // A renamed copy has a name of its own: the column shows its whole path.
        item->setText(ColFolder, PathToText(c.renamedCopy ? folder + c.record->name : folder));
        item->setText(ColSize, QString::fromStdString(
                                   FormatSizeText(c.record->size, c.record->isFolder != 0)));
        item->setText(ColModified,
                      QString::fromLocal8Bit(FormatModifiedText(c.record->modified).c_str()));
        item->setText(ColDate, DateOutcomeText(c.date));
        item->setText(ColSizeOutcome, SizeOutcomeText(c.size));
        item->setText(ColContent, ContentOutcomeText(c));
        if (c.content == ContentOutcome::NotRead && !c.notReadPath.empty())
            item->setToolTip(ColContent, PathToText(c.notReadPath));
        item->setData(ColVerdict, kSideRole, otherSide);
        item->setData(ColVerdict, kFolderRole, Bytes(folder));
        item->setData(ColVerdict, kNameRole, Bytes(c.record->name));
        item->setData(ColVerdict, kPathRole, Bytes(folder + c.record->name));
        item->setData(ColSize, kSizeRole, qulonglong(c.record->size));
        item->setData(ColModified, kTimeRole, qlonglong(c.record->modified));
        // Kept on the row itself because sorting changes row numbers; DecidingRow searches for it.
        item->setData(ColVerdict, kDecidesRole, decides);
        if (decides) {
            QFont bold = item->font(ColVerdict);
            bold.setBold(true);
            for (int col = 0; col < ColCount; ++col)
                item->setFont(col, bold);
        }
        rows.push_back(item);
    }
    // Added together once texts and roles are set, since the table sorts by them.
    m_pTable->addTopLevelItems(rows);
    // The last column is left out because it stretches. The bold font is already set here, so the
    // deciding row's wider text is measured too.
    for (int col = 0; col + 1 < ColCount; ++col)
        m_pTable->resizeColumnToContents(col);
}

void CCandidatePanel::ShowMessage(const QString& text) {
    m_pTable->clear();
    m_pTitle->setText(text);
}

// The result is a position in the present sort order, so it goes stale after a header click; it is
// -1 when nothing decides or the table is empty.
int CCandidatePanel::DecidingRow() const {
    for (int row = 0; row < m_pTable->topLevelItemCount(); ++row)
        if (m_pTable->topLevelItem(row)->data(ColVerdict, kDecidesRole).toBool())
            return row;
    return -1;
}

QString CCandidatePanel::Title() const {
    return m_pTitle->text();
}

void CCandidatePanel::OnItemDoubleClicked(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    // The data is read from ColVerdict whichever column was clicked.
    Q_EMIT candidateActivated(item->data(ColVerdict, kSideRole).toInt(),
                              FromBytes(item->data(ColVerdict, kFolderRole)),
                              FromBytes(item->data(ColVerdict, kNameRole)));
}

// Starts a drag on a left press in the strip. The start is kept in global coordinates, because the
// panel's own origin moves as its top edge is dragged.
void CCandidatePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < kGripHeight) {
        m_nDragStartY = static_cast<int>(event->globalPosition().y());
        m_nDragStartHeight = height();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Only asks for a height; no limits are applied here, and the value can fall below zero. Pressed
// at y 500 with height 200, a pointer at 470 requests 200 + 500 - 470 = 230.
void CCandidatePanel::mouseMoveEvent(QMouseEvent* event) {
    if (m_nDragStartY < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Dragging the top edge up makes the panel taller.
    Q_EMIT heightRequested(m_nDragStartHeight + m_nDragStartY -
                           static_cast<int>(event->globalPosition().y()));
    event->accept();
}

// Releasing any button ends the drag: -1 is what mouseMoveEvent takes as no drag.
void CCandidatePanel::mouseReleaseEvent(QMouseEvent* event) {
    m_nDragStartY = -1;
    QWidget::mouseReleaseEvent(event);
}
