/*
 * Runs the options page: WM_INITDIALOG fills the controls from the settings store, clicks keep the
 * dependent controls and the window title in step, and SaveSettings writes the state back. The
 * controls themselves hold the mode, the criteria and the log name, so the getters read them live;
 * the log switch and the ignore sequences are members. Rows of m_ignoreList and elements of
 * m_ignoreSequences share their indices, which loading, saving and collecting the checked entries
 * rely on. The list has to be attached before the settings are loaded, and the gaps measured
 * before a resize may move anything.
 */
#include "PXPageAdditional.h"

#include "PXPropertySheet.h"

#include "settings/IgnoreEntries.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsLocation.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/base/RightLayout.h"
#include "win32/res/ResourceIds.h"

#include <commdlg.h>

#include <cwchar>

namespace Keys = Ini::CompareFiles;
namespace IgnoreKeys = Ini::Ignore;

namespace {

// Enabled and disabled for a run, in this order; the ignore list and the log row follow their
// own conditions.
constexpr int kRunInputs[] = {IDC_MATCH, IDC_DIFFER, IDC_BY_CONTENT, IDC_BY_SIZE, IDC_BY_DATE};

void SetCheck(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace

bool CPXPageAdditional::Create(HWND sheet) {
    return CreateFromTemplate(IDD_PAGE_OPTIONS, sheet);
}

INT_PTR CPXPageAdditional::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The list is bound to its control first, because LoadSettings already goes through it to
        // uncheck and add items.
        m_ignoreList.Attach(Item(IDC_IGNORE_LIST));
        LoadSettings();
        MeasureGaps();
        return TRUE;
    case WM_SIZE:
        // Only the new client width is used; the layout stretches sideways and ignores the height.
        OnSize(LOWORD(lParam));
        return TRUE;
    case WM_DRAWITEM:
        return m_ignoreList.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE
                                                                                       : FALSE;
    case WM_COMMAND:
        // Other notifications, such as the log field's edit changes, carry a different code in the
        // high word and are left alone.
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        if (LOWORD(wParam) == IDC_BROWSE_LOG)
            OnBrowseLogFile();
        else if (LOWORD(wParam) == IDC_BY_CONTENT)
            UpdateIgnoreListState();
        else if (LOWORD(wParam) == IDC_MATCH || LOWORD(wParam) == IDC_DIFFER)
            UpdateFrameTitle();
        return FALSE;
    default:
        return FALSE;
    }
}

void CPXPageAdditional::LoadSettings() {
    // The defaults go in first because two reads below pass the current state as their fallback:
    // without a stored value, the log switch and the log name keep what SetDefaults has just put
    // there.
    SetDefaults();
    const bool match = GetProfileInt(Keys::kSection, Keys::kFindEqual, 1) != 0;
    // One stored flag drives both buttons: 0 checks IDC_DIFFER, any other value IDC_MATCH. Both
    // are set explicitly, since CheckDlgButton changes just the button it is given.
    SetCheck(m_hWnd, IDC_MATCH, match);
    SetCheck(m_hWnd, IDC_DIFFER, !match);
    SetCheck(m_hWnd, IDC_BY_DATE, GetProfileInt(Keys::kSection, Keys::kByDate, 1) != 0);
    SetCheck(m_hWnd, IDC_BY_SIZE, GetProfileInt(Keys::kSection, Keys::kBySize, 1) != 0);
    SetCheck(m_hWnd, IDC_BY_CONTENT, GetProfileInt(Keys::kSection, Keys::kByContent, 1) != 0);
    m_bSaveResults = GetProfileInt(Keys::kSection, Keys::kSaveResults, m_bSaveResults ? 1 : 0) != 0;
    const std::string log = GetProfileString(Keys::kSection, Keys::kLogFileName,
                                             Utf8Text(GetWindowTextString(Item(IDC_LOG_FILE))));
    SetWindowTextW(Item(IDC_LOG_FILE), WideText(log).c_str());
    // Checking a button from code sends no BN_CLICKED, so what a click would update is updated
    // here by hand.
    UpdateFrameTitle();
    UpdateIgnoreListState();
    UpdateLogControls();
    LoadIgnoreList();
}

