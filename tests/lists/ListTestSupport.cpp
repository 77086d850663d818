/*
 * Builds records, fills lists and reads the results back for the list tests. ItemNames goes
 * through the records the list holds, while CellText asks the model for the displayed text, so a
 * test can check that both agree after a sort or a rename.
 */
#include "ListTestSupport.h"

#include "lists/FileListModel.h"
#include "lists/FileListView.h"

#include <QItemSelectionModel>

FileRecord MakeRecord(const std::string& name, const std::string& folder, std::uint64_t size,
                      std::time_t modified, bool isFolder) {
    FileRecord record;
    record.name = name;
    record.folder = folder;
    record.size = size;
    record.modified = modified;
    record.isFolder = isFolder ? 1 : 0;
    return record;
}

void AddAll(CFileListView& list, const std::vector<FileRecord>& records, const std::string& root) {
    for (const FileRecord& record : records)
        list.AddFileRecord(record, root);
}

std::vector<std::string> ItemNames(const CFileListView& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.GetItemCount(); ++row)
        names.push_back(list.RecordAt(row).name);
    return names;
}

QString CellText(const CFileListView& list, int row, int column) {
    return list.model()->index(row, column).data(Qt::DisplayRole).toString();
}

void SelectRows(CFileListView& list, const std::vector<int>& rows) {
    // The selections below add to what is already selected, so the old one is cleared first. The
    // current item stays where it was.
    list.selectionModel()->clearSelection();
    for (int row : rows)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
