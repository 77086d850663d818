#pragma once

#include "engine/FileRecord.h"
#include "lists/ChunkedVector.h"
#include "lists/TextPool.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The items of one result list: each owns its copy of a record (type name included) and the
/// index of its type in CFileTypeCache; the full folders are kept once for each run of rows
/// in one folder. Rows stay in append order until sorted.
class CFileListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// Column numbers, in the order the columns are created.
    enum Column : int {
        ColumnName,
        ColumnFolder,
        ColumnSize,
        ColumnType,
        ColumnModified,
        ColumnReason, ///< Why the entry was reported; hidden unless the user shows it.
        ColumnCount
    };
    /// Role giving a column's raw value (bytes, unsigned size, signed seconds) for sorting.
    static constexpr int RawValueRole = Qt::UserRole + 1;

    /// An empty model.
    explicit CFileListModel(QObject* parent = nullptr);

    /// Number of items (0 under any valid parent).
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Always five (0 under any valid parent).
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Texts, the Name's icon, the Size's right alignment, raw values and the Name for editing.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// The column headers and their alignment.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    /// Selectable and enabled; the Name is also editable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Appends copies of `records` with `root` put in front of their folders, in one insertion.
    void Append(const std::vector<const FileRecord*>& records, const std::string& root);
    /// Appends `records` as Append does, taking what they hold instead of copying it: each
    /// record is left with its own folder only (without the root), its other texts empty.
    /// Memory stays with the thread that made it: what a record keeps is freed with it.
    void AppendTaking(const std::vector<FileRecord*>& records, const std::string& root);
    /// Removes every item.
    void Clear();
    /// Removes one item; an out-of-range row is ignored.
    void RemoveRow(int row);
    /// Removes the given rows (any order, duplicates and out-of-range rows ignored): a few runs
    /// of adjacent rows one run at a time, many scattered rows in one pass (a model reset).
    void RemoveRows(std::vector<int> rows);
    /// Gives an item a new name; an out-of-range row is ignored.
    void Rename(int row, const std::string& name);
    /// A copy of the item's record, its full folder and type name filled in; the row must be
    /// in range.
    FileRecord Record(int row) const;
    /// The item's record as the list keeps it, for passes over many rows: its name and folder
    /// are left out (Name and Folder have them) and no type is looked up (the type name stays
    /// empty until the row is shown or asked for its type). The row must be in range.
    const FileRecord& StoredRecord(int row) const;
    /// The item's name; the row must be in range.
    std::string_view Name(int row) const;
    /// The item's full folder; the row must be in range.
    const std::string& Folder(int row) const;
    /// The item's type in CFileTypeCache.
    int TypeIndex(int row) const;
    /// The text shown in a cell (empty for an invalid row or column).
    QString ItemText(int row, int column) const;
    /// Sorts the items by a column; persistent indices (selection, current item) follow them.
    void Sort(int column, bool ascending);

private:
    /// One row. Its type (and type name, unless the record came with one) is looked up when
    /// the row is first shown or asked for, not when it is added: a run adds rows far faster
    /// than they can be shown, and most are never shown. Its name is in m_names and its folder
    /// is m_folders[folder]; the record's own stay empty.
    struct Item {
        mutable FileRecord record;
        std::string_view name;
        std::uint32_t folder = 0;
        mutable int type = kUnresolved;
    };
    static constexpr int kUnresolved = -1;

    /// `item` with its type looked up (once).
    const Item& Resolved(const Item& item) const;

    static constexpr std::size_t MaxRemovalRuns = 64;

    template <typename Source, typename AddItem>
    void AppendEach(const std::vector<Source*>& records, AddItem addItem);
    std::uint32_t FolderIndex(const std::string& root, const std::string& folder);

    void RemoveScattered(const std::vector<int>& rows);
    bool IsRow(int row) const { return row >= 0 && std::size_t(row) < m_items.size(); }
    QVariant RawValue(const Item& item, int column) const;
    void MovePersistentIndexes(const std::vector<int>& newRowOf);

    /// The folders added under one root, by their own folder (without the root).
    struct RootFolders {
        std::string root;
        std::unordered_map<std::string, std::uint32_t> byFolder;
    };

    using ItemStore = CChunkedVector<Item>; // a run appends without moving the rows it added
    ItemStore m_items;
    CTextPool m_names;                  // the items' names (old ones stay after a rename)
    std::vector<std::string> m_folders; // each full folder once
    std::vector<RootFolders> m_roots;   // one per root rows came with, usually one
    // The root and own folder of the last row added, which the next often shares.
    std::string m_lastRoot;
    std::string m_lastFolder;
    std::uint32_t m_lastIndex = 0;
};
