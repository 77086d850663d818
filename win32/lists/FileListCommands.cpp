// File commands on the items of a result list: open, open the folder, rename in place, the
// Recycle Bin, deleting for good, shell verbs, the shell's context menu, selection.
#include "FileListView.h"

#include "CommandMessages.h"
#include "lists/ItemTexts.h"
#include "settings/platform/windows/WideText.h"
#include "shell/CommonFolder.h"
#include "win32/shell/FileOperations.h"
#include "win32/shell/ItemPropMenu.h"
#include "win32/shell/ItemVerbMenu.h"

#include <algorithm>

namespace {

// Said when the shell would take files of subfolders for the subfolders themselves.
constexpr const wchar_t* kSubfoldersRefused =
    L"Оболочка не может выполнить эту команду сразу для файлов из разных папок: она приняла бы "
    L"вложенные папки за сами файлы. Выделите файлы одной папки.";

// At most this many paths are named in one box.
constexpr std::size_t kListedPaths = 5;

// "<what> "path": reason." for each failed path, at most kListedPaths of them.
std::wstring FailureText(const wchar_t* what, const std::vector<std::string>& paths,
                         const std::vector<DWORD>& codes) {
    std::wstring text;
    // `codes` runs parallel to `paths` and must be at least as long as the part listed. With 7
    // failures the box gets five lines and then "…"; with exactly 5 there is no "…".
    for (std::size_t i = 0; i < paths.size() && i < kListedPaths; ++i) {
        const std::wstring reason = codes[i] == ERROR_FILENAME_EXCED_RANGE
                                        ? std::wstring(L"путь длиннее 259 знаков, а эта команда "
                                                       L"оболочки Windows таких путей не принимает")
                                        : SystemErrorText(codes[i]);
        text += std::wstring(what) + L" " + QuotedPath(paths[i]) + L": " + reason + L".\n";
    }
    if (paths.size() > kListedPaths)
        text += L"…\n";
    // Each line ends with a newline, so the last one is dropped; the check keeps pop_back off an
    // empty string when nothing failed.
    if (!text.empty())
        text.pop_back();
    return text;
}

// Tells that the shell's call could not take `paths` (too long), as `what` names the command.
void ReportTooLong(HWND owner, const wchar_t* what, const std::vector<std::string>& paths) {
    // An empty list shows no box, so callers can pass their leftovers without testing them. Every
    // path gets the same code, which FailureText turns into its own wording instead of the
    // system's.
    if (!paths.empty())
        ShowCommandError(
            owner,
            FailureText(what, paths, std::vector<DWORD>(paths.size(), ERROR_FILENAME_EXCED_RANGE)));
}

// Splits off the paths too long for the shell.
std::vector<std::string> TakeTooLong(std::vector<std::string>& paths) {
    std::vector<std::string> tooLong;
    // The stable partition keeps the selection order in both halves: short paths stay in front in
    // the caller's vector, long ones move behind `rest`. They must be copied out before the erase
    // below destroys them.
    const auto rest = std::stable_partition(
        paths.begin(), paths.end(), [](const std::string& p) { return !IsTooLongForShell(p); });
    tooLong.assign(rest, paths.end());
    paths.erase(rest, paths.end());
    return tooLong;
}

// Opens each of `paths` with the shell; the failures are told in one box.
void OpenPaths(HWND owner, const std::vector<std::string>& paths) {
    std::vector<std::string> failed;
    std::vector<DWORD> codes;
    // One failure does not stop the rest. `failed` and `codes` grow together, which keeps them
    // parallel for FailureText.
    for (const std::string& path : paths) {
        const DWORD code = OpenWithShell(owner, path);
        if (code != 0) {
            failed.push_back(path);
            codes.push_back(code);
        }
    }
    if (!failed.empty())
        ShowCommandError(owner, FailureText(L"Не удалось открыть", failed, codes));
}

// Invalid characters of a file name on Windows.
constexpr wchar_t kForbidden[] = L"\\/:*?\"<>|";

// The typed name as the file gets it (trailing blanks and dots dropped, as the shell does); empty
// when no file can have it.
std::wstring CleanName(std::wstring name) {
    // Trimming comes before the checks and may leave nothing: "report. ." becomes "report", while
    // "..." becomes empty and is refused by the caller like a forbidden character.
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.'))
        name.pop_back();
    if (name.find_first_of(kForbidden) != std::wstring::npos)
        return std::wstring();
    for (wchar_t c : name) {
        // Control characters, codes 0 to 31, are not allowed in Windows file names either.
        if (c < 32)
            return std::wstring();
    }
    return name;
}

} // namespace

