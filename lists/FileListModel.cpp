/*
 * Keeps the rows of one result list and serves them to Qt's views as a flat table. An item holds
 * its record without name and folder: the name lies in a text pool, the full folder in a table
 * that FolderIndex fills as rows arrive. Resolved looks up a row's type the first time it is
 * needed, so even const readers may write to an item. Removing and sorting rearrange the items
 * between Qt's paired notifications, by which views and selection follow. Names and folders of
 * removed rows stay stored until Clear.
 */
#include "lists/FileListModel.h"

#include "lists/FileTypeCache.h"
#include "lists/ItemTexts.h"
#include "lists/RecordSort.h"
#include "res/InsightStrings.h"
#include "res/Strings.h"
#include "shell/PathText.h"

#include <algorithm>

namespace {

// Copies the bytes undecoded, so the returned value does not depend on the text it was made from.
QByteArray RawBytes(std::string_view bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Roots are given with their trailing "/"; one without still must not run into the folder
// ("/data" + "sub/" is "/data/sub/", never "/datasub/").
std::string FullFolder(const std::string& root, const std::string& folder) {
    // The root must not be empty here, as back() reads its last character; FolderIndex uses the
    // bare folder in that case.
    if (root.back() == '/')
        return root + folder;
    return root + "/" + folder;
}

// The texts stand in the order of the Column enum, which indexes them. There is no range check
// here: headerData has already turned away other sections.
const char* HeaderText(int section) {
    static const char* const texts[CFileListModel::ColumnCount] = {
        Str::ColumnName, Str::ColumnFolder,   Str::ColumnSize,
        Str::ColumnType, Str::ColumnModified, Str::ColumnReason};
    return texts[section];
}

} // namespace

CFileListModel::CFileListModel(QObject* parent) : QAbstractTableModel(parent) {}

int CFileListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children. A tree-like view also asks for the rows below an item, and any answer
    // but 0 there would repeat the whole list under it.
    return parent.isValid() ? 0 : int(m_items.size());
}

int CFileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !IsRow(index.row()))
        return {};
    const Item& item = m_items[std::size_t(index.row())];
    // The icon, the raw value and the type text depend on the looked-up type. Other roles and
    // columns skip the lookup, so painting a name's text alone does not cause one.
    if (role == Qt::DecorationRole || role == RawValueRole ||
        (role == Qt::DisplayRole && index.column() == ColumnType))
        Resolved(item);
    switch (role) {
    case Qt::DisplayRole:
        return ItemText(index.row(), index.column());
    case Qt::EditRole:
        return index.column() == ColumnName ? PathToText(item.name) : QVariant();
    case Qt::DecorationRole:
        return index.column() == ColumnName ? CFileTypeCache::Instance().Icon(item.type)
                                            : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == ColumnSize ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant();
    case RawValueRole:
        return RawValue(item, index.column());
    default:
        return {};
    }
}

// Numbers are returned as numbers, so that 9 compares below 10. For the type column the caller
// must have run Resolved first, as data does; otherwise the type name may still be empty.
QVariant CFileListModel::RawValue(const Item& item, int column) const {
    const FileRecord& record = item.record;
    switch (column) {
    case ColumnName:
        return RawBytes(item.name);
    case ColumnFolder:
        return RawBytes(m_folders[item.folder]);
    case ColumnSize:
        return QVariant::fromValue<qulonglong>(record.size);
    case ColumnType:
        return RawBytes(record.typeName);
    case ColumnModified:
        return QVariant::fromValue<qlonglong>(record.modified);
    case ColumnReason:
        return static_cast<int>(record.reason);
    default:
        return {};
    }
}

