/*
 * Saves rows of the two file lists to a file picked in a save dialog. ExportResults drives the
 * steps: it asks for a path and format, settles whether the selection or everything goes out, has
 * the whole text built in memory, and only then touches the disk. Rows are read from the lists as
 * they stand, so left items taken out by a folder filter are not exported. SelectedRows also
 * serves the candidate panel's refresh.
 */
#include "ResultsExport.h"

#include "engine/platform/SystemError.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "settings/platform/windows/WideText.h"
#include "win32/base/ResourceText.h"
#include "win32/lists/FileListView.h"
#include "win32/res/ResourceIds.h"

#include <commctrl.h>
#include <commdlg.h>

namespace {

// The order must match the file types in IDS_EXPORT_FILTER, because the dialog reports only a
// position: type 2 gives element 1, Json.
constexpr ExportFormat kFilterFormats[] = {ExportFormat::Csv, ExportFormat::Json,
                                           ExportFormat::JsonLines};

// The format of the dialog's file type (1-based, as the dialog counts them).
ExportFormat FormatOfFilter(DWORD index) {
    // Index 0 is tested before the subtraction, which would wrap. Both 0 and 4 give Csv.
    return index >= 1 && index <= std::size(kFilterFormats) ? kFilterFormats[index - 1]
                                                            : ExportFormat::Csv;
}

// Grows `paths` and `out` in step, so that paths[i] belongs to out[i] even after a second call.
// The record's path stays empty here, since `paths` may still move its strings as it grows.
void AppendList(const CFileListView& list, bool left, bool selectionOnly,
                std::vector<std::string>& paths, std::vector<ReportRecord>& out) {
    std::vector<std::size_t> rows;
    if (selectionOnly) {
        rows = SelectedRows(list);
    } else {
        rows.resize(list.GetItemCount());
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows[row] = row;
    }
    for (const std::size_t row : rows) {
        const FileRecord& record = list.GetRecord(row);
        paths.push_back(list.GetItemPath(row));
        out.push_back(ReportRecord{left, record.isFolder != 0, {}, record.size, record.modified});
    }
}

// The suffix of a file name, without its dot; empty when it has none.
std::string SuffixOf(const std::string& path) {
    // A dot before the last slash belongs to a folder: "C:\a.b\list" has its dot at 4 and its
    // slash at 6, so it has no suffix.
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

// The default suffix follows the file type, so that the dialog's own overwrite question sees
// the name that will be written.
UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY)
        return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notify->hdr.code == CDN_TYPECHANGE) {
        const std::wstring suffix =
            WideText(ExportSuffix(FormatOfFilter(notify->lpOFN->nFilterIndex)));
        // An Explorer-style hook is given a child window; the dialog that understands CDM_
        // messages is its parent.
        SendMessageW(GetParent(hook), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(suffix.c_str()));
    }
    return 0;
}

// The file to write (UTF-8) and its format, from a save dialog; empty when the user cancelled.
std::string AskExportFile(HWND owner, ExportFormat& format) {
    const std::wstring folder =
        WideText(GetProfileString(Ini::Export::kSection, Ini::Export::kFolder, ""));
    // The filter's parts are separated by '|' in the string table, by NULs for the dialog.
    std::wstring filter = LoadResourceText(IDS_EXPORT_FILTER);
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    // The dialog reads parts until two NULs in a row: this one and the terminator that c_str()
    // supplies.
    filter.push_back(L'\0');
    const std::wstring title = LoadResourceText(IDS_EXPORT_TITLE);
    // Room for the longest path Windows takes, 32767 characters and a NUL. The zero fill also
    // opens the dialog without a suggested name.
    std::wstring file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    // Matches file type 1 selected above; the hook replaces it only when the type changes.
    dialog.lpstrDefExt = L"csv";
    dialog.lpfnHook = &SaveDialogHook;
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT |
                   OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog))
        return std::string();
    // Cuts the buffer at the NUL, or the conversion would take in all 32768 characters.
    file.resize(wcslen(file.c_str()));
    const std::string path = Utf8Text(file);
    // Set first from the file type, so that the name's suffix is considered last and can still
    // change it.
    format = FormatOfFilter(dialog.nFilterIndex);
    ExportFormatOfSuffix(SuffixOf(path), format);
    return path;
}