void CFileListView::OpenItem(int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An index outside the list, such as -1 for no item, opens nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return;
    OpenPaths(m_hWnd, {GetItemPath(static_cast<std::size_t>(index))});
}

void CFileListView::OpenSelectedItems() {
    std::vector<std::string> paths;
    // The question comes after the selection is collected because it needs the count; a refusal
    // opens nothing at all.
    if (!CollectSelection(&paths, nullptr) || !ConfirmOpenMany(m_hWnd, paths.size()))
        return;
    OpenPaths(m_hWnd, paths);
}

void CFileListView::OpenSelectedFolders() {
    std::vector<int> indices;
    if (!CollectSelection(nullptr, &indices) || !ConfirmOpenMany(m_hWnd, indices.size()))
        return;
    std::vector<std::string> folders;
    // One entry per selected item, repeats included, so the number asked about equals the number
    // of open calls. The folders are already full, as AddFileRecords put the root in front of
    // them.
    for (int index : indices)
        folders.push_back(m_items[static_cast<std::size_t>(index)].record.folder);
    OpenPaths(m_hWnd, folders);
}

void CFileListView::DeleteSelectedFiles() {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return;
    // The last argument chooses the Recycle Bin (true here) or deletion for good (false in
    // DeleteSelectedPermanently). Paths the shell could not take come back in `tooLong` and are
    // only reported here.
    const ShellDeleteOutcome outcome = ShellDeleteFiles(m_hWnd, paths, true);
    ReportTooLong(m_hWnd, L"Не удается переместить в корзину", outcome.tooLong);
    // Runs whatever the outcome was, as the user may have cancelled or only part of the files may
    // be gone. The indices were collected before the deletion, so the rows must not be reordered
    // in between.
    RemoveVanishedItems(indices);
}

void CFileListView::DeleteSelectedPermanently() {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return;
    const ShellDeleteOutcome outcome = ShellDeleteFiles(m_hWnd, paths, false);
    // What the shell cannot take is deleted here, after the same question.
    if (!outcome.tooLong.empty() && ConfirmDeleteForGood(m_hWnd, outcome.tooLong)) {
        std::vector<std::string> failed;
        std::vector<DWORD> codes;
        // Each path is tried even after another failed, and the failures are told together in one
        // box afterwards.
        for (const std::string& path : outcome.tooLong) {
            const DWORD code = DeleteTreeForGood(path);
            if (code != 0) {
                failed.push_back(path);
                codes.push_back(code);
            }
        }
        if (!failed.empty())
            ShowCommandError(m_hWnd, FailureText(L"Не удается удалить", failed, codes));
    }
    RemoveVanishedItems(indices);
}

// The item that single-item commands work on: the focused one if it is also selected, else the
// first selected one. Focus alone is not enough, since Ctrl+click can leave the focus on an item
// that was just deselected. Callers take a negative result as no selection.
int CFileListView::AnchorIndex() const {
    const int focused = ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED);
    if (focused >= 0 && (ListView_GetItemState(m_hWnd, focused, LVIS_SELECTED) & LVIS_SELECTED))
        return focused;
    return FirstSelectedIndex();
}

void CFileListView::EditSelectedLabel() {
    const int index = AnchorIndex();
    if (index < 0)
        return;
    // A list view must have the focus before it can start a label edit, and the command may have
    // come from elsewhere, such as the menu. The item is scrolled into view so that the editor is
    // visible.
    SetFocus(m_hWnd);
    ListView_EnsureVisible(m_hWnd, index, FALSE);
    ListView_EditLabel(m_hWnd, index);
}

