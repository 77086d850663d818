/*
 * Runs the folder page: three editable combo boxes with histories, a subfolder switch, and folders
 * entered by browser or by drop. Defaults, SetFolders, the browser and drops all go through
 * SetFieldText, which shows a text and commits it to the combo's history at once; typed text is
 * committed in SaveSettings. WM_INITDIALOG loads the stored state and measures the right gaps that
 * OnSize needs before it may move a control. On Enter, an open drop-down list comes first, then a
 * focused browse button, then Start.
 */
#include "PXPageSelectFolder.h"

#include "PXPropertySheet.h"

#include "HistoryCombo.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/base/RightLayout.h"
#include "win32/res/ResourceIds.h"

#include <shellapi.h>
#include <shlobj.h>

namespace Keys = Ini::CompareFiles;

namespace {

constexpr int kCombos[] = {IDC_MASK, IDC_CHECK_FOLDER, IDC_SEARCH_FOLDER};
// Runs parallel to kCombos: the prefix at an index belongs to the combo at that index. Reordering
// one array alone would load and save a history under another field's key.
constexpr const char* kPrefixes[] = {Keys::kComboName, Keys::kComboCheckFolder,
                                     Keys::kComboFindFolder};
constexpr int kInputs[] = {IDC_MASK,       IDC_CHECK_FOLDER, IDC_SEARCH_FOLDER,
                           IDC_SUBFOLDERS, IDC_BROWSE_CHECK, IDC_BROWSE_SEARCH};

// Equal positions mean a bare caret: start 4 and end 4 give true, start 0 and end 5 give false.
bool HasEmptyEditSelection(HWND combo) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return end <= start;
}

// The labels before the fields get the width their texts need in the font shown (the template's
// widths are those of its own font), up to the fields' left edge.
void FitLabels(HWND page, int fieldsLeft) {
    const HDC dc = GetDC(page);
    // A fresh device context has the system font selected; without the page's own font the texts
    // would be measured at the wrong width. The old font is put back before the context is
    // released.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(page, WM_GETFONT, 0, 0)));
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        RECT rect{};
        GetWindowRect(child, &rect);
        // Treats the rectangle as two points and converts both from screen to page coordinates,
        // the ones fieldsLeft and MoveWindow use.
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
        // Leaves out everything but static texts that end before the fields. A class name too long
        // for the buffer is cut off and cannot match either.
        if (std::wstring(kind) != L"Static" || rect.right > fieldsLeft)
            continue;
        const std::wstring text = GetWindowTextString(child);
        RECT needed = {0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                  DT_CALCRECT | DT_SINGLELINE);
        const int width = needed.right + 1;
        // Labels only grow, never shrink. With left 10, a needed width of 61 and fieldsLeft 60, 10
        // + 61 passes the edge, so the label gets 60 - 10 = 50.
        if (width > rect.right - rect.left)
            MoveWindow(child, rect.left, rect.top,
                       rect.left + width < fieldsLeft ? width : fieldsLeft - rect.left,
                       rect.bottom - rect.top, FALSE);
    }
    SelectObject(dc, old);
    ReleaseDC(page, dc);
}

// The failure value has every bit set, the directory bit included, so it must be ruled out first
// or a missing path would pass as a folder.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool CPXPageSelectFolder::Create(HWND sheet) {
    return CreateFromTemplate(IDD_PAGE_FOLDERS, sheet);
}