QVariant CFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(HeaderText(section));
    if (role == Qt::TextAlignmentRole)
        return QVariant((section == ColumnSize ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CFileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // The views have their edit triggers off, but edit() still needs this flag to open an editor
    // on the name.
    if (index.column() == ColumnName)
        result |= Qt::ItemIsEditable;
    return result;
}

template <typename Source, typename AddItem>
void CFileListModel::AppendEach(const std::vector<Source*>& records, AddItem addItem) {
    // An empty batch must stop here: Qt expects the last inserted row not to lie before the first.
    if (records.empty())
        return;
    const int first = int(m_items.size());
    // Both ends are inclusive: with 10 items present and 3 records coming, the new rows are 10 to
    // 12. addItem has to append exactly one item per record to match this.
    beginInsertRows(QModelIndex(), first, first + int(records.size()) - 1);
    for (Source* source : records)
        addItem(*source);
    endInsertRows();
}

void CFileListModel::Append(const std::vector<const FileRecord*>& records,
                            const std::string& root) {
    AppendEach(records, [this, &root](const FileRecord& source) {
        const std::uint32_t folder = FolderIndex(root, source.folder);
        // The pool's copy of the name is what the item refers to, so the record's own can go.
        m_items.push_back(Item{source, m_names.Add(source.name), folder, kUnresolved});
        // The name and folder are kept apart.
        std::string().swap(m_items.back().record.name);
        // Swapping with a temporary string releases the memory, which clear() would not have to
        // do.
        std::string().swap(m_items.back().record.folder);
    });
}

void CFileListModel::AppendTaking(const std::vector<FileRecord*>& records,
                                  const std::string& root) {
    AppendEach(records, [this, &root](FileRecord& source) {
        const std::uint32_t folder = FolderIndex(root, source.folder);
        // Name and folder are read before the record is moved from on the next line.
        const std::string_view name = m_names.Add(source.name);
        m_items.push_back(Item{std::move(source), name, folder, kUnresolved});
        // The record gets its own name and folder back, to be freed with it.
        source.name.swap(m_items.back().record.name);
        source.folder.swap(m_items.back().record.folder);
    });
}

// Returns the index in m_folders of the full folder, adding it when new. With root "/data", the
// first row in "sub/" stores "/data/sub/" at the next free index and later rows there get the same
// index. The same folder under another root gets an entry of its own.
std::uint32_t CFileListModel::FolderIndex(const std::string& root, const std::string& folder) {
    // Fast path for a run of rows in one folder. The check for an empty table matters after Clear,
    // which leaves the m_last fields as they were: their index would point at nothing.
    if (!m_folders.empty() && folder == m_lastFolder && root == m_lastRoot)
        return m_lastIndex;
    auto sameRoot = [&root](const RootFolders& entry) { return entry.root == root; };
    auto entry = std::find_if(m_roots.begin(), m_roots.end(), sameRoot);
    if (entry == m_roots.end())
        entry = m_roots.insert(m_roots.end(), RootFolders{root, {}});
    // The offered index is the position that push_back fills below, so map and table agree. When
    // the folder is already known the offer is ignored and the stored index is used.
    const auto [it, added] = entry->byFolder.try_emplace(folder, std::uint32_t(m_folders.size()));
    if (added)
        m_folders.push_back(root.empty() ? folder : FullFolder(root, folder));
    m_lastRoot = root;
    m_lastFolder = folder;
    m_lastIndex = it->second;
    return m_lastIndex;
}

void CFileListModel::Clear() {
    beginResetModel();
    // Swapping with empty containers gives the memory back, which may be much after a large run.
    // Items, names and folders must go together, as the items refer to the other two.
    ItemStore().swap(m_items);
    m_names.Clear();
    std::vector<std::string>().swap(m_folders);
    std::vector<RootFolders>().swap(m_roots);
    endResetModel();
}

void CFileListModel::RemoveRow(int row) {
    if (!IsRow(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.erase(std::size_t(row), std::size_t(row) + 1);
    endRemoveRows();
}

// Sorted downwards, rows {3, 7, 4, 3} become 7, 4, 3 and then the runs 7 to 7 and 3 to 4. Removing
// the higher run first leaves the numbers of the lower one valid.
void CFileListModel::RemoveRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int row) { return !IsRow(row); }),
               rows.end());
    // Runs of adjacent rows, highest first, so that each removal leaves the rest in place.
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        // Rows come in falling order, so an adjacent one extends the run at its lower end.
        if (!runs.empty() && runs.back().first == row + 1)
            runs.back().first = row;
        else
            runs.emplace_back(row, row);
    }
    if (runs.size() > MaxRemovalRuns) {
        RemoveScattered(rows);
        return;
    }
    for (const auto& [first, last] : runs) {
        beginRemoveRows(QModelIndex(), first, last);
        m_items.erase(std::size_t(first), std::size_t(last) + 1);
        endRemoveRows();
    }
}

// Many scattered rows: each separate removal would move the items behind it again, so the
// items are compacted in one pass and the views start over.
void CFileListModel::RemoveScattered(const std::vector<int>& rows) {
    std::vector<bool> gone(m_items.size(), false);
    for (int row : rows)
        gone[std::size_t(row)] = true;
    // A reset makes all persistent indexes invalid, so the selection is lost; the list view picks
    // a new one in RemoveVanishedItems.
    beginResetModel();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!gone[i])
            m_items[kept++] = std::move(m_items[i]);
    m_items.resize(kept);
    endResetModel();
}

