#include "ListInsight.h"

#include "engine/NameOrder.h"
#include "lists/CandidatePanel.h"
#include "lists/FileListView.h"
#include "lists/FolderCoverageView.h"
#include "lists/ItemTexts.h"
#include "panel/PXDialogBar.h"
#include "res/InsightStrings.h"
#include "shell/PathText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <unordered_map>

namespace {

// A selection change is inspected once the selection has been quiet this long, so that moving
// through a list compares no content on the way.
constexpr int kRefreshDelayMs = 60;
// An inspection that takes longer than this says so in the panel.
constexpr int kBusyDelayMs = 200;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

CListInsight::CListInsight(CPXDialogBar* bar, QWidget* window) : m_pBar(bar), m_pWindow(window) {
    m_pPanel = new CCandidatePanel(bar);
    bar->SetBottomPanel(m_pPanel);
    m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesAfterRun));
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CListInsight::RefreshPanel);
    m_busyTimer.setSingleShot(true);
    m_busyTimer.setInterval(kBusyDelayMs);
    connect(&m_busyTimer, &QTimer::timeout, this, &CListInsight::ShowBusy);
    for (int column = 0; column < 2; ++column) {
        CFileListView* list = bar->GetListPane(column);
        connect(list, &CFileListView::selectionChangedSignal, this,
                [this, column] { OnSelectionChanged(column); });
        connect(list, &CFileListView::allItemsDeleted, this, &CListInsight::OnListsCleared);
    }
    connect(m_pPanel, &CCandidatePanel::candidateActivated, this, &CListInsight::SelectInList);
    connect(m_pPanel, &CCandidatePanel::heightRequested, bar, &CPXDialogBar::SetBottomPanelHeight);
}

CListInsight::~CListInsight() {
    m_pNext.reset();
    CancelJob();
    if (m_pJob && m_pJob->thread.joinable())
        m_pJob->thread.join();
}

void CListInsight::OnRunEnded(RunOutcome outcome) {
    m_snapshot = std::move(outcome.snapshot);
    m_folders.clear();
    m_leftCounts.clear();
    m_unread.clear();
    m_bCoverageDue = false;
    if (m_snapshot) {
        // Working the counts out takes a while for a large tree; most runs never show them.
        CountLeftResults();
        m_unread = std::move(outcome.unread);
        m_bCoverageDue = true;
    }
    if (m_pFolderView) {
        m_pFolderView->SetFolders(Folders(), m_snapshot ? m_snapshot->checkRoot : std::string());
        m_pFolderView->SetWholeListEnabled(false);
    }
    RefreshPanel();
}

// The left list keeps each full folder once, so its text is known by its address.
void CListInsight::CountLeftResults() {
    const CFileListView* left = m_pBar->GetListPane(0);
    std::unordered_map<const std::string*, std::size_t> slotOf;
    for (int row = 0; row < left->GetItemCount(); ++row) {
        const std::string& folder = left->FolderAt(row);
        const auto [it, added] = slotOf.try_emplace(&folder, m_leftCounts.size());
        if (added)
            m_leftCounts.push_back(LeftCount{folder});
        ++m_leftCounts[it->second].counts[left->StoredRecordAt(row).isFolder != 0 ? 1 : 0];
    }
}

const std::vector<FolderCoverage>& CListInsight::Folders() {
    if (!m_bCoverageDue || !m_snapshot)
        return m_folders;
    m_bCoverageDue = false;
    CFolderCoverage coverage(*m_snapshot);
    // The coverage counts a result by its folder and whether it is a folder itself.
    FileRecord result;
    for (const LeftCount& left : m_leftCounts) {
        result.folder = left.folder;
        for (int isFolder = 0; isFolder < 2; ++isFolder) {
            result.isFolder = isFolder;
            for (std::size_t i = 0; i < left.counts[isFolder]; ++i)
                coverage.AddLeftResult(result, true);
        }
    }
    coverage.AddUnread(m_unread);
    m_folders = coverage.Folders();
    std::vector<LeftCount>().swap(m_leftCounts);
    std::vector<UnreadEntry>().swap(m_unread);
    return m_folders;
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
    while (m_pJob) {
        m_pJob->thread.join();
        OnJobDone(m_pJob->generation);
    }
}

