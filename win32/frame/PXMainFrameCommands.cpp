// The frame's commands: one table row per command (its handler, when it is enabled, its check
// mark), so that the menu, the accelerators, the buttons and Enter all go through the same row.
// A command without a row, or whose row disables it, is not carried out.

#include "PXMainFrame.h"

#include "settings/CompareSettings.h"
#include "win32/res/ResourceIds.h"

#include <iterator>

namespace {

struct CommandRow {
    UINT id;
    void (*run)(CPXMainFrame& frame);
    bool (*enabled)(const CPXMainFrame& frame); ///< null: always
    bool (*checked)(const CPXMainFrame& frame); ///< null: no check mark
};

bool Idle(const CPXMainFrame& frame) {
    return frame.IsRunIdle();
}

bool Busy(const CPXMainFrame& frame) {
    return !frame.IsRunIdle();
}

bool Never(const CPXMainFrame&) {
    return false;
}

bool& SaveResultsFlag(CPXMainFrame& frame) {
    return frame.GetDialogBar().m_sheet.m_pageOptions.m_bSaveResults;
}

const CommandRow kCommands[] = {
    {IDC_START, [](CPXMainFrame& f) { f.RunCommand(IDC_START); }, Idle, nullptr},
    {IDC_STOP, [](CPXMainFrame& f) { f.RunCommand(IDC_STOP); }, Busy, nullptr},
    {IDC_RESET, [](CPXMainFrame& f) { f.RunCommand(IDC_RESET); }, Idle, nullptr},
    {IDC_COMPARE, [](CPXMainFrame& f) { f.RunCommand(IDC_COMPARE); },
     [](const CPXMainFrame& f) {
         return !f.GetCompareTool().empty() && !f.GetSelectedPath(0).empty() &&
                !f.GetSelectedPath(1).empty();
     },
     nullptr},
    // It works at any time, also during a run; the running block of the log is not affected.
    {ID_SAVE_RESULTS,
     [](CPXMainFrame& f) {
         SaveResultsFlag(f) = !SaveResultsFlag(f);
         f.GetDialogBar().m_sheet.m_pageOptions.UpdateLogControls();
     },
     nullptr,
     [](const CPXMainFrame& f) { return f.GetDialogBar().m_sheet.m_pageOptions.m_bSaveResults; }},
    // Kept in the settings file at once; the next Start applies it.
    {ID_FILES_ONLY, [](CPXMainFrame&) { WriteFilesOnly(!ReadFilesOnly()); }, nullptr,
     [](const CPXMainFrame&) { return ReadFilesOnly(); }},
    // The candidate panel, the folder view and the export (win32/insight/).
    {ID_FILE_EXPORT, [](CPXMainFrame& f) { f.GetInsight()->ExportResults(); },
     [](const CPXMainFrame& f) {
         return f.GetInsight() != nullptr && f.IsRunIdle() &&
                f.GetDialogBar().m_lists[0].GetItemCount() +
                        f.GetDialogBar().m_lists[1].GetItemCount() >
                    0;
     },
     nullptr},
    {ID_VIEW_CANDIDATES, [](CPXMainFrame& f) { f.GetInsight()->TogglePanel(); },
     [](const CPXMainFrame& f) {
         return f.GetInsight() != nullptr && f.GetDialogBar().IsSplitterVisible();
     },
     [](const CPXMainFrame& f) {
         return f.GetInsight() != nullptr && f.GetInsight()->IsPanelWanted();
     }},
    {ID_VIEW_FOLDERS, [](CPXMainFrame& f) { f.GetInsight()->ShowFolderView(); },
     [](const CPXMainFrame& f) {
         return f.GetInsight() != nullptr && f.GetInsight()->HasCoverage() && f.IsRunIdle();
     },
     nullptr},
    {ID_VIEW_WHOLE_LEFT, [](CPXMainFrame& f) { f.GetInsight()->ShowWholeLeftList(); },
     [](const CPXMainFrame& f) {
         return f.GetInsight() != nullptr && f.GetInsight()->IsLeftFiltered() && f.IsRunIdle();
     },
     nullptr},
    {ID_EDIT_UNDO, nullptr, Never, nullptr},
    {ID_APP_EXIT, [](CPXMainFrame& f) { PostMessageW(f.GetSafeHwnd(), WM_CLOSE, 0, 0); }, nullptr,
     nullptr},
};

const CommandRow* FindCommand(UINT id) {
    for (const CommandRow& row : kCommands) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

bool CPXMainFrame::IsCommandEnabled(UINT id) const {
    const CommandRow* row = FindCommand(id);
    return row != nullptr && row->run != nullptr &&
           (row->enabled == nullptr || row->enabled(*this));
}

void CPXMainFrame::OnCommand(UINT id) {
    if (IsCommandEnabled(id))
        FindCommand(id)->run(*this);
    UpdateCommandUI();
}

void CPXMainFrame::RunCommand(UINT id) {
    switch (id) {
    case IDC_START:
        OnStart();
        break;
    case IDC_STOP:
        OnStop();
        break;
    case IDC_RESET:
        OnReset();
        break;
    case IDC_COMPARE:
        OnCompare();
        break;
    default:
        break;
    }
}

void CPXMainFrame::UpdateCommandUI() {
    for (UINT id : {IDC_START, IDC_STOP, IDC_RESET, IDC_COMPARE}) {
        const HWND button = m_wndDialogBar.Item(static_cast<int>(id));
        const bool enable = IsCommandEnabled(id);
        // A button that is disabled while it has the focus would leave the keyboard nowhere.
        if (!enable && GetFocus() == button && button != nullptr)
            SendMessageW(m_wndDialogBar.GetSafeHwnd(), WM_NEXTDLGCTL, 0, FALSE);
        EnableWindow(button, enable ? TRUE : FALSE);
    }
    // Right after a start the focus moves to Stop, once.
    if (m_bFocusStop && IsCommandEnabled(IDC_STOP)) {
        SetFocus(m_wndDialogBar.Item(IDC_STOP));
        m_bFocusStop = false;
    }
}

// The menu's items are enabled and marked by their rows whenever a menu opens; an item without
// a row is grey, as it would do nothing.
void CPXMainFrame::OnInitMenuPopup(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id == static_cast<UINT>(-1) || id == 0)
            continue; // a submenu or a separator
        EnableMenuItem(menu, id, MF_BYCOMMAND | (IsCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
        const CommandRow* row = FindCommand(id);
        if (row != nullptr && row->checked != nullptr)
            CheckMenuItem(menu, id,
                          MF_BYCOMMAND | (row->checked(*this) ? MF_CHECKED : MF_UNCHECKED));
    }
}