void CFileListView::OnEndLabelEdit(const NMLVDISPINFOW& info) {
    // The remembered path is taken and cleared before any return, so a cancelled edit leaves
    // nothing behind for the next one.
    std::string from = m_strRenameFrom;
    m_strRenameFrom.clear();
    // std::string counts a trailing NUL as a character, so one left in place would make the
    // comparison with GetItemPath below fail.
    if (!from.empty() && from.back() == '\0')
        from.pop_back();
    const int index = info.item.iItem;
    // No text: the edit was cancelled.
    if (info.item.pszText == nullptr || from.empty() || index < 0 ||
        static_cast<std::size_t>(index) >= m_items.size() ||
        GetItemPath(static_cast<std::size_t>(index)) != from)
        return;
    // The path comparison above has shown that the row still holds the item whose edit began; had
    // the list changed meanwhile, the index could point at a different file.
    const std::wstring typed = info.item.pszText;
    const FileRecord& record = m_items[static_cast<std::size_t>(index)].record;
    if (typed.empty() || typed == WideText(record.name))
        return;
    const std::wstring clean = CleanName(typed);
    if (clean.empty()) {
        PostCommandError(L"Недопустимое имя \"" + typed +
                         L"\": имя файла не может быть пустым и содержать знаки \\ / : * ? \" "
                         L"< > |.");
        return;
    }
    const std::string newName = Utf8Text(clean);
    const std::string to = JoinItemPath(record.folder, newName);
    // Cleaning can lead back to the old name: typing "a.txt." for "a.txt" passes the first
    // comparison but gives the same path here, so there is nothing to rename.
    if (to == from)
        return;
    DWORD error = 0;
    switch (RenameNoReplace(from, to, &error)) {
    case RenameOutcome::Renamed:
        // The row changes only after the file itself was renamed, so after a refusal or failure
        // the list still shows the name on disk.
        RenameItem(static_cast<std::size_t>(index), newName);
        break;
    case RenameOutcome::Taken:
        PostCommandError(L"Не удается переименовать " + QuotedPath(record.name) +
                         L": объект с именем \"" + clean +
                         L"\" уже существует. Укажите другое имя.");
        break;
    case RenameOutcome::Failed:
        PostCommandError(L"Не удается переименовать " + QuotedPath(record.name) + L": " +
                         SystemErrorText(error) + L".");
        break;
    }
}

bool CFileListView::InvokeVerbOnSelection(const std::string& verb) {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return false;
    // `paths` loses its long entries here while `indices` still covers the whole selection, so
    // RemoveVanishedItems below checks every selected row.
    const std::vector<std::string> tooLong = TakeTooLong(paths);
    bool invoked = false;
    if (!paths.empty()) {
        CItemVerbMenu menu(m_hWnd);
        // The verb is invoked only if the menu could be built. The result reflects the shorter
        // paths alone: when all are too long, the command returns false.
        invoked = menu.BuildMenu(paths) && menu.InvokeVerb(verb);
        if (menu.RefusedSubfolders())
            ShowCommandError(m_hWnd, kSubfoldersRefused);
        // Where the shell has no "link" by name, the shortcuts are made here.
        if (!invoked && verb == "link") {
            const HRESULT made = CreateShortcuts(paths, nullptr);
            invoked = SUCCEEDED(made);
            if (!invoked)
                ShowCommandError(m_hWnd, L"Не удалось создать ярлык: " +
                                             SystemErrorText(static_cast<DWORD>(made)) + L".");
        }
    }
    ReportTooLong(m_hWnd, L"Не удается выполнить команду для", tooLong);
    RemoveVanishedItems(indices);
    return invoked;
}

int CFileListView::SelectAllItems() {
    // The view knows only the rows it was last told of. If 1000 items are stored and 900 shown,
    // selecting at once would miss the last 100.
    ShowAllItems();
    ListView_SetItemState(m_hWnd, -1, LVIS_SELECTED, LVIS_SELECTED);
    return static_cast<int>(m_items.size());
}

