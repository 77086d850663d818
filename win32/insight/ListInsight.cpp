#include "ListInsight.h"

#include "ResultsExport.h"
#include "engine/NameOrder.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/lists/FileListView.h"
#include "win32/res/ResourceIds.h"

#include <algorithm>

namespace {

constexpr wchar_t kInsightClass[] = L"PairviewInsight";
// The message that says an inspection has ended; wParam: its request number.
constexpr UINT WM_INSPECTION_DONE = WM_APP + 40;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT_PTR kBusyTimer = 2;
// A selection change is inspected once the selection has been quiet this long, so that moving
// through a list compares no content on the way.
constexpr UINT kRefreshDelayMs = 60;
// An inspection that takes longer than this says so in the panel.
constexpr UINT kBusyDelayMs = 200;
constexpr int kDefaultPanelHeight = 150;
constexpr int kMinPanelHeight = 60;
// The lists keep at least this much of the height the panel is taken from.
constexpr int kMinListsHeight = 80;
constexpr int kFolderViewOffset = 160;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

CListInsight::CListInsight(CFileListView& left, CFileListView& right) : m_lists{&left, &right} {}

CListInsight::~CListInsight() {
    m_pNext.reset();
    CancelJob();
    if (m_pJob && m_pJob->thread.joinable())
        m_pJob->thread.join();
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}

bool CListInsight::Create(HWND frame, HFONT font) {
    m_hFrame = frame;
    m_bPanelWanted = GetProfileInt(Ini::Window::kSection, Ini::Window::kCandidatePanel, 1) != 0;
    m_nPanelHeight = GetProfileInt(Ini::Window::kSection, Ini::Window::kCandidatePanelHeight,
                                   kDefaultPanelHeight);
    if (m_nPanelHeight < kMinPanelHeight)
        m_nPanelHeight = kDefaultPanelHeight;
    if (!RegisterClassOnce(kInsightClass, nullptr, nullptr) ||
        !CreateWindowObject(0, kInsightClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr))
        return false;
    if (!m_panel.Create(frame, font) || !m_folderView.Create(frame, font))
        return false;
    m_panel.ShowMessage(LoadResourceText(IDS_CANDIDATES_AFTER_RUN));
    m_panel.onCandidateActivated = [this](int side, const std::string& folder,
                                          const std::string& name) {
        SelectInList(side, folder, name);
    };
    m_panel.onHeightRequested = [this](int height, bool done) { OnPanelHeight(height, done); };
    m_folderView.onFolderActivated = [this](const std::string& folder) { FilterLeftList(folder); };
    m_folderView.onWholeListRequested = [this] { ShowWholeLeftList(); };
    if (const HMENU menu = GetMenu(frame); menu != nullptr) {
        AddMenus(menu);
        DrawMenuBar(frame);
    }
    return true;
}

// The items of the resource IDR_INSIGHT_MENU: the first popup's go into the frame's first menu
// before its last separator, the second popup's into the frame's menu of the same title.
void CListInsight::AddMenus(HMENU menu) {
    const HMENU items = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_INSIGHT_MENU));
    if (items == nullptr)
        return;
    const HMENU fileItems = GetSubMenu(items, 0);
    const HMENU file = GetSubMenu(menu, 0);
    if (fileItems != nullptr && file != nullptr) {
        int at = GetMenuItemCount(file);
        for (int i = at - 1; i >= 0; --i) {
            if ((GetMenuState(file, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0) {
                at = i;
                break;
            }
        }
        // A group of their own, between separators.
        InsertMenuW(file, static_cast<UINT>(at++), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        for (int i = 0; i < GetMenuItemCount(fileItems); ++i) {
            wchar_t text[128] = {};
            GetMenuStringW(fileItems, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            InsertMenuW(file, static_cast<UINT>(at++), MF_BYPOSITION | MF_STRING,
                        GetMenuItemID(fileItems, i), text);
        }
    }
    wchar_t title[64] = {};
    GetMenuStringW(items, 1, title, 64, MF_BYPOSITION);
    const HMENU viewItems = GetSubMenu(items, 1);
    // The frame's menu of that title gets them at its end, after a separator; a frame without
    // one gets the whole menu after its first.
    HMENU view = nullptr;
    for (int i = 0; i < GetMenuItemCount(menu) && view == nullptr; ++i) {
        wchar_t existing[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), existing, 64, MF_BYPOSITION);
        if (std::wstring(existing) == title)
            view = GetSubMenu(menu, i);
    }
    if (view != nullptr && viewItems != nullptr) {
        AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
        for (int i = 0; i < GetMenuItemCount(viewItems); ++i) {
            wchar_t text[128] = {};
            GetMenuStringW(viewItems, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            AppendMenuW(view, MF_STRING, GetMenuItemID(viewItems, i), text);
        }
    } else if (viewItems != nullptr && RemoveMenu(items, 1, MF_BYPOSITION)) {
        // Taken out of the template first, so that destroying the template leaves it.
        InsertMenuW(menu, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(viewItems),
                    title);
    }
    DestroyMenu(items);
}

RECT CListInsight::PlacePanel(const RECT& area, bool listsShown) {
    RECT rest = area;
    const HWND panel = m_panel.GetSafeHwnd();
    if (panel == nullptr)
        return rest;
    const int height = area.bottom - area.top;
    m_nPanelRoom = height - kMinListsHeight;
    if (!listsShown || !m_bPanelWanted || m_nPanelRoom < kMinPanelHeight) {
        ShowWindow(panel, SW_HIDE);
        return rest;
    }
    const int panelHeight = std::clamp(m_nPanelHeight, kMinPanelHeight, m_nPanelRoom);
    rest.bottom -= panelHeight;
    MoveWindow(panel, area.left, rest.bottom, area.right - area.left, panelHeight, TRUE);
    ShowWindow(panel, SW_SHOW);
    return rest;
}

int CListInsight::GetPanelHeight(bool listsShown) const {
    if (!listsShown || !m_bPanelWanted || m_panel.GetSafeHwnd() == nullptr)
        return 0;
    return std::max(m_nPanelHeight, kMinPanelHeight);
}

void CListInsight::Relayout() {
    // The frame's size limits follow the panel's height: a frame now smaller than they allow
    // grows to them.
    RECT window{};
    GetWindowRect(m_hFrame, &window);
    SetWindowPos(m_hFrame, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(m_hFrame, &client);
    SendMessageW(m_hFrame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void CListInsight::OnPanelHeight(int height, bool done) {
    m_nPanelHeight = std::clamp(height, kMinPanelHeight, std::max(kMinPanelHeight, m_nPanelRoom));
    Relayout();
    if (done)
        WriteProfileInt(Ini::Window::kSection, Ini::Window::kCandidatePanelHeight, m_nPanelHeight);
}

void CListInsight::OnListNotify(const NMHDR* header) {
    int side = -1;
    for (int i = 0; i < 2; ++i)
        if (header->hwndFrom == m_lists[i]->GetSafeHwnd())
            side = i;
    if (side < 0)
        return;
    bool changed = header->code == LVN_ODSTATECHANGED;
    if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // A change of every item at once (item -1) may not say what it was.
        changed =
            (change->uChanged & LVIF_STATE) != 0 &&
            (change->iItem < 0 || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) != 0);
    }
    if (!changed)
        return;
    m_nLastSide = side;
    // The panel's own state: a minimized frame still wants it up to date when it comes back.
    if ((GetWindowLongPtrW(m_panel.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0)
        SetTimer(m_hWnd, kRefreshTimer, kRefreshDelayMs, nullptr);
}

bool CListInsight::PreTranslateMessage(MSG& message) {
    const HWND view = m_folderView.GetSafeHwnd();
    if (view == nullptr || (message.hwnd != view && !IsChild(view, message.hwnd)))
        return false;
    return IsDialogMessageW(view, &message) != FALSE;
}

bool CListInsight::OnCommand(UINT id) {
    switch (id) {
    case ID_VIEW_CANDIDATES:
        TogglePanel();
        return true;
    case ID_VIEW_FOLDERS:
        ShowFolderView();
        return true;
    case ID_VIEW_WHOLE_LEFT:
        ShowWholeLeftList();
        return true;
    case ID_FILE_EXPORT:
        ExportResults();
        return true;
    default:
        return false;
    }
}

LRESULT CListInsight::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        KillTimer(m_hWnd, wParam);
        if (wParam == kRefreshTimer)
            RefreshPanel();
        else if (wParam == kBusyTimer)
            ShowBusy();
        return 0;
    case WM_INSPECTION_DONE:
        OnJobDone(static_cast<unsigned>(wParam));
        return 0;
    default:
        return CMessageWindow::OnMessage(message, wParam, lParam);
    }
}

void CListInsight::OnRunEnded(const RunOutcome& outcome) {
    m_snapshot = outcome.snapshot;
    m_folders.clear();
    if (m_snapshot) {
        CFolderCoverage coverage(*m_snapshot);
        const CFileListView& left = *m_lists[0];
        for (std::size_t row = 0; row < left.GetItemCount(); ++row)
            coverage.AddLeftResult(left.GetRecord(row), true);
        coverage.AddUnread(outcome.unread);
        m_folders = coverage.Folders();
    }
    m_folderView.SetFolders(m_folders, m_snapshot ? m_snapshot->checkRoot : std::string());
    m_folderView.SetWholeListEnabled(false);
    RefreshPanel();
}

void CListInsight::OnListsCleared() {
    ++m_nGeneration;
    m_pNext.reset();
    CancelJob();
    KillTimer(m_hWnd, kRefreshTimer);
    m_snapshot.reset();
    m_folders.clear();
    m_hiddenLeft.clear();
    m_bFiltered = false;
    m_folderView.SetFolders({}, std::string());
    m_folderView.SetWholeListEnabled(false);
    ShowWindow(m_folderView.GetSafeHwnd(), SW_HIDE);
    m_panel.ShowMessage(LoadResourceText(IDS_CANDIDATES_AFTER_RUN));
}

void CListInsight::TogglePanel() {
    m_bPanelWanted = !m_bPanelWanted;
    WriteProfileInt(Ini::Window::kSection, Ini::Window::kCandidatePanel, m_bPanelWanted ? 1 : 0);
    Relayout();
    if (m_bPanelWanted)
        RefreshPanel();
}

void CListInsight::RefreshPanelNow() {
    KillTimer(m_hWnd, kRefreshTimer);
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
        m_panel.ShowMessage(LoadResourceText(IDS_CANDIDATES_AFTER_RUN));
        return;
    }
    const CFileListView& list = *m_lists[m_nLastSide];
    const std::vector<std::size_t> rows = SelectedRows(list);
    if (rows.size() != 1) {
        CancelJob();
        m_panel.ShowMessage(LoadResourceText(IDS_CANDIDATES_SELECT_ONE));
        return;
    }
    const FileRecord& record = list.GetRecord(rows.front());
    auto job = std::make_unique<Job>();
    job->generation = m_nGeneration;
    job->side = m_nLastSide == 0 ? kLeftSide : kRightSide;
    job->name = record.name;
    job->path = list.GetItemPath(rows.front());
    const std::string& root =
        job->side == kLeftSide ? m_snapshot->checkRoot : m_snapshot->searchRoot;
    if (!CCandidateLookup::RelativeFolder(root, record.folder, job->folder)) {
        CancelJob();
        Inspection none;
        none.side = job->side;
        m_panel.ShowInspection(none, *m_snapshot, job->path);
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
    const HWND target = m_hWnd;
    job->thread = std::thread([job, target] {
        job->result = job->inspector->Inspect(job->side, job->folder, job->name);
        // The job is named by its number: by the time the message is read it may have been
        // taken (RefreshPanelNow) and another made.
        PostMessageW(target, WM_INSPECTION_DONE, job->generation, 0);
    });
    SetTimer(m_hWnd, kBusyTimer, kBusyDelayMs, nullptr);
}

void CListInsight::OnJobDone(unsigned generation) {
    if (!m_pJob || m_pJob->generation != generation)
        return; // already taken (RefreshPanelNow)
    if (m_pJob->thread.joinable())
        m_pJob->thread.join();
    KillTimer(m_hWnd, kBusyTimer);
    const std::unique_ptr<Job> done = std::move(m_pJob);
    if (done->generation == m_nGeneration && !done->result.cancelled && m_snapshot &&
        &done->inspector->Snapshot() == m_snapshot.get())
        m_panel.ShowInspection(done->result, *m_snapshot, done->path);
    if (m_pNext)
        StartJob();
}

void CListInsight::CancelJob() {
    if (m_pJob)
        m_pJob->inspector->Cancel();
}

void CListInsight::ShowBusy() {
    if (m_pJob && m_pJob->generation == m_nGeneration)
        m_panel.ShowMessage(LoadResourceText(IDS_CANDIDATES_COMPARING) + WideText(m_pJob->path));
}

// Double-click on a candidate: select it in its list when it is listed there.
void CListInsight::SelectInList(int side, const std::string& fullFolder, const std::string& name) {
    const CFileListView& list = *m_lists[side == kLeftSide ? 0 : 1];
    const HWND view = list.GetSafeHwnd();
    for (std::size_t row = 0; row < list.GetItemCount(); ++row) {
        const FileRecord& r = list.GetRecord(row);
        if (r.name != name || r.folder != fullFolder)
            continue;
        ListView_SetItemState(view, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetItemState(view, static_cast<int>(row), LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(view, static_cast<int>(row), FALSE);
        SetFocus(view);
        return;
    }
    MessageBeep(MB_OK); // not listed: the run did not report it, or the left list is filtered
}

void CListInsight::ShowFolderView() {
    const HWND view = m_folderView.GetSafeHwnd();
    m_folderView.SetWholeListEnabled(m_bFiltered);
    if (!m_bFolderViewPlaced) {
        // The first time it opens over the frame's lists, a little down and to the right, so
        // that the list it filters stays in sight.
        RECT frame{};
        GetWindowRect(m_hFrame, &frame);
        SetWindowPos(view, nullptr, frame.left + kFolderViewOffset, frame.top + kFolderViewOffset,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bFolderViewPlaced = true;
    }
    ShowWindow(view, SW_SHOW);
    SetForegroundWindow(view);
}

// Every left item, also those hidden by a filter: the hidden ones and the list's own items,
// in the name order.
std::vector<FileRecord> CListInsight::WholeLeftRecords() const {
    const CFileListView& left = *m_lists[0];
    std::vector<FileRecord> all = m_hiddenLeft;
    all.reserve(all.size() + left.GetItemCount());
    for (std::size_t row = 0; row < left.GetItemCount(); ++row)
        all.push_back(left.GetRecord(row));
    if (!m_bFiltered)
        return all;
    std::stable_sort(all.begin(), all.end(), [](const FileRecord& a, const FileRecord& b) {
        const int byName = CompareNames(a.name, b.name);
        return byName != 0 ? byName < 0 : CompareNames(a.folder, b.folder) < 0;
    });
    return all;
}

void CListInsight::ReplaceLeftItems(const std::vector<FileRecord>& records) {
    std::vector<const FileRecord*> pointers;
    pointers.reserve(records.size());
    for (const FileRecord& r : records)
        pointers.push_back(&r);
    m_lists[0]->DeleteAllItems();
    m_lists[0]->AddFileRecords(pointers, std::string()); // the folders are already full
    m_lists[0]->ShowAllItems();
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
    ReplaceLeftItems(shown);
    m_folderView.SetWholeListEnabled(true);
}

void CListInsight::ShowWholeLeftList() {
    if (!m_bFiltered)
        return;
    const std::vector<FileRecord> all = WholeLeftRecords();
    m_hiddenLeft.clear();
    m_bFiltered = false;
    ReplaceLeftItems(all);
    m_folderView.SetWholeListEnabled(false);
}

void CListInsight::ExportResults() {
    ::ExportResults(m_hFrame, *m_lists[0], *m_lists[1]);
}