void CFileListModel::Rename(int row, const std::string& name) {
    if (!IsRow(row))
        return;
    Resolved(m_items[std::size_t(row)]); // the type it was shown with stays
    // The old name stays in the pool. The row also keeps its place: a sorted list is not sorted
    // again.
    m_items[std::size_t(row)].name = m_names.Add(name);
    const QModelIndex cell = index(row, ColumnName);
    Q_EMIT dataChanged(cell, cell);
}

// Writes through the mutable members, so a const item is filled in place and later calls return at
// once. A type name that came with the record is kept; just an empty one is replaced.
const CFileListModel::Item& CFileListModel::Resolved(const Item& item) const {
    if (item.type == kUnresolved) {
        CFileTypeCache& types = CFileTypeCache::Instance();
        item.type = types.TypeOf(item.name, item.record.isFolder != 0);
        if (item.record.typeName.empty())
            item.record.typeName = types.TypeName(item.type);
    }
    return item;
}

FileRecord CFileListModel::Record(int row) const {
    const Item& item = Resolved(m_items.at(std::size_t(row)));
    // Works on a copy, as the stored record has to keep its name and folder empty.
    FileRecord record = item.record;
    record.name = item.name;
    record.folder = m_folders[item.folder];
    return record;
}

std::string_view CFileListModel::Name(int row) const {
    return m_items.at(std::size_t(row)).name;
}

const FileRecord& CFileListModel::StoredRecord(int row) const {
    return m_items.at(std::size_t(row)).record;
}

// The reference points into m_folders and can dangle once rows from a new folder are appended;
// copy it to keep it longer.
const std::string& CFileListModel::Folder(int row) const {
    return m_folders[m_items.at(std::size_t(row)).folder];
}

int CFileListModel::TypeIndex(int row) const {
    return Resolved(m_items.at(std::size_t(row))).type;
}

QString CFileListModel::ItemText(int row, int column) const {
    if (!IsRow(row))
        return {};
    const Item& item =
        column == ColumnType ? Resolved(m_items[std::size_t(row)]) : m_items[std::size_t(row)];
    const FileRecord& record = item.record;
    switch (column) {
    case ColumnName:
        return PathToText(item.name);
    case ColumnFolder:
        return PathToText(m_folders[item.folder]);
    case ColumnSize:
        return QString::fromUtf8(FormatSizeText(record.size, record.isFolder != 0));
    case ColumnType:
        return QString::fromUtf8(record.typeName);
    case ColumnModified:
        return QString::fromLocal8Bit(FormatModifiedText(record.modified));
    case ColumnReason:
        return QString::fromUtf8(ReasonText(record.reason));
    default:
        return {};
    }
}

// SortOrder ranks the rows without touching them, then the items move in one pass into a new
// store. Names and folders stay where they are, so the moved items' references to them hold.
void CFileListModel::Sort(int column, bool ascending) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<const FileRecord*> records;
    records.reserve(m_items.size());
    std::vector<std::string_view> texts; // names or folders, which the records leave out
    const bool keptApart = column == ColumnName || column == ColumnFolder;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // These pointers lead into m_items, which must not change before SortOrder has returned.
        // Sorting by type looks up every row first, since unseen rows may have no type name yet.
        records.push_back(&(column == ColumnType ? Resolved(item) : item).record);
        if (keptApart)
            texts.push_back(column == ColumnName ? item.name
                                                 : std::string_view(m_folders[item.folder]));
    }
    const std::vector<std::uint32_t> order =
        SortOrder(records, column, ascending, keptApart ? &texts : nullptr);
    ItemStore sorted;
    // The inverse of order, which gives the old row for each new one. With order {2, 0, 1}, old
    // row 2 goes to row 0, so newRowOf is {1, 2, 0}.
    std::vector<int> newRowOf(m_items.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_items[order[i]]));
        newRowOf[order[i]] = int(i);
    }
    m_items.swap(sorted);
    // Has to run after the swap and before layoutChanged, when the views read their indexes again.
    MovePersistentIndexes(newRowOf);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Qt pairs the two lists by position, so each old index needs an entry in the new one, an invalid
// index if its row is unknown. The column is kept.
void CFileListModel::MovePersistentIndexes(const std::vector<int>& newRowOf) {
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        const bool valid = old.row() >= 0 && std::size_t(old.row()) < newRowOf.size();
        to.append(valid ? index(newRowOf[std::size_t(old.row())], old.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
}
