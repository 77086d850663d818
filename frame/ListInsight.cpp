#include "ListInsight.h"

#include "engine/NameOrder.h"
#include "lists/CandidatePanel.h"
#include "lists/FileListView.h"
#include "lists/FolderCoverageView.h"
#include "lists/ItemTexts.h"
#include "panel/PXDialogBar.h"
#include "res/InsightStrings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>

namespace {

// A selection change is inspected once the selection has been quiet this long, so that moving
// through a list compares no content on the way.
constexpr int kRefreshDelayMs = 60;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

CListInsight::CListInsight(CPXDialogBar* bar, QWidget* window)
    : m_pBar(bar), m_pWindow(window) {
    m_pPanel = new CCandidatePanel(bar);
    bar->SetBottomPanel(m_pPanel);
    m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesAfterRun));
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CListInsight::RefreshPanel);
    for (int column = 0; column < 2; ++column) {
        CFileListView* list = bar->GetListPane(column);
        connect(list, &CFileListView::selectionChangedSignal, this,
                [this, column] { OnSelectionChanged(column); });
        connect(list, &CFileListView::allItemsDeleted, this, &CListInsight::OnListsCleared);
    }
    connect(m_pPanel, &CCandidatePanel::candidateActivated, this, &CListInsight::SelectInList);
    connect(m_pPanel, &CCandidatePanel::heightRequested, bar, &CPXDialogBar::SetBottomPanelHeight);
}

CListInsight::~CListInsight() = default;

void CListInsight::OnRunEnded(RunOutcome outcome) {
    m_snapshot = std::move(outcome.snapshot);
    m_pInspector.reset();
    m_folders.clear();
    if (m_snapshot) {
        m_pInspector = std::make_unique<CCandidateInspector>(m_snapshot);
        CFolderCoverage coverage(*m_snapshot);
        const CFileListView* left = m_pBar->GetListPane(0);
        for (int row = 0; row < left->GetItemCount(); ++row)
            coverage.AddLeftResult(left->RecordAt(row), true);
        coverage.AddUnread(outcome.unread);
        m_folders = coverage.Folders();
    }
    if (m_pFolderView) {
        m_pFolderView->SetFolders(m_folders, m_snapshot ? m_snapshot->checkRoot : std::string());
        m_pFolderView->SetWholeListEnabled(false);
    }
    RefreshPanel();
}

bool CListInsight::IsPanelWanted() const {
    return m_pBar->IsBottomPanelWanted();
}

void CListInsight::TogglePanel() {
    m_pBar->SetBottomPanelWanted(!m_pBar->IsBottomPanelWanted());
    if (m_pBar->IsBottomPanelWanted())
        RefreshPanel();
}

void CListInsight::OnSelectionChanged(int column) {
    m_nLastColumn = column;
    if (!m_pPanel->isHidden())
        m_refreshTimer.start();
}

void CListInsight::RefreshPanelNow() {
    m_refreshTimer.stop();
    RefreshPanel();
}

void CListInsight::RefreshPanel() {
    if (!m_pInspector) {
        m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesAfterRun));
        return;
    }
    const CFileListView* list = m_pBar->GetListPane(m_nLastColumn);
    const std::vector<int> rows = list->SelectedRows();
    if (rows.size() != 1) {
        m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesSelectOne));
        return;
    }
    const FileRecord& record = list->RecordAt(rows.front());
    const int side = m_nLastColumn == 0 ? kLeftSide : kRightSide;
    const std::string& root = side == kLeftSide ? m_snapshot->checkRoot : m_snapshot->searchRoot;
    std::string folder;
    Inspection inspection;
    inspection.side = side;
    // Content is compared now, for this entry's candidates only.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (CCandidateInspector::RelativeFolder(root, record.folder, folder))
        inspection = m_pInspector->Inspect(side, folder, record.name);
    m_pPanel->ShowInspection(inspection, *m_snapshot, JoinItemPath(record.folder, record.name));
    QApplication::restoreOverrideCursor();
}