// Call it straight after the failing call, before another system call can replace the error code.
std::wstring LastErrorText() {
    return WideText(SystemErrorText(LastSystemError()));
}

} // namespace

// Row numbers come back in ascending order, empty when nothing is selected. Each is checked
// against the item count, so it can be passed to GetRecord.
std::vector<std::size_t> SelectedRows(const CFileListView& list) {
    std::vector<std::size_t> rows;
    const HWND view = list.GetSafeHwnd();
    // A view already destroyed (the frame closing) answers 0 to every question.
    if (view == nullptr || !IsWindow(view))
        return rows;
    // Each answer lies after the one before; anything else ends the search.
    for (int row = ListView_GetNextItem(view, -1, LVNI_SELECTED);
         row >= 0 && static_cast<std::size_t>(row) < list.GetItemCount();) {
        rows.push_back(static_cast<std::size_t>(row));
        // The -1 that ends the selection is below `row` too, so it leaves the loop by the same
        // test.
        const int next = ListView_GetNextItem(view, row, LVNI_SELECTED);
        if (next <= row)
            break;
        row = next;
    }
    return rows;
}

// Left rows come before right ones. With `selectionOnly`, a list without a selection adds nothing.
std::string BuildResultsExport(ExportFormat format, const CFileListView& left,
                               const CFileListView& right, bool selectionOnly) {
    std::vector<std::string> paths;
    std::vector<ReportRecord> records;
    AppendList(left, true, selectionOnly, paths, records);
    AppendList(right, false, selectionOnly, paths, records);
    // The paths are all in place now: the records can see them.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].path = paths[i];
    return ExportText(format, records);
}

// Writes beside the target and renames at the end, so an existing file keeps its content until the
// new text is complete. `error` is set only when the result is false.
bool WriteResultsExport(const std::string& path, const std::string& text, std::wstring& error) {
    const std::wstring target = WidePath(path);
    // In the target's own folder, because the move below is not allowed to copy between volumes.
    const std::wstring temporary = target + L".pairview-export";
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = LastErrorText();
        return false;
    }
    bool written = true;
    for (std::size_t at = 0; written && at < text.size();) {
        // At most 1 MiB a call, which fits a DWORD whatever the text's size: 2.5 MiB goes out as
        // 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 1 << 20));
        DWORD done = 0;
        written = WriteFile(file, text.data() + at, chunk, &done, nullptr) && done == chunk;
        at += done;
    }
    written = written && FlushFileBuffers(file);
    if (!written)
        error = LastErrorText();
    // The file was opened without sharing, so it must be closed before it can be moved or deleted.
    CloseHandle(file);
    if (written && !MoveFileExW(temporary.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = LastErrorText();
        written = false;
    }
    if (!written)
        DeleteFileW(temporary.c_str());
    return written;
}

// False means cancelled or failed; only a failure shows a message.
bool ExportResults(HWND owner, const CFileListView& left, const CFileListView& right) {
    ExportFormat format = ExportFormat::Csv;
    const std::string path = AskExportFile(owner, format);
    if (path.empty())
        return false;
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos)
        WriteProfileString(Ini::Export::kSection, Ini::Export::kFolder, path.substr(0, slash));
    // A selection in either list narrows both: one row selected on the left exports that row
    // alone.
    const bool selectionOnly = !SelectedRows(left).empty() || !SelectedRows(right).empty();
    std::wstring error;
    if (WriteResultsExport(path, BuildResultsExport(format, left, right, selectionOnly), error))
        return true;
    std::wstring text = LoadResourceText(IDS_EXPORT_FAILED);
    if (const std::size_t slot = text.find(L"%1"); slot != std::wstring::npos)
        text.replace(slot, 2, WideText(path));
    if (const std::size_t slot = text.find(L"%2"); slot != std::wstring::npos)
        text.replace(slot, 2, error);
    const std::wstring title = GetWindowTextString(owner);
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONEXCLAMATION | MB_OK);
    return false;
}
