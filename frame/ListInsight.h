#pragma once

#include "engine/RunOutcome.h"
#include "engine/insight/CandidateLookup.h"
#include "engine/insight/FolderCoverage.h"
#include "lists/FolderCoverageView.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class CCandidatePanel;
class CFileListView;
class CPXDialogBar;
class QWidget;

/// What the window tells about the results of a completed run beyond the lists: the candidate
/// panel below them (why the selected item is listed) and the "По папкам" view of the left
/// side, with the left list filtered to a folder from there. Keeps the run's snapshot until the
/// lists are emptied. User interface thread only; the candidates' contents are compared on a
/// thread of their own, so that large files do not hold the window up.
class CListInsight : public QObject {
    Q_OBJECT

public:
    /// Puts the candidate panel below the lists of `bar`; `window` owns the folder view. The
    /// owner destroys this before `bar` and `window`.
    CListInsight(CPXDialogBar* bar, QWidget* window);
    ~CListInsight() override;

    /// A run's end has been handled (its results are in the lists): keeps its snapshot, counts
    /// its folders and refreshes the panel and an open folder view.
    void OnRunEnded(RunOutcome outcome);

    /// Whether the candidate panel is shown with the lists.
    bool IsPanelWanted() const;
    /// Shows or hides the candidate panel ("Вид → Панель кандидатов").
    void TogglePanel();
    /// True when a completed run's folder counts are known.
    bool HasCoverage() const { return m_snapshot != nullptr; }
    /// Opens the "По папкам" view (raising it when open).
    void ShowFolderView();
    /// True while the left list shows only one folder's files.
    bool IsLeftFiltered() const { return m_bFiltered; }
    /// Shows only the files of the left list in `folder` (relative to the check root) and below.
    void FilterLeftList(const std::string& folder);
    /// Shows the whole left list again.
    void ShowWholeLeftList();

    /// The candidate panel.
    CCandidatePanel* Panel() const { return m_pPanel; }
    /// The folder view, or null before it was first opened.
    CFolderCoverageView* FolderView() const { return m_pFolderView; }
    /// The folder counts of the last completed run (worked out when first asked for, from the
    /// left list as the run left it).
    const std::vector<FolderCoverage>& Folders();
    /// Runs a pending panel refresh now and waits for its inspection (tests; the refresh
    /// otherwise waits for a quiet moment and shows its answer when it comes).
    void RefreshPanelNow();
    /// True while an inspection runs on its thread.
    bool IsInspecting() const { return m_pJob != nullptr; }

private:
    /// One inspection on its own thread, with its own inspector so that it can be cancelled.
    struct Job {
        unsigned generation = 0; // the request it answers; also names the job uniquely
        std::unique_ptr<CCandidateLookup> inspector;
        int side = 0;
        std::string folder; // relative to the side's root
        std::string name;
        std::string path; // the item's full path, for the title
        Inspection result;
        std::thread thread;
    };

    void StartJob();
    void OnJobDone(unsigned generation);
    void CancelJob();
    void ShowBusy();
    void OnSelectionChanged(int column);
    void RefreshPanel();
    void OnListsCleared();
    void SelectInList(int side, const std::string& fullFolder, const std::string& name);
    void CountLeftResults();
    std::vector<FileRecord> WholeLeftRecords() const;
    void ReplaceLeftItems(const std::vector<FileRecord>& records);

    CPXDialogBar* m_pBar;
    QWidget* m_pWindow;
    CCandidatePanel* m_pPanel = nullptr;           // owned by the bar
    QPointer<CFolderCoverageView> m_pFolderView;   // owned by the window
    std::shared_ptr<const RunSnapshot> m_snapshot; // null until a run completes
    std::unique_ptr<Job> m_pJob;                   // the inspection running, or null
    std::unique_ptr<Job> m_pNext;          // the one asked for meanwhile, started when it ends
    unsigned m_nGeneration = 0;            // counts requests; only the latest is shown
    QTimer m_busyTimer;                    // shows the busy text when an inspection takes long
    std::vector<FolderCoverage> m_folders; // valid unless m_bCoverageDue
    /// Until the folder counts are first needed: the left list's results when the run ended,
    /// counted by full folder (files, folders), and the entries the run could not read.
    struct LeftCount {
        std::string folder;
        std::size_t counts[2] = {0, 0};
    };
    std::vector<LeftCount> m_leftCounts;
    std::vector<UnreadEntry> m_unread;
    bool m_bCoverageDue = false;
    int m_nLastColumn = 0;     // the list whose selection changed last
    QTimer m_refreshTimer;     // coalesces selection changes into one inspection
    bool m_bOwnChange = false; // the left list is being refilled here
    bool m_bFiltered = false;
    std::string m_strFilter;              // folder the left list is filtered to
    std::vector<FileRecord> m_hiddenLeft; // left items outside it, while filtered
};