void CListInsight::OnListsCleared() {
    if (m_bOwnChange)
        return;
    // A new run or Reset: what was known belongs to the old results.
    m_snapshot.reset();
    m_pInspector.reset();
    m_folders.clear();
    m_hiddenLeft.clear();
    m_bFiltered = false;
    m_strFilter.clear();
    if (m_pFolderView) {
        m_pFolderView->SetFolders({}, std::string());
        m_pFolderView->SetWholeListEnabled(false);
        m_pFolderView->hide();
    }
    m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesAfterRun));
}

// Double-click on a candidate: select it in its list when it is listed there.
void CListInsight::SelectInList(int side, const std::string& fullFolder, const std::string& name) {
    CFileListView* list = m_pBar->GetListPane(side == kLeftSide ? 0 : 1);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const FileRecord& r = list->RecordAt(row);
        if (r.name != name || r.folder != fullFolder)
            continue;
        const QModelIndex index = list->CurrentView()->model()->index(row, 0);
        list->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->CurrentView()->scrollTo(index);
        list->CurrentView()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QApplication::beep(); // not listed: the run did not report it, or the left list is filtered
}

void CListInsight::ShowFolderView() {
    if (!m_pFolderView) {
        m_pFolderView = new CFolderCoverageView(m_pWindow);
        connect(m_pFolderView, &CFolderCoverageView::folderActivated, this, &CListInsight::FilterLeftList);
        connect(m_pFolderView, &CFolderCoverageView::wholeListRequested, this, &CListInsight::ShowWholeLeftList);
        m_pFolderView->SetFolders(m_folders, m_snapshot ? m_snapshot->checkRoot : std::string());
    }
    m_pFolderView->SetWholeListEnabled(m_bFiltered);
    m_pFolderView->show();
    m_pFolderView->raise();
    m_pFolderView->activateWindow();
}

// Every left item, also those hidden by a filter: the hidden ones and the list's own items
// (which follow renames and deletions made meanwhile), in the name order.
std::vector<FileRecord> CListInsight::WholeLeftRecords() const {
    const CFileListView* left = m_pBar->GetListPane(0);
    std::vector<FileRecord> all = m_hiddenLeft;
    all.reserve(all.size() + static_cast<std::size_t>(left->GetItemCount()));
    for (int row = 0; row < left->GetItemCount(); ++row)
        all.push_back(left->RecordAt(row));
    if (!m_bFiltered)
        return all;
    std::stable_sort(all.begin(), all.end(), [](const FileRecord& a, const FileRecord& b) {
        const int byName = CompareNames(a.name, b.name);
        return byName != 0 ? byName < 0 : CompareNames(a.folder, b.folder) < 0;
    });
    return all;
}

void CListInsight::ReplaceLeftItems(const std::vector<FileRecord>& records) {
    CFileListView* left = m_pBar->GetListPane(0);
    std::vector<const FileRecord*> pointers;
    pointers.reserve(records.size());
    for (const FileRecord& r : records)
        pointers.push_back(&r);
    m_bOwnChange = true;
    left->DeleteAllItems();
    left->AddFileRecords(pointers, std::string()); // the folders are already full
    m_bOwnChange = false;
}

void CListInsight::FilterLeftList(const std::string& folder) {
    if (!m_snapshot)
        return;
    std::vector<FileRecord> all = WholeLeftRecords();
    const std::string prefix = m_snapshot->checkRoot + folder;
    std::vector<FileRecord> shown;
    m_hiddenLeft.clear();
    for (FileRecord& r : all)
        (StartsWith(r.folder, prefix) ? shown : m_hiddenLeft).push_back(std::move(r));
    m_bFiltered = true;
    m_strFilter = folder;
    ReplaceLeftItems(shown);
    if (m_pFolderView)
        m_pFolderView->SetWholeListEnabled(true);
}

void CListInsight::ShowWholeLeftList() {
    if (!m_bFiltered)
        return;
    const std::vector<FileRecord> all = WholeLeftRecords();
    m_hiddenLeft.clear();
    m_bFiltered = false;
    m_strFilter.clear();
    ReplaceLeftItems(all);
    if (m_pFolderView)
        m_pFolderView->SetWholeListEnabled(false);
}