INT_PTR CPXPageSelectFolder::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return TRUE;
    case WM_SIZE:
        OnSize(LOWORD(lParam));
        return TRUE;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_COMMAND:
        // The id alone decides here, which lets PreTranslateMessage trigger a browse button with a
        // plain id and no notification code.
        if (LOWORD(wParam) == IDC_BROWSE_CHECK || LOWORD(wParam) == IDC_BROWSE_SEARCH) {
            BrowseForFolder(LOWORD(wParam) == IDC_BROWSE_CHECK ? IDC_CHECK_FOLDER
                                                               : IDC_SEARCH_FOLDER);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void CPXPageSelectFolder::OnInitDialog() {
    // Defaults come first; the stored histories and the stored subfolder switch are then loaded
    // over them.
    SetDefaults();
    for (int i = 0; i < 3; ++i)
        LoadComboHistory(Item(kCombos[i]), Keys::kSection, kPrefixes[i]);
    CheckDlgButton(m_hWnd, IDC_SUBFOLDERS,
                   GetProfileInt(Keys::kSection, Keys::kCheckSubfolders, 1) ? BST_CHECKED
                                                                            : BST_UNCHECKED);
    RECT mask{};
    GetWindowRect(Item(IDC_MASK), &mask);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&mask), 2);
    // The left edge of the mask field stands for all three fields; subtracting 1 keeps a pixel
    // free between label and field.
    FitLabels(m_hWnd, mask.left - 1);
    // Folders dragged from the shell onto either folder field (the page finds which one).
    DragAcceptFiles(m_hWnd, TRUE);
    // The template's gaps, measured while the page has its template size.
    RECT layout = {0, 0, kPageLayoutWidth, 0};
    MapDialogRect(m_hWnd, &layout);
    const int width = layout.right;
    // One browse button and one folder combo are measured for both folder rows; OnSize applies the
    // same gaps to the second row.
    m_nGapBrowse = GetRightGapAtWidth(m_hWnd, Item(IDC_BROWSE_CHECK), width);
    m_nGapFolderCombo = GetRightGapAtWidth(m_hWnd, Item(IDC_CHECK_FOLDER), width);
}

void CPXPageSelectFolder::SetDefaults() {
    SetFieldText(IDC_MASK, LoadResourceText(IDS_DEFAULT_MASK));
    SetFieldText(IDC_CHECK_FOLDER, LoadResourceText(IDS_DEFAULT_CHECK_FOLDER));
    SetFieldText(IDC_SEARCH_FOLDER, LoadResourceText(IDS_DEFAULT_SEARCH_FOLDER));
    CheckDlgButton(m_hWnd, IDC_SUBFOLDERS, BST_CHECKED);
}

// CommitComboText is given just the combo box, so the text has to be in the field before the call.
void CPXPageSelectFolder::SetFieldText(int comboId, const std::wstring& text) {
    SetWindowTextW(Item(comboId), text.c_str());
    CommitComboText(Item(comboId));
}

void CPXPageSelectFolder::SaveSettings() {
    // Typed texts are not in the histories yet; committing them before the save below is what gets
    // the current entries written.
    for (int id : kCombos)
        CommitComboText(Item(id));
    for (int i = 0; i < 3; ++i)
        SaveComboHistory(Item(kCombos[i]), Keys::kSection, kPrefixes[i]);
    WriteProfileInt(Keys::kSection, Keys::kCheckSubfolders, IsSubfoldersChecked() ? 1 : 0);
}

