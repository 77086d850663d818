#pragma once

#include "CandidatePanel.h"
#include "FolderCoverageView.h"
#include "engine/RunOutcome.h"
#include "engine/insight/CandidateLookup.h"
#include "engine/insight/FolderCoverage.h"
#include "win32/base/MessageWindow.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class CFileListView;

/// What the window tells about the results of a completed run beyond the lists: the candidate
/// panel below them (why the selected item is listed), the "По папкам" view of the left side
/// with the left list filtered to a folder from there, and the export of results; with their
/// menu items ("Файл → Экспорт результатов...", the "Вид" menu). Keeps the run's snapshot until
/// the lists are emptied. User interface thread only; the candidates' contents are compared on
/// a thread of their own, so that large files do not hold the window up (its answer comes back
/// to a message-only window of this object).
class CListInsight : public CMessageWindow {
public:
    /// Works on the two result lists (left: the folder to check).
    CListInsight(CFileListView& left, CFileListView& right);
    ~CListInsight() override;

    /// Creates the panel (a child of `frame`), the folder view (owned by `frame`) and adds the
    /// menu items to `frame`'s menu; texts in `font`.
    bool Create(HWND frame, HFONT font);

    /// Lays out the frame's `area` (client coordinates) below the sheet: returns what is left
    /// for the panel with the lists, and places the candidate panel below it when the lists are
    /// shown and the panel is wanted (it is hidden otherwise).
    RECT PlacePanel(const RECT& area, bool listsShown);
    /// The height the candidate panel takes below the lists (0 when they are hidden or the
    /// panel is not wanted), for the frame's smallest height.
    int GetPanelHeight(bool listsShown) const;
    /// A list's notification that the list did not handle itself (selection changes).
    void OnListNotify(const NMHDR* header);
    /// Lets the folder view's dialog keyboard (Tab between its controls, Esc) handle `message`
    /// when it is meant for the view; true when it did.
    bool PreTranslateMessage(MSG& message);
    /// A command of the frame; true when it was one of these (the frame's own command table
    /// says when they are enabled).
    bool OnCommand(UINT id);

    /// A run's end has been handled (its results are in the lists): keeps its snapshot, counts
    /// its folders and refreshes the panel and an open folder view.
    void OnRunEnded(const RunOutcome& outcome);
    /// The lists are being emptied (a new run, Reset): what was known belongs to the old results.
    void OnListsCleared();

    /// Whether the candidate panel is wanted below the lists.
    bool IsPanelWanted() const { return m_bPanelWanted; }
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
    /// Writes the lists, or their selection, to a file the user names.
    void ExportResults();

    /// The candidate panel.
    CCandidatePanel& Panel() { return m_panel; }
    /// The folder view.
    CFolderCoverageView& FolderView() { return m_folderView; }
    /// The folder counts of the last completed run.
    const std::vector<FolderCoverage>& Folders() const { return m_folders; }
    /// Runs a pending panel refresh now and waits for its inspection (tests; the refresh
    /// otherwise waits for a quiet moment and shows its answer when it comes).
    void RefreshPanelNow();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    /// One inspection on its own thread, with its own inspector so that it can be cancelled.
    struct Job {
        unsigned generation = 0; // the request it answers
        std::unique_ptr<CCandidateLookup> inspector;
        int side = 0;
        std::string folder; // relative to the side's root
        std::string name;
        std::string path; // the item's full path, for the title
        Inspection result;
        std::thread thread;
    };

    void AddMenus(HMENU menu);
    void StartJob();
    void OnJobDone(unsigned generation);
    void CancelJob();
    void ShowBusy();
    void RefreshPanel();
    void SelectInList(int side, const std::string& fullFolder, const std::string& name);
    void OnPanelHeight(int height, bool done);
    void Relayout();
    std::vector<FileRecord> WholeLeftRecords() const;
    void ReplaceLeftItems(const std::vector<FileRecord>& records);

    CFileListView* m_lists[2];
    HWND m_hFrame = nullptr;
    CCandidatePanel m_panel;
    CFolderCoverageView m_folderView;
    bool m_bPanelWanted = true;
    bool m_bFolderViewPlaced = false;
    int m_nPanelHeight = 0;
    int m_nPanelRoom = 0; // the height the panel may take at most, from the last layout
    std::shared_ptr<const RunSnapshot> m_snapshot; // null until a run completes
    std::unique_ptr<Job> m_pJob;                   // the inspection running, or null
    std::unique_ptr<Job> m_pNext; // the one asked for meanwhile, started when it ends
    unsigned m_nGeneration = 0;   // counts requests; only the latest is shown
    std::vector<FolderCoverage> m_folders;
    int m_nLastSide = 0; // the list whose selection changed last
    bool m_bFiltered = false;
    std::vector<FileRecord> m_hiddenLeft; // left items outside the filter, while filtered
};
