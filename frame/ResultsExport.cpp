/*
 * Exports both result lists to a file the user picks. ExportResults asks for path and format,
 * remembers the folder, decides between the selection and everything, then has BuildResultsExport
 * make the whole text in memory before WriteResultsExport touches the disk. Rows are read from the
 * list views through AppendList, left list first. A failed write is reported in a message box,
 * while a cancelled dialog returns quietly.
 */
#include "ResultsExport.h"

#include "lists/FileListView.h"
#include "res/Strings.h"
#include "settings/ProfileKeys.h"
#include "settings/ProfileStore.h"
#include "shell/FileDialogTexts.h"
#include "shell/PathText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace {

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
const QString kJsonFilter = QStringLiteral("JSON (*.json)");
const QString kJsonLinesFilter = QStringLiteral("JSON Lines (*.jsonl)");

struct FileType {
    ExportFormat format;
    const QString& filter;
    const char* suffix;
};

// The first entry doubles as TypeOfFilter's fallback, and its suffix matches the default
// AskExportFile starts with.
const FileType kFileTypes[] = {
    {ExportFormat::Csv, kCsvFilter, "csv"},
    {ExportFormat::Json, kJsonFilter, "json"},
    {ExportFormat::JsonLines, kJsonLinesFilter, "jsonl"},
};

const FileType& TypeOfFilter(const QString& filter) {
    for (const FileType& type : kFileTypes)
        if (type.filter == filter)
            return type;
    return kFileTypes[0];
}

// Appends one path and one record per row, at the same index in both vectors. The record's path
// stays empty here, because paths may reallocate as it grows; BuildResultsExport fills it in once
// both lists are in.
void AppendList(const CFileListView& list, bool left, bool selectionOnly,
                std::vector<std::string>& paths, std::vector<ReportRecord>& out) {
    std::vector<int> rows;
    if (selectionOnly) {
        rows = list.SelectedRows();
    } else {
        rows.resize(static_cast<std::size_t>(list.GetItemCount()));
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows[row] = static_cast<int>(row);
    }
    for (const int row : rows) {
        const FileRecord& record = list.RecordAt(row);
        paths.push_back(list.GetItemPath(row));
        out.push_back(ReportRecord{left,
                                   record.isFolder != 0,
                                   {},
                                   record.size,
                                   record.modified,
                                   ReasonWord(record.reason)});
    }
}

// The file to write and its format, from a save dialog; empty when the user cancelled.
QString AskExportFile(QWidget* parent, ExportFormat& format) {
    const std::string folder = GetProfileString(Ini::Export::kSection, Ini::Export::kFolder, "");
    QStringList filters;
    for (const FileType& type : kFileTypes)
        filters << type.filter;
    QFileDialog dialog(parent, QString::fromUtf8(Str::ExportTitle), PathToText(folder),
                       filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Matches the first filter, which the dialog starts with; a name typed without a suffix gets
    // this one.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    UseRussianFileTexts(dialog);
    // The suffix follows the file type, so that the dialog's own overwrite question sees the
    // name that will be written.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         dialog.setDefaultSuffix(QString::fromLatin1(TypeOfFilter(filter).suffix));
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    // The chosen file type is only the starting value: a suffix that names a known format
    // overrides it, so report.json saved under the CSV type goes out as JSON.
    format = TypeOfFilter(dialog.selectedNameFilter()).format;
    ExportFormatOfSuffix(QFileInfo(path).suffix().toStdString(), format);
    return path;
}

} // namespace

std::string BuildResultsExport(ExportFormat format, const CFileListView& left,
                               const CFileListView& right, bool selectionOnly) {
    // The reason goes out, as the command line's word, while the lists show it.
    const ReportColumns columns{left.IsReasonShown(), false};
    std::vector<std::string> paths;
    std::vector<ReportRecord> records;
    AppendList(left, true, selectionOnly, paths, records);
    AppendList(right, false, selectionOnly, paths, records);
    // The paths are all in place now: the records can see them.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].path = paths[i];
    return ExportText(format, records, columns);
}

bool WriteResultsExport(const QString& path, const std::string& text, QString& error) {
    QSaveFile file(path);
    // The steps run in order and stop at the first failure; a short write counts as one. Only
    // commit puts the new content at path.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ExportResults(QWidget* parent, const CFileListView& left, const CFileListView& right) {
    ExportFormat format = ExportFormat::Csv;
    const QString path = AskExportFile(parent, format);
    if (path.isEmpty())
        return false;
    // Stored before the write, so the folder is remembered even when the export then fails.
    WriteProfileString(Ini::Export::kSection, Ini::Export::kFolder,
                       TextToPath(QFileInfo(path).absolutePath()));
    // One selected row in either list switches both to selection only: with two rows selected left
    // and none right, the file gets two records.
    const bool selectionOnly = !left.SelectedRows().empty() || !right.SelectedRows().empty();
    QString error;
    if (WriteResultsExport(path, BuildResultsExport(format, left, right, selectionOnly), error))
        return true;
    // The two-argument arg fills both places in one pass, so a %2 inside the path is not taken for
    // a placeholder.
    const QString text = QString::fromUtf8(Str::ExportFailed).arg(path, error);
    QMessageBox box(QMessageBox::Warning,
                    parent != nullptr ? parent->window()->windowTitle() : QString(), text,
                    QMessageBox::Ok, parent);
    box.exec();
    return false;
}
