#include "PXPageSelectFolder.h"

#include "HistoryCombo.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/res/ResourceIds.h"

namespace Keys = Ini::CompareFiles;

namespace {

constexpr int kInputs[] = {IDC_MASK,          IDC_CHECK_FOLDER,  IDC_BROWSE_CHECK,
                           IDC_SEARCH_FOLDER, IDC_BROWSE_SEARCH, IDC_SUBFOLDERS};

} // namespace

bool CPXPageSelectFolder::Create(HWND sheet) {
    return CreateFromTemplate(IDD_PAGE_FOLDERS, sheet);
}

INT_PTR CPXPageSelectFolder::OnDialogMessage(UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        LoadSettings();
        return TRUE;
    }
    return FALSE;
}

void CPXPageSelectFolder::LoadSettings() {
    SetWindowTextW(Item(IDC_MASK), L"*.*");
    LoadComboHistory(Item(IDC_MASK), Keys::kSection, Keys::kComboName);
    LoadComboHistory(Item(IDC_CHECK_FOLDER), Keys::kSection, Keys::kComboCheckFolder);
    LoadComboHistory(Item(IDC_SEARCH_FOLDER), Keys::kSection, Keys::kComboFindFolder);
    CheckDlgButton(m_hWnd, IDC_SUBFOLDERS,
                   GetProfileInt(Keys::kSection, Keys::kCheckSubfolders, 1) ? BST_CHECKED
                                                                            : BST_UNCHECKED);
}

void CPXPageSelectFolder::SaveSettings() {
    const struct {
        int id;
        const char* prefix;
    } fields[] = {{IDC_MASK, Keys::kComboName},
                  {IDC_CHECK_FOLDER, Keys::kComboCheckFolder},
                  {IDC_SEARCH_FOLDER, Keys::kComboFindFolder}};
    for (const auto& field : fields) {
        PutFirstInHistory(Item(field.id), GetWindowTextString(Item(field.id)));
        SaveComboHistory(Item(field.id), Keys::kSection, field.prefix);
    }
    WriteProfileInt(Keys::kSection, Keys::kCheckSubfolders, IsSubfoldersChecked() ? 1 : 0);
}

void CPXPageSelectFolder::SetFolders(const std::string& check, const std::string& search) {
    if (!check.empty())
        SetWindowTextW(Item(IDC_CHECK_FOLDER), WideText(check).c_str());
    if (!search.empty())
        SetWindowTextW(Item(IDC_SEARCH_FOLDER), WideText(search).c_str());
}

std::string CPXPageSelectFolder::GetMaskText() const {
    return Utf8Text(GetWindowTextString(Item(IDC_MASK)));
}

std::string CPXPageSelectFolder::GetCheckFolderText() const {
    return Utf8Text(GetWindowTextString(Item(IDC_CHECK_FOLDER)));
}

std::string CPXPageSelectFolder::GetSearchFolderText() const {
    return Utf8Text(GetWindowTextString(Item(IDC_SEARCH_FOLDER)));
}

bool CPXPageSelectFolder::IsSubfoldersChecked() const {
    return IsDlgButtonChecked(m_hWnd, IDC_SUBFOLDERS) == BST_CHECKED;
}

void CPXPageSelectFolder::EnableControls(bool enable) {
    for (int id : kInputs)
        EnableWindow(Item(id), enable ? TRUE : FALSE);
}
