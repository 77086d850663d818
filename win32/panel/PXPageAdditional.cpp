#include "PXPageAdditional.h"

#include "settings/IgnoreEntries.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsLocation.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

namespace Keys = Ini::CompareFiles;
namespace IgnoreKeys = Ini::Ignore;

namespace {

constexpr int kInputs[] = {IDC_MATCH,      IDC_DIFFER,      IDC_BY_DATE,  IDC_BY_SIZE,
                           IDC_BY_CONTENT, IDC_IGNORE_LIST, IDC_LOG_FILE, IDC_BROWSE_LOG};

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
        m_ignoreList.Attach(Item(IDC_IGNORE_LIST));
        LoadSettings();
        return TRUE;
    case WM_DRAWITEM:
        return m_ignoreList.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE
                                                                                       : FALSE;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        if (LOWORD(wParam) == IDC_BY_CONTENT)
            UpdateIgnoreListState();
        else if (LOWORD(wParam) == IDC_MATCH || LOWORD(wParam) == IDC_DIFFER)
            UpdateFrameTitle();
        return FALSE;
    default:
        return FALSE;
    }
}

void CPXPageAdditional::LoadSettings() {
    const bool match = GetProfileInt(Keys::kSection, Keys::kFindEqual, 1) != 0;
    SetCheck(m_hWnd, IDC_MATCH, match);
    SetCheck(m_hWnd, IDC_DIFFER, !match);
    SetCheck(m_hWnd, IDC_BY_DATE, GetProfileInt(Keys::kSection, Keys::kByDate, 1) != 0);
    SetCheck(m_hWnd, IDC_BY_SIZE, GetProfileInt(Keys::kSection, Keys::kBySize, 1) != 0);
    SetCheck(m_hWnd, IDC_BY_CONTENT, GetProfileInt(Keys::kSection, Keys::kByContent, 1) != 0);
    m_bSaveResults = GetProfileInt(Keys::kSection, Keys::kSaveResults, 0) != 0;
    const std::string log =
        GetProfileString(Keys::kSection, Keys::kLogFileName, DefaultResultsLogPath());
    SetWindowTextW(Item(IDC_LOG_FILE), WideText(log).c_str());
    LoadIgnoreList();
    UpdateIgnoreListState();
    UpdateFrameTitle();
}

void CPXPageAdditional::LoadIgnoreList() {
    for (IgnoreEntry& entry : ReadIgnoreEntries()) {
        m_ignoreList.AddItem(WideText(entry.name), entry.on);
        m_ignoreSequences.push_back(std::move(entry.sequence));
    }
}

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
    InvalidateRect(Item(IDC_IGNORE_LIST), nullptr, TRUE);
}

void CPXPageAdditional::UpdateFrameTitle() {
    const std::wstring title =
        LoadResourceText(IsMatchModeChecked() ? IDS_TITLE_MATCH : IDS_TITLE_DIFFER);
    SetWindowTextW(GetAncestor(m_hWnd, GA_ROOT), title.c_str());
}

void CPXPageAdditional::SaveSettings() {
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
    for (int id : kInputs)
        EnableWindow(Item(id), enable ? TRUE : FALSE);
    if (enable)
        UpdateIgnoreListState();
    InvalidateRect(Item(IDC_IGNORE_LIST), nullptr, TRUE);
}
