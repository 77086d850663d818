#pragma once

#include "engine/insight/CandidateLookup.h"

#include <QWidget>

#include <string>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

/// The panel below the result lists that tells why the selected item is listed: one row per
/// file of its name on the other side (folder, size, modified, and the outcome of each of the
/// run's criteria), the one that made it match marked; in the name order of the files' paths
/// until a header click sorts by another column. A grip along its top edge changes its
/// height. User interface thread only.
class CCandidatePanel : public QWidget {
    Q_OBJECT

public:
    /// Column numbers of the candidate table.
    enum Column : int {
        ColVerdict,
        ColFolder,
        ColSize,
        ColModified,
        ColDate,
        ColSizeOutcome,
        ColContent,
        ColCount
    };

    /// An empty panel.
    explicit CCandidatePanel(QWidget* parent = nullptr);

    /// Shows the candidates of one entry; `entryPath` names it in the title.
    void ShowInspection(const Inspection& inspection, const RunSnapshot& snapshot,
                        const std::string& entryPath);
    /// Shows only a line of text (nothing to inspect), with no rows.
    void ShowMessage(const QString& text);

    /// The title line.
    QString Title() const;
    /// The candidate table.
    QTreeWidget* Table() const { return m_pTable; }
    /// The row, in the table's current order, marked as the one that decided, or -1.
    int DecidingRow() const;
    /// Height of the grip along the top edge, pixels.
    static constexpr int kGripHeight = 5;

Q_SIGNALS:
    /// A candidate row was double-clicked: the entry's side (kLeftSide, kRightSide) and its
    /// full folder (root + folder) and name, as the lists hold them.
    void candidateActivated(int side, const std::string& fullFolder, const std::string& name);
    /// The grip was dragged: the height the panel asks for now.
    void heightRequested(int height);

protected:
    /// Starts a drag on the grip.
    void mousePressEvent(QMouseEvent* event) override;
    /// Drags the grip.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Ends a drag.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnItemDoubleClicked(QTreeWidgetItem* item);

    QLabel* m_pTitle = nullptr;
    QTreeWidget* m_pTable = nullptr;
    int m_nDragStartY = -1;     // global y where a grip drag began, -1 when none
    int m_nDragStartHeight = 0; // the panel's height then
};

/// The panel's texts for one outcome, plain so that they can be checked on their own.
QString DateOutcomeText(DateOutcome outcome);
/// "совпадает", "больше", "меньше", or the dash when not asked.
QString SizeOutcomeText(SizeOutcome outcome);
/// "совпадает", "различается", "не прочитано: WHY", "не сравнивалось", or the dash.
QString ContentOutcomeText(const Candidate& candidate);