int CFileListView::InvertSelection() {
    ShowAllItems();
    const std::vector<int> selected = SelectedIndices();
    std::vector<int> inverted;
    std::size_t next = 0;
    // Walks the rows and the selection side by side, which needs SelectedIndices in ascending
    // order. With 5 items and {1, 3} selected, `next` advances at 1 and 3, and {0, 2, 4} is
    // collected.
    for (int index = 0; static_cast<std::size_t>(index) < m_items.size(); ++index) {
        if (next < selected.size() && selected[next] == index)
            ++next;
        else
            inverted.push_back(index);
    }
    // Index -1 addresses all items, so the old selection is cleared in one call before the
    // collected rows are selected.
    ListView_SetItemState(m_hWnd, -1, 0, LVIS_SELECTED);
    for (int index : inverted)
        ListView_SetItemState(m_hWnd, index, LVIS_SELECTED, LVIS_SELECTED);
    return static_cast<int>(m_items.size());
}

void CFileListView::OnContextMenu(POINT screen) {
    POINT client = screen;
    ScreenToClient(m_hWnd, &client);
    LVHITTESTINFO hit{};
    hit.pt = client;
    // A click on empty space shows no menu, even while items are selected. The hit test needs
    // client coordinates, while the menu takes the screen position.
    if (ListView_HitTest(m_hWnd, &hit) < 0 || (hit.flags & LVHT_ONITEM) == 0)
        return;
    TrackShellMenu(screen);
}

void CFileListView::ShowMenuAtCurrentItem() {
    const int index = AnchorIndex();
    if (index < 0)
        return;
    ListView_EnsureVisible(m_hWnd, index, FALSE);
    RECT item{};
    ListView_GetItemRect(m_hWnd, index, &item, LVIR_LABEL);
    // Below the item's text start, where a pointer would have been for a right-click.
    const int height = item.bottom - item.top;
    // Moves in by the row height, but no further than the label's width: a label 120 wide and 18
    // high gives left + 18, one only 10 wide gives left + 10.
    POINT corner = {item.left + std::min(static_cast<int>(item.right - item.left), height),
                    item.bottom};
    ClientToScreen(m_hWnd, &corner);
    TrackShellMenu(corner);
}

void CFileListView::TrackShellMenu(POINT screen) {
    std::vector<std::string> paths;
    std::vector<int> indices;
    if (!CollectSelection(&paths, &indices))
        return;
    const std::vector<std::string> tooLong = TakeTooLong(paths);
    // Unlike InvokeVerbOnSelection, one long path cancels the whole menu, so a command chosen from
    // it cannot act on just part of the selection.
    if (!tooLong.empty()) {
        ReportTooLong(m_hWnd, L"Не удается показать меню оболочки для", tooLong);
        return;
    }
    const CommonFolder common = FindCommonFolder(paths);
    {
        CItemPropMenu menu(m_hWnd);
        const std::size_t count = paths.size();
        // True means that the verb was dealt with here and the shell must not run it. For "open"
        // that is the case when the user declines the question; otherwise false lets the shell
        // open the items.
        menu.SetVerbHandler([this, count](const std::string& verb) {
            // The shell's rename needs a folder window; here the list renames in place.
            if (verb == "rename") {
                EditSelectedLabel();
                return true;
            }
            return verb == "open" && !ConfirmOpenMany(m_hWnd, count);
        });
        if (menu.BuildForItems(common.folder, common.names))
            menu.TrackMenu(screen.x, screen.y);
        else if (menu.RefusedSubfolders())
            ShowCommandError(m_hWnd, kSubfoldersRefused);
    }
    // The block above has ended the menu object by now. Its commands may have deleted or moved
    // files, so the selected rows are checked again.
    RemoveVanishedItems(indices);
}

void CFileListView::PostCommandError(const std::wstring& text) {
    // Shown once the editor has closed: a box inside its end would re-enter the view.
    m_strPendingError = text;
    PostMessageW(m_hWnd, kShowPendingError, 0, 0);
}
