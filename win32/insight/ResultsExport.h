#pragma once

// "Файл → Экспорт результатов...": both result lists, or the selected items of both, written
// to a CSV, JSON or JSON Lines file in the record formats of pairview-cli
// (report/ResultsExportText.h).

#include "report/ResultsExportText.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

class CFileListView;

/// The selected items of `list`, in the order shown.
std::vector<std::size_t> SelectedRows(const CFileListView& list);

/// The text of an export in `format`: the left list's items, then the right list's, each in
/// the order shown; with `selectionOnly`, only the selected items.
std::string BuildResultsExport(ExportFormat format, const CFileListView& left,
                               const CFileListView& right, bool selectionOnly);

/// Writes `text` to `path` (UTF-8) through a new file renamed over the old one, so that a
/// failed export leaves an existing file as it was. False with the system's reason in `error`.
bool WriteResultsExport(const std::string& path, const std::string& text, std::wstring& error);

/// The whole command: asks for the file in a save dialog opened in the remembered folder (the
/// typed suffix decides the format, else the file type), writes the selection when either list
/// has one and both lists otherwise, remembers the folder, and reports a failed write in a
/// message box. Returns true when a file was written.
bool ExportResults(HWND owner, const CFileListView& left, const CFileListView& right);