void CPXPageSelectFolder::SetFolders(const std::string& check, const std::string& search) {
    if (!check.empty())
        SetFieldText(IDC_CHECK_FOLDER, WideText(check));
    if (!search.empty())
        SetFieldText(IDC_SEARCH_FOLDER, WideText(search));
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

void CPXPageSelectFolder::OnSize(int cx) {
    // Without measured gaps or with a width of 0 there is no valid position to move to. Both gaps
    // are set together in OnInitDialog, so one test covers them.
    if (cx == 0 || m_nGapBrowse == kGapUnmeasured)
        return;
    // An enabled field without a text selection has none after the resize either.
    bool unselected[3] = {};
    // Recorded before the moves, because resizing a combo box can select its edit text. A field
    // where the user has selected something is not touched afterwards.
    for (int i = 0; i < 3; ++i)
        unselected[i] =
            IsWindowEnabled(Item(kCombos[i])) && HasEmptyEditSelection(Item(kCombos[i]));
    // The mask row has no browse button, so its field takes the buttons' gap and ends flush with
    // them.
    StretchToRight(m_hWnd, Item(IDC_MASK), cx, m_nGapBrowse);
    StretchToRight(m_hWnd, Item(IDC_CHECK_FOLDER), cx, m_nGapFolderCombo);
    MoveKeepRight(m_hWnd, Item(IDC_BROWSE_CHECK), cx, m_nGapBrowse);
    StretchToRight(m_hWnd, Item(IDC_SEARCH_FOLDER), cx, m_nGapFolderCombo);
    MoveKeepRight(m_hWnd, Item(IDC_BROWSE_SEARCH), cx, m_nGapBrowse);
    // A start of 0xFFFF, that is -1 in the low word, removes the selection instead of setting one.
    for (int i = 0; i < 3; ++i) {
        if (unselected[i])
            SendMessageW(Item(kCombos[i]), CB_SETEDITSEL, 0, MAKELPARAM(0xFFFF, 0));
    }
}

bool CPXPageSelectFolder::PreTranslateMessage(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN)
        return false;
    const HWND focus = GetFocus();
    // Enter in an open drop-down list chooses its entry.
    for (int id : kCombos) {
        // The focus usually sits in the edit control inside the combo box, so children count as
        // well as the combo itself.
        if ((focus == Item(id) || IsChild(Item(id), focus)) &&
            SendMessageW(Item(id), CB_GETDROPPEDSTATE, 0, 0))
            return false;
    }
    if (focus == Item(IDC_BROWSE_CHECK) || focus == Item(IDC_BROWSE_SEARCH)) {
        SendMessageW(m_hWnd, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(focus)), 0);
        return true;
    }
    SendMessageW(GetAncestor(m_hWnd, GA_ROOT), WM_COMMAND, IDC_START, 0);
    return true;
}

void CPXPageSelectFolder::BrowseForFolder(int comboId) {
    // The modal browser takes the focus away, so its owner is remembered here and checked with
    // IsWindow before it gets the focus back.
    const HWND focus = GetFocus();
    const std::wstring title = LoadResourceText(IDS_CHOOSE_FOLDER);
    wchar_t name[MAX_PATH] = {};
    BROWSEINFOW browse{};
    browse.hwndOwner = GetAncestor(m_hWnd, GA_ROOT);
    browse.pszDisplayName = name;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    // A null result means the browser was cancelled, and the field keeps its text.
    if (LPITEMIDLIST chosen = SHBrowseForFolderW(&browse)) {
        wchar_t path[MAX_PATH] = {};
        // An item with no file-system path changes nothing.
        if (SHGetPathFromIDListW(chosen, path) && path[0] != L'\0')
            SetFieldText(comboId, path);
        // The item list returned by the shell belongs to the caller and is freed whether or not it
        // yielded a path.
        CoTaskMemFree(chosen);
    }
    if (IsWindow(focus))
        SetFocus(focus);
}

// The first folder of a drop onto the folder to check or the folder to search in goes into
// that field; files, and drops elsewhere on the page, are ignored.
void CPXPageSelectFolder::OnDropFiles(HDROP drop) {
    POINT point{};
    DragQueryPoint(drop, &point);
    int target = 0;
    for (int id : {IDC_CHECK_FOLDER, IDC_SEARCH_FOLDER}) {
        RECT rect{};
        GetWindowRect(Item(id), &rect);
        // DragQueryPoint reports the drop in the page's client coordinates, so each field's screen
        // rectangle is brought into the same system before the test.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        // A disabled field is no target, so a drop made while the inputs are disabled changes
        // nothing.
        if (PtInRect(&rect, point) && IsWindowEnabled(Item(id)))
            target = id;
    }
    // The index 0xFFFFFFFF asks for the number of dropped items. Without a target the count is 0,
    // which skips the loop but still reaches DragFinish.
    const UINT count = target != 0 ? DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
    for (UINT i = 0; i < count; ++i) {
        // With no buffer the call returns the length without the terminating zero: "C:\tmp" gives
        // 6, the buffer gets 7 characters, and the resize drops the extra one.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        if (IsFolder(path)) {
            SetFieldText(target, path);
            break;
        }
    }
    // Releases the memory the shell allocated for the drop; every path through the method ends
    // here.
    DragFinish(drop);
}