void CPXPageAdditional::SetDefaults() {
    SetCheck(m_hWnd, IDC_MATCH, true);
    SetCheck(m_hWnd, IDC_DIFFER, false);
    for (int id : {IDC_BY_CONTENT, IDC_BY_SIZE, IDC_BY_DATE})
        SetCheck(m_hWnd, id, true);
    m_bSaveResults = true;
    SetWindowTextW(Item(IDC_LOG_FILE), WideText(DefaultResultsLogPath()).c_str());
    UpdateFrameTitle();
    UpdateIgnoreListState();
    UpdateLogControls();
    // While the page is being created the list is still empty and this loop does nothing; on a
    // later reset it unchecks the loaded entries.
    for (int i = m_ignoreList.GetCount() - 1; i >= 0; --i)
        m_ignoreList.SetChecked(i, false);
}

// Has to be called after a change of m_bSaveResults, as setting that public member does not touch
// the controls.
void CPXPageAdditional::UpdateLogControls() {
    EnableWindow(Item(IDC_LOG_FILE), m_bSaveResults ? TRUE : FALSE);
    EnableWindow(Item(IDC_BROWSE_LOG), m_bSaveResults ? TRUE : FALSE);
}

// The template's gaps, measured for the width the pages are laid out for.
void CPXPageAdditional::MeasureGaps() {
    RECT layout = {0, 0, kPageLayoutWidth, 0};
    // Converts dialog units to pixels for the page's font: with a base width of 6 pixels, 248
    // units become 248 * 6 / 4 = 372. Just layout.right is used afterwards.
    MapDialogRect(m_hWnd, &layout);
    m_nGapGroup = GetRightGapAtWidth(m_hWnd, Item(IDC_MODE_GROUP), layout.right);
    m_nGapIgnoreList = GetRightGapAtWidth(m_hWnd, Item(IDC_IGNORE_LIST), layout.right);
    m_nGapLogEdit = GetRightGapAtWidth(m_hWnd, Item(IDC_LOG_FILE), layout.right);
    m_nGapLogBrowse = GetRightGapAtWidth(m_hWnd, Item(IDC_BROWSE_LOG), layout.right);
}

void CPXPageAdditional::OnSize(int cx) {
    // A resize can arrive before WM_INITDIALOG has measured the gaps, and a width of 0 leaves
    // nothing to lay out against. MeasureGaps sets all four gaps together, so testing one is
    // enough.
    if (cx == 0 || m_nGapGroup == kGapUnmeasured)
        return;
    StretchToRight(m_hWnd, Item(IDC_MODE_GROUP), cx, m_nGapGroup);
    StretchToRight(m_hWnd, Item(IDC_IGNORE_LIST), cx, m_nGapIgnoreList);
    StretchToRight(m_hWnd, Item(IDC_LOG_FILE), cx, m_nGapLogEdit);
    MoveKeepRight(m_hWnd, Item(IDC_BROWSE_LOG), cx, m_nGapLogBrowse);
}

bool CPXPageAdditional::PreTranslateMessage(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN)
        return false;
    // Sends what a real click would send: OnDialogMessage checks the high word for BN_CLICKED
    // before it looks at the id.
    if (GetFocus() == Item(IDC_BROWSE_LOG))
        SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_LOG, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(IDC_BROWSE_LOG)));
    else
        SendMessageW(GetAncestor(m_hWnd, GA_ROOT), WM_COMMAND, IDC_START, 0);
    return true;
}

void CPXPageAdditional::OnBrowseLogFile() {
    // The filter's '|' separators become the dialog's terminating zeros.
    std::wstring filter = LoadResourceText(IDS_LOG_FILTER);
    // The dialog reads pairs of strings up to an empty one. A text of the form "A|*.x|" turns into
    // "A" and "*.x", and the string's own terminator after the last '|' supplies the second zero
    // that ends the list.
    for (wchar_t& c : filter) {
        if (c == L'|')
            c = L'\0';
    }
    // Being all zeros, the buffer also tells the dialog to start without a proposed file name.
    std::wstring file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetAncestor(m_hWnd, GA_ROOT);
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = L"log";
    // OFN_NOCHANGEDIR makes the dialog restore the current directory, so the directory changes
    // only through the explicit call below, after a file was accepted.
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT |
                   OFN_NOREADONLYRETURN;
    // Zero means cancelled or failed; the field and the current directory then stay as they were.
    if (!GetSaveFileNameW(&dialog))
        return;
    // Cuts the buffer from 32768 characters down to the path, so that size() is the path's real
    // length in the check below.
    file.resize(std::wcslen(file.c_str()));
    // nFileOffset is where the file name starts: for "C:\logs\a.log" it is 8, and the first 8
    // characters, "C:\logs\", are the folder.
    if (dialog.nFileOffset > 0 && dialog.nFileOffset <= file.size())
        SetCurrentDirectoryW(file.substr(0, dialog.nFileOffset).c_str());
    SetWindowTextW(Item(IDC_LOG_FILE), file.c_str());
}

