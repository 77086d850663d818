#pragma once

// "Файл → Экспорт результатов...": both result lists, or the selected items of both, written
// to a CSV, JSON or JSON Lines file in the record formats of pairview-cli
// (report/ReportFormat.h).

#include "report/ResultsExportText.h"

#include <QString>

#include <string>

class CFileListView;
class QWidget;

/// The text of an export in `format`: the left list's items, then the right list's, each in
/// the order shown; with `selectionOnly`, only the selected items.
std::string BuildResultsExport(ExportFormat format, const CFileListView& left,
                               const CFileListView& right, bool selectionOnly);

/// Writes `text` to `path` through a new file renamed over the old one, so that a failed export
/// leaves an existing file as it was. False with the system's reason in `error` on failure.
bool WriteResultsExport(const QString& path, const std::string& text, QString& error);

/// The whole command: asks for the file in a save dialog opened in the remembered folder
/// (CSV, JSON or JSON Lines: the typed suffix decides, else the file type), writes the selection
/// when either list has one and both lists otherwise, remembers the folder, and reports a failed
/// write in a message box. Returns true when a file was written.
bool ExportResults(QWidget* parent, const CFileListView& left, const CFileListView& right);