void CListInsight::RefreshPanel() {
    ++m_nGeneration; // whatever runs now answers an older question
    m_pNext.reset();
    if (!m_snapshot) {
        CancelJob();
        m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesAfterRun));
        return;
    }
    const CFileListView* list = m_pBar->GetListPane(m_nLastColumn);
    const std::vector<int> rows = list->SelectedRows();
    if (rows.size() != 1) {
        CancelJob();
        m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesSelectOne));
        return;
    }
    const FileRecord& record = list->RecordAt(rows.front());
    auto job = std::make_unique<Job>();
    job->generation = m_nGeneration;
    job->side = m_nLastColumn == 0 ? kLeftSide : kRightSide;
    job->name = record.name;
    job->path = JoinItemPath(record.folder, record.name);
    const std::string& root =
        job->side == kLeftSide ? m_snapshot->checkRoot : m_snapshot->searchRoot;
    if (!CCandidateLookup::RelativeFolder(root, record.folder, job->folder)) {
        CancelJob();
        Inspection none;
        none.side = job->side;
        m_pPanel->ShowInspection(none, *m_snapshot, job->path);
        return;
    }
    job->inspector = std::make_unique<CCandidateLookup>(m_snapshot);
    // One inspection at a time: a newer question waits until the older one has stopped.
    m_pNext = std::move(job);
    if (m_pJob)
        CancelJob();
    else
        StartJob();
}

void CListInsight::StartJob() {
    m_pJob = std::move(m_pNext);
    Job* job = m_pJob.get();
    job->thread = std::thread([this, job] {
        job->result = job->inspector->Inspect(job->side, job->folder, job->name);
        // Delivered on the user interface thread; dropped if this object is gone by then. The
        // job is named by its number: by then it may have been taken and another made.
        const unsigned generation = job->generation;
        QMetaObject::invokeMethod(
            this, [this, generation] { OnJobDone(generation); }, Qt::QueuedConnection);
    });
    m_busyTimer.start();
}

void CListInsight::OnJobDone(unsigned generation) {
    if (!m_pJob || m_pJob->generation != generation)
        return; // already taken (RefreshPanelNow)
    if (m_pJob->thread.joinable())
        m_pJob->thread.join();
    m_busyTimer.stop();
    const std::unique_ptr<Job> done = std::move(m_pJob);
    if (done->generation == m_nGeneration && !done->result.cancelled && m_snapshot &&
        &done->inspector->Snapshot() == m_snapshot.get())
        m_pPanel->ShowInspection(done->result, *m_snapshot, done->path);
    if (m_pNext)
        StartJob();
}

void CListInsight::CancelJob() {
    if (m_pJob)
        m_pJob->inspector->Cancel();
}

void CListInsight::ShowBusy() {
    if (m_pJob && m_pJob->generation == m_nGeneration)
        m_pPanel->ShowMessage(QString::fromUtf8(Str::CandidatesComparing) +
                              PathToText(m_pJob->path));
}

void CListInsight::OnListsCleared() {
    if (m_bOwnChange)
        return;
    // A new run or Reset: what was known belongs to the old results.
    ++m_nGeneration;
    m_pNext.reset();
    CancelJob();
    m_snapshot.reset();
    m_folders.clear();
    m_leftCounts.clear();
    m_unread.clear();
    m_bCoverageDue = false;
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
        if (list->NameAt(row) != name || list->FolderAt(row) != fullFolder)
            continue;
        const QModelIndex index = list->CurrentView()->model()->index(row, 0);
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        list->CurrentView()->scrollTo(index);
        list->CurrentView()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QApplication::beep(); // not listed: the run did not report it, or the left list is filtered
}

void CListInsight::ShowFolderView() {
    if (!m_pFolderView) {
        m_pFolderView = new CFolderCoverageView(m_pWindow);
        connect(m_pFolderView, &CFolderCoverageView::folderActivated, this,
                &CListInsight::FilterLeftList);
        connect(m_pFolderView, &CFolderCoverageView::wholeListRequested, this,
                &CListInsight::ShowWholeLeftList);
        m_pFolderView->SetFolders(Folders(), m_snapshot ? m_snapshot->checkRoot : std::string());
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
    for (int row = 0; row < left->GetItemCount(); ++row) {
        all.push_back(left->StoredRecordAt(row));
        all.back().name = left->NameAt(row);
        all.back().folder = left->FolderAt(row);
    }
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