// Adds one list item and one sequence per entry, in the same order, which keeps the shared indices
// valid. It appends without clearing either, so it belongs to the single load at creation.
void CPXPageAdditional::LoadIgnoreList() {
    for (IgnoreEntry& entry : ReadIgnoreEntries()) {
        m_ignoreList.AddItem(WideText(entry.name), entry.on);
        m_ignoreSequences.push_back(std::move(entry.sequence));
    }
}

// Goes by the check marks alone and does not ask whether contents are compared; that is for the
// caller to decide. With items 0 and 2 of three checked, the result holds sequences 0 and 2.
std::vector<IgnoreSequence> CPXPageAdditional::GetCheckedIgnoreSequences() const {
    std::vector<IgnoreSequence> checked;
    for (std::size_t i = 0; i < m_ignoreSequences.size(); ++i) {
        if (m_ignoreList.IsChecked(static_cast<int>(i)))
            checked.push_back(m_ignoreSequences[i]);
    }
    return checked;
}

// The ignore list only matters when contents are compared.
void CPXPageAdditional::UpdateIgnoreListState() {
    EnableWindow(Item(IDC_IGNORE_LIST), IsByContentChecked() ? TRUE : FALSE);
    // The items are painted through WM_DRAWITEM, so the whole list is invalidated to be drawn
    // again in its new state.
    InvalidateRect(Item(IDC_IGNORE_LIST), nullptr, TRUE);
}

// The title belongs to the top-level window, found through GA_ROOT, and not to the page or its
// tab.
void CPXPageAdditional::UpdateFrameTitle() {
    const std::wstring title =
        LoadResourceText(IsMatchModeChecked() ? IDS_TITLE_MATCH : IDS_TITLE_DIFFER);
    SetWindowTextW(GetAncestor(m_hWnd, GA_ROOT), title.c_str());
}

void CPXPageAdditional::SaveSettings() {
    // The switches are stored under each entry's id and not its row, so a stored value stays with
    // its entry when the order of the list changes.
    for (std::size_t i = 0; i < m_ignoreSequences.size(); ++i)
        WriteProfileInt(IgnoreKeys::kSection,
                        IgnoreKeys::IsOnKey(std::to_string(m_ignoreSequences[i].id)),
                        m_ignoreList.IsChecked(static_cast<int>(i)) ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kFindEqual, IsMatchModeChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kByContent, IsByContentChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kBySize, IsBySizeChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kByDate, IsByDateChecked() ? 1 : 0);
    WriteProfileInt(Keys::kSection, Keys::kSaveResults, m_bSaveResults ? 1 : 0);
    WriteProfileString(Keys::kSection, Keys::kLogFileName, GetLogFileText());
}

// This one button decides the mode: whenever it is not checked, the page counts as being in differ
// mode.
bool CPXPageAdditional::IsMatchModeChecked() const {
    return IsDlgButtonChecked(m_hWnd, IDC_MATCH) == BST_CHECKED;
}

bool CPXPageAdditional::IsByDateChecked() const {
    return IsDlgButtonChecked(m_hWnd, IDC_BY_DATE) == BST_CHECKED;
}

bool CPXPageAdditional::IsBySizeChecked() const {
    return IsDlgButtonChecked(m_hWnd, IDC_BY_SIZE) == BST_CHECKED;
}

bool CPXPageAdditional::IsByContentChecked() const {
    return IsDlgButtonChecked(m_hWnd, IDC_BY_CONTENT) == BST_CHECKED;
}

std::string CPXPageAdditional::GetLogFileText() const {
    return Utf8Text(GetWindowTextString(Item(IDC_LOG_FILE)));
}

void CPXPageAdditional::EnableControls(bool enable) {
    if (enable) {
        // The conditions can be evaluated before the check boxes are enabled again below, because
        // disabling a button leaves its check mark unchanged.
        UpdateIgnoreListState();
        UpdateLogControls();
    } else {
        for (int id : {IDC_IGNORE_LIST, IDC_LOG_FILE, IDC_BROWSE_LOG})
            EnableWindow(Item(id), FALSE);
        InvalidateRect(Item(IDC_IGNORE_LIST), nullptr, TRUE);
    }
    for (int id : kRunInputs)
        EnableWindow(Item(id), enable ? TRUE : FALSE);
}
